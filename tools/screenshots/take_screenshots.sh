#!/usr/bin/env bash
# Renders screenshots of the play scene with the real backend, in English and in Korean: the ready sign,
# mid-play on a stage with corners and monsters, a freeze, a hold, a success panel with stars, a defeat
# panel with the heart-rate row and the pause menu.
#
# usage: tools/screenshots/take_screenshots.sh [ORBEAT] [OUT_DIR]
#   ORBEAT   a built orbeat (default: build/release/src/orbeat, as ./run builds it). It needs the songs of
#            stage 12 and tutorials 0 and 3: a Release build with -DORBEAT_TESTS=OFF renders every song, any
#            other build does with `cmake --build <dir> --target songs`.
#   OUT_DIR  where the pictures go (default: ./screenshots), as OUT_DIR/<language>/<moment>.png
# Without a display the game draws with SDL's offscreen driver; SCREENSHOT_XVFB=1 draws under xvfb-run.
# The game runs in real time, so each moment is given as seconds after the start (--screenshot-at): the same
# moment on a slow machine as on a fast one. SCREENSHOT_ONLY=<moment> takes just that one, in both languages.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
orbeat="${1:-$root/build/release/src/orbeat}"
out="${2:-$PWD/screenshots}"
[ -x "$orbeat" ] || { echo "no orbeat at $orbeat (build it first, e.g. with ./run --help)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

launch=()
if [ "${SCREENSHOT_XVFB:-0}" = 1 ]; then launch=(xvfb-run -a -s "-screen 0 1280x720x24"); fi

# shot LANGUAGE MOMENT SECONDS ARGUMENTS...: one picture, from a first start of the game with a fresh data
# folder in the given system language (the settings file then starts in that language).
shot() {
    local language="$1" moment="$2" seconds="$3"
    shift 3
    if [ -n "${SCREENSHOT_ONLY:-}" ] && [ "$SCREENSHOT_ONLY" != "$moment" ]; then return 0; fi
    local locale=en_US.UTF-8
    [ "$language" = korean ] && locale=ko_KR.UTF-8
    local data="$work/$language-$moment"
    mkdir -p "$out/$language"
    echo "$language/$moment.png"
    if ! env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" "${launch[@]}" "$orbeat" "$@" \
        --screenshot "$out/$language/$moment.png" --screenshot-at "$seconds" --data-dir "$data" --app-data-dir "$data" \
        > "$work/log.txt" 2>&1; then
        echo "  failed:" >&2
        grep -v '^ALSA lib' "$work/log.txt" >&2 || true
        return 1
    fi
}

# The pause menu: Escape three seconds into the song.
echo "3.0 escape" > "$work/pause.txt"

for language in english korean; do
    # Stage 12 has corners with monsters from its first notes; without presses the fourth miss loses it.
    shot "$language" 1-ready 1.7 --play stage:12
    shot "$language" 2-midplay 17 --play stage:12 --autoplay
    shot "$language" 6-defeat 18.7 --play stage:12
    shot "$language" 7-pause 7 --play stage:12 --inputs "$work/pause.txt"
    # Tutorial 3 rests from 9 to 12 s of its song (a freeze) and holds from 15.6 s to 16.2 s.
    shot "$language" 3-freeze 16 --play tutorial:3 --autoplay
    shot "$language" 4-hold 21.25 --play tutorial:3 --autoplay
    # Tutorial 0 ends at 37.5 s; the success panel has shown its stars 4 s later.
    shot "$language" 5-success 47 --play tutorial:0 --autoplay
done
echo "done: $out"

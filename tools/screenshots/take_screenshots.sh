#!/usr/bin/env bash
# Renders screenshots with the real backend, in English and in Korean: of the play scene the ready sign,
# mid-play on a stage with corners and monsters, a freeze, a hold, a success panel with stars, a defeat
# panel with the heart-rate row and the pause menu, a play pressed by hand a little late with its hit-error bar
# and its success panel proposing the latency; of the world map the title of the run's first map as it
# builds, with its prompt and with the camera half-way down to the map, the hub once past the title, the
# first world's gates and headstones, the character board, the map after a play and the guide's arrow at
# the screen's bottom edge; the settings screen's three tabs with the selector on a row, and the first of
# them in portrait; of the latency test its start, half-way, a success and a failure; of the ending show a
# few beats after each of its beats 0, 64, 128, 240 and 256; the play's moments of sight and overlap (the
# countdown under a hint, fast, curling and folding paths, a freeze, the hearts' count, a portrait play).
#
# usage: tools/screenshots/take_screenshots.sh [ORBEAT] [OUT_DIR]
#   ORBEAT   a built orbeat (default: build/release/src/orbeat, as ./run builds it). It needs the songs of
#            stage 12 and tutorials 0 and 3 and the world map's music: a Release build with -DORBEAT_TESTS=OFF renders every song, any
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
# folder in the given system language (the settings file then starts in that language). With PROGRESS set
# to a progress file, the data folder starts with it.
shot() {
    local language="$1" moment="$2" seconds="$3"
    shift 3
    if [ -n "${SCREENSHOT_ONLY:-}" ] && [ "$SCREENSHOT_ONLY" != "$moment" ]; then return 0; fi
    local locale=en_US.UTF-8
    [ "$language" = korean ] && locale=ko_KR.UTF-8
    local data="$work/$language-$moment"
    mkdir -p "$out/$language" "$data"
    if [ -n "${PROGRESS:-}" ]; then cp "$PROGRESS" "$data/GameData.json"; fi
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

# A player some way into the game: the latency test and the tutorials done, the first world's stages 0 to 5
# cleared with one to five stars at rising speeds, a few more stages played a little: 11 green and 30 yellow
# stars, so that eleven bridges are open and the board shows the other characters locked.
slot() { printf '{"stars": %d, "playSecond": %s, "clearSecond": %s, "speedRecord": %d}' "$@"; }
{
    printf '{"gameProgress": 127, "stageDatas": ['
    for n in $(seq 0 49); do
        [ "$n" -gt 0 ] && printf ', '
        if [ "$n" -le 5 ]; then slot $((n % 5 + 1)) 300.0 240.0 $((10 + n)); else slot 0 $((n < 9 ? 120 : 0)).0 0.0 0; fi
    done
    printf '], "tutorialDatas": ['
    for n in $(seq 0 4); do
        [ "$n" -gt 0 ] && printf ', '
        slot 5 90.0 60.0 10
    done
    printf '], "specialDatas": [%s], "isFOS": false, "isFOC": false}\n' "$(slot 0 0.0 0.0 0)"
} > "$work/progress.json"

# A new player who has measured the latency and cleared tutorial 1: the guide points at tutorial 2, and the
# first bridge is open.
{
    printf '{"gameProgress": 3, "stageDatas": ['
    for n in $(seq 0 49); do
        [ "$n" -gt 0 ] && printf ', '
        slot 0 0.0 0.0 0
    done
    printf '], "tutorialDatas": [%s' "$(slot 3 60.0 60.0 10)"
    for n in $(seq 1 4); do printf ', %s' "$(slot 0 0.0 0.0 0)"; done
    printf '], "specialDatas": [%s], "isFOS": false, "isFOC": false}\n' "$(slot 0 0.0 0.0 0)"
} > "$work/first-tutorial.json"

# Past the title of the run's first map: a press once its prompt shows (a second one in case the first came
# before it); the camera has swung down to the map by 9 s.
title='6 space
+1 space'
printf 'scene WorldMapScene\n%s\n' "$title" > "$work/past-title.txt"
# The press at 5 s, after the prompt: at 6 s the camera is half-way down.
printf 'scene WorldMapScene\n5 space\n' > "$work/swing.txt"

# Walks on the world map once past the title, a second between presses (the camera glides after each run).
cat > "$work/to-world.txt" <<WALK
scene WorldMapScene
$title
+3 right
+0.6 right
+0.6 right
+0.6 right
+0.6 right
+0.6 right
+0.6 right
+0.6 up
+0.6 left
+0.6 left
WALK
printf 'scene WorldMapScene\n%s\n+3 left\n+0.6 up\n' "$title" > "$work/to-board.txt"
# Up the first bridge, where tutorial 2's gate lies below the screen: the guide's arrow at the bottom edge.
printf 'scene WorldMapScene\n%s\n+3 right\n+0.6 right\n+0.6 right\n+0.6 right\n+0.6 right\n+0.6 right\n+0.6 right\n+0.6 up\n' "$title" \
    > "$work/up-the-bridge.txt"
# Into the settings gate left of the board; the first press shows the selector on the tab row, right
# switches to the next tab.
settings="$title
+3 left
+0.6 left
+0.6 up
+0.6 up"
printf 'scene WorldMapScene\n%s\n+1 down\n+0.3 down\n' "$settings" > "$work/settings-general.txt"
printf 'scene WorldMapScene\n%s\n+1 right\n+0.3 right\n+0.3 down\n+0.3 down\n+0.3 down\n+0.3 down\n' "$settings" \
    > "$work/settings-display.txt"
printf 'scene WorldMapScene\n%s\n+1 right\n+0.3 right\n+0.3 right\n+0.3 down\n+0.3 return\n' "$settings" \
    > "$work/settings-system.txt"
# Tutorial 1 auto-played, the result left by a press, and the map again in front of its gate.
printf 'scene PlayScene\nreal 50 space\n' > "$work/after-play.txt"

# The latency test: a press at 1 s starts the song, then presses on the beats (0.6 / 0.92 s) about 40 ms
# late: steady ones to success, eight of them to half-way, scattered ones to failure.
latency_presses() { # count, scatter in seconds
    awk -v n="$1" -v scatter="$2" 'BEGIN { srand(3); print "real 1 space"
        for (k = 1; k <= n; ++k) printf "%.4f space\n", k * 0.6 / 0.92 + 0.04 + (rand() - 0.5) * 2 * scatter }'
}
latency_presses 8 0.008 > "$work/latency-half.txt"
latency_presses 16 0.008 > "$work/latency-success.txt"
latency_presses 16 0.12 > "$work/latency-failure.txt"
# Tutorial 0 (a quarter note every 0.536 s from its ninth beat) pressed by hand about 40 ms late: the
# hit-error bar fills during the play, and the success panel proposes the latency that centres the presses.
awk 'BEGIN { srand(5); for (k = 0; k < 63; ++k) printf "%.4f space\n", (8 + k) * 0.535714 + 0.15 + 0.04 + (rand() - 0.5) * 0.03 }' \
    > "$work/late-presses.txt"

# Seconds after the start at which the ending show has reached beat $1: the song starts half a second after
# it has loaded (about a second), and its beats are heard the latency setting (0.15 s) after they play.
ending_beat() { awk -v b="$1" 'BEGIN { printf "%.2f", 1.65 + b * 0.618556 }'; }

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
    # What the player must see and read: the countdown under the first tutorial's hint, the last tutorial's
    # path under its hint, fast and curling paths, a freeze's spring, monsters thrown past the hearts' count,
    # and a play held upright.
    shot "$language" 32-countdown-hint 7.2 --play tutorial:0 --autoplay
    shot "$language" 33-tutorial4-path 21 --play tutorial:4 --autoplay
    shot "$language" 34-fast-curls 20 --play stage:38 --autoplay --speed 15
    shot "$language" 35-curved-sideways 20 --play stage:13 --autoplay
    shot "$language" 36-fold-back 20 --play stage:46 --autoplay
    shot "$language" 37-freeze-spring 20 --play stage:22 --autoplay
    shot "$language" 38-hearts-count 90 --play stage:49 --autoplay
    shot "$language" 39-portrait-play 12 --window 720x1280 --play stage:12 --autoplay
    shot "$language" 40-hit-error-bar 14 --play tutorial:0 --inputs "$work/late-presses.txt"
    shot "$language" 41-hit-error-success 50 --play tutorial:0 --inputs "$work/late-presses.txt"
    # The title: the big letters popping in, the rocks flying in under them, the small letters landing.
    shot "$language" 12-title-letters 0.8
    shot "$language" 13-title-rocks 1.6
    shot "$language" 14-title-subtitle 2.6
    shot "$language" 15-title-prompt 5.5
    shot "$language" 16-title-swing 6 --inputs "$work/swing.txt"
    shot "$language" 8-map-hub 11 --inputs "$work/past-title.txt"
    PROGRESS="$work/progress.json" shot "$language" 9-map-world 18 --inputs "$work/to-world.txt"
    PROGRESS="$work/progress.json" shot "$language" 10-map-board 13 --inputs "$work/to-board.txt"
    shot "$language" 11-map-after-play 54 --play tutorial:0 --autoplay --inputs "$work/after-play.txt"
    PROGRESS="$work/first-tutorial.json" shot "$language" 17-guide-down 18 --inputs "$work/up-the-bridge.txt"
    shot "$language" 18-settings-general 16 --inputs "$work/settings-general.txt"
    shot "$language" 19-settings-display 17 --inputs "$work/settings-display.txt"
    shot "$language" 20-settings-system 17 --inputs "$work/settings-system.txt"
    shot "$language" 21-settings-portrait 16 --window 720x1280 --inputs "$work/settings-general.txt"
    # The latency test waiting for its first press, half-way with its stop lines, measured (the character
    # turned to the camera) and failed (the stone fading under the character).
    shot "$language" 22-latency-start 3 --latency-test
    shot "$language" 23-latency-half 7.9 --latency-test --inputs "$work/latency-half.txt"
    shot "$language" 24-latency-success 14 --latency-test --inputs "$work/latency-success.txt"
    shot "$language" 25-latency-failure 12.5 --latency-test --inputs "$work/latency-failure.txt"
    # The ending: the small dance, the first text in with the camera close, the thanks, the texts fading as
    # the monsters come down (and in view), the monsters dancing under the second burst of confetti.
    shot "$language" 26-ending-beat0 "$(ending_beat 2)" --ending
    shot "$language" 27-ending-beat64 "$(ending_beat 71)" --ending
    shot "$language" 28-ending-beat128 "$(ending_beat 135)" --ending
    shot "$language" 29-ending-beat240 "$(ending_beat 243)" --ending
    shot "$language" 30-ending-beat240-monsters "$(ending_beat 254)" --ending
    shot "$language" 31-ending-beat256 "$(ending_beat 258)" --ending
done
echo "done: $out"

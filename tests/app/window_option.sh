#!/usr/bin/env bash
# --window sets the size of the window's drawing area: a portrait size gives a portrait screenshot, and a
# size the parser refuses ends the run with exit code 2 and a message.
# Without a display the run draws offscreen and says so once; without any window it ends with an error.
set -euo pipefail
orbeat="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

refused() { # expected message, arguments...
    local message="$1"
    shift
    set +e
    "$orbeat" "$@" --data-dir "$work/data" --app-data-dir "$work/data" > /dev/null 2> "$work/err.txt"
    local code=$?
    set -e
    [ "$code" -eq 2 ] || { echo "orbeat $* gave exit code $code, not 2"; cat "$work/err.txt"; exit 1; }
    grep -qF -- "$message" "$work/err.txt" || { echo "orbeat $*: expected \"$message\" in:"; cat "$work/err.txt"; exit 1; }
}

# Which sizes are refused is the parser's to say (tests/app/CommandLineTest.cpp); a refused one ends the run
# with exit code 2 and its message before anything starts.
refused "--window needs a size WIDTHxHEIGHT" --window 720x0
"$orbeat" --help | grep -q -- "--window WxH" || { echo "--help does not tell of --window"; exit 1; }

# The screenshot of a portrait window is as tall as asked (width and height from the PNG header).
"$orbeat" --demo --window 720x1280 --frames 2 --screenshot "$work/portrait.png" \
    --data-dir "$work/data" --app-data-dir "$work/data" 2> "$work/err.txt" ||
    { echo "orbeat failed:"; cat "$work/err.txt"; exit 1; }
read -r -a header <<< "$(od -An -tu1 -j16 -N8 "$work/portrait.png")"
width=$(( (header[2] << 8) | header[3] ))
height=$(( (header[6] << 8) | header[7] ))
[ "$width" -eq 720 ] && [ "$height" -eq 1280 ] || { echo "the screenshot is ${width}x${height}, not 720x1280"; exit 1; }

# Without a display the window backend draws offscreen, and says so once.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$orbeat" --demo --frames 2 --screenshot "$work/offscreen.png" \
    --data-dir "$work/data" --app-data-dir "$work/data" 2> "$work/err.txt" ||
    { echo "orbeat failed without a display:"; cat "$work/err.txt"; exit 1; }
[ "$(grep -c "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); drawing offscreen" "$work/err.txt")" -eq 1 ] ||
    { echo "the offscreen drawing was not said once:"; cat "$work/err.txt"; exit 1; }
[ -s "$work/offscreen.png" ] || { echo "no screenshot drawn offscreen"; exit 1; }
# Where no window can be had (SDL's dummy video driver has no OpenGL), the window, opened beside the first
# scene, ends the run with exit code 1 and says why.
set +e
SDL_VIDEODRIVER=dummy "$orbeat" --demo --frames 2 --data-dir "$work/data" --app-data-dir "$work/data" > /dev/null 2> "$work/err.txt"
code=$?
set -e
[ "$code" -eq 1 ] || { echo "without a window the run gave exit code $code, not 1:"; cat "$work/err.txt"; exit 1; }
grep -q "orbeat: cannot open a window" "$work/err.txt" || { echo "without a window the run did not say so:"; cat "$work/err.txt"; exit 1; }
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Scripted sessions of --inputs: a lost play of stage 0 is tried again by a press at a real time after its
# defeat panel, and the second play's result rewrites the result file (headless and drawn in a window); a
# script naming an unknown scene is refused with exit code 2 and its line.
set -euo pipefail
orbeat="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

expect() { # file, pattern
    grep -q -- "$2" "$1" || { echo "expected $2 in $1:"; cat "$1"; exit 1; }
}
run() { # name, arguments...
    local name="$1"
    shift
    "$orbeat" "$@" --data-dir "$work/$name" --app-data-dir "$work/$name" 2> "$work/$name.err" ||
        { echo "orbeat $* failed with $?:"; cat "$work/$name.err"; exit 1; }
}

# Three presses well before the first note and a missed one lose the play; a press after the defeat panel
# tries again, and with no more presses the second try is lost to four misses.
cat > "$work/retry.txt" <<'EOF'
scene PlayScene
2.4 space
+0.6 space
+0.6 space
real 16 space   # after the defeat panel: try again
EOF
run retry --headless --play stage:0 --inputs "$work/retry.txt" --result-json "$work/retry.json" --frames 2400
expect "$work/retry.json" '"outcome": "defeat"'
expect "$work/retry.json" '"tooEarlyCount": 0'
expect "$work/retry.json" '"tooLateCount": 4'
expect "$work/retry.json" '"playNumber": 2'

# The same session drawn by the window backend, on its real clock.
run window --play stage:0 --inputs "$work/retry.txt" --result-json "$work/window.json" --frames 2700
expect "$work/window.json" '"tooEarlyCount": 0'
expect "$work/window.json" '"playNumber": 2'

# A session from the world map: the command line takes it without --play, and reads it before the first frame.
printf "scene WorldMapScene\n1 right\nscene Nowhere\n2 space\n" > "$work/bad.txt"
set +e
"$orbeat" --headless --inputs "$work/bad.txt" --data-dir "$work/bad" --app-data-dir "$work/bad" 2> "$work/bad.err"
code=$?
set -e
[ "$code" -eq 2 ] || { echo "a script with an unknown scene gave exit code $code"; cat "$work/bad.err"; exit 1; }
expect "$work/bad.err" 'line 3: unknown scene "Nowhere"'
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Scripted sessions of --inputs: from the world map to tutorial 1, cleared, back on the map and on to
# tutorial 2 (headless, and as far as the first result in a window); a lost play of stage 0 tried again by a
# press at a real time after its defeat panel; each play's result rewrites the result file with its number.
# A script naming an unknown scene is refused with exit code 2 and its line.
set -euo pipefail
orbeat="$1"
chart_tool="$2"
tutorial1_chart="$3"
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

# Past the title of the run's first map (a press once its prompt shows, a second in case the first came
# before it), then the walk along the hub row to tutorial 1's gate once the camera has swung down: the run
# stops at each corner, the third is tutorial 1's.
walk_to_tutorial1='scene WorldMapScene
6 space
+1 space
+3 right
+1 right
+1 right
+1 up           # onto the speed tile in front of the gate
+2 up           # into the gate'

# A press at every note of tutorial 1 as heard with the default latency of 0.15 s, a press after the success
# panel, and back on the map (in front of tutorial 1's gate) down to the hub row and on to tutorial 2, whose
# play is lost without presses.
"$chart_tool" dump "$tutorial1_chart" > "$work/chart.json"
micro=$(sed -n 's/.*"microSecond": *\([0-9]*\).*/\1/p' "$work/chart.json")
{
    echo "$walk_to_tutorial1"
    echo "scene PlayScene"
    grep -o '^ *\[[0-9]*, *[0-9]*\]' "$work/chart.json" | tr -d '[] ' | cut -d, -f1 |
        awk -v us="$micro" '{ printf "%.4f space\n", $1 / 960 * us / 1000000 + 0.15 }'
    echo "real 75 space   # after the success panel: back to the map"
    echo "scene WorldMapScene"
    echo "2 down"
    echo "+1 right"
    echo "+1 up"
    echo "+1 up"
} > "$work/session.txt"
run session --headless --inputs "$work/session.txt" --result-json "$work/session.json" --frames 14000
expect "$work/session.json" '"outcome": "defeat"'
expect "$work/session.json" '"trackType": 1'
expect "$work/session.json" '"trackNumber": 2'
expect "$work/session.json" '"playNumber": 2'

# The walk drawn by the window backend, on its real clock, until the first result.
echo "$walk_to_tutorial1" > "$work/walk.txt"
run window --inputs "$work/walk.txt" --result-json "$work/window.json" --exit-after-result --frames 4800
expect "$work/window.json" '"trackType": 1'
expect "$work/window.json" '"trackNumber": 1'
expect "$work/window.json" '"playNumber": 1'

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

# The command line reads the script before the first frame.
printf "scene WorldMapScene\n1 right\nscene Nowhere\n2 space\n" > "$work/bad.txt"
set +e
"$orbeat" --headless --inputs "$work/bad.txt" --data-dir "$work/bad" --app-data-dir "$work/bad" 2> "$work/bad.err"
code=$?
set -e
[ "$code" -eq 2 ] || { echo "a script with an unknown scene gave exit code $code"; cat "$work/bad.err"; exit 1; }
expect "$work/bad.err" 'line 3: unknown scene "Nowhere"'
echo "1 passed, 0 failed"

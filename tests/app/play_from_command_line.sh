#!/usr/bin/env bash
# Plays stage 0 from the command line twice, as a player would start it: once by itself (auto-play) and once
# with a press at every note of its chart (read with orbeat-chart), and checks the results the game writes.
set -euo pipefail
orbeat="$1"
chart_tool="$2"
chart="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

expect() { # file, pattern
    grep -q -- "$2" "$1" || { echo "expected $2 in $1:"; cat "$1"; exit 1; }
}

"$orbeat" --headless --play stage:0 --autoplay --result-json "$work/auto.json" --exit-after-result \
    --data-dir "$work/data" --app-data-dir "$work/data"
expect "$work/auto.json" '"outcome": "success"'
expect "$work/auto.json" '"stars": 5'
expect "$work/auto.json" '"playNumber": 1'
[ ! -e "$work/data/GameData.json" ] || ! grep -q '"stars": 5' "$work/data/GameData.json" ||
    { echo "auto-play saved a result"; exit 1; }

# A press at every note, as heard with the default latency setting of 0.15 s.
"$chart_tool" dump "$chart" > "$work/chart.json"
micro=$(sed -n 's/.*"microSecond": *\([0-9]*\).*/\1/p' "$work/chart.json")
grep -o '^ *\[[0-9]*, *[0-9]*\]' "$work/chart.json" | tr -d '[] ' | cut -d, -f1 |
    awk -v us="$micro" '{ printf "%.4f space\n", $1 / 960 * us / 1000000 + 0.15 }' > "$work/presses.txt"
[ -s "$work/presses.txt" ] || { echo "no notes read from $chart"; exit 1; }
"$orbeat" --headless --play stage:0 --inputs "$work/presses.txt" --result-json "$work/played.json" \
    --exit-after-result --data-dir "$work/data" --app-data-dir "$work/data"
expect "$work/played.json" '"outcome": "success"'
expect "$work/played.json" '"stars": 5'
expect "$work/played.json" '"tooLateCount": 0'
expect "$work/data/GameData.json" '"stars": 5'

# Ready to start: "ready" said once, the run over before the song plays (no result written).
"$orbeat" --headless --play stage:0 --exit-when-ready --result-json "$work/ready.json" \
    --data-dir "$work/data" --app-data-dir "$work/data" > "$work/ready.txt"
[ "$(cat "$work/ready.txt")" = "ready" ] || { echo "--exit-when-ready said:"; cat "$work/ready.txt"; exit 1; }
[ ! -e "$work/ready.json" ] || { echo "--exit-when-ready played on to a result"; exit 1; }

# A broken inputs file is refused with exit code 2.
echo "1.0 nokey" > "$work/bad.txt"
set +e
"$orbeat" --headless --play stage:0 --inputs "$work/bad.txt" --data-dir "$work/data" 2> "$work/err.txt"
code=$?
set -e
[ "$code" -eq 2 ] || { echo "bad inputs file gave exit code $code"; exit 1; }
expect "$work/err.txt" 'line 1'
echo "1 passed, 0 failed"

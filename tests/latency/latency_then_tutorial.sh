#!/usr/bin/env bash
# The game from the command line as a new player has it: the latency test started with --latency-test and
# played by a script that presses every beat 40 ms late, give or take a few milliseconds; the measured
# latency is stored within one 60 fps frame of 40 ms and the press after the result ends the run. Then
# tutorial 1 played with presses 40 ms after each note as heard: every note Perfect.
set -euo pipefail
orbeat="$1"
chart_tool="$2"
tutorial1_chart="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0
data="$work/data"
mkdir -p "$data"

# One beat is 0.6 / 0.92 s; the first press starts the song, the next sixteen come on beats 1 to 16.
awk 'BEGIN {
    srand(7)
    print "real 1 space"
    for (k = 1; k <= 16; ++k) printf "%.4f space\n", k * 0.6 / 0.92 + 0.040 + (rand() - 0.5) * 0.008
    print "real 17 space   # after the result: the run ends"
}' > "$work/latency.txt"
"$orbeat" --headless --latency-test --inputs "$work/latency.txt" --frames 3000 --data-dir "$data" --app-data-dir "$data" \
    2> "$work/latency.err" || { echo "the latency test run failed:"; cat "$work/latency.err"; exit 1; }
latency=$(sed -n 's/.*"latency": *\([-0-9.eE]*\).*/\1/p' "$data/SettingData.json")
echo "measured latency: $latency s"
awk -v l="$latency" 'BEGIN { d = l - 0.040; if (d < 0) d = -d; exit !(d <= 1.0 / 60.0) }' ||
    { echo "the latency $latency s is more than a frame away from 0.040 s"; exit 1; }

# Tutorial 1 with the measured latency: a press 40 ms after each note is heard.
"$chart_tool" dump "$tutorial1_chart" > "$work/chart.json"
micro=$(sed -n 's/.*"microSecond": *\([0-9]*\).*/\1/p' "$work/chart.json")
notes=$(grep -c '^ *\[[0-9]*, *[0-9]*\]' "$work/chart.json")
grep -o '^ *\[[0-9]*, *[0-9]*\]' "$work/chart.json" | tr -d '[] ' | cut -d, -f1 |
    awk -v us="$micro" '{ printf "%.4f space\n", $1 / 960 * us / 1000000 + 0.040 }' > "$work/tutorial.txt"
"$orbeat" --headless --play tutorial:1 --inputs "$work/tutorial.txt" --result-json "$work/result.json" --exit-after-result \
    --frames 12000 --data-dir "$data" --app-data-dir "$data" 2> "$work/tutorial.err" ||
    { echo "the tutorial run failed:"; cat "$work/tutorial.err"; exit 1; }
grep -q '"outcome": "success"' "$work/result.json" || { echo "tutorial 1 was not cleared:"; cat "$work/result.json"; exit 1; }
grep -q "\"perfectCount\": $notes\b" "$work/result.json" ||
    { echo "not all $notes notes were Perfect:"; cat "$work/result.json"; exit 1; }
echo "1 passed, 0 failed"

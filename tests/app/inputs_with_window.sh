#!/usr/bin/env bash
# The scripted presses of --inputs also reach a play drawn by the window backend (SDL's offscreen driver
# where no display is reachable): three presses well before stage 0's first note are judged Too Early.
set -euo pipefail
orbeat="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

printf "2.4 space\n3.0 space\n3.6 space\n" > "$work/presses.txt"
"$orbeat" --play stage:0 --inputs "$work/presses.txt" --result-json "$work/result.json" --exit-after-result \
    --data-dir "$work/data" --app-data-dir "$work/data" 2> "$work/err.txt" ||
    { echo "orbeat failed:"; cat "$work/err.txt"; exit 1; }
grep -q '"outcome": "defeat"' "$work/result.json" || { echo "expected a defeat:"; cat "$work/result.json"; exit 1; }
grep -q '"tooEarlyCount": 3' "$work/result.json" || { echo "expected 3 Too Early:"; cat "$work/result.json"; exit 1; }
echo "1 passed, 0 failed"

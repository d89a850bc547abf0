#!/usr/bin/env bash
# Paths the game cannot use are failures it reports: an inputs file that is not a readable regular file of
# at most 16 MiB is refused with exit code 2 and the reason; a data folder that cannot be made is said once
# at the start; and a run with --exit-after-result whose result, progress or settings could not be written
# ends with exit code 1 and says what was not saved.
set -euo pipefail
orbeat="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

run() { # expected exit code, file of standard error, arguments...
    local expected="$1" err="$2"
    shift 2
    set +e
    "$orbeat" "$@" > /dev/null 2> "$err"
    local code=$?
    set -e
    [ "$code" -eq "$expected" ] || { echo "orbeat $* gave exit code $code, not $expected:"; cat "$err"; exit 1; }
}
said() { # file, text
    grep -qF -- "$2" "$1" || { echo "expected \"$2\" in:"; cat "$1"; exit 1; }
}

# Which inputs files cannot be read, and why, is tested on GameRun::LoadInputs (tests/app/GameRunTest.cpp);
# the run refuses one before anything starts.
echo "1.0 space" > "$work/file"
run 2 "$work/err.txt" --headless --play tutorial:0 --inputs "$work" --data-dir "$work/data"
said "$work/err.txt" "cannot read the inputs file $work: is a directory"

# A data folder below a file: said once at the start, and a run that ends at its first result fails.
run 1 "$work/err.txt" --headless --play tutorial:0 --autoplay --exit-after-result --data-dir "$work/file/data" \
    --app-data-dir "$work/file/data"
said "$work/err.txt" "the data folder $work/file/data cannot be used (Not a directory): progress and settings will not be saved"
[ "$(grep -c "the data folder" "$work/err.txt")" -eq 1 ] || { echo "the data folder was named more than once:"; cat "$work/err.txt"; exit 1; }
said "$work/err.txt" "the progress was not saved: $work/file/data/GameData.json could not be written"
said "$work/err.txt" "the settings were not saved: $work/file/data/SettingData.json could not be written"

# A result file that cannot be written.
run 1 "$work/err.txt" --headless --play tutorial:0 --autoplay --exit-after-result --result-json "$work/file/result.json" \
    --data-dir "$work/data" --app-data-dir "$work/data"
said "$work/err.txt" "the result of play 1 was not saved: cannot write $work/file/result.json"
if grep -q "progress was not saved\|settings were not saved" "$work/err.txt"; then
    echo "the progress and settings were saved, yet:"; cat "$work/err.txt"; exit 1
fi

# Everything written: exit code 0, nothing said of saving.
run 0 "$work/err.txt" --headless --play tutorial:0 --autoplay --exit-after-result --result-json "$work/result.json" \
    --data-dir "$work/data" --app-data-dir "$work/data"
if grep -q "not saved\|cannot be used" "$work/err.txt"; then echo "a saved run said:"; cat "$work/err.txt"; exit 1; fi
grep -q '"outcome"' "$work/result.json" || { echo "no result written"; exit 1; }
echo "1 passed, 0 failed"

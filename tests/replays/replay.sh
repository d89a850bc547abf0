#!/usr/bin/env bash
# Plays committed replays headless and compares each play's result with the one committed beside it, byte
# for byte. A replay is a folder holding `arguments` (the options of the run: the track, the seed of the
# shared random generator, the song speed), `inputs.txt` (the presses, as --inputs reads them) and
# `expected.json` (the result file the run writes, --result-json).
#   tests/replays/replay.sh ORBEAT REPLAY...            check
#   tests/replays/replay.sh --update ORBEAT REPLAY...   rewrite each expected.json from the run
# For example, after a change that is meant to change the judging:
#   tests/replays/replay.sh --update build/test/src/orbeat tests/replays/*/
set -euo pipefail
update=0
if [ "${1:-}" = "--update" ]; then
    update=1
    shift
fi
[ $# -ge 2 ] || { echo "usage: $0 [--update] ORBEAT REPLAY..." >&2; exit 2; }
orbeat="$1"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

failed=0
for replay in "$@"; do
    replay="${replay%/}"
    name="$(basename "$replay")"
    read -r -a arguments < "$replay/arguments"
    # A fresh data folder: default settings (latency 0.15 s) and no progress, as on a first run.
    if ! "$orbeat" --headless "${arguments[@]}" --inputs "$replay/inputs.txt" --result-json "$work/$name.json" \
        --exit-after-result --data-dir "$work/$name-data" --app-data-dir "$work/$name-data" 2> "$work/$name.err"; then
        echo "replay $name: orbeat failed:"; cat "$work/$name.err"; failed=1; continue
    fi
    if [ "$update" -eq 1 ]; then
        cp "$work/$name.json" "$replay/expected.json"
        echo "replay $name: expected.json rewritten"
    elif ! cmp -s "$work/$name.json" "$replay/expected.json"; then
        echo "replay $name: the result differs from expected.json:"
        diff "$replay/expected.json" "$work/$name.json" || true
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1
echo "$# replayed, same results"

#!/usr/bin/env bash
# orbeat-chart reads only regular files of at most 16 MiB: a directory, a device, a pipe, a missing, an
# unreadable or an oversized input is refused by every command with "error: ..." and exit code 2, as is an
# output that cannot be written; the limit stands in the usage text.
set -euo pipefail
tool="$1"
chart="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

refused() { # expected message, arguments...
    local message="$1"
    shift
    set +e
    timeout 60 "$tool" "$@" > /dev/null 2> "$work/err.txt"
    local code=$?
    set -e
    [ "$code" -eq 2 ] || { echo "orbeat-chart $* gave exit code $code, not 2:"; cat "$work/err.txt"; exit 1; }
    grep -qF -- "error: $message" "$work/err.txt" || { echo "orbeat-chart $*: expected \"error: $message\" in:"; cat "$work/err.txt"; exit 1; }
}

mkfifo "$work/pipe"
truncate -s 16777217 "$work/huge.mid"
cp "$chart" "$work/chart.mid"
while read -r input reason; do
    refused "cannot read $input: $reason" dump "$input"
    refused "cannot read $input: $reason" check "$input"
    refused "cannot read $input: $reason" convert "$input" "$work/out.mid"
done <<LIST
$work is a directory
/dev/zero is a device, not a file
$work/pipe is not a regular file
$work/huge.mid is larger than 16777216 bytes
$work/absent.mid No such file or directory
/proc/self/mem Input/output error
LIST
[ ! -e "$work/out.mid" ] || { echo "a refused input wrote an output"; exit 1; }

refused "cannot create a file in $work/chart.mid" convert "$chart" "$work/chart.mid/out.mid"
refused "cannot write $work" convert "$chart" "$work"
"$tool" convert "$chart" "$work/out.mid" 2> /dev/null
"$tool" check "$work/out.mid" > /dev/null

usage="$("$tool" 2>&1 || true)"
grep -qF "at most 16777216 bytes (16 MiB)" <<< "$usage" || { echo "the usage does not tell the size limit:"; echo "$usage"; exit 1; }
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Peak resident memory (maximum RSS, /usr/bin/time) of quorvel-cli as whole processes on a text table of 32767
# lines just under the 16 MiB the program opens, each as a ratio against its input's size:
#   convert TABLE OUT.po    against the table's size, beside msgcat of the same PO against the PO's size
#   convert --reference ORIGINAL TABLE OUT.po   against the size of the table and the original together
#   convert TABLE OUT.json  against the table's size
#   diff --json A B         against the size of A and B together; B changes every line of A
#   convert IN.po|json|csv OUT.txt   each exchange reader, against the exchange file's size
#   convert TINY.po|json|csv OUT.txt each reader on some 16 MiB of one-letter entries, far more than a table
#                           holds, which it refuses for their count, against the file's size
#   identify FILE           the program's start alone, for what of each peak is not the work's
#
#   bench/cli-memory.sh [BUILD_DIR]    BUILD_DIR defaults to build-release (cmake -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
cli=$build/bin/quorvel-cli
[ -x "$cli" ] || { echo "not built: $cli (cmake --build $build)" >&2; exit 2; }
for tool in /usr/bin/time msgcat; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

# The table of bench/cli-speed.sh.
. "$root/bench/bench-table.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
table=$work/table.txt
write_bench_table "$table"
# Every line of the table changed in its first letter, so that diff reports every entry.
changed=$work/changed.txt
LC_ALL=C sed 's/^./#/' "$table" >"$changed"

# The peak resident memory of one run that the program refuses (exit 1), in KiB.
peak_refused() {
    local status=0
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>"$work/stderr" || status=$?
    [ "$status" -eq 1 ] || { cat "$work/stderr" >&2; exit 1; }
    tail -n 1 "$work/peak"
}

# Some 16 MiB of one-letter entries in FORM (po, json or csv), written to FILE.
write_tiny_entries() { # FORM FILE
    awk -v form="$1" 'BEGIN {
        if (form == "json") printf "[\"a\""
        if (form == "csv") printf "index,text\r\n"
        if (form == "po") printf "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        for (i = 0; size < 16777216; ++i) {
            if (form == "json") line = ",\"a\""
            if (form == "csv") line = i ",a\r\n"
            if (form == "po") line = "\n#: t:" i "\nmsgid \"a" i "\"\nmsgstr \"\"\n"
            printf "%s", line
            size += length(line)
        }
        if (form == "json") printf "]"
    }' >"$2"
}

# The peak resident memory of one run, in KiB.
peak() {
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>"$work/stderr" || [ "$1" = "$cli" -a "$2" = diff ] ||
        { cat "$work/stderr" >&2; exit 1; }
    tail -n 1 "$work/peak"
}

size() { stat -c %s "$1"; }

report() { # NAME PEAK_KIB INPUT_BYTES START_KIB
    awk -v name="$1" -v peak="$2" -v input="$3" -v start="$4" 'BEGIN {
        printf "%-34s %7.1f MiB  %5.2fx its input (%5.1f MiB); without the start: %5.2fx\n",
            name, peak / 1024, peak * 1024 / input, input / 1048576, (peak - start) * 1024 / input }'
}

start=$(peak "$cli" identify "$table")
"$cli" convert "$table" "$work/table.po"
report "quorvel-cli identify (start)" "$start" "$(size "$table")" "$start"
report "quorvel-cli convert TABLE OUT.po" "$(peak "$cli" convert "$table" "$work/out.po")" "$(size "$table")" "$start"
report "msgcat PO -o OUT.po" "$(peak msgcat "$work/table.po" -o "$work/again.po")" "$(size "$work/table.po")" 0
report "quorvel-cli convert --reference" "$(peak "$cli" convert --reference "$changed" "$table" "$work/out.po")" \
    "$(($(size "$table") + $(size "$changed")))" "$start"
report "quorvel-cli convert TABLE OUT.json" "$(peak "$cli" convert "$table" "$work/out.json")" "$(size "$table")" "$start"
report "quorvel-cli diff --json A B" "$(peak "$cli" diff --json "$table" "$changed")" \
    "$(($(size "$table") + $(size "$changed")))" "$start"
"$cli" convert "$table" "$work/table.json"
"$cli" convert "$table" "$work/table.csv"
for form in po json csv; do
    report "quorvel-cli convert IN.$form OUT.txt" "$(peak "$cli" convert "$work/table.$form" "$work/back.txt")" \
        "$(size "$work/table.$form")" "$start"
done
for form in po json csv; do
    write_tiny_entries "$form" "$work/tiny.$form"
    report "quorvel-cli convert TINY.$form OUT.txt" "$(peak_refused "$cli" convert "$work/tiny.$form" "$work/back.txt")" \
        "$(size "$work/tiny.$form")" "$start"
done

#!/usr/bin/env bash
# quorvel-cli as whole processes against the plain tools, on a text table of 32767 lines just under the
# 16 MiB the program opens:
#   dump            against  cat FILE > /dev/null
#   dump --json     against  cat FILE > /dev/null
#   count --match-case FILE WORD  against  grep -c WORD FILE
#   identify FILE   against  a bare QCoreApplication start (bench/BareCoreApplication.cpp)
#   identify --json FILE (which reads the whole table) against cat, for the share of the load in the others
# Each pair runs in turn, A B A B ..., each sample a batch of back-to-back runs, so a drift of the machine's
# speed hits both sides; the figures are the median, lowest and highest of the per-pair ratios A/B.
#
#   bench/cli-speed.sh [BUILD_DIR [PAIRS]]    BUILD_DIR defaults to build-release (cmake -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
pairs=${2:-11}
cli=$build/bin/quorvel-cli
bare=$build/bin/quorvel_bare_core_application
for program in "$cli" "$bare"; do
    [ -x "$program" ] || { echo "not built: $program (cmake --build $build)" >&2; exit 2; }
done

. "$root/bench/bench-table.sh"
readonly kMaxOpenFileBytes=$((16 * 1024 * 1024)) kWord=Tank
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
table=$work/table.txt
write_bench_table "$table"
size=$(stat -c %s "$table")
[ "$size" -le $kMaxOpenFileBytes ] || { echo "the table is larger than the open limit" >&2; exit 1; }
[ "$("$cli" count --match-case "$table" $kWord)" = "$(grep -c $kWord "$table")" ] ||
    { echo "count and grep -c disagree" >&2; exit 1; }

# Where the commands write: /dev/null, except for grep, which stops at the first match when it sees its
# output go there; a file for both sides of that pair.
output=/dev/null

# Seconds one batch of the command takes. A batch is long enough for the clock.
batch() {
    local runs=$1
    shift
    local start=$EPOCHREALTIME
    for ((i = 0; i < runs; i++)); do "$@" >"$output"; done
    local end=$EPOCHREALTIME
    echo "$start $end" | awk '{ printf "%.6f\n", $2 - $1 }'
}

# The median, lowest and highest of a column of numbers.
stats() {
    sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR] }'
}

# The milliseconds of one run from a column of batch seconds.
column_stats() {
    awk -v column="$1" -v runs="$2" 'NF { print $column / runs * 1000 }' | stats
}

# compare NAME RUNS -- A ... -- B ...: the pairs' ratios, and each side's median time of one run.
compare() {
    local name=$1 runs=$2
    shift 3
    local a=() b=()
    while [ "$1" != -- ]; do a+=("$1"); shift; done
    shift
    b=("$@")
    batch 1 "${a[@]}" >/dev/null
    batch 1 "${b[@]}" >/dev/null
    local samples=""
    for ((pair = 0; pair < pairs; pair++)); do
        samples+="$(batch "$runs" "${a[@]}") $(batch "$runs" "${b[@]}")"$'\n'
    done
    local ra rb rr
    read -r ra _ _ < <(column_stats 1 "$runs" <<<"$samples")
    read -r rb _ _ < <(column_stats 2 "$runs" <<<"$samples")
    read -r rr lowest highest < <(awk 'NF { print $1 / $2 }' <<<"$samples" | stats)
    printf '%-30s %8.1f ms %8.1f ms   %5.2fx  (%.2f to %.2f)\n' "$name" "$ra" "$rb" "$rr" "$lowest" "$highest"
}

echo "table: $kLines lines, $size bytes; $pairs pairs each"
printf '%-30s %11s %11s   %s\n' "A against B" "A, one run" "B, one run" "A/B median (lowest to highest)"
compare "dump / cat" 4 -- "$cli" dump "$table" -- cat "$table"
compare "dump --json / cat" 4 -- "$cli" dump --json "$table" -- cat "$table"
output=$work/count
compare "count --match-case / grep -c" 4 -- "$cli" count --match-case "$table" $kWord -- grep -c $kWord "$table"
output=/dev/null
compare "identify / bare Qt start" 20 -- "$cli" identify "$table" -- "$bare"
compare "identify --json / cat" 4 -- "$cli" identify --json "$table" -- cat "$table"

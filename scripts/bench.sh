#!/usr/bin/env bash
# Runs the benchmarks of an optimised build (default build/release), each
# declared benchmark once on SQLite and once on the PostgreSQL server that
# VUK_TEST_PG names (test.sh starts one), and prints their table: each
# screen and report by engine, table size and first open or reload, its
# ratio to the raw engine and its target.
#
#   scripts/bench.sh [DIR] [--full]
#
# The sizes are 10,000 and 100,000 rows in the table, and 1,000,000 for
# the busiest; --full runs every benchmark at every size.
#
# A ratio over its target is measured twice more in the same run; it fails
# the run only when all three measurements are over (each the median of
# paired rounds of the two sides), so a moment of a busy machine does not;
# a benchmark with such a ratio then runs again alone, and that run's
# verdict stands.
# A benchmark marked over its target for a reason it gives is reported as
# "known" and does not fail the run; a failed benchmark (a wrong row count,
# an error) always does.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/release
full=()
for a in "$@"; do
    case "$a" in
        --full) full=(--all-sizes) ;;
        *) dir=$a ;;
    esac
done
logs=$dir/bench-logs
: "${VUK_TEST_PG:?VUK_TEST_PG must name a PostgreSQL server}"
bench=$dir/bench/vuk_bench
[ -x "$bench" ] || { echo "no $bench: build with -DVUK_BENCH=ON" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$logs"
rm -f "$logs"/*

# One run: a benchmark on one engine, its log of its own.
bench_one() {
    local name=$1 engine=$2 log start
    log="$logs/$name.$engine.log"
    start=$SECONDS
    echo "== $name ($engine)" >"$log"
    if [ "$name" = report_bench ]; then
        "$dir/bench/report_bench" --benchmark_counters_tabular=true >>"$log" 2>&1 ||
            echo "FAILED: $name" >>"$log"
    else
        "$bench" --bench="$name" --engine="$engine" "${full[@]}" >>"$log" 2>&1 ||
            echo "FAILED: $name ($engine)" >>"$log"
    fi
    echo "-- $name ($engine): $((SECONDS - start)) s" >>"$log"
}

# The queue: the long ones first (those with a size of 1,000,000 rows and
# the reports), so the streams end together; PostgreSQL before SQLite.
long="catalogue salesreports collections sales transfers purchases"
names=$("$bench" --list)
queue=()
for engine in pg sqlite; do
    for n in $long; do queue+=("$n $engine"); done
    for n in $names; do
        case " $long " in *" $n "*) ;; *) queue+=("$n $engine") ;; esac
    done
done
queue+=("report_bench none")

next=$(mktemp)
echo 0 >"$next"
bench_stream() {
    local k
    while :; do
        k=$(flock "$next" sh -c 'k=$(cat "$1"); echo $((k + 1)) >"$1"; echo "$k"' _ "$next")
        [ "$k" -lt "${#queue[@]}" ] || return 0
        bench_one ${queue[$k]}
    done
}
streams=()
for _ in $(seq "${VUK_BENCH_STREAMS:-4}"); do
    bench_stream &
    streams+=($!)
done
for s in "${streams[@]}"; do wait "$s"; done
rm -f "$next"

# A benchmark over its target while the others ran beside it runs again
# alone, and its verdict is that run's: the streams share the processors
# and the server, and a run of a few milliseconds feels its neighbours more
# than its raw side does.
for log in $(grep -l '^RESULT .*|OVER$' "$logs"/*.log 2>/dev/null || true); do
    base=$(basename "$log" .log)
    echo "== over its target beside the others, run again alone: ${base%.*} (${base##*.})"
    bench_one "${base%.*}" "${base##*.}"
done

for n in $names report_bench; do
    for log in "$logs/$n".*.log; do
        [ -f "$log" ] && cat "$log"
    done
done

# The table, from every run's RESULT lines.
echo
echo "== The benchmark table (ours and raw: milliseconds a load or run; ratio: ours / raw)"
grep -h '^RESULT ' "$logs"/*.log | sed 's/^RESULT //' |
    sort -t'|' -k1,1 -k2,2 -k3,3n -k4,4 |
    awk -F'|' 'BEGIN {
            printf "%-36s %-10s %9s %-10s %10s %10s %7s %-22s %s\n",
                   "screen or report", "engine", "rows", "mode", "ours", "raw", "ratio", "target",
                   "verdict"
        }
        {
            target = $8
            if (target ~ /^[0-9.]+$/) target = "<= " target
            printf "%-36s %-10s %9s %-10s %10s %10s %7s %-22s %s\n",
                   substr($1, 1, 36), $2, $3, $4, $5, $6, $7, target, $9
        }'
echo
echo "Verdicts: ok within target; known over target for the reason its benchmark gives (see the"
echo "\"ratio\" lines above); OVER over target in three measurements; failed did not run through."

status=0
grep -l "^FAILED" "$logs"/*.log >/dev/null 2>&1 && status=1
grep -hq '^RESULT .*|\(OVER\|failed\)$' "$logs"/*.log && status=1
exit "$status"

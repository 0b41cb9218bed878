#!/usr/bin/env bash
# Runs the benchmarks of an optimised build (default build/release): on
# SQLite and on the PostgreSQL server that VUK_TEST_PG names (test.sh starts
# one), each against the engine's own C API in the same run; those that take
# one engine from VUK_BENCH_PG run once on each.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}
logs=$dir/bench-logs
: "${VUK_TEST_PG:?VUK_TEST_PG must name a PostgreSQL server}"
run_bench() {
    local b=$1 src=bench/$(basename "$1").cpp
    case "$b" in
        *report_bench) "$b" --benchmark_min_time=0.2 ;;
        # The ratio benchmarks: the median of five runs, steadier on a busy
        # machine; the two sides' runs interleaved where their runs are fixed.
        *)
            local mix=()
            grep -qE 'ratioBenchmark|pairedBenchmark' "$src" && mix=(--benchmark_enable_random_interleaving=true)
            "$b" --benchmark_min_time=0.1 --benchmark_repetitions=5 "${mix[@]}" \
                --benchmark_report_aggregates_only=true
            ;;
    esac
}
# A few streams, each one benchmark at a time, taking the next from one
# queue: every benchmark on SQLite (and both engines for those that run both),
# and the PostgreSQL run of those that take their engine from VUK_BENCH_PG.
# The long ones (reports, PostgreSQL) go first so the streams end together.
# Each run writes its own log, printed whole in order; a run that fails
# fails the whole.
mkdir -p "$logs"
rm -f "$logs"/*
bench_one() {
    local b=$1 pg=$2 n log start
    n=$(basename "$b")
    if [ "$pg" = yes ]; then
        log="$logs"/$n.pg.log
        echo "== $n (PostgreSQL)" >"$log"
        start=$SECONDS
        VUK_BENCH_PG=$VUK_TEST_PG run_bench "$b" >>"$log" 2>&1 ||
            { echo "FAILED: $n (PostgreSQL)" >>"$log"; }
    else
        log="$logs"/$n.log
        echo "== $n" >"$log"
        start=$SECONDS
        run_bench "$b" >>"$log" 2>&1 || { echo "FAILED: $n" >>"$log"; }
    fi
    echo "-- $n: $((SECONDS - start)) s" >>"$log"
}
queue=()
for kind in report other; do
    for pg in yes no; do
        for b in "$dir"/bench/*_bench; do
            [ -x "$b" ] || continue
            n=$(basename "$b")
            case "$n" in *report_bench) [ $kind = report ] || continue ;; *) [ $kind = other ] || continue ;; esac
            [ $pg = no ] || grep -q VUK_BENCH_PG "bench/$n.cpp" || continue
            queue+=("$b $pg")
        done
    done
done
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
for _ in $(seq "${VUK_BENCH_STREAMS:-3}"); do
    bench_stream &
    streams+=($!)
done
for s in "${streams[@]}"; do wait "$s"; done
rm -f "$next"
status=0
grep -l "^FAILED: " "$logs"/*.log >/dev/null 2>&1 && status=1
for b in "$dir"/bench/*_bench; do
    n=$(basename "$b")
    for log in "$logs"/$n.log "$logs"/$n.pg.log; do
        [ -f "$log" ] && cat "$log"
    done
done
exit "$status"

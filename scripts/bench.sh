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
            grep -q ratioBenchmark "$src" && mix=(--benchmark_enable_random_interleaving=true)
            "$b" --benchmark_min_time=0.1 --benchmark_repetitions=5 "${mix[@]}" \
                --benchmark_report_aggregates_only=true
            ;;
    esac
}
# Two streams, each one benchmark at a time: every benchmark on SQLite (and
# both engines for those that run both), and beside it the PostgreSQL run of
# those that take their engine from VUK_BENCH_PG. Each writes its own log,
# printed whole in order; a benchmark that fails fails the run.
mkdir -p "$logs"
rm -f "$logs"/*
bench_stream() {
    local pg=$1 failed=0
    for b in "$dir"/bench/*_bench; do
        [ -x "$b" ] || continue
        local n log
        n=$(basename "$b")
        if [ "$pg" = yes ]; then
            grep -q VUK_BENCH_PG "bench/$n.cpp" || continue
            log="$logs"/$n.pg.log
            echo "== $n (PostgreSQL)" >"$log"
            VUK_BENCH_PG=$VUK_TEST_PG run_bench "$b" >>"$log" 2>&1 ||
                { echo "FAILED: $n (PostgreSQL)" >>"$log"; failed=1; }
        else
            log="$logs"/$n.log
            echo "== $n" >"$log"
            run_bench "$b" >>"$log" 2>&1 || { echo "FAILED: $n" >>"$log"; failed=1; }
        fi
    done
    return $failed
}
bench_stream no & first=$!
bench_stream yes & second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
for b in "$dir"/bench/*_bench; do
    n=$(basename "$b")
    for log in "$logs"/$n.log "$logs"/$n.pg.log; do
        [ -f "$log" ] && cat "$log"
    done
done
exit "$status"

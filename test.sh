#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: on SQLite, and on a
# private PostgreSQL server started here for the tests labelled pg. Then runs
# the benchmarks from an optimised build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
vuk_install "${VUK_PACKAGES[@]}" "${VUK_TEST_PACKAGES[@]}"

# Shared libraries: the test binaries then hold only their own code.
vuk_build build/test Debug -DVUK_SANITIZE=ON -DVUK_BENCH=OFF -DBUILD_SHARED_LIBS=ON

source scripts/pgtemp.sh
pg_temp_start
trap pg_temp_stop EXIT
export VUK_TEST_PG="postgresql://postgres@/postgres?host=$PG_TEMP_SOCKDIR"
export VUK_TEST_PG_RESTART=$PG_TEMP_RESTART

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
(cd build/test && ctest --output-on-failure --no-tests=error -j "$(nproc)")

# The fuzzers, where clang is installed: a clang build of their targets alone,
# each run for a bounded time on its corpus (the menu definition file loader,
# the tax authority's answer parser).
if command -v clang++ >/dev/null 2>&1; then
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DVUK_SANITIZE=ON -DVUK_BENCH=OFF \
        -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
    cmake --build build/fuzz -j "$(nproc)" --target menu_fuzzer dgi_answer_fuzz
    mkdir -p build/fuzz/corpus build/fuzz/crashes build/fuzz/dgi_corpus
    cp admin/menu.vuk build/fuzz/corpus/
    echo "== menu_fuzzer"
    build/fuzz/tests/fuzz/menu_fuzzer -max_total_time="${VUK_FUZZ_SECONDS:-30}" \
        -artifact_prefix=build/fuzz/crashes/ build/fuzz/corpus tests/fuzz/corpus
    echo "== dgi_answer_fuzz"
    build/fuzz/tests/fuzz/dgi_answer_fuzz -max_total_time="${VUK_FUZZ_SECONDS:-30}" \
        -artifact_prefix=build/fuzz/crashes/ build/fuzz/dgi_corpus
fi

# The benchmarks, on SQLite and on the same private PostgreSQL server
# (VUK_TEST_PG), each against the engine's own C API in the same run; those
# that take one engine from VUK_BENCH_PG run once on each.
vuk_build build/release Release -DVUK_TESTS=OFF -DVUK_BENCH=ON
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
for b in build/release/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    run_bench "$b"
    if grep -q VUK_BENCH_PG "bench/$(basename "$b").cpp"; then
        echo "== $(basename "$b") (PostgreSQL)"
        VUK_BENCH_PG=$VUK_TEST_PG run_bench "$b"
    fi
done

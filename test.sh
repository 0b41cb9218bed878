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

# The benchmarks, on SQLite and on the same private PostgreSQL server.
vuk_build build/release Release -DVUK_TESTS=OFF -DVUK_BENCH=ON
scripts/bench.sh build/release

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: on SQLite, and on a
# private PostgreSQL server started here for the tests labelled pg. Then runs
# the benchmarks from an optimised build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
vuk_install "${VUK_PACKAGES[@]}" "${VUK_TEST_PACKAGES[@]}"

vuk_build build/test Debug -DVUK_SANITIZE=ON -DVUK_BENCH=OFF

source scripts/pgtemp.sh
pg_temp_start
trap pg_temp_stop EXIT
export VUK_TEST_PG="postgresql://postgres@/postgres?host=$PG_TEMP_SOCKDIR"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
(cd build/test && ctest --output-on-failure --no-tests=error -j "$(nproc)")

vuk_build build/release Release -DVUK_TESTS=OFF -DVUK_BENCH=ON
for b in build/release/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2
done

#!/usr/bin/env bash
# Runs the tests of a build directory as test.sh does, with a private
# PostgreSQL server for the tests labelled pg, without building anything.
#   scripts/ctest-pg.sh build/test [ctest options, e.g. -R sales]
set -uo pipefail
dir=$(realpath "$1")
shift
cd "$(dirname "$0")/.."
source scripts/pgtemp.sh
pg_temp_start >/dev/null
trap pg_temp_stop EXIT
export VUK_TEST_PG="postgresql://postgres@/postgres?host=$PG_TEMP_SOCKDIR"
export VUK_TEST_PG_RESTART=$PG_TEMP_RESTART
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cd "$dir" && ctest --output-on-failure --no-tests=error -j "${VUK_JOBS:-$(nproc)}" "$@"

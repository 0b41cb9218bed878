#!/usr/bin/env bash
# Installs what is missing, builds and starts VUK.
#   ./run.sh                          embedded SQLite database (vuk.db here)
#   ./run.sh --db postgresql://...    a PostgreSQL server
# Other arguments go to the program (for instance --program wpaises).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
vuk_install "${VUK_PACKAGES[@]}"
vuk_build build/release Release -DVUK_TESTS=OFF -DVUK_BENCH=OFF
db="sqlite:$PWD/vuk.db"
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --db) db=$2; shift 2 ;;
        *) args+=("$1"); shift ;;
    esac
done
exec build/release/app/vuk --db "$db" "${args[@]}"

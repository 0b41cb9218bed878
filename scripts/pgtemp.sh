# A throw-away PostgreSQL cluster on a Unix socket in a temporary directory,
# owned by the postgres system user when run as root.
# shellcheck shell=bash

pg_temp_start() {
    local bindir
    bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    PG_TEMP_DIR=$(mktemp -d /tmp/vukpg.XXXXXX)
    PG_TEMP_SOCKDIR=$PG_TEMP_DIR
    local as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$PG_TEMP_DIR"
        as=(runuser -u postgres --)
    fi
    "${as[@]}" "$bindir/initdb" -D "$PG_TEMP_DIR/data" -U postgres -A trust -E UTF8 \
        --locale=C.UTF-8 --no-sync >"$PG_TEMP_DIR/initdb.log" 2>&1 || {
        cat "$PG_TEMP_DIR/initdb.log"
        return 1
    }
    "${as[@]}" "$bindir/pg_ctl" -D "$PG_TEMP_DIR/data" -l "$PG_TEMP_DIR/server.log" -w \
        -o "-k $PG_TEMP_DIR -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null
    PG_TEMP_AS=("${as[@]}")
    PG_TEMP_BIN=$bindir
    # For the test that restarts the server under a running workstation; it
    # keeps the options it was started with.
    PG_TEMP_RESTART=$PG_TEMP_DIR/restart.sh
    printf '#!/bin/sh\nexec %s "%s/pg_ctl" -D "%s/data" -l "%s/server.log" -w -m fast restart >/dev/null\n' \
        "${as[*]}" "$bindir" "$PG_TEMP_DIR" "$PG_TEMP_DIR" >"$PG_TEMP_RESTART"
    chmod 755 "$PG_TEMP_RESTART"
    echo "PostgreSQL started on socket $PG_TEMP_SOCKDIR"
}

pg_temp_stop() {
    [ -n "${PG_TEMP_DIR:-}" ] || return 0
    "${PG_TEMP_AS[@]}" "$PG_TEMP_BIN/pg_ctl" -D "$PG_TEMP_DIR/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_TEMP_DIR"
}

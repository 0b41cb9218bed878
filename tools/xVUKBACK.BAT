#!/bin/sh
# The installation's backup, run by the menu's "Copia de Seguridad" (pvukback)
# through dos, which hands it the database in use in VUK_DB (never a
# password: libpq's password file or environment gives it). It writes a
# consistent copy of the live database into VUK_BACKUP_DIR, "backup" beside
# this file by default, under a temporary name renamed only once complete,
# and prints the copy's path. An installation may replace this file.
set -eu
db="${VUK_DB:?Falta VUK_DB: la base de datos a copiar}"
here=$(cd "$(dirname "$0")" && pwd)
dir="${VUK_BACKUP_DIR:-$here/backup}"
mkdir -p "$dir"
stamp=$(date +%Y%m%d-%H%M%S)
tmp=""
trap '[ -n "$tmp" ] && rm -f "$tmp"' EXIT
case "$db" in
    postgres://* | postgresql://*)
        out="$dir/vuk-$stamp.dump"
        tmp="$out.tmp"
        # One snapshot: the copy is consistent while the workstations work.
        pg_dump --format=custom --no-password --file="$tmp" --dbname="$db"
        pg_restore --list "$tmp" > /dev/null
        ;;
    *)
        file="${db#sqlite:}"
        [ -f "$file" ] || { echo "No se encontró la base de datos $file" >&2; exit 1; }
        out="$dir/vuk-$stamp.db"
        tmp="$out.tmp"
        rm -f "$tmp"
        case "$tmp" in *"'"*) echo "Directorio de copia no válido: $dir" >&2; exit 1 ;; esac
        # The online backup inside one read transaction: a consistent copy
        # while the workstations write (VACUUM INTO would need VUK's own
        # collation, which only the program has; VUK checks the copy when it
        # opens it).
        sqlite3 -bail "$file" ".timeout 10000" "BEGIN" "SELECT count(*) FROM sqlite_master" \
            ".backup '$tmp'" "COMMIT" > /dev/null
        ;;
esac
mv "$tmp" "$out"
tmp=""
echo "$out"

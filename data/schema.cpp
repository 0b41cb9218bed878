#include "data/schema.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include "data/backend.h"
#include "data/database.h"
#include "data/dialect.h"

namespace vuk::data {

namespace {

// The layout of VUKSCH itself and of what this file creates.
constexpr int kLayoutVersion = 1;

// Texts on PostgreSQL compare and sort by code point like "C", while
// upper() still folds every letter (under "C" it folds only ASCII, and a
// prefix filter typed "ñandú" would miss "ÑANDÚ").
constexpr const char* kPgCollation = "vuk_c";

Column make(const QString& name, ColType t, int digits = 0, int scale = 0, bool prefix = false) {
    Column c;
    c.name = name;
    c.type = t;
    c.digits = digits;
    c.scale = scale;
    c.prefixSearch = prefix;
    return c;
}

QString bareColumn(const QString& column) {
    QString c = column.trimmed();
    const int dot = int(c.lastIndexOf('.'));
    if (dot >= 0) c = c.mid(dot + 1);
    if (c.size() >= 2 &&
        ((c.front() == '[' && c.back() == ']') || (c.front() == '"' && c.back() == '"')))
        c = c.mid(1, c.size() - 2);
    return c.toLower();
}

QString columnDdl(const Column& c, Engine e) {
    const QString name = identifier(c.name, e);
    const bool pg = e == Engine::PostgreSQL;
    QString type, def = QStringLiteral("0");
    switch (c.type) {
        case ColType::SmallInt:
        case ColType::Bool:
            type = pg ? "smallint" : "INTEGER";
            break;
        case ColType::Int:
            type = pg ? "integer" : "INTEGER";
            break;
        case ColType::BigInt:
            type = pg ? "bigint" : "INTEGER";
            break;
        case ColType::Numeric:
            type = pg ? QStringLiteral("numeric(%1,%2)")
                            .arg(std::max({c.digits, c.scale, 1}))
                            .arg(c.scale)
                      : QStringLiteral("NUMERIC");
            break;
        case ColType::Text:
            type = pg ? QStringLiteral("varchar(%1) COLLATE %2")
                            .arg(std::max(c.digits, 1))
                            .arg(kPgCollation)
                      : QStringLiteral("TEXT");
            def = "''";
            break;
        case ColType::Memo:
            type =
                pg ? QStringLiteral("text COLLATE %1").arg(kPgCollation) : QStringLiteral("TEXT");
            def = "''";
            break;
        case ColType::Date:
            type = pg ? "date" : "TEXT";
            def = "'1753-01-01'";
            break;
        case ColType::DateTime:
            type = pg ? "timestamp(3)" : "TEXT";
            def = pg ? "'1753-01-01 00:00:00'" : "'1753-01-01 00:00:00.000'";
            break;
    }
    return QStringLiteral("%1 %2 NOT NULL DEFAULT %3").arg(name, type, def);
}

QString names(const QStringList& cols, Engine e) {
    QStringList out;
    for (const QString& c : cols) out << identifier(c, e);
    return out.join(", ");
}

// Prefix filters keep their index: on PostgreSQL the rewritten form is
// upper(col) LIKE upper(?); on SQLite a range in the VUKCI collation.
QString prefixIndexDdl(const Table& t, const Column& c, Engine e) {
    const QString col = identifier(c.name, e);
    const QString expr = e == Engine::PostgreSQL
                             ? QStringLiteral("upper(%1) text_pattern_ops").arg(col)
                             : QStringLiteral("%1 COLLATE VUKCI").arg(col);
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(identifier(prefixIndexName(t.name, c.name), e), identifier(t.name, e), expr);
}

}  // namespace

QStringList indexStatements(const Table& t, Engine e) {
    QStringList out;
    for (const Index& ix : t.indexes)
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(ix.unique ? "UNIQUE " : "", identifier(ix.name, e), identifier(t.name, e),
                        names(ix.columns, e));
    for (const Column& c : t.columns)
        if (c.prefixSearch)
            out << prefixIndexDdl(t, c, e).replace(QStringLiteral("CREATE INDEX "),
                                                   QStringLiteral("CREATE INDEX IF NOT EXISTS "));
    return out;
}

namespace {

struct Existing {
    QHash<QString, QSet<QString>> columns;  // table -> columns, lower case
    QSet<QString> indexes;                  // lower case
};

bool inspect(Database& db, Existing* out, QString* error) {
    std::vector<QStringList> rows;
    const bool pg = db.engine() == Engine::PostgreSQL;
    const QString cols =
        pg ? QStringLiteral(
                 "SELECT table_name, column_name FROM information_schema.columns "
                 "WHERE table_schema = current_schema()")
           : QStringLiteral(
                 "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                 "WHERE m.type = 'table'");
    if (!db.queryRaw(cols, &rows)) {
        *error = db.lastError();
        return false;
    }
    for (const QStringList& r : rows)
        out->columns[r.value(0).toLower()].insert(r.value(1).toLower());
    const QString idx =
        pg ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
           : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
    if (!db.queryRaw(idx, &rows)) {
        *error = db.lastError();
        return false;
    }
    for (const QStringList& r : rows) out->indexes.insert(r.value(0).toLower());
    return true;
}

bool ensurePgCollation(Database& db, QString* error) {
    std::vector<QStringList> rows;
    if (!db.queryRaw(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = '%1' AND "
                                    "collnamespace = (SELECT oid FROM pg_namespace WHERE nspname = "
                                    "current_schema())")
                         .arg(kPgCollation),
                     &rows)) {
        *error = db.lastError();
        return false;
    }
    if (!rows.empty()) return true;
    // The character classes of any UTF-8 locale the server has.
    for (const char* ctype :
         {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8", "es_UY.UTF-8", "es_ES.UTF-8"}) {
        if (db.execRaw(
                QStringLiteral(
                    "CREATE COLLATION %1 (provider = libc, lc_collate = 'C', lc_ctype = '%2')")
                    .arg(kPgCollation, QLatin1String(ctype))))
            return true;
    }
    // Order still by code point; case folding of ASCII only.
    if (db.execRaw(QStringLiteral("CREATE COLLATION %1 FROM \"C\"").arg(kPgCollation))) return true;
    *error = db.lastError();
    return false;
}

void declareOwnTables(Catalogue& cat) {
    if (!cat.table("VUKSCH")) {
        Table t;
        t.name = "VUKSCH";
        t.columns = {integer("SchVer"), integer("SchRev"), datetime("SchFec")};
        cat.add(t);
    }
    if (!cat.table("VUKSEED")) {
        Table t;
        t.name = "VUKSEED";
        t.columns = {text("SeeNom", 60), datetime("SeeFec")};
        t.key = {"SeeNom"};
        cat.add(t);
    }
}

QString nowText() {
    return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
}

// Whoever changes the schema holds this advisory lock on PostgreSQL.
constexpr qint64 kSchemaLockKey = 0x56554B5343;
// How often a start that waits for another's turn tries again.
constexpr int kSchemaPollMs = 200;

const std::vector<const char*> kRevoked = {
    "lo_creat",     "lo_create",           "lo_from_bytea", "lo_import",   "lo_export",
    "lo_put",       "lo_unlink",           "lowrite",       "lo_truncate", "lo_truncate64",
    "pg_read_file", "pg_read_binary_file", "pg_ls_dir",     "pg_stat_file"};

// A role's name goes into GRANT as written: only a plain one is taken.
bool isRoleName(const QString& role) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(role).hasMatch();
}

QString quotedName(const QString& name) {
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
}

// Whether this connection may create in the current schema and owns what is
// there (the owner's role or one it belongs to): a workstation's role does
// neither.
bool ownsSchema(Database& db, bool* owns, QString* error) {
    std::vector<QStringList> rows;
    if (!db.queryRaw(
            QStringLiteral("SELECT has_schema_privilege(current_schema(), 'CREATE') AND "
                           "COALESCE((SELECT pg_has_role(tableowner, 'USAGE') FROM pg_tables "
                           "WHERE schemaname = current_schema() AND tablename = 'vuksch'), true)"),
            &rows)) {
        *error = db.lastError();
        return false;
    }
    *owns = !rows.empty() && rows.front().value(0) == QLatin1String("t");
    return true;
}

bool roleExists(Database& db, const QString& role, bool* exists, QString* error) {
    std::vector<QStringList> rows;
    if (!db.queryRaw(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = '%1'").arg(role),
                     &rows)) {
        *error = db.lastError();
        return false;
    }
    *exists = !rows.empty();
    return true;
}

// The workstations' role: the rows of every table, of those made later by
// this owner too, and nothing that changes the schema.
bool grant(Database& db, const QString& role, QString* error) {
    std::vector<QStringList> rows;
    if (!db.queryRaw(QStringLiteral("SELECT current_schema()"), &rows) || rows.empty()) {
        *error = db.lastError();
        return false;
    }
    const QString schema = quotedName(rows.front().value(0)), to = quotedName(role);
    for (const QString& sql :
         {QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2"),
          QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2"),
          QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT, INSERT, UPDATE, "
                         "DELETE ON TABLES TO %2")}) {
        if (!db.execRaw(sql.arg(schema, to))) {
            *error =
                QStringLiteral("No se pudo dar acceso al rol %1: %2").arg(role, db.lastError());
            return false;
        }
    }
    return true;
}

// What PUBLIC may do in this database that would let the reader write:
// create in it or its schema, make temporary tables, and run the large-object
// writers and the server-file readers. Each is taken back where this
// connection may (the database's owner the first ones, a superuser the
// functions), and left where it may not.
QString readerRevokes() {
    QStringList names;
    for (const char* f : kRevoked) names << QStringLiteral("'%1'").arg(QLatin1String(f));
    return QStringLiteral(
               "DO $vuk$ DECLARE f regprocedure; BEGIN "
               "BEGIN EXECUTE format('REVOKE CREATE, TEMPORARY ON DATABASE %I FROM PUBLIC', "
               "current_database()); EXCEPTION WHEN insufficient_privilege THEN NULL; END; "
               "BEGIN EXECUTE format('REVOKE CREATE ON SCHEMA %I FROM PUBLIC', current_schema()); "
               "EXCEPTION WHEN insufficient_privilege THEN NULL; END; "
               "FOR f IN SELECT p.oid::regprocedure FROM pg_proc p WHERE p.pronamespace = "
               "'pg_catalog'::regnamespace AND p.proname IN (%1) LOOP "
               "BEGIN EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f); "
               "EXCEPTION WHEN insufficient_privilege THEN NULL; END; END LOOP; END $vuk$")
        .arg(names.join(QLatin1Char(',')));
}

// The console's reader: SELECT on every table but those holding
// credentials, granted table by table so a credential table a later
// release adds is never among them.
bool grantReader(Database& db, const QString& role, QString* error) {
    std::vector<QStringList> rows;
    if (!db.queryRaw(QStringLiteral("SELECT current_schema()"), &rows) || rows.empty()) {
        *error = db.lastError();
        return false;
    }
    const QString to = quotedName(role);
    QStringList sql{
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(quotedName(rows.front().value(0)), to),
        readerRevokes()};
    for (const Table& t : Catalogue::instance().tables()) {
        const QString name = identifier(t.name, Engine::PostgreSQL);
        sql << (t.credentials ? QStringLiteral("REVOKE ALL ON %1 FROM %2")
                              : QStringLiteral("GRANT SELECT ON %1 TO %2"))
                   .arg(name, to);
    }
    for (const QString& q : sql) {
        if (!db.execRaw(q)) {
            *error =
                QStringLiteral("No se pudo dar acceso al rol %1: %2").arg(role, db.lastError());
            return false;
        }
    }
    return true;
}

// The schema's turn: the advisory lock on PostgreSQL, the write lock on
// SQLite (taken before looking). While another workstation holds it the
// start says so, tries again every kSchemaPollMs and gives up after
// access.waitMs.
bool takeTurn(Database& db, const SchemaAccess& access, QString* error) {
    const bool pg = db.engine() == Engine::PostgreSQL;
    const int lockWait = db.lockWait();
    if (!pg) db.setLockWait(kSchemaPollMs);
    QElapsedTimer waited;
    waited.start();
    bool said = false;
    const auto done = [&](bool ok) {
        if (!pg) db.setLockWait(lockWait);
        if (said && access.waiting) access.waiting(-1);
        return ok;
    };
    for (;;) {
        bool held = false;
        if (pg) {
            std::vector<QStringList> rows;
            if (!db.queryRaw(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(kSchemaLockKey),
                             &rows)) {
                *error = db.lastError();
                return done(false);
            }
            held = rows.empty() || rows.front().value(0) != QLatin1String("t");
        } else if (!db.begin()) {
            if (db.lastError() != busyMessage()) {
                *error = db.lastError();
                return done(false);
            }
            held = true;
        }
        if (!held) return done(true);
        const qint64 ms = waited.elapsed();
        if (ms >= access.waitMs) {
            *error = QStringLiteral(
                         "Otro puesto de trabajo está preparando la base de datos desde hace más "
                         "de %1 segundos; intente de nuevo más tarde")
                         .arg(std::max<qint64>(1, ms / 1000));
            return done(false);
        }
        if (access.waiting) access.waiting(int(ms));
        said = true;
        // SQLite's begin waited its own while.
        if (pg) QThread::msleep(kSchemaPollMs);
    }
}

}  // namespace

// --------------------------------------------------------------- tables

const Column* Table::column(const QString& name) const {
    for (const Column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

Column smallint(const QString& name, int digits) {
    return make(name, ColType::SmallInt, digits);
}
Column integer(const QString& name, int digits) {
    return make(name, ColType::Int, digits);
}
Column bigint(const QString& name) {
    return make(name, ColType::BigInt, 18);
}
Column numeric(const QString& name, int digits, int scale) {
    return make(name, ColType::Numeric, digits, scale);
}
Column text(const QString& name, int width, bool prefixSearch) {
    return make(name, ColType::Text, width, 0, prefixSearch);
}
Column memo(const QString& name) {
    return make(name, ColType::Memo);
}
Column date(const QString& name) {
    return make(name, ColType::Date);
}
Column datetime(const QString& name) {
    return make(name, ColType::DateTime);
}
Column boolean(const QString& name) {
    return make(name, ColType::Bool, 1);
}

Table table(QString name, std::vector<Column> columns, QStringList key,
            std::vector<Index> indexes) {
    return Table{std::move(name), std::move(columns), std::move(key), std::move(indexes)};
}

// ------------------------------------------------------------ catalogue

Catalogue& Catalogue::instance() {
    static Catalogue c;
    return c;
}

void Catalogue::add(Table t) {
    dirty_ = true;
    for (Table& old : tables_) {
        if (old.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            old = std::move(t);
            return;
        }
    }
    tables_.push_back(std::move(t));
}

const Table* Catalogue::table(const QString& name) const {
    for (const Table& t : tables_)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

void Catalogue::reindex() const {
    if (!dirty_) return;
    byColumn_.clear();
    prefixColumns_.clear();
    for (const Table& t : tables_) {
        for (const Column& c : t.columns) {
            const QString k = c.name.toLower();
            if (!byColumn_.contains(k)) byColumn_.insert(k, &c);
            if (c.prefixSearch) prefixColumns_.insert(k);
        }
    }
    dirty_ = false;
}

bool Catalogue::isPrefixColumn(const QString& column) const {
    reindex();
    return prefixColumns_.contains(bareColumn(column));
}

QStringList Catalogue::prefixTables(const QString& column) const {
    QStringList out;
    const QString bare = bareColumn(column);
    for (const Table& t : tables_)
        for (const Column& c : t.columns)
            if (c.prefixSearch && c.name.toLower() == bare) out << t.name;
    return out;
}

const Column* Catalogue::anyColumn(const QString& column) const {
    reindex();
    return byColumn_.value(bareColumn(column), nullptr);
}

QStringList Catalogue::credentialTables() const {
    QStringList out;
    for (const Table& t : tables_)
        if (t.credentials) out << t.name;
    return out;
}

void Catalogue::addSeed(const QString& name, Seed seed) {
    for (auto& s : seeds_) {
        if (s.first == name) {
            s.second = seed;
            return;
        }
    }
    seeds_.emplace_back(name, seed);
}

// --------------------------------------------------------------- ensure

QString prefixIndexName(const QString& table, const QString& column) {
    return QStringLiteral("%1_%2_ci").arg(table, column);
}

namespace {
QString& readerRoleName() {
    static QString name;
    return name;
}
}  // namespace

void setReaderRole(const QString& role) {
    readerRoleName() = role;
}

QString readerRole() {
    return readerRoleName();
}

const std::vector<const char*>& readerRevokedFunctions() {
    return kRevoked;
}

QString ensureSchema(Database& db, bool* created) {
    return ensureSchema(db, SchemaAccess{}, created);
}

QString ensureSchema(Database& db, const SchemaAccess& access, bool* created) {
    Catalogue& cat = Catalogue::instance();
    declareOwnTables(cat);
    const Engine e = db.engine();
    const bool pg = e == Engine::PostgreSQL;
    QString error;
    if (created) *created = false;
    if (db.inTransaction())
        return QStringLiteral("El esquema no se revisa dentro de una transacción");
    const QString& role = access.workstationRole;
    if (pg && !role.isEmpty() && !isRoleName(role))
        return QStringLiteral("Nombre de rol no válido: %1").arg(role);

    // Workstations starting together on a new database take turns: the
    // second finds the tables the first made.
    if (!takeTurn(db, access, &error)) return error;
    struct Unlock {
        Database& db;
        bool pg;
        ~Unlock() {
            if (db.inTransaction()) db.rollback();
            if (pg) db.execRaw(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kSchemaLockKey));
        }
    } unlock{db, pg};

    bool mayChange = access.mode != SchemaAccess::Mode::Check;
    if (pg && access.mode == SchemaAccess::Mode::Automatic && !ownsSchema(db, &mayChange, &error))
        return error;
    if (pg && access.mode == SchemaAccess::Mode::Upgrade) {
        bool owner = false;
        if (!ownsSchema(db, &owner, &error)) return error;
        if (!owner)
            return QStringLiteral(
                "La conexión no es la del dueño del esquema: no puede crearlo ni actualizarlo");
    }
    QString grantTo;
    if (pg && mayChange && !role.isEmpty()) {
        bool exists = false;
        if (!roleExists(db, role, &exists, &error)) return error;
        if (exists)
            grantTo = role;
        else if (access.mode == SchemaAccess::Mode::Upgrade)
            return QStringLiteral(
                       "No existe el rol %1 de los puestos de trabajo: créelo (CREATE ROLE %1 "
                       "NOLOGIN) y repita")
                .arg(role);
    }

    // The console's reader, made here when this connection may make roles
    // (its password is the database administrator's to give).
    QString readerTo;
    const QString reader = readerRole();
    if (pg && !reader.isEmpty() && !isRoleName(reader))
        return QStringLiteral("Nombre de rol no válido: %1").arg(reader);
    if (pg && mayChange && !reader.isEmpty()) {
        bool exists = false;
        if (!roleExists(db, reader, &exists, &error)) return error;
        std::vector<QStringList> may;
        if (!exists &&
            db.queryRaw(QStringLiteral("SELECT rolcreaterole OR rolsuper FROM pg_roles WHERE "
                                       "rolname = current_user"),
                        &may) &&
            !may.empty() && may.front().value(0) == QLatin1String("t")) {
            const QString q = quotedName(reader);
            exists =
                db.execRaw(QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT").arg(q)) &&
                db.execRaw(
                    QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(q));
            if (!exists) return db.lastError();
        }
        if (exists) readerTo = reader;
    }

    if (pg && mayChange && !ensurePgCollation(db, &error)) return error;
    Existing have;
    if (!inspect(db, &have, &error)) return error;
    const bool isNew = !have.columns.contains("vuksch");

    QStringList ddl, missing;
    for (const Table& t : cat.tables()) {
        const auto it = have.columns.constFind(t.name.toLower());
        if (it == have.columns.constEnd()) {
            QStringList parts;
            for (const Column& c : t.columns) parts << columnDdl(c, e);
            if (!t.key.isEmpty()) parts << QStringLiteral("PRIMARY KEY (%1)").arg(names(t.key, e));
            ddl << QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(identifier(t.name, e), parts.join(", "));
            missing << t.name;
        } else {
            for (const Column& c : t.columns)
                if (!it->contains(c.name.toLower())) {
                    ddl << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                               .arg(identifier(t.name, e), columnDdl(c, e));
                    missing << t.name + '.' + c.name;
                }
        }
        for (const Index& ix : t.indexes) {
            if (have.indexes.contains(ix.name.toLower())) continue;
            ddl << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(ix.unique ? "UNIQUE " : "", identifier(ix.name, e),
                            identifier(t.name, e), names(ix.columns, e));
            missing << ix.name;
        }
        for (const Column& c : t.columns)
            if (c.prefixSearch &&
                !have.indexes.contains(prefixIndexName(t.name, c.name).toLower())) {
                ddl << prefixIndexDdl(t, c, e);
                missing << prefixIndexName(t.name, c.name);
            }
    }

    if (!ddl.isEmpty() && !mayChange) {
        if (isNew)
            return QStringLiteral(
                "La base de datos no tiene las tablas de VUK: un administrador debe crearlas con "
                "vuk --init-db");
        const QString some = QStringList(missing.mid(0, 5)).join(", ") +
                             (missing.size() > 5 ? QStringLiteral(", …") : QString());
        return QStringLiteral(
                   "La base de datos es de una versión anterior de VUK (le falta %1): un "
                   "administrador debe actualizarla con vuk --init-db")
            .arg(some);
    }
    if (!ddl.isEmpty() || !grantTo.isEmpty() || !readerTo.isEmpty()) {
        // All of it or none of it.
        if (!db.begin()) return db.lastError();
        for (const QString& s : ddl) {
            if (!db.execRaw(s)) return QStringLiteral("%1 (%2)").arg(db.lastError(), s);
        }
        if (!ddl.isEmpty()) {
            const QString stamp = nowText();
            const QString mark =
                isNew ? QStringLiteral(
                            "INSERT INTO VUKSCH (SchVer, SchRev, SchFec) VALUES (%1, 1, '%2')")
                            .arg(kLayoutVersion)
                            .arg(stamp)
                      : QStringLiteral(
                            "UPDATE VUKSCH SET SchVer = %1, SchRev = SchRev + 1, SchFec = '%2'")
                            .arg(kLayoutVersion)
                            .arg(stamp);
            if (!db.execRaw(mark)) return db.lastError();
        }
        if (!grantTo.isEmpty() && !grant(db, grantTo, &error)) return error;
        if (!readerTo.isEmpty() && !grantReader(db, readerTo, &error)) return error;
    }
    if (db.inTransaction() && !db.commit()) return db.lastError();

    // Seeds: each once, with its record, all or nothing; whether it ran is
    // read in its own transaction, so that two starting together run it once.
    auto& ran = db.prepare(QStringLiteral("schema_seed_ran"),
                           QStringLiteral("SELECT [SeeNom] FROM [VUKSEED] WHERE [SeeNom] = ?"));
    auto& record =
        db.prepare(QStringLiteral("schema_seed_record"),
                   QStringLiteral("INSERT INTO [VUKSEED] ([SeeNom], [SeeFec]) VALUES (?, ?)"));
    for (const auto& [name, seed] : cat.seeds()) {
        Transaction tx(db);
        const int r = ran.bind(0, Value(Text(60, name))).fetchFirst();
        ran.close();
        if (r == kRow) continue;
        if (r != kNoMoreRows)
            return QStringLiteral("Datos iniciales %1: %2").arg(name, ran.lastError());
        if (seed) seed(db);
        if (record.bindAll({Value(Text(60, name)), Value(Text::of(nowText()))}).execute() != kRow ||
            !tx.commit())
            return QStringLiteral("Datos iniciales %1: %2").arg(name, db.lastError());
    }
    if (created) *created = isNew;
    return {};
}

bool hasTable(Database& db, const QString& name) {
    QString quoted = name.toLower();
    quoted.replace('\'', "''");
    const QString sql = db.engine() == Engine::PostgreSQL
                            ? QStringLiteral(
                                  "SELECT 1 FROM information_schema.tables WHERE table_schema = "
                                  "current_schema() AND lower(table_name) = '%1'")
                            : QStringLiteral(
                                  "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                  "lower(name) = '%1'");
    std::vector<QStringList> rows;
    return db.queryRaw(sql.arg(quoted), &rows) && !rows.empty();
}

}  // namespace vuk::data

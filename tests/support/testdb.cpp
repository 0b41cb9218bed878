#include "tests/support/testdb.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <mutex>
#include <vector>

#include "data/schema.h"
#include "tests/support/scratch_temp.h"

namespace vuk::test {

namespace {

QString env(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

// The databases this run made on the PostgreSQL server, dropped at exit.
struct PgServer {
    PGconn* admin = nullptr;
    std::vector<QString> made;
    std::vector<QString> roles;
    QString error;

    bool connect() {
        if (admin) return true;
        admin = PQconnectdb(env("VUK_TEST_PG").toUtf8().constData());
        if (PQstatus(admin) == CONNECTION_OK) return true;
        error = QString::fromUtf8(PQerrorMessage(admin));
        PQfinish(admin);
        admin = nullptr;
        return false;
    }

    bool exec(const QString& sql) {
        // A test may have restarted the server since.
        if (PQstatus(admin) != CONNECTION_OK) PQreset(admin);
        PGresult* r = PQexec(admin, sql.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        return ok;
    }

    ~PgServer() {
        if (!admin) return;
        PGresult* ping = PQexec(admin, "SELECT 1");
        PQclear(ping);
        for (const QString& name : made)
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        for (auto r = roles.rbegin(); r != roles.rend(); ++r)
            exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(*r));
        PQfinish(admin);
    }
};

PgServer& pgServer() {
    static PgServer s;
    return s;
}

int nextNumber() {
    static int n = 0;
    return ++n;
}

}  // namespace

bool usingPg() {
    return env("VUK_TEST_ENGINE").compare("pg", Qt::CaseInsensitive) == 0;
}

bool engineAvailable() {
    return !usingPg() || !env("VUK_TEST_PG").isEmpty();
}

data::Engine engine() {
    return usingPg() ? data::Engine::PostgreSQL : data::Engine::SQLite;
}

std::unique_ptr<data::Database> freshDatabase(QString* urlOut) {
    QString url;
    if (!usingPg()) {
        static QTemporaryDir dir(runTempPath() + QStringLiteral("/XXXXXX"));
        if (!dir.isValid()) {
            ADD_FAILURE() << "no temporary directory";
            return nullptr;
        }
        url = "sqlite:" + dir.filePath(QStringLiteral("t%1.sqlite").arg(nextNumber()));
    } else {
        if (env("VUK_TEST_PG").isEmpty()) {
            ADD_FAILURE() << "VUK_TEST_PG is not set";
            return nullptr;
        }
        PgServer& s = pgServer();
        if (!s.connect()) {
            ADD_FAILURE() << "PostgreSQL: " << s.error.toStdString();
            return nullptr;
        }
        const QString name = QStringLiteral("vuk_t_%1_%2").arg(getpid()).arg(nextNumber());
        // Code-point order; the character classes of UTF-8, so that upper()
        // folds every letter of a parameter.
        if (!s.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                   "LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                        .arg(name)) &&
            !s.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                        .arg(name))) {
            ADD_FAILURE() << "CREATE DATABASE: " << s.error.toStdString();
            return nullptr;
        }
        s.made.push_back(name);
        QUrl u(env("VUK_TEST_PG"));
        u.setPath("/" + name);
        url = u.toString();
    }
    if (urlOut) *urlOut = url;
    return openAgain(url);
}

QString createRole(const QString& suffix, const QString& options) {
    PgServer& s = pgServer();
    if (!s.connect()) {
        ADD_FAILURE() << "PostgreSQL: " << s.error.toStdString();
        return {};
    }
    const QString name = QStringLiteral("vuk_%1_%2").arg(suffix).arg(getpid());
    if (!s.exec(QStringLiteral("CREATE ROLE %1 %2").arg(name, options))) {
        ADD_FAILURE() << "CREATE ROLE: " << s.error.toStdString();
        return {};
    }
    s.roles.push_back(name);
    return name;
}

QString databaseOwnedBy(const QString& owner) {
    QString url;
    auto db = freshDatabase(&url);
    if (!db) return {};
    const QString name = QUrl(url).path().mid(1);
    db.reset();
    if (!pgServer().exec(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(name, owner))) {
        ADD_FAILURE() << "ALTER DATABASE: " << pgServer().error.toStdString();
        return {};
    }
    // The public schema of a new database belongs to its owner.
    return connectingAs(url, owner);
}

QString connectingAs(const QString& url, const QString& role) {
    QUrl u(url);
    u.setUserName(role);
    return u.toString();
}

std::unique_ptr<data::Database> openAgain(const QString& url) {
    QString error;
    auto db = data::Database::open(url, &error);
    if (!db) ADD_FAILURE() << "open " << url.toStdString() << ": " << error.toStdString();
    return db;
}

void dropDatabase(const QString& url) {
    if (url.startsWith(QLatin1String("sqlite:"))) {
        const QString file = url.mid(7);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(file + QLatin1String(suffix));
        return;
    }
    PgServer& s = pgServer();
    const QString name = QUrl(url).path().mid(1);
    auto it = std::find(s.made.begin(), s.made.end(), name);
    if (it == s.made.end() || !s.connect()) return;
    if (s.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)))
        s.made.erase(it);
}

DatabaseTest::~DatabaseTest() {
    db.reset();
    if (!url.isEmpty()) dropDatabase(url);
}

QString withSchema(std::unique_ptr<data::Database>& db, const QString& url) {
    struct Template {
        QString sqliteFile, pgName;
        bool tried = false;
    };
    static Template kept;
    static QTemporaryDir dir(runTempPath() + QStringLiteral("/XXXXXX"));
    const bool pg = usingPg();
    const QString name = QUrl(url).path().mid(1);
    if (!kept.tried) {
        kept.tried = true;
        const QString error = data::ensureSchema(*db);
        if (!error.isEmpty()) return error;
        // No copy kept: every test makes its own schema, as before.
        if (!pg) {
            const QString file = dir.filePath(QStringLiteral("schema.sqlite"));
            if (dir.isValid() && db->execRaw(QStringLiteral("VACUUM INTO '%1'").arg(file)))
                kept.sqliteFile = file;
        } else {
            const QString copy = name + QStringLiteral("_schema");
            db.reset();
            if (pgServer().exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(copy, name))) {
                pgServer().made.push_back(copy);
                kept.pgName = copy;
            }
            db = openAgain(url);
        }
        return db ? QString() : QStringLiteral("no database");
    }
    if (!pg && !kept.sqliteFile.isEmpty()) {
        db.reset();
        const QString file = url.mid(7);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(file + QLatin1String(suffix));
        if (!QFile::copy(kept.sqliteFile, file)) return QStringLiteral("copy of the schema");
        db = openAgain(url);
    } else if (pg && !kept.pgName.isEmpty()) {
        db.reset();
        PgServer& s = pgServer();
        if (!s.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)) ||
            !s.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, kept.pgName)))
            return s.error;
        db = openAgain(url);
    }
    if (!db) return QStringLiteral("no database");
    return data::ensureSchema(*db);
}

void DatabaseTest::SetUp() {
    VUK_SKIP_WITHOUT_ENGINE();
    db = freshDatabase(&url);
    ASSERT_TRUE(db);
}

QString planOf(data::Database& db, const QString& statement, const QStringList& values,
               const QStringList& pgOff) {
    data::Statement* st = db.find(statement);
    EXPECT_NE(st, nullptr) << statement.toStdString();
    if (!st) return {};
    const data::Rewritten& rw = st->rewritten();
    QString sql = rw.sql;
    // A rewrite may bind one "?" in several places: each numbered
    // placeholder takes the value of the "?" it stands for.
    for (int i = int(rw.paramMap.size()); i >= 1; --i) {
        const int of = rw.paramMap[size_t(i - 1)];
        const QString v = of >= 0 && of < values.size() ? values[of] : QStringLiteral("NULL");
        sql.replace(QStringLiteral("$%1").arg(i), v);
        sql.replace(QStringLiteral("?%1").arg(i), v);
    }
    const bool pg = usingPg();
    if (pg) {
        for (const QString& o : pgOff) {
            EXPECT_TRUE(db.execRaw(QStringLiteral("SET enable_") + o + QStringLiteral(" = off")));
        }
    }
    std::vector<QStringList> plan;
    EXPECT_TRUE(db.queryRaw(
        (pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql, &plan))
        << db.lastError().toStdString() << "\n"
        << sql.toStdString();
    QString text;
    for (const QStringList& row : plan) text += row.join(QLatin1Char(' ')) + QLatin1Char('\n');
    return text;
}

QString planOfLastRun(data::Database& db, const QString& statement) {
    data::Statement* st = db.find(statement);
    EXPECT_NE(st, nullptr) << statement.toStdString();
    if (!st) return {};
    const bool pg = usingPg();
    if (pg) {
        EXPECT_TRUE(db.execRaw(QStringLiteral("SET enable_seqscan = off")));
    }
    const QString plan = st->plan().join(QLatin1Char('\n')).toLower();
    if (pg) db.execRaw(QStringLiteral("SET enable_seqscan = on"));
    EXPECT_FALSE(plan.isEmpty()) << statement.toStdString() << ": "
                                 << st->lastError().toStdString();
    return plan;
}

bool scansWhole(const QString& plan, const QStringList& tables) {
    for (const QString& line : plan.toLower().split(QLatin1Char('\n'))) {
        for (const QString& t : tables) {
            const QRegularExpression whole(QStringLiteral("(^|[^a-z_])scan %1($| )").arg(t));
            const QRegularExpression seq(QStringLiteral("seq scan on %1($| )").arg(t));
            if ((line.contains(whole) && !line.contains(QLatin1String("using"))) ||
                line.contains(seq))
                return true;
        }
    }
    return false;
}

int execSql(data::Database& db, const QString& sql, const std::vector<Value>& params) {
    auto& st = db.prepare(sql, sql);
    st.bindAll(params);
    const int r = st.execute();
    EXPECT_EQ(r, data::kRow) << st.lastError().toStdString() << "\n" << sql.toStdString();
    return r;
}

QString scalarOf(data::Database& db, const QString& sql, const std::vector<Value>& params,
                 const QString& none) {
    auto& st = db.prepare(sql, sql);
    st.bindAll(params);
    const QString out = st.fetchFirst() == data::kRow ? st.str(0) : none;
    st.close();
    return out;
}

QString amountOf(data::Database& db, const QString& sql, const std::vector<Value>& params,
                 int decimals) {
    auto& st = db.prepare(sql, sql);
    st.bindAll(params);
    const QString out = st.fetchFirst() == data::kRow ? st.num(0, decimals).toString() : QString();
    st.close();
    return out;
}

QString insertRows(data::Engine e, const QString& insertSelect, int n) {
    if (e == data::Engine::PostgreSQL)
        return insertSelect + QStringLiteral(" FROM generate_series(1, %1) AS g(i)").arg(n);
    return QStringLiteral(
               "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i "
               "< %1) ")
               .arg(n) +
           insertSelect + QStringLiteral(" FROM g");
}

QString dayAfter(data::Engine e, const Date& from, const QString& days) {
    const QString day = from.qdate().toString(Qt::ISODate);
    return e == data::Engine::PostgreSQL
               ? QStringLiteral("(date '%1' + (%2))").arg(day, days)
               : QStringLiteral("date('%1', (%2) || ' days')").arg(day, days);
}

}  // namespace vuk::test

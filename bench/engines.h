#pragma once
// The benchmarks' databases and raw sides. The ratio benchmarks that run on
// both engines in one run: SQLite, a file of their own, and PostgreSQL, a
// database of their own on the server that VUK_TEST_PG names (test.sh
// starts one; without it they run on SQLite only), with libpq straight on
// it for the raw side. Those that run on one engine: a scratch PostgreSQL
// database when VUK_BENCH_PG names a server (a libpq connection URL to its
// postgres database), else a SQLite file; and a screen's rewritten
// statement run straight on the engine, reading every column of every row.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QSqlDriver>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/fill.h"
#include "data/database.h"
#include "data/schema.h"

namespace vuk::bench {

inline QString pgServer() {
    return QString::fromLocal8Bit(qgetenv("VUK_TEST_PG"));
}

// The data layer's own SQLite connection, for a raw side that runs its
// rewritten statements: it knows their functions and collation. Null when
// the driver gives none.
inline sqlite3* sqliteHandle(data::Database& db) {
    const QVariant h = db.qt().driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData())
                                                  : nullptr;
}

// The engines to run on, with the word that ends their benchmarks' names.
inline std::vector<std::pair<data::Engine, std::string>> engines() {
    std::vector<std::pair<data::Engine, std::string>> out{{data::Engine::SQLite, "sqlite"}};
    if (!pgServer().isEmpty()) out.emplace_back(data::Engine::PostgreSQL, "pg");
    return out;
}

// A new database, dropped again with this object; `raw` is a connection of
// its own to it.
class PgDatabase {
  public:
    explicit PgDatabase(const char* what) {
        if (pgServer().isEmpty()) {
            error = "VUK_TEST_PG is not set";
            return;
        }
        admin_ = PQconnectdb(pgServer().toUtf8().constData());
        if (PQstatus(admin_) != CONNECTION_OK) {
            error = PQerrorMessage(admin_);
            return;
        }
        name_ = QStringLiteral("vuk_bench_%1_%2").arg(QLatin1String(what)).arg(getpid());
        // As the tests make theirs: code-point order, UTF-8 character classes.
        if (!exec(admin_, "CREATE DATABASE " + name_.toStdString() +
                              " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE "
                              "'C.UTF-8'") &&
            !exec(admin_,
                  "CREATE DATABASE " + name_.toStdString() + " TEMPLATE template0 ENCODING 'UTF8'"))
            return;
        made_ = true;
        QUrl u(pgServer());
        u.setPath("/" + name_);
        url = u.toString();
        raw = PQconnectdb(url.toUtf8().constData());
        if (PQstatus(raw) != CONNECTION_OK) error = PQerrorMessage(raw);
    }
    ~PgDatabase() {
        if (raw) PQfinish(raw);
        if (made_) exec(admin_, "DROP DATABASE IF EXISTS " + name_.toStdString() + " WITH (FORCE)");
        if (admin_) PQfinish(admin_);
    }
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    bool ok() const { return error.empty() && raw; }
    // A statement with no rows wanted on a connection; false with `error` set.
    bool exec(PGconn* c, const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        const bool good = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
        if (!good) error = PQresultErrorMessage(r);
        PQclear(r);
        return good;
    }
    bool exec(const std::string& sql) { return exec(raw, sql); }

    QString url;
    PGconn* raw = nullptr;
    std::string error;

  private:
    PGconn* admin_ = nullptr;
    QString name_;
    bool made_ = false;
};

// The benchmark's database on an engine, its schema made: `what`.sqlite in
// `dir`, or a database of its own on the server, which `pg` then keeps.
// Null with `error` set when it cannot be had.
inline std::unique_ptr<data::Database> openDatabase(data::Engine e, const QTemporaryDir& dir,
                                                    const char* what,
                                                    std::unique_ptr<PgDatabase>* pg,
                                                    QString* error) {
    QString url = "sqlite:" + dir.filePath(QString::fromLatin1(what) + ".sqlite");
    if (e == data::Engine::PostgreSQL) {
        *pg = std::make_unique<PgDatabase>(what);
        if (!(*pg)->ok()) {
            *error = QString::fromStdString((*pg)->error);
            return nullptr;
        }
        url = (*pg)->url;
    }
    auto db = data::Database::open(url, error);
    if (db) *error = data::ensureSchema(*db);
    return db && error->isEmpty() ? std::move(db) : nullptr;
}

// One B per engine, made at its first use.
template <class B>
B& perEngine(data::Engine e) {
    if (e == data::Engine::PostgreSQL) {
        static B pg(data::Engine::PostgreSQL);
        return pg;
    }
    static B lite(data::Engine::SQLite);
    return lite;
}

// A value of a result as the raw side reads it: whole numbers into an
// int64, the others into a QString.
inline void readPgValue(const PGresult* r, int row, int col, int64_t* sum, qsizetype* chars) {
    const char* p = PQgetvalue(r, row, col);
    const int n = PQgetlength(r, row, col);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(p, p + n, v);
    if (ec == std::errc() && end == p + n)
        *sum += v;
    else
        *chars += QString::fromUtf8(p, n).size();
}

// A row of a SQLite statement as the raw side reads it: every column, whole
// numbers into an int64, texts into a QString.
inline void readSqliteRow(sqlite3_stmt* st, int columns, int64_t* sum, qsizetype* chars) {
    for (int col = 0; col < columns; ++col) {
        switch (sqlite3_column_type(st, col)) {
            case SQLITE_TEXT: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                *chars += QString::fromUtf8(p, sqlite3_column_bytes(st, col)).size();
                break;
            }
            case SQLITE_FLOAT:
                *sum += int64_t(sqlite3_column_double(st, col));
                break;
            default:
                *sum += sqlite3_column_int64(st, col);
                break;
        }
    }
}

// The statement with its values, planned for them as every run of libpq's
// unnamed statement is: the best plan the server makes for these values.
inline PGresult* pgRun(PGconn* c, const std::string& sql, const std::vector<std::string>& values) {
    std::vector<const char*> ptrs;
    for (const std::string& v : values) ptrs.push_back(v.c_str());
    return PQexecParams(c, sql.c_str(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr,
                        0);
}

class ScratchDb {
  public:
    // The URL to open the benchmark's database at; blank, with `error` set,
    // when the server named cannot be reached.
    QString url(const char* name, QString* error) {
        const QString server = QString::fromLocal8Bit(qgetenv("VUK_BENCH_PG"));
        pg_ = !server.isEmpty();
        if (!pg_) return "sqlite:" + dir_.filePath(QString::fromUtf8(name) + ".sqlite");
        admin_ = PQconnectdb(server.toUtf8().constData());
        if (PQstatus(admin_) != CONNECTION_OK) {
            *error = QString::fromUtf8(PQerrorMessage(admin_));
            return {};
        }
        name_ = QStringLiteral("vuk_bench_%1_%2").arg(QString::fromUtf8(name)).arg(getpid());
        PQclear(PQexec(admin_, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING "
                                              "'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                                   .arg(name_)
                                   .toUtf8()
                                   .constData()));
        QUrl u(server);
        u.setPath("/" + name_);
        return u.toString();
    }
    bool pg() const { return pg_; }
    ~ScratchDb() {
        if (!admin_) return;
        PQclear(PQexec(admin_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                   .arg(name_)
                                   .toUtf8()
                                   .constData()));
        PQfinish(admin_);
    }

  private:
    QTemporaryDir dir_;
    bool pg_ = false;
    PGconn* admin_ = nullptr;
    QString name_;
};

// A screen's statement as the data layer hands it to the engine, with the
// values the screen binds.
struct RawStatement {
    std::string sql;
    std::vector<int> paramMap;
    std::string (*value)(int param) = nullptr;  // by the screen's parameter index
    std::vector<int> textParams;                // bound as text on SQLite
    int rows = 0;                               // what the screen shows at least
    int readUpTo = INT_MAX;                     // a row limit the screen reads to
    bool prepared = false;
};

inline void rawSqlite(benchmark::State& state, sqlite3* raw, const RawStatement& c) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, c.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(raw));
        return;
    }
    std::vector<std::string> values;
    for (int p : c.paramMap) values.push_back(c.value(p));
    const int columns = sqlite3_column_count(st);
    for (auto _ : state) {
        for (size_t k = 0; k < values.size(); ++k) {
            const int p = c.paramMap[k];
            if (std::find(c.textParams.begin(), c.textParams.end(), p) != c.textParams.end())
                sqlite3_bind_text(st, int(k) + 1, values[k].c_str(), -1, SQLITE_STATIC);
            else
                sqlite3_bind_int(st, int(k) + 1, std::stoi(values[k]));
        }
        int n = 0;
        int64_t sum = 0;
        qsizetype chars = 0;
        while (n < c.readUpTo && sqlite3_step(st) == SQLITE_ROW) {
            readSqliteRow(st, columns, &sum, &chars);
            ++n;
        }
        sqlite3_reset(st);
        if (n < c.rows) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
}

inline void rawPostgres(benchmark::State& state, PGconn* raw, RawStatement& c, const char* name) {
    std::vector<std::string> values;
    for (int p : c.paramMap) values.push_back(c.value(p));
    std::vector<const char*> ptrs;
    for (const auto& v : values) ptrs.push_back(v.c_str());
    if (!c.prepared) {
        PGresult* prep = PQprepare(raw, name, c.sql.c_str(), int(ptrs.size()), nullptr);
        c.prepared = PQresultStatus(prep) == PGRES_COMMAND_OK;
        if (!c.prepared) state.SkipWithError(PQresultErrorMessage(prep));
        PQclear(prep);
        if (!c.prepared) return;
    }
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(raw, name, int(ptrs.size()), ptrs.data(), nullptr, nullptr, 0);
        const int rows = PQntuples(r), columns = PQnfields(r);
        qsizetype chars = 0;
        for (int i = 0; i < rows; ++i)
            for (int col = 0; col < columns; ++col)
                chars += QString::fromUtf8(PQgetvalue(r, i, col), PQgetlength(r, i, col)).size();
        PQclear(r);
        if (rows < c.rows) state.SkipWithError("short read");
        benchmark::DoNotOptimize(chars);
    }
}

}  // namespace vuk::bench

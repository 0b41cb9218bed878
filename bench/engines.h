#pragma once
// A benchmark's database on either engine and the raw engine's side of a
// ratio: a scratch PostgreSQL database when VUK_BENCH_PG names a server
// (a libpq connection URL to its postgres database), else a SQLite
// file; and a screen's rewritten statement run straight on the engine,
// reading every column of every row.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace vuk::bench {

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
            for (int col = 0; col < columns; ++col) {
                switch (sqlite3_column_type(st, col)) {
                    case SQLITE_TEXT: {
                        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                        chars += QString::fromUtf8(p, sqlite3_column_bytes(st, col)).size();
                        break;
                    }
                    case SQLITE_FLOAT:
                        sum += int64_t(sqlite3_column_double(st, col));
                        break;
                    default:
                        sum += sqlite3_column_int64(st, col);
                        break;
                }
            }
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

// The import folder console loading its grid over 1,000,000 folders, half of
// them import folders, beside the raw engine running the same W11582 with the
// same values and reading every column of every row. SQLite by default; on
// PostgreSQL when VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=/tmp/vukpg.x
//
// 100 types of 10,000 folders each: CI01 to CI50 and CE01 to CE50, a quarter
// of each at every status -2, 0, 1 and 2. The console, from CI48 at status 0,
// lists 7,500 folders of three types.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QSqlDriver>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <cstdio>
#include <string>

#include "app/register_all.h"
#include "bench/ratio.h"
#include "bench/session.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kTypes = 100;
constexpr int kPerType = 10'000;
constexpr int kListed = 3 * kPerType / 4;  // CI48, CI49, CI50 at status 0
const char* kFrom = "CI48";

QString typeOf(int t) {
    return QStringLiteral("%1%2")
        .arg(t < kTypes / 2 ? "CI" : "CE")
        .arg(t % (kTypes / 2) + 1, 2, 10, QLatin1Char('0'));
}

int statusOf(int n) {
    static const int statuses[] = {-2, 0, 1, 2};
    return statuses[n % 4];
}

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    bool rawPrepared = false;
    PGconn* admin = nullptr;
    QString pgName;
    std::string rawSql;
    std::vector<int> paramMap;
    QString error;
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;

    Bench() {
        setServices(&svc);
        app::registerAll();
        const QString server = QString::fromLocal8Bit(qgetenv("VUK_BENCH_PG"));
        pg = !server.isEmpty();
        QString url;
        if (pg) {
            admin = PQconnectdb(server.toUtf8().constData());
            if (PQstatus(admin) != CONNECTION_OK) {
                error = QString::fromUtf8(PQerrorMessage(admin));
                return;
            }
            pgName = QStringLiteral("vuk_bench_folders_%1").arg(getpid());
            PQclear(PQexec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING "
                                                 "'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                                      .arg(pgName)
                                      .toUtf8()
                                      .constData()));
            QUrl u(server);
            u.setPath("/" + pgName);
            url = u.toString();
        } else {
            url = "sqlite:" + dir.filePath("folders.sqlite");
        }
        db = Database::open(url, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        if (pg) {
            rawPg = PQconnectdb(QString(url).toUtf8().constData());
            if (PQstatus(rawPg) != CONNECTION_OK) {
                error = QString::fromUtf8(PQerrorMessage(rawPg));
                return;
            }
            fillPg();
        } else {
            // The data layer's own connection: it knows the functions and the
            // collation the rewritten statement uses.
            const QVariant h = db->qt().driver()->handle();
            if (qstrcmp(h.typeName(), "sqlite3*") != 0 ||
                !(raw = *static_cast<sqlite3* const*>(h.constData()))) {
                error = "no native handle";
                return;
            }
            fillSqlite();
        }
        Context::instance().setDb(db.get());
        vuk::bench::startSession();
        host = std::make_unique<ui::ScriptedHost>();
    }
    ~Bench() {
        ui::closeAllScreens();
        host.reset();
        Context::instance().setDb(nullptr);
        db.reset();
        if (rawPg) PQfinish(rawPg);
        if (admin) {
            PQclear(PQexec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                      .arg(pgName)
                                      .toUtf8()
                                      .constData()));
            PQfinish(admin);
        }
        setServices(nullptr);
    }

    void fillSqlite() {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpStat, CarpDepo) "
                           "VALUES (?1, ?2, ?3, ?4, 1)",
                           -1, &ins, nullptr);
        for (int t = 0; t < kTypes; ++t) {
            const std::string type = typeOf(t).toStdString();
            for (int n = 1; n <= kPerType; ++n) {
                char des[31];
                std::snprintf(des, sizeof des, "CARPETA %09d DE PRUEBA", n);
                sqlite3_bind_text(ins, 1, type.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int(ins, 2, n);
                sqlite3_bind_text(ins, 3, des, -1, SQLITE_STATIC);
                sqlite3_bind_int(ins, 4, statusOf(n));
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
        }
        sqlite3_finalize(ins);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }

    void fillPg() {
        const char* sql =
            "INSERT INTO folder (carptipo, carpnro, carpdes1, carpstat, carpdepo) SELECT CASE WHEN "
            "t < 50 THEN 'CI' ELSE 'CE' END || lpad(((t % 50) + 1)::text, 2, '0'), n, 'CARPETA ' "
            "|| lpad(n::text, 9, '0') || ' DE PRUEBA', (ARRAY[-2, 0, 1, 2])[1 + n % 4], 1 FROM "
            "generate_series(0, 99) t, generate_series(1, 10000) n";
        PGresult* r = PQexec(rawPg, sql);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        PQclear(PQexec(rawPg, "ANALYZE folder"));
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// F5 on the open console, from CI48 at status 0.
void consoleLoadsTheFolders(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    ui::Driver d = ui::Driver::launch("wcimp");
    d.type("CarpT", kFrom);
    for (auto _ : state) {
        d.key(ui::Key::F5);
        if (d.rows() != kListed) {
            std::fprintf(stderr, "rows %d\n", d.rows());
            state.SkipWithError("short load");
            return;
        }
    }
    d.close();
    if (Statement* st = b.db->find("W11582")) {
        b.rawSql = st->rewritten().sql.toStdString();
        b.paramMap = st->rewritten().paramMap;
    }
    state.SetItemsProcessed(state.iterations() * kListed);
}

// W11582's values in W11582's order: number, type, pattern, status.
std::string valueOf(int param) {
    switch (param) {
        case 0:
            return "0";
        case 1:
            return kFrom;
        case 2:
            return std::string(30, '%');
        default:
            return "0";
    }
}

void rawSqlite(benchmark::State& state, Bench& b) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(b.raw, b.rawSql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    std::vector<std::string> values;
    for (int p : b.paramMap) values.push_back(valueOf(p));
    const int columns = sqlite3_column_count(st);
    for (auto _ : state) {
        for (size_t k = 0; k < values.size(); ++k) {
            const int p = b.paramMap[k];
            if (p == 1 || p == 2)
                sqlite3_bind_text(st, int(k) + 1, values[k].c_str(), -1, SQLITE_STATIC);
            else
                sqlite3_bind_int(st, int(k) + 1, std::stoi(values[k]));
        }
        int n = 0;
        int64_t sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    chars += QString::fromUtf8(p, sqlite3_column_bytes(st, c)).size();
                } else {
                    sum += sqlite3_column_int64(st, c);
                }
            }
            ++n;
        }
        sqlite3_reset(st);
        if (n != kListed) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
}

void rawPostgres(benchmark::State& state, Bench& b) {
    std::vector<std::string> values;
    for (int p : b.paramMap) values.push_back(valueOf(p));
    std::vector<const char*> ptrs;
    for (const auto& v : values) ptrs.push_back(v.c_str());
    if (!b.rawPrepared) {
        PGresult* prep =
            PQprepare(b.rawPg, "raw_w11582", b.rawSql.c_str(), int(ptrs.size()), nullptr);
        b.rawPrepared = PQresultStatus(prep) == PGRES_COMMAND_OK;
        if (!b.rawPrepared) state.SkipWithError(PQresultErrorMessage(prep));
        PQclear(prep);
        if (!b.rawPrepared) return;
    }
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(b.rawPg, "raw_w11582", int(ptrs.size()), ptrs.data(), nullptr,
                                     nullptr, 0);
        const int rows = PQntuples(r), columns = PQnfields(r);
        qsizetype chars = 0;
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c)
                chars += QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c)).size();
        PQclear(r);
        if (rows != kListed) state.SkipWithError("short read");
        benchmark::DoNotOptimize(chars);
    }
}

void rawEngineReadsTheFolders(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty() || b.rawSql.empty()) {
        state.SkipWithError("the console's statement is not known yet");
        return;
    }
    if (b.pg)
        rawPostgres(state, b);
    else
        rawSqlite(state, b);
    state.SetItemsProcessed(state.iterations() * kListed);
}

BENCHMARK(consoleLoadsTheFolders)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsTheFolders)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatio(argc, argv, "folder console/raw", "consoleLoadsTheFolders",
                                    "rawEngineReadsTheFolders");
}

// The sales console opening a day of 5,000 documents in a table of
// 2,000,000, beside the engine's own C API running the same statement on the
// same database and reading every column of every row. On SQLite and, when
// a server is given, on PostgreSQL.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "app/register_all.h"
#include "bench/engines.h"
#include "bench/fill.h"
#include "bench/ratio.h"
#include "bench/session.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/list.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kRows = 2'000'000;
constexpr int kPerDay = 5'000;
constexpr int kDays = kRows / kPerDay;
const QDate kFirstDay(2026, 1, 1);
const QDate kBenchDay = kFirstDay.addDays(kDays / 2);
const char* kTypes[] = {"FC", "FCCFE", "NC", "NCCFE", "PAGO", "PEDI", "DCDOT", "OCOB A1"};

// The documents' rows in the engine's SQL: i runs from 0, a day of kPerDay
// after another, k is the document's place in its day.
const char* kPgDocuments =
    "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
    "DocuPend, DocuStatus, DocuComent, SucuCod) SELECT (ARRAY['FC', 'FCCFE', 'NC', 'NCCFE', "
    "'PAGO', 'PEDI', 'DCDOT', 'OCOB A1'])[k % 8 + 1], n, date '2026-01-01' + d, 1 + n % 6000, "
    "1 + k % 2, 1000.5 + k, CASE WHEN k % 4 <> 0 THEN 1000.5 + k ELSE 0 END, CASE WHEN k % 5 "
    "<> 0 THEN 0 ELSE -1 END, CASE WHEN k % 3 <> 0 THEN '' ELSE 'ENTREGAR POR LA TARDE' END, "
    "1 + k % 3 FROM generate_series(0, %1) AS g(i), LATERAL (SELECT i / %2 AS d, i % %2 AS k, "
    "i + 1 AS n) AS x";

// What the console needs around it, once for both engines: the services,
// every program, the session of a workstation with a branch.
struct World {
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;

    World() {
        setServices(&svc);
        svc.fixedToday = kBenchDay;
        app::registerAll();
        auto& cat = Catalogue::instance();
        if (!cat.table("MONEDA"))
            cat.add(table("MONEDA", {smallint("Cod_moneda", 2), text("Simbolo_mo", 5)},
                          {"Cod_moneda"}));
        if (!cat.table("DEUDOR"))
            cat.add(table("DEUDOR", {integer("Nro_deudor", 6), text("Nom_deudor", 30)},
                          {"Nro_deudor"}));
        vuk::bench::startSession();
        host = std::make_unique<ui::ScriptedHost>();
        // The services the console asks at START that are not built yet.
        for (const char* p : {"pgetnemp", "pgetprofi"})
            if (!Registry::instance().has(p)) Registry::instance().intercept(p, [](Args&) {});
    }
    ~World() {
        host.reset();
        Context::instance().setDb(nullptr);
        setServices(nullptr);
    }
};

World& world() {
    static World w;
    return w;
}

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<vuk::bench::PgDatabase> pg;
    std::unique_ptr<Database> db;
    sqlite3* raw = nullptr;
    std::string rawSql;
    QString error;

    explicit Bench(Engine e) {
        world();
        db = vuk::bench::openDatabase(e, dir, "console", &pg, &error);
        if (!db) return;
        if (pg) {
            fillPg();
        } else if (sqlite3_open_v2(dir.filePath("console.sqlite").toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            error = "raw open";
        } else {
            fill();
        }
        // The console's grid statement, prepared as the console names it.
        for (const ui::RegisteredList& l : ui::registeredLists())
            if (l.def->program == QLatin1String("wvconsol"))
                rawSql = db->prepare(l.def->program, l.def->sql).rewritten().sql.toStdString();
    }
    ~Bench() {
        db.reset();
        if (raw) sqlite3_close(raw);
    }

    void exec(const char* sql) { sqlite3_exec(raw, sql, nullptr, nullptr, nullptr); }

    void fillPg() {
        const std::string docs =
            QString::fromLatin1(kPgDocuments).arg(kRows - 1).arg(kPerDay).toStdString();
        if (!pg->exec("BEGIN") ||
            !pg->exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$'), (2, 'U$S') "
                      "ON CONFLICT DO NOTHING") ||
            !pg->exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) SELECT c, 'CLIENTE NUMERO ' || "
                      "lpad(c::text, 6, '0') FROM generate_series(1, 5000) AS g(c) ON CONFLICT DO "
                      "NOTHING") ||
            !vuk::bench::withoutIndexes(pg->raw, {"DOCUME"}, [&] { return pg->exec(docs); }) ||
            !pg->exec("COMMIT") || !pg->exec("ANALYZE DOCUME, DEUDOR, MONEDA"))
            error = QString::fromStdString(pg->error);
    }

    void fill() {
        exec("BEGIN");
        exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$'), (2, 'U$S')");
        sqlite3_stmt* cust = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (?1, ?2)", -1,
                           &cust, nullptr);
        for (int c = 1; c <= 5000; ++c) {
            char name[31];
            std::snprintf(name, sizeof name, "CLIENTE NUMERO %06d", c);
            sqlite3_bind_int(cust, 1, c);
            sqlite3_bind_text(cust, 2, name, -1, SQLITE_TRANSIENT);
            sqlite3_step(cust);
            sqlite3_reset(cust);
        }
        sqlite3_finalize(cust);
        vuk::bench::withoutIndexes(raw, {"DOCUME"}, [&] {
            sqlite3_stmt* ins = nullptr;
            sqlite3_prepare_v2(raw,
                               "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, "
                               "DocuMoneda, DocuTotal, DocuPend, DocuStatus, DocuComent, SucuCod) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                               -1, &ins, nullptr);
            int number = 1;
            for (int day = 0; day < kDays; ++day) {
                const std::string iso = kFirstDay.addDays(day).toString(Qt::ISODate).toStdString();
                for (int k = 0; k < kPerDay; ++k, ++number) {
                    const char* type = kTypes[k % 8];
                    char coment[61];
                    std::snprintf(coment, sizeof coment, "%s",
                                  k % 3 ? "" : "ENTREGAR POR LA TARDE");
                    sqlite3_bind_text(ins, 1, type, -1, SQLITE_STATIC);
                    sqlite3_bind_int(ins, 2, number);
                    sqlite3_bind_text(ins, 3, iso.c_str(), -1, SQLITE_STATIC);
                    sqlite3_bind_int(ins, 4, 1 + number % 6000);
                    sqlite3_bind_int(ins, 5, 1 + k % 2);
                    sqlite3_bind_double(ins, 6, 1000.5 + k);
                    sqlite3_bind_double(ins, 7, k % 4 ? 1000.5 + k : 0);
                    sqlite3_bind_int(ins, 8, k % 5 ? 0 : -1);
                    sqlite3_bind_text(ins, 9, coment, -1, SQLITE_STATIC);
                    sqlite3_bind_int(ins, 10, 1 + k % 3);
                    sqlite3_step(ins);
                    sqlite3_reset(ins);
                }
            }
            sqlite3_finalize(ins);
        });
        exec("COMMIT");
        exec("ANALYZE");
    }
};

Bench& bench(Engine e) {
    return vuk::bench::perEngine<Bench>(e);
}

void consoleOpensTheDay(benchmark::State& state, Engine e) {
    Bench& b = bench(e);
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    Context::instance().setDb(b.db.get());
    for (auto _ : state) {
        ui::Driver d = ui::Driver::launch("wvconsol");
        if (!d.open()) {
            state.SkipWithError("the console did not open");
            break;
        }
        d.tab();  // leaving the day loads it
        if (d.rows() != kPerDay) {
            state.SkipWithError("short day");
            break;
        }
        d.close();
    }
    Context::instance().setDb(nullptr);
    state.SetItemsProcessed(state.iterations() * kPerDay);
}

void sqliteReadsTheDay(benchmark::State& state, Bench& b) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(b.raw, b.rawSql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    const std::string day = kBenchDay.toString(Qt::ISODate).toStdString();
    const int columns = sqlite3_column_count(st);
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, day.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "", 0, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, 0);
        int n = 0;
        int64_t sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            vuk::bench::readSqliteRow(st, columns, &sum, &chars);
            ++n;
        }
        sqlite3_reset(st);
        if (n != kPerDay) state.SkipWithError("short day");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
}

// The statement planned for its values at every run, its whole result read.
void libpqReadsTheDay(benchmark::State& state, Bench& b) {
    const std::vector<std::string> values{kBenchDay.toString(Qt::ISODate).toStdString(), "", "0"};
    for (auto _ : state) {
        PGresult* r = vuk::bench::pgRun(b.pg->raw, b.rawSql, values);
        const int n = PQntuples(r), columns = PQnfields(r);
        int64_t sum = 0;
        qsizetype chars = 0;
        for (int k = 0; k < n; ++k)
            for (int c = 0; c < columns; ++c) vuk::bench::readPgValue(r, k, c, &sum, &chars);
        PQclear(r);
        if (n != kPerDay) state.SkipWithError("short day");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
}

void rawEngineReadsTheDay(benchmark::State& state, Engine e) {
    Bench& b = bench(e);
    if (!b.error.isEmpty() || b.rawSql.empty()) {
        state.SkipWithError("the console's statement is not known yet");
        return;
    }
    if (e == Engine::PostgreSQL)
        libpqReadsTheDay(state, b);
    else
        sqliteReadsTheDay(state, b);
    state.SetItemsProcessed(state.iterations() * kPerDay);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<vuk::bench::Ratio> ratios;
    for (const auto& [e, en] : vuk::bench::engines()) {
        const std::string ours = "consoleOpensTheDay/" + en, raw = "rawEngineReadsTheDay/" + en;
        vuk::bench::ratioBenchmark(ours, 12, consoleOpensTheDay, e)->Unit(benchmark::kMillisecond);
        vuk::bench::ratioBenchmark(raw, 12, rawEngineReadsTheDay, e)->Unit(benchmark::kMillisecond);
        ratios.push_back({"console/raw " + en, ours, raw});
    }
    return vuk::bench::runWithRatios(argc, argv, ratios);
}

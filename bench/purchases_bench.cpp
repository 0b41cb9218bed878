// The purchase console opening a day of 2,000 documents and the purchase
// viewer's first load (the first 10,000 peso documents by issue date), both
// over a CDOCUM of 1,000,000 rows, each beside the raw engine running the
// screen's own statement with the same values and reading every column of
// every row. SQLite by default; on PostgreSQL when VUK_BENCH_PG names a
// server (bench/engines.h).
//
// 500 days of 2,000 documents, half of each day in pesos (currency 1), the
// other half in dollars; 5,000 suppliers.

#include <QSqlDriver>
#include <QVariant>
#include <cstdio>
#include <string>

#include "app/register_all.h"
#include "bench/engines.h"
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

constexpr int kPerDay = 2'000;
constexpr int kDays = 500;
constexpr int kSuppliers = 5'000;
constexpr int kViewerRows = 10'000;
const QDate kFirstDay(2026, 1, 1);
const QDate kBenchDay = kFirstDay.addDays(kDays / 2);
const char* kTypes[] = {"ORDC", "FCRE", "NC", "DC", "PAGO", "OPAG", "PA", "CC"};

std::string consoleValue(int param) {
    switch (param) {
        case 0:
            return kBenchDay.toString(Qt::ISODate).toStdString();
        case 1:
            return "";
        default:
            return "0";
    }
}

std::string viewerValue(int param) {
    switch (param) {
        case 0:
            return "1753-01-01";
        case 1:
            return "%%%%%%%";
        default:
            return "1";
    }
}

struct Bench {
    vuk::bench::ScratchDb scratch;
    std::unique_ptr<Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    vuk::bench::RawStatement console, viewer;
    QString error;
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;

    Bench() {
        setServices(&svc);
        svc.fixedToday = kBenchDay;
        app::registerAll();
        auto& cat = Catalogue::instance();
        if (!cat.table("MONEDA"))
            cat.add(table("MONEDA", {smallint("Cod_moneda", 2), text("Simbolo_mo", 5)},
                          {"Cod_moneda"}));
        const QString url = scratch.url("purchases", &error);
        if (url.isEmpty()) return;
        pg = scratch.pg();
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
        // The services the console asks at START that are not built yet.
        for (const char* p : {"pgetnemp", "pfecbloq", "ptienepermiso"})
            if (!Registry::instance().has(p)) Registry::instance().intercept(p, [](Args&) {});
        console.value = consoleValue;
        console.textParams = {0, 1};
        console.rows = kPerDay;
        viewer.value = viewerValue;
        viewer.textParams = {0, 1};
        viewer.rows = kViewerRows;
        viewer.readUpTo = kViewerRows + 1;
    }
    ~Bench() {
        ui::closeAllScreens();
        host.reset();
        Context::instance().setDb(nullptr);
        db.reset();
        if (rawPg) PQfinish(rawPg);
        setServices(nullptr);
    }

    void exec(const char* sql) { sqlite3_exec(raw, sql, nullptr, nullptr, nullptr); }

    void fillSqlite() {
        exec("BEGIN");
        exec("INSERT OR IGNORE INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$'), (2, 'U$S')");
        sqlite3_stmt* sup = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?1, ?2)", -1,
                           &sup, nullptr);
        for (int c = 1; c <= kSuppliers; ++c) {
            char name[31];
            std::snprintf(name, sizeof name, "PROVEEDOR NUMERO %06d", c);
            sqlite3_bind_int(sup, 1, c);
            sqlite3_bind_text(sup, 2, name, -1, SQLITE_TRANSIENT);
            sqlite3_step(sup);
            sqlite3_reset(sup);
        }
        sqlite3_finalize(sup);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, "
                           "CDocuMoned, CDocuTotal, CDocuStatu, CDocuComen, CDocuAfcTi, "
                           "CDocuAfcNr, C_NCRF_Nro) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                           "?10, ?11)",
                           -1, &ins, nullptr);
        int number = 1;
        for (int day = 0; day < kDays; ++day) {
            const std::string iso = kFirstDay.addDays(day).toString(Qt::ISODate).toStdString();
            for (int k = 0; k < kPerDay; ++k, ++number) {
                const char* type = kTypes[k % 8];
                sqlite3_bind_text(ins, 1, type, -1, SQLITE_STATIC);
                sqlite3_bind_int(ins, 2, number);
                sqlite3_bind_int(ins, 3, 1 + number % kSuppliers);
                sqlite3_bind_text(ins, 4, iso.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int(ins, 5, 1 + k % 2);
                sqlite3_bind_double(ins, 6, 1000.5 + k);
                sqlite3_bind_int(ins, 7, k % 5 ? 0 : -1);
                sqlite3_bind_text(ins, 8, k % 3 ? "" : "FACTURA DEL PROVEEDOR", -1, SQLITE_STATIC);
                sqlite3_bind_text(ins, 9, k % 4 ? "" : "ORDC", -1, SQLITE_STATIC);
                sqlite3_bind_int(ins, 10, k % 4 ? 0 : number - 1);
                sqlite3_bind_int(ins, 11, k % 7 ? 0 : number);
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
        }
        sqlite3_finalize(ins);
        exec("COMMIT");
        exec("ANALYZE");
    }

    void fillPg() {
        const char* sql[] = {
            // The currencies may be starter rows already.
            "INSERT INTO moneda (cod_moneda, simbolo_mo) VALUES (1, '$'), (2, 'U$S') ON CONFLICT "
            "DO NOTHING",
            "INSERT INTO acreed (nro_acreed, nom_acreed) SELECT c, 'PROVEEDOR NUMERO ' || "
            "lpad(c::text, 6, '0') FROM generate_series(1, 5000) c",
            "INSERT INTO cdocum (cdocutip, cdocunro, nro_acreed, cdocufchem, cdocumoned, "
            "cdocutotal, cdocustatu, cdocucomen, cdocuafcti, cdocuafcnr, c_ncrf_nro) SELECT "
            "(ARRAY['ORDC', 'FCRE', 'NC', 'DC', 'PAGO', 'OPAG', 'PA', 'CC'])[1 + k % 8], n, 1 + n "
            "% 5000, DATE '2026-01-01' + d, 1 + k % 2, 1000.5 + k, CASE WHEN k % 5 = 0 THEN -1 "
            "ELSE 0 END, CASE WHEN k % 3 = 0 THEN 'FACTURA DEL PROVEEDOR' ELSE '' END, CASE WHEN "
            "k % 4 = 0 THEN 'ORDC' ELSE '' END, CASE WHEN k % 4 = 0 THEN n - 1 ELSE 0 END, CASE "
            "WHEN k % 7 = 0 THEN n ELSE 0 END FROM (SELECT d, k, d * 2000 + k + 1 AS n FROM "
            "generate_series(0, 499) d, generate_series(0, 1999) k) s",
            "ANALYZE",
        };
        for (const char* s : sql) {
            PGresult* r = PQexec(rawPg, s);
            const ExecStatusType st = PQresultStatus(r);
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && error.isEmpty())
                error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        }
    }

    void capture(vuk::bench::RawStatement& c, const char* statement) {
        if (Statement* st = db->find(statement)) {
            c.sql = st->rewritten().sql.toStdString();
            c.paramMap = st->rewritten().paramMap;
        }
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// Opens the screen, leaves its first field (which loads the grid) and closes it.
void screenLoads(benchmark::State& state, const char* program, const Value& arg,
                 vuk::bench::RawStatement& c, const char* statement) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        ui::Driver d = ui::Driver::launch(program, arg);
        if (!d.open()) {
            state.SkipWithError("the screen did not open");
            return;
        }
        d.tab();
        if (d.rows() != c.rows) {
            std::fprintf(stderr, "rows %d\n", d.rows());
            state.SkipWithError("short load");
            return;
        }
        d.close();
    }
    b.capture(c, statement);
    state.SetItemsProcessed(state.iterations() * c.rows);
}

void rawReads(benchmark::State& state, vuk::bench::RawStatement& c, const char* name) {
    Bench& b = bench();
    if (!b.error.isEmpty() || c.sql.empty()) {
        state.SkipWithError("the screen's statement is not known yet");
        return;
    }
    if (b.pg)
        vuk::bench::rawPostgres(state, b.rawPg, c, name);
    else
        vuk::bench::rawSqlite(state, b.raw, c);
    state.SetItemsProcessed(state.iterations() * c.rows);
}

void consoleOpensTheDay(benchmark::State& state) {
    screenLoads(state, "wcconsol", Value(), bench().console, "wcconsol");
}
void rawEngineReadsTheDay(benchmark::State& state) {
    rawReads(state, bench().console, "raw_wcconsol");
}
void viewerLoadsThePesoDocuments(benchmark::State& state) {
    screenLoads(state, "wccmprbt", Value(Text(10)), bench().viewer, "wccmprbt");
}
void rawEngineReadsThePesoDocuments(benchmark::State& state) {
    rawReads(state, bench().viewer, "raw_wccmprbt");
}

BENCHMARK(consoleOpensTheDay)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsTheDay)->Unit(benchmark::kMillisecond);
BENCHMARK(viewerLoadsThePesoDocuments)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsThePesoDocuments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"purchase console/raw", "consoleOpensTheDay", "rawEngineReadsTheDay"},
         {"purchase viewer/raw", "viewerLoadsThePesoDocuments", "rawEngineReadsThePesoDocuments"}});
}

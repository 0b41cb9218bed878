// The run's sheet (rpplaliq) reading one run of 20,000 movements among
// 1,000,000 through the key of LIQMOV, beside the raw engine running the same
// statement (payroll_run_movements) with the same values and reading every
// column of every row. SQLite by default; on PostgreSQL when VUK_BENCH_PG
// names a server, e.g. postgresql://postgres@/postgres?host=SOCKET_DIR
//
// 50 monthly runs "ME " of 1,000 employees with 20 items each; the sheet
// reads the run of 2026-06-30, the 25th.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QSqlDriver>
#include <QTemporaryDir>
#include <QUrl>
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

constexpr int kRuns = 50;
constexpr int kEmployees = 1'000;
constexpr int kItems = 20;
constexpr int kRead = kEmployees * kItems;
const char* kRun = "2026-06-30";

// The runs' dates: month ends from 2024-07-31 on, the 25th being kRun.
std::string runDate(int r) {
    const QDate d = QDate(2024, 7, 1).addMonths(r);
    return d.addDays(d.daysInMonth() - 1).toString(Qt::ISODate).toStdString();
}

struct Bench {
    vuk::bench::ScratchDb scratch;
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    QString error;
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;
    vuk::bench::RawStatement sheet;

    Bench() {
        setServices(&svc);
        app::registerAll();
        const QString url = scratch.url("payroll", &error);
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
    }
    ~Bench() {
        ui::closeAllScreens();
        host.reset();
        Context::instance().setDb(nullptr);
        db.reset();
        if (rawPg) PQfinish(rawPg);
        setServices(nullptr);
    }

    void fillSqlite() {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO LIQMOV (Liq_tipo, Fech_liq, Cod_per, Cod_hade, LiqMovCan, "
                           "LiqMovImp) VALUES ('ME', ?1, ?2, ?3, 1, ?4)",
                           -1, &ins, nullptr);
        for (int r = 0; r < kRuns; ++r) {
            const std::string day = runDate(r);
            for (int p = 1; p <= kEmployees; ++p)
                for (int h = 1; h <= kItems; ++h) {
                    sqlite3_bind_text(ins, 1, day.c_str(), -1, SQLITE_STATIC);
                    sqlite3_bind_int(ins, 2, p);
                    sqlite3_bind_int(ins, 3, h);
                    sqlite3_bind_double(ins, 4, (p % 97) * 10 + h + 0.25);
                    sqlite3_step(ins);
                    sqlite3_reset(ins);
                }
        }
        sqlite3_finalize(ins);
        fillNames([&](const char* sql) { sqlite3_exec(raw, sql, nullptr, nullptr, nullptr); });
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }

    // The employees and the items, half earnings and half deductions.
    template <typename Exec>
    void fillNames(Exec exec) {
        for (int p = 1; p <= kEmployees; ++p)
            exec(QStringLiteral("INSERT INTO PERSON (Cod_per, Cedula_per, Priape_per, Segape_per, "
                                "Prinom_per, Segnom_per) VALUES (%1, %1, 'APELLIDO %1', 'SEGUNDO', "
                                "'NOMBRE', 'OTRO')")
                     .arg(p)
                     .toUtf8()
                     .constData());
        for (int h = 1; h <= kItems; ++h)
            exec(QStringLiteral("INSERT INTO HABYDE (Cod_hade, Des_hade, Tmo_hade, Tli_hade, "
                                "FioVar_had, Form_hade, Pcal_hade, Cod_imputa) VALUES (%1, 'ITEM "
                                "%1', '%2', 'ME', 'V', 0, 0, 0)")
                     .arg(h)
                     .arg(h % 2 ? "HAB" : "DES")
                     .toUtf8()
                     .constData());
    }

    void fillPg() {
        const std::string sql =
            "INSERT INTO liqmov (liq_tipo, fech_liq, cod_per, cod_hade, liqmovcan, liqmovimp) "
            "SELECT 'ME', (DATE '2024-07-01' + make_interval(months => r + 1) - INTERVAL '1 "
            "day')::date, p, h, 1, (p % 97) * 10 + h + 0.25 FROM generate_series(0, 49) r, "
            "generate_series(1, 1000) p, generate_series(1, 20) h";
        PGresult* r = PQexec(rawPg, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        fillNames([&](const char* s) { PQclear(PQexec(rawPg, s)); });
        PQclear(PQexec(rawPg, "ANALYZE"));
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The sheet's two values: the run's type and date.
std::string sheetValue(int param) {
    return param == 0 ? "ME" : kRun;
}

// The sheet of the run to a CSV file, as the report dialog issues it.
void sheetReadsTheRun(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    const QString file = b.dir.filePath("planilla.csv");
    for (auto _ : state) {
        call("rpplaliq", {Value(Text(3, u"ME ")), Value(*Date::fromIso(u"2026-06-30")), Value(file),
                          Value(QStringLiteral("CSV")), Value(QStringLiteral("FIL"))});
    }
    if (Statement* st = b.db->find(QStringLiteral("payroll_run_movements"))) {
        b.sheet.sql = st->rewritten().sql.toStdString();
        b.sheet.paramMap = st->rewritten().paramMap;
        b.sheet.value = sheetValue;
        b.sheet.textParams = {0, 1};
        b.sheet.rows = kRead;
    }
    state.SetItemsProcessed(state.iterations() * kRead);
}

void rawEngineReadsTheRun(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty() || b.sheet.sql.empty()) {
        state.SkipWithError("the sheet's statement is not known yet");
        return;
    }
    if (b.pg)
        vuk::bench::rawPostgres(state, b.rawPg, b.sheet, "raw_payroll_run_movements");
    else
        vuk::bench::rawSqlite(state, b.raw, b.sheet);
    state.SetItemsProcessed(state.iterations() * kRead);
}

BENCHMARK(sheetReadsTheRun)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsTheRun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatio(argc, argv, "payroll sheet/raw", "sheetReadsTheRun",
                                    "rawEngineReadsTheRun");
}

// The run's sheet (rpplaliq) reading one run of 20,000 movements among
// 1,000,000 through the key of LIQMOV, beside the raw engine running the same
// statement (payroll_run_movements) with the same values and reading every
// column of every row. SQLite by default; on PostgreSQL when VUK_BENCH_PG
// names a server, e.g. postgresql://postgres@/postgres?host=/tmp/vukpg.x
//
// 50 monthly runs "ME " of 1,000 employees with 20 items each; the sheet
// reads the run of 2026-06-30, the 25th.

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
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    PGconn* admin = nullptr;
    QString pgName;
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
            pgName = QStringLiteral("vuk_bench_payroll_%1").arg(getpid());
            PQclear(PQexec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING "
                                                 "'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                                      .arg(pgName)
                                      .toUtf8()
                                      .constData()));
            QUrl u(server);
            u.setPath("/" + pgName);
            url = u.toString();
        } else {
            url = "sqlite:" + dir.filePath("payroll.sqlite");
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

// The sheet's statement as the raw engine runs it: its rewritten text and
// the values of its two placeholders.
struct Raw {
    const char* name;
    std::vector<std::string> values;
    std::vector<bool> text;
    int rows;
    std::string sql;
    std::vector<int> paramMap;
    bool prepared = false;
};

Raw& sheetRaw() {
    static Raw r{"payroll_run_movements", {"ME", kRun}, {true, true}, kRead, {}, {}, false};
    return r;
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
    if (Statement* st = b.db->find(sheetRaw().name)) {
        sheetRaw().sql = st->rewritten().sql.toStdString();
        sheetRaw().paramMap = st->rewritten().paramMap;
    }
    state.SetItemsProcessed(state.iterations() * kRead);
}

void rawSqlite(benchmark::State& state, Bench& b, const Raw& raw) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(b.raw, raw.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    const int columns = sqlite3_column_count(st);
    for (auto _ : state) {
        for (size_t k = 0; k < raw.paramMap.size(); ++k) {
            const size_t p = size_t(raw.paramMap[k]);
            if (raw.text[p])
                sqlite3_bind_text(st, int(k) + 1, raw.values[p].c_str(), -1, SQLITE_STATIC);
            else
                sqlite3_bind_int(st, int(k) + 1, std::stoi(raw.values[p]));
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
        if (n != raw.rows) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
}

void rawPostgres(benchmark::State& state, Bench& b, Raw& raw) {
    std::vector<const char*> ptrs;
    for (int p : raw.paramMap) ptrs.push_back(raw.values[size_t(p)].c_str());
    const std::string name = std::string("raw_") + raw.name;
    if (!raw.prepared) {
        PGresult* prep =
            PQprepare(b.rawPg, name.c_str(), raw.sql.c_str(), int(ptrs.size()), nullptr);
        raw.prepared = PQresultStatus(prep) == PGRES_COMMAND_OK;
        if (!raw.prepared) state.SkipWithError(PQresultErrorMessage(prep));
        PQclear(prep);
        if (!raw.prepared) return;
    }
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(b.rawPg, name.c_str(), int(ptrs.size()), ptrs.data(), nullptr,
                                     nullptr, 0);
        const int rows = PQntuples(r), columns = PQnfields(r);
        qsizetype chars = 0;
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c)
                chars += QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c)).size();
        PQclear(r);
        if (rows != raw.rows) state.SkipWithError("short read");
        benchmark::DoNotOptimize(chars);
    }
}

void rawEngineReads(benchmark::State& state, Raw& raw) {
    Bench& b = bench();
    if (!b.error.isEmpty() || raw.sql.empty()) {
        state.SkipWithError("the screen's statement is not known yet");
        return;
    }
    if (b.pg)
        rawPostgres(state, b, raw);
    else
        rawSqlite(state, b, raw);
    state.SetItemsProcessed(state.iterations() * raw.rows);
}

void rawEngineReadsTheRun(benchmark::State& state) {
    rawEngineReads(state, sheetRaw());
}

BENCHMARK(sheetReadsTheRun)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsTheRun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatio(argc, argv, "payroll sheet/raw", "sheetReadsTheRun",
                                    "rawEngineReadsTheRun");
}

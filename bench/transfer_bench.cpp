// The transfer console opening a day of 5,000 transfers in a table of
// 1,000,000, beside the raw SQLite C API stepping the same statement on the
// same file, reading every column of every row and looking up each row's
// origin depot as the console does.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>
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

constexpr int kRows = 1'000'000;
constexpr int kPerDay = 5'000;
constexpr int kDays = kRows / kPerDay;
const QDate kFirstDay(2026, 1, 1);
const QDate kBenchDay = kFirstDay.addDays(kDays / 2);
const char* kTypes[] = {"TEGR", "TING", "TMOV"};

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    sqlite3* raw = nullptr;
    std::string rawSql;
    QString error;
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;

    Bench() {
        setServices(&svc);
        svc.fixedToday = kBenchDay;
        app::registerAll();
        const QString file = dir.filePath("transfers.sqlite");
        db = Database::open("sqlite:" + file, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            error = "raw open";
            return;
        }
        fill();
        Context::instance().setDb(db.get());
        vuk::bench::startSession();
        host = std::make_unique<ui::ScriptedHost>();
    }
    ~Bench() {
        host.reset();
        Context::instance().setDb(nullptr);
        db.reset();
        if (raw) sqlite3_close(raw);
        setServices(nullptr);
    }

    void exec(const char* sql) { sqlite3_exec(raw, sql, nullptr, nullptr, nullptr); }

    void fill() {
        exec("BEGIN");
        exec("DELETE FROM DEPOSI");
        for (int d = 1; d <= 20; ++d) {
            char sql[120];
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (%d, "
                          "'DEPOSITO %d', %d)",
                          d, d, 1 + d % 4);
            exec(sql);
        }
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiHora, RasiMoneda, "
                           "RasiDepoOr, RasiDepoDe, RasiStatus, RasiAfcTip, RasiAfcNro, "
                           "RasiNAsie, CarpTipo, RasiComent, CarpNro) VALUES (?1, ?2, ?3, "
                           "'10:30', ?4, ?5, ?6, ?7, '', 0, 0, '', '', 0)",
                           -1, &ins, nullptr);
        int number = 1;
        for (int day = 0; day < kDays; ++day) {
            const std::string iso = kFirstDay.addDays(day).toString(Qt::ISODate).toStdString();
            for (int k = 0; k < kPerDay; ++k, ++number) {
                sqlite3_bind_text(ins, 1, kTypes[k % 3], -1, SQLITE_STATIC);
                sqlite3_bind_int(ins, 2, number);
                sqlite3_bind_text(ins, 3, iso.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int(ins, 4, 1 + k % 2);
                sqlite3_bind_int(ins, 5, 1 + k % 20);
                sqlite3_bind_int(ins, 6, 1 + (k + 7) % 20);
                sqlite3_bind_int(ins, 7, k % 5 ? 0 : -1);
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
        }
        sqlite3_finalize(ins);
        exec("COMMIT");
        exec("ANALYZE");
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void consoleOpensTheDay(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        ui::Driver d = ui::Driver::launch("wtconsol");
        if (!d.open()) {
            state.SkipWithError("the console did not open");
            return;
        }
        d.tab();  // leaving the day loads it
        if (d.rows() != kPerDay) {
            state.SkipWithError("short day");
            return;
        }
        d.close();
    }
    if (Statement* st = b.db->find("wtconsol")) b.rawSql = st->rewritten().sql.toStdString();
    state.SetItemsProcessed(state.iterations() * kPerDay);
}

void rawEngineReadsTheDay(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty() || b.rawSql.empty()) {
        state.SkipWithError("the console's statement is not known yet");
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_stmt* depot = nullptr;
    if (sqlite3_prepare_v2(b.raw, b.rawSql.c_str(), -1, &st, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(b.raw, "SELECT SucuCod FROM DEPOSI WHERE Cod_deposi = ?1", -1, &depot,
                           nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    const std::string day = kBenchDay.toString(Qt::ISODate).toStdString();
    const int columns = sqlite3_column_count(st);
    int origin = -1;
    for (int c = 0; c < columns; ++c)
        if (std::string(sqlite3_column_name(st, c)) == "RasiDepoOr") origin = c;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, day.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "", 0, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, 0);
        int n = 0;
        int64_t sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            vuk::bench::readSqliteRow(st, columns, &sum, &chars);
            sqlite3_bind_int(depot, 1, sqlite3_column_int(st, origin));
            if (sqlite3_step(depot) == SQLITE_ROW) sum += sqlite3_column_int(depot, 0);
            sqlite3_reset(depot);
            ++n;
        }
        sqlite3_reset(st);
        if (n != kPerDay) state.SkipWithError("short day");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(depot);
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kPerDay);
}

BENCHMARK(consoleOpensTheDay)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsTheDay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatio(argc, argv, "transfer console/raw", "consoleOpensTheDay",
                                    "rawEngineReadsTheDay");
}

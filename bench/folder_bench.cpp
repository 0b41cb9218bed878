// The import folder console and the folder query loading their grids over
// 1,000,000 folders of every family, each beside the raw engine running the
// same statement (W11582, W19202) with the same values and reading every
// column of every row. SQLite by default; on PostgreSQL when VUK_BENCH_PG
// names a server, e.g. postgresql://postgres@/postgres?host=SOCKET_DIR
//
// 100 types of 10,000 folders each: CI01 to CI50, CE01 to CE20, GE01 to GE20,
// PRES, ORDP, PINT, ORDT, PETE and the cost centres XX01 to XX05; a quarter
// of each at every status -2, 0, 1 and 2, half of them started today and
// half a year before. The console, from CI48 at status 0, lists 7,500
// folders of three types; the query, from XX03 closed and started within
// 180 days, 3,750 of three types, read through the key from XX03 on.

#include <benchmark/benchmark.h>

#include <QDate>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/program_db.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kTypes = 100;
constexpr int kPerType = 10'000;
constexpr int kListed = 3 * kPerType / 4;       // CI48, CI49, CI50 at status 0
constexpr int kQueried = 3 * kPerType / 4 / 2;  // XX03 to XX05, closed, recent
const char* kFrom = "CI48";
const char* kQueryFrom = "XX03";
const char* kToday = "2026-12-27";  // the bench services' date
const char* kLongAgo = "2025-12-27";
const char* kBound = "2026-06-30";  // 180 days before

QString typeOf(int t) {
    static const char* const fixed[] = {"PRES", "ORDP", "PINT", "ORDT", "PETE"};
    const auto numbered = [](const char* family, int n) {
        return QStringLiteral("%1%2").arg(family).arg(n, 2, 10, QLatin1Char('0'));
    };
    if (t < 50) return numbered("CI", t + 1);
    if (t < 70) return numbered("CE", t - 49);
    if (t < 90) return numbered("GE", t - 69);
    if (t < 95) return QString::fromLatin1(fixed[t - 90]);
    return numbered("XX", t - 94);
}

int statusOf(int n) {
    static const int statuses[] = {-2, 0, 1, 2};
    return statuses[n % 4];
}

// Half of every status started today, half a year before.
const char* startOf(int n) {
    return n % 8 < 4 ? kToday : kLongAgo;
}

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        if (!open("folders")) return;
        if (pg)
            fillPg();
        else
            fillSqlite();
        start();
    }

    void fillSqlite() {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpStat, CarpDepo, "
                           "CarpFch1) VALUES (?1, ?2, ?3, ?4, 1, ?5)",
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
                sqlite3_bind_text(ins, 5, startOf(n), -1, SQLITE_STATIC);
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
        }
        sqlite3_finalize(ins);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }

    void fillPg() {
        std::string types = "ARRAY[";
        for (int t = 0; t < kTypes; ++t) types += (t ? ",'" : "'") + typeOf(t).toStdString() + "'";
        types += "]";
        const std::string sql =
            "INSERT INTO folder (carptipo, carpnro, carpdes1, carpstat, carpdepo, carpfch1) "
            "SELECT (" +
            types +
            ")[t + 1], n, 'CARPETA ' || lpad(n::text, 9, '0') || ' DE PRUEBA', (ARRAY[-2, 0, 1, "
            "2])[1 + n % 4], 1, CASE WHEN n % 8 < 4 THEN DATE '" +
            kToday + "' ELSE DATE '" + kLongAgo +
            "' END FROM generate_series(0, 99) t, generate_series(1, 10000) n";
        PGresult* r = PQexec(rawPg, sql.c_str());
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

using Filters = std::vector<std::pair<const char*, const char*>>;

// A screen's statement as the raw engine runs it: its text as the data layer
// ran it for the screen's values, which value each placeholder takes, and
// the rows it lists.
struct Raw {
    const char* name;
    std::vector<std::string> values;  // in the statement's parameter order
    std::vector<bool> text;           // which of them bind as text
    int rows;
    std::string sql;
    std::vector<int> paramMap;
    bool prepared = false;
    const char* program = nullptr;  // the screen, opened with these filters
    Filters filters;
};

// W11582: number, type, pattern, status.
Raw& consoleRaw() {
    static Raw r{"W11582",
                 {"0", kFrom, std::string(30, '%'), "0"},
                 {false, true, true, false},
                 kListed,
                 {},
                 {},
                 false,
                 "wcimp",
                 {{"CarpT", kFrom}}};
    return r;
}

// W19202: type, number, pattern, date, the status code four times.
Raw& queryRaw() {
    static Raw r{"W19202",
                 {kQueryFrom, "0", std::string(30, '%'), kBound, "K", "K", "K", "K"},
                 {true, false, true, true, true, true, true, true},
                 kQueried,
                 {},
                 {},
                 false,
                 "wwcarp",
                 {{"Carpt", kQueryFrom}, {"Carps", "Cerradas"}}};
    return r;
}

// The screen opened with its filters typed.
ui::Driver openScreen(const Raw& raw) {
    ui::Driver d = ui::Driver::launch(raw.program);
    for (const auto& [field, text] : raw.filters) d.type(field, text);
    return d;
}

// The statement as the screen's load ran it, learnt before either side
// runs: the two sides' runs are interleaved.
void learn(Bench& b, Raw& raw) {
    if (!raw.sql.empty()) return;
    ui::Driver d = openScreen(raw);
    d.key(ui::Key::F5);
    d.close();
    if (Statement* st = b.db->find(raw.name)) {
        raw.sql = st->ranText().toStdString();
        raw.paramMap = st->rewritten().paramMap;
    }
}

// F5 on the open screen.
void screenLoads(benchmark::State& state, Raw& raw) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    learn(b, raw);
    ui::Driver d = openScreen(raw);
    for (auto _ : state) {
        d.key(ui::Key::F5);
        if (d.rows() != raw.rows) {
            std::fprintf(stderr, "rows %d\n", d.rows());
            state.SkipWithError("short load");
            return;
        }
    }
    d.close();
    state.SetItemsProcessed(state.iterations() * raw.rows);
}

// The console from CI48 at status 0.
void consoleLoadsTheFolders(benchmark::State& state) {
    screenLoads(state, consoleRaw());
}

// The query from XX03, closed, started within 180 days.
void queryLoadsTheFolders(benchmark::State& state) {
    screenLoads(state, queryRaw());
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
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    learn(b, raw);
    if (raw.sql.empty()) {
        state.SkipWithError("the screen's statement is not prepared");
        return;
    }
    if (b.pg)
        rawPostgres(state, b, raw);
    else
        rawSqlite(state, b, raw);
    state.SetItemsProcessed(state.iterations() * raw.rows);
}

void rawEngineReadsTheFolders(benchmark::State& state) {
    rawEngineReads(state, consoleRaw());
}

void rawEngineQueriesTheFolders(benchmark::State& state) {
    rawEngineReads(state, queryRaw());
}

}  // namespace

int main(int argc, char** argv) {
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> benches[] = {
        {"consoleLoadsTheFolders", consoleLoadsTheFolders},
        {"rawEngineReadsTheFolders", rawEngineReadsTheFolders},
        {"queryLoadsTheFolders", queryLoadsTheFolders},
        {"rawEngineQueriesTheFolders", rawEngineQueriesTheFolders}};
    for (const auto& [name, fn] : benches)
        vuk::bench::ratioBenchmark(name, 20, fn)->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"folder console/raw", "consoleLoadsTheFolders", "rawEngineReadsTheFolders"},
         {"folder query/raw", "queryLoadsTheFolders", "rawEngineQueriesTheFolders"}});
}

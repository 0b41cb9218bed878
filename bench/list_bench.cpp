// Loading a list screen's grid against the engine's own C API running the
// same statement: a table of 1,000,000 rows (a code of 7 digits, a name of
// 30 whose first two letters run evenly through every pair), ordered by
// code. With the name filter blank the grid loads its 10,000 and stops at
// the row limit; with "AB" it loads the 1,479 names that begin so, which
// the raw side reads through the name's index and sorts by code. On SQLite
// and, when a server is given, on PostgreSQL.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "bench/engines.h"
#include "bench/fill.h"
#include "bench/ratio.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/list.h"

namespace {

using namespace vuk;
using namespace vuk::data;
using namespace vuk::ui;

constexpr int kRows = 1'000'000;
constexpr int64_t kFirstCode = 1'000'000;  // 7 digits
constexpr int kNameWidth = 30;
const char* kSelect =
    "SELECT [BlsNom], [BlsCod] FROM [BENCHLST] WITH (NOLOCK) WHERE ([BlsCod] >= ?) AND "
    "([BlsNom] like ?) ORDER BY [BlsCod]";
const char* kPrefix = "AB";

// What the name filter holds in each benchmark.
enum class Filter { Blank, Prefix };

std::string patternOf(Filter f) {
    const std::string typed = f == Filter::Prefix ? kPrefix : "";
    return typed + std::string(size_t(kNameWidth) - typed.size(), '%');
}

void declareScreen() {
    static bool done = false;
    if (done) return;
    done = true;
    ListDef d("wbenchls", "WBenchLs", "Lista de Prueba", 1);
    d.header = Header::None;
    d.filter("Bencod", num(), Mask("9999999"), "Código >=");
    d.filter("Bennom", txt(kNameWidth), caps(kNameWidth), "Nombre : :");
    d.statement(kSelect, {Param::field("Bencod"), Param::prefix("Bennom", kNameWidth)});
    d.optionColumn();
    d.column(" Código ", "BlsCod", num(), Mask("9999999"));
    d.column(" Nombre ", "BlsNom", txt(kNameWidth), chars(kNameWidth));
    registerList(d);
}

// The table, built once per engine in one transaction.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<vuk::bench::PgDatabase> pg;
    std::unique_ptr<Database> db;
    sqlite3* raw = nullptr;
    int prefixRows = 0;  // how many names begin with kPrefix
    QString error;

    explicit Bench(Engine e) {
        Catalogue::instance().add(table(
            "BENCHLST", {integer("BlsCod", 7), text("BlsNom", kNameWidth, true)}, {"BlsCod"}));
        db = vuk::bench::openDatabase(e, dir, "listbench", &pg, &error);
        if (!db) return;
        if (pg) {
            if (!pg->exec("INSERT INTO benchlst (blscod, blsnom) SELECT c, chr(65 + c % 26) || "
                          "chr(65 + (c / 26) % 26) || 'IENTE ' || c || ' DE LA LISTA NO' FROM "
                          "generate_series(" +
                          std::to_string(kFirstCode) + ", " +
                          std::to_string(kFirstCode + kRows - 1) + ") AS n(c)") ||
                !pg->exec("ANALYZE benchlst")) {
                error = QString::fromStdString(pg->error);
                return;
            }
        } else {
            if (!(raw = vuk::bench::sqliteHandle(*db))) {
                error = "no native handle";
                return;
            }
            vuk::bench::fillCodeAndNameOf(
                raw, "INSERT INTO BENCHLST (BlsCod, BlsNom) VALUES (?1, ?2)", kRows, kFirstCode,
                [](int64_t c) {
                    char name[64];
                    std::snprintf(name, sizeof name, "%c%cIENTE %lld DE LA LISTA NO",
                                  char('A' + c % 26), char('A' + (c / 26) % 26),
                                  static_cast<long long>(c));
                    return std::string(name);
                });
        }
        for (int64_t c = kFirstCode; c < kFirstCode + kRows; ++c)
            prefixRows += c % 26 == 0 && (c / 26) % 26 == 1;
        // The grid's statement as the screen prepares it, with its row limit.
        db->prepare("wbenchls", kSelect).setRowLimit(kRowLimit + 1);
    }
    ~Bench() { db.reset(); }

    int rowsOf(Filter f) const { return f == Filter::Prefix ? prefixRows : kRowLimit; }
};

Bench& bench(Engine e) {
    return vuk::bench::perEngine<Bench>(e);
}

struct Screens {
    ScriptedServices svc;
    ScriptedHost host;
    Screens() { setServices(&svc); }
    ~Screens() {
        closeAllScreens();
        Context::instance().setDb(nullptr);
        setServices(nullptr);
    }
};

Screens& screens() {
    static Screens s;
    return s;
}

// F5 on the open screen: the grid read again from its first row.
void loadListScreen(benchmark::State& state, Engine e, Filter f) {
    Bench& b = bench(e);
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    Screens& sc = screens();
    Context::instance().setDb(b.db.get());
    Driver d = Driver::launch("wbenchls");
    d.value("Bennom") =
        Value(Text(kNameWidth, QString::fromLatin1(f == Filter::Prefix ? kPrefix : "")));
    sc.svc.clear();  // what the load at the screen's start said
    const int expected = b.rowsOf(f);
    for (auto _ : state) {
        d.key(Key::F5);
        if (d.rows() != expected) {
            std::fprintf(stderr, "rows %d errors %d %s\n", d.rows(), int(sc.svc.errors.size()),
                         sc.svc.errors.empty() ? "" : sc.svc.errors.back().toUtf8().constData());
            state.SkipWithError("short load");
        }
    }
    const bool limited =
        !sc.svc.errors.empty() && sc.svc.errors.back() == QString::fromUtf8(kRowLimitMessage);
    if (limited != (f == Filter::Blank)) state.SkipWithError("the row limit message is wrong");
    sc.svc.clear();
    d.close();
    Context::instance().setDb(nullptr);
    state.SetItemsProcessed(state.iterations() * expected);
}

// The statement as the data layer runs it for these values, stepped row by
// row: each row's code into an int64, its name into a QString.
void readSqlite(benchmark::State& state, Bench& b, Filter f) {
    Statement& grid = *b.db->find("wbenchls");
    const Rewritten& rw = grid.rewritten();
    const std::string pattern = patternOf(f);
    // The text the data layer runs for these values: with a blank name the
    // form without the name's range, with "AB" the one through its index.
    grid.bind(0, Value(0)).bind(1, Value(Text(kNameWidth, QString::fromStdString(pattern))));
    grid.fetchFirst();
    grid.close();
    const std::string sql = grid.ranText().toStdString();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(b.raw, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr);
    std::string plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    sqlite3_finalize(st);
    if ((plan.find("BENCHLST_BlsNom_ci") != std::string::npos) != (f == Filter::Prefix)) {
        std::fprintf(stderr, "raw plan: %s\n", plan.c_str());
        state.SkipWithError("the raw side's plan is not the one meant");
        return;
    }
    sqlite3_prepare_v2(b.raw, sql.c_str(), -1, &st, nullptr);
    const int limit = kRowLimit + 1;
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        int n = 0;
        // The placeholders as the rewrite numbered them: the code, then the
        // pattern wherever it is used.
        for (int k = 0; k < int(rw.paramMap.size()); ++k) {
            if (rw.paramMap[size_t(k)] == 0)
                sqlite3_bind_int64(st, k + 1, 0);
            else
                sqlite3_bind_text(st, k + 1, pattern.data(), int(pattern.size()), SQLITE_STATIC);
        }
        while (n < limit && sqlite3_step(st) == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const QString name = QString::fromUtf8(p, sqlite3_column_bytes(st, 0));
            sum += sqlite3_column_int64(st, 1);
            chars += name.size();
            ++n;
        }
        sqlite3_reset(st);
        if (n != (f == Filter::Prefix ? b.prefixRows : limit)) {
            std::fprintf(stderr, "raw %d %s\n", n, sql.c_str());
            state.SkipWithError("short read");
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
}

// The rewritten statement with its row limit, planned for its values at
// every run, its whole result read.
void readLibpq(benchmark::State& state, Bench& b, Filter f) {
    const std::string sql = b.db->find("wbenchls")->rewritten().sql.toStdString();
    const std::vector<std::string> values{"0", patternOf(f)};
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        PGresult* r = vuk::bench::pgRun(b.pg->raw, sql, values);
        const int n = PQntuples(r);
        for (int k = 0; k < n; ++k) {
            chars += QString::fromUtf8(PQgetvalue(r, k, 0), PQgetlength(r, k, 0)).size();
            vuk::bench::readPgValue(r, k, 1, &sum, &chars);
        }
        PQclear(r);
        if (n != (f == Filter::Prefix ? b.prefixRows : kRowLimit + 1)) {
            std::fprintf(stderr, "raw %d %s\n", n, sql.c_str());
            state.SkipWithError("short read");
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
}

void readRawApi(benchmark::State& state, Engine e, Filter f) {
    Bench& b = bench(e);
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    if (e == Engine::PostgreSQL)
        readLibpq(state, b, f);
    else
        readSqlite(state, b, f);
    state.SetItemsProcessed(state.iterations() * b.rowsOf(f));
}

}  // namespace

int main(int argc, char** argv) {
    declareScreen();
    std::vector<vuk::bench::Ratio> ratios;
    for (const auto& [e, en] : vuk::bench::engines()) {
        for (Filter f : {Filter::Blank, Filter::Prefix}) {
            const std::string tail = en + (f == Filter::Prefix ? "/prefix" : "");
            const std::string ours = "loadListScreen/" + tail, raw = "readRawApi/" + tail;
            const int runs = f == Filter::Prefix ? 60 : 20;
            vuk::bench::ratioBenchmark(ours, runs, loadListScreen, e, f)
                ->Unit(benchmark::kMillisecond);
            vuk::bench::ratioBenchmark(raw, runs, readRawApi, e, f)->Unit(benchmark::kMillisecond);
            ratios.push_back(
                {std::string(f == Filter::Prefix ? "list prefix/raw " : "list/raw ") + en, ours,
                 raw, f == Filter::Prefix ? 2.0 : 1.5});
        }
    }
    return vuk::bench::runWithRatios(argc, argv, ratios);
}

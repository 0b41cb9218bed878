// Loading a list screen's grid against reading the same statement with the
// raw SQLite C API: a table of 1,000,000 rows (a code of 7 digits, a name of
// 30), of which the grid loads its 10,000 and stops at the row limit.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QSqlDriver>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>
#include <map>
#include <string>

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
const char* kSelect =
    "SELECT [BlsNom], [BlsCod] FROM [BENCHLST] WITH (NOLOCK) WHERE ([BlsCod] >= ?) AND "
    "([BlsNom] like ?) ORDER BY [BlsCod]";

// The table, built once per run in one transaction; a screen declared over it.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    sqlite3* raw = nullptr;
    std::string rawSql;
    std::vector<int> paramMap;
    QString error;
    ScriptedServices svc;
    ScriptedHost host;

    Bench() {
        Catalogue::instance().add(
            table("BENCHLST", {integer("BlsCod", 7), text("BlsNom", 30, true)}, {"BlsCod"}));
        const QString file = dir.filePath("listbench.sqlite");
        db = Database::open("sqlite:" + file, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        // The raw side works on the data layer's own connection, which knows
        // the functions and collation that the rewritten statement uses.
        const QVariant h = db->qt().driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") != 0 ||
            !(raw = *static_cast<sqlite3* const*>(h.constData()))) {
            error = "no native handle";
            return;
        }
        vuk::bench::fillCodeAndName(raw, "INSERT INTO BENCHLST (BlsCod, BlsNom) VALUES (?1, ?2)",
                                    kRows, kFirstCode, "CLIENTE %07lld DE LA LISTA NO");

        setServices(&svc);
        Context::instance().setDb(db.get());
        ListDef d("wbenchls", "WBenchLs", "Lista de Prueba", 1);
        d.header = Header::None;
        d.filter("Bencod", num(), Mask("9999999"), "Código >=");
        d.filter("Bennom", txt(30), caps(30), "Nombre : :");
        d.statement(kSelect, {Param::field("Bencod"), Param::prefix("Bennom", 30)});
        d.optionColumn();
        d.column(" Código ", "BlsCod", num(), Mask("9999999"));
        d.column(" Nombre ", "BlsNom", txt(30), chars(30));
        registerList(d);
        const Rewritten& rw = db->prepare("wbenchls", kSelect).rewritten();
        rawSql = rw.sql.toStdString();
        paramMap = rw.paramMap;
    }
    ~Bench() {
        closeAllScreens();
        Context::instance().setDb(nullptr);
        setServices(nullptr);
        db.reset();
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// F5 on the open screen: the grid read again from its first row.
void loadListScreen(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    Driver d = Driver::launch("wbenchls");
    for (auto _ : state) {
        d.key(Key::F5);
        if (d.rows() != kRowLimit) {
            std::fprintf(stderr, "rows %d errors %d %s\n", d.rows(), int(b.svc.errors.size()),
                         b.svc.errors.empty() ? "" : b.svc.errors.back().toUtf8().constData());
            state.SkipWithError("short load");
        }
    }
    if (b.svc.errors.empty() || b.svc.errors.back() != QString::fromUtf8(kRowLimitMessage))
        state.SkipWithError("no row limit message");
    b.svc.clear();
    d.close();
    state.SetItemsProcessed(state.iterations() * kRowLimit);
}

// The same statement and parameters, each row's code into an int64 and its
// name into a QString, up to the row past the limit.
void readRawApi(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(b.raw, b.rawSql.c_str(), -1, &st, nullptr);
    const std::string pattern(30, '%');
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        int n = 0;
        // The placeholders as the rewrite numbered them: the code, then the
        // pattern wherever it is used.
        for (int k = 0; k < int(b.paramMap.size()); ++k) {
            if (b.paramMap[size_t(k)] == 0)
                sqlite3_bind_int64(st, k + 1, 0);
            else
                sqlite3_bind_text(st, k + 1, pattern.data(), int(pattern.size()), SQLITE_STATIC);
        }
        while (n <= kRowLimit && sqlite3_step(st) == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const QString name = QString::fromUtf8(p, sqlite3_column_bytes(st, 0));
            sum += sqlite3_column_int64(st, 1);
            chars += name.size();
            ++n;
        }
        sqlite3_reset(st);
        if (n != kRowLimit + 1) {
            std::fprintf(stderr, "raw %d %s\n", n, b.rawSql.c_str());
            state.SkipWithError("short read");
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRowLimit);
}

BENCHMARK(loadListScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(readRawApi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatio(argc, argv, "list/raw", "loadListScreen", "readRawApi");
}

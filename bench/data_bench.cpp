// Reading rows through the data layer against the raw SQLite C API, on the
// same file and the same statement: 10,000 rows of a 1,000,000-row table,
// each row's code into an int64 and its name into a QString.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "bench/fill.h"
#include "bench/ratio.h"
#include "data/database.h"
#include "data/schema.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kRows = 1'000'000;
constexpr int kRead = 10'000;
constexpr int64_t kFirstCode = 1'000'000;  // 7 digits
constexpr int64_t kStart = kFirstCode + 400'000;
const char* kSelect =
    "SELECT [BenCod], [BenNom] FROM [BENCH] WITH (NOLOCK) WHERE [BenCod] >= ? ORDER BY [BenCod]";

// The table, built once per run in one transaction.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    sqlite3* raw = nullptr;
    std::string rawSql;  // what the data layer sends to the engine
    QString error;

    Bench() {
        Table t;
        t.name = "BENCH";
        t.columns = {integer("BenCod", 7), text("BenNom", 30)};
        t.key = {"BenCod"};
        Catalogue::instance().add(t);
        const QString file = dir.filePath("bench.sqlite");
        db = Database::open("sqlite:" + file, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            error = "raw open";
            return;
        }
        vuk::bench::fillCodeAndName(raw, "INSERT INTO BENCH (BenCod, BenNom) VALUES (?1, ?2)",
                                    kRows, kFirstCode, "Cliente %07lld de la lista No");
        Statement& s = db->prepare("bench.read", kSelect);
        if (!s.ok()) error = s.lastError();
        rawSql = s.rewritten().sql.toStdString();
    }
    ~Bench() {
        db.reset();
        if (raw) sqlite3_close(raw);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void readThroughDataLayer(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    Statement& s = b.db->prepare("bench.read", kSelect);
    s.setFetchSize(100);
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        int n = 0;
        for (int r = s.bind(0, Value(kStart)).fetchFirst(); r == kRow && n < kRead;
             r = s.fetchNext(), ++n) {
            const int64_t code = s.integer(0);
            const QString name = s.str(1);
            sum += code;
            chars += name.size();
        }
        s.close();
        if (n != kRead) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRead);
}

void readThroughRawApi(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(b.raw, b.rawSql.c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        int n = 0;
        sqlite3_bind_int64(st, 1, kStart);
        while (n < kRead && sqlite3_step(st) == SQLITE_ROW) {
            const int64_t code = sqlite3_column_int64(st, 0);
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const QString name = QString::fromUtf8(p, sqlite3_column_bytes(st, 1));
            sum += code;
            chars += name.size();
            ++n;
        }
        sqlite3_reset(st);
        if (n != kRead) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRead);
}

BENCHMARK(readThroughDataLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(readThroughRawApi)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatio(argc, argv, "data/raw", "readThroughDataLayer",
                                    "readThroughRawApi");
}

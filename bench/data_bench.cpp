// Reading rows through the data layer against the engine's own C API, on the
// same database and the same statement: 10,000 rows of a 1,000,000-row
// table, each row's code into an int64 and its name into a QString, read in
// blocks of 100. On SQLite and, when a server is given, on PostgreSQL.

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

namespace {

using namespace vuk;
using namespace vuk::data;

// With kFirstCode these give codes 1,000,000 to 1,999,999, so all fit the seven digits of BenCod.
constexpr int kRows = 1'000'000;
constexpr int kRead = 10'000;
// kRead is a multiple of this, so a full read takes exactly 100 blocks.
constexpr int kBlock = 100;
constexpr int64_t kFirstCode = 1'000'000;  // 7 digits
// Starts inside the table, so the key has to be searched for. From 1,400,000 on there are 600,000
// rows, of which 1,400,000 to 1,409,999 are read.
constexpr int64_t kStart = kFirstCode + 400'000;
// Written in the data layer's dialect, which it rewrites for the engine. It has no row limit, so
// the readers stop by themselves at kRead.
const char* kSelect =
    "SELECT [BenCod], [BenNom] FROM [BENCH] WITH (NOLOCK) WHERE [BenCod] >= ? ORDER BY [BenCod]";

// The table, built once per run in one transaction.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<vuk::bench::PgDatabase> pg;
    std::unique_ptr<Database> db;
    sqlite3* raw = nullptr;
    std::string rawSql;  // what the data layer sends to the engine
    QString error;

    // The table enters the catalogue before openDatabase, which makes the schema. Then come the
    // fill and the prepare that yields rawSql. A failure leaves its text in error, which the
    // benchmarks check before touching db or raw.
    explicit Bench(Engine e) {
        Catalogue::instance().add(
            table("BENCH", {integer("BenCod", 7), text("BenNom", 30)}, {"BenCod"}));
        db = vuk::bench::openDatabase(e, dir, "bench", &pg, &error);
        if (!db) return;
        if (pg) {
            // The literal 1000000 must equal kFirstCode. For i = 400,000 the row is code 1,400,000
            // with 'Cliente 0400000 de la lista No', exactly the 30 characters BenNom holds.
            // ANALYZE then gives the planner statistics for the new rows.
            if (!pg->exec("INSERT INTO bench (bencod, bennom) SELECT 1000000 + i, 'Cliente ' || "
                          "lpad(i::text, 7, '0') || ' de la lista No' FROM generate_series(0, " +
                          std::to_string(kRows - 1) + ") AS n(i)") ||
                !pg->exec("ANALYZE bench"))
                error = QString::fromStdString(pg->error);
        } else {
            const QString file = dir.filePath("bench.sqlite");
            // Opened without the create flag: the file and its table already exist through db, and
            // a wrong path fails instead of making an empty database.
            if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK) {
                error = "raw open";
                return;
            }
            vuk::bench::fillCodeAndName(raw, "INSERT INTO BENCH (BenCod, BenNom) VALUES (?1, ?2)",
                                        kRows, kFirstCode, "Cliente %07lld de la lista No");
        }
        if (!error.isEmpty()) return;
        Statement& s = db->prepare("bench.read", kSelect);
        if (!s.ok()) error = s.lastError();
        // Taking the rewritten text keeps both sides on the same statement.
        rawSql = s.rewritten().sql.toStdString();
    }
    // The data layer's connection closes first, then the raw one. The members go afterwards in
    // reverse order, so pg drops its database and dir removes the files when no connection of ours
    // needs them.
    ~Bench() {
        db.reset();
        if (raw) sqlite3_close(raw);
    }
};

// Both sides of a ratio get the same object, filled by whichever asks first.
Bench& bench(Engine e) {
    return vuk::bench::perEngine<Bench>(e);
}

void readThroughDataLayer(benchmark::State& state, Engine e) {
    Bench& b = bench(e);
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    Statement& s = b.db->prepare("bench.read", kSelect);
    s.setFetchSize(kBlock);
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        int n = 0;
        // Stops at kRead rows or at the first result that is not a row; an error therefore ends as
        // a short read.
        for (int r = s.bind(0, Value(kStart)).fetchFirst(); r == kRow && n < kRead;
             r = s.fetchNext(), ++n) {
            const int64_t code = s.integer(0);
            const QString name = s.str(1);
            sum += code;
            chars += name.size();
        }
        // The result still has many rows left, so the statement is closed before it is bound
        // again.
        s.close();
        if (n != kRead) state.SkipWithError("short read");
        // Using the totals keeps the compiler from dropping the reads that feed them.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRead);
}

void readThroughSqlite(benchmark::State& state, Bench& b) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(b.raw, b.rawSql.c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        int n = 0;
        // Bound inside the loop because the data layer's side binds on each run too.
        sqlite3_bind_int64(st, 1, kStart);
        while (n < kRead && sqlite3_step(st) == SQLITE_ROW) {
            const int64_t code = sqlite3_column_int64(st, 0);
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            // sqlite3_column_bytes is asked after sqlite3_column_text, so the length is that of
            // the UTF-8 text just returned.
            const QString name = QString::fromUtf8(p, sqlite3_column_bytes(st, 1));
            sum += code;
            chars += name.size();
            ++n;
        }
        // Ends the unfinished read; SQLite refuses to bind to a statement that is still being
        // stepped.
        sqlite3_reset(st);
        if (n != kRead) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
}

// A cursor in a transaction of its own, fetched a block at a time, as
// libpq reads part of a long result.
void readThroughLibpq(benchmark::State& state, Bench& b) {
    PGconn* c = b.pg->raw;
    const std::string declare = "DECLARE vuk_raw NO SCROLL CURSOR FOR " + b.rawSql;
    const std::string fetch = "FETCH " + std::to_string(kBlock) + " FROM vuk_raw";
    const std::string start = std::to_string(kStart);
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        int n = 0;
        // A cursor declared without HOLD lives only inside a transaction, so BEGIN must come
        // before the DECLARE. The start code travels as the text "1400000" for the statement's
        // parameter.
        b.pg->exec("BEGIN");
        PQclear(vuk::bench::pgRun(c, declare, {start}));
        while (n < kRead) {
            PGresult* r = PQexec(c, fetch.c_str());
            const int rows = PQntuples(r);
            for (int k = 0; k < rows && n < kRead; ++k, ++n) {
                const char* p = PQgetvalue(r, k, 0);
                int64_t code = 0;
                // libpq returns the number as text; from_chars parses it by length and leaves code
                // at 0 if it cannot.
                std::from_chars(p, p + PQgetlength(r, k, 0), code);
                const QString name = QString::fromUtf8(PQgetvalue(r, k, 1), PQgetlength(r, k, 1));
                sum += code;
                chars += name.size();
            }
            PQclear(r);
            // A block under 100 rows means the cursor is at its end. A failed FETCH has 0 rows and
            // leaves here too, instead of looping for ever.
            if (rows < kBlock) break;
        }
        // Closing and committing free the cursor's name for the next iteration's DECLARE.
        b.pg->exec("CLOSE vuk_raw");
        b.pg->exec("COMMIT");
        if (n != kRead) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
}

void readThroughRawApi(benchmark::State& state, Engine e) {
    Bench& b = bench(e);
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    // The reader chosen here runs the timed loop itself; the items are counted once it returns.
    if (e == Engine::PostgreSQL)
        readThroughLibpq(state, b);
    else
        readThroughSqlite(state, b);
    state.SetItemsProcessed(state.iterations() * kRead);
}

}  // namespace

int main(int argc, char** argv) {
    using vuk::bench::ratioBenchmark;
    std::vector<vuk::bench::Ratio> ratios;
    for (const auto& [e, en] : vuk::bench::engines()) {
        // The same strings register the benchmarks and pair them in the ratio, for example
        // "readThroughDataLayer/sqlite" with "readThroughRawApi/sqlite".
        const std::string ours = "readThroughDataLayer/" + en, raw = "readThroughRawApi/" + en;
        ratioBenchmark(ours, 60, readThroughDataLayer, e)->Unit(benchmark::kMicrosecond);
        ratioBenchmark(raw, 60, readThroughRawApi, e)->Unit(benchmark::kMicrosecond);
        ratios.push_back({"data/raw " + en, ours, raw});
    }
    return vuk::bench::runWithRatios(argc, argv, ratios);
}

// The export folder console wcexp loading the pending export folders,
// 2,000 among 1,000,000, beside the raw engine running the same statement
// (W11523) with the same values and reading every column of every row.
// SQLite by default; on PostgreSQL when VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKETDIR
//
// 100 types of 10,000 folders each: CI01 to CI50, CE01 to CE20, GE01 to GE20
// and XX00 to XX09. One export folder in a hundred is pending, one in ten
// shipped, the others closed; the other families' folders are a quarter at
// each status -2, 0, 1 and 2.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/program_db.h"
#include "bench/ran.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;

constexpr int kPending = 2'000;

// A type's two digits, in the SQL both engines speak.
std::string digits(const std::string& k) {
    return "((" + k + ") / 10) || ((" + k + ") % 10)";
}

// The folders from `numbers` (i), folder i being number 1 + i % 10000 of
// type i / 10000, started on `day`.
std::string folders(const std::string& numbers, const std::string& day) {
    const std::string t = "(i / 10000)", n = "(1 + i % 10000)";
    return "INSERT INTO folder (carptipo, carpnro, carpdes1, carpstat, carpdepo, carpdtipo, "
           "carpdnro, carpdcuent, carpfch1, carpfch2) SELECT CASE WHEN " +
           t + " < 50 THEN 'CI' || " + digits(t + " + 1") + " WHEN " + t + " < 70 THEN 'CE' || " +
           digits(t + " - 49") + " WHEN " + t + " < 90 THEN 'GE' || " + digits(t + " - 69") +
           " ELSE 'XX' || " + digits(t + " - 90") + " END, " + n + ", 'CARPETA ' || " + n +
           ", CASE WHEN " + t + " BETWEEN 50 AND 69 THEN CASE WHEN " + n +
           " % 100 = 0 THEN 0 WHEN " + n + " % 10 = 0 THEN 1 ELSE 2 END ELSE CASE " + n +
           " % 4 WHEN 0 THEN -2 WHEN 1 THEN 0 WHEN 2 THEN 1 ELSE 2 END END, 1, 'FCEX', " + n +
           ", 0, " + day + ", " + day + " FROM " + numbers;
}

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        vuk::bench::openFilled(
            *this, "exports", {folders("generate_series(0, 999999) i", "DATE '2026-06-01'")},
            {"folder"}, {vuk::bench::sqliteSeries("i", 0, 999999) + folders("n", "'2026-06-01'")});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// W11523 as the console opens: number from 0, every type, any
// description, pending.
vuk::bench::Ran& consoleRan() {
    static vuk::bench::Ran r{
        "W11523",
        {Bound::integer(0), Bound::text(""), Bound::text(std::string(30, '%')), Bound::integer(0)}};
    return r;
}

ui::Driver openConsole() {
    return ui::Driver::launch("wcexp");
}

void consoleLoadsThePending(benchmark::State& state) {
    vuk::bench::screenLoads(state, bench(), openConsole, kPending);
}

void rawEngineReadsThePending(benchmark::State& state) {
    Bench& b = bench();
    // The statement is learnt from a load before either side runs: the two
    // sides' runs are interleaved.
    if (b.error.isEmpty() && !consoleRan().known()) {
        ui::Driver d = openConsole();
        d.key(ui::Key::F5);
        d.close();
    }
    vuk::bench::rawReads(state, b, consoleRan(), kPending);
}

}  // namespace

int main(int argc, char** argv) {
    vuk::bench::ratioBenchmark("consoleLoadsThePending", 20, consoleLoadsThePending)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("rawEngineReadsThePending", 20, rawEngineReadsThePending)
        ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatio(argc, argv, "export folder console/raw",
                                    "consoleLoadsThePending", "rawEngineReadsThePending");
}

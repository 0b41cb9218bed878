// The point-of-sale report pkresex2 over a month of 30,000 tickets with
// 90,000 lines, among 1,000,000 documents and 3,000,000 lines, to XLSX,
// with the time and the memory a run takes, beside the raw engine running
// the same statement (pkresex2.lines) with the same values and reading
// every column of every row. SQLite by default; on PostgreSQL when
// VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKETDIR
//
// Document i is issued on day i / 10000 from 2025-10-15 at branch 1 + i % 7;
// one in ten is a ticket, the others cash and credit invoices; each has
// three lines of products of twenty families. November 2025 holds 30 days
// of 1,000 tickets each.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/ratio.h"
#include "bench/report_db.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;
using vuk::bench::isoDay;

constexpr int kLines = 90'000;
const char* kFrom = "2025-11-01";
const char* kTo = "2025-11-30";

// Document x's type, in the SQL both engines speak.
std::string typeOf(const std::string& x) {
    return "CASE WHEN " + x + " % 10 = 0 THEN 'TICK' WHEN " + x + " % 10 < 5 THEN 'FCON' ELSE " +
           "'FCRE' END";
}

struct Bench : vuk::bench::ReportDb {
    Bench() {
        using namespace vuk::bench;
        fill(
            "posreport",
            {Rows("famili", "p", 1, 20, {{"cod_famili", "p"}, {"des_famili", "'FAMILIA ' || p"}}),
             productRows(1000, {{"cod_famili", "1 + p % 20"}}),
             documentRows(999999, typeOf("i"), daysAfter("2025-10-15", "i / 10000"), "1 + i % 1000",
                          {{"documoneda", "1 + i / 10 % 2"},
                           {"docutotal", "100"},
                           {"docupend", "0"},
                           {"docustatus", "0"},
                           {"sucucod", "1 + i % 7"}}),
             lineRows(2999999, 3, typeOf("(j / 3)"),
                      {{"cod_prod", "1 + j % 1000"},
                       {"docucantid", "1 + j % 3"},
                       {"precio", "10.5"},
                       {"por_iva", "22"},
                       {"docuboniLi", "0"},
                       {"docuorden", "0"}})});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// pkresex2.lines: from, to, first and last branch.
vuk::bench::Ran& linesRan() {
    // The report reads one stored ticket type at a time: the fixture's
    // tickets are all "TICK".
    static vuk::bench::Ran r{"pkresex2.lines",
                             {Bound::text("TICK"), Bound::text(kFrom), Bound::text(kTo),
                              Bound::integer(1), Bound::integer(999)}};
    return r;
}

// The month, every branch, to resumen.xlsx.
void systemReport() {
    call("pkresex2", {Value(isoDay(kFrom)), Value(isoDay(kTo)), 1, 999, "resumen", "XLS"});
}

void systemExportsTheMonth(benchmark::State& state) {
    if (!vuk::bench::fileRuns(state, bench(), "resumen.xlsx", systemReport)) return;
    state.counters["lines"] = kLines;
    state.SetItemsProcessed(state.iterations() * kLines);
}

void rawEngineReadsTheMonth(benchmark::State& state) {
    Bench& b = bench();
    // The statement is learnt from a run before either side runs: the two
    // sides' runs are interleaved.
    if (b.error.isEmpty() && !linesRan().known()) systemReport();
    vuk::bench::rawReads(state, b, linesRan(), kLines);
}

}  // namespace

int main(int argc, char** argv) {
    vuk::bench::ratioBenchmark("systemExportsTheMonth", 0, systemExportsTheMonth)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("rawEngineReadsTheMonth", 0, rawEngineReadsTheMonth)
        ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatio(argc, argv, "ticket month to XLSX/raw", "systemExportsTheMonth",
                                    "rawEngineReadsTheMonth");
}

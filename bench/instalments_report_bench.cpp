// The instalment sales report (pvtscuot) over a year of 600,000 documents,
// 330,000 of them credit invoices with three due dates each (990,000
// VENCIM rows), on SQLite by default and on PostgreSQL when VUK_BENCH_PG
// names a server, e.g. postgresql://postgres@/postgres?host=SOCKETDIR
//
//   - to XLSX over 37 days (about 100,000 due dates) and over 73 days
//     (about 200,000; the year, about 1,000,000, with VUK_BENCH_FULL set:
//     half a minute, past what CI gives a benchmark): the peak resident
//     size a run adds (rss_growth_MB) must stay flat;
//   - its statement over the year read as the program reads it (blocks of
//     200, every value typed) beside the raw engine stepping the same
//     statement with the same values.
//
// Document i is issued on day i / 1644 of 2025 to customer 1 + i % 1000: of
// each twenty, eleven credit invoices, three cash invoices, three credit
// notes and three payments. A credit invoice falls due 30, 60 and 90 days
// after its issue.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/ratio.h"
#include "bench/report_db.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;
using vuk::bench::isoDay;
using vuk::bench::Ran;
using vuk::bench::skipped;

constexpr int kPerDay = 1644;
constexpr int kInvoicesInTwenty = 11;
const char* kFrom = "2025-01-01";
const char* kYearTo = "2025-12-31";
const char* kSmallTo = "2025-02-06";
const char* kLargeTo = "2025-03-15";

const char* largerTo() {
    return vuk::bench::largerTo(kLargeTo, kYearTo);
}

// The credit invoices issued from the first day to `to`.
int invoicesTo(const char* to) {
    const int days = vuk::bench::daysIn(kFrom, to);
    const int docs = std::min(600'000, days * kPerDay);
    return docs / 20 * kInvoicesInTwenty + std::min(docs % 20, kInvoicesInTwenty);
}

std::string type(const std::string& i) {
    return "CASE WHEN (" + i + ") % 20 < 11 THEN 'FCRE' WHEN (" + i +
           ") % 20 < 14 THEN 'FCDO' WHEN (" + i + ") % 20 < 17 THEN 'NCRE' ELSE 'PAGO' END";
}

struct Bench : vuk::bench::ReportDb {
    Bench() {
        using namespace vuk::bench;
        fill("instalments",
             {customerRows(1000),
              documentRows(599999, type("i"), daysAfter("2025-01-01", "i / 1644"), "1 + i % 1000",
                           {{"documoneda", "1"},
                            {"docutotal", "366"},
                            {"docupend", "366"},
                            {"docustatus", "0"},
                            {"docucoment", "''"},
                            {"carptipo", "''"},
                            {"sucucod", "1"}}),
              // Due date k = j % 3 of credit invoice q = j / 3, which is
              // document (q / 11) * 20 + q % 11.
              Rows("vencim", "j", 0, 989999,
                   {{"docutip", "'FCRE'"},
                    {"docunro", "i"},
                    {"docufchvto", daysAfter("2025-01-01", "i / 1644 + 30 * (1 + k)")},
                    {"docuasotip", "''"},
                    {"docuasonro", "0"},
                    {"venctipo", "'F R'"},
                    {"documonto", "122"},
                    {"plazcod", "0"}},
                   {{"i", "j / 3 / 11 * 20 + j / 3 % 11"}, {"k", "j % 3"}})});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// Every sale, pesos, to cuotas.xlsx.
void instalments(const char* to) {
    call("pvtscuot",
         {Value(isoDay(kFrom)), Value(isoDay(to)), 1, Value(Text(1, QStringLiteral("0"))),
          Value(Text(40, QStringLiteral("cuotas"))), Value(Text(3, QStringLiteral("XLS")))});
}

void instalmentsToXlsx(benchmark::State& state) {
    const char* to = state.range(0) ? largerTo() : kSmallTo;
    if (vuk::bench::fileRuns(state, bench(), "cuotas.xlsx", [to] { instalments(to); }))
        state.counters["due_dates"] = 3 * invoicesTo(to);
}

// pvtscuot: from, to, currency, the credit range and the cash range.
std::vector<Value> values() {
    return {Value(isoDay(kFrom)),
            Value(isoDay(kYearTo)),
            Value(1),
            Value(Text(7, QStringLiteral("FC"))),
            Value(Text(7, QStringLiteral("FD"))),
            Value(Text(7, QStringLiteral("FCDO"))),
            Value(Text(7, QStringLiteral("FCDP")))};
}

Ran& statementRan() {
    static Ran r{"pvtscuot",
                 {Bound::text(kFrom), Bound::text(kYearTo), Bound::integer(1), Bound::text("FC"),
                  Bound::text("FD"), Bound::text("FCDO"), Bound::text("FCDP")}};
    return r;
}

void reportReadsTheYear(benchmark::State& state) {
    Bench& b = bench();
    if (skipped(state, b)) return;
    data::Statement* st = vuk::bench::preparedBy(b, "pvtscuot", [] { instalments(kSmallTo); });
    if (!st) {
        state.SkipWithError("the report's statement is not prepared");
        return;
    }
    const int rows = invoicesTo(kYearTo);
    for (auto _ : state) {
        const int n = vuk::bench::readAsReport(*st, values(), 200);
        if (n != rows) {
            std::fprintf(stderr, "rows %d of %d\n", n, rows);
            state.SkipWithError("short read");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void rawEngineReadsTheYear(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !statementRan().known()) instalments(kSmallTo);
    vuk::bench::rawReads(state, b, statementRan(), invoicesTo(kYearTo));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("instalmentsToXlsx", instalmentsToXlsx)
        ->ArgName("larger")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reportReadsTheYear", reportReadsTheYear)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rawEngineReadsTheYear", rawEngineReadsTheYear)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatio(argc, argv, "instalment sales, the year's statement/raw",
                                    "reportReadsTheYear", "rawEngineReadsTheYear");
}

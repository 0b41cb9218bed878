// The credit reports over 1,000,000 documents of 100,000 customers in two
// currencies, on SQLite by default and on PostgreSQL when VUK_BENCH_PG
// names a server, e.g. postgresql://postgres@/postgres?host=SOCKETDIR
//
//   - rrexti3, documents by type, to XLSX over a year (100,010 rows) and
//     over the ten years (1,000,000 rows), with the time and the memory a
//     run takes: the peak resident size (peak_rss_MB) must stay flat from
//     the one to the other (rss_growth_MB is what a run adds to what the
//     process already held, so the first run pays for the allocator);
//     and its statement read as the report reads it (blocks of 500, every
//     value typed) beside the raw engine stepping the same statement with
//     the same values;
//   - pctactex, the account statement to a text file for customers 1 to
//     999999 over the year, beside the raw engine running the statements it
//     reads (the customers, the balances before the year, the documents).
//
// Document i is issued on day i / 274 from 2017-01-01 to customer
// 1 + i % 100000 in currency 1 + i / 100000 % 2, of types FCRE, PAGO, NCRE
// and FCON in turn; one in twenty is unconfirmed.

#include <benchmark/benchmark.h>

#include <QDate>
#include <string>

#include "bench/ratio.h"
#include "bench/report_db.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;
using vuk::bench::isoDay;
using vuk::bench::skipped;

constexpr int kDocuments = 1'000'000;
constexpr int kPerDay = 274;
const QDate kFirstDay(2017, 1, 1);
const char* kYearFrom = "2025-01-01";
const char* kYearTo = "2025-12-31";
const char* kAllFrom = "2017-01-01";
const char* kAllTo = "2026-12-31";

// The documents of a period, as the fill dates them.
int documentsBetween(const char* from, const char* to) {
    const qint64 a = kFirstDay.daysTo(QDate::fromString(QString::fromLatin1(from), Qt::ISODate));
    const qint64 b = kFirstDay.daysTo(QDate::fromString(QString::fromLatin1(to), Qt::ISODate));
    return int(std::min<qint64>(kDocuments, (b + 1) * kPerDay) -
               std::min<qint64>(kDocuments, a * kPerDay));
}

struct Bench : vuk::bench::ReportDb {
    Bench() {
        using namespace vuk::bench;
        fill("credit", {customerRows(100000, {{"ruc_deudor", "''"},
                                              {"dir_deudor", "'CALLE ' || c"},
                                              {"tel_fax_de", "''"},
                                              {"catetip", "1"},
                                              {"deudmail", "''"},
                                              {"deudcobr", "1 + c % 10"},
                                              {"deudarea", "1 + c % 50"},
                                              {"zonacod", "''"},
                                              {"deudsusp", "''"}}),
                        // Of types FCRE, PAGO, NCRE and FCON in turn.
                        documentRows(999999, "substr('FCREPAGONCREFCON', 1 + 4 * (i % 4), 4)",
                                     daysAfter("2017-01-01", "i / 274"), "1 + i % 100000",
                                     {{"documoneda", "1 + i / 100000 % 2"},
                                      {"docutotal", "100 + i % 50"},
                                      {"docupend", "i % 3 * 10"},
                                      {"docustatus", "CASE WHEN i % 20 = 0 THEN -1 ELSE 0 END"},
                                      {"docucoment", "''"},
                                      {"carptipo", "''"},
                                      {"sucucod", "1"}})});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// ---------------------------------------------------------------- rrexti3

// Every type, every collector, to tipos.xlsx.
void documentsByType(const char* from, const char* to) {
    call("rrexti3", {Value(Text(7, QStringLiteral("A"))), Value(Text(7, QStringLiteral("ZZZZZZZ"))),
                     Value(isoDay(from)), Value(isoDay(to)), 0, "FIL", "tipos", "XLS"});
}

// rrexti3's statement: first and last type, from, to, the collector twice.
// The report reads its range of types one stored type at a time.
const char* const kTypes[] = {"FCON", "FCRE", "NCRE", "PAGO"};

std::vector<vuk::bench::Ran*> typesRans() {
    static std::vector<std::unique_ptr<vuk::bench::Ran>> runs;
    if (runs.empty())
        for (const char* tip : kTypes)
            runs.push_back(std::make_unique<vuk::bench::Ran>(
                "rrexti3",
                std::vector<Bound>{Bound::text(tip), Bound::text(kYearFrom), Bound::text(kYearTo),
                                   Bound::integer(0), Bound::integer(0)},
                tip));
    std::vector<vuk::bench::Ran*> out;
    for (const auto& r : runs) out.push_back(r.get());
    return out;
}

void documentsByTypeToXlsx(benchmark::State& state) {
    const bool year = state.range(0) == 0;
    const char* from = year ? kYearFrom : kAllFrom;
    const char* to = year ? kYearTo : kAllTo;
    if (vuk::bench::fileRuns(state, bench(), "tipos.xlsx", [=] { documentsByType(from, to); }))
        state.counters["rows"] = documentsBetween(from, to);
}

// The year's statement as the report reads it: the report's own statement once per stored type,
// in blocks of 500, every value typed by its column.
void reportReadsTheYear(benchmark::State& state) {
    Bench& b = bench();
    if (skipped(state, b)) return;
    data::Statement* st =
        vuk::bench::preparedBy(b, "rrexti3", [] { documentsByType(kYearFrom, kYearTo); });
    if (!st) {
        state.SkipWithError("the report's statement is not prepared");
        return;
    }
    const int rows = documentsBetween(kYearFrom, kYearTo);
    for (auto _ : state) {
        int n = 0;
        for (const char* tip : kTypes)
            n += vuk::bench::readAsReport(
                *st,
                {Value(Text(7, QString::fromLatin1(tip))), Value(isoDay(kYearFrom)),
                 Value(isoDay(kYearTo)), Value(0), Value(0)},
                500);
        if (n != rows) {
            state.SkipWithError("short read");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void rawEngineReadsTheYear(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !typesRans().front()->known()) documentsByType(kYearFrom, kYearTo);
    vuk::bench::rawReadsEach(state, b, typesRans());
}

// ---------------------------------------------------------------- pctactex

// Currency 1, the year, customers 1 to 999999, the documents alone, to
// estado.txt.
void statementToText() {
    const Value no(Text(1, QStringLiteral("N")));
    call("pctactex",
         {1, Value(isoDay(kYearFrom)), Value(isoDay(kYearTo)), 1, 999999,
          Value(Text(1, QStringLiteral("S"))), no, no, no, Value(Text(40)), no, no,
          Value(Text(3, QStringLiteral("TXT"))), Value(Text(40, QStringLiteral("estado.txt"))),
          Value(Text(1)), Value(Num::fromRaw(0, 2))});
}

// The account statement's three statements and their values.
std::vector<vuk::bench::Ran*> statementRans() {
    static vuk::bench::Ran customers{"rctacte.customers.0",
                                     {Bound::integer(1), Bound::integer(999999)}};
    static vuk::bench::Ran previous{
        "rctacte.previous",
        {Bound::integer(1), Bound::integer(999999), Bound::integer(1), Bound::text(kYearFrom)}};
    static vuk::bench::Ran documents{"rctacte.documents",
                                     {Bound::integer(1), Bound::integer(999999), Bound::integer(1),
                                      Bound::text(kYearFrom), Bound::text(kYearTo)}};
    return {&customers, &previous, &documents};
}

void statementGoesToText(benchmark::State& state) {
    Bench& b = bench();
    if (vuk::bench::fileWrites(state, b, "estado.txt", statementToText))
        state.counters["file_MB"] = QFile(b.file("estado.txt")).size() / 1048576.0;
}

void rawEngineReadsTheStatement(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !statementRans()[0]->known()) statementToText();
    vuk::bench::rawReadsEach(state, b, statementRans());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("documentsByTypeToXlsx", documentsByTypeToXlsx)
        ->ArgName("tenYears")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("reportReadsTheYear", 0, reportReadsTheYear)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("rawEngineReadsTheYear", 0, rawEngineReadsTheYear)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("statementGoesToText", 0, statementGoesToText)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("rawEngineReadsTheStatement", 0, rawEngineReadsTheStatement)
        ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"documents by type, the year's statement/raw", "reportReadsTheYear",
          "rawEngineReadsTheYear"},
         {"account statement to text/raw", "statementGoesToText", "rawEngineReadsTheStatement"}});
}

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
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "bench/memory.h"
#include "bench/program_db.h"
#include "bench/ran.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"
#include "framework/output/output.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;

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

std::string customers(const std::string& numbers) {
    return "INSERT INTO deudor (nro_deudor, nom_deudor, ruc_deudor, dir_deudor, tel_fax_de, "
           "catetip, deudmail, deudcobr, deudarea, zonacod, deudsusp) SELECT c, 'CLIENTE ' || c, "
           "'', 'CALLE ' || c, '', 1, '', 1 + c % 10, 1 + c % 50, '', '' FROM " +
           numbers;
}

// The documents from `numbers` (i), `day` the engine's date of day
// i / 274.
std::string documents(const std::string& numbers, const std::string& day) {
    return "INSERT INTO docume (docutip, docunro, docufchemi, nro_deudor, documoneda, docutotal, "
           "docupend, docustatus, docucoment, carptipo, sucucod) SELECT "
           "substr('FCREPAGONCREFCON', 1 + 4 * (i % 4), 4), i, " +
           day +
           ", 1 + i % 100000, 1 + i / 100000 % 2, 100 + i % 50, i % 3 * 10, CASE WHEN i % 20 = 0 "
           "THEN -1 ELSE 0 END, '', '', 1 FROM " +
           numbers;
}

struct Bench : vuk::bench::ProgramDb {
    QTemporaryDir out;

    Bench() {
        if (!vuk::bench::openFilled(
                *this, "credit",
                {customers("generate_series(1, 100000) c"),
                 documents("generate_series(0, 999999) i", "DATE '2017-01-01' + i / 274")},
                {"deudor", "docume"},
                {vuk::bench::sqliteSeries("c", 1, 100000) + customers("n"),
                 vuk::bench::sqliteSeries("i", 0, 999999) +
                     documents("n", "date('2017-01-01', '+' || (i / 274) || ' days')")}))
            return;
        setExportDirectory(out.path());
    }

    QString file(const char* name) const { return QDir(out.path()).filePath(name); }
};

Bench& bench() {
    static Bench b;
    return b;
}

bool skipped(benchmark::State& state, Bench& b) {
    if (b.error.isEmpty()) return false;
    state.SkipWithError(b.error.toStdString().c_str());
    return true;
}

Date day(const char* iso) {
    return *Date::fromIso(QString::fromLatin1(iso));
}

// ---------------------------------------------------------------- rrexti3

// Every type, every collector, to tipos.xlsx; the file's size, 0 when it
// failed.
qint64 documentsByType(Bench& b, const char* from, const char* to) {
    QFile::remove(b.file("tipos.xlsx"));
    b.svc.errors.clear();
    call("rrexti3", {Value(Text(7, QStringLiteral("A"))), Value(Text(7, QStringLiteral("ZZZZZZZ"))),
                     Value(day(from)), Value(day(to)), 0, "FIL", "tipos", "XLS"});
    return b.svc.errors.empty() ? QFile(b.file("tipos.xlsx")).size() : 0;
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
    Bench& b = bench();
    if (skipped(state, b)) return;
    const bool year = state.range(0) == 0;
    const char* from = year ? kYearFrom : kAllFrom;
    const char* to = year ? kYearTo : kAllTo;
    qint64 bytes = 0;
    double growth = 0;
    for (auto _ : state) {
        vuk::bench::RunMemory mem;
        if (!(bytes = documentsByType(b, from, to))) {
            state.SkipWithError(b.svc.errors.empty() ? "no file written"
                                                     : b.svc.errors.back().toStdString().c_str());
            return;
        }
        growth = std::max(growth, mem.growthMb());
    }
    state.counters["rows"] = documentsBetween(from, to);
    state.counters["rss_growth_MB"] = growth;
    state.counters["peak_rss_MB"] = vuk::bench::statusKb("VmHWM:") / 1024.0;
    state.counters["file_MB"] = bytes / 1048576.0;
}

// The year's statement as the report reads it: the report's own statement once per stored type,
// in blocks of 500, every value typed by its column.
void reportReadsTheYear(benchmark::State& state) {
    Bench& b = bench();
    if (skipped(state, b)) return;
    if (!b.db->find(QStringLiteral("rrexti3"))) documentsByType(b, kYearFrom, kYearTo);
    data::Statement* st = b.db->find(QStringLiteral("rrexti3"));
    if (!st) {
        state.SkipWithError("the report's statement is not prepared");
        return;
    }
    const int rows = documentsBetween(kYearFrom, kYearTo);
    for (auto _ : state) {
        int n = 0;
        for (const char* tip : kTypes) {
            st->bindAll({Value(Text(7, QString::fromLatin1(tip))), Value(day(kYearFrom)),
                         Value(day(kYearTo)), Value(0), Value(0)})
                .setFetchSize(500);
            for (int r = st->fetchFirst(); r == data::kRow; r = st->fetchNext(), ++n)
                for (int c = 0; c < st->columnCount(); ++c) benchmark::DoNotOptimize(st->value(c));
            st->close();
        }
        if (n != rows) {
            state.SkipWithError("short read");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void rawEngineReadsTheYear(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !typesRans().front()->known()) documentsByType(b, kYearFrom, kYearTo);
    vuk::bench::rawReadsEach(state, b, typesRans());
}

// ---------------------------------------------------------------- pctactex

// Currency 1, the year, customers 1 to 999999, the documents alone, to
// estado.txt; false with the error said.
bool statementToText(Bench& b) {
    QFile::remove(b.file("estado.txt"));
    b.svc.errors.clear();
    const Value no(Text(1, QStringLiteral("N")));
    call("pctactex",
         {1, Value(day(kYearFrom)), Value(day(kYearTo)), 1, 999999,
          Value(Text(1, QStringLiteral("S"))), no, no, no, Value(Text(40)), no, no,
          Value(Text(3, QStringLiteral("TXT"))), Value(Text(40, QStringLiteral("estado.txt"))),
          Value(Text(1)), Value(Num::fromRaw(0, 2))});
    return b.svc.errors.empty() && QFile(b.file("estado.txt")).size() > 0;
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
    if (skipped(state, b)) return;
    for (auto _ : state) {
        if (!statementToText(b)) {
            state.SkipWithError(b.svc.errors.empty() ? "no file written"
                                                     : b.svc.errors.back().toStdString().c_str());
            return;
        }
    }
    state.counters["file_MB"] = QFile(b.file("estado.txt")).size() / 1048576.0;
}

void rawEngineReadsTheStatement(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !statementRans()[0]->known()) statementToText(b);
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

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

constexpr int kLines = 90'000;
const char* kFrom = "2025-11-01";
const char* kTo = "2025-11-30";

// Document x's type, in the SQL both engines speak.
std::string typeOf(const std::string& x) {
    return "CASE WHEN " + x + " % 10 = 0 THEN 'TICK' WHEN " + x + " % 10 < 5 THEN 'FCON' ELSE " +
           "'FCRE' END";
}

// The documents from `numbers` (i), `day` the engine's date of day i / 10000.
std::string documents(const std::string& numbers, const std::string& day) {
    return "INSERT INTO docume (docutip, docunro, docufchemi, nro_deudor, documoneda, docutotal, "
           "docupend, docustatus, sucucod) SELECT " +
           typeOf("i") + ", i, " + day +
           ", 1 + i % 1000, 1 + i / 10 % 2, 100, 0, 0, 1 + i % 7 FROM " + numbers;
}

// The lines from `numbers` (j): line 1 + j % 3 of document j / 3.
std::string lines(const std::string& numbers) {
    return "INSERT INTO doculi (docutip, docunro, docunrolin, cod_prod, docucantid, precio, "
           "por_iva, docuboniLi, docuorden) SELECT " +
           typeOf("(j / 3)") + ", j / 3, 1 + j % 3, 1 + j % 1000, 1 + j % 3, 10.5, 22, 0, 0 FROM " +
           numbers;
}

std::string products(const std::string& numbers) {
    return "INSERT INTO produc (cod_prod, des_prod, cod_famili) SELECT p, 'PRODUCTO ' || p, 1 + p "
           "% 20 FROM " +
           numbers;
}

std::string families(const std::string& numbers) {
    return "INSERT INTO famili (cod_famili, des_famili) SELECT p, 'FAMILIA ' || p FROM " + numbers;
}

struct Bench : vuk::bench::ProgramDb {
    QTemporaryDir out;

    Bench() {
        using vuk::bench::sqliteSeries;
        if (!vuk::bench::openFilled(
                *this, "posreport",
                {families("generate_series(1, 20) p"), products("generate_series(1, 1000) p"),
                 documents("generate_series(0, 999999) i", "DATE '2025-10-15' + i / 10000"),
                 lines("generate_series(0, 2999999) j")},
                {"famili", "produc", "docume", "doculi"},
                {sqliteSeries("p", 1, 20) + families("n"),
                 sqliteSeries("p", 1, 1000) + products("n"),
                 sqliteSeries("i", 0, 999999) +
                     documents("n", "date('2025-10-15', '+' || (i / 10000) || ' days')"),
                 sqliteSeries("j", 0, 2999999) + lines("n")}))
            return;
        setExportDirectory(out.path());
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

// The month, every branch, to resumen.xlsx; false with the error said.
bool systemReport(Bench& b, qint64* bytes) {
    const QString file = QDir(b.out.path()).filePath("resumen.xlsx");
    QFile::remove(file);
    b.svc.errors.clear();
    call("pkresex2", {Value(*Date::fromIso(QString::fromLatin1(kFrom))),
                      Value(*Date::fromIso(QString::fromLatin1(kTo))), 1, 999, "resumen", "XLS"});
    *bytes = QFile(file).size();
    return b.svc.errors.empty() && *bytes > 0;
}

void systemExportsTheMonth(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    qint64 bytes = 0;
    double growth = 0;
    for (auto _ : state) {
        vuk::bench::RunMemory mem;
        if (!systemReport(b, &bytes)) {
            state.SkipWithError(b.svc.errors.empty() ? "no file written"
                                                     : b.svc.errors.back().toStdString().c_str());
            return;
        }
        growth = std::max(growth, mem.growthMb());
    }
    state.counters["lines"] = kLines;
    state.counters["rss_growth_MB"] = growth;
    state.counters["peak_rss_MB"] = vuk::bench::statusKb("VmHWM:") / 1024.0;
    state.counters["file_MB"] = bytes / 1048576.0;
    state.SetItemsProcessed(state.iterations() * kLines);
}

void rawEngineReadsTheMonth(benchmark::State& state) {
    Bench& b = bench();
    qint64 bytes = 0;
    // The statement is learnt from a run before either side runs: the two
    // sides' runs are interleaved.
    if (b.error.isEmpty() && !linesRan().known()) systemReport(b, &bytes);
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

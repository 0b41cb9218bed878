// The report writers on the sales journal with detail (pexpdve) to XLSX, PDF
// and CSV: a day of 102,000 lines, days of 3,000 and 1,000, and a day with
// none (what every run costs whatever its rows), beside hand-written SQL
// reading the same rows and writing nothing. SQLite, or PostgreSQL when
// VUK_BENCH_PG names a server. rss_growth_MB stays flat from 1,000 lines to
// 102,000.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench/report_db.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;

// The documents of each day (three lines each): a day's journal shows four
// lines a document.
constexpr int kDocuments[] = {25500, 750, 250, 0};
const char* const kDays[] = {"2026-01-01", "2026-01-02", "2026-01-03", "2026-01-04"};
const char* const kType = "CASE WHEN i % 10 = 0 THEN 'NCRE' ELSE 'FCRE' END";

struct Bench : bench::ReportDb {
    Bench() {
        using namespace vuk::bench;
        const std::string day = "CASE WHEN i < 25500 THEN 0 WHEN i < 26250 THEN 1 ELSE 2 END";
        fill("writers",
             {customerRows(1000), productRows(500),
              documentRows(26499, kType, daysAfter(kDays[0], day), "1 + i % 1000",
                           {{"documoneda", "1"},
                            {"docutotal", "366"},
                            {"docuneto", "300"},
                            {"sucucod", "1 + i % 3"}}),
              lineRows(79499, 3, "CASE WHEN (j / 3) % 10 = 0 THEN 'NCRE' ELSE 'FCRE' END",
                       {{"cod_prod", "1 + j % 500"},
                        {"docucantid", "2"},
                        {"precio", "50"},
                        {"docunetli", "100"}})});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void journal(benchmark::State& state, const char* format, const char* file) {
    const Value day(bench::isoDay(kDays[state.range(0)]));
    if (bench::fileRuns(state, bench(), file, [&] {
            call("pexpdve", {day, day, Value(Text(40, u"diario")),
                             Value(Text(3, QString::fromLatin1(format))), Value(Text(3, u"FIL"))});
        }))
        state.counters["lines"] = 4 * kDocuments[state.range(0)];
}

// The rows the journal shows, as a person would read them by hand.
const char* const kRawSql =
    "SELECT d.docufchemi, d.docutip, d.docunro, d.nro_deudor, c.nom_deudor, d.docuneto,"
    " d.docutotal, l.docunrolin, l.cod_prod, p.des_prod, l.docucantid, l.precio, l.docunetli"
    " FROM docume d JOIN deudor c ON c.nro_deudor = d.nro_deudor"
    " LEFT JOIN doculi l ON l.docutip = d.docutip AND l.docunro = d.docunro"
    " LEFT JOIN produc p ON p.cod_prod = l.cod_prod"
    " WHERE d.docufchemi = $1 AND d.docustatus >= 0 AND (d.docutip LIKE 'FC%' OR d.docutip"
    " LIKE 'NC%') ORDER BY d.documoneda, d.docufchemi, d.docutip, d.docunro, l.docunrolin";

void rawReads(benchmark::State& state) {
    Bench& b = bench();
    if (bench::skipped(state, b)) return;
    const char* day = kDays[state.range(0)];
    int64_t sum = 0;
    qsizetype chars = 0;
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        if (b.pg) {
            PGresult* r = bench::pgRun(b.rawPg, kRawSql, {day});
            for (rows = 0; rows < PQntuples(r); ++rows)
                for (int c = 0; c < PQnfields(r); ++c) bench::readPgValue(r, rows, c, &sum, &chars);
            PQclear(r);
            continue;
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(b.raw, kRawSql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, day, -1, SQLITE_STATIC);
        for (; sqlite3_step(st) == SQLITE_ROW; ++rows)
            bench::readSqliteRow(st, sqlite3_column_count(st), &sum, &chars);
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(sum + chars);
    if (rows != 3 * kDocuments[state.range(0)]) state.SkipWithError("short read");
    state.counters["lines"] = 4 * kDocuments[state.range(0)];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QGuiApplication app(qargc, argv);  // fonts for the PDF
    for (const char* f : {"XLS", "PDF", "CSV"}) {
        const std::string file = std::string("diario.") + (f[0] == 'X'   ? "xlsx"
                                                           : f[0] == 'P' ? "pdf"
                                                                         : "csv");
        benchmark::RegisterBenchmark(
            (std::string("journal/") + f).c_str(),
            [f, file](benchmark::State& s) { journal(s, f, file.c_str()); })
            ->ArgName("day")
            ->DenseRange(0, 3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("rawReadsJournal", rawReads)
        ->ArgName("day")
        ->DenseRange(0, 3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}

// The report engine over many rows: XLSX (streamed) and PDF, with the
// time and the memory a run takes. The rows are streamed by a generator, so
// what memory grows by is the writer's own.
//
//   report_bench --benchmark_counters_tabular=true
//
// rss_growth_MB is the largest resident size seen during the run less the
// size at its start; for XLSX it must stay flat from 10,000 to 100,000 rows.
// BM_PreviewActions shows a report on the screen and then does what a clerk
// does from its preview (counts and paints its pages, prints, exports to
// XLSX, to CSV twice), from a statement, a stream that starts again and a
// stream read once: 100,000 rows may need only a few MB more than 1,000.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>

#include "bench/memory.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/report.h"

namespace {

using vuk::bench::statusKb;

struct Memory {
    long start = statusKb("VmRSS:");
    long peak = start;
    void sample() { peak = std::max(peak, statusKb("VmRSS:")); }
    double growthMb() const { return (peak - start) / 1024.0; }
};

// Movement i of every report here.
vuk::report::Row movement(int i) {
    return {vuk::Value(vuk::Num(i / 100)), vuk::Value(vuk::Num(i)),
            vuk::Value(QStringLiteral("Movimiento número %1").arg(i)),
            vuk::Value(vuk::Date(2026, 1 + i % 12, 1 + i % 28)),
            vuk::Value(vuk::Num::fromRaw(int64_t(i % 100000) * 137, 2))};
}

// The movements' report, its rows still to be given.
vuk::Report movements() {
    vuk::Report r("Movimientos");
    r.param("Período", "01/01/2026 a 31/12/2026")
        .company("EMPRESA S.A.")
        .column("Cuenta", 6, "999999", 0)
        .hidden()
        .column("Número", 8, "99999999", 1)
        .column("Concepto", 30, "", 2)
        .column("Fecha", 10, "99/99/9999", 3)
        .column("Importe", 14, "-99,999,999.99", 4)
        .sum()
        .group({0});
    return r;
}

vuk::Report bigReport(int rows, Memory& mem) {
    auto at = std::make_shared<int>(0);
    vuk::Report r = movements();
    r.rows(
        [at, rows, &mem](vuk::report::Row& row) {
            const int i = ++*at;
            if (i % 1000 == 0) mem.sample();
            if (i > rows) return false;
            row = movement(i);
            return true;
        },
        [at] { *at = 0; });
    return r;
}

void run(benchmark::State& state, vuk::OutputFormat f) {
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    Memory mem;
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        mem = Memory();
        const vuk::Report r = bigReport(rows, mem);
        const auto o = r.run(vuk::Output::toFile(dir.filePath("big"), f));
        mem.sample();
        if (!o.ok) state.SkipWithError(o.error.toUtf8().constData());
        pages = o.pages;
        bytes = QFile(o.path).size();
        QFile::remove(o.path);
    }
    state.counters["rows"] = rows;
    state.counters["rss_growth_MB"] = mem.growthMb();
    state.counters["peak_rss_MB"] = statusKb("VmHWM:") / 1024.0;
    state.counters["file_MB"] = bytes / 1048576.0;
    if (f == vuk::OutputFormat::Pdf) state.counters["pages"] = pages;
}

void BM_ReportXlsx(benchmark::State& state) {
    run(state, vuk::OutputFormat::Xlsx);
}
void BM_ReportPdf(benchmark::State& state) {
    run(state, vuk::OutputFormat::Pdf);
}
void BM_ReportCsv(benchmark::State& state) {
    run(state, vuk::OutputFormat::Csv);
}

// The movements of bigReport() in a table of the database, read by a statement.
const QString& movementsDb() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("movs.sqlite"));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(p).constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE MOVS (Cuenta INTEGER, Numero INTEGER PRIMARY KEY, Concepto "
                     "TEXT, Fecha TEXT, Importe NUMERIC);"
                     "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < "
                     "100000) INSERT INTO MOVS SELECT i / 100, i, 'Movimiento número ' || i, "
                     "printf('2026-%02d-%02d', 1 + i % 12, 1 + i % 28), (i % 100000) * 137 / "
                     "100.0 FROM s;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return p;
    }();
    return path;
}

enum class Source { Query, Stream, StreamOnce };

vuk::Report previewed(Source source, int rows) {
    vuk::Report r = movements();
    if (source == Source::Query) {
        r.query(QStringLiteral("bench.movs"),
                QStringLiteral("SELECT [Cuenta], [Numero], [Concepto], [Fecha], [Importe] FROM "
                               "[MOVS] WHERE [Numero] <= ? ORDER BY [Numero]"),
                {vuk::Value(rows)});
        return r;
    }
    auto at = std::make_shared<int>(0);
    const auto next = [at, rows](vuk::report::Row& row) {
        const int i = ++*at;
        if (i > rows) return false;
        row = movement(i);
        return true;
    };
    if (source == Source::Stream)
        r.rows(next, [at] { *at = 0; });
    else
        r.rows(next);
    return r;
}

void BM_PreviewActions(benchmark::State& state) {
    const auto source = Source(state.range(0));
    const int rows = int(state.range(1));
    QTemporaryDir dir;
    QString error;
    std::unique_ptr<vuk::data::Database> db;
    if (source == Source::Query) {
        db = vuk::data::Database::open(QStringLiteral("sqlite:") + movementsDb(), &error);
        if (!db) return state.SkipWithError(error.toUtf8().constData());
        vuk::Context::instance().setDb(db.get());
    }
    vuk::setPrinterSetup([&dir](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
    });
    bool whole = true;
    vuk::setPreviewHook([&](vuk::Preview& p) {
        p.pageCount();
        p.pageCount();  // painted again
        whole = p.print().ok;
        for (const auto& [name, f] : {std::pair{"a.xlsx", vuk::OutputFormat::Xlsx},
                                      {"b.csv", vuk::OutputFormat::Csv},
                                      {"c.csv", vuk::OutputFormat::Csv}}) {
            const auto o = p.exportTo(vuk::Output::toFile(dir.filePath(name), f));
            whole = whole && o.ok && o.rows == rows;
        }
    });
    double growth = 0;
    for (auto _ : state) {
        const vuk::bench::RunMemory mem;
        const vuk::Report r = previewed(source, rows);
        r.run(vuk::Output::screen());
        growth = mem.growthMb();
    }
    if (!whole) state.SkipWithError("an action of the preview did not read every row");
    vuk::setPreviewHook({});
    vuk::setPrinterSetup({});
    vuk::Context::instance().setDb(nullptr);
    state.counters["rows"] = rows;
    state.counters["rss_growth_MB"] = growth;
}

// A report of a handful of rows: what a run costs beside its rows (the
// engine's and the writer's fixed cost, under 5 ms each run).
void BM_ReportFewRows(benchmark::State& state) {
    const auto f = vuk::OutputFormat(state.range(0));
    QTemporaryDir dir;
    Memory mem;
    for (auto _ : state) {
        const vuk::Report r = bigReport(5, mem);
        const auto o = r.run(vuk::Output::toFile(dir.filePath("few"), f));
        if (!o.ok) state.SkipWithError(o.error.toUtf8().constData());
        QFile::remove(o.path);
    }
    state.SetLabel(vuk::formatExtension(f).toStdString());
}

BENCHMARK(BM_ReportFewRows)
    ->Arg(int(vuk::OutputFormat::Xlsx))
    ->Arg(int(vuk::OutputFormat::Csv))
    ->Arg(int(vuk::OutputFormat::Pdf))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportXlsx)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportCsv)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewActions)
    ->ArgsProduct({{int(Source::Query), int(Source::Stream), int(Source::StreamOnce)},
                   {1000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QGuiApplication app(qargc, argv);  // fonts for the PDF
    vuk::ScriptedServices quiet;
    vuk::setServices(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vuk::setServices(nullptr);
    return 0;
}

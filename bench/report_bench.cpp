// The report engine over many rows: XLSX (constant memory) and PDF, with the
// time and the memory a run takes. The rows are streamed by a generator, so
// what memory grows by is the writer's own.
//
//   report_bench --benchmark_counters_tabular=true
//
// rss_growth_MB is the largest resident size seen during the run less the
// size at its start; for XLSX it must stay flat from 10,000 to 100,000 rows.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>

#include "bench/memory.h"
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

vuk::Report bigReport(int rows, Memory& mem) {
    auto at = std::make_shared<int>(0);
    vuk::Report r("Movimientos");
    r.param("Período", "01/01/2026 a 31/12/2026")
        .company("EMPRESA S.A.")
        .rows(
            [at, rows, &mem](vuk::report::Row& row) {
                const int i = ++*at;
                if (i % 1000 == 0) mem.sample();
                if (i > rows) return false;
                row = {vuk::Value(vuk::Num(i / 100)), vuk::Value(vuk::Num(i)),
                       vuk::Value(QStringLiteral("Movimiento número %1").arg(i)),
                       vuk::Value(vuk::Date(2026, 1 + i % 12, 1 + i % 28)),
                       vuk::Value(vuk::Num::fromRaw(int64_t(i % 100000) * 137, 2))};
                return true;
            },
            [at] { *at = 0; })
        .column("Cuenta", 6, "999999", 0)
        .hidden()
        .column("Número", 8, "99999999", 1)
        .column("Concepto", 30, "", 2)
        .column("Fecha", 10, "99/99/9999", 3)
        .column("Importe", 14, "99,999,999.99", 4)
        .sum()
        .group({0});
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

BENCHMARK(BM_ReportXlsx)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportCsv)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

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

#pragma once
// A report benchmark's database: the program's database with an export
// directory of its own for the files the reports write, and the run of a
// report to a file with the memory it takes.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "bench/memory.h"
#include "bench/program_db.h"
#include "bench/ran.h"
#include "framework/output/output.h"

namespace vuk::bench {

struct ReportDb : ProgramDb {
    QTemporaryDir out;

    // openFilled, then the export directory; false with `error` set.
    bool fill(const char* name, const std::vector<std::string>& pgFill,
              const std::vector<std::string>& pgAnalyse,
              const std::vector<std::string>& sqliteFill) {
        // The open screens' list is made before this and so outlives it.
        ui::closeAllScreens();
        if (!openFilled(*this, name, pgFill, pgAnalyse, sqliteFill)) return false;
        setExportDirectory(out.path());
        return true;
    }

    QString file(const char* name) const { return QDir(out.path()).filePath(name); }
};

// True, with the benchmark skipped, when the database could not be made.
inline bool skipped(benchmark::State& state, const ProgramDb& b) {
    if (b.error.isEmpty()) return false;
    state.SkipWithError(b.error.toStdString().c_str());
    return true;
}

inline Date isoDay(const char* iso) {
    return *Date::fromIso(QString::fromLatin1(iso));
}

// A report run to `file` each iteration: `run()` writes it. Counters: the
// file's size, the peak resident size of the process and what a run adds
// to the resident size it started with (rss_growth_MB, flat however many
// rows the report has). False, with the benchmark skipped, when a run
// wrote no file.
template <class Run>
bool fileRuns(benchmark::State& state, ReportDb& b, const char* file, Run run) {
    if (skipped(state, b)) return false;
    double growth = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile::remove(b.file(file));
        b.svc.errors.clear();
        RunMemory mem;
        run();
        growth = std::max(growth, mem.growthMb());
        bytes = b.svc.errors.empty() ? QFile(b.file(file)).size() : 0;
        if (!bytes) {
            state.SkipWithError(b.svc.errors.empty() ? "no file written"
                                                     : b.svc.errors.back().toStdString().c_str());
            return false;
        }
    }
    state.counters["rss_growth_MB"] = growth;
    state.counters["peak_rss_MB"] = statusKb("VmHWM:") / 1024.0;
    state.counters["file_MB"] = bytes / 1048576.0;
    return true;
}

}  // namespace vuk::bench

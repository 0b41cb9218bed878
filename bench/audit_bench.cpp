// The audit tools over an audit log of 1,000,000 lines, the workstation
// CAJA1 holding a tenth of them: the first load of waudgral (its 10,000
// rows of CAJA1 from the first day on) and the SQL console's first 100 rows
// of a query over the whole log, each beside the raw engine reading the
// same rows of the same statement through a cursor; and the console's
// export of 100,000 and of 1,000,000 rows to CSV (10,000 and 100,000 to
// XLSX), with the memory each takes. SQLite by default; on PostgreSQL when VUK_BENCH_PG names a
// server, e.g. postgresql://postgres@/postgres?host=SOCKETDIR

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "bench/memory.h"
#include "bench/program_db.h"
#include "bench/ran.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;

constexpr int kLines = 1'000'000;
constexpr int kLoaded = 10'000;  // the list's row limit
constexpr int kFirstBlock = 100;
constexpr int kPainted = 25;  // the rows the console's window of 900 by 560 shows, the last in part
const char* kQuery = "SELECT AudiFecha, AudiHora, LogiWkSt, AudiTexto, UsuaCod FROM AUDITO";

// Line i on day 1 + i / 10000 of 2026 (a hundred days), at a time of day
// rising with i (`hour`, in the engine's SQL), at CAJA1 for one in ten and
// at OTRO1 to OTRO9 otherwise.
std::string lines(const std::string& numbers, const std::string& day, const std::string& hour) {
    return "INSERT INTO audito (usuacod, auditexto, logiwkst, audifecha, audihora) SELECT 1 + i "
           "% 3, 'Linea ' || i || ' de la auditoria', CASE WHEN i % 10 = 0 THEN 'CAJA1' ELSE "
           "'OTRO' || (i % 10) END, " +
           day + ", " + hour + " FROM " + numbers;
}

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        vuk::bench::openFilled(
            *this, "audit",
            {lines("generate_series(0, 999999) i", "DATE '2026-01-01' + i / 10000",
                   "lpad(((i % 10000) / 417)::text, 2, '0') || ':' || lpad(((i % 417) / "
                   "7)::text, 2, '0') || ':00.' || lpad((i % 1000)::text, 3, '0')")},
            {"audito"},
            {vuk::bench::sqliteSeries("i", 0, kLines - 1) +
             lines("n", "date('2026-01-01', '+' || (i / 10000) || ' days')",
                   "printf('%02d:%02d:00.%03d', (i % 10000) / 417, (i % 417) / 7, i % 1000)")});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// waudgral's statement as its first load binds it: the empty date, no hour,
// any text, the workstation's beginning.
vuk::bench::Ran& auditRan() {
    static vuk::bench::Ran r{
        "waudgral",
        {Bound::text("1753-01-01"), Bound::text(""), Bound::text(std::string(80, '%')),
         Bound::text("CAJA1" + std::string(5, '%'))}};
    return r;
}

// The first load: the screen opened and "Fecha" left as it is.
ui::Driver firstLoad() {
    ui::Driver d = ui::Driver::launch("waudgral");
    d.focus("Fecha").tab();
    return d;
}

void auditListFirstLoad(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        ui::Driver d = firstLoad();
        const int rows = d.rows();
        d.close();
        b.svc.clear();
        if (rows != kLoaded) {
            std::fprintf(stderr, "rows %d\n", rows);
            state.SkipWithError("short load");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLoaded);
}

// The first `rows` rows of a statement as the raw engine reads them: SQLite
// steps that far; PostgreSQL fetches them through a cursor in a read
// transaction, as a reader of a longer result must.
int rawFirstRows(Bench& b, const std::string& sql, const std::vector<std::string>& values, int rows,
                 std::string* error) {
    int64_t sum = 0;
    qsizetype chars = 0;
    int n = 0;
    if (!b.pg) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(b.raw, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(b.raw);
            return -1;
        }
        for (size_t k = 0; k < values.size(); ++k)
            sqlite3_bind_text(st, int(k) + 1, values[k].c_str(), -1, SQLITE_STATIC);
        const int columns = sqlite3_column_count(st);
        while (n < rows && sqlite3_step(st) == SQLITE_ROW) {
            vuk::bench::readSqliteRow(st, columns, &sum, &chars);
            ++n;
        }
        sqlite3_finalize(st);
    } else {
        PQclear(PQexec(b.rawPg, "BEGIN READ ONLY"));
        std::vector<const char*> ptrs;
        for (const std::string& v : values) ptrs.push_back(v.c_str());
        const std::string declare = "DECLARE raw_c NO SCROLL CURSOR FOR " + sql;
        PGresult* d = PQexecParams(b.rawPg, declare.c_str(), int(ptrs.size()), nullptr, ptrs.data(),
                                   nullptr, nullptr, 0);
        const bool ok = PQresultStatus(d) == PGRES_COMMAND_OK;
        if (!ok) *error = PQresultErrorMessage(d);
        PQclear(d);
        if (ok) {
            const std::string fetch = "FETCH " + std::to_string(rows) + " FROM raw_c";
            PGresult* r = PQexec(b.rawPg, fetch.c_str());
            n = PQntuples(r);
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < PQnfields(r); ++k)
                    if (!PQgetisnull(r, i, k)) vuk::bench::readPgValue(r, i, k, &sum, &chars);
            PQclear(r);
            PQclear(PQexec(b.rawPg, "CLOSE raw_c"));
        }
        PQclear(PQexec(b.rawPg, "COMMIT"));
        if (!ok) return -1;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
    return n;
}

void rawEngineReads(benchmark::State& state, const std::string& sql,
                    const std::vector<std::string>& values, int rows) {
    Bench& b = bench();
    std::string error;
    for (auto _ : state) {
        const int n = rawFirstRows(b, sql, values, rows, &error);
        if (n != rows) {
            std::fprintf(stderr, "rows %d %s\n", n, error.c_str());
            state.SkipWithError("short read");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The raw side reads one row past the limit, as the list does to tell
// that the limit was passed.
void rawEngineReadsTheFirstLines(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    vuk::bench::Ran& r = auditRan();
    if (!r.known()) firstLoad().close();
    if (!r.learn(*b.db)) {
        state.SkipWithError("waudgral's statement is not prepared");
        return;
    }
    std::vector<std::string> values;
    for (int p : r.paramMap) values.push_back(r.values[size_t(p)].value);
    rawEngineReads(state, r.sql, values, kLoaded + 1);
}

// The console: the query typed and run to the screen, whose window shows
// the first block and paints the cells of the rows it has room for: each
// one's text and alignment; closed again.
void consoleFirstRows(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    int shown = 0;
    b.svc.rowsScript = [&shown](QAbstractItemModel& m) {
        shown = m.rowCount();
        qsizetype chars = 0;
        int right = 0;
        for (int r = 0; r < std::min(shown, kPainted); ++r)
            for (int c = 0; c < m.columnCount(); ++c) {
                const QModelIndex cell = m.index(r, c);
                chars += m.data(cell, Qt::DisplayRole).toString().size();
                right += m.data(cell, Qt::TextAlignmentRole).isValid() ? 1 : 0;
            }
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(right);
    };
    ui::Driver d = ui::Driver::launch("wsql");
    d.type("Senten", QString::fromLatin1(kQuery));
    for (auto _ : state) {
        shown = 0;
        d.click("Confirmar");
        if (shown != kFirstBlock) {
            std::fprintf(stderr, "rows %d %s\n", shown, b.svc.lastError().toStdString().c_str());
            state.SkipWithError("short read");
            break;
        }
    }
    d.close();
    b.svc.rowsScript = {};
    state.SetItemsProcessed(state.iterations() * kFirstBlock);
}

void rawEngineFirstRows(benchmark::State& state) {
    if (!bench().error.isEmpty()) {
        state.SkipWithError(bench().error.toStdString().c_str());
        return;
    }
    rawEngineReads(state, kQuery, {}, kFirstBlock);
}

// Archivo: the query's rows written to a file of the format; the time and
// the memory it took.
void consoleExports(benchmark::State& state, const char* format) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString code = QString::fromLatin1(format);
    const QString file = dir.filePath(code == QLatin1String("XLS") ? QStringLiteral("salida.xlsx")
                                                                   : QStringLiteral("salida.csv"));
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        a[0] = Value(Text(250, file));
        a[1] = Value(Text(3, code));
    });
    ui::Driver d = ui::Driver::launch("wsql");
    d.type("Senten", QStringLiteral("%1 LIMIT %2").arg(QString::fromLatin1(kQuery)).arg(rows));
    double grown = 0;
    for (auto _ : state) {
        QFile::remove(file);
        vuk::bench::RunMemory memory;
        d.click("Archivo");
        grown = std::max(grown, memory.growthMb());
        if (QFile(file).size() < rows) {
            state.SkipWithError("no file written");
            break;
        }
    }
    d.close();
    Registry::instance().clearIntercepts();
    state.counters["MB"] = grown;
    state.SetItemsProcessed(state.iterations() * rows);
}

void consoleExportsCsv(benchmark::State& state) {
    consoleExports(state, "CSV");
}

void consoleExportsXlsx(benchmark::State& state) {
    consoleExports(state, "XLS");
}

}  // namespace

int main(int argc, char** argv) {
    using Fn = void (*)(benchmark::State&);
    // The console's first block takes a tenth of a millisecond: run often
    // enough that a repetition lasts as long as the list's, where a pause
    // of the machine's weighs as little.
    const struct {
        const char* name;
        Fn fn;
        int runs;
    } ratios[] = {{"auditListFirstLoad", auditListFirstLoad, 12},
                  {"rawEngineReadsTheFirstLines", rawEngineReadsTheFirstLines, 12},
                  {"consoleFirstRows", consoleFirstRows, 400},
                  {"rawEngineFirstRows", rawEngineFirstRows, 400}};
    for (const auto& r : ratios)
        vuk::bench::ratioBenchmark(r.name, r.runs, r.fn)->Unit(benchmark::kMillisecond);
    // Once each: the memory is the point, not the time. A sheet of 1,000,000
    // rows takes ten seconds to write; the sheets show it at a tenth of that.
    const struct {
        const char* name;
        Fn fn;
        int fewer, more;
    } exports[] = {{"consoleExportsCsv", consoleExportsCsv, 100'000, kLines},
                   {"consoleExportsXlsx", consoleExportsXlsx, 10'000, 100'000}};
    for (const auto& e : exports)
        benchmark::RegisterBenchmark(e.name, e.fn)
            ->Arg(e.fewer)
            ->Arg(e.more)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"audit list first load/raw", "auditListFirstLoad", "rawEngineReadsTheFirstLines"},
         {"console first rows/raw", "consoleFirstRows", "rawEngineFirstRows"}});
}

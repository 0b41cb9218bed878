#pragma once
// A report benchmark's database: the program's database with an export
// directory of its own for the files the reports write, filled from series
// of numbers in either engine's SQL, and the run of a report to a file
// with the memory it takes.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bench/memory.h"
#include "bench/program_db.h"
#include "bench/ran.h"
#include "framework/output/output.h"

namespace vuk::bench {

// A value of a fill, in the SQL both engines speak; or a date, `epoch`
// and `text` days after it, which each engine writes its own way.
struct Sql {
    Sql(std::string s) : text(std::move(s)) {}
    Sql(const char* s) : text(s) {}
    std::string text;
    const char* epoch = nullptr;

    std::string of(bool pg) const {
        if (!epoch) return text;
        const std::string e(epoch);
        return pg ? "DATE '" + e + "' + " + text
                  : "date('" + e + "', '+' || (" + text + ") || ' days')";
    }
};

inline Sql daysAfter(const char* epoch, std::string days) {
    Sql s(std::move(days));
    s.epoch = epoch;
    return s;
}

// Each column beside its value.
using Columns = std::vector<std::pair<std::string, Sql>>;

inline Columns operator+(Columns a, const Columns& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A table's rows, one for each number `first` to `last`, named `var` in
// the values; `derived` names further values of it, for the columns'.
struct Rows {
    Rows(std::string t, const char* v, long long from, long long to, Columns cs, Columns d = {})
        : table(std::move(t)),
          var(v),
          first(from),
          last(to),
          columns(std::move(cs)),
          derived(std::move(d)) {}
    std::string table;
    const char* var;
    long long first, last;
    Columns columns;
    Columns derived;

    // INSERT ... SELECT ... FROM the numbers, in the engine's SQL.
    std::string insert(bool pg) const {
        const auto list = [pg](const Columns& cs, bool named, bool values) {
            std::string out;
            for (const auto& [name, value] : cs) {
                if (!out.empty()) out += ", ";
                out += values ? value.of(pg) + (named ? " AS " + name : std::string()) : name;
            }
            return out;
        };
        std::string from = pg ? "generate_series(" + std::to_string(first) + ", " +
                                    std::to_string(last) + ") " + var
                              : "n";
        if (!derived.empty())
            from = "(SELECT " + list(derived, true, true) + " FROM " + from + ") d";
        const std::string sql = "INSERT INTO " + table + " (" + list(columns, false, false) +
                                ") SELECT " + list(columns, false, true) + " FROM " + from;
        return pg ? sql : sqliteSeries(var, first, last) + sql;
    }
};

// Customers `c`: the number and "CLIENTE c", then `more`.
inline Rows customerRows(long long last, Columns more = {}) {
    return Rows("deudor", "c", 1, last,
                Columns{{"nro_deudor", "c"}, {"nom_deudor", "'CLIENTE ' || c"}} + more);
}

// Products `p`: the code and "PRODUCTO p", then `more`.
inline Rows productRows(long long last, Columns more = {}) {
    return Rows("produc", "p", 1, last,
                Columns{{"cod_prod", "p"}, {"des_prod", "'PRODUCTO ' || p"}} + more);
}

// Documents `i` from 0: the type, the day and the customer as SQL of i,
// then `more`.
inline Rows documentRows(long long last, Sql type, Sql day, Sql customer, Columns more) {
    return Rows("docume", "i", 0, last,
                Columns{{"docutip", std::move(type)},
                        {"docunro", "i"},
                        {"docufchemi", std::move(day)},
                        {"nro_deudor", std::move(customer)}} +
                    more);
}

// Line 1 + j % `perDocument` of document j / `perDocument`, of `type` as
// SQL of j, then `more`.
inline Rows lineRows(long long last, int perDocument, Sql type, Columns more) {
    const std::string n = std::to_string(perDocument);
    return Rows(
        "doculi", "j", 0, last,
        Columns{
            {"docutip", std::move(type)}, {"docunro", "j / " + n}, {"docunrolin", "1 + j % " + n}} +
            more);
}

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

    // The same from each table's rows, in their order, its indexes left
    // off while it fills.
    bool fill(const char* name, const std::vector<Rows>& tables) {
        std::vector<std::string> pgFill, analyse, sqliteFill;
        for (const Rows& t : tables) {
            pgFill.push_back(t.insert(true));
            analyse.push_back(t.table);
            sqliteFill.push_back(t.insert(false));
        }
        return fill(name, pgFill, analyse, sqliteFill);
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

// The days from `from` to `to`, both counted (ISO dates).
inline int daysIn(const char* from, const char* to) {
    return int(QDate::fromString(QString::fromLatin1(from), Qt::ISODate)
                   .daysTo(QDate::fromString(QString::fromLatin1(to), Qt::ISODate))) +
           1;
}

// The larger period's end of a memory run: `usual`, or `full` with
// VUK_BENCH_FULL set (a run of that takes longer than CI gives a
// benchmark).
inline const char* largerTo(const char* usual, const char* full) {
    return qEnvironmentVariableIsEmpty("VUK_BENCH_FULL") ? usual : full;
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

// The same without the memory, for the system's side of a ratio.
template <class Run>
bool fileWrites(benchmark::State& state, ReportDb& b, const char* file, Run run) {
    if (skipped(state, b)) return false;
    for (auto _ : state) {
        QFile::remove(b.file(file));
        b.svc.errors.clear();
        run();
        if (!b.svc.errors.empty() || !QFile(b.file(file)).size()) {
            state.SkipWithError(b.svc.errors.empty() ? "no file written"
                                                     : b.svc.errors.back().toStdString().c_str());
            return false;
        }
    }
    return true;
}

// A statement the system prepared, `run()` first when it has not yet.
template <class Run>
data::Statement* preparedBy(ReportDb& b, const char* name, Run run) {
    if (!b.db->find(QString::fromLatin1(name))) run();
    return b.db->find(QString::fromLatin1(name));
}

// Its rows with `values` as a report reads them: in blocks of `block`,
// every value typed by its column; the rows read.
inline int readAsReport(data::Statement& st, const std::vector<Value>& values, int block) {
    st.bindAll(values).setFetchSize(block);
    int n = 0;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext(), ++n)
        for (int c = 0; c < st.columnCount(); ++c) benchmark::DoNotOptimize(st.value(c));
    st.close();
    return n;
}

// A learnt statement's values for libpq, in the order of its parameters.
inline std::vector<const char*> pgValues(const Ran& r) {
    std::vector<const char*> out;
    for (int p : r.paramMap) out.push_back(r.values[size_t(p)].value.c_str());
    return out;
}

}  // namespace vuk::bench

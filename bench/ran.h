#pragma once
// A statement the system ran, run again by the raw engine: the text the data
// layer handed the engine (ranText), with the values the system bound, read
// column by column, and optionally a look-up statement run once per row with
// one of the row's columns, as a screen's LOAD does. Also F5 on a screen
// that must show a given number of rows.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/engines.h"
#include "bench/program_db.h"
#include "data/database.h"
#include "framework/core/registry.h"
#include "framework/frames/driver.h"

namespace vuk::bench {

// A value as the data layer binds it on SQLite: a text, a whole number or
// a number with decimals. PostgreSQL takes every value as text.
struct Bound {
    enum Kind { Text, Int, Real };
    std::string value;
    Kind kind = Int;
    static Bound text(std::string v) { return {std::move(v), Text}; }
    static Bound integer(long long v) { return {std::to_string(v), Int}; }
    static Bound real(std::string v) { return {std::move(v), Real}; }
};

struct Ran {
    Ran(std::string n, std::vector<Bound> v, std::string run = {})
        : name(std::move(n)), values(std::move(v)), tag(std::move(run)) {}
    std::string name;           // the statement's name in the data layer
    std::vector<Bound> values;  // in the order of the original's "?"s
    std::string tag;            // tells apart runs of one statement with other values
    std::string sql;            // once learnt
    std::vector<int> paramMap;
    bool prepared = false;

    bool known() const { return !sql.empty(); }
    // The engine's text of the statement's last run; false when the system
    // never prepared it.
    bool learn(data::Database& db) {
        if (known()) return true;
        data::Statement* st = db.find(QString::fromStdString(name));
        if (!st) return false;
        paramMap = st->rewritten().paramMap;
        // Values that no longer match the statement's "?"s would be read
        // past their end.
        for (int p : paramMap) {
            if (p < 0 || size_t(p) >= values.size()) {
                std::fprintf(stderr, "%s: the statement takes more values than the %zu given\n",
                             name.c_str(), values.size());
                paramMap.clear();
                return false;
            }
        }
        sql = st->ranText().toStdString();
        return known();
    }
    std::string pgName() const { return "raw_" + name + tag; }
};

inline void bindSqlite(sqlite3_stmt* st, const Ran& r) {
    for (size_t k = 0; k < r.paramMap.size(); ++k) {
        const Bound& b = r.values[size_t(r.paramMap[k])];
        const int at = int(k) + 1;
        switch (b.kind) {
            case Bound::Text:
                sqlite3_bind_text(st, at, b.value.c_str(), int(b.value.size()), SQLITE_STATIC);
                break;
            case Bound::Int:
                sqlite3_bind_int64(st, at, std::strtoll(b.value.c_str(), nullptr, 10));
                break;
            case Bound::Real:
                sqlite3_bind_double(st, at, std::strtod(b.value.c_str(), nullptr));
                break;
        }
    }
}

// A look-up run once per row of a statement with the row's column `by`.
struct Lookup {
    Ran* ran;
    int by;
};

// The statement, and each look-up with its column of each of its rows,
// stepped on SQLite reading every column: the rows read, -1 with `error`.
class SqliteRun {
  public:
    SqliteRun(sqlite3* raw, const Ran& list, std::vector<Lookup> lookups)
        : raw_(raw), list_(list), lookups_(std::move(lookups)) {
        bool ok = sqlite3_prepare_v2(raw, list.sql.c_str(), -1, &st_, nullptr) == SQLITE_OK;
        for (const Lookup& l : lookups_) {
            sqlite3_stmt* s = nullptr;
            ok = ok && sqlite3_prepare_v2(raw, l.ran->sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
            look_.push_back(s);
        }
        if (!ok) error = sqlite3_errmsg(raw);
    }
    SqliteRun(sqlite3* raw, const Ran& list, Ran* lookup = nullptr, int by = 0)
        : SqliteRun(raw, list, lookup ? std::vector<Lookup>{{lookup, by}} : std::vector<Lookup>{}) {
    }
    ~SqliteRun() {
        sqlite3_finalize(st_);
        for (sqlite3_stmt* s : look_) sqlite3_finalize(s);
    }
    SqliteRun(const SqliteRun&) = delete;
    SqliteRun& operator=(const SqliteRun&) = delete;

    int run() {
        if (!error.empty()) return -1;
        bindSqlite(st_, list_);
        const int columns = sqlite3_column_count(st_);
        int n = 0, rc = 0;
        int64_t sum = 0;
        qsizetype chars = 0;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
            readSqliteRow(st_, columns, &sum, &chars);
            for (size_t k = 0; k < look_.size(); ++k) {
                sqlite3_stmt* look = look_[k];
                sqlite3_bind_value(look, 1, sqlite3_column_value(st_, lookups_[k].by));
                if (sqlite3_step(look) == SQLITE_ROW)
                    readSqliteRow(look, sqlite3_column_count(look), &sum, &chars);
                sqlite3_reset(look);
            }
            ++n;
        }
        sqlite3_reset(st_);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(raw_);
            return -1;
        }
        return n;
    }

    std::string error;

  private:
    sqlite3* raw_;
    const Ran& list_;
    std::vector<Lookup> lookups_;
    sqlite3_stmt* st_ = nullptr;
    std::vector<sqlite3_stmt*> look_;
};

// The same on PostgreSQL through libpq, prepared once on the connection.
inline bool preparePg(PGconn* c, Ran& r, std::string* error) {
    if (r.prepared) return true;
    PGresult* p = PQprepare(c, r.pgName().c_str(), r.sql.c_str(), int(r.paramMap.size()), nullptr);
    r.prepared = PQresultStatus(p) == PGRES_COMMAND_OK;
    if (!r.prepared) *error = PQresultErrorMessage(p);
    PQclear(p);
    return r.prepared;
}

inline int pgRunOnce(PGconn* c, Ran& list, const std::vector<Lookup>& lookups, std::string* error) {
    if (!preparePg(c, list, error)) return -1;
    for (const Lookup& l : lookups)
        if (!preparePg(c, *l.ran, error)) return -1;
    std::vector<const char*> ptrs;
    for (int p : list.paramMap) ptrs.push_back(list.values[size_t(p)].value.c_str());
    const std::string name = list.pgName();
    std::vector<std::string> looks;
    for (const Lookup& l : lookups) looks.push_back(l.ran->pgName());
    PGresult* r =
        PQexecPrepared(c, name.c_str(), int(ptrs.size()), ptrs.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        *error = PQresultErrorMessage(r);
        PQclear(r);
        return -1;
    }
    const int rows = PQntuples(r), columns = PQnfields(r);
    int64_t sum = 0;
    qsizetype chars = 0;
    // The look-ups, run once a row, left to the server's choice of plan as
    // the data layer leaves its per-row statements; the list planned for
    // its values again after them.
    const bool perRow = !lookups.empty() && rows > 0;
    if (perRow) PQclear(PQexec(c, "SET plan_cache_mode = auto"));
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < columns; ++k)
            if (!PQgetisnull(r, i, k)) readPgValue(r, i, k, &sum, &chars);
        for (size_t l = 0; l < lookups.size(); ++l) {
            const char* v[] = {PQgetvalue(r, i, lookups[l].by)};
            PGresult* n = PQexecPrepared(c, looks[l].c_str(), 1, v, nullptr, nullptr, 0);
            for (int k = 0; PQntuples(n) > 0 && k < PQnfields(n); ++k)
                if (!PQgetisnull(n, 0, k)) readPgValue(n, 0, k, &sum, &chars);
            PQclear(n);
        }
    }
    if (perRow) PQclear(PQexec(c, "SET plan_cache_mode = force_custom_plan"));
    PQclear(r);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
    return rows;
}

inline int pgRunOnce(PGconn* c, Ran& list, Ran* lookup, int by, std::string* error) {
    return pgRunOnce(c, list, lookup ? std::vector<Lookup>{{lookup, by}} : std::vector<Lookup>{},
                     error);
}

// The raw engine's side of a ratio: `list` (and each look-up per row) on
// the benchmark's engine, `rows` rows each run.
inline void rawReads(benchmark::State& state, ProgramDb& b, Ran& list, int rows,
                     const std::vector<Lookup>& lookups) {
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    bool known = list.learn(*b.db);
    for (const Lookup& l : lookups) known = known && l.ran->learn(*b.db);
    if (!known) {
        state.SkipWithError("the system's statements are not prepared");
        return;
    }
    std::string error;
    if (b.pg) {
        for (auto _ : state) {
            const int n = pgRunOnce(b.rawPg, list, lookups, &error);
            if (n != rows) {
                std::fprintf(stderr, "rows %d %s\n", n, error.c_str());
                state.SkipWithError("short read");
                return;
            }
        }
    } else {
        SqliteRun run(b.raw, list, lookups);
        for (auto _ : state) {
            const int n = run.run();
            if (n != rows) {
                std::fprintf(stderr, "rows %d %s\n", n, run.error.c_str());
                state.SkipWithError("short read");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

inline void rawReads(benchmark::State& state, ProgramDb& b, Ran& list, int rows,
                     Ran* lookup = nullptr, int by = 0) {
    rawReads(state, b, list, rows,
             lookup ? std::vector<Lookup>{{lookup, by}} : std::vector<Lookup>{});
}

// The raw engine's side of a program that reads several statements through:
// each run reads every row of each, the same count every run.
inline void rawReadsEach(benchmark::State& state, ProgramDb& b, const std::vector<Ran*>& all) {
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    for (Ran* r : all)
        if (!r->learn(*b.db)) {
            state.SkipWithError("the system's statements are not prepared");
            return;
        }
    std::vector<std::unique_ptr<SqliteRun>> lite;
    if (!b.pg)
        for (Ran* r : all) lite.push_back(std::make_unique<SqliteRun>(b.raw, *r));
    std::string error;
    int expected = -1, rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (size_t k = 0; k < all.size(); ++k) {
            const int n = b.pg ? pgRunOnce(b.rawPg, *all[k], nullptr, 0, &error) : lite[k]->run();
            if (n < 0) {
                state.SkipWithError(b.pg ? error.c_str() : lite[k]->error.c_str());
                return;
            }
            rows += n;
        }
        if (expected < 0) expected = rows;
        if (rows != expected || rows == 0) {
            state.SkipWithError("short read");
            return;
        }
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * rows);
}

// The system's side for a screen: F5 on the screen `open` gives, which must
// show `rows` rows each time.
inline void screenLoads(benchmark::State& state, ProgramDb& b,
                        const std::function<ui::Driver()>& open, int rows) {
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    ui::Driver d = open();
    for (auto _ : state) {
        d.key(ui::Key::F5);
        if (d.rows() != rows) {
            std::fprintf(stderr, "rows %d\n", d.rows());
            state.SkipWithError("short load");
            break;
        }
    }
    d.close();
    state.SetItemsProcessed(state.iterations() * rows);
}

// The numbers `first` to `last` as `var` of a table n, for a SQLite fill:
// "WITH RECURSIVE n(var) AS (...) " before its INSERT ... SELECT ... FROM n.
inline std::string sqliteSeries(const char* var, long long first, long long last) {
    const std::string v(var);
    return "WITH RECURSIVE n(" + v + ") AS (SELECT " + std::to_string(first) +
           " UNION ALL SELECT " + v + " + 1 FROM n WHERE " + v + " < " + std::to_string(last) +
           ") ";
}

// A set-based fill on the benchmark's engine: the statements in the
// engine's own SQL; the first failure is kept in `error`.
inline void execAll(ProgramDb& b, const std::vector<std::string>& statements) {
    for (const std::string& s : statements) {
        if (!b.error.isEmpty()) return;
        if (b.pg) {
            PGresult* r = PQexec(b.rawPg, s.c_str());
            const ExecStatusType st = PQresultStatus(r);
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
                b.error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        } else {
            char* msg = nullptr;
            if (sqlite3_exec(b.raw, s.c_str(), nullptr, nullptr, &msg) != SQLITE_OK)
                b.error = QString::fromUtf8(msg ? msg : "fill failed");
            sqlite3_free(msg);
        }
    }
}

// The benchmark's database `name` filled by `pgFill` on PostgreSQL (then
// analysed: `pgAnalyse`, the tables filled, whose indexes are left off
// while they fill) or `sqliteFill` on SQLite (in one
// transaction, then analysed), and the program started on it, keeping no
// call log as the program does not; false with `error` set.
inline bool openFilled(ProgramDb& b, const char* name, const std::vector<std::string>& pgFill,
                       const std::vector<std::string>& pgAnalyse,
                       const std::vector<std::string>& sqliteFill) {
    if (!b.open(name)) return false;
    // The filled tables' indexes are made again once their rows are in.
    std::vector<std::string> drops, makes;
    for (const std::string& t : pgAnalyse) {
        for (const auto& [index, sql] :
             b.pg ? indexesOf(b.rawPg, t.c_str()) : indexesOf(b.raw, t.c_str())) {
            drops.push_back(dropIndex(index));
            makes.push_back(sql);
        }
    }
    if (b.pg) {
        execAll(b, drops);
        // Room to sort each index build in memory.
        execAll(b, {"SET maintenance_work_mem = '256MB'"});
        execAll(b, pgFill);
        execAll(b, makes);
        for (const std::string& t : pgAnalyse) execAll(b, {"ANALYZE " + t});
    } else {
        // A large page cache and two sorting threads for the fill and the
        // index builds, the usual cache again for the program.
        execAll(b, {"PRAGMA cache_size = -262144", "PRAGMA threads = 2", "BEGIN"});
        execAll(b, drops);
        execAll(b, sqliteFill);
        execAll(b, makes);
        execAll(b, {"COMMIT", "ANALYZE", "PRAGMA cache_size = -2000"});
    }
    if (!b.error.isEmpty()) return false;
    b.start();
    Registry::instance().setLogging(false);
    return true;
}

}  // namespace vuk::bench

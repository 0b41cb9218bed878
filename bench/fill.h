#pragma once
// Filling a benchmark table straight through the engine, so the setup costs
// nothing that is measured, and quickly.

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vuk::bench {

// Rows (code, name) with codes from `first`; `name(code)` gives a code's
// name as a std::string.
template <class NameOf>
void fillCodeAndNameOf(sqlite3* raw, const char* insert, int rows, int64_t first, NameOf name) {
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(raw, insert, -1, &ins, nullptr);
    for (int k = 0; k < rows; ++k) {
        const int64_t code = first + k;
        const std::string n = name(code);
        sqlite3_bind_int64(ins, 1, code);
        sqlite3_bind_text(ins, 2, n.data(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
}

// The same with a printf format that takes the code as a long long.
inline void fillCodeAndName(sqlite3* raw, const char* insert, int rows, int64_t first,
                            const char* nameFormat) {
    fillCodeAndNameOf(raw, insert, rows, first, [nameFormat](int64_t code) {
        char name[64];
        std::snprintf(name, sizeof name, nameFormat, static_cast<long long>(code));
        return std::string(name);
    });
}

// A table's own indexes (not its primary key or constraints): each name
// with the statement that makes it again.
using Indexes = std::vector<std::pair<std::string, std::string>>;

inline Indexes indexesOf(sqlite3* raw, const char* table) {
    Indexes made;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                       "tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
        made.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return made;
}

inline Indexes indexesOf(PGconn* raw, const char* table) {
    Indexes made;
    PGresult* r = PQexecParams(raw,
                               "SELECT indexname, indexdef FROM pg_indexes WHERE tablename = "
                               "lower($1) AND indexname NOT IN (SELECT conname FROM pg_constraint)",
                               1, nullptr, &table, nullptr, nullptr, 0);
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
        made.emplace_back(PQgetvalue(r, i, 0), PQgetvalue(r, i, 1));
    PQclear(r);
    return made;
}

inline std::string dropIndex(const std::string& name) {
    return "DROP INDEX \"" + name + "\"";
}

// A fixture that cannot be made ends the benchmark: numbers read without
// its indexes would mislead.
[[noreturn]] inline void fixtureFailed(const std::string& what, const char* why) {
    std::fprintf(stderr, "fixture: %s: %s\n", what.c_str(), why ? why : "failed");
    std::exit(1);
}

inline void execOrFail(sqlite3* raw, const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK)
        fixtureFailed(sql, msg);
}

inline void execOrFail(PGconn* raw, const std::string& sql) {
    PGresult* r = PQexec(raw, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) fixtureFailed(sql, PQresultErrorMessage(r));
    PQclear(r);
}

// The tables' indexes taken off while `fill` writes their rows and made
// again after: building an index once over a million rows is several times
// quicker than keeping it up to date row by row. A fill that answers false
// has failed and leaves the indexes off.
template <class Raw, class Fill>
auto withoutIndexes(Raw* raw, std::initializer_list<const char*> tables, Fill fill) {
    Indexes made;
    for (const char* t : tables)
        for (auto& index : indexesOf(raw, t)) made.push_back(std::move(index));
    for (const auto& [name, sql] : made) execOrFail(raw, dropIndex(name));
    if constexpr (std::is_same_v<decltype(fill()), bool>) {
        if (!fill()) return false;
        for (const auto& [name, sql] : made) execOrFail(raw, sql);
        return true;
    } else {
        fill();
        for (const auto& [name, sql] : made) execOrFail(raw, sql);
    }
}

}  // namespace vuk::bench

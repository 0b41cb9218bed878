#pragma once
// What a benchmark's database holds, declared as each table's columns beside
// their values over a series of numbers: each engine is handed it in its
// own SQL (a recursive series on SQLite, generate_series on PostgreSQL), so
// a million rows go in within seconds. The harness takes the filled tables'
// indexes off while they fill and makes each again once after, then
// gathers the statistics.

#include <string>
#include <utility>
#include <vector>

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
        return pg ? "(DATE '" + e + "' + (" + text + ")::integer)"
                  : "date('" + e + "', (" + text + ") || ' days')";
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
// the values; `derived` names further values of it, for the columns'. With
// `keep`, rows whose key is there already (the schema's own) stay.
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
    bool keep = false;

    Rows& keepingExisting() {
        keep = true;
        return *this;
    }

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
        const std::string v(var);
        std::string from =
            pg ? "generate_series(" + std::to_string(first) + ", " + std::to_string(last) + ") " + v
               : "n";
        if (!derived.empty())
            from = "(SELECT " + v + ", " + list(derived, true, true) + " FROM " + from + ") d";
        std::string sql = std::string(!pg && keep ? "INSERT OR IGNORE INTO " : "INSERT INTO ") +
                          table + " (" + list(columns, false, false) + ") SELECT " +
                          list(columns, false, true) + " FROM " + from;
        if (pg && keep) sql += " ON CONFLICT DO NOTHING";
        if (pg) return sql;
        return "WITH RECURSIVE n(" + v + ") AS (SELECT " + std::to_string(first) +
               " UNION ALL SELECT " + v + " + 1 FROM n WHERE " + v + " < " + std::to_string(last) +
               ") " + sql;
    }
};

// One statement of a fill in each engine's SQL, and the table it fills.
struct Step {
    std::string sqlite, pg, table;
};

struct Fill {
    std::vector<Step> steps;

    Fill& add(const Rows& r) {
        steps.push_back({r.insert(false), r.insert(true), r.table});
        return *this;
    }
    // A statement both engines take (a DELETE of the schema's own rows).
    Fill& sql(const std::string& both, const std::string& table = {}) {
        steps.push_back({both, both, table});
        return *this;
    }
    Fill& sql(const std::string& sqlite, const std::string& pg, const std::string& table) {
        steps.push_back({sqlite, pg, table});
        return *this;
    }
};

// Rows `first` to `last` of `table` with `columns` as SQL of `var`.
inline Rows rows(std::string table, const char* var, long long first, long long last,
                 Columns columns, Columns derived = {}) {
    return Rows(std::move(table), var, first, last, std::move(columns), std::move(derived));
}

// The currencies 1 ($) and 2 (U$S), beside the schema's own.
inline Rows currencies() {
    return Rows("moneda", "c", 1, 2,
                {{"cod_moneda", "c"}, {"simbolo_mo", "CASE WHEN c = 1 THEN '$' ELSE 'U$S' END"}})
        .keepingExisting();
}

// Customers 1 to `count`, each named `name` followed by its number, with
// `more` columns of c.
inline Rows customers(long long count, const std::string& name = "CLIENTE ", Columns more = {}) {
    return rows("deudor", "c", 1, count,
                Columns{{"nro_deudor", "c"}, {"nom_deudor", "'" + name + "' || c"}} + more);
}

// Suppliers 1 to `count`, each named `name` followed by its number.
inline Rows suppliers(long long count, const std::string& name = "PROVEEDOR ") {
    return rows("acreed", "c", 1, count,
                {{"nro_acreed", "c"}, {"nom_acreed", "'" + name + "' || c"}});
}

// n as text, for the SQL of a fill.
inline std::string num(long long n) {
    return std::to_string(n);
}

}  // namespace vuk::bench

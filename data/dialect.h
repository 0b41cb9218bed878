#pragma once
// Statements are written as the screens document them, in SQL Server's
// dialect; this turns them into the engine's own SQL on tokens (never inside
// string literals). A construct that is not understood is an error, never a
// silent pass.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vuk::data {

enum class Engine { SQLite, PostgreSQL };

// A LIKE on a prefix-searchable column whose pattern is one "?".
struct PrefixTerm {
    QString column;       // as written, bare
    int param = -1;       // the "?" of the original, 0-based
    int placeholder = 0;  // the output placeholder that binds it, 1-based
    // SQLite: the text in `sql` that lets the column's index serve the
    // prefix, [from, to); a run whose pattern is better served without it
    // drops it (see the SQLite backend). Empty on PostgreSQL, whose planner
    // judges the bound pattern itself.
    int from = 0, to = 0;
};

struct Rewritten {
    QString sql;  // the engine's text, placeholders numbered ($n or ?n)
    // For each placeholder number of the output (1-based, index n-1), which
    // "?" of the original (0-based) it binds. Usually the identity; a
    // rewrite may use one "?" more than once.
    std::vector<int> paramMap;
    int originalParams = 0;
    bool isSelect = false;
    bool isWrite = false;   // INSERT, UPDATE, DELETE
    bool lockRead = false;  // WITH (UPDLOCK)
    bool bounded = false;   // SELECT TOP n: at most n rows
    // Set by the statement, never by the rewrite: the lock read waits a
    // bounded time for a held row instead of answering at once.
    bool lockWaits = false;
    std::vector<PrefixTerm> prefixes;
    // The text without the index ranges of the prefixes whose bit is clear
    // in `seek` (bit k: prefixes[k]).
    QString withRanges(unsigned seek) const;
};

struct DialectError {
    QString message;  // names the construct, e.g. "DATEADD no soportado"
};

// Tells the rewriter whether a column (by its name, any case) is declared
// prefix-searchable in the schema catalogue; such LIKEs get the form that
// the engine's index can serve.
using PrefixColumnFn = std::function<bool(const QString& column)>;

// Returns the rewritten statement, or the error text.
std::variant<Rewritten, DialectError> rewrite(const QString& sql, Engine engine,
                                              const PrefixColumnFn& prefixColumn = {});

// How a name is written in the engine's SQL: plain, or quoted in lower case
// when it is a reserved word on PostgreSQL. Used by the schema's DDL too.
QString identifier(const QString& name, Engine engine);

}  // namespace vuk::data

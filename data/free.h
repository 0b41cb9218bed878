#pragma once
// A free statement: text a person typed, run as typed in the engine's own
// SQL (never through the dialect rewriter, which serves the program's own
// statements), one statement at a time, with its column names and kinds and
// a block fetch: a cursor on PostgreSQL, stepping on SQLite.
//
// It runs on one of two connections:
//   - the reader, a connection of its own that the database keeps read-only:
//     on SQLite a second handle on the file, opened read-only, with
//     query_only, no attached databases and an authorizer that admits
//     reading only (and not the tables marked as credentials); on PostgreSQL
//     a login role with SELECT alone, member of no role, that may create
//     nothing (no schema, no temporary table, no large object), each query
//     in a READ ONLY transaction. Its queries call plain functions only
//     (unplainFunction), refused before they reach the engine;
//   - the program's own connection, where a query runs in a read-only
//     transaction too and a change runs in the caller's transaction; on
//     SQLite an authorizer admits what the workstations' role may do on
//     PostgreSQL: reads and row writes, no schema change, ATTACH or PRAGMA.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/dialect.h"
#include "data/schema.h"
#include "values/values.h"

namespace vuk::data {

class Database;

enum class FreeOutcome {
    Done,
    Several,       // the text holds a second statement
    Writes,        // it writes (or changes the schema or a setting) where only reading is admitted
    NotPermitted,  // it reads what this connection may not (a credential table)
    Function,      // it calls a function that is not a plain one (the reader's)
    Failed,        // any other error: error() holds the engine's text
};

struct FreeColumn {
    QString name;
    ColType type = ColType::Text;
    int width = 0;  // a text's characters, a number's digits (0: unknown)
    int scale = 0;
};

// Rows of a free statement as the engine gave them: each cell's bytes (or
// its number) kept, its Value made only when asked, the same Value a fetch
// into rows of values gives. A grid of the rows makes the cells it shows.
class FreeRows {
  public:
    int rows() const { return columns_.empty() ? 0 : int(cells_.size() / columns_.size()); }
    int columns() const { return int(columns_.size()); }
    Value value(int row, int column) const;
    // Whether value(row, column) is a number, mostly told without making it.
    bool isNumber(int row, int column) const;
    // Drops the rows from `rows` on.
    void truncate(int rows);

    // Filled by the engines: the statement's columns, then each row's
    // cells in turn, as the engine typed them.
    void take(const std::vector<FreeColumn>& columns) {
        if (columns_.empty()) columns_ = columns;
    }
    void reserve(int rows) {
        const size_t need = cells_.size() + size_t(rows) * columns_.size();
        if (cells_.capacity() < need) cells_.reserve(std::max(need, 2 * cells_.capacity()));
    }
    void addNull() { cells_.push_back(Cell{Kind::Null, 0, {0}}); }
    void addInteger(int64_t v) { cells_.push_back(Cell{Kind::Integer, 0, {v}}); }
    void addFloat(double v) {
        Cell c{Kind::Float, 0, {0}};
        c.real = v;
        cells_.push_back(c);
    }
    void addBlob() { cells_.push_back(Cell{Kind::Blob, 0, {0}}); }
    void addSqliteText(const char* p, int n) { addBytes(Kind::SqliteText, p, n); }
    void addPgText(const char* p, int n) { addBytes(Kind::PgText, p, n); }

  private:
    enum class Kind : uint8_t { Null, Integer, Float, Blob, SqliteText, PgText };
    struct Cell {
        Kind kind;
        uint32_t size;
        union {
            int64_t integer;
            double real;
            uint64_t at;  // in bytes_
        };
    };
    void addBytes(Kind k, const char* p, int n) {
        Cell c{k, uint32_t(n), {0}};
        c.at = bytes_.size();
        if (n > 0) bytes_.append(p, size_t(n));
        cells_.push_back(c);
    }
    std::vector<FreeColumn> columns_;
    std::vector<Cell> cells_;  // row after row
    std::string bytes_;
};

class FreeStatement {
  public:
    virtual ~FreeStatement();
    FreeStatement(const FreeStatement&) = delete;
    FreeStatement& operator=(const FreeStatement&) = delete;

    // The reader on the database of `url` (the program's connection's):
    // SQLite opens the same file read-only; PostgreSQL connects with
    // `readerUrl` and refuses a role that is not kept read-only. Null with
    // *error when it cannot be had.
    static std::unique_ptr<FreeStatement> reader(const QString& url, const QString& readerUrl,
                                                 QString* error);
    // On the program's own connection.
    static std::unique_ptr<FreeStatement> program(Database& db);

    // Runs a query that reads and writes nothing and keeps its result open
    // for fetch() until close(). A text that writes answers Writes and has
    // changed nothing.
    virtual FreeOutcome query(const QString& text) = 0;
    // Runs a change in the caller's transaction (program connection only);
    // rows it returns are not kept.
    virtual FreeOutcome change(const QString& text) = 0;

    // How long one run, or the fetch of one block, may work before the
    // engine stops it (0: no limit, the default).
    virtual void setTimeout(int ms) { timeoutMs_ = ms; }

    const std::vector<FreeColumn>& columns() const { return columns_; }
    // Appends up to n more rows of the open result; the number appended,
    // -1 on failure (error()).
    virtual int fetch(int n, std::vector<std::vector<Value>>* rows) = 0;
    // The same, the rows kept as the engine's bytes.
    virtual int fetch(int n, FreeRows* rows) = 0;
    bool atEnd() const { return atEnd_; }
    // Round trips (PostgreSQL) or blocks stepped (SQLite) so far: for tests.
    int blocksFetched() const { return blocks_; }
    // Ends the open result and its read transaction.
    virtual void close() = 0;
    const QString& error() const { return error_; }

    // The rows a block fetch reads at a time.
    static constexpr int kBlock = 100;

  protected:
    FreeStatement() = default;
    std::vector<FreeColumn> columns_;
    bool atEnd_ = true;
    int blocks_ = 0;
    int timeoutMs_ = 0;
    QString error_;
};

// Whether a text in PostgreSQL's SQL holds more than one statement: a ";"
// outside quotes, dollar quotes and comments with something but blanks and
// comments after it.
bool holdsSecondStatement(const QString& text);

// The first function a text calls, read as the engine reads it, that is not
// a plain one (arithmetic, text, dates, aggregates and windows, casts, the
// table functions that only make rows); empty when there is none. A name
// followed by "(" counts as a call unless it is a grouping word, a type or
// an alias after AS or "::", or a WITH list's name: an alias's columns
// written without AS read as a call.
QString unplainFunction(const QString& text, Engine e);
bool isPlainFunction(const QString& name);
// The names a text holds (quoted or not), as the engine resolves them.
QStringList namesIn(const QString& text, Engine e);

// The lines of a free statement's refusals.
QString plainOnlyMessage(const QString& function);
QString credentialMessage(const QString& table);
QString timedOutMessage(int ms);

}  // namespace vuk::data

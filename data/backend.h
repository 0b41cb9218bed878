#pragma once
// Engine side of the data layer: each engine gives a Backend (the native
// connection, transactions) and, per prepared statement, a Cursor (the native
// statement and its open result). Database and Statement hold the rules that
// are the same on every engine; only this header's classes touch the native
// APIs.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/database.h"
#include "data/schema.h"
#include "values/repeats.h"

namespace vuk::data {

// The day "yyyy-mm-dd" in the ten characters at `p`, as both engines store
// one, read in place; none when they are not a valid day.
inline std::optional<Date> isoDay(const char* p) {
    const auto digits = [p](int at, int count) {
        int v = 0;
        for (int k = at; k < at + count; ++k) {
            if (p[k] < '0' || p[k] > '9') return -1;
            v = v * 10 + (p[k] - '0');
        }
        return v;
    };
    if (p[4] != '-' || p[7] != '-') return std::nullopt;
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    const QDate q(y, m, d);
    if (!q.isValid()) return std::nullopt;
    return Date(q);
}

// One value of the current row as it arrived: PostgreSQL sends everything as
// text; SQLite keeps its storage classes.
struct Cell {
    enum Kind : uint8_t { Null, Int, Real, Str };
    Kind kind = Null;
    int64_t i = 0;
    double d = 0;
    std::string_view s;  // UTF-8, valid until the next fetch
};

// A cell as text, its trailing blanks left out.
QString fromCell(const Cell& x);

class Cursor {
  public:
    Cursor(Database& db, const QString& name, const Rewritten& rw)
        : db_(db), name_(name), rw_(rw) {}
    virtual ~Cursor() = default;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Native preparation; false with error() set. Tried again before a run
    // while it has not succeeded (a table created later).
    virtual bool prepare() = 0;
    bool prepared() const { return prepared_; }

    // Runs the statement with the values of the output placeholders in order.
    // A read answers kRow / kNoMoreRows / kHeld; a write kRow / kDuplicate;
    // both kFailed with error() set.
    virtual int run(const std::vector<const Value*>& params, int fetchSize) = 0;
    virtual int next() = 0;  // kRow, kNoMoreRows or kFailed
    // The engine's plan for a run with these values and this fetch size, as
    // the run would be made (a block read's cursor, a whole read's plain
    // statement), one line a step; false with error() set.
    virtual bool plan(const std::vector<const Value*>& params, int fetchSize,
                      QStringList* lines) = 0;
    // The engine's text of the last run.
    virtual QString ranText() const { return rw_.sql; }
    // At most this many rows will be read of a run (0: all of them).
    void setRowLimit(int n) { rowLimit_ = n; }
    // The next run will be read to its end (a report), not browsed.
    void setReadsToEnd(bool b) { readsToEnd_ = b; }
    virtual void close() = 0;  // ends the open result
    // The open transaction ended (commit or rollback), or was rolled back to
    // the savepoint of nesting `depth`: results that lived in it are gone.
    virtual void transactionEnded() {}
    virtual void rolledBackTo(int /*depth*/) {}

    virtual bool hasRow() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int c) const = 0;
    virtual Cell cell(int c) const = 0;
    // The type of the column as the engine declares it in this result, for
    // values that the catalogue does not type.
    virtual ColType arrivedType(int c) const = 0;

    // A column's texts and dates that come again (a sorted report's group
    // keys, a grid's few codes, a look-up's answer run after run) take the
    // string or date an earlier row made from the same bytes; a column
    // whose values rarely come again stops looking. It saves making a
    // string a cell: measured, a fifth to a third of the reload of the
    // grids whose LOAD asks for names (the order book, the annotations).
    struct Recent {
        std::string bytes;
        Text text;
    };
    struct Repeats {
        // Room for kTexts, made at the column's first text: most columns
        // read through a statement are numbers and dates.
        static constexpr int kTexts = 16;
        std::vector<Recent> texts;
        uint8_t filled = 0, next = 0;
        RepeatOdds odds;
        char dateBytes[10] = {};
        Date date;
        bool hasDate = false;
    };
    Repeats* repeats(int c) {
        if (c < 0 || c >= 4096) return nullptr;
        if (size_t(c) >= repeats_.size()) repeats_.resize(size_t(c) + 1);
        return &repeats_[size_t(c)];
    }

    int rowsAffected() const { return rowsAffected_; }
    // Rows the engine sent over in the last run, read or not yet; -1 where
    // rows are only stepped as they are asked for.
    virtual int rowsReceived() const { return -1; }
    const QString& error() const { return error_; }

  protected:
    bool inTx() const { return db_.inTx_; }
    int txDepth() const { return db_.txDepth_; }
    // A lock read outside a transaction opened one on the engine.
    void openedTransaction() {
        db_.inTx_ = true;
        ++db_.txGen_;
    }
    // ... and the engine rolled it back again (the row was held).
    void closedTransaction() { db_.transactionEnded(); }

    Database& db_;
    QString name_;
    const Rewritten& rw_;
    bool prepared_ = false;
    int rowLimit_ = 0;
    bool readsToEnd_ = false;
    int rowsAffected_ = 0;
    QString error_;
    std::vector<Repeats> repeats_;
};

class Backend {
  public:
    explicit Backend(Database& db) : db_(db) {}
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    virtual std::unique_ptr<Cursor> makeCursor(const QString& name, const Rewritten& rw) = 0;
    virtual bool exec(const QString& sql) = 0;  // engine SQL, no rows
    virtual bool begin() = 0;
    virtual bool commit() = 0;  // false when the transaction did not commit
    virtual bool rollback() = 0;
    // Releases native statements before the connection closes.
    virtual void shutdown() {}
    // Whether the connection is still there, as far as can be told without
    // a round trip (a server that closed it has said so on the socket).
    virtual bool connected() { return !lost_; }
    // After a failure: whether the connection went with it.
    virtual bool lost() const { return lost_; }
    // How long a waiting lock read or a plain write waits for a held row.
    virtual bool setLockWait(int ms) = 0;

    const QString& error() const { return error_; }
    // The engine's own connection (a sqlite3*, a PGconn*).
    virtual void* handle() const = 0;
    // Said before each round trip to the server (Database::roundTrips).
    void roundTrip() { db_.roundTrip(); }

  protected:
    Database& db_;
    QString error_;
    bool lost_ = false;
};

std::unique_ptr<Backend> makeSqliteBackend(Database& db, void* handle, QString* error);
// The functions and the collation every SQLite handle of the program's
// statements needs (LIKE as the screens compare, VUKCI), on a sqlite3*.
bool addSqliteFunctions(void* handle, QString* error);
// Takes over the PGconn*, which it ends.
std::unique_ptr<Backend> makePgBackend(Database& db, void* handle, QString* error);
// The settings a PostgreSQL session of the program starts with, as the
// `options` of its connection: no round trip of their own.
const char* pgSessionOptions();

// The message for a write that waited for another workstation too long.
QString busyMessage();
// The message for a write that found no room on the disk, on every engine.
QString diskFullMessage();

}  // namespace vuk::data

#pragma once
// The program's one connection. Statements are prepared once by name, take
// typed parameters and answer with the fetch status the screens test:
//   0 a row, 101 no (more) rows, 103 the row is held by another workstation.
// Writes answer 0 done, 1 the key exists, -1 any other failure.
//
// Transactions: a lock read (WITH (UPDLOCK)) or begin() opens one; commit()
// closes it. A write made while none is open commits at once. Statements
// that may fail on purpose (a duplicate key, a held row) run inside a
// savepoint, so the rest of an open transaction survives them.
//
// A lost connection (the server restarted, the file gone) is said once
// through the notice and made again; the named statements are prepared again
// on the new one. A read outside a transaction then runs again; a transaction
// that was open is lost: every statement fails until its owner ends it, and
// its commit fails. Nothing of it is replayed.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/dialect.h"
#include "data/schema.h"
#include "values/values.h"

namespace vuk::data {

enum : int {
    kRow = 0,
    kNoMoreRows = 101,
    kHeld = 103,
    kDuplicate = 1,
    kFailed = -1,
};

inline constexpr const char* kHeldMessage = "Registro reservado por otro";
// A value refused before anything reaches the engine.
inline constexpr const char* kNulInText =
    "Un texto contiene el carácter nulo (código 0), que no se puede grabar";
inline constexpr const char* kConnectionLost = "Se perdió la conexión con la base de datos";
inline constexpr const char* kTransactionLost =
    "Se perdió la conexión con la base de datos: la operación en curso no se grabó";
// How long the short internal locks of a business operation wait for a row
// another workstation holds, and a plain write for a held row.
inline constexpr int kLockWaitMs = 2000;

class Database;
class Backend;
class Cursor;
class Page;

class Statement {
  public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& name() const { return name_; }
    const QString& text() const { return text_; }
    bool ok() const { return error_.isEmpty() || status_ != kFailed; }
    const Rewritten& rewritten() const { return rw_; }

    // Parameters in the order of the "?"s of the text, 0-based. A text is
    // bound right-trimmed; a number exactly; a date as a date.
    Statement& bind(int index, const Value& v);
    Statement& bindAll(const std::vector<Value>& values);
    // The values bound now, in the order of the "?"s (tests make rows the
    // statement returns from them).
    const std::vector<Value>& bound() const { return params_; }
    // Rows read per round trip. 0 (the default) reads the whole result at once,
    // for statements whose rows are bounded (a key read, a grid's 10,001);
    // a positive size reads through a server-side cursor in blocks.
    Statement& setFetchSize(int rows);
    int fetchSize() const { return fetchSize_; }
    // Every run is read to its end (a report), not browsed: the engine
    // plans it as a whole read instead of for its first rows, and may send
    // its rows as they are made instead of in blocks asked for.
    Statement& setReadsToEnd(bool b = true) { return readsToEnd_ = b, *this; }
    bool readsToEnd() const { return readsToEnd_; }
    // The last run was read to its end (its last fetch answered 101), not
    // closed before: a block read that is should be marked setReadsToEnd.
    bool wasReadToEnd() const { return readToEnd_; }
    // At most n rows per run (0: no limit). PostgreSQL gets the limit in the
    // text, so a read of the whole result brings only those rows over; other
    // engines step lazily and simply stop.
    Statement& setRowLimit(int n);
    int rowLimit() const { return rowLimit_; }
    // A lock read that waits up to kLockWaitMs for a row another workstation
    // holds, then fails naming the row: for the short internal locks of a
    // business operation (a number series, a posting's re-read of its own
    // document). Without it a held row answers kHeld at once, as a person's
    // key read must.
    Statement& waitForLock();
    bool waitsForLock() const { return waits_; }

    int fetchFirst();  // runs the statement; status of its first row
    int fetchNext();
    int execute();  // runs a statement that returns no rows
    int status() const { return status_; }
    int rowsAffected() const { return rowsAffected_; }
    // Rows the engine brought over in the last run (on an engine that steps
    // lazily, the rows given): what a load cost, for tests and diagnostics.
    int rowsReceived() const;
    // Ends the open result now (a cursor is closed on the server).
    void close();
    // The caller no longer needs the open result: it is ended now, so it
    // holds nothing on the server or in the file.
    void markClosable() { close(); }

    // The current row, after a fetch that gave 0.
    int columnCount() const;
    QString columnName(int c) const;
    bool isNull(int c) const;
    QString str(int c) const;           // text, right-trimmed
    Text text(int c, int width) const;  // padded to width
    // The same, written into `room` (a text this read replaces) when nothing
    // else holds it and it is large enough: a reload reuses its strings.
    Text text(int c, int width, QString&& room) const;
    Num num(int c, int decimals) const;  // exact; rounded to decimals
    int64_t integer(int c) const;
    Date date(int c) const;  // the empty date for NULL or the empty date
    // Typed by the catalogue's column of the same name, or by what arrived.
    Value value(int c) const;

    QString lastError() const { return error_; }

    // The engine's text of the last run: the rewritten text, on SQLite less
    // the index ranges of the prefix filters that run left out.
    QString ranText() const;
    // The plan the engine makes for a run with the values bound now, one
    // line a step (what EXPLAIN QUERY PLAN or EXPLAIN says): for tests and
    // diagnostics. Empty with lastError() set when it cannot be had.
    QStringList plan();

  private:
    friend class Database;
    Statement(Database* db, QString name, QString text);
    // The values of the engine's placeholders in order; false with the error set.
    bool mapParams(std::vector<const Value*>* mapped);
    int run();
    int failed(const QString& error);
    // Which row a waiting lock read (or a write) found busy: its table and
    // key values; and the line that says so.
    QString busyRow() const;
    QString heldMessage() const;

    Database* db_;
    QString name_;
    QString text_;
    Rewritten rw_;
    std::vector<Value> params_;
    int fetchSize_ = 0;
    bool readsToEnd_ = false;
    bool readToEnd_ = false;
    int rowLimit_ = 0;
    int fetched_ = 0;  // rows given in this run, for the row limit
    QString baseSql_;  // the engine's text before a row limit
    int status_ = kRow;
    int rowsAffected_ = 0;
    QString error_;
    std::unique_ptr<Cursor> cursor_;
    // value()'s reading of each result column, looked up in the catalogue
    // once for the statement (its text and so its columns never change),
    // not at every run: a key read runs once for every row of a grid.
    struct Reading {
        bool known = false, declared = false;
        ColType type = ColType::Text;
        int digits = 0, scale = 0;
    };
    mutable std::vector<Reading> readings_;
    bool broken_ = false;  // its text could not be rewritten: every call fails
    bool hasResult_ = false;
    bool waits_ = false;
};

class Database {
  public:
    ~Database();

    // "sqlite:FILE", a plain file path, or "postgresql://user:pw@host:port/db"
    // (host may be a socket directory: "postgresql:///db?host=/tmp/x").
    // Each open makes its own connection: two opens in one process act as two
    // workstations.
    static std::unique_ptr<Database> open(const QString& url, QString* error);

    Engine engine() const { return engine_; }
    const QString& url() const { return url_; }
    // The engine's own connection of the moment (a sqlite3*, a PGconn*),
    // for the free statements run on it; it changes when it is made again.
    void* nativeHandle() const;

    // Prepared once by name; later calls with the same name return the same
    // statement (its text must be the same). A text that cannot be rewritten
    // gives a statement whose every call fails with that error and the name.
    Statement& prepare(const QString& name, const QString& text);
    bool isPrepared(const QString& name) const;
    Statement* find(const QString& name);
    // Every name prepared so far: for tests that look at each statement a
    // program ran (its plan with the values of its last run).
    QStringList statementNames() const;
    // Tells this Database from every other of the process, also from one
    // opened later at the same address.
    uint64_t serial() const { return serial_; }

    // One-shot statement in the engine's own SQL, outside the catalogue of
    // named statements (DDL and housekeeping). Returns false and sets the error.
    bool execRaw(const QString& engineSql);
    // The same for a query in the engine's SQL: every row, each value as text
    // (right-trimmed). For the catalogue's look at the database and for
    // diagnostics, never for the screens' statements.
    bool queryRaw(const QString& engineSql, std::vector<QStringList>* rows);

    bool inTransaction() const { return inTx_; }
    bool begin();   // opens a transaction unless one is open
    bool commit();  // closes the open one, if any; true when nothing failed
    void rollback();
    QString lastError() const { return error_; }

    Backend& backend() { return *backend_; }

    // A short transaction of its own, never held for a person: a number
    // drawn from a series, a guard read under lock. `body` runs on the
    // connection it is handed, its first statement a lock read, and what it
    // did is committed when it answers true. With no transaction open, or
    // inside a business operation (a Transaction this connection began), it
    // runs here: committed at once, or as part of that operation, all or
    // nothing. Inside any other transaction (a record screen's, open
    // while the clerk types) it runs, on PostgreSQL, on a second connection
    // of the same database and commits at once, so nobody waits for the
    // clerk; `undo`, when given, then runs in a short transaction of its own
    // if that open transaction is rolled back, to give back what was drawn
    // for it. SQLite's open transaction already holds the whole file: there
    // it runs inside it. False when the body answered false (nothing of it
    // kept) or its commit failed (lastError()).
    bool ownTransaction(const std::function<bool(Database&)>& body,
                        std::function<void(Database&)> undo = {});

    // How long a waiting lock read (and a plain write) waits for a row
    // another workstation holds; kLockWaitMs unless changed.
    bool setLockWait(int ms);
    int lockWait() const { return lockWaitMs_; }

    // Hears, once per loss, that the connection was lost and whether it was
    // made again (the error window; nobody by default).
    void setNotice(std::function<void(const QString&)> notice) { notice_ = std::move(notice); }
    // Makes sure the connection is there, making it again when it was lost
    // (a screen about to write on locks it read earlier); false when it
    // cannot be made, with lastError().
    bool checkConnection();
    // Counts the connections this Database has made: a lock taken under an
    // earlier one is gone.
    int connectionNumber() const { return connectionNumber_; }
    // A transaction was open when the connection was lost: its owner must
    // end it (commit fails, rollback forgets it).
    bool transactionLost() const { return txLost_; }

    // Round trips to the server since the open or the last reset: every
    // statement run, block read (FETCH), preparation, plan and transaction
    // or session command, on every connection of this Database (a whole
    // read's second one too). SQLite has no server: there each statement run
    // and each command counts, but a look-up's reads while a page is served
    // count once a page, as the page's one read they stand for. For tests
    // and benchmarks that bound what a load sends.
    int64_t roundTrips() const { return roundTrips_; }
    void resetRoundTrips() { roundTrips_ = 0; }
    // A test hook: every round trip first waits this long, as a workstation
    // far from its server would (about 1 ms over a city network, 30 ms from
    // a branch over a WAN). None unless set, or unless the environment's
    // VUK_ROUND_TRIP_DELAY_MS (milliseconds, fractions allowed) says so when
    // the Database opens.
    void setRoundTripDelay(std::chrono::microseconds delay) { tripDelay_ = delay; }
    std::chrono::microseconds roundTripDelay() const { return tripDelay_; }

    // The page of rows a grid or a report is loading now, for the look-ups
    // run once per row of it (data/keyread.h); null while none is.
    const Page* page() const { return page_; }
    // Changes with every page begun or ended and every write: what a
    // page's look-ups read for it holds while it stays the same.
    uint64_t pageGeneration() const { return pageGen_; }

  private:
    friend class Statement;
    friend class Cursor;
    friend class Backend;
    friend class Transaction;
    friend class ServingPage;
    friend class KeyRead;
    Database() = default;
    // Before each round trip: counted, and the test delay waited.
    void roundTrip();
    // The open transaction ended: results that lived in it are gone.
    void transactionEnded();
    void rolledBackTo(int depth);
    // The open transaction is gone without its commit: what was drawn for
    // it on the second connection is given back.
    void undoDraws();
    // Before a statement: false with *error when it must not run (a lost
    // transaction, no connection).
    bool ready(QString* error);
    // The connection went: the open transaction is lost, a new connection is
    // made and the loss said once.
    void connectionLost();
    bool reconnect(QString* error);

    Engine engine_ = Engine::SQLite;
    uint64_t serial_ = 0;
    QString url_;
    QString connName_;
    std::unique_ptr<Backend> backend_;
    std::unordered_map<QString, std::unique_ptr<Statement>> stmts_;
    bool inTx_ = false;
    bool opTx_ = false;  // the open transaction is a Transaction's (a business operation)
    int savepointSeq_ = 0;
    int txDepth_ = 0;  // nested Transactions open, each a savepoint
    int txGen_ = 0;    // counts transactions, so a Transaction knows its own
    QString error_;
    std::function<void(const QString&)> notice_;
    int connectionNumber_ = 1;
    int lockWaitMs_ = kLockWaitMs;
    bool txLost_ = false;
    bool down_ = false;  // lost and not made again yet
    QString downWhy_;
    int64_t roundTrips_ = 0;
    bool uncounted_ = false;  // a look-up's later reads of a page on SQLite (data/keyread.h)
    std::chrono::microseconds tripDelay_{0};
    const Page* page_ = nullptr;
    uint64_t pageGen_ = 0;
    // PostgreSQL: the connection short transactions run on while this one
    // holds a transaction for a person; opened at the first need.
    std::unique_ptr<Database> aside_;
    std::vector<std::function<void(Database&)>> undos_;
};

// A named statement its caller keeps, for the reads that run once for every
// row of a grid: found by name only on a Database other than last time's.
class Prepared {
  public:
    Prepared(QString name, QString text) : name_(std::move(name)), text_(std::move(text)) {}
    Statement& in(Database& db) {
        if (db.serial() != serial_ || !st_) {
            st_ = &db.prepare(name_, text_);
            serial_ = db.serial();
        }
        return *st_;
    }

  private:
    QString name_, text_;
    uint64_t serial_ = 0;
    Statement* st_ = nullptr;
};

// A business operation that writes several rows: all of it or none of it.
// Joins an open transaction (then the outer commit point decides).
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();  // rolls back unless committed
    bool commit();
    bool joined() const { return joined_; }

  private:
    Database& db_;
    bool joined_ = false;
    bool done_ = false;
    bool ok_ = true;
    int gen_ = 0;
    int depth_ = 0;
    QString savepoint_;
};

}  // namespace vuk::data

#pragma once
// The look-ups run once for every row of a grid or a report (a depot's
// branch, a customer's name, a product's price in force) cost one statement
// a row, and on a server each statement a round trip. While a page of rows
// is being loaded its loader serves it (ServingPage): a KeyRead asked for the
// key of the row being loaded reads the rows of every key the page holds in
// the same place in one statement, and answers the rows after it from what
// that read; any other answer it gives is kept while the page lasts. The
// loader knows nothing of the look-ups, nor they of it:
//
//   static data::KeyRead branch("pgetsude_read",
//                               data::KeySql::table("DEPOSI", {"Cod_deposi"}, {"SucuCod"}));
//   const data::Row* row = branch.find(db, depot);  // null: no such depot
//
//   data::RowsPage page;                             // the loader's side
//   data::ServingPage serving(db, page);
//   ... page.rows = the next rows read; for each: page.current = k; load row k
//
// Every answer is the one the look-up's own statement would give for that
// key, read while the page is loaded; what a page read is dropped when the
// page ends and at any write, so nothing is answered from rows older than
// the page.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/database.h"
#include "data/schema.h"

namespace vuk::data {

using Row = std::vector<Value>;

// Whether two values are the same key as the engines compare one: numbers
// by value, texts less their trailing blanks, dates by day.
bool sameKey(const Value& a, const Value& b);

// The rows being loaded, as look-ups ask about them.
class Page {
  public:
    virtual ~Page() = default;
    // The keys like `key` among the page's rows from the current one on:
    // each part of it the current row holds is taken from where it stands in
    // each row (every column holding it, for a key of one part); a part it
    // does not hold stays as it is. None when the row holds no part of it.
    virtual void keysLike(const Row& key, std::vector<Row>* keys) const = 0;
};

// The standard page: rows of values, one of them current.
class RowsPage : public Page {
  public:
    std::vector<Row> rows;
    size_t current = 0;
    void keysLike(const Row& key, std::vector<Row>* keys) const override;
};

// While it lives, `page` is the page `db`'s look-ups are served for.
class ServingPage {
  public:
    ServingPage(Database& db, const Page& page);
    ~ServingPage();
    ServingPage(const ServingPage&) = delete;
    ServingPage& operator=(const ServingPage&) = delete;

  private:
    Database& db_;
    const Page* prev_;
};

// What a look-up reads: SELECT columns FROM from WHERE (where) AND key1 = ?
// AND key2 = ? ... ORDER BY orderBy, its first row.
struct KeySql {
    QString from;         // "[DEPOSI] WITH (NOLOCK)", or tables joined
    QStringList keys;     // the key's expressions: "[Cod_deposi]", "T2.[CarpNro]"
    QStringList columns;  // what its row gives
    QString where;        // the other tests, the same for every key (may take "?"s)
    QString orderBy;      // which row a key several rows hold gives first
    // One table's row by its key columns.
    static KeySql table(const QString& table, const QStringList& keys, const QStringList& columns,
                        const QString& orderBy = {});
};

class KeyRead {
  public:
    // What a key gives: its first row (the default) or all its rows in order.
    enum class Rows { First, All };
    KeyRead(QString name, KeySql sql, Rows rows = Rows::First);
    ~KeyRead();
    KeyRead(const KeyRead&) = delete;
    KeyRead& operator=(const KeyRead&) = delete;

    // The row of the key: its columns' values, typed by the catalogue (a
    // text at its width), valid until the next find. `values`: those of
    // the "?"s of `where`. Null when no row has the key, or when the read
    // failed (error() says so).
    const Row* find(Database& db, const Row& key, const Row& values = {});
    const Row* find(Database& db, const Value& key);
    // Every row of the key, in the order of orderBy (a KeyRead of Rows::All;
    // of Rows::First, its first only); empty when none.
    const std::vector<Row>& findAll(Database& db, const Row& key, const Row& values = {});
    const QString& error() const { return error_; }
    const QString& name() const { return name_; }

  private:
    // The rows of the key read by its own statement into last_; false when it failed.
    bool single(Database& db, const Row& key, const Row& values);
    // Reads the keys not known yet, grouped by the parts that stay the same
    // and in blocks of a few hundred: false when a read failed.
    bool serve(Database& db, const std::vector<Row>& keys, const Row& values);
    Statement& block(Database& db, size_t varying, size_t size);
    // The key of `key` with `values` into `out` (see appendKey).
    void keyOf(const Row& key, const Row& values, QString* out) const;
    // Where a key's rows are, found or read: null when the read failed.
    const std::vector<Row>* rowsOf(Database& db, const Row& key, const Row& values);

    QString name_;
    KeySql sql_;
    Rows mode_;
    int whereParams_ = 0;
    std::unique_ptr<Prepared> one_;
    std::unordered_map<QString, std::unique_ptr<Prepared>> blocks_;
    mutable std::vector<std::optional<ColType>> keyKinds_;
    // What the page's reads found, by key: an index in rows_ (empty for none).
    std::unordered_map<QString, size_t> known_;
    std::vector<std::vector<Row>> rows_;
    uint64_t knownDb_ = 0, knownGen_ = 0;
    bool pageRead_ = false;  // SQLite: this page's reads counted
    // The last key a page's find asked, and where its rows are.
    static constexpr size_t kNone = size_t(-1);
    Row lastKey_, lastValues_;
    size_t lastAt_ = kNone;
    std::vector<Row> last_;
    QString probe_;  // the key looked for, its room kept from row to row
    QString error_;
};

// Up to `rows` rows of a statement standing on a row (`status` kRow, after
// fetchFirst or fetchNext) go into `page`, each row's values by column
// (typed by the catalogue); the statement is left on the row after them.
// Returns the status of that fetch: a loop over a statement's rows that runs
// look-ups reads it a page at a time and serves each page to them.
int readPage(Statement& st, int status, RowsPage* page, size_t rows);

// A pass over a statement's rows a page at a time, for a loop that runs
// look-ups for each row and gives back what it made between pages (a
// report's fill): it serves `page` (ServingPage) while it walks its rows.
class PagedRows {
  public:
    explicit PagedRows(size_t rows) : rows_(rows) {}
    // The next page of `st`, run with `params` at the first: false when no
    // row is left or the read failed (failed(), the error in `st`); the
    // next call then runs it again.
    bool next(Statement& st, const std::vector<Value>& params);
    bool failed() const { return failed_; }
    void restart() { started_ = false; }
    RowsPage page;

  private:
    size_t rows_;
    bool started_ = false, failed_ = false;
    int status_ = kNoMoreRows;
};

}  // namespace vuk::data

#pragma once
// Databases for tests: each test gets a new, empty database of the engine
// under test (VUK_TEST_ENGINE=sqlite, the default, or pg), and can open it
// again as a second workstation.
//
//   TEST(Foo, Bar) {
//       VUK_SKIP_WITHOUT_ENGINE();
//       QString url;
//       auto db = vuk::test::freshDatabase(&url);
//       auto other = vuk::test::openAgain(url);
//   }
//
// or derive the fixture from vuk::test::DatabaseTest, which does the same in
// SetUp and gives db and url.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/database.h"

namespace vuk::test {

// VUK_TEST_ENGINE=pg.
bool usingPg();
// Whether the engine under test can be reached: always for SQLite; for
// PostgreSQL when VUK_TEST_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKET_DIR
bool engineAvailable();

data::Engine engine();

// A new empty database: SQLite, a file in a temporary directory kept for the
// whole test run; PostgreSQL, a database created on the VUK_TEST_PG server
// and dropped when the test program ends. Fails the test (and returns
// nullptr) when it cannot.
std::unique_ptr<data::Database> freshDatabase(QString* url = nullptr);

// A second connection to the same database: another workstation.
std::unique_ptr<data::Database> openAgain(const QString& url);

// The plan the engine makes for a statement prepared on `db`, with these
// values (SQL literals, one per "?" of the statement as written) in place of
// its parameters, one line a step. On PostgreSQL each of `pgOff`
// ("seqscan", ...) is turned off first, so a planner that may choose between
// an index and a scan uses what it has.
QString planOf(data::Database& db, const QString& statement, const QStringList& values,
               const QStringList& pgOff = {});
// The plan of a statement prepared on `db` with the values bound at its last
// run, lower-cased, one line a step. On PostgreSQL sequential scans are off
// while it is made, so on a small table the planner uses the indexes it
// would use on a large one.
QString planOfLastRun(data::Database& db, const QString& statement);
// Whether a plan reads the whole of one of these tables (names or aliases,
// lower case): SQLite's "SCAN t" without an index, PostgreSQL's "Seq Scan".
bool scansWhole(const QString& plan, const QStringList& tables);

// PostgreSQL only. A role of the test server named for this run, dropped
// when the test program ends (after its databases); `options` as CREATE
// ROLE takes them ("LOGIN", "NOLOGIN IN ROLE x"). Empty when it failed.
QString createRole(const QString& suffix, const QString& options);
// A new empty database owned by that role, or the URL of the database of
// `url` connecting as another role.
QString databaseOwnedBy(const QString& owner);
QString connectingAs(const QString& url, const QString& role);

// data::ensureSchema on a database freshDatabase() made, once the programs
// are registered. Making the schema is most of a screen test's set-up: the
// first test of a test program makes it and keeps a copy; each test after
// starts from that copy (`db` opened again, so before anything holds it),
// which ensureSchema completes.
QString withSchema(std::unique_ptr<data::Database>& db, const QString& url);

// Drops a database freshDatabase() made (SQLite: deletes its files), once
// nothing holds it: a test program's databases would otherwise fill the
// disk before it ends.
void dropDatabase(const QString& url);

// One statement with its values, as a fixture fills or reads its tables
// (prepared under its own text). execSql fails the test, naming the
// statement and the engine's error, unless it ran, and returns what
// execute() did; scalarOf gives the first column of the first row as text,
// `none` when there is no row; amountOf the same as an exact amount ("" when
// none).
int execSql(data::Database& db, const QString& sql, const std::vector<Value>& params = {});
QString scalarOf(data::Database& db, const QString& sql, const std::vector<Value>& params = {},
                 const QString& none = {});
QString amountOf(data::Database& db, const QString& sql, const std::vector<Value>& params = {},
                 int decimals = 2);

// Fast fills in one statement, in the engine's SQL. `insertSelect` is
// "INSERT INTO T (a, b) SELECT <values of i>": it is given the rows i = 1..n.
QString insertRows(data::Engine e, const QString& insertSelect, int n);
// The day `days` (SQL of i) days after `from`, as a value of a date column.
QString dayAfter(data::Engine e, const Date& from, const QString& days);

class DatabaseTest : public ::testing::Test {
  protected:
    ~DatabaseTest() override;
    void SetUp() override;
    std::unique_ptr<data::Database> db;
    QString url;
};

}  // namespace vuk::test

// Skips the test when PostgreSQL is asked for and no server is given.
#define VUK_SKIP_WITHOUT_ENGINE()                                                  \
    do {                                                                           \
        if (!::vuk::test::engineAvailable())                                       \
            GTEST_SKIP() << "VUK_TEST_ENGINE=pg needs VUK_TEST_PG (a server URL)"; \
    } while (0)

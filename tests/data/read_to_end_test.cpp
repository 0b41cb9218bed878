// A read that is read to its end (a report's) gives every row whatever runs
// between its rows: key reads, writes that commit at once, another such
// read; left before its end, it can run again at once; inside a transaction
// it sees the transaction's own writes; a read that fails leaves the
// connection usable. On PostgreSQL such a read runs as one plain statement
// beside the program's connection.

#include <gtest/gtest.h>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

constexpr int kRows = 2'000;

class ReadToEndTest : public DataTest {
  protected:
    void fill() override { articles(kRows); }

    Statement& report(const char* name = "re.all") {
        Statement& s = db->prepare(QString::fromLatin1(name),
                                   "SELECT [DArCod], [DArNom] FROM [DTART] WITH (NOLOCK) WHERE "
                                   "[DArCod] <= ? ORDER BY [DArCod]");
        s.setFetchSize(50).setReadsToEnd();
        return s;
    }
    std::vector<int> readAll(Statement& s, int upTo = 1'000'000) {
        std::vector<int> out;
        for (int r = s.bind(0, upTo).fetchFirst(); r == kRow; r = s.fetchNext())
            out.push_back(int(s.integer(0)));
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        return out;
    }
    static std::vector<int> upTo(int n) {
        std::vector<int> v(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) v[size_t(k)] = k + 1;
        return v;
    }
};

TEST_F(ReadToEndTest, EveryRowWithKeyReadsWritesAndAnotherReadBetween) {
    Statement& s = report();
    Statement& key =
        db->prepare("re.key", "SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    std::vector<int> got;
    int inner = 0;
    for (int r = s.bind(0, 1'000'000).fetchFirst(); r == kRow; r = s.fetchNext()) {
        const int code = int(s.integer(0));
        got.push_back(code);
        if (code > kRows) continue;  // written while it read
        ASSERT_EQ(s.str(1), QStringLiteral("NOMBRE %1").arg(code));
        ASSERT_EQ(key.bind(0, code).fetchFirst(), kRow) << key.lastError().toStdString();
        ASSERT_EQ(key.str(0), QStringLiteral("NOMBRE %1").arg(code));
        if (code % 500 == 0) {
            // Committed at once, after the read began.
            insert(*db, 100'000 + code);
            Statement& other = report("re.inner");
            inner = int(readAll(other, 100).size());
            ASSERT_EQ(inner, 100);
        }
    }
    ASSERT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
    // What was there when the read began, in order (SQLite may also give
    // rows written while it read).
    ASSERT_GE(got.size(), size_t(kRows));
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + kRows), upTo(kRows));
    if (db->engine() == Engine::PostgreSQL) {
        EXPECT_EQ(got.size(), size_t(kRows));
    }
    // The writes made between its rows are there.
    EXPECT_EQ(readAll(s).size(), size_t(kRows + 4));
}

TEST_F(ReadToEndTest, LeftBeforeItsEndItRunsAgainAtOnce) {
    Statement& s = report();
    for (int left : {1, 10, 1'500}) {
        SCOPED_TRACE(left);
        int n = 0;
        for (int r = s.bind(0, 1'000'000).fetchFirst(); r == kRow && n < left; r = s.fetchNext())
            ++n;
        EXPECT_EQ(n, left);
        s.close();
        EXPECT_EQ(readAll(s), upTo(kRows));
        // Run again while a row is read, without a close.
        ASSERT_EQ(s.bind(0, 1'000'000).fetchFirst(), kRow);
        EXPECT_EQ(readAll(report("re.other"), 30), upTo(30));
        EXPECT_EQ(readAll(s, 40), upTo(40));
    }
}

TEST_F(ReadToEndTest, InsideATransactionItSeesTheTransactionsWrites) {
    Statement& s = report();
    ASSERT_TRUE(db->begin());
    insert(*db, 5'000);
    std::vector<int> want = upTo(kRows);
    want.push_back(5'000);
    EXPECT_EQ(readAll(s), want);
    db->rollback();
    EXPECT_EQ(readAll(s), upTo(kRows));
}

TEST_F(ReadToEndTest, AFailedReadLeavesTheConnectionUsable) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "SQLite divides by zero into NULL";
    Statement& bad = db->prepare("re.bad",
                                 "SELECT [DArCod], 1 / ([DArCod] - 1500) FROM [DTART] WITH "
                                 "(NOLOCK) ORDER BY [DArCod]");
    bad.setFetchSize(50).setReadsToEnd();
    int r = bad.fetchFirst();
    while (r == kRow) r = bad.fetchNext();
    EXPECT_EQ(r, kFailed);
    EXPECT_FALSE(bad.lastError().isEmpty());
    EXPECT_EQ(readAll(report()), upTo(kRows));
    EXPECT_EQ(codes(*db), upTo(kRows));
}

// The connection beside the program's starts as the program's did and is
// given what the session set since: here a search path that finds another
// table of the same name, read alike on both connections.
TEST_F(ReadToEndTest, BesideTheProgramsConnectionItRunsUnderWhatTheSessionSet) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "one connection on SQLite";
    ASSERT_TRUE(db->execRaw("CREATE SCHEMA otra"));
    ASSERT_TRUE(db->execRaw("CREATE TABLE otra.dtart (darcod integer, darnom varchar(30))"));
    ASSERT_TRUE(db->execRaw("INSERT INTO otra.dtart VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
    ASSERT_TRUE(db->execRaw("SET search_path = otra"));
    EXPECT_EQ(readAll(report()), upTo(3));
    EXPECT_EQ(codes(*db), upTo(3));
}

}  // namespace
}  // namespace vuk::data::testing

// The round trips a Database counts: a statement run is one, a block read
// one more per block whatever its rows, stepping through a block none; the
// count is reset at will; the test delay is waited before each one.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

constexpr int kRows = 2'000;

class RoundTripTest : public DataTest {
  protected:
    void fill() override { articles(kRows); }
    bool pg() const { return db->engine() == Engine::PostgreSQL; }

    Statement& key() {
        return db->prepare("rt.key",
                           "SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    }
    // The round trips of reading the first `upTo` codes in blocks of 50.
    int64_t blockRead(int upTo) {
        Statement& s = db->prepare("rt.block",
                                   "SELECT [DArCod], [DArNom] FROM [DTART] WITH (NOLOCK) WHERE "
                                   "[DArCod] <= ? ORDER BY [DArCod]");
        s.setFetchSize(50);
        db->resetRoundTrips();
        int rows = 0;
        for (int r = s.bind(0, upTo).fetchFirst(); r == kRow; r = s.fetchNext()) ++rows;
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        EXPECT_EQ(rows, upTo);
        return db->roundTrips();
    }
};

TEST_F(RoundTripTest, EachRunOfAKeyReadIsOneRoundTrip) {
    Statement& k = key();
    ASSERT_EQ(k.bind(0, 1).fetchFirst(), kRow) << k.lastError().toStdString();
    db->resetRoundTrips();
    EXPECT_EQ(db->roundTrips(), 0);
    for (int code = 1; code <= 25; ++code) {
        ASSERT_EQ(k.bind(0, code).fetchFirst(), kRow) << k.lastError().toStdString();
        EXPECT_EQ(k.str(0), QStringLiteral("NOMBRE %1").arg(code));
    }
    // PostgreSQL may settle the statement's plan once (a session setting).
    EXPECT_GE(db->roundTrips(), 25);
    EXPECT_LE(db->roundTrips(), 26);
    db->resetRoundTrips();
    EXPECT_EQ(k.bind(0, 3).fetchFirst(), kRow);
    EXPECT_EQ(k.fetchNext(), kNoMoreRows);
    EXPECT_EQ(db->roundTrips(), 1);
}

TEST_F(RoundTripTest, PreparingSendsNothingAndCommittingIsARoundTrip) {
    db->resetRoundTrips();
    Statement& s = db->prepare("rt.write", "UPDATE [DTART] SET [DArImp] = ? WHERE [DArCod] = ?");
    // PostgreSQL parses it in its first run's round trip; SQLite compiles
    // in the program.
    EXPECT_EQ(db->roundTrips(), 0);
    db->resetRoundTrips();
    ASSERT_TRUE(db->begin());
    ASSERT_EQ(s.bindAll({Num(5), 7}).execute(), kRow) << s.lastError().toStdString();
    ASSERT_TRUE(db->commit());
    // BEGIN, the update (with its savepoint and, on PostgreSQL, its
    // preparation, sent together), COMMIT.
    EXPECT_EQ(db->roundTrips(), 3);
    // Its next run is the statement alone.
    db->resetRoundTrips();
    ASSERT_EQ(s.bindAll({Num(6), 7}).execute(), kRow) << s.lastError().toStdString();
    EXPECT_EQ(db->roundTrips(), 1);
    // A read, run once: one round trip, its preparation in it.
    db->resetRoundTrips();
    Statement& k = key();
    ASSERT_EQ(k.bind(0, 7).fetchFirst(), kRow) << k.lastError().toStdString();
    EXPECT_EQ(db->roundTrips(), 1);
}

// A new session's PostgreSQL connection comes with its settings: nothing
// is sent before its first statement, and the settings are the program's.
// SQLite's two (its journal and its syncing) are made in the program.
TEST_F(RoundTripTest, ANewConnectionSendsNothingBeforeItsFirstStatement) {
    auto other = second();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->roundTrips(), pg() ? 0 : 2);
    if (!pg()) return;
    std::vector<QStringList> rows;
    ASSERT_TRUE(
        other->queryRaw("SELECT current_setting('DateStyle'), "
                        "current_setting('plan_cache_mode'), "
                        "current_setting('lock_timeout'), "
                        "current_setting('client_encoding')",
                        &rows))
        << other->lastError().toStdString();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 4);
    EXPECT_TRUE(rows[0][0].startsWith("ISO")) << rows[0][0].toStdString();
    EXPECT_EQ(rows[0].mid(1), (QStringList{"force_custom_plan", "2s", "UTF8"}));
}

// A statement the server refuses fails at its first run, naming it; inside
// a transaction it leaves the transaction as it was.
TEST_F(RoundTripTest, AStatementTheServerRefusesLeavesTheTransactionUsable) {
    ASSERT_TRUE(db->begin());
    ASSERT_EQ(insert(*db, kRows + 1, "NUEVO"), kRow);
    Statement& bad = db->prepare("rt.bad", "SELECT [DArNada] FROM [DTART] WITH (NOLOCK)");
    EXPECT_EQ(bad.fetchFirst(), kFailed);
    EXPECT_TRUE(bad.lastError().startsWith("rt.bad: ")) << bad.lastError().toStdString();
    Statement& k = key();
    ASSERT_EQ(k.bind(0, kRows + 1).fetchFirst(), kRow) << k.lastError().toStdString();
    EXPECT_EQ(k.str(0), QStringLiteral("NUEVO"));
    ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    auto other = second();
    ASSERT_TRUE(other);
    EXPECT_EQ(codes(*other).back(), kRows + 1);
}

TEST_F(RoundTripTest, ABlockReadCountsItsBlocksNotItsRows) {
    blockRead(10);  // the session's settings for block reads, once
    const int64_t few = blockRead(40);
    const int64_t all = blockRead(kRows);
    if (pg()) {
        // BEGIN of the read transaction, DECLARE, one FETCH, and the CLOSE
        // with the COMMIT.
        EXPECT_EQ(few, 4);
        // Blocks of 50, 100, 200, 400, 800 and the last 450 of 1,600 asked.
        EXPECT_EQ(all, 9);
    } else {
        // A step is no round trip.
        EXPECT_EQ(few, 1);
        EXPECT_EQ(all, 1);
    }
}

// The blocks grow from the fetch size to 2,000 rows: a read of many rows
// takes few round trips, and one stopped early (a grid showing its first
// rows) has read less than a block past where it stopped. Every row comes
// once, in order.
TEST_F(RoundTripTest, BlocksGrowToTwoThousandRowsAndGiveEveryRowOnceInOrder) {
    constexpr int kMore = 8'000;
    ASSERT_TRUE(db->begin());
    for (int k = kRows + 1; k <= kMore; ++k) insert(*db, k, QStringLiteral("NOMBRE %1").arg(k));
    ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    blockRead(10);  // the session's settings for block reads, once
    Statement& s = db->prepare("rt.block",
                               "SELECT [DArCod], [DArNom] FROM [DTART] WITH (NOLOCK) WHERE "
                               "[DArCod] <= ? ORDER BY [DArCod]");
    s.setFetchSize(50);
    db->resetRoundTrips();
    int expected = 1;
    for (int r = s.bind(0, kMore).fetchFirst(); r == kRow; r = s.fetchNext(), ++expected) {
        ASSERT_EQ(s.integer(0), expected);
        ASSERT_EQ(s.str(1), QStringLiteral("NOMBRE %1").arg(expected));
    }
    EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
    EXPECT_EQ(expected - 1, kMore);
    // BEGIN, DECLARE, blocks of 50, 100, 200, 400, 800, 1,600, 2,000, 2,000
    // and the last 850 of 2,000 asked, the CLOSE with the COMMIT.
    EXPECT_EQ(db->roundTrips(), pg() ? 12 : 1);
    if (!pg()) return;  // SQLite steps its rows as they are asked for
    for (const int stop : {40, 700, 3'000, 5'200, 7'500}) {
        SCOPED_TRACE(stop);
        int read = 0;
        for (int r = s.bind(0, kMore).fetchFirst(); r == kRow && read < stop; r = s.fetchNext())
            ++read;
        EXPECT_EQ(read, stop);
        EXPECT_GE(s.rowsReceived(), stop);
        EXPECT_LT(s.rowsReceived(), stop + 2'000);
        s.close();
    }
}

TEST_F(RoundTripTest, ResetStartsTheCountAgainAndEachDatabaseCountsItsOwn) {
    Statement& k = key();
    ASSERT_EQ(k.bind(0, 1).fetchFirst(), kRow);
    auto other = second();
    ASSERT_TRUE(other);
    db->resetRoundTrips();
    other->resetRoundTrips();
    Statement& o =
        other->prepare("rt.key", "SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    ASSERT_EQ(o.bind(0, 2).fetchFirst(), kRow) << o.lastError().toStdString();
    EXPECT_EQ(db->roundTrips(), 0);
    EXPECT_GE(other->roundTrips(), 1);
}

TEST_F(RoundTripTest, TheDelayIsWaitedBeforeEveryRoundTrip) {
    Statement& k = key();
    ASSERT_EQ(k.bind(0, 1).fetchFirst(), kRow);
    EXPECT_EQ(db->roundTripDelay().count(), 0);
    db->setRoundTripDelay(std::chrono::milliseconds(4));
    db->resetRoundTrips();
    QElapsedTimer t;
    t.start();
    for (int code = 1; code <= 10; ++code) ASSERT_EQ(k.bind(0, code).fetchFirst(), kRow);
    // At least the delay of each round trip; no bound above (a busy machine).
    EXPECT_GE(t.elapsed(), 4 * db->roundTrips());
    EXPECT_GE(db->roundTrips(), 10);
    db->setRoundTripDelay({});
    EXPECT_EQ(db->roundTripDelay().count(), 0);
}

}  // namespace
}  // namespace vuk::data::testing

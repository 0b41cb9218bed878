// Numbers drawn from a series: committed at once, never held while a
// person's transaction stays open; part of a business operation when drawn
// inside one; given back when the transaction they were drawn for is rolled
// back and nobody drew after.

#include "data/series.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

class SeriesTest : public DataTest {
  protected:
    void SetUp() override {
        Table t;
        t.name = "DTSER";
        t.columns = {smallint("DSerTip", 2), integer("DSerUlt")};
        t.key = {"DSerTip"};
        Catalogue::instance().add(t);
        DataTest::SetUp();
    }
    // The series of type `tip`, numbering the DTART rows of that DArTip.
    static Series of(int tip) {
        Series s;
        s.name = QStringLiteral("dt_series");
        s.table = QStringLiteral("DTSER");
        s.last = QStringLiteral("DSerUlt");
        s.key = {{QStringLiteral("DSerTip"), Value(tip)}};
        s.documents = QStringLiteral("DTART");
        s.number = QStringLiteral("DArCod");
        s.documentKey = {{QStringLiteral("DArTip"), Value(tip)}};
        return s;
    }
    static int draw(Database& d, int tip = 1, QString* error = nullptr) {
        QString e;
        const int n = data::draw(d, of(tip), &e);
        if (error) *error = e;
        return n;
    }
    // The series' last number as another connection sees it.
    int lastSeen(Database& d, int tip = 1) {
        std::vector<QStringList> rows;
        EXPECT_TRUE(d.queryRaw(
            QStringLiteral("SELECT DSerUlt FROM DTSER WHERE DSerTip = %1").arg(tip), &rows));
        return rows.empty() ? -1 : rows.front().value(0).toInt();
    }
    static void document(Database& d, int code, int tip = 1) {
        Statement& s =
            d.prepare("dt.doc", "INSERT INTO [DTART] ([DArCod], [DArTip]) VALUES (?, ?)");
        ASSERT_EQ(s.bindAll({code, tip}).execute(), kRow) << s.lastError().toStdString();
    }
};

// A missing series starts after the highest number its documents hold and
// passes over the numbers documents entered by other means took.
TEST_F(SeriesTest, StartsAfterTheHighestStoredAndPassesOverTakenNumbers) {
    document(*db, 5);
    document(*db, 9, 2);  // another series' document
    EXPECT_EQ(draw(*db), 6);
    document(*db, 7);
    EXPECT_EQ(draw(*db), 8);
    EXPECT_EQ(draw(*db, 2), 10);
    EXPECT_FALSE(db->inTransaction());
    auto b = second();
    EXPECT_EQ(lastSeen(*b), 8);
}

// Drawn while a person's transaction is open (a record screen's, opened by
// its key read): on PostgreSQL committed at once, so another workstation
// draws the next without waiting for the first to commit; SQLite's open
// transaction holds the whole file, and the number is drawn inside it.
TEST_F(SeriesTest, APersonsOpenTransactionHoldsNoSeries) {
    insert(*db, 100, "registro");
    ASSERT_EQ(draw(*db), 1);
    auto b = second();
    ASSERT_TRUE(b->setLockWait(100));
    ASSERT_EQ(lockRead(*db, 100), kRow);  // the clerk's record, held while he types
    ASSERT_TRUE(db->inTransaction());
    EXPECT_EQ(draw(*db), 2);
    EXPECT_TRUE(db->inTransaction());
    const bool pg = db->engine() == Engine::PostgreSQL;
    if (pg) {
        EXPECT_EQ(lastSeen(*b), 2);
        // A held series would refuse it after the wait.
        QString error;
        EXPECT_EQ(draw(*b, 1, &error), 3) << error.toStdString();
    }
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(lastSeen(*b), pg ? 3 : 2);
}

// The transaction a number was drawn for is rolled back: the number goes
// back to the series while it is still the last drawn; once another
// workstation drew after it, it stays a gap.
TEST_F(SeriesTest, ANumberDrawnForARolledBackTransactionIsGivenBackWhileLast) {
    insert(*db, 100);
    ASSERT_EQ(draw(*db), 1);
    auto b = second();
    ASSERT_EQ(lockRead(*db, 100), kRow);
    ASSERT_EQ(draw(*db), 2);
    db->rollback();
    EXPECT_EQ(lastSeen(*b), 1);
    EXPECT_EQ(draw(*db), 2);

    if (db->engine() != Engine::PostgreSQL) return;  // one writer at a time on SQLite
    ASSERT_EQ(lockRead(*db, 100), kRow);
    ASSERT_EQ(draw(*db), 3);
    ASSERT_EQ(draw(*b), 4);
    db->rollback();
    EXPECT_EQ(lastSeen(*b), 4);
    EXPECT_EQ(draw(*b), 5);

    // A number whose document was stored is kept, the transaction that
    // stored it committed.
    ASSERT_EQ(lockRead(*db, 100), kRow);
    const int n = draw(*db);
    EXPECT_EQ(n, 6);
    document(*db, n);
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(lastSeen(*b), 6);
}

// Inside a business operation the number is part of it: all or nothing.
TEST_F(SeriesTest, InsideABusinessOperationTheDrawIsPartOfIt) {
    ASSERT_EQ(draw(*db), 1);
    {
        Transaction tx(*db);
        EXPECT_EQ(draw(*db), 2);
        auto b = second();
        ASSERT_TRUE(b->setLockWait(100));
        QString error;
        // Held by the operation until it ends, as its other rows are.
        EXPECT_EQ(draw(*b, 1, &error), 0);
        EXPECT_FALSE(error.isEmpty());
    }  // undone
    EXPECT_FALSE(db->inTransaction());
    auto b = second();
    EXPECT_EQ(lastSeen(*b), 1);
    {
        Transaction tx(*db);
        EXPECT_EQ(draw(*db), 2);
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(lastSeen(*b), 2);
}

// Another workstation holding the series past the wait: nothing drawn, the
// busy row said.
TEST_F(SeriesTest, ASeriesHeldPastTheWaitDrawsNothing) {
    ASSERT_EQ(draw(*db), 1);
    auto b = second();
    ASSERT_TRUE(b->setLockWait(100));
    Transaction hold(*db);
    ASSERT_EQ(draw(*db), 2);
    QString error;
    EXPECT_EQ(draw(*b, 1, &error), 0);
    EXPECT_TRUE(error.endsWith("intente de nuevo en unos momentos")) << error.toStdString();
    if (db->engine() == Engine::PostgreSQL) {
        EXPECT_TRUE(error.contains("DTSER 1"));
    }
    EXPECT_FALSE(b->inTransaction());
    ASSERT_TRUE(hold.commit());
    EXPECT_EQ(draw(*b), 3);
}

}  // namespace
}  // namespace vuk::data::testing

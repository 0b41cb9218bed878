// A statement's plan is the plan of what its run runs. On PostgreSQL a block
// read is a cursor, planned for its first rows: for a few rows in the order
// of an index it walks that index, where the plain statement (and a cursor
// read to its end) scans the table and sorts what it found. The plan shown
// must be the cursor's, or a plan test cannot see a read that walks a whole
// index for the rows of one filter.

#include <gtest/gtest.h>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

constexpr int kRows = 50'000;

class CursorPlanTest : public DataTest {
  protected:
    void fill() override {
        // One row in a thousand has a given amount, and the types' order is
        // not the rows'.
        ASSERT_TRUE(db->execRaw(vuk::test::insertRows(
            db->engine(),
            "INSERT INTO DTART (DArCod, DArNom, DArImp, DArTip) SELECT i, 'NOMBRE ' || i, "
            "i % 1000, (i * 7919) % 97",
            kRows)))
            << db->lastError().toStdString();
        ASSERT_TRUE(db->execRaw("ANALYZE DTART")) << db->lastError().toStdString();
    }
    bool pg() const { return db->engine() == Engine::PostgreSQL; }

    // A statement of its own for each way it is read.
    Statement& byAmount(const QString& name) {
        Statement& s = db->prepare(name,
                                   "SELECT [DArCod], [DArNom], [DArTip] FROM [DTART] WITH (NOLOCK) "
                                   "WHERE [DArImp] = ? ORDER BY [DArTip], [DArCod]");
        s.bind(0, Num(7));
        return s;
    }
    static QString planOf(Statement& s) {
        const QString p = s.plan().join('\n');
        EXPECT_FALSE(p.isEmpty()) << s.lastError().toStdString();
        return p;
    }
    // Every row of the run, in order: what runs gives what the plan says.
    static int rowsOf(Statement& s) {
        int n = 0, lastTip = -1;
        for (int r = s.fetchFirst(); r == kRow; r = s.fetchNext()) {
            EXPECT_GE(int(s.integer(2)), lastTip);
            lastTip = int(s.integer(2));
            ++n;
        }
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        return n;
    }
};

TEST_F(CursorPlanTest, ABlockReadShowsItsCursorsPlanForItsFirstRows) {
    Statement& whole = byAmount("cp.whole");
    Statement& block = byAmount("cp.block");
    block.setFetchSize(20);
    const QString plain = planOf(whole);
    const QString cursor = planOf(block);
    if (pg()) {
        EXPECT_TRUE(plain.contains("Seq Scan")) << plain.toStdString();
        EXPECT_TRUE(plain.contains("Sort")) << plain.toStdString();
        // The cursor walks the types' index for its first rows.
        EXPECT_TRUE(cursor.contains("Index Scan using dtart_tip")) << cursor.toStdString();
        EXPECT_FALSE(cursor.contains("Sort")) << cursor.toStdString();
    }
    EXPECT_EQ(rowsOf(whole), kRows / 1000);
    EXPECT_EQ(rowsOf(block), kRows / 1000);
}

TEST_F(CursorPlanTest, ABlockReadReadToItsEndShowsAPlanForAllItsRows) {
    Statement& block = byAmount("cp.toend");
    block.setFetchSize(20).setReadsToEnd();
    // Outside a transaction it runs as the plain statement beside the
    // connection; inside one, as a cursor planned as a whole.
    const QString outside = planOf(block);
    ASSERT_TRUE(db->begin());
    const QString inside = planOf(block);
    EXPECT_EQ(rowsOf(block), kRows / 1000);
    db->rollback();
    if (pg()) {
        for (const QString& p : {outside, inside}) {
            EXPECT_TRUE(p.contains("Seq Scan")) << p.toStdString();
            EXPECT_TRUE(p.contains("Sort")) << p.toStdString();
        }
    }
    EXPECT_EQ(rowsOf(block), kRows / 1000);
    EXPECT_TRUE(block.wasReadToEnd());
    // A block read browsed afterwards is planned for its first rows again.
    Statement& browsed = byAmount("cp.browsed");
    browsed.setFetchSize(20);
    if (pg()) {
        EXPECT_TRUE(planOf(browsed).contains("Index Scan using dtart_tip"));
    }
}

TEST_F(CursorPlanTest, ABlockReadItsTopBoundsIsPlannedForItsRowsUpToTheTop) {
    // The 50 rows of an amount: fewer than the TOP, found and sorted.
    Statement& few = db->prepare("cp.top",
                                 "SELECT TOP 1001 [DArCod], [DArNom], [DArTip] FROM [DTART] WITH "
                                 "(NOLOCK) WHERE [DArImp] = ? ORDER BY [DArTip], [DArCod]");
    few.bind(0, Num(7)).setFetchSize(20);
    // Every row with an amount below 900: the TOP's 1001 of 45,000, read in
    // the types' order.
    Statement& many = db->prepare("cp.topmany",
                                  "SELECT TOP 1001 [DArCod], [DArNom], [DArTip] FROM [DTART] WITH "
                                  "(NOLOCK) WHERE [DArImp] < ? ORDER BY [DArTip], [DArCod]");
    many.bind(0, Num(900)).setFetchSize(20);
    const QString sorted = planOf(few), walked = planOf(many);
    if (pg()) {
        EXPECT_TRUE(sorted.contains("Sort")) << sorted.toStdString();
        EXPECT_FALSE(sorted.contains("dtart_tip")) << sorted.toStdString();
        EXPECT_TRUE(walked.contains("Index Scan using dtart_tip")) << walked.toStdString();
        EXPECT_FALSE(walked.contains("Sort")) << walked.toStdString();
    }
    EXPECT_EQ(rowsOf(few), kRows / 1000);
    EXPECT_EQ(rowsOf(many), 1001);
    // A block read without a TOP is planned for its first rows again.
    Statement& browsed = byAmount("cp.aftertop");
    browsed.setFetchSize(20);
    if (pg()) {
        EXPECT_TRUE(planOf(browsed).contains("Index Scan using dtart_tip"));
    }
}

TEST_F(CursorPlanTest, AReadClosedBeforeItsEndWasNotReadToItsEnd) {
    Statement& block = byAmount("cp.closed");
    block.setFetchSize(20);
    ASSERT_EQ(block.fetchFirst(), kRow);
    EXPECT_FALSE(block.wasReadToEnd());
    block.close();
    EXPECT_FALSE(block.wasReadToEnd());
    EXPECT_EQ(rowsOf(block), kRows / 1000);
    EXPECT_TRUE(block.wasReadToEnd());
}

}  // namespace
}  // namespace vuk::data::testing

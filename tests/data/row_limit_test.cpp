// A statement's row limit: at most n rows per run on every engine; on
// PostgreSQL the limit is in the text, so a whole-result read brings only
// those rows over, lock reads included.

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

using RowLimitTest = DataTest;

int count(Statement& s, int code = 0) {
    int n = 0;
    for (int r = s.bind(0, code).fetchFirst(); r == kRow; r = s.fetchNext()) ++n;
    EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
    return n;
}

TEST_F(RowLimitTest, AtMostTheLimitOnEveryEngine) {
    for (int c = 1; c <= 8; ++c) insert(*db, c, QStringLiteral("N%1").arg(c));
    Statement& s = db->prepare(
        "rl.read",
        "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] >= ? ORDER BY [DArCod]");
    EXPECT_EQ(count(s), 8);
    struct Case {
        int limit, from, rows;
    };
    const Case cases[] = {{3, 0, 3}, {3, 7, 2}, {8, 0, 8}, {9, 0, 8}, {1, 0, 1}, {0, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        s.setRowLimit(c.limit);
        EXPECT_EQ(s.rowLimit(), c.limit);
        EXPECT_EQ(count(s, c.from), c.rows);
        // The first rows, in order.
        ASSERT_EQ(s.bind(0, c.from).fetchFirst(), kRow);
        EXPECT_EQ(s.integer(0), std::max(1, c.from));
        s.close();
    }
    if (vuk::test::usingPg()) {
        s.setRowLimit(5);
        EXPECT_TRUE(s.rewritten().sql.endsWith(" LIMIT 5")) << s.rewritten().sql.toStdString();
        s.setRowLimit(0);
        EXPECT_FALSE(s.rewritten().sql.contains("LIMIT"));
    }
}

TEST_F(RowLimitTest, LockReadsTakeTheLimitBeforeTheirLockClause) {
    for (int c = 1; c <= 4; ++c) insert(*db, c);
    Statement& s = db->prepare(
        "rl.lock",
        "SELECT [DArCod] FROM [DTART] WITH (UPDLOCK) WHERE [DArCod] >= ? ORDER BY [DArCod]");
    s.setRowLimit(2);
    if (vuk::test::usingPg()) {
        EXPECT_TRUE(s.rewritten().sql.contains(" LIMIT 2 FOR UPDATE"))
            << s.rewritten().sql.toStdString();
    }
    EXPECT_EQ(count(s), 2);
    db->commit();
    // Only the rows read are held: another workstation locks the third.
    EXPECT_EQ(s.bind(0, 0).fetchFirst(), kRow);
    auto other = second();
    Statement& o = other->prepare("rl.other",
                                  "SELECT [DArCod] FROM [DTART] WITH (UPDLOCK) WHERE [DArCod] = ?");
    if (vuk::test::usingPg()) {
        EXPECT_EQ(o.bind(0, 3).fetchFirst(), kRow);
        EXPECT_EQ(o.bind(0, 1).fetchFirst(), kHeld);
    }
    other->rollback();
    db->rollback();
}

TEST_F(RowLimitTest, ATextWithALimitOfItsOwnKeepsIt) {
    for (int c = 1; c <= 6; ++c) insert(*db, c);
    Statement& s = db->prepare(
        "rl.top",
        "SELECT TOP 4 [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] >= ? ORDER BY [DArCod]");
    s.setRowLimit(10);
    EXPECT_EQ(count(s), 4);
    s.setRowLimit(2);
    EXPECT_EQ(count(s), 2);
}

}  // namespace
}  // namespace vuk::data::testing

// On PostgreSQL a statement is planned for the values of each run, so a
// skewed filter never inherits a plan made for other values; a statement
// run once per row of another read (a grid's or a report's look-ups) is left
// to the server when it is a key read (one row at most), which settles on
// one generic plan instead of planning each of thousands of runs again.
// Read from the plan of its next run: a generic plan names the parameter
// ($1), one made for the values names the value.

#include <gtest/gtest.h>

#include <functional>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

constexpr int kRows = 2'000;

class PlanModeTest : public DataTest {
  protected:
    void fill() override {
        if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "plans of PostgreSQL";
        ASSERT_TRUE(db->execRaw(QStringLiteral("INSERT INTO DTART (DArCod, DArNom, DArTip) "
                                               "SELECT i, 'NOMBRE ' || i, i % 3 FROM "
                                               "generate_series(1, %1) AS n(i)")
                                    .arg(kRows)))
            << db->lastError().toStdString();
        ASSERT_TRUE(db->execRaw("ANALYZE DTART")) << db->lastError().toStdString();
    }

    Statement& keyRead(const char* name) {
        return db->prepare(QString::fromLatin1(name),
                           "SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    }
    // The rows of a type, read to their end.
    int ofType(int type) {
        Statement& s = db->prepare(
            "pm.type",
            "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArTip] = ? AND [DArCod] <= 9");
        int n = 0;
        for (int r = s.bind(0, type).fetchFirst(); r == kRow; r = s.fetchNext()) ++n;
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        return n;
    }
    static bool generic(Statement& s, int code) {
        const QString p = s.bind(0, code).plan().join('\n');
        EXPECT_FALSE(p.isEmpty()) << s.lastError().toStdString();
        return p.contains("$1");
    }

    // A grid's read of its first `rows` codes (whole, or in blocks of
    // `fetch`), `each` run for every row with its code.
    void walk(int rows, int fetch, const std::function<void(int)>& each) {
        Statement& g =
            db->prepare("pm.grid",
                        "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] <= ? ORDER BY "
                        "[DArCod]");
        g.setFetchSize(fetch);
        int n = 0;
        for (int r = g.bind(0, rows).fetchFirst(); r == kRow; r = g.fetchNext(), ++n)
            each(int(g.integer(0)));
        EXPECT_EQ(g.status(), kNoMoreRows) << g.lastError().toStdString();
        EXPECT_EQ(n, rows);
    }
};

TEST_F(PlanModeTest, ALookUpPerRowSettlesOnAGenericPlanAndAStatementOnItsOwnNever) {
    for (int fetch : {0, 7}) {
        SCOPED_TRACE(fetch);
        const QByteArray inner = "pm.inner." + QByteArray::number(fetch);
        const QByteArray after = "pm.after." + QByteArray::number(fetch);
        walk(20, fetch, [&](int code) {
            Statement& s = keyRead(inner.constData());
            ASSERT_EQ(s.bind(0, code).fetchFirst(), kRow) << s.lastError().toStdString();
            EXPECT_EQ(s.str(0), QStringLiteral("NOMBRE %1").arg(code));
            // A read stepped to its end inside the row leaves the grid's
            // row the one the next statement runs for.
            EXPECT_EQ(ofType(code % 3), 3);
            Statement& t = keyRead(after.constData());
            ASSERT_EQ(t.bind(0, code).fetchFirst(), kRow) << t.lastError().toStdString();
        });
        EXPECT_TRUE(generic(keyRead(inner.constData()), 5));
        EXPECT_TRUE(generic(keyRead(after.constData()), 5));
        // A read of several rows per row keeps plans made for its values.
        EXPECT_FALSE(generic(*db->find("pm.type"), 1));
    }
    // The same statement run as often on its own, and the grid itself.
    Statement& alone = keyRead("pm.alone");
    for (int k = 1; k <= 20; ++k) ASSERT_EQ(alone.bind(0, k).fetchFirst(), kRow);
    EXPECT_FALSE(generic(alone, 5));
    Statement& g = *db->find("pm.grid");
    EXPECT_FALSE(generic(g, 20));
}

TEST_F(PlanModeTest, ARolledBackTransactionLeavesStatementsPlannedForTheirValues) {
    walk(10, 0, [&](int code) { ASSERT_EQ(keyRead("pm.inner").bind(0, code).fetchFirst(), kRow); });
    // Inside a transaction that is rolled back, whatever it set is undone.
    ASSERT_TRUE(db->begin());
    Statement& alone = keyRead("pm.alone");
    ASSERT_EQ(alone.bind(0, 1).fetchFirst(), kRow);
    db->rollback();
    for (int k = 1; k <= 10; ++k) ASSERT_EQ(alone.bind(0, k).fetchFirst(), kRow);
    EXPECT_FALSE(generic(alone, 5));
    EXPECT_TRUE(generic(keyRead("pm.inner"), 5));
}

}  // namespace
}  // namespace vuk::data::testing

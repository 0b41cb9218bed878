// A grid's prefix filter reads through the column's index when the typed
// beginning is shared by few rows, and in the key's order, stopping at the
// row limit, when nothing is typed or the beginning is shared by most rows:
// on a database just created and on one whose statistics are current, and
// after the server could have turned to a generic plan.

#include <gtest/gtest.h>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

constexpr int kRows = 30'000;
constexpr int kGridLimit = 10'001;  // a grid's rows and the one that tells it is full

class PrefixPlanTest : public DataTest {
  protected:
    void fill() override {
        // Five rows in six begin "CLIENTE"; the sixth begin with two letters
        // that run through every pair: "AB" begins 8 of them.
        const bool pg = db->engine() == Engine::PostgreSQL;
        const QString name =
            pg ? "CASE WHEN i % 6 <> 0 THEN 'CLIENTE ' || i ELSE chr(65 + (i / 6) % 26) || "
                 "chr(65 + (i / 156) % 26) || ' OTRO ' || i END"
               : "CASE WHEN i % 6 <> 0 THEN 'CLIENTE ' || i ELSE char(65 + (i / 6) % 26) || "
                 "char(65 + (i / 156) % 26) || ' OTRO ' || i END";
        const QString rows =
            pg ? QStringLiteral("generate_series(1, %1) AS n(i)").arg(kRows) : QStringLiteral("n");
        const QString with =
            pg ? QString()
               : QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < %1) ")
                     .arg(kRows);
        ASSERT_TRUE(db->execRaw(with + "INSERT INTO DTART (DArCod, DArNom) SELECT i, " + name +
                                " FROM " + rows))
            << db->lastError().toStdString();
        // What the server's own maintenance does after a load.
        if (pg) {
            ASSERT_TRUE(db->execRaw("ANALYZE DTART")) << db->lastError().toStdString();
        }
    }

    Statement& grid() {
        Statement& s = db->prepare("dt.prefix.grid",
                                   "SELECT [DArNom], [DArCod] FROM [DTART] WITH (NOLOCK) WHERE "
                                   "([DArCod] >= ?) AND ([DArNom] like ?) ORDER BY [DArCod]");
        s.setRowLimit(kGridLimit);
        return s;
    }

    Statement& bound(const QString& typed, int limit = kGridLimit) {
        Statement& s = grid();
        s.setRowLimit(limit);
        return s.bind(0, Value(0)).bind(1, Text(30, typed + QString(30 - typed.size(), '%')));
    }

    int count(const QString& typed, int limit = kGridLimit) {
        Statement& s = bound(typed, limit);
        int n = 0;
        for (int r = s.fetchFirst(); r == kRow; r = s.fetchNext()) ++n;
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        return n;
    }

    QString plan(const QString& typed, int limit = kGridLimit) {
        Statement& s = bound(typed, limit);
        const QString text = s.plan().join('\n');
        EXPECT_FALSE(text.isEmpty()) << s.lastError().toStdString();
        return text;
    }
};

TEST_F(PrefixPlanTest, TheTypedBeginningChoosesBetweenTheIndexAndTheKeysOrder) {
    struct Case {
        const char* typed;
        int rows;
        bool throughName;  // read through the name's index, else in the key's order
    };
    const Case cases[] = {
        {"AB", 8, true},
        {"ab", 8, true},
        {"", kGridLimit, false},
        {"CLI", kGridLimit, false},  // five rows in six
        {"cliente", kGridLimit, false},
        {"CLIENTE 2999", 10, true},
        {"ZZZ", 0, true},
    };
    const bool pg = db->engine() == Engine::PostgreSQL;
    // Once as the database is; on SQLite again with statistics gathered.
    for (int round = 0; round < (pg ? 1 : 2); ++round) {
        if (round == 1) {
            ASSERT_TRUE(db->execRaw("ANALYZE"));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (round ? " (analysed)" : ""));
            // More runs than the server takes before it may turn to a
            // generic plan.
            for (int k = 0; k < 7; ++k) ASSERT_EQ(count(QString::fromUtf8(c.typed)), c.rows);
            const QString p = plan(QString::fromUtf8(c.typed));
            const bool byName = p.contains("DTART_DArNom_ci", Qt::CaseInsensitive);
            EXPECT_EQ(byName, c.throughName) << p.toStdString();
            if (!c.throughName) {
                // In the key's order: nothing to sort, so the limit stops it.
                EXPECT_FALSE(p.contains(pg ? "Sort" : "TEMP B-TREE")) << p.toStdString();
            }
        }
    }
}

// On SQLite the index serves a beginning shared by fewer rows than twice
// the row limit, and the key's order one shared by that many: "CLIENTE 2"
// begins 9,262 rows, in either case.
TEST_F(PrefixPlanTest, OnSqliteTwiceTheRowLimitIsWhereTheKeysOrderBegins) {
    if (db->engine() != Engine::SQLite) GTEST_SKIP() << "PostgreSQL plans by its statistics";
    constexpr int kShared = 9'262;
    ASSERT_EQ(count("CLIENTE 2"), kShared);
    struct Case {
        const char* typed;
        int limit;
        bool throughName;
    };
    const Case cases[] = {
        {"CLIENTE 2", kShared / 2, false},  // exactly twice the limit
        {"cliente 2", kShared / 2, false},
        {"CLIENTE 2", kShared / 2 + 1, true},
        {"Cliente 2", kShared / 2 + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " limit " + std::to_string(c.limit));
        EXPECT_EQ(count(QString::fromUtf8(c.typed), c.limit), c.limit);
        const QString p = plan(QString::fromUtf8(c.typed), c.limit);
        EXPECT_EQ(p.contains("DTART_DArNom_ci", Qt::CaseInsensitive), c.throughName)
            << p.toStdString();
    }
}

}  // namespace
}  // namespace vuk::data::testing

// LIKE ignores case on every engine, and a prefix filter on a column declared
// prefix-searchable keeps its index.

#include <gtest/gtest.h>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

const QString kLong = QString::fromUtf8("Distribuidora Ñandubay del Sur");  // 30, the width

class LikeTest : public DataTest {
  protected:
    void fill() override {
        const char* names[] = {"Ñandú",
                               "ñandu",
                               "Árbol",
                               "árbol",
                               "abeto",
                               "ab_c",
                               "ab%d",
                               "abc",
                               "ABCDE",
                               "xab",
                               "arbol",
                               "Distribuidora Ñandubay del Sur",
                               "Distribuidora Ñandubay del Sud",
                               "Distribuidora Ñandubay del S"};
        ASSERT_TRUE(db->begin());
        int k = 0;
        for (const char* n : names) ASSERT_EQ(insert(*db, ++k, QString::fromUtf8(n)), kRow);
        ASSERT_TRUE(db->commit());
    }

    Statement& filter() {
        return db->prepare(
            "dt.like",
            "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArNom] LIKE ? ORDER BY [DArCod]");
    }

    // What a list screen does with a filter typed into a 30-wide field.
    std::vector<int> matching(const QString& typed) {
        const QString pattern = typed + QString(30 - typed.size(), '%');
        Statement& s = filter();
        std::vector<int> out;
        for (int r = s.bind(0, Text(30, pattern)).fetchFirst(); r == kRow; r = s.fetchNext())
            out.push_back(int(s.integer(0)));
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        return out;
    }
};

TEST_F(LikeTest, PrefixFiltersIgnoreCaseAndKeepTheirWildcards) {
    struct Case {
        const char* typed;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"ab", {5, 6, 7, 8, 9}},
        {"AB", {5, 6, 7, 8, 9}},
        {"ñan", {1, 2}},
        {"ÑAN", {1, 2}},
        {"ÁRB", {3, 4}},
        {"arb", {11}},      // accents count
        {"árbol", {3, 4}},  // equal but for case: "Árbol" sorts first
        {"a_e", {5}},       // "_" typed: any one character
        {"ab_c", {6}},
        {"ab%d", {7, 9}},  // "%" typed: any run
        {"%ñan", {1, 2, 12, 13, 14}},
        {"distribuidora ñandubay del s", {12, 13, 14}},
        {"zz", {}},
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(matching(QString::fromUtf8(c.typed)), c.codes);
    }
    // A filter as wide as the column matches only the equal name.
    EXPECT_EQ(matching(kLong), (std::vector<int>{12}));
    EXPECT_EQ(matching(kLong.toUpper()), (std::vector<int>{12}));
}

// The same filter gives the same rows on every engine: a backslash is a
// character like any other, and a name whose next character lies beyond
// U+FFFF (an emoji) is not missed.
TEST_F(LikeTest, TheSameFilterGivesTheSameRowsOnEveryEngine) {
    const char* more[] = {"BACK\\SLASH",
                          "Smile\xF0\x9F\x98\x80 fin",
                          "smile\xF0\x9F\x98\x81x",
                          "\xF0\x9F\x98\x80 primero",
                          "Ñu",
                          "ángel",
                          "100% algodón",
                          "a_b"};
    int k = 14;
    for (const char* n : more) ASSERT_EQ(insert(*db, ++k, QString::fromUtf8(n)), kRow);
    struct Case {
        const char* typed;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"BACK\\", {15}},
        {"back\\s", {15}},
        {"\\", {}},
        {"smile", {16, 17}},
        {"SMILE\xF0\x9F\x98\x80", {16}},
        {"\xF0\x9F\x98\x80", {18}},
        {"ñ", {1, 2, 19}},
        {"Ñ", {1, 2, 19}},
        {"á", {3, 4, 20}},
        {"Á", {3, 4, 20}},
        {"100%", {21}},
        {"100_", {21}},
        {"a_b", {11, 22}},  // "arbol" too: "_" is any one character
        {"%\xF0\x9F\x98\x80 f", {16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(matching(QString::fromUtf8(c.typed)), c.codes);
    }
}

TEST_F(LikeTest, PrefixFilterUsesTheIndex) {
    Statement& s = filter();
    ASSERT_TRUE(s.ok()) << s.lastError().toStdString();
    std::vector<QStringList> plan;
    if (db->engine() == Engine::SQLite) {
        ASSERT_TRUE(db->queryRaw("EXPLAIN QUERY PLAN " + s.rewritten().sql, &plan))
            << db->lastError().toStdString();
    } else {
        // Whether the index can serve the filter, not whether it is cheaper
        // on a few rows.
        ASSERT_TRUE(db->execRaw("SET enable_seqscan = off"));
        ASSERT_TRUE(db->execRaw("PREPARE dt_like_plan AS " + s.rewritten().sql))
            << db->lastError().toStdString();
        // The pattern at every placeholder that binds it.
        QStringList values;
        for (size_t k = 0; k < s.rewritten().paramMap.size(); ++k)
            values << "'" + QString::fromUtf8("ñan") + QString(27, '%') + "'";
        ASSERT_TRUE(db->queryRaw("EXPLAIN EXECUTE dt_like_plan(" + values.join(", ") + ")", &plan))
            << db->lastError().toStdString();
        db->execRaw("RESET enable_seqscan");
    }
    QString text;
    for (const QStringList& row : plan) text += row.join(' ') + '\n';
    EXPECT_TRUE(text.contains("DTART_DArNom_ci", Qt::CaseInsensitive)) << text.toStdString();
}

// A blank filter binds only "%": it passes every row whose column holds a
// text, and a row an outer join found nothing for still fails, as under the
// LIKE. On PostgreSQL the planner, seeing the value, runs no test of the
// text on any row.
TEST_F(LikeTest, ABlankFilterPassesEveryTextAndNoMissingOne) {
    struct Case {
        const char* on;  // the joined row of each row
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"b.[DArCod] = a.[DArCod]", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"b.[DArCod] = a.[DArCod] - 12", {13, 14}},
        {"b.[DArCod] = a.[DArCod] + 100", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        Statement& s = db->prepare(
            QStringLiteral("dt.blank%1").arg(++n),
            QStringLiteral("SELECT a.[DArCod] FROM [DTART] a WITH (NOLOCK) LEFT JOIN [DTART] b "
                           "WITH (NOLOCK) ON %1 WHERE b.[DArNom] LIKE ? ORDER BY a.[DArCod]")
                .arg(QString::fromLatin1(c.on)));
        std::vector<int> got;
        for (int r = s.bind(0, Text(30, QString(30, '%'))).fetchFirst(); r == kRow;
             r = s.fetchNext())
            got.push_back(int(s.integer(0)));
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        EXPECT_EQ(got, c.codes);
    }
    if (db->engine() != Engine::PostgreSQL) return;
    Statement& s = filter();
    const QString plan = s.bind(0, Text(30, QString(30, '%'))).plan().join('\n');
    EXPECT_FALSE(plan.contains("upper", Qt::CaseInsensitive)) << plan.toStdString();
    EXPECT_FALSE(plan.contains("~~")) << plan.toStdString();
    const QString typed = s.bind(0, Text(30, "AB" + QString(28, '%'))).plan().join('\n');
    EXPECT_TRUE(typed.contains("~~")) << typed.toStdString();
}

}  // namespace
}  // namespace vuk::data::testing

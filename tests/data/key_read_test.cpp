// A look-up run once per row of a page being loaded reads the keys of the
// whole page in one statement and answers the page's other rows from it,
// exactly as its own statement would have: missing keys, keys written in
// another form, keys several rows hold, keys of two columns. Outside a page,
// and for a key the page does not hold, it runs its own statement; a write
// drops what a page read. On SQLite every key is read by its own statement,
// the page's reads counted as one round trip, with the same answers.

#include <gtest/gtest.h>

#include "data/keyread.h"
#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

constexpr int kRows = 1'200;

class KeyReadTest : public DataTest {
  protected:
    void fill() override {
        ASSERT_TRUE(db->begin());
        // Codes 1..1200; a type for every ten codes.
        Statement& s = db->prepare("kr.ins",
                                   "INSERT INTO [DTART] ([DArCod], [DArNom], [DArTip]) VALUES "
                                   "(?, ?, ?)");
        for (int k = 1; k <= kRows; ++k)
            ASSERT_EQ(
                s.bindAll({k, Text(30, QStringLiteral("NOMBRE %1").arg(k)), k / 10}).execute(),
                kRow);
        ASSERT_TRUE(db->commit());
    }

    // A page of rows (code, a text, a number) whose codes run from `from` by `step`.
    static RowsPage pageOf(int from, int count, int step = 1) {
        RowsPage p;
        for (int k = 0; k < count; ++k)
            p.rows.push_back({Value(Text(5, u"X")), Value(Num(from + k * step)), Value(Num(0))});
        return p;
    }
    static QString nameOf(const Row* row) { return row ? row->front().str() : QStringLiteral("-"); }

    KeyRead byCode{"kr.name", KeySql::table("DTART", {"DArCod"}, {"DArNom"})};
};

TEST_F(KeyReadTest, OutsideAPageEachFindIsItsOwnStatement) {
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num(7)))), "NOMBRE 7");
    db->resetRoundTrips();
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num(8)))), "NOMBRE 8");
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num(99'999)))), "-");
    EXPECT_EQ(db->roundTrips(), 2);
    EXPECT_EQ(byCode.error(), "");
}

TEST_F(KeyReadTest, APagesKeysAreReadInOneStatementAndServedRowByRow) {
    // Codes 5, 10, ... 1500: the last sixty have no row.
    RowsPage page = pageOf(5, 300, 5);
    const ServingPage serving(*db, page);
    db->resetRoundTrips();
    for (page.current = 0; page.current < page.rows.size(); ++page.current) {
        const int code = int(page.rows[page.current][1].toInt());
        const Row* row = byCode.find(*db, page.rows[page.current][1]);
        if (code <= kRows)
            ASSERT_EQ(nameOf(row), QStringLiteral("NOMBRE %1").arg(code));
        else
            ASSERT_EQ(row, nullptr) << code;
    }
    // The statement of 512 keys, run once (on PostgreSQL prepared in the
    // same round trip).
    EXPECT_EQ(db->roundTrips(), 1);
}

TEST_F(KeyReadTest, MoreKeysThanABlockTakeAStatementABlock) {
    RowsPage page = pageOf(1, kRows);
    const ServingPage serving(*db, page);
    db->resetRoundTrips();
    int found = 0;
    for (page.current = 0; page.current < page.rows.size(); ++page.current)
        found += byCode.find(*db, page.rows[page.current][1]) != nullptr;
    EXPECT_EQ(found, kRows);
    // 512 + 512 + the last 176 in a block of 512, prepared on the server
    // with the first; SQLite reads key by key, counted as the page's one read.
    EXPECT_EQ(db->roundTrips(), db->engine() == Engine::PostgreSQL ? 3 : 1);
}

TEST_F(KeyReadTest, AKeyInAnotherFormIsTheSameKey) {
    RowsPage page = pageOf(1, 50);
    const ServingPage serving(*db, page);
    page.current = 2;
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num(3)))), "NOMBRE 3");
    db->resetRoundTrips();
    // 4.00 is the code 4 of the next row; served.
    page.current = 3;
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num::fromRaw(400, 2)))), "NOMBRE 4");
    EXPECT_EQ(db->roundTrips(), 0);
    // A key the current row does not hold is read alone (its statement
    // prepared on the server in the same round trip), and kept while the
    // page lasts.
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num(900)))), "NOMBRE 900");
    EXPECT_EQ(db->roundTrips(), db->engine() == Engine::PostgreSQL ? 1 : 0);
    page.current = 4;
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num(900)))), "NOMBRE 900");
    EXPECT_EQ(db->roundTrips(), db->engine() == Engine::PostgreSQL ? 1 : 0);
}

// Keys are told apart as the engines tell them: a text less its trailing
// blanks (a text that begins another is another), a number by its value
// and sign, however many decimals it is written with.
TEST_F(KeyReadTest, KeysAreTheSameExactlyWhereTheEnginesCompareThemSo) {
    KeyRead byName{"kr.code", KeySql::table("DTART", {"DArNom"}, {"DArCod"})};
    RowsPage page;
    for (int k = 1; k <= 12; ++k)
        page.rows.push_back(
            {Value(Text(30, QStringLiteral("NOMBRE %1").arg(k))), Value(Num::fromRaw(k * 100, 2))});
    page.rows.push_back({Value(Text(30, u"NOMBRE -5")), Value(Num(-5))});
    const ServingPage serving(*db, page);
    const auto codeOf = [&](const Value& name) {
        const Row* row = byName.find(*db, name);
        return row ? row->front().toInt() : -1;
    };
    EXPECT_EQ(codeOf(Value(Text(30, u"NOMBRE 1"))), 1);
    EXPECT_EQ(codeOf(Value(Text(9, u"NOMBRE 1"))), 1);
    EXPECT_EQ(codeOf(Value(Text(30, u"NOMBRE 10"))), 10);
    EXPECT_EQ(codeOf(Value(Text(30, u"NOMBRE 11"))), 11);
    EXPECT_EQ(codeOf(Value(Text(30, u"NOMBRE 1 0"))), -1);
    EXPECT_EQ(codeOf(Value(Text(30, u"NOMBRE -5"))), -1);
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num::fromRaw(1100, 2)))), "NOMBRE 11");
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num::fromRaw(110, 1)))), "NOMBRE 11");
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num::fromRaw(1101, 2)))), "-");
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num(-5)))), "-");
    EXPECT_EQ(nameOf(byCode.find(*db, Value(Num(5)))), "NOMBRE 5");
}

TEST_F(KeyReadTest, AWriteDropsWhatThePageRead) {
    RowsPage page = pageOf(1, 20);
    const ServingPage serving(*db, page);
    EXPECT_EQ(nameOf(byCode.find(*db, page.rows[0][1])), "NOMBRE 1");
    Statement& up = db->prepare("kr.up", "UPDATE [DTART] SET [DArNom] = ? WHERE [DArCod] = ?");
    ASSERT_EQ(up.bindAll({Text(30, u"OTRO"), 2}).execute(), kRow);
    page.current = 1;
    EXPECT_EQ(nameOf(byCode.find(*db, page.rows[1][1])), "OTRO");
}

TEST_F(KeyReadTest, AKeySeveralRowsHoldGivesTheFirstInItsOrder) {
    // The highest code of each type.
    KeyRead byType{"kr.type", KeySql::table("DTART", {"DArTip"}, {"DArCod"}, "[DArCod] DESC")};
    const auto highest = [&](int type) {
        const Row* r = byType.find(*db, Value(Num(type)));
        return r ? int(r->front().toInt()) : -1;
    };
    EXPECT_EQ(highest(3), 39);
    RowsPage page;
    for (int t = 0; t <= 130; ++t) page.rows.push_back({Value(Num(t))});
    const ServingPage serving(*db, page);
    for (page.current = 0; page.current < page.rows.size(); ++page.current) {
        const int t = int(page.current);
        ASSERT_EQ(highest(t), t < 120 ? t * 10 + 9 : t == 120 ? 1200 : -1) << t;
    }
}

TEST_F(KeyReadTest, AKeyOfTwoColumnsIsServedToo) {
    KeyRead byBoth{"kr.both", KeySql::table("DTART", {"DArTip", "DArCod"}, {"DArNom"})};
    RowsPage page;
    for (int k = 1; k <= 40; ++k) page.rows.push_back({Value(Num(k / 10)), Value(Num(k))});
    page.rows.push_back({Value(Num(9)), Value(Num(5))});  // no such pair
    const ServingPage serving(*db, page);
    db->resetRoundTrips();
    for (page.current = 0; page.current < page.rows.size(); ++page.current) {
        const Row& r = page.rows[page.current];
        const Row* got = byBoth.find(*db, r);
        if (page.current < 40)
            ASSERT_EQ(nameOf(got), QStringLiteral("NOMBRE %1").arg(r[1].toInt()));
        else
            EXPECT_EQ(got, nullptr);
    }
    // The codes vary most: one statement for each type, its codes listed
    // (prepared on PostgreSQL in the round trip of its first run).
    EXPECT_EQ(db->roundTrips(), db->engine() == Engine::PostgreSQL ? 6 : 1);
}

TEST_F(KeyReadTest, TheSameTestsOfEveryKeyTakeTheirValuesAtEachFind) {
    // The name of a code at most a bound: the bound is no key of the page.
    KeyRead upTo{"kr.upto",
                 {"[DTART] WITH (NOLOCK)", {"[DArCod]"}, {"[DArNom]"}, "[DArCod] <= ?", {}}};
    RowsPage page = pageOf(1, 30);
    const ServingPage serving(*db, page);
    EXPECT_EQ(nameOf(upTo.find(*db, {page.rows[0][1]}, {Value(Num(10))})), "NOMBRE 1");
    page.current = 12;
    EXPECT_EQ(upTo.find(*db, {page.rows[12][1]}, {Value(Num(10))}), nullptr);
    EXPECT_EQ(nameOf(upTo.find(*db, {page.rows[12][1]}, {Value(Num(20))})), "NOMBRE 13");
    EXPECT_EQ(upTo.find(*db, {page.rows[12][1]}), nullptr);
    EXPECT_NE(upTo.error(), "");
}

TEST_F(KeyReadTest, AStatementWalkedAPageAtATimeServesEachPageToItsLookUps) {
    // Codes 1..1200 as a report's main read walks them, in pages of 500,
    // each code's name looked up for its row.
    Statement& codes = db->prepare("kr.codes",
                                   "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] >= ? "
                                   "ORDER BY [DArCod]");
    codes.setFetchSize(200).setReadsToEnd();
    PagedRows pages(500);
    std::vector<size_t> sizes;
    int found = 0, rows = 0;
    db->resetRoundTrips();
    while (pages.next(codes, {Value(Num(1))})) {
        sizes.push_back(pages.page.rows.size());
        const ServingPage serving(*db, pages.page);
        for (; pages.page.current < pages.page.rows.size(); ++pages.page.current) {
            const Value& code = pages.page.rows[pages.page.current].front();
            found +=
                nameOf(byCode.find(*db, code)) == QStringLiteral("NOMBRE %1").arg(code.toInt());
            ++rows;
        }
    }
    EXPECT_FALSE(pages.failed());
    EXPECT_EQ(sizes, (std::vector<size_t>{500, 500, 200}));
    EXPECT_EQ(rows, kRows);
    EXPECT_EQ(found, kRows);
    // A page's 500 keys take a block of 512; its last, one of 512 as well.
    // The walk's own statement is one round trip on both engines (on
    // PostgreSQL streamed beside the connection, which had nothing set to
    // be given).
    const int64_t lookUps = db->roundTrips() - 1;
    EXPECT_LE(lookUps, 3 * 2);
    codes.close();
    // Run again once the walk ended: from its first row.
    ASSERT_TRUE(pages.next(codes, {Value(Num(1101))}));
    EXPECT_EQ(pages.page.rows.size(), 100u);
    EXPECT_EQ(pages.page.rows.front().front().toInt(), 1101);
}

TEST_F(KeyReadTest, APagesAnswersAreEachKeysOwnForPresentAbsentAndRepeatedKeys) {
    // On PostgreSQL the page's read answers, on SQLite each key's own
    // statement: either way what the key's statement gives outside a page.
    KeyRead byType{"kr.type2", KeySql::table("DTART", {"DArTip"}, {"DArCod"}, "[DArCod] DESC")};
    KeyRead byBoth{"kr.both2", KeySql::table("DTART", {"DArTip", "DArCod"}, {"DArNom"})};
    // Present, absent (0 has no row of code, 5000 none at all), repeated
    // at once and later, and in another form.
    const std::vector<Num> codes{Num(7),
                                 Num(0),
                                 Num(7),
                                 Num(5000),
                                 Num(12),
                                 Num(1200),
                                 Num(7),
                                 Num(0),
                                 Num::fromRaw(1200, 0),
                                 Num::fromRaw(1200, 2),
                                 Num(5000),
                                 Num(13)};
    struct Answer {
        QString name, highest, both;
        bool operator==(const Answer&) const = default;
    };
    const auto answer = [&](const Num& c) {
        const Row* t = byType.find(*db, Value(c));
        const QString highest = t ? QString::number(t->front().toInt()) : QStringLiteral("-");
        const QString name = nameOf(byCode.find(*db, Value(c)));
        return Answer{name, highest,
                      nameOf(byBoth.find(*db, {Value(Num(c.toInt() / 10)), Value(c)}))};
    };
    std::vector<Answer> alone;
    for (const Num& c : codes) alone.push_back(answer(c));
    EXPECT_EQ(alone[0], (Answer{"NOMBRE 7", "79", "NOMBRE 7"}));
    EXPECT_EQ(alone[1], (Answer{"-", "9", "-"}));
    EXPECT_EQ(alone[3], (Answer{"-", "-", "-"}));
    EXPECT_EQ(alone[5], (Answer{"NOMBRE 1200", "-", "NOMBRE 1200"}));
    RowsPage page;
    for (const Num& c : codes) page.rows.push_back({Value(c), Value(Num(c.toInt() / 10))});
    const ServingPage serving(*db, page);
    db->resetRoundTrips();
    for (page.current = 0; page.current < page.rows.size(); ++page.current)
        EXPECT_EQ(answer(codes[page.current]), alone[page.current]) << page.current;
    EXPECT_EQ(byCode.error(), "");
    // Three look-ups, each a page's read (prepared first on the server).
    if (db->engine() == Engine::SQLite) {
        EXPECT_EQ(db->roundTrips(), 3);
    }
}

}  // namespace
}  // namespace vuk::data::testing

// Prepared statements: names, fetch status, parameters and values on each
// engine.

#include <gtest/gtest.h>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

using StatementTest = DataTest;

TEST_F(StatementTest, SameNameGivesTheSameStatementAndReRunsIt) {
    for (int k = 1; k <= 5; ++k) insert(*db, k, QStringLiteral("n%1").arg(k));
    const QString text =
        "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] >= ? ORDER BY [DArCod]";
    EXPECT_FALSE(db->isPrepared("T01383"));
    Statement& a = db->prepare("T01383", text);
    Statement& b = db->prepare("T01383", text);
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(db->isPrepared("T01383"));
    EXPECT_EQ(db->find("T01383"), &a);
    EXPECT_EQ(db->find("T01384"), nullptr);

    // Runs read to the end, then answer 101 for as long as they are asked.
    ASSERT_EQ(a.bind(0, 4).fetchFirst(), kRow) << a.lastError().toStdString();
    EXPECT_EQ(a.integer(0), 4);
    EXPECT_EQ(a.fetchNext(), kRow);
    EXPECT_EQ(a.integer(0), 5);
    EXPECT_EQ(a.fetchNext(), kNoMoreRows);
    EXPECT_EQ(a.status(), kNoMoreRows);
    EXPECT_EQ(a.fetchNext(), kNoMoreRows);

    // A fetch first on an open result starts a new one.
    ASSERT_EQ(a.bind(0, 2).fetchFirst(), kRow);
    EXPECT_EQ(a.integer(0), 2);
    ASSERT_EQ(a.bind(0, 1).fetchFirst(), kRow);
    EXPECT_EQ(a.integer(0), 1);
    EXPECT_EQ(a.bind(0, 6).fetchFirst(), kNoMoreRows);
    EXPECT_TRUE(a.ok());

    // Closed: no rows until it runs again.
    ASSERT_EQ(a.bind(0, 1).fetchFirst(), kRow);
    a.close();
    EXPECT_EQ(a.fetchNext(), kNoMoreRows);
}

// A kept handle answers each connection's own statement, also a connection
// opened where a closed one stood.
TEST_F(StatementTest, AKeptStatementIsEachConnectionsOwn) {
    insert(*db, 7, QStringLiteral("siete"));
    Prepared kept(QStringLiteral("T01385"),
                  QStringLiteral("SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?"));
    Statement& mine = kept.in(*db);
    EXPECT_EQ(db->find("T01385"), &mine);
    const auto nameOf = [&kept](Database& d) {
        Statement& s = kept.in(d);
        const QString got = s.bind(0, 7).fetchFirst() == kRow ? s.str(0) : s.lastError();
        s.close();
        return got.toStdString();
    };
    for (int round = 0; round < 3; ++round) {
        auto other = second();
        ASSERT_TRUE(other);
        EXPECT_EQ(nameOf(*other), "siete");
        EXPECT_EQ(other->find("T01385"), &kept.in(*other));
        EXPECT_NE(&kept.in(*other), &mine);
        EXPECT_EQ(&kept.in(*db), &mine);
        EXPECT_EQ(nameOf(*db), "siete");
        // Left last on the connection about to close: the next one must not
        // be taken for it.
        EXPECT_EQ(nameOf(*other), "siete");
    }
}

TEST_F(StatementTest, WritesAnswerDoneDuplicateOrFailure) {
    EXPECT_EQ(insert(*db, 1, "uno"), kRow);
    EXPECT_EQ(insert(*db, 1, "otro"), kDuplicate);
    Statement& upd = db->prepare("dt.upd", "UPDATE [DTART] SET [DArTip]=?  WHERE [DArCod] >= ?");
    insert(*db, 2);
    insert(*db, 3);
    ASSERT_EQ(upd.bindAll({7, 2}).execute(), kRow);
    EXPECT_EQ(upd.rowsAffected(), 2);
    ASSERT_EQ(upd.bindAll({7, 9}).execute(), kRow);
    EXPECT_EQ(upd.rowsAffected(), 0);

    // A NOT NULL column refuses a NULL: a failure, with the statement named.
    Statement& bad =
        db->prepare("dt.null", "INSERT INTO [DTART] ([DArCod], [DArNom]) VALUES (?, NULL)");
    EXPECT_EQ(bad.bind(0, 9).execute(), kFailed);
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.lastError().startsWith("dt.null: ")) << bad.lastError().toStdString();

    // Too few parameters is refused before the engine sees it.
    Statement& two =
        db->prepare("dt.two", "SELECT [DArCod] FROM [DTART] WHERE [DArCod] = ? AND [DArTip] = ?");
    EXPECT_EQ(two.bindAll({1}).fetchFirst(), kFailed);
    EXPECT_EQ(two.bindAll({1, 0}).fetchFirst(), kRow);
    EXPECT_TRUE(two.ok());
}

TEST_F(StatementTest, TextThatCannotBeRewrittenFailsAtPrepare) {
    Statement& s =
        db->prepare("T01399", "SELECT DATEADD(day, 1, [DArFec]) FROM [DTART] WITH (NOLOCK)");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.lastError().contains("T01399")) << s.lastError().toStdString();
    EXPECT_TRUE(s.lastError().contains("DATEADD", Qt::CaseInsensitive))
        << s.lastError().toStdString();
    EXPECT_EQ(s.fetchFirst(), kFailed);
    EXPECT_EQ(s.fetchNext(), kFailed);
    EXPECT_EQ(s.execute(), kFailed);
    EXPECT_EQ(&db->prepare("T01399", s.text()), &s);
    EXPECT_FALSE(s.ok());

    // An error of the engine (no such table) is also the statement's.
    Statement& t = db->prepare("T01398", "SELECT [X] FROM [NOEXISTE] WITH (NOLOCK)");
    EXPECT_EQ(t.fetchFirst(), kFailed);
    EXPECT_TRUE(t.lastError().startsWith("T01398: ")) << t.lastError().toStdString();
}

TEST_F(StatementTest, TextsAreStoredTrimmedAndReadPadded) {
    insert(*db, 1, "abc");
    insert(*db, 2, "  sangría ");
    insert(*db, 3, QString(30, QChar(u'Ñ')));
    std::vector<QStringList> raw;
    ASSERT_TRUE(
        db->queryRaw("SELECT DArNom || '|', length(DArNom) FROM DTART ORDER BY DArCod", &raw))
        << db->lastError().toStdString();
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0], (QStringList{"abc|", "3"}));
    EXPECT_EQ(raw[1], (QStringList{"  sangría|", "9"}));
    EXPECT_EQ(raw[2][1], "30");

    Statement& s =
        db->prepare("dt.nom", "SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArNom] = ?");
    // A padded parameter finds the trimmed text.
    ASSERT_EQ(s.bind(0, Text(30, u"abc")).fetchFirst(), kRow);
    EXPECT_EQ(s.str(0), "abc");
    EXPECT_EQ(s.text(0, 30).padded(), QString("abc").leftJustified(30));
    EXPECT_EQ(s.text(0, 2).padded(), "ab");
    const Value v = s.value(0);
    ASSERT_TRUE(v.isText());
    EXPECT_EQ(v.text().width(), 30);  // from the catalogue
    EXPECT_EQ(v.text().padded(), QString("abc").leftJustified(30));
    // Leading blanks count.
    EXPECT_EQ(s.bind(0, Text(30, u"sangría")).fetchFirst(), kNoMoreRows);
    ASSERT_EQ(s.bind(0, Text(12, u"  sangría")).fetchFirst(), kRow);
    EXPECT_EQ(s.text(0, 12).padded(), "  sangría   ");
    ASSERT_EQ(s.bind(0, Text(30, QString(30, QChar(u'Ñ')))).fetchFirst(), kRow);
    EXPECT_EQ(s.str(0).size(), 30);
}

// PostgreSQL would cut a text at a NUL, SQLite keep it: both refuse it, and
// a character beyond U+FFFF comes back whole.
TEST_F(StatementTest, ANulInATextIsRefusedOnEveryEngine) {
    Statement& s = db->prepare(
        "dt.ins.nul", "INSERT INTO [DTART] ([DArCod], [DArNom], [DArImp]) VALUES (?, ?, ?)");
    QString withNul = QStringLiteral("AB");
    withNul += QChar(0);
    withNul += QStringLiteral("CD");
    EXPECT_EQ(s.bindAll({1, Text(30, withNul), Num(0)}).execute(), kFailed);
    EXPECT_TRUE(s.lastError().contains("nulo")) << s.lastError().toStdString();
    EXPECT_TRUE(codes(*db).empty());
    const QString name = QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(s.bindAll({2, Text(30, name), Num(0)}).execute(), kRow);
    Statement& r =
        db->prepare("dt.nom", "SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    ASSERT_EQ(r.bind(0, 2).fetchFirst(), kRow);
    EXPECT_EQ(r.str(0), name);
    r.close();
}

TEST_F(StatementTest, TextsCompareAndSortByCodePoint) {
    const char16_t* names[] = {u"a", u"B", u"Ñ", u"n", u"Z", u"á", u"ab", u"A"};
    int k = 0;
    for (const char16_t* n : names) insert(*db, ++k, QString::fromUtf16(n));
    Statement& s = db->prepare(
        "dt.order",
        "SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArNom] >= ? ORDER BY [DArNom]");
    QStringList got;
    for (int r = s.bind(0, "B").fetchFirst(); r == kRow; r = s.fetchNext()) got << s.str(0);
    EXPECT_EQ(got, (QStringList{"B", "Z", "a", "ab", "n", QString::fromUtf16(u"Ñ"),
                                QString::fromUtf16(u"á")}));
}

TEST_F(StatementTest, DecimalsAreExact) {
    // 0.01 a thousand times, summed by the engine.
    ASSERT_TRUE(db->begin());
    for (int k = 1; k <= 1000; ++k) ASSERT_EQ(insert(*db, k, {}, Num::fromRaw(1, 2)), kRow);
    ASSERT_TRUE(db->commit());
    Statement& sum = db->prepare("dt.sum", "SELECT sum([DArImp]) FROM [DTART] WITH (NOLOCK)");
    ASSERT_EQ(sum.fetchFirst(), kRow) << sum.lastError().toStdString();
    EXPECT_EQ(sum.num(0, 2), Num::fromRaw(1000, 2));
    EXPECT_EQ(sum.num(0, 2).toString(), "10.00");
    if (db->engine() == Engine::PostgreSQL) {
        EXPECT_EQ(sum.str(0), "10.00");  // numeric, as text
    }

    struct Case {
        Num in;
        int decimals;
        const char* out;
    };
    const Case cases[] = {
        {Num::fromRaw(1234567812, 2), 2, "12345678.12"},
        {Num::fromRaw(-5, 2), 2, "-0.05"},
        {Num::fromRaw(12345, 4), 4, "1.2345"},
        {Num::fromRaw(10005, 4), 4, "1.0005"},
        {Num(7), 4, "7.0000"},
    };
    Statement& upd = db->prepare("dt.qty", "UPDATE [DTART] SET [DArCan]=?  WHERE [DArCod] = ?");
    Statement& get = db->prepare(
        "dt.getqty", "SELECT [DArCan], [DArImp] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        ASSERT_EQ(upd.bindAll({c.in, 1}).execute(), kRow) << upd.lastError().toStdString();
        ASSERT_EQ(get.bind(0, 1).fetchFirst(), kRow);
        EXPECT_EQ(get.num(0, c.decimals).toString(), c.out);
        const Value v = get.value(0);
        ASSERT_TRUE(v.isNum());
        EXPECT_EQ(v.num().decimals(), 4);  // the scale of the catalogue's column
        EXPECT_EQ(v.num(), c.in);
    }
    // Read with fewer decimals: rounded half away from zero.
    ASSERT_EQ(upd.bindAll({Num::fromRaw(-12345, 4), 1}).execute(), kRow);
    ASSERT_EQ(get.bind(0, 1).fetchFirst(), kRow);
    EXPECT_EQ(get.num(0, 3).toString(), "-1.235");
    EXPECT_EQ(get.integer(1), 0);
}

TEST_F(StatementTest, DatesAndDefaults) {
    Statement& ins = db->prepare(
        "dt.insfec", "INSERT INTO [DTART] ([DArCod], [DArFec], [DArAct]) VALUES (?, ?, ?)");
    ASSERT_EQ(ins.bindAll({1, Date(2024, 2, 29), true}).execute(), kRow)
        << ins.lastError().toStdString();
    ASSERT_EQ(ins.bindAll({2, Date(), false}).execute(), kRow);
    // Only the key given: every other column takes its blank default.
    Statement& key = db->prepare("dt.inskey", "INSERT INTO [DTART] ([DArCod]) VALUES (?)");
    ASSERT_EQ(key.bind(0, 3).execute(), kRow);

    Statement& s = db->prepare("dt.fec",
                               "SELECT [DArFec], [DArAct], [DArNom], [DArImp], [DArTip] FROM "
                               "[DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    ASSERT_EQ(s.bind(0, 1).fetchFirst(), kRow);
    EXPECT_EQ(s.date(0), Date(2024, 2, 29));
    EXPECT_TRUE(s.value(0).isDate());
    EXPECT_EQ(s.value(1), Value(true));
    for (int cod : {2, 3}) {
        SCOPED_TRACE(cod);
        ASSERT_EQ(s.bind(0, cod).fetchFirst(), kRow);
        EXPECT_TRUE(s.date(0).isEmpty());
        EXPECT_FALSE(s.isNull(0));
        EXPECT_EQ(s.value(1), Value(false));
        EXPECT_EQ(s.str(2), "");
        EXPECT_EQ(s.num(3, 2), Num::fromRaw(0, 2));
        EXPECT_EQ(s.integer(4), 0);
    }
    std::vector<QStringList> raw;
    ASSERT_TRUE(db->queryRaw("SELECT DArFec FROM DTART WHERE DArCod = 2", &raw));
    EXPECT_EQ(raw.at(0).at(0), "1753-01-01");

    // Compared as dates on both engines.
    Statement& from = db->prepare(
        "dt.desde",
        "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArFec] > ? ORDER BY [DArCod]");
    ASSERT_EQ(from.bind(0, Date(2000, 1, 1)).fetchFirst(), kRow);
    EXPECT_EQ(from.integer(0), 1);
    EXPECT_EQ(from.fetchNext(), kNoMoreRows);
}

// Texts and dates that come again from row to row share what an earlier
// row made: every row still reads its own, at the width asked for, whether
// its neighbours are the same, differ in one character or are never the
// same (a column that stops looking), and over several runs.
TEST_F(StatementTest, TextsAndDatesThatComeAgainReadTheirOwnValues) {
    Statement& ins = db->prepare(
        "dt.insrep", "INSERT INTO [DTART] ([DArCod], [DArNom], [DArFec]) VALUES (?, ?, ?)");
    std::vector<std::pair<QString, Date>> rows;
    const QString cycle[] = {"AB", "AC", "ÑANDÚ", "AB", "AB", "", "AC", "BA", "ÑANDÚ", "AD"};
    for (int k = 0; k < 30; ++k)
        rows.push_back({cycle[k % 10], Date(2026, 1, 1 + k % 3 + (k / 10) * 5)});
    // Then names that never come again, and the first ones after them.
    for (int k = 0; k < 60; ++k)
        rows.push_back({QStringLiteral("UNICO %1").arg(k), Date(2026, 2, 1).addDays(k)});
    for (int k = 0; k < 5; ++k) rows.push_back({cycle[k], Date(2026, 1, 1)});
    // Twelve names of one length in turn, then twenty: more than the last
    // few a reader looks among.
    for (int distinct : {12, 20})
        for (int k = 0; k < 3 * distinct; ++k)
            rows.push_back({QStringLiteral("N%1").arg(10 + k % distinct), Date(2026, 3, 1)});
    for (size_t k = 0; k < rows.size(); ++k)
        ASSERT_EQ(ins.bindAll({int(k + 1), Text(30, rows[k].first), rows[k].second}).execute(),
                  kRow)
            << ins.lastError().toStdString();

    Statement& s = db->prepare("dt.rep",
                               "SELECT [DArNom], [DArFec] FROM [DTART] WITH (NOLOCK) "
                               "WHERE [DArCod] >= ? ORDER BY [DArCod]");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        size_t k = 0;
        for (int r = s.bind(0, 1).fetchFirst(); r == kRow; r = s.fetchNext(), ++k) {
            SCOPED_TRACE(k);
            ASSERT_LT(k, rows.size());
            const QString& want = rows[k].first;
            EXPECT_EQ(s.value(0).text().padded(), want.leftJustified(30));
            EXPECT_EQ(s.text(0, 3).padded(), want.leftJustified(3, u' ', true));
            EXPECT_EQ(s.text(0, 30).padded(), want.leftJustified(30));
            EXPECT_EQ(s.str(0), want);
            EXPECT_EQ(s.date(1), rows[k].second);
            EXPECT_EQ(s.value(1), Value(rows[k].second));
        }
        EXPECT_EQ(k, rows.size());
    }
    // A text read once and changed by its reader leaves the next row's alone.
    ASSERT_EQ(s.bind(0, 4).fetchFirst(), kRow);
    Text first = s.text(0, 30);
    first.assign(u"CAMBIADO");
    ASSERT_EQ(s.fetchNext(), kRow);
    EXPECT_EQ(s.text(0, 30).padded(), QString("AB").leftJustified(30));
    s.close();
}

TEST_F(StatementTest, ValuesTypedByTheCatalogueWhateverTheNameCase) {
    insert(*db, 5, "cinco", Num::fromRaw(250, 2));
    Statement& s =
        db->prepare("dt.vals",
                    "SELECT [DArCod], [DArNom], [DArImp], [DArFec], count(*) FROM [DTART] WITH "
                    "(NOLOCK) GROUP BY [DArCod], [DArNom], [DArImp], [DArFec]");
    ASSERT_EQ(s.fetchFirst(), kRow) << s.lastError().toStdString();
    ASSERT_EQ(s.columnCount(), 5);
    // PostgreSQL answers with the names folded to lower case.
    EXPECT_EQ(s.columnName(1).compare("DArNom", Qt::CaseInsensitive), 0);
    EXPECT_EQ(s.value(0), Value(5));
    EXPECT_EQ(s.value(1).text().width(), 30);
    EXPECT_EQ(s.value(2).num().decimals(), 2);
    EXPECT_EQ(s.value(2).num().toString(), "2.50");
    EXPECT_TRUE(s.value(3).isDate());
    // Not in the catalogue: typed by what arrived.
    EXPECT_TRUE(s.value(4).isNum());
    EXPECT_EQ(s.value(4).toInt(), 1);
}

// Statements whose rows are read while others run on the same connection:
// a grid with per-row look-ups, a cascade that writes as it reads.
TEST_F(StatementTest, InterleavedStatementsKeepTheirRows) {
    for (int k = 1; k <= 10; ++k) insert(*db, k, QStringLiteral("n%1").arg(k));
    Statement& look =
        db->prepare("dt.look", "SELECT [DArNom] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    Statement& mark = db->prepare("dt.mark", "UPDATE [DTART] SET [DArTip]=?  WHERE [DArCod] = ?");
    const QString text =
        "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] >= ? ORDER BY [DArCod]";
    struct Mode {
        const char* name;
        int fetchSize;
        bool inTransaction;
    };
    const Mode modes[] = {
        {"whole", 0, false}, {"cursor", 3, false}, {"whole-tx", 0, true}, {"cursor-tx", 3, true}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        Statement& grid = db->prepare(QStringLiteral("dt.grid.%1").arg(m.name), text);
        grid.setFetchSize(m.fetchSize);
        if (m.inTransaction) {
            ASSERT_TRUE(db->begin());
        }
        std::vector<int> seen;
        for (int r = grid.bind(0, 2).fetchFirst(); r == kRow; r = grid.fetchNext()) {
            const int cod = int(grid.integer(0));
            seen.push_back(cod);
            ASSERT_EQ(look.bind(0, cod).fetchFirst(), kRow) << look.lastError().toStdString();
            EXPECT_EQ(look.str(0), QStringLiteral("n%1").arg(cod));
            ASSERT_EQ(mark.bindAll({cod % 7, cod}).execute(), kRow)
                << mark.lastError().toStdString();
        }
        EXPECT_EQ(grid.status(), kNoMoreRows) << grid.lastError().toStdString();
        EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
        if (m.inTransaction) {
            ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
        }
    }
}

// A cursor read in a transaction may outlive it: its rows end, nothing fails,
// and closing it later does not disturb the next transaction.
TEST_F(StatementTest, CursorOutlivingItsTransaction) {
    for (int k = 1; k <= 6; ++k) insert(*db, k);
    Statement& grid =
        db->prepare("dt.cur", "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) ORDER BY [DArCod]");
    grid.setFetchSize(2);
    ASSERT_TRUE(db->begin());
    ASSERT_EQ(grid.fetchFirst(), kRow);
    ASSERT_TRUE(db->commit());
    int r = kRow;
    for (int guard = 0; r == kRow && guard < 10; ++guard) r = grid.fetchNext();
    EXPECT_EQ(r, kNoMoreRows) << grid.lastError().toStdString();

    ASSERT_TRUE(db->begin());
    ASSERT_EQ(grid.fetchFirst(), kRow);
    ASSERT_TRUE(db->commit());
    ASSERT_TRUE(db->begin());
    grid.close();
    EXPECT_EQ(insert(*db, 7), kRow);
    EXPECT_EQ(grid.fetchFirst(), kRow) << grid.lastError().toStdString();
    EXPECT_TRUE(db->commit()) << db->lastError().toStdString();
    EXPECT_EQ(codes(*db).size(), 7u);

    // Opened inside a nested operation that rolls back: gone with it.
    ASSERT_TRUE(db->begin());
    {
        Transaction inner(*db);
        ASSERT_EQ(grid.fetchFirst(), kRow);
    }
    grid.close();
    EXPECT_EQ(insert(*db, 8), kRow);
    EXPECT_TRUE(db->commit()) << db->lastError().toStdString();
    EXPECT_EQ(codes(*db).size(), 8u);
}

}  // namespace
}  // namespace vuk::data::testing

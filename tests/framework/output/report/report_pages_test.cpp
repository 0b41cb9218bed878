// Pages: header and footer, page numbers, group headers kept with their
// rows, and the totals carried from one page to the next.

#include <QRegularExpression>
#include <optional>

#include "values/mask.h"
#include "values/number_format.h"
#include "report_fixture.h"

namespace vuk {
namespace {

using test::ReportTest;

class ReportPages : public ReportTest {};

const QRegularExpression kDetail("^ +(\\d+) Fila \\d+ +([\\d,]+\\.\\d\\d)$");

Num amountIn(const QString& line) {
    const auto m = QRegularExpression("(-?[\\d,]+\\.\\d\\d)$").match(line);
    return m.hasMatch() ? *Num::parse(m.captured(1)) : Num(-1);
}

// The body of a page: between the heading's rule and the footer's, less
// rules and blank lines.
QStringList body(const QStringList& page) {
    std::vector<int> rules;
    for (int i = 0; i < page.size(); ++i) {
        if (page[i].startsWith("-----")) rules.push_back(i);
    }
    QStringList out;
    if (rules.size() < 3) return out;
    for (int i = rules[1] + 1; i < rules.back(); ++i) {
        if (!page[i].isEmpty() && !page[i].startsWith("-----")) out << page[i];
    }
    return out;
}

// Pages of `numbered(rows, ...)`: numbered "N de M" in their footers, each
// carrying the sum of the rows before it, every row printed once.
void expectCarriedPages(const std::vector<QStringList>& pages, int lines, int rows) {
    ASSERT_GT(pages.size(), 3u);
    const Num all = Num(int64_t(rows) * (rows + 1) / 2);
    Num sofar;
    Num carried(-1);
    for (size_t p = 0; p < pages.size(); ++p) {
        ASSERT_EQ(pages[p].size(), lines) << "the footer sits on the last line";
        EXPECT_EQ(pages[p][0].left(22), "EMPRESA DE PRUEBA S.A.");
        ASSERT_TRUE(pages[p][lines - 1].endsWith(
            QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size())))
            << pages[p][lines - 1].toStdString();
        const QStringList b = body(pages[p]);
        ASSERT_FALSE(b.isEmpty());
        if (p > 0) {
            ASSERT_TRUE(b.first().startsWith("Viene de")) << b.first().toStdString();
            ASSERT_EQ(amountIn(b.first()), carried);
        }
        for (const QString& l : b) {
            const auto m = kDetail.match(l);
            if (m.hasMatch()) sofar += Num(m.captured(1).toInt());
        }
        if (p + 1 < pages.size()) {
            ASSERT_TRUE(b.last().startsWith("Transporte")) << b.last().toStdString();
            carried = amountIn(b.last());
            ASSERT_EQ(carried, sofar);
        } else {
            EXPECT_FALSE(b.last().startsWith("Transporte"));
            EXPECT_TRUE(b.last().startsWith("Total General"));
            EXPECT_EQ(amountIn(b.last()), all);
        }
    }
    EXPECT_EQ(sofar, all) << "every row printed once";
}

// A masked amount or date that comes again on later rows prints as it did
// the first time, whether a few come again and again (codes, the same
// amount) or each row brings a new one, under a decimal comma too.
TEST_F(ReportPages, MaskedCellsThatComeAgainPrintAsTheFirstTime) {
    const std::vector<Num> amounts{test::num("25.00"),      test::num("0.00"),   test::num("-3.10"),
                                   test::num("1234567.89"), Num::fromRaw(25, 0), test::num("0.05"),
                                   test::num("-1234567.89")};
    const std::vector<Date> days{Date(2026, 12, 27), Date(), Date(2024, 2, 29), Date(9, 3, 5),
                                 Date(2026, 1, 1)};
    const Mask amountMask("9,999,999.99"), dayMask("99/99/9999");
    const auto rtrim = [](QString s) {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s;
    };
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
        std::optional<NumberFormatScope> scope;
        if (comma) scope.emplace(NumberFormat{QLatin1Char(','), QLatin1Char('.')});
        // A few values again and again, then more than a column keeps,
        // then each row a value of its own.
        std::vector<report::Row> rows;
        for (int i = 0; i < 120; ++i) {
            const size_t few = size_t(i) % 3;
            const Num amount = i < 60   ? amounts[few]
                               : i < 80 ? amounts[size_t(i) % amounts.size()]
                                        : Num::fromRaw(int64_t(i) * 3701 - 350000, 2);
            const Date day = i < 60   ? days[few]
                             : i < 80 ? days[size_t(i) % days.size()]
                                      : Date(2025, 1, 1).addDays(i * 3);
            rows.push_back({Value(Num(i)), Value(amount), Value(day)});
        }
        const std::vector<report::Row> given = rows;
        Report r("Repetidos");
        r.rows(std::move(rows))
            .column("N", 3, "999", 0)
            .column("Importe", 13, "9,999,999.99", 1)
            .column("Fecha", 10, "99/99/9999", 2)
            .carry(false)
            .noGrandTotal();
        QStringList lines;
        for (const QStringList& p : r.pageTexts(200)) lines += body(p);
        ASSERT_EQ(lines.size(), 120);
        for (size_t i = 0; i < given.size(); ++i) {
            const QString want = QStringLiteral("%1 %2 %3")
                                     .arg(i, 3)
                                     .arg(amountMask.format(given[i][1]).trimmed(), 13)
                                     .arg(dayMask.format(given[i][2]).trimmed());
            EXPECT_EQ(lines[int(i)], rtrim(want)) << "row " << i;
        }
    }
}

TEST_F(ReportPages, CarriedTotalsAreTheSumsSoFar) {
    // Pages few enough to be kept from the counting pass and drawn as laid
    // out, and pages past that, laid out again in the drawing pass.
    expectCarriedPages(test::numbered(60, 10).pageTexts(20), 20, 60);
    expectCarriedPages(test::numbered(45000, 1000).pageTexts(60), 60, 45000);
}

TEST_F(ReportPages, GroupHeaderStaysWithItsRows) {
    for (int lines : {17, 18, 19, 20, 21, 23}) {
        const auto pages = test::numbered(40, 4).pageTexts(lines);
        for (const QStringList& page : pages) {
            QStringList b = body(page);
            if (!b.isEmpty() && b.last().startsWith("Transporte")) b.removeLast();
            ASSERT_FALSE(b.isEmpty());
            EXPECT_FALSE(b.last().startsWith("Grupo:"))
                << lines << " lines: " << b.last().toStdString();
        }
    }
}

TEST_F(ReportPages, GroupsOnANewPageEach) {
    Report r = test::numbered(9, 3);
    r.newPage();
    const auto pages = r.pageTexts(40);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t p = 0; p < pages.size(); ++p) {
        const QStringList b = body(pages[p]);
        const int first = p == 0 ? 0 : 1;  // after "Viene de"
        EXPECT_EQ(b[first], QStringLiteral("Grupo: %1").arg(p + 1));
    }
}

TEST_F(ReportPages, AnInnerGroupOnANewPageStaysUnderTheOuterHeader) {
    // Two outer groups of two inner ones each; every inner group on a page.
    Report r("Anidados");
    r.rows(std::vector<report::Row>{{Value(1), Value(1), Value(Num(5))},
                                    {Value(1), Value(2), Value(Num(6))},
                                    {Value(2), Value(1), Value(Num(7))},
                                    {Value(2), Value(2), Value(Num(8))}})
        .column("A", 2, "99", 0)
        .hidden()
        .column("B", 2, "99", 1)
        .hidden()
        .column("N", 4, "9999", 2)
        .sum()
        .carry(false)
        .group({0})
        .newPage()
        .group({1})
        .newPage();
    const auto pages = r.pageTexts(40);
    ASSERT_EQ(pages.size(), 4u) << "no page holds headers alone";
    for (size_t p = 0; p < pages.size(); ++p) {
        const QStringList b = body(pages[p]);
        ASSERT_GE(b.size(), 2);
        const bool firstOfOuter = p % 2 == 0;
        EXPECT_EQ(b[0].trimmed(),
                  firstOfOuter ? QStringLiteral("A: %1").arg(p / 2 + 1) : QStringLiteral("B: 2"))
            << b.join('\n').toStdString();
    }
}

TEST_F(ReportPages, NoCarryWhenAskedAndPageNWhenRowsCannotBeReadTwice) {
    int i = 0;
    Report r("Sin total de páginas");
    r.rows([&](report::Row& row) {
         row = {Value(Num(++i))};
         return i <= 50;
     })
        .column("N", 4, "9999", 0)
        .sum()
        .carry(false);
    const auto pages = r.pageTexts(20);
    ASSERT_GT(pages.size(), 1u);
    EXPECT_TRUE(pages[0].last().endsWith("Página 1"));
    EXPECT_FALSE(pages[0].join('\n').contains("Transporte"));
    EXPECT_FALSE(pages[1].join('\n').contains("Viene de"));
}

TEST_F(ReportPages, CountsGettersAndStateThatStartsAgain) {
    // A running balance kept in the getter; onStart resets it for each pass.
    Num balance;
    Report r("Saldos");
    r
        .rows(std::vector<report::Row>{
            {Value(test::num("10.10"))}, {Value(test::num("-0.10"))}, {Value(test::num("5.00"))}})
        .onStart([&] { balance = Num(); })
        .column("Importe", 10, "99999.99", 0)
        .sum()
        .column("Saldo", 10, "99999.99",
                [&](const report::Row& row) {
                    balance += row[0].num();
                    return Value(balance);
                })
        .column("Movs", 4, "9999", [](const report::Row&) { return Value(Text()); })
        .count()
        .grandTotal("Totales");
    const auto pages = r.pageTexts(30);  // two passes: counted, then printed
    ASSERT_EQ(pages.size(), 1u);
    const QStringList b = body(pages[0]);
    // The label has no room before the first column's total: a line of its own.
    ASSERT_EQ(b.size(), 5);
    EXPECT_TRUE(b[2].contains(QRegularExpression(" 5\\.00 +15\\.00$"))) << b[2].toStdString();
    EXPECT_EQ(b[3], "Totales");
    EXPECT_TRUE(b[4].contains(QRegularExpression("^ +15\\.00 +3$"))) << b[4].toStdString();
}

TEST_F(ReportPages, NoRowsStillPrintTheHeaderAndAZeroTotal) {
    Report r("Vacío");
    r.rows(std::vector<report::Row>{}).column("Importe", 10, "99999.99", 0).sum().group({0});
    const auto pages = r.pageTexts(20);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(body(pages[0]).join('|'), "Total General|      0.00");
    EXPECT_TRUE(pages[0].last().endsWith("Página 1 de 1"));
}

}  // namespace
}  // namespace vuk

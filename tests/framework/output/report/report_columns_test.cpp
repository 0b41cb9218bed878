// Fixed columns: a total wider than its column's mask keeps groups of three
// on every fixed-width destination (pages, TXT, RTF, PDF, printer), and a
// line break or another control character inside a text never moves the
// columns after it, while XLSX and CSV keep the text as stored.

#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>
#include <QRegularExpression>

#include "report_fixture.h"

// Prints small reports to the fixed-width destinations and reads the result back as text, so that
// the same checks run on all of them. The functions amounts, awkward and comments build the
// reports; FixedColumns::render runs one on a Dest and returns its lines, after the test has asked
// readable whether the output can be read here. CSV and XLSX are run directly by the tests,
// because they must hold the text unchanged. The PrintTo overload lets GoogleTest show a QString
// as text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk {
namespace {

using test::ReportTest;

// A new destination needs a case in nameOf and in render, and a decision in readable, which takes
// whatever is not Pdf or Printer as readable.
enum class Dest { Pages, Txt, Rtf, Pdf, Printer };

const char* nameOf(Dest d) {
    switch (d) {
        case Dest::Pages:
            return "pages";
        case Dest::Txt:
            return "TXT";
        case Dest::Rtf:
            return "RTF";
        case Dest::Pdf:
            return "PDF";
        case Dest::Printer:
            return "PRN";
    }
    return "";
}

class FixedColumns : public ReportTest {
  protected:
    // The report's printed lines on a destination; empty with the test
    // skipped when the destination's reader is missing.
    QStringList render(const Report& r, Dest d) {
        switch (d) {
            case Dest::Pages: {
                // Pages are joined end to end, so headings, page footers and carried totals stay
                // among the lines, and the tests have to filter them.
                QStringList out;
                for (const QStringList& p : r.pageTexts(40)) out += p;
                return out;
            }
            case Dest::Txt: {
                const auto o = r.run(Output::toFile("cols", OutputFormat::Txt));
                // EXPECT rather than ASSERT in this method: the ASSERT macros return without a
                // value, which a function returning QStringList does not allow.
                EXPECT_TRUE(o.ok) << o.error.toStdString();
                return test::readAll(o.path).split(QLatin1Char('\n'));
            }
            case Dest::Rtf: {
                // A cell's text on a line of its own.
                const auto o = r.run(Output::toFile("cols", OutputFormat::Rtf));
                EXPECT_TRUE(o.ok) << o.error.toStdString();
                QStringList cells;
                // Captures the text of a left or right aligned cell, bold or not: \intbl\qr {\b
                // 1,234.50}\cell gives 1,234.50. The capture stops at braces and backslashes, so
                // it cannot run on into the next cell.
                static const QRegularExpression cell(
                    "\\\\intbl\\\\q[lr] (?:\\{\\\\b )?([^{}\\\\]*)\\}?\\\\cell");
                auto it = cell.globalMatch(test::readAll(o.path));
                while (it.hasNext()) cells << it.next().captured(1);
                return cells;
            }
            case Dest::Pdf: {
                const auto o = r.run(Output::toFile("cols", OutputFormat::Pdf));
                EXPECT_TRUE(o.ok) << o.error.toStdString();
                return test::pdfText(o.path).split(QLatin1Char('\n'));
            }
            case Dest::Printer: {
                // Must be set before the run. It turns the printer into a PDF writer with a known
                // path, so nothing reaches a device and the output can be read like the Pdf case.
                setPrinterSetup([this](QPrinter& p, const QString&) {
                    p.setOutputFormat(QPrinter::PdfFormat);
                    p.setOutputFileName(path("printed.pdf"));
                });
                const auto o = r.run(Output::toPrinter(svc.printerList.first()));
                EXPECT_TRUE(o.ok) << o.error.toStdString();
                return test::pdfText(path("printed.pdf")).split(QLatin1Char('\n'));
            }
        }
        return {};
    }
    // Both the PDF file and the printed output are read back with pdftotext. The tests ask this
    // before render, which does not look for the tool itself.
    bool readable(Dest d) const {
        return (d != Dest::Pdf && d != Dest::Printer) || test::havePdftotext();
    }
};

// `rows` rows of one amount column summing to `total`, in groups of 50.
Report amounts(const QString& mask, const Num& total, int rows) {
    std::vector<report::Row> list;
    // The share is cut to two decimals and the last row takes what is left, so the rows sum
    // exactly to the total. For 492339500.00 in 150 rows, 149 rows hold 3282263.33 and the last
    // one 3282263.83.
    const Num part = Num::divide(total, Num(rows), 2);
    Num left = total;
    for (int i = 1; i <= rows; ++i) {
        const Num a = i == rows ? left : part;
        left -= a;
        // Integer division numbers the groups: rows 1 to 50 give 1, row 51 gives 2 and row 150
        // gives 3.
        list.push_back({Value(Num((i - 1) / 50 + 1)), Value(Num(i)), Value(a)});
    }
    Report r("Totales anchos");
    // hidden() and sum() apply to the column added just before them. The amount column is exactly
    // as wide as its mask, so a total with more digits than the mask has to be widened to print at
    // all.
    r.rows(std::move(list))
        .column("Grupo", 3, "999", 0)
        .hidden()
        .column("Fila", 6, "999999", 1)
        .column("Importe", int(mask.size()), mask, 2)
        .sum()
        .group({0});
    return r;
}

// Takes the number, or the run of stars, that ends a line. It also matches the last number of a
// page footer or the year of a date with slashes, so callers leave those lines out.
const QRegularExpression kTrailingAmount("(-?[\\d,*.]*\\d[\\d,*.]*|\\*+)\\s*$");

QString trailingAmount(const QString& line) {
    const auto m = kTrailingAmount.match(line);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST_F(FixedColumns, WidenedTotalsKeepGroupsOfThree) {
    struct Case {
        const char* mask;
        const char* total;
        const char* shown;  // the grand total as printed
    };
    // In the first row the mask has 13 characters and room for eight whole digits, while the total
    // has nine and needs 14 characters. The mask without commas shows that widening adds none of
    // its own.
    const Case cases[] = {
        {"99,999,999.99", "204999999.98", "204,999,999.98"},
        {"9,999,999.99", "204999999.98", "204,999,999.98"},
        {"99,999,999.99", "492339500.00", "492,339,500.00"},
        {"9,999,999.99", "-12345678.50", "-12,345,678.50"},
        {"999,999", "1234567", "1,234,567"},
        {"99,999", "99999999", "99,999,999"},
        {"999,999,999", "123456789012", "123,456,789,012"},
        {"9999999.99", "204999999.98", "204999999.98"},
        // Past even the widened mask: stars, never a wrong number.
        {"9,999,999.99", "99999999999.00", "****************"},
    };
    // One to three digits, then comma groups of exactly three, then optional decimals:
    // 204,999,999.98 passes, 2049,99,999.98 does not.
    static const QRegularExpression grouped("^-?\\d{1,3}(,\\d{3})*(\\.\\d\\d)?$");
    for (Dest d : {Dest::Pages, Dest::Txt, Dest::Rtf, Dest::Pdf, Dest::Printer}) {
        if (!readable(d)) {
            // A missing tool fails the test instead of skipping it, and the loop goes on so that
            // the other destinations are still checked.
            ADD_FAILURE() << "poppler-utils is not installed: " << nameOf(d) << " not read back";
            continue;
        }
        for (const Case& c : cases) {
            const QString mask = QString::fromLatin1(c.mask);
            const Report r = amounts(mask, test::num(c.total), 150);
            const QStringList lines = render(r, d);
            const QString where = QStringLiteral("%1 %2 %3").arg(nameOf(d), c.mask, c.total);
            // The grand total is the last amount of the output.
            QString last;
            // Later matches overwrite earlier ones, which leaves the grand total. The page footer
            // is passed over because its page count would otherwise win.
            for (const QString& l : lines)
                if (!trailingAmount(l).isEmpty() && !l.contains("Página")) last = trailingAmount(l);
            EXPECT_EQ(last, QString::fromLatin1(c.shown)) << where.toStdString();
            // Every subtotal and carried total of a grouped mask is grouped by
            // three (the rows themselves fit their mask).
            if (!mask.contains(',') || QString::fromLatin1(c.shown).startsWith('*')) continue;
            int totals = 0;
            for (const QString& l : lines) {
                const QString a = trailingAmount(l);
                if (a.isEmpty() || l.contains("Página") || l.contains("/")) continue;
                // Seven characters is also the longest a valid amount without a comma can be, as
                // in -123.45, so anything longer goes on to the check and fails it for lack of
                // commas.
                if (a.count(',') == 0 && a.size() <= 7) continue;  // a row number
                // Row amounts that hold a comma, such as 3,282,263.33, are counted and checked
                // here too.
                ++totals;
                EXPECT_TRUE(grouped.match(a).hasMatch())
                    << where.toStdString() << ": " << l.toStdString();
            }
            // Keeps the loop from passing by finding nothing: three subtotals and the grand total
            // already make four.
            EXPECT_GT(totals, 3) << where.toStdString();
        }
    }
}

// Texts with a line break, a carriage return, a tab and a line separator.
Report awkward() {
    using report::Row;
    // All four rows share one zone, so there is a single group. Codes run from 1 to 4 and amounts
    // are ten times the code, which the test relies on to work out what each line must hold.
    std::vector<Row> rows{
        {Value(QStringLiteral("Norte\nSur")), Value(Num(1)),
         Value(QStringLiteral("Línea uno\nLínea dos")), Value(test::num("10.00"))},
        {Value(QStringLiteral("Norte\nSur")), Value(Num(2)), Value(QStringLiteral("con\rretorno")),
         Value(test::num("20.00"))},
        {Value(QStringLiteral("Norte\nSur")), Value(Num(3)),
         Value(QStringLiteral("con\ttabulador")), Value(test::num("30.00"))},
        {Value(QStringLiteral("Norte\nSur")), Value(Num(4)),
         Value(QStringLiteral("separador") + QChar(0x2028) + QStringLiteral("de línea")),
         Value(test::num("40.00"))},
    };
    // The title, the parameter and the group label carry line breaks as well, so the headings are
    // tested along with the cells.
    Report r("Textos\ncon saltos");
    r.param("Filtro", "uno\ndos")
        .rows(std::move(rows))
        .column("Zona", 10, "", 0)
        .hidden()
        .column("Código", 6, "999", 1)
        .column("Texto", 30, "", 2)
        .column("Importe", 10, "999,999.99", 3)
        .sum()
        .group({0}, [](const Row& v) { return QStringLiteral("Zona ") + v[0].str(); });
    return r;
}

TEST_F(FixedColumns, ControlCharactersBecomeBlanksAndColumnsStay) {
    const QStringList want{"Línea uno Línea dos", "con retorno", "con tabulador",
                           "separador de línea"};
    // RTF is left out because render returns its cells one by one, and these checks need a whole
    // row on one line.
    for (Dest d : {Dest::Pages, Dest::Txt, Dest::Pdf, Dest::Printer}) {
        if (!readable(d)) {
            ADD_FAILURE() << "poppler-utils is not installed: " << nameOf(d) << " not read back";
            continue;
        }
        const QStringList lines = render(awkward(), d);
        const QString all = lines.join('\n');
        // Each row on one line, its amount where the heading ends.
        const QString heading = lines.filter(QRegularExpression("Código +Texto +Importe")).value(0);
        ASSERT_FALSE(heading.isEmpty()) << nameOf(d);
        // The 7 is the length of "Importe". The heading is aligned right like its amounts, so this
        // is where each row must end.
        const qsizetype end = heading.indexOf("Importe") + 7;
        for (int i = 0; i < want.size(); ++i) {
            const QStringList hit = lines.filter(want[i]);
            // A break left in the text would split it over two lines and give no hit.
            ASSERT_EQ(hit.size(), 1) << nameOf(d) << ": " << want[i].toStdString() << "\n"
                                     << all.toStdString();
            EXPECT_TRUE(hit[0].trimmed().startsWith(QString::number(i + 1) + " ")) << nameOf(d);
            EXPECT_TRUE(hit[0].trimmed().endsWith(QStringLiteral("%1.00").arg((i + 1) * 10)))
                << nameOf(d) << ": " << hit[0].toStdString();
            // Only these two keep the exact character positions; the blanks in text read from a
            // PDF are set by the extracting tool.
            if (d == Dest::Pages || d == Dest::Txt) {
                EXPECT_EQ(hit[0].size(), end) << nameOf(d);
            }
        }
        for (const char* one :
             {"Zona Norte Sur", "Total Zona Norte Sur", "Textos con saltos", "Filtro: uno dos"}) {
            int seen = 0;
            // Adds 1 for each line that starts with the text. Matching at the start keeps "Total
            // Zona Norte Sur" from counting as "Zona Norte Sur" too.
            for (const QString& l : lines) seen += l.trimmed().startsWith(QString::fromUtf8(one));
            EXPECT_EQ(seen, 1) << nameOf(d) << " " << one << "\n" << all.toStdString();
        }
        // pdftotext ends pages with a form feed, a control character of its own, so the PDF
        // destinations are not held to this.
        if (d != Dest::Pdf && d != Dest::Printer) {
            for (const QString& l : lines) {
                for (QChar ch : l) {
                    EXPECT_GE(ch.unicode(), 0x20) << nameOf(d) << ": " << l.toStdString();
                }
            }
        }
    }
}

TEST_F(FixedColumns, SpreadsheetsKeepTheTextAsStored) {
    const auto csv = awkward().run(Output::toFile("t.csv", OutputFormat::Csv));
    ASSERT_TRUE(csv.ok) << csv.error.toStdString();
    const QString text = test::readAll(csv.path);
    // The hidden zone is not written, so the line starts with the code. A line break or carriage
    // return puts the field in quotes; the tab further down does not.
    EXPECT_TRUE(text.contains("1;\"Línea uno\nLínea dos\";10,00\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("2;\"con\rretorno\";20,00\r\n"));
    EXPECT_TRUE(text.contains("3;con\ttabulador;30,00\r\n"));
    // Placed after the CSV checks, so those still count where openpyxl is missing.
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const auto o = awkward().run(Output::toFile("t", OutputFormat::Xlsx));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    QStringList texts;
    for (const auto& row : test::readXlsx(o.path).object()["rows"].toArray())
        if (row.toArray().size() > 1) texts << row.toArray()[1].toObject()["v"].toString();
    for (const char* s : {"Línea uno\nLínea dos", "con\ttabulador"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
    const QString ls = QStringLiteral("separador") + QChar(0x2028) + QStringLiteral("de línea");
    EXPECT_TRUE(texts.contains(ls));
}

// Comments of 200 characters in a column of 30: rows numbered 1..n, the
// even ones long enough to wrap, then an amount after the text.
QString longComment() {
    return QStringLiteral(
        "El cliente pidió que se le llame antes de las diez de la mañana para coordinar la "
        "entrega del pedido semanal en el depósito nuevo de la calle Rivera");
}

Report comments(int n) {
    std::vector<report::Row> rows;
    // Single blanks between words, none at the ends: the wrapping test depends on this when it
    // joins the words back together.
    const QString longText = longComment();
    for (int i = 1; i <= n; ++i)
        rows.push_back({Value(Num(i)), Value(i % 2 ? QStringLiteral("Breve") : longText),
                        Value(test::num("1.00"))});
    Report r("Comentarios");
    r.rows(std::move(rows))
        .column("Nro", 4, "9999", 0)
        .column("Comentario", 30, "", 1)
        .wrap()
        .column("Importe", 8, "9,999.99", 2)
        .sum();
    return r;
}

// The words of a wrapped text, read back from the lines of its row: the
// first line's cell and the next lines' text under the column.
TEST_F(FixedColumns, AWrappingTextGoesOnOverTheNextLinesOfItsRow) {
    const QString whole = longComment();
    for (Dest d : {Dest::Pages, Dest::Txt, Dest::Pdf, Dest::Printer}) {
        if (!readable(d)) {
            ADD_FAILURE() << "poppler-utils is not installed: " << nameOf(d) << " not read back";
            continue;
        }
        const QStringList lines = render(comments(2), d);
        const QString all = lines.join('\n');
        // The pattern has to cover the whole line, which also requires the amount to stand on the
        // first line of the row and not on its last.
        const int first = int(lines.indexOf(QRegularExpression("^\\s*2 El cliente.*1\\.00$")));
        ASSERT_GE(first, 0) << nameOf(d) << "\n" << all.toStdString();
        const qsizetype at = lines[first].indexOf("El cliente");
        QStringList words;
        int i = first;
        for (; i < lines.size(); ++i) {
            const QString& l = lines[i];
            // The row ends at an empty line or at one with something to the left of the text, such
            // as a row number or a total's label. The first line has its own number there, so it
            // is exempt.
            if (i > first && (l.trimmed().isEmpty() || l.left(at).trimmed().size() > 0)) break;
            // Cuts the cell to the column's 30 characters, which drops the amount on the first
            // line.
            QString cell = l.mid(at, 30);
            words << cell.split(' ', Qt::SkipEmptyParts);
            // Nothing of the text passes its column.
            if (d == Dest::Pages || d == Dest::Txt) {
                // 44 is the three widths, 4, 30 and 8, plus one blank between neighbours.
                EXPECT_LE(l.trimmed().size(), 44) << l.toStdString();
            }
        }
        // The text has 148 characters, so at 30 to a line it cannot take fewer than five.
        EXPECT_GE(i - first, 5) << nameOf(d) << "\n" << all.toStdString();
        // Equal only if no word was lost, repeated or broken in two at a line's end.
        EXPECT_EQ(words.join(' '), whole) << nameOf(d) << "\n" << all.toStdString();
    }
    // The files hold it whole in one cell.
    const auto csv = comments(2).run(Output::toFile("w.csv", OutputFormat::Csv));
    ASSERT_TRUE(csv.ok) << csv.error.toStdString();
    EXPECT_TRUE(test::readAll(csv.path).contains("2;" + whole + ";1,00\r\n"));
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const auto o = comments(2).run(Output::toFile("w", OutputFormat::Xlsx));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    QStringList texts;
    for (const auto& row : test::readXlsx(o.path).object()["rows"].toArray())
        if (row.toArray().size() > 1) texts << row.toArray()[1].toObject()["v"].toString();
    EXPECT_TRUE(texts.contains(whole));
}

// Pages counted before they are drawn count the wrapped lines too, and a
// row's lines stay on one page.
TEST_F(FixedColumns, WrappedRowsArePagedWhole) {
    // Twenty short rows and twenty of five or more lines make at least 120 lines. A page count
    // reckoned from the 40 rows alone would be too low and fail the footer check.
    const auto pages = comments(40).pageTexts(30);
    ASSERT_GT(pages.size(), 2u);
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].last().endsWith(
            QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size())));
        // The page's first row line after the heading is a row's first line.
        const int rule = int(pages[p].lastIndexOf(QRegularExpression("-{10,}"), 8));
        // The search runs backwards from index 8, so it finds the rule under the headings and not
        // one further down the page. It gives -1 when there is none.
        ASSERT_GT(rule, 0);
        const QString next = pages[p].value(rule + 1);
        // A page that opens with the total carried over has that line in the place looked at, so
        // it is passed over.
        if (next.startsWith("Viene de")) continue;
        // A continuation line has no row number, so a row split between two pages would fail here.
        EXPECT_TRUE(QRegularExpression("^\\s*\\d+ ").match(next).hasMatch()) << next.toStdString();
    }
}

}  // namespace
}  // namespace vuk

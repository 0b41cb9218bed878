// The reports on a small day of two branches, two cashiers and lines in two
// currencies: the daily cash sheet in one and two columns, with details or
// totals only, its export with and without the lines, the cash flow plain
// and by sub-group, and one entry printed.

#include <QFile>
#include <QPrinter>

#include "tests/cash/fixture.h"

namespace vuk::cashtest {
namespace {

const Date kDay = kToday;
const Date kBefore = kToday.addDays(-1);

// Each test runs on the same six entries. Reports sent to the screen land in pages through the
// preview hook, and those sent to a file are read back by csv().
class ReportsTest : public vuk::test::Arranged<CashTest> {
  protected:
    void arrange() override {
        entry(1, kDay, 1, kAna.code, 2, "Cobros");
        line(1, 1, "1111.01", "100.00", "0.00", "Cobro");
        line(1, 2, "4111.00", "0.00", "100.00");
        entry(2, kDay, 1, kAna.code);
        // 1111.02 is the dollar account and 5111.00 is in pesos, so this one entry spans two
        // currencies and neither of them balances by itself: 20.50 debit in dollars, 20.50 credit
        // in pesos.
        line(2, 1, "1111.02", "20.50", "0.00", "Dolares");
        line(2, 2, "5111.00", "0.00", "20.50");
        entry(3, kDay, 2, kBeto.code);
        line(3, 1, "5111.00", "30.25", "0.00", "Flete");
        line(3, 2, "1111.01", "0.00", "30.25");
        entry(4, kBefore, 1, kAna.code);  // the day before
        line(4, 1, "1111.01", "7.00", "0.00");
        line(4, 2, "1121.00", "0.00", "7.00");
        entry(5, kDay, 1, kAna.code, 3);  // the sales journal
        line(5, 1, "1121.00", "50.00", "0.00");
        entry(6, kDay, 1, kAna.code);  // an account the chart lacks
        line(6, 1, "9999.99", "1.00", "0.00");
        // Each preview overwrites pages. Tests still clear it before a run, so that a report which
        // never reaches the screen cannot pass on the text of the one before.
        setPreviewHook([this](Preview& p) { pages = p.report().pageTexts(200); });
    }
    // The screen's pages as lines, blanks folded, empty lines dropped.
    QStringList shown() {
        QStringList out;
        for (const QStringList& page : pages)
            for (const QString& l : page) {
                const QString s = l.simplified();
                if (!s.isEmpty()) out << s;
            }
        return out;
    }
    // Order and repeats are kept, so comparing the result with a list also checks how many such
    // lines there are and which cashier's comes first.
    QStringList matching(const QString& start) {
        QStringList out;
        for (const QString& l : shown())
            if (l.startsWith(start)) out << l;
        return out;
    }
    // A CSV export's rows, fields split.
    QList<QStringList> csv(const QString& name) {
        // Opened without text mode, so the CRLF line ends the split below relies on survive on
        // every platform.
        QFile f(dir.filePath(name + ".csv"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QString s = QString::fromUtf8(f.readAll());
        // A byte order mark would otherwise stick to the first heading, and "Fecha" would not
        // compare equal.
        if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
        QList<QStringList> rows;
        for (const QString& l : s.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            rows << l.split(QLatin1Char(';'));
        return rows;
    }
    // Row 0 holds the headings, so adding starts at row 1. A decimal comma becomes a point before
    // parsing: "20,50" counts as 20.50.
    static Num sumOf(const QList<QStringList>& rows, int col) {
        Num sum = Num::fromRaw(0, 2);
        for (int r = 1; r < rows.size(); ++r)
            sum += *Num::parse(QString(rows[r][col]).replace(',', '.'), 2);
        return sum;
    }
    // Adds the column up straight from the tables, giving a figure that does not pass through the
    // report code under test.
    Num sqlSum(const char* column, const char* where) {
        const QString sql = QStringLiteral(
                                "SELECT sum(l.%1) FROM LINAST l JOIN CABAST c ON c.Nro_asient = "
                                "l.Nro_asient WHERE %2")
                                .arg(QString::fromLatin1(column), QString::fromLatin1(where));
        auto& st = db->prepare(sql, sql);
        const Num out = st.fetchFirst() == data::kRow ? st.num(0, 2) : Num();
        st.close();
        return out;
    }
    // Only the dates narrow the selection; the number ranges are wide enough to let both branches
    // and both cashiers through.
    static std::vector<Arg> ranges(const Date& from, const Date& to) {
        return {Value(from), Value(to), 1, 999, 1, 99, 1, 999};
    }
    // ASSERT_ macros need a void function and leave only this helper when they fail; the calling
    // test carries on. The error text is evaluated only on failure, so front() is not called on an
    // empty list.
    void sheet(const char* program, const char* detail) {
        pages.clear();
        auto args = ranges(kDay, kDay);
        args.push_back(detail);
        args.push_back("SCR");
        ASSERT_TRUE(call(QString::fromLatin1(program), std::move(args)));
        ASSERT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
        ASSERT_FALSE(pages.empty());
    }
    std::vector<QStringList> pages;
};

TEST_F(ReportsTest, TheTwoColumnSheetTotalsEachCurrencyOfEachCashiersDay) {
    VUK_SKIP_WITHOUT_ENGINE();
    sheet("riplacaj", "S");
    const QString all = shown().join('\n');
    for (const char* head :
         {"Fecha 27/12/2026", "Sucursal 1", "Cajero 5 ANA", "Sucursal 2", "Cajero 6 BETO",
          "Moneda 1 PESOS", "Moneda 2 DOLARES", "Asiento 1 Cobros"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(head))) << head << "\n" << all.toStdString();
    // Ana's pesos are entry 1 (100.00 and 100.00) plus the credit of entry 2: 100.00 against
    // 120.50. Her dollars are the other half of entry 2. Beto's 30.25 on both sides stays apart
    // although it is in pesos too.
    EXPECT_EQ(matching("Total Moneda"), (QStringList{"Total Moneda 1 PESOS 100.00 120.50",
                                                     "Total Moneda 2 DOLARES 20.50 0.00",
                                                     "Total Moneda 1 PESOS 30.25 30.25"}));
    // Entry 2 heads its lines in each of its currencies.
    EXPECT_EQ(matching("Asiento 2").size(), 2);
    EXPECT_TRUE(matching("Total del Asiento").isEmpty());
    // Nothing of another day, journal or an account outside the chart; no
    // total across currencies.
    for (const char* absent : {"7.00", "50.00", "9999.99", "Total General", "Total Fecha"})
        EXPECT_FALSE(all.contains(QString::fromLatin1(absent))) << absent;
}

TEST_F(ReportsTest, TheSheetInOneColumnAndTotalsOnly) {
    VUK_SKIP_WITHOUT_ENGINE();
    sheet("rplacaj", "S");
    // One column shows debit less credit: 100.00 - 120.50 = -20.50 for Ana's pesos, 30.25 - 30.25
    // = 0.00 for Beto's.
    EXPECT_EQ(matching("Total Moneda"),
              (QStringList{"Total Moneda 1 PESOS -20.50", "Total Moneda 2 DOLARES 20.50",
                           "Total Moneda 1 PESOS 0.00"}));
    // A single credit line carries the minus sign as well, here the second line of entry 1.
    EXPECT_TRUE(shown().join('\n').contains("-100.00"));

    sheet("riplacaj", "N");
    QStringList rows;
    // With totals only, the rows start with the currency itself, without "Total Moneda" in front,
    // so matching() on that text would not find them.
    for (const QString& l : shown())
        if (l.startsWith("1 PESOS") || l.startsWith("2 DOLARES")) rows << l;
    EXPECT_EQ(rows, (QStringList{"1 PESOS 100.00 120.50", "2 DOLARES 20.50 0.00",
                                 "1 PESOS 30.25 30.25"}));
    EXPECT_TRUE(matching("Total del Asiento").isEmpty());

    sheet("rplacaj", "N");
    rows.clear();
    for (const QString& l : shown())
        if (l.startsWith("1 PESOS") || l.startsWith("2 DOLARES")) rows << l;
    EXPECT_EQ(rows, (QStringList{"1 PESOS -20.50", "2 DOLARES 20.50", "1 PESOS 0.00"}));
}

TEST_F(ReportsTest, TheSheetsExportWithAndWithoutItsLines) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* lines : {"S", "N"}) {
        // Starting a day earlier than the sheets brings in entry 4 and gives the date range two
        // days to cover.
        auto args = ranges(kBefore, kDay);
        args.push_back(lines);
        args.push_back(QStringLiteral("caja%1").arg(lines));
        args.push_back("CSV");
        args.push_back("FIL");
        ASSERT_TRUE(call("pexpcaj", std::move(args)));
        ASSERT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    }
    const auto withLines = csv("cajaS");
    const auto perEntry = csv("cajaN");
    ASSERT_FALSE(withLines.isEmpty());
    ASSERT_FALSE(perEntry.isEmpty());
    EXPECT_EQ(withLines[0].mid(0, 7),
              (QStringList{"Fecha", "Sucursal", "Cajero", "Nombre del cajero", "Moneda", "Asiento",
                           "Renglón"}));
    EXPECT_EQ(withLines.size() - 1, 8);  // the lines of entries 1 to 4
    // A row per entry and currency: 1, 2 in pesos and in dollars, 3, 4.
    EXPECT_EQ(perEntry.size() - 1, 5);
    // The dates are kBefore and kDay written out, so they must move along with kToday. The journal
    // condition drops entry 5 and the account condition entry 6, the same two the export leaves
    // out.
    const char* where =
        "c.Tipo_diari = 2 AND c.Fecha_asie BETWEEN '2026-12-26' AND '2026-12-27' AND l.Cod_imputa "
        "<> 9999.99";
    // Columns are found by heading, separately for each file, so the two layouts may place them
    // differently.
    const int debit = int(withLines[0].indexOf("Debe")),
              credit = int(withLines[0].indexOf("Haber"));
    EXPECT_EQ(sumOf(withLines, debit), sqlSum("LAsiDebe", where));
    EXPECT_EQ(sumOf(withLines, credit), sqlSum("LAsiHaber", where));
    const int d2 = int(perEntry[0].indexOf("Debe")), c2 = int(perEntry[0].indexOf("Haber"));
    EXPECT_EQ(sumOf(perEntry, d2), sqlSum("LAsiDebe", where));
    EXPECT_EQ(sumOf(perEntry, c2), sqlSum("LAsiHaber", where));
    // 100.00 + 20.50 + 30.25 + 7.00. The fixed figure keeps the comparisons above from passing
    // with both sides equally wrong.
    EXPECT_EQ(sumOf(perEntry, d2).toString(), "157.75");
}

TEST_F(ReportsTest, TheCashFlowPerGroupAndSubGroupNeverAcrossCurrencies) {
    VUK_SKIP_WITHOUT_ENGINE();
    pages.clear();
    ASSERT_TRUE(call("rflucaj", {Value(kDay), Value(kDay), 1, 99, "SCR"}));
    ASSERT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    const QString all = shown().join('\n');
    // Both branches are added together: 100.00 debited in entry 1, 30.25 credited in entry 3.
    EXPECT_TRUE(all.contains("1,1,01,01,001 CAJA MONEDA NACIONAL 100.00 30.25 69.75"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("4,1,01,01,001 VENTAS 0.00 100.00 -100.00"));
    // Unlike the sheet, the flow keeps the account the chart lacks, under currency 0 with no name.
    // Pesos: 100.00 + 30.25 = 130.25 debit, 100.00 + 20.50 + 30.25 = 150.75 credit.
    EXPECT_EQ(matching("Total Moneda"), (QStringList{"Total Moneda 0 1.00 0.00 1.00",
                                                     "Total Moneda 1 PESOS 130.25 150.75 -20.50",
                                                     "Total Moneda 2 DOLARES 20.50 0.00 20.50"}));
    EXPECT_FALSE(all.contains("Total General"));
    EXPECT_TRUE(matching("Total SubRubro").isEmpty());

    // Printed, the same report goes into the printer's file.
    const QString pdf = dir.filePath("flujo.pdf");
    setPrinterSetup([&](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    ASSERT_TRUE(call("pflucar", {Value(kDay), Value(kDay), 1, 99, "", "", "PRN"}));
    // Removed at once, because the setup refers to this test's local pdf and would redirect later
    // printing too.
    setPrinterSetup({});
    EXPECT_TRUE(QFile::exists(pdf));
    pages.clear();
    ASSERT_TRUE(call("pflucar", {Value(kDay), Value(kDay), 1, 99, "", "", "SCR"}));
    // Sub-group 1,1,01,01 appears twice, once for its peso account and once for its dollar
    // account, since a subtotal stays within one currency. In 5,1,01,01, entry 3 debits 30.25 and
    // entry 2 credits 20.50, leaving 9.75.
    EXPECT_EQ(matching("Total SubRubro"),
              (QStringList{"Total SubRubro 0 1.00 0.00 1.00",
                           "Total SubRubro 1,1,01,01 100.00 30.25 69.75",
                           "Total SubRubro 4,1,01,01 0.00 100.00 -100.00",
                           "Total SubRubro 5,1,01,01 30.25 20.50 9.75",
                           "Total SubRubro 1,1,01,01 20.50 0.00 20.50"}));

    // The export of both, to a file.
    for (const char* program : {"peflucaj", "pflucar"}) {
        // Each file is named after its program, so the second export cannot be mistaken for the
        // first.
        ASSERT_TRUE(
            call(QString::fromLatin1(program),
                 {Value(kDay), Value(kDay), 1, 99, QString::fromLatin1(program), "CSV", "FIL"}));
        const auto rows = csv(QString::fromLatin1(program));
        ASSERT_GT(rows.size(), 1) << program;
    }
}

TEST_F(ReportsTest, OneEntryPrinted) {
    VUK_SKIP_WITHOUT_ENGINE();
    pages.clear();
    ASSERT_TRUE(call("rlscoas", {1, 1, 2, "SCR"}));
    const QString all = shown().join('\n');
    EXPECT_TRUE(all.contains("Asiento 1 del 27/12/2026 Sucursal 1 Cajero ANA Cobros"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("1 1111.01 CAJA MONEDA NACIONAL Cobro 100.00"));
    EXPECT_EQ(matching("Total del Asiento"), QStringList{"Total del Asiento 1 100.00 100.00"});
    // Another journal's number prints nothing of it.
    pages.clear();
    // Entry 5 exists but belongs to journal 3, while journal 2 is asked for. The call still
    // succeeds and writes a file.
    ASSERT_TRUE(call("pexpasi", {5, 5, 2, "asiento", "CSV", "FIL"}));
    EXPECT_EQ(csv("asiento").size(), 1);  // the headings alone
}

}  // namespace
}  // namespace vuk::cashtest

// The six enquiries of one account on entries of three journals, two
// branches and two folders: every balance equal to the lines' sums to the
// cent, and the ledger's statement reading LINAST through its index.

#include "framework/output/report.h"
#include "tests/accounts/fixture.h"

namespace vuk::acctest {
namespace {

// Posts seven lines around March 2026, the month of the fixture's fixed day, and drives the
// enquiry programs on account 1111.01. fill() writes the entries, open() launches a program with
// the account as its argument, and grid() turns the rows shown into strings that the tests compare
// whole. The expected sums all come from that one set of postings, so a changed amount or date in
// fill() moves figures in several tests.
class Ledgers : public AccountsTest {
  protected:
    QStringList intercepted() const override { return {"wasver"}; }
    void fill() override {
        group(110101001, "CAJA", 1, "IMP");
        account("1111.01", 110101001);
        group(410101001, "VENTAS");
        account("4111.00", 410101001);
        // SetUp() empties the chart and the tax codes but not the branches, so any seeded ones go
        // here and the two names below are known.
        exec("DELETE FROM SUCU");
        exec("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'CASA CENTRAL')");
        exec("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (2, 'PUNTA CARRETAS')");
        entry(1, Date(2026, 2, 20), 2, 1);
        // Dated before March, so the month's enquiries may show it only inside an opening balance
        // of 100.10.
        line(1, 1, "1111.01", "100.10", "0");
        entry(2, Date(2026, 3, 1), 3, 1);
        line(2, 1, "1111.01", "250.25", "0", "IMP", 10);
        // The one line on the other account. Were it counted, March's credit would be 335.30
        // instead of 85.05.
        line(2, 2, "4111.00", "0", "250.25");
        entry(3, Date(2026, 3, 5), 5, 2);
        line(3, 1, "1111.01", "0", "80.05", "IMP", 11);
        entry(4, Date(2026, 3, 5), 2, 2);
        line(4, 1, "1111.01", "10.01", "0");
        // A second line of entry 4 on the same account but in a folder: the ledger must give the
        // entry two rows, and the folder balances must split it.
        line(4, 2, "1111.01", "0", "5.00", "IMP", 10);
        entry(5, Date(2026, 4, 2), 3, 1);
        // Falls after March, so an enquiry that ignored its upper date would be out by 999.99.
        line(5, 1, "1111.01", "999.99", "0");
    }
    Driver open(const char* program) {
        Driver d = Driver::launch(program, amount("1111.01"));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a Driver.
        EXPECT_TRUE(d.open());
        return d;
    }
    // Joins the trimmed cells of a row with bars in the order of vars. An empty cell leaves two
    // bars together, as in "IMP|10||250.25", and a list without rows gives an empty result.
    static QStringList grid(const Driver& d, const QStringList& vars) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r) {
            QStringList cells;
            for (const QString& v : vars) cells << d.cell(r, v).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(Ledgers, TheLedgerOpensWithTheBalanceBeforeTheMonthAndRunsOn) {
    Driver d = open("wmayorpa");
    EXPECT_EQ(d.text("Nom_rubro"), "CAJA");
    EXPECT_EQ(d.value("Desde").date(), Date(2026, 3, 1));
    EXPECT_EQ(d.value("Hasta").date(), Date(2026, 3, 31));
    // The balance runs on from the opening row: 100.10 + 250.25 = 350.35, - 80.05 = 270.30, +
    // 10.01 = 280.31, - 5.00 = 275.31.
    EXPECT_EQ(grid(d, {"Nro_asient", "Tipo_diari", "CSucuCod", "Debe", "Haber", "Saldo"}),
              QStringList({"0|0|0|0.00|0.00|100.10", "2|3|1|250.25|0.00|350.35",
                           "3|5|2|0.00|80.05|270.30", "4|2|2|10.01|0.00|280.31",
                           "4|2|2|0.00|5.00|275.31"}));
    EXPECT_EQ(d.cell(0, "Concepto").trimmed(), "Saldo Anterior");
    EXPECT_EQ(d.cell(1, "Concepto").trimmed(), "ASIENTO 2");
    // A year: nothing before it, every line of it.
    d.type("Desde", "01/01/2026").type("Hasta", "31/12/2026").tab();
    // The opening row, now at zero, and the account's six lines.
    EXPECT_EQ(d.rows(), 7);
    EXPECT_EQ(d.cell(0, "Saldo"), "0.00");
    EXPECT_EQ(d.cell(6, "Saldo"), "1275.30");
    d.close();
    EXPECT_EQ(d.argument().num(), amount("1111.01").num());
}

TEST_F(Ledgers, TheBalancesByBranchByJournalOfTheMonthAndByFolder) {
    Driver b = open("wsaldos");
    const QStringList sums{"Codigo", "Nombre", "Debe", "Haber", "Saldo"};
    // Branch 2 nets 10.01 - 80.05 - 5.00 = -75.04. The total comes last, under code 0.
    EXPECT_EQ(grid(b, sums),
              QStringList({"1|CASA CENTRAL|250.25|0.00|250.25",
                           "2|PUNTA CARRETAS|10.01|85.05|-75.04", "0|Total|260.26|85.05|175.21"}));
    b.type("Por", "2").tab();
    // The same lines regrouped by journal, so the total row must not change. Journal 2 holds both
    // lines of entry 4: 10.01 - 5.00 = 5.01.
    EXPECT_EQ(grid(b, sums),
              QStringList({"2|Caja|10.01|5.00|5.01", "3|Ventas|250.25|0.00|250.25",
                           "5|Compras|0.00|80.05|-80.05", "0|Total|260.26|85.05|175.21"}));
    b.close();

    Driver m = open("wsaldmen");
    EXPECT_EQ(grid(m, {"Anterior", "Debe", "Haber", "Saldo"}),
              QStringList{"100.10|260.26|85.05|275.31"});
    m.type("Mes", "4").tab();
    // April opens with March's closing balance: 100.10 + 260.26 - 85.05 = 275.31.
    EXPECT_EQ(grid(m, {"Anterior", "Debe", "Haber", "Saldo"}),
              QStringList{"275.31|999.99|0.00|1275.30"});
    m.close();

    Driver c = open("wcualbal");
    EXPECT_EQ(c.text("CarpTip"), "IMP");
    // The line without a folder has its own row ahead of the folders. Folder 10 gathers lines of
    // two entries: 250.25 from entry 2 less 5.00 from entry 4.
    EXPECT_EQ(grid(c, {"CarpTipo", "CarpNro", "Nombre", "Debe", "Haber", "Saldo"}),
              QStringList({"|0|Sin Carpeta|10.01|0.00|10.01", "IMP|10||250.25|5.00|245.25",
                           "IMP|11||0.00|80.05|-80.05", "|0|Total|260.26|85.05|175.21"}));
}

TEST_F(Ledgers, TheLinesFromADateOnShowTheirEntry) {
    Driver d = open("wpases");
    EXPECT_EQ(d.value("Desde").date(), Date(2026, 3, 1));
    // There is no upper date here, so April's entry 5 is listed, and entry 4 appears once for each
    // of its lines.
    EXPECT_EQ(d.columnValues("Nro_asient"), QStringList({"2", "3", "4", "4", "5"}));
    d.option(1, '1').option(4, 'Z');
    d.enter();
    // Row 1 is entry 3, of journal 5. The Z on the last row causes neither a call nor an error,
    // and the option column ends up blank.
    EXPECT_EQ(called({"wasver"}), QStringList{"wasver(3, 5)"});
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(d.columnValues("Op").join(""), "");
    d.type("Desde", "01/04/2026").tab();
    EXPECT_EQ(d.columnValues("Nro_asient"), QStringList{"5"});
}

TEST_F(Ledgers, TheLedgerDialogHandsItsPeriodToTheReport) {
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    Driver d = open("wcualmay");
    EXPECT_EQ(d.text("Nom_rubro"), "CAJA");
    EXPECT_EQ(d.value("DFec").date(), Date(2026, 3, 1));
    d.click("Pantalla");
    // The hook refers to the local pages, so it is removed before the assertion below can leave
    // the test.
    setPreviewHook({});
    ASSERT_FALSE(pages.empty());
    const QString text = pages.front().join('\n');
    EXPECT_TRUE(text.contains("Saldo Anterior")) << text.toStdString();
    EXPECT_TRUE(text.contains("275.31")) << text.toStdString();
    EXPECT_FALSE(text.contains("999.99")) << text.toStdString();
}

TEST_F(Ledgers, TheLedgerReadsTheLinesThroughTheirAccountIndex) {
    Driver d = open("wmayorpa");  // prepares the lines' statement
    // The statement is looked up by name, so the enquiry has to be opened first. The arguments are
    // written as SQL literals, which is why the dates carry their own quotes.
    const QString plan = test::planOf(*db, "accounts_lines",
                                      {"1111.01", "'2026-03-01'", "'2026-03-31'"}, {"seqscan"});
    EXPECT_TRUE(plan.contains("linast_imputa", Qt::CaseInsensitive)) << plan.toStdString();
}

}  // namespace
}  // namespace vuk::acctest

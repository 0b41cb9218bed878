// The billing control and batch confirmation dialogs: their defaults, their
// checks in order and what they hand their programs; rctrlfac and pvprnbat
// over the sales documents on both engines.

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "framework/output/report.h"
#include "tests/params/reports_fixture.h"
#include "tests/support/qtapp.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

QApplication& app() {
    return test::offscreenApp("params_tests");
}

// The base gets page width 0, so it installs no preview hook. A test that reads a printed page
// sets its own hook, and the base TearDown clears it.
class SalesDialogs : public ReportsTest {
  protected:
    SalesDialogs() : ReportsTest(0) {}
    void SetUp() override {
        // The application comes before the base SetUp, which opens the database and may skip the
        // test, so it exists even for a skipped test.
        app();
        ReportsTest::SetUp();
    }
    // Writes the row directly, without the entry's own saving code: customer 1, currency 1 and a
    // pending amount equal to the total. The total must be text that Num::parse accepts, since its
    // result is dereferenced unchecked.
    void addDoc(const QString& tip, int nro, const Date& emi, int status, int sucu,
                const char* total = "100.00") {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuTotal, DocuPend, DocuStatus, SucuCod) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Text(7, tip), nro, emi, 1, 1, *Num::parse(QString(total)), *Num::parse(QString(total)),
             status, sucu});
    }
    // A missing document gives 99, a status no test here stores, so it cannot pass for a confirmed
    // (0) or an unconfirmed (-1) one. The value is read before the statement is closed.
    int statusOf(const QString& tip, int nro) {
        auto& st = db->prepare("t.status",
                               "SELECT DocuStatus FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
        st.bindAll({Text(7, tip), nro});
        const int s = st.fetchFirst() == data::kRow ? int(st.integer(0)) : 99;
        st.close();
        return s;
    }
};

// The program is only recorded here, so the rows compare what the dialog would hand it. The
// default period is the whole month before the run's day: 15/03/2028 gives February up to the
// 29th, 01/01/2027 goes back to December 2026, and 31/05/2026 ends on 30/04, not on a 31st.
TEST_F(SalesDialogs, BillingControlDefaultsChecksAndArguments) {
    record("rctrlfac");
    const DatedRun cases[] = {
        {{2028, 3, 15},
         none,
         "Pantalla",
         "",
         {"01/02/2028", "29/02/2028", "0", "99", "1", "S", "S", "SCR"}},
        {{2027, 1, 1},
         none,
         "Impresora",
         "",
         {"01/12/2026", "31/12/2026", "0", "99", "1", "S", "S", "PRN"}},
        {{2026, 5, 31},
         none,
         "AltC",
         "",
         {"01/04/2026", "30/04/2026", "0", "99", "1", "S", "S", "SCR"}},
        // The first failing check wins.
        {{2026, 5, 31},
         [](Driver& d) {
             // Date, branch range and both document choices are all wrong at once, and only the
             // date is reported. The rows below drop one fault at a time, which fixes the order of
             // the checks.
             d.value("HastaF") = Value(Date());
             d.value("DSuc") = 9;
             d.value("HSuc") = 1;
             d.value("ICConf") = Value(Text(1, u"N"));
             d.value("ICNoCo") = Value(Text(1, u"N"));
         },
         "Pantalla",
         "Debe Especificarse la Fecha Final",
         {}},
        {{2026, 5, 31},
         [](Driver& d) {
             // 01/03/2026 lies before the default start, 01/04/2026. The branch range 9 to 1 is
             // wrong too but is not reached.
             d.value("HastaF") = Value(Date(2026, 3, 1));
             d.value("DSuc") = 9;
             d.value("HSuc") = 1;
         },
         "Pantalla",
         "La Fecha Final debe ser Igual o Posterior",
         {}},
        {{2026, 5, 31},
         [](Driver& d) {
             // The dates keep their valid defaults, so the branch range is the first check to
             // fail.
             d.value("DSuc") = 9;
             d.value("HSuc") = 1;
         },
         "Impresora",
         "Verificar Rango de Sucursales",
         {}},
        {{2026, 5, 31},
         [](Driver& d) {
             // Only both choices at "N" are refused; the next row passes with a single "N".
             d.value("ICConf") = Value(Text(1, u"N"));
             d.value("ICNoCo") = Value(Text(1, u"N"));
         },
         "Pantalla",
         "No Existen Comprobantes que Cumplan las Condiciones",
         {}},
        {{2026, 5, 31},
         [](Driver& d) {
             // A blank start is accepted and reaches the program as an empty text, while a blank
             // end is refused above. Branches 100 to 999 are in order and pass.
             d.value("DesdeF") = Value(Date());
             d.value("DSuc") = 100;
             d.value("HSuc") = 999;
             d.value("tip") = 2;
             d.value("ICConf") = Value(Text(1, u"N"));
         },
         "Pantalla",
         "",
         {"", "30/04/2026", "100", "999", "2", "N", "S", "SCR"}},
        // The old form: no file, no Excel.
        {{2026, 5, 31}, none, "menu:Archivo", "", {}},
        {{2026, 5, 31}, none, "menu:Excel", "", {}},
    };
    for (const DatedRun& c : cases) {
        Driver d = runDated("wctrlfact", c, "rctrlfac");
        // Unlike the two dialogs tested below, this one stays open even after a successful report,
        // so the test closes it itself.
        EXPECT_TRUE(d.open()) << "the billing control stays open";
        d.close();
    }
}

TEST_F(SalesDialogs, BillingControlShowsWhatTheReportHandsBackAndPicksBranches) {
    // Argument 3 is the upper branch. The intercepted report overwrites it with 42, and the dialog
    // must show that value afterwards, so its field is handed over for writing and not just for
    // reading.
    Registry::instance().intercept("rctrlfac", [](Args& a) { a[3] = Value(42); });
    Registry::instance().intercept("wselsucu", [](Args& a) { a[0] = Value(0); });
    Driver d = Driver::launch("wctrlfact");
    d.click("Pantalla");
    EXPECT_EQ(d.value("HSuc").toInt(), 42);
    // Starting from 5 makes the 0 below the picker's answer and not a value that was there
    // already.
    d.value("DSuc") = 5;
    d.focus("DSuc").key(Key::F4);
    EXPECT_EQ(d.value("DSuc").toInt(), 0) << "nothing chosen leaves 0";
    // F4 outside a branch field must not open the picker: the one call counted is the one from
    // DSuc.
    d.focus("tip").key(Key::F4);
    EXPECT_EQ(callsOf("wselsucu").size(), 1);
}

TEST_F(SalesDialogs, BillingControlReportListsThePeriodsDocuments) {
    // The amounts identify the documents in the page's text. Documents 3 and 5 share 10.00, so a
    // single absent text covers both the foreign branch and the late date.
    addDoc("FCDO", 1, Date(2026, 11, 3), 0, 1, "100.00");
    addDoc("FCDO", 2, Date(2026, 11, 4), -1, 1, "50.25");
    addDoc("FCDO", 3, Date(2026, 11, 5), 0, 120, "10.00");  // another branch range
    addDoc("FCCR", 4, Date(2026, 11, 5), 0, 1, "70.00");    // credit
    addDoc("FCDO", 5, Date(2026, 12, 1), 0, 1, "10.00");    // after the period
    std::vector<QStringList> pages;
    // This local list hides the fixture's member of the same name. The hook keeps a reference to
    // it until TearDown, so no preview may run once the test body has ended.
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    struct Case {
        int tip;
        const char* conf;
        const char* noConf;
        QStringList present, absent;
    };
    // The first flag lets in status 0, the second the negative status. With both on, 100.00 +
    // 50.25 gives the total 150.25; with one off, neither the other amount nor that total may
    // appear, as "150.25" contains "50.25".
    const Case cases[] = {
        {1, "S", "S", {"100.00", "50.25", "150.25"}, {"70.00", "10.00"}},
        {1, "S", "N", {"100.00"}, {"50.25"}},
        {1, "N", "S", {"50.25"}, {"100.00"}},
        {2, "S", "S", {"70.00"}, {"100.00", "50.25"}},
    };
    for (const Case& c : cases) {
        // Without this, a run that previews nothing would be judged by the pages of the case
        // before it.
        pages.clear();
        Value out(Text(3, u"SCR"));
        call("rctrlfac", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99, c.tip, c.conf,
                          c.noConf, out});
        ASSERT_FALSE(pages.empty()) << c.tip << c.conf << c.noConf;
        const QString text = pages[0].join("\n");
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        for (const QString& p : c.absent)
            EXPECT_FALSE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
    }
}

// A hundred thousand documents printed: every subtotal, carried line and
// the grand total, read back from the PDF by poppler, grouped by three.
TEST_F(SalesDialogs, BillingControlOfAHundredThousandDocumentsGroupsEveryTotalByThree) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed: the PDF is not read back";
    // The statement is the one the other tests run on both engines; the long
    // print is read back once.
    if (test::usingPg()) GTEST_SKIP() << "the PDF of 100,000 rows is read back on SQLite";
    // One transaction holds all the inserts, since SQLite would otherwise commit each row on its
    // own. It is committed before the report reads the rows.
    ASSERT_TRUE(db->begin());
    auto& ins = db->prepare(
        "t.ins100k",
        "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
        "DocuPend, DocuStatus, SucuCod) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // 4,923.39 and 4,923.40 by turns: 492,339,500.00 in all, 123,084,875.00
    // in each of four branches.
    for (int i = 0; i < 100000; ++i) {
        // Each pair of rows adds 4,923.39 + 4,923.40 = 9,846.79, and the 12,500 pairs of a branch
        // make 123,084,875.00.
        const Num amount = Num::fromRaw(492339 + i % 2, 2);
        // Days run from 1 to 30, so every row falls in November. The branch changes each 25,000
        // rows: i = 24,999 is still branch 1, i = 25,000 is branch 2, and the last row is in
        // branch 4.
        ins.bindAll({Text(7, u"FCDO"), i + 1, Date(2026, 11, 1 + i % 30), 1, 1, amount, amount, 0,
                     1 + i / 25000});
        ASSERT_EQ(ins.execute(), data::kRow) << ins.lastError().toStdString();
    }
    ASSERT_TRUE(db->commit());
    const QString pdf = dir.filePath("control.pdf");
    setPrinterSetup([&](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    Value out(Text(3, u"PRN"));
    call("rctrlfac",
         {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99, 1, "S", "S", out});
    // The setup refers to the local path, so it is removed as soon as the print is done.
    setPrinterSetup({});
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    QProcess text;
    // The -layout option keeps a label and its amount on one text line, which the matching below
    // depends on; the final "-" sends the text to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(300000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    // Captures the label that opens the line and the last run of non-blanks, which is the amount;
    // whatever stands between them, such as a branch number, is passed over.
    const QRegularExpression total(
        "^\\s*(Transporte|Viene de|Total Sucursal|Total General)\\b"
        ".*?(\\S+)\\s*$");
    // Accepts 123,084,875.00 and refuses 4923.39, because a comma or the decimal point must follow
    // at most three leading digits.
    const QRegularExpression grouped("^\\d{1,3}(,\\d{3})*\\.\\d\\d$");
    int carried = 0, subtotals = 0;
    QString grand;
    for (const QString& l : lines) {
        const auto m = total.match(l);
        if (!m.hasMatch()) continue;
        EXPECT_TRUE(grouped.match(m.captured(2)).hasMatch()) << l.toStdString();
        if (m.captured(1) == "Total Sucursal") {
            ++subtotals;
            EXPECT_EQ(m.captured(2), "123,084,875.00") << l.toStdString();
        } else if (m.captured(1) == "Total General") {
            grand = m.captured(2);
        } else {
            ++carried;
        }
    }
    // The counts also guard the loop above, which would pass without checking anything if no line
    // matched. Each page break gives two carried lines, so more than 2,000 of them means over
    // 1,000 breaks.
    EXPECT_EQ(subtotals, 4);
    EXPECT_EQ(grand, "492,339,500.00");
    EXPECT_GT(carried, 2000) << "a Transporte and a Viene de for each page break";
}

TEST_F(SalesDialogs, BatchConfirmationDialogRunsAtOnceAndCloses) {
    record("pvprnbat");
    struct Case {
        std::function<void(Driver&)> set;
        std::function<void(Driver&)> act;
        const char* message;
        QStringList args;
    };
    // No day is set here, so both dates open on the base fixture's, 27/12/2026. A start of the
    // 28th is therefore past the end and refused; a blank start passes, a blank end does not.
    const Case cases[] = {
        {[](Driver&) {}, [](Driver& d) { d.key(Key::AltC); }, "", {"27/12/2026", "27/12/2026"}},
        {[](Driver& d) { d.value("DFch") = Value(Date(2026, 12, 28)); },
         [](Driver& d) { d.key(Key::AltC); },
         "Verificar Período",
         {}},
        {[](Driver& d) { d.value("DFch") = Value(Date()); },
         [](Driver& d) { d.focus("HFch").enter(); },
         "",
         {"", "27/12/2026"}},
        {[](Driver& d) { d.value("HFch") = Value(Date()); },
         [](Driver& d) { d.menu("Confirmar"); },
         "Verificar Período",
         {}},
        // Enter in the period start only moves on; the outputs do nothing.
        {[](Driver&) {}, [](Driver& d) { d.focus("DFch").enter(); }, "", {}},
        {[](Driver&) {}, [](Driver& d) { d.click("Excel").menu("Pantalla"); }, "", {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        svc.errors.clear();
        Registry::instance().clearLog();
        Driver d = Driver::launch("wvprnbat");
        ASSERT_TRUE(d.open());
        EXPECT_TRUE(d.button("Excel").shown);
        EXPECT_FALSE(d.button("Pantalla").shown);
        c.set(d);
        c.act(d);
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message)) << i;
        const auto calls = callsOf("pvprnbat");
        // Empty arguments stand for a run that must not reach the program, whether refused or
        // simply without effect; the dialog then stays open and is closed here.
        if (c.args.isEmpty()) {
            EXPECT_TRUE(calls.isEmpty()) << i;
            EXPECT_TRUE(d.open()) << i;
            d.close();
        } else {
            ASSERT_EQ(calls.size(), 1) << i;
            EXPECT_EQ(calls[0], c.args) << i;
            EXPECT_FALSE(d.open()) << "closes after the run";
        }
        EXPECT_TRUE(svc.boxes.empty()) << "no question before the run";
        ++i;
    }
}

TEST_F(SalesDialogs, BatchConfirmationConfirmsThePeriodsUnconfirmedCashInvoices) {
    // The real program runs on these rows. Documents 1 and 2 are unconfirmed with different
    // negative statuses, and both must become 0. Document 1 lies on the period's first day, which
    // counts, and document 5 one day after its end.
    addDoc("FCDO", 1, Date(2026, 12, 20), -1, 1);
    addDoc("FCDO", 2, Date(2026, 12, 21), -8, 1);
    addDoc("FCDO", 3, Date(2026, 12, 21), 0, 1);
    addDoc("FCCR", 4, Date(2026, 12, 21), -1, 1);
    addDoc("FCDO", 5, Date(2026, 12, 26), -1, 1);
    call("pvprnbat", {Value(Date(2026, 12, 20)), Value(Date(2026, 12, 25))});
    EXPECT_EQ(statusOf("FCDO", 1), 0);
    EXPECT_EQ(statusOf("FCDO", 2), 0);
    EXPECT_EQ(statusOf("FCDO", 3), 0);
    EXPECT_EQ(statusOf("FCCR", 4), -1) << "only the FCDO types";
    EXPECT_EQ(statusOf("FCDO", 5), -1) << "outside the period";
    ASSERT_EQ(svc.boxes.size(), 1u);
    // Two documents change, 1 and 2; document 3 already had status 0.
    EXPECT_TRUE(svc.boxes[0].text.contains("2")) << svc.boxes[0].text.toStdString();
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(SalesDialogs, PendingCashSalesChecksCallsAndCloses) {
    record("rconpen");
    // Builds a setter for the two choices. It keeps bare pointers, which is fine for the string
    // literals passed here because they outlive the table.
    const auto sn = [](const char* comp, const char* vent) {
        return [comp, vent](Driver& d) {
            d.value("Comp") = Value(Text(1, QString(comp)));
            d.value("Vent") = Value(Text(1, QString(vent)));
        };
    };
    const DatedRun cases[] = {
        // Both choices start at "No".
        {{2026, 12, 27}, none, "Pantalla", "Debe Seleccionar Ventas y/o Compras", {}},
        // Five calendar days back, across the month's end.
        {{2027, 3, 1}, sn("S", "S"), "Pantalla", "", {"24/02/2027", "01/03/2027", "S", "S", "SCR"}},
        {{2026, 12, 27},
         sn("N", "S"),
         "Impresora",
         "",
         {"22/12/2026", "27/12/2026", "N", "S", "PRN"}},
        {{2026, 12, 27}, sn("S", "N"), "tab", "", {"22/12/2026", "27/12/2026", "S", "N", "SCR"}},
        {{2026, 12, 27},
         [](Driver& d) {
             // The start is one day past the end and the purchases choice is invalid as well; the
             // period is checked first.
             d.value("DFec") = Value(Date(2026, 12, 28));
             d.value("Comp") = Value(Text(1, u"X"));
         },
         "Pantalla",
         "Verificar Período",
         {}},
        {{2026, 12, 27}, sn("X", "S"), "Pantalla", "Verificar Compras", {}},
        {{2026, 12, 27}, sn("S", "X"), "Pantalla", "Verificar Ventas", {}},
        {{2026, 12, 27},
         [](Driver& d) {
             // Only the sales choice is set, so the purchases choice reaches the program with its
             // default "N".
             d.value("DFec") = Value(Date());
             d.value("Vent") = Value(Text(1, u"S"));
         },
         "AltC",
         "",
         {"", "27/12/2026", "N", "S", "SCR"}},
        {{2026, 12, 27},
         [](Driver& d) {
             d.value("HFec") = Value(Date());
             d.value("Vent") = Value(Text(1, u"S"));
         },
         "Pantalla",
         "Verificar Período",
         {}},
        {{2026, 12, 27}, sn("S", "S"), "menu:Excel", "", {}},
        {{2026, 12, 27}, sn("S", "S"), "menu:Elegir", "", {}},
    };
    for (const DatedRun& c : cases) {
        // "Vent" is the field the "tab" run leaves, and leaving it issues the report to the
        // screen. The button checks run on the fresh dialog, before the row sets its values.
        Driver d = runDated("wconpen", c, "rconpen", "Vent", [](Driver& o) {
            EXPECT_FALSE(o.button("Excel").shown);
            EXPECT_FALSE(o.button("Elegir").shown);
        });
        if (c.args.isEmpty()) {
            EXPECT_TRUE(d.open());
            d.close();
        } else {
            EXPECT_FALSE(d.open()) << "closes after the report";
        }
    }
}

TEST_F(SalesDialogs, PendingCashReportReadsSalesAndPurchases) {
    addDoc("FCDO", 1, Date(2026, 12, 22), -1, 1, "123.45");
    addDoc("FCDO", 2, Date(2026, 12, 23), 0, 1, "999.99");  // confirmed
    // The purchase has status -1 like the unconfirmed sale, so the report takes it too.
    exec(
        "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuMoned, "
        "CDocuTotal, CDocuStatu) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {Text(7, u"FCDO"), 7, 30, Date(2026, 12, 24), 1, *Num::parse(u"88.10"), -1});
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    struct Case {
        const char* comp;
        const char* vent;
        QStringList present, absent;
    };
    // With both choices on, the total joins sales and purchases: 123.45 + 88.10 = 211.55. With one
    // on, the other side's amount must be missing.
    const Case cases[] = {
        {"S", "S", {"123.45", "88.10", "211.55"}, {"999.99"}},
        {"N", "S", {"123.45"}, {"88.10"}},
        {"S", "N", {"88.10"}, {"123.45"}},
    };
    for (const Case& c : cases) {
        pages.clear();
        Value out(Text(3, u"SCR"));
        call("rconpen",
             {Value(Date(2026, 12, 20)), Value(Date(2026, 12, 27)), c.comp, c.vent, out});
        ASSERT_FALSE(pages.empty());
        const QString text = pages[0].join("\n");
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        for (const QString& p : c.absent)
            EXPECT_FALSE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
    }
}

}  // namespace
}  // namespace vuk::paramtest

// The folder's payments and account, the lists that confirm or cancel the
// folders marked in them, and the reports, driven as a clerk drives them.

#include "agency/parts.h"
#include "framework/output/report.h"
#include "tests/agency/fixture.h"

namespace vuk::agency::test {
namespace {

// One folder, GESA 1, with its customer, supplier, broker and billing definition, is what each
// test starts from; a test adds the further folders, payments and documents it needs.
class ScreensTest : public vuk::test::Arranged<AgencyTest> {
  protected:
    void arrange() override {
        // The order matters: clearing after the next line would also drop the empty replacement of
        // peditar. With the others gone, the agency's programs run for real and are driven by the
        // scripts.
        Registry::instance().clearIntercepts();
        Registry::instance().intercept("peditar", [](Args&) {});
        addCustomer(40, "Juan Perez");
        addSupplier(8, "Seguros SA");
        addBroker(3, "Corredor Uno");
        addFolder({"GESA", 1, 40, 8, 3, "P-1"});
        exec(
            "INSERT INTO GESTIP (CarpTipo, GTipFact, GTipNC, Cod_prod) VALUES ('GESA', 'FCGE', "
            "'NCGE', 900)");
    }
    // Prepares the answer to the next tgespag rather than opening it, so it must be called before
    // the key that opens the payment. The amount is held as a pointer until the script runs, so
    // pass a literal.
    void pay(const char* amount) {
        host.script("tgespag", [amount](Driver& r) {
            EXPECT_EQ(r.screen().mode(), "INS");
            r.focus("GPagImpo").type("GPagImpo", amount).tab();
            r.focus("GPagRecNro").type("GPagRecNro", "77").tab();
            r.click("Confirmar");
        });
    }
};

TEST_F(ScreensTest, PaymentsAreAddedAndOnlyValidOnesNotInvoicedChange) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The script collects and the test compares after the call. The size check of 2 shows that the
    // script ran to its end, as a script that never ran would leave this empty.
    std::vector<QStringList> seen;
    host.script("wtragesp", [&](Driver& d) {
        pay("120.50");
        d.key(Key::F6);
        pay("30");
        d.key(Key::F6);
        seen.push_back(d.columnValues("GPagImpo"));
        // Invoiced elsewhere meanwhile: neither edited nor deleted.
        exec("UPDATE GESPAG SET DocuTip = 'FCGE', DocuNro = 5 WHERE GPagLin = 1");
        // The list still holds payment 1 as it was before the update; F5 makes it read the row
        // again before the options are tried.
        d.key(Key::F5);
        clearLog();
        d.option(0, '1').enter();
        d.option(0, '6').enter();
        // One refusal for the edit and one for the delete. No recorded tgespag call shows that the
        // refused edit never opened the payment; the two calls from adding were dropped by
        // clearLog.
        EXPECT_EQ(errors(), QStringList(2, QString::fromUtf8(kPaymentClosed)));
        EXPECT_TRUE(Registry::instance().calls("tgespag").empty());
        // The valid one not invoiced is deleted after the question.
        svc.boxAnswers = {kAnswerYes};
        d.option(1, '6').enter();
        seen.push_back(d.columnValues("GPagLin"));
    });
    Value t(Text(4, u"GESA")), n(1);
    call("wtragesp", {t, n});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], QStringList({"120.50", "30.00"}));
    EXPECT_EQ(seen[1], QStringList({"1"}));
    EXPECT_EQ(stored("SELECT GPagRecNro FROM GESPAG WHERE GPagLin = 1"), "77");
    EXPECT_EQ(stored("SELECT count(*) FROM GESHIS WHERE GHisTxt LIKE 'Alta del pago%'"), "2");
    EXPECT_EQ(stored("SELECT count(*) FROM GESHIS WHERE GHisTxt = 'Eliminación del pago 2'"), "1");
}

TEST_F(ScreensTest, TheAccountShowsPaymentsAndDocumentsByDateWithTheBalance) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Payments of 100 and 50 on the 1st and the 10th, and one of 999 on the 2nd with status -1,
    // cancelled, which must neither show nor count in the balance.
    exec(
        "INSERT INTO GESPAG (CarpTipo, CarpNro, GPagLin, GPagFch, GPagMone, GPagImpo, GPagStat, "
        "DocuNro) VALUES ('GESA', 1, 1, ?, 1, 100, 0, 0), ('GESA', 1, 2, ?, 1, 50, 0, 0), "
        "('GESA', 1, 3, ?, 1, 999, -1, 0)",
        {Date(2026, 12, 1), Date(2026, 12, 10), Date(2026, 12, 2)});
    exec(
        "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuTotal, DocuPend, DocuStatus, "
        "DocuAfcNro) VALUES ('FCGE', 5, ?, 100, 80, 0, 0), ('NCGE', 2, ?, 20, 0, 0, 5)",
        {Date(2026, 12, 5), Date(2026, 12, 6)});
    // These rows tie the documents to the folder; DOCUME alone does not name it here.
    exec(
        "INSERT INTO DOCCAR (DocuTip, DocuNro, CarpTipo, CarpNro) VALUES ('FCGE', 5, 'GESA', "
        "1), ('NCGE', 2, 'GESA', 1)");
    QStringList shown;
    host.script("wctagest", [&](Driver& d) {
        for (int r = 0; r < d.rows(); ++r)
            shown << d.cell(r, "MovCon") + "|" + d.cell(r, "MovTip") + "|" + d.cell(r, "MovNro") +
                         "|" + d.cell(r, "MovDebe") + "|" + d.cell(r, "MovHaber") + "|" +
                         d.cell(r, "MovSaldo") + "|" + d.cell(r, "MovPend");
    });
    Value c(40), t(Text(4, u"GESA")), n(1);
    call("wctagest", {c, t, n});
    // Payments and credit notes stand under MovDebe and raise the balance, invoices under MovHaber
    // and lower it: 100, then 100 - 100 = 0, then 0 + 20 = 20, then 20 + 50 = 70. The invoice
    // keeps its own 80 pending, which does not enter the balance.
    EXPECT_EQ(shown, QStringList({
                         "Pago||1|100.00|0.00|100.00|0.00",
                         "Factura|FCGE|5|0.00|100.00|0.00|80.00",
                         QString::fromUtf8("Nota de Crédito|NCGE|2|20.00|0.00|20.00|0.00"),
                         "Pago||2|50.00|0.00|70.00|0.00",
                     }));
}

TEST_F(ScreensTest, TheMarkedFoldersAreConfirmedOrCancelled) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Supplier 9 sets this folder apart from the others, which are all of supplier 8.
    addFolder({"GESA", 2, 40, 9});
    addFolder({"GESA", 3, 40, 8});
    addFolder({"GESA", 4, 40, 8});
    exec("UPDATE FOLDER SET CarpStat = 0 WHERE CarpNro IN (2, 3)");
    // "CNF": the type's folders at 0; each marked one to 1.
    QStringList listed;
    host.script("wgescnf", [&](Driver& d) {
        listed = d.columnValues("CarpNro");
        // Row 1 is folder 3; folder 2 is listed too but left unmarked, so it must stay at 0.
        d.option(1, 'X').enter();
    });
    Value t(Text(4, u"GESA")), zero(0);
    call("pgvifurc", {t, zero, "CNF"});
    EXPECT_EQ(listed, QStringList({"2", "3"}));
    EXPECT_EQ(stored("SELECT CarpStat FROM FOLDER WHERE CarpNro = 3"), "1");
    EXPECT_EQ(stored("SELECT CarpStat FROM FOLDER WHERE CarpNro = 2"), "0");

    // wgescapr: the supplier's active folders of the type.
    Registry::instance().intercept("wselacre", [](Args& a) { a[0] = Value(8); });
    // The supplier is not typed: the replaced wselacre hands back 8.
    host.script("wgescapr", [&](Driver& d) {
        listed = d.columnValues("CarpNro");
        d.option(0, 'X').enter();
    });
    call("wgescapr", {t});
    // Folder 3 is here because the confirmation above made it active. Folder 2 is out, being still
    // at 0 and of supplier 9.
    EXPECT_EQ(listed, QStringList({"1", "3", "4"}));
    EXPECT_EQ(stored("SELECT CarpStat FROM FOLDER WHERE CarpNro = 1"), "2");

    // wgescafp: active folders with every payment invoiced and paid.
    exec(
        "INSERT INTO GESPAG (CarpTipo, CarpNro, GPagLin, GPagImpo, GPagStat, DocuTip, DocuNro) "
        "VALUES ('GESA', 3, 1, 10, 0, '', 0), ('GESA', 4, 1, 10, 0, 'FCGE', 5)");
    // Nothing pending makes invoice 5 a paid one, and folder 4's only payment names it. Folder 3's
    // payment names no document.
    exec(
        "INSERT INTO DOCUME (DocuTip, DocuNro, DocuTotal, DocuPend, DocuStatus) VALUES "
        "('FCGE', 5, 10, 0, 0)");
    exec("INSERT INTO DOCCAR (DocuTip, DocuNro, CarpTipo, CarpNro) VALUES ('FCGE', 5, 'GESA', 4)");
    host.script("wgescafp", [&](Driver& d) {
        listed = d.columnValues("CarpNro");
        d.option(0, 'X').enter();
    });
    call("wgescafp", {t});
    // Folder 1 was cancelled in the step before, folder 2 is still at 0 and folder 3 has a payment
    // not invoiced, which leaves folder 4.
    EXPECT_EQ(listed, QStringList({"4"}));
    EXPECT_EQ(stored("SELECT CarpStat FROM FOLDER WHERE CarpNro = 4"), "2");
    // One line for folder 1 from wgescapr and one for folder 4 from wgescafp; the confirmation
    // writes a different text.
    EXPECT_EQ(stored("SELECT count(*) FROM GESHIS WHERE GHisTxt = 'Baja de la carpeta'"), "2");
}

TEST_F(ScreensTest, TheReportsShowTheFolderAndTheTypesCounts) {
    VUK_SKIP_WITHOUT_ENGINE();
    addFolder({"GESA", 2, 40, 8});
    // With folder 2 at 0 the type has two statuses, so the volume report has more than the active
    // folder to count.
    exec("UPDATE FOLDER SET CarpStat = 0 WHERE CarpNro = 2");
    // 100.10 + 0.20 = 100.30, an amount that no single payment has, so finding it in wgesahpre's
    // report shows that the payments were added up.
    exec(
        "INSERT INTO GESPAG (CarpTipo, CarpNro, GPagLin, GPagFch, GPagMone, GPagImpo, GPagStat, "
        "DocuTip, DocuNro) VALUES ('GESA', 1, 1, ?, 1, 100.10, 0, '', 0), ('GESA', 1, 2, ?, 1, "
        "0.20, 0, '', 0)",
        {Date(2026, 12, 1), Date(2026, 12, 2)});
    exec("INSERT INTO GESOBS (CarpTipo, CarpNro, GObsTxt) VALUES ('GESA', 1, 'poliza anual')");
    // Answers the question of where to print with the screen, which is what brings each report to
    // the preview hook.
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = "SCR"; });
    QString printed;
    // Keeps the text of the first page only, so what the checks look for must stand on that page.
    setPreviewHook([&](Preview& p) { printed = p.report().pageTexts(80).front().join('\n'); });
    Value t(Text(4, u"GESA")), n(1), zero(0);
    call("wcgesreport", {t, n});
    for (const char* text :
         {"Juan Perez", "Seguros SA", "Corredor Uno", "P-1", "poliza anual", "100.10", "Activo"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << "\n"
                                                               << printed.toStdString();
    // Emptied before each report; otherwise the "Activo" of the report before would satisfy the
    // next check even if nothing was printed.
    printed.clear();
    call("pgvifurc", {t, zero, "VOL"});
    EXPECT_TRUE(printed.contains("Activo")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Sin Datos")) << printed.toStdString();
    printed.clear();
    call("wgesahpre", {t});
    EXPECT_TRUE(printed.contains("100.30")) << printed.toStdString();
    printed.clear();
    call("wgeslstprv", {t});
    EXPECT_TRUE(printed.contains("Seguros SA")) << printed.toStdString();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(ScreensTest, TheFoldersOwnRecordsAndTheSearch) {
    VUK_SKIP_WITHOUT_ENGINE();
    // GEPR 7 shares the P- reference with GESA 1 but not the customer, and GEPR 8 shares the
    // customer but not the reference, so each search must find a different pair.
    addFolder({"GEPR", 7, 41, 0, 0, "P-2"});
    addFolder({"GEPR", 8, 40, 0, 0, "Q-1"});
    Value t(Text(4, u"GESA")), n(1);
    // The authorisation starts from the reference handed in.
    QString shownRef;
    host.script("tgesaut", [&](Driver& r) {
        shownRef = r.text("GAutRef").trimmed();
        r.focus("GAutImpo").type("GAutImpo", "500").tab();
        r.click("Confirmar");
    });
    call("tgesaut", {t, n, Value(Text(10, u"REF3"))});
    EXPECT_EQ(shownRef, "REF3");
    EXPECT_EQ(stored("SELECT GAutRef FROM GESAUT"), "REF3");
    // The script types only the amount; the program itself fills in the user.
    EXPECT_EQ(stored("SELECT GAutUsua FROM GESAUT"), "7");
    EXPECT_EQ(stored("SELECT GHisTxt FROM GESHIS"), QString::fromUtf8("Autorización REF3"));

    // The observations, one text per folder; the history lists what was done.
    host.script("tgesobs", [](Driver& r) {
        r.focus("GObsTxt").type("GObsTxt", "renovar en marzo").tab();
        r.click("Confirmar");
    });
    call("tgesobs", {t, n});
    EXPECT_EQ(stored("SELECT GObsTxt FROM GESOBS"), "renovar en marzo");
    QStringList lines;
    host.script("thisfol", [&](Driver& h) { lines = h.columnValues("GHisTxt"); });
    call("thisfol", {t, n});
    // Still one line: saving the observations adds nothing to the history.
    EXPECT_EQ(lines, QStringList{QString::fromUtf8("Autorización REF3")});

    // The search: by agency number or customer; the chosen row comes back,
    // and leaving hands back what it got.
    QStringList found;
    host.script("wgbuscar", [&](Driver& s) {
        // Typed in lower case, it must find P-1 and P-2, so the search ignores case.
        s.focus("Gest").type("Gest", "p-").tab();
        found = listed(s);
        s.focusGrid().row(1).enter();
    });
    // No folder has the number 500, so GEPR 7 coming back can only be the chosen row written into
    // these two arguments.
    Value st(Text(4, u"GESA")), sn(500);
    call("wgbuscar", {st, sn});
    EXPECT_EQ(found, QStringList({"GESA 1", "GEPR 7"}));
    EXPECT_EQ(st.str().trimmed() + " " + sn.str(), "GEPR 7");
    // Closed without a choice although rows are listed, so the arguments must keep GEPR 7 from the
    // search before.
    host.script("wgbuscar", [&](Driver& s) {
        s.focus("Cli").type("Cli", "40").tab();
        found = listed(s);
        s.close();
    });
    call("wgbuscar", {st, sn});
    EXPECT_EQ(found, QStringList({"GESA 1", "GEPR 8"}));
    EXPECT_EQ(st.str().trimmed() + " " + sn.str(), "GEPR 7");
}

}  // namespace
}  // namespace vuk::agency::test

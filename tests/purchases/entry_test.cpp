// Entering purchase documents at the record screen as a clerk does, through
// the programs the console calls: a new order with its lines at the price of
// the supplier's list, an invoice against it, a payment against the
// invoice; the folder's invoice; what opens display-only; the adjustment
// dialog and the document's own due dates.

#include "framework/frames/record.h"
#include "tests/purchases/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::purchases::test {
namespace {

// Adds a price list and two folders to the purchases fixture and drives the screens through
// scripts. A script handed to host runs inside the later run or call, when the named program
// opens, so the locals it captures by reference must outlive that call and hold their results once
// it returns.
class EntryTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    // This has to take effect after the fixture's SetUp, which enters supplier 7 with list 0.
    // addSupplier replaces the row, so the later call decides which list the supplier buys from.
    void arrange() override {
        // Supplier 7 buys from list 5: product 7 at 12.3457 with VAT code 3
        // (22%); an older price is not the one in force.
        addSupplier(7, "PROVEEDOR SIETE", 5);
        exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (5, 7, 3)");
        // Both dates lie before the workstation's 27 December 2026, so the two prices have already
        // started and the later one, 12.3457, must win over 9.5.
        for (const auto& [day, price] :
             {std::pair{Date(2026, 1, 1), "9.5"}, {Date(2026, 12, 1), "12.3457"}})
            exec(
                "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (5, 7, "
                "?, ?)",
                {day, n(price, 5)});
        // Folder 15 takes an invoice and 16, with status 2, is refused as closed. Number 17 is not
        // inserted, so the folder test can ask for one that does not exist.
        exec("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpStat) VALUES ('CI01', 15, 0)");
        exec("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpStat) VALUES ('CI01', 16, 2)");
    }
    // A line at the screen: number, product, quantity; the price as it came.
    void enterLine(Driver& d, const char* lin, const char* prod, const char* qty,
                   const char* price = nullptr) {
        d.type("CLinNro", lin).tab();
        d.type("Cod_prod", prod).tab();
        d.type("CLinCant", qty).tab();
        // Without a price the field is left alone, and what is recorded below is the price the
        // program proposed from the list.
        if (price) d.type("CLinPrec", price).tab();
        // Price and VAT rate are read before the line is confirmed. The list grows with each line
        // entered, so a test that compares it whole has to clear it between documents.
        prices << d.text("CLinPrec") + " " + d.text("CLinIva");
        d.record().confirm();
    }
    QStringList prices;
};

// Three programs run in a chain on the same database: the invoice needs the order numbered 1 by
// the first part, and the payment needs the invoice 4567 left by the second.
TEST_F(EntryTest, AnOrderAnInvoiceAgainstItAndAPaymentAgainstTheInvoice) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    host.script("tcfactu", [&](Driver& d) {
        seen << d.record().sectionMode(d.record().currentSection());
        // Number 0 asks for the next free number: the field reads 1 once the document is
        // confirmed, as the list of seen values shows.
        d.type("CDocuTip", "ORDC").tab().type("CDocuNro", "0").tab();
        d.type("Nro_acreed", "7").tab();
        seen << d.text("Nom_acreed") << d.shown("CDocuFchEm") << d.text("Simbolo_mo");
        d.record().confirm();
        enterLine(d, "1", "7", "2");
        seen << d.text("CDocuTotal");
        d.record().back();
        // Confirming turns the screen to display mode and sets the status to 0, so both are read
        // after the click and not before.
        d.click("Confirmar Comprobante");
        seen << d.text("CDocuStatu") << d.text("CDocuNro") << d.screen().mode();
    });
    ASSERT_TRUE(run("pcafecta", {Value(Text(7)), 0, 0, Value("A"), 3, Value("ANA")}));
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    // 2 x 12.3457 = 24.69 at 22%: 24.69 + 5.43.
    EXPECT_EQ(seen,
              QStringList({"INS", "PROVEEDOR SIETE", "27/12/2026", "$", "30.12", "0", "1", "DSP"}));
    // The rate and the five-decimal price come from list 5, since enterLine was given no price.
    EXPECT_EQ(prices, QStringList({"12.34570 22.00"}));
    EXPECT_EQ(audits, QStringList({"3 Ingresó ORDC 1 prov. 7"}));
    EXPECT_FALSE(db->inTransaction());

    // "D" against the order: an invoice proposed, the order affected; the
    // supplier's own number typed.
    prices.clear();
    host.script("tcfactu", [&](Driver& d) {
        seen = {d.text("CDocuTip"), d.text("Nro_acreed"), d.text("ArgAfcTip")};
        // The number is the one field typed in this header. The second Tab passes over the
        // supplier, which came from the order.
        d.type("CDocuNro", "4567").tab().tab();
        d.record().confirm();
        seen << d.text("CDocuAfcTi") + " " + d.text("CDocuAfcNr");
        enterLine(d, "1", "7", "2");
        d.record().back();
        d.click("Confirmar Comprobante");
    });
    run("pcafecta", {Value(Text(7, u"ORDC")), 1, 7, Value("D"), 3, Value("ANA")});
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(seen, QStringList({"FCRE", "7", "ORDC", "ORDC 1"}));
    const Key fc{"FCRE", 4567, 7};
    EXPECT_EQ(status(fc), 0);
    // The invoice repeats the order's line, 2 at 12.3457 plus 22%, so the same 30.12 is now
    // pending on its due dates.
    EXPECT_EQ(pending(fc), "30.12");
    EXPECT_EQ(audits.back(), "3 Ingresó FCRE 4567 prov. 7 contra ORDC 1 prov. 7");

    // "D" against the invoice: a payment proposed, which applies itself.
    host.script("tcfactu", [&](Driver& d) {
        seen = {d.text("CDocuTip")};
        // Three Tabs accept the proposed type, number and supplier as they stand; the payment ends
        // up as number 1 of supplier 7.
        d.tab().tab().tab();
        d.record().confirm();
        // The payment line has product 0, so there is no list price to take and the amount, 10, is
        // typed.
        enterLine(d, "1", "0", "1", "10");
        d.record().back();
        d.click("Confirmar Comprobante");
    });
    run("pcafecta", {Value(Text(7, u"FCRE")), 4567, 7, Value("D"), 3, Value("ANA")});
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(seen, QStringList({"PAGO"}));
    EXPECT_EQ(scalar("SELECT CDocuAfcTi FROM CDOCUM WHERE CDocuTip = 'PAGO'"), "FCRE");
    EXPECT_EQ(status({"PAGO", 1, 7}), 0);
    EXPECT_EQ(amount("SELECT CDocuTotal FROM CDOCUM WHERE CDocuTip = 'PAGO'"), "10.00");
    // The payment has been taken off the invoice's due dates: 30.12 - 10.00 = 20.12.
    EXPECT_EQ(pending(fc), "20.12");
}

// The clerk's path through the real window: the header, Tab through it,
// a line confirmed with Alt+C, Tab through the next, empty line to
// "Confirmar Comprobante" and Space: the invoice holds the one line typed.
TEST_F(EntryTest, OnlyTheLinesTypedAreStored) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    // Set by the script's last long step. If the script stops early this stays false, and the
    // check after the run fails too.
    bool reached = false;
    host.script("tcfactu", [&](Driver& d) {
        vuk::test::View view = vuk::test::View::of(d.ptr());
        view.click("CDocuTip");
        view.tabThrough({"FCRE", "4567", "7"});
        // ASSERT leaves the lambda, not the test, so the program still returns normally and the
        // checks below it still run.
        ASSERT_TRUE(view.tabToField("CLinNro"));
        view.tabThrough({"1", "7", "2"});
        reached = view.confirmThenPress("Confirmar Comprobante");
        EXPECT_EQ(d.text("CDocuStatu"), "0");
        view.key(Qt::Key_Escape);
        EXPECT_TRUE(d.screen().isClosed());
    });
    ASSERT_TRUE(run("pcafecta", {Value(Text(7)), 0, 0, Value("A"), 3, Value("ANA")}));
    EXPECT_TRUE(reached);
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    const Key fc{"FCRE", 4567, 7};
    EXPECT_EQ(status(fc), 0);
    // Tabbing on from the confirmed line opens an empty one. A count of 1 shows that it was not
    // stored, and the line number read next shows that the row kept is the one typed.
    EXPECT_EQ(scalar("SELECT count(*) FROM CDOCLI WHERE CDocuTip = 'FCRE' AND CDocuNro = 4567"),
              "1");
    EXPECT_EQ(scalar("SELECT CLinNro FROM CDOCLI WHERE CDocuTip = 'FCRE' AND CDocuNro = 4567"),
              "1");
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(EntryTest, AFoldersInvoiceCarriesItsFolderWhileTheFolderIsOpen) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The same steps are run for an open, a closed and an absent folder. Errors are cleared on
    // each pass so that the exact comparisons see the messages of that folder alone.
    for (int folder : {15, 16, 17}) {
        SCOPED_TRACE(folder);
        svc.errors.clear();
        QString type;
        host.script("tcfactu", [&](Driver& d) {
            type = d.text("CDocuTip");
            d.tab().tab();
            d.record().confirm();
            d.record().back();
        });
        // Here tcfactu is called directly, with the folder's type and number as the last two
        // arguments, and it proposes FCRE by itself.
        run("tcfactu", {Value(Text(7)), 0, 7, Value(Text(4)), 0, Value(Text(4, u"CI01")), folder});
        EXPECT_EQ(type, "FCRE");
        const int saved =
            count("SELECT count(*) FROM CDOCUM WHERE CarpTipo = 'CI01' AND CarpNro = ?", {folder});
        // No line is entered before going back, so the row counted for folder 15 is a header
        // alone. For 16 and 17 the refusal has to come before that header is written.
        EXPECT_EQ(saved, folder == 15 ? 1 : 0);
        if (folder == 16) {
            EXPECT_EQ(QStringList(svc.errors.begin(), svc.errors.end()),
                      QStringList({"La carpeta CI01 16 está cerrada"}));
        }
        if (folder == 17) {
            EXPECT_EQ(QStringList(svc.errors.begin(), svc.errors.end()),
                      QStringList({"No existe la carpeta CI01 17"}));
        }
    }
}

TEST_F(EntryTest, TheHeaderIsCheckedAsTyped) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The fixture's pfecbloq reads this field when it is called, so setting it before the run is
    // enough.
    lockDate = Date(2026, 12, 1);
    QStringList refused;
    host.script("tcfactu", [&](Driver& d) {
        d.type("CDocuTip", "ZZZ").tab().tab();
        // Supplier 55 is not in the database. Its message is the first one recorded, while the one
        // for type ZZZ is read after the header is confirmed.
        d.type("Nro_acreed", "55").tab();
        refused << svc.lastError();
        d.type("Nro_acreed", "7").tab();
        d.record().confirm();
        refused << svc.lastError();
        d.type("CDocuTip", "FCRE").tab().tab().tab();
        d.type("CDocuFchEm", "30/11/2026").tab();
        refused << svc.lastError();
        // The lock date itself is typed after the day before it was refused; the next message
        // recorded is about currency 9, as the fixture has only 1 and 2.
        d.type("CDocuFchEm", "01/12/2026").tab();
        d.type("CDocuMoned", "9").tab();
        refused << svc.lastError();
        d.type("CDocuMoned", "2").tab();
        d.type("CDocuAfcTi", "ORDC").tab().type("CDocuAfcNr", "99").tab();
        refused << svc.lastError();
    });
    run("pcafecta", {Value(Text(7)), 0, 0, Value("A"), 3, Value("ANA")});
    EXPECT_EQ(
        refused,
        QStringList({"No existe \"Proveedor\"..", "No existe el tipo de comprobante ZZZ",
                     "Feha de emisión menor que fecha de bloqueo de datos",
                     "No existe \"Moneda\"..", "El proveedor 7 no tiene el comprobante ORDC 99"}));
    // The corrected header is never confirmed, so none of the refused attempts may have left a
    // row.
    EXPECT_EQ(count("SELECT count(*) FROM CDOCUM"), 0);
}

TEST_F(EntryTest, AConfirmedDocumentOpensDisplayOnly) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Key done = enter("FCRE", 7, {line("1", "10", "22")});
    const Key open = enter("FCRE", 7, {line("1", "10", "22")}, false);
    QStringList modes;
    host.script("tcfactu", [&](Driver& d) {
        // One script serves both calls and appends on each, so the order of the loop gives the
        // order of the list. The total is 10 plus 22%, 12.20.
        modes << d.screen().mode() + " " + d.text("CDocuTotal");
        d.close();
    });
    for (const Key& k : {done, open}) {
        Args a{Value(Text(7, k.tip)), Value(Num(k.nro)), Value(Num(k.acreed)), Value(Text(7)),
               Value(Num(0))};
        call("pceditar", {a[0], a[1], a[2], a[3], a[4]});
    }
    EXPECT_EQ(modes, QStringList({"DSP 12.20", "UPD 12.20"}));
    // Number 0 opens nothing.
    svc.errors.clear();
    run("pceditar", {Value(Text(7, u"FCRE")), 0, 7, Value(Text(7)), 0});
    EXPECT_EQ(svc.errors, std::vector<QString>{"Debe seleccionar un comprobante"});
    // Still two entries: the script did not run a third time, so tcfactu was not opened for number
    // 0.
    EXPECT_EQ(modes.size(), 2);
}

TEST_F(EntryTest, TheAdjustmentDialog) {
    VUK_SKIP_WITHOUT_ENGINE();
    // 3 x 33.33333 is 99.99999, which rounds to 100.00, and 22% on top gives 122.00.
    const Key fc = enter("FCRE", 7, {line("3", "33.33333", "22")}, false);  // 122.00
    host.script("pcajust", [&](Driver& d) {
        EXPECT_EQ(d.text("LinTotal"), "122.00");
        EXPECT_EQ(d.text("Nom_acreed"), "PROVEEDOR SIETE");
        d.type("Papel", "122.35").tab();
        d.key(ui::Key::AltC);
    });
    // The key takes the first three places; the six amounts and the final number start at zero and
    // are filled in by the program.
    Args a = {Value(Text(7, u"FCRE")), Value(Num(fc.nro)), Value(Num(7))};
    for (int i = 0; i < 6; ++i) a.push_back(Value(Num::fromRaw(0, 2)));
    a.push_back(Value(Num(0)));
    std::vector<Arg> args(a.begin(), a.end());
    std::vector<Arg> refs;
    // Each Arg is built from the element itself, so what the program writes comes back in a. The
    // vector must not grow after this, as that could move its elements.
    for (Value& v : a) refs.emplace_back(v);
    call("pcajust", refs);
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    QStringList back;
    for (size_t i = 3; i < a.size(); ++i) back << a[i].str();
    // The typed 122.35 exceeds 122.00 by 0.35, which goes to the net amount: 100.00 becomes
    // 100.35, the VAT stays at 22.00, and they add up to 122.35. The last argument changes from 0
    // to -1.
    EXPECT_EQ(back, QStringList({"122.35", "0.35", "100.35", "22.00", "122.35", "0.00", "-1"}));
    // Refused before it opens: a payment, a confirmed invoice.
    const Key pago = enter("PAGO", 7, {line("1", "1", "0")}, false);
    const Key done = enter("FCRE", 7, {line("1", "1", "0")});
    for (const Key& k : {pago, done}) {
        svc.errors.clear();
        run("pcajust", {Value(Text(7, k.tip)), k.nro, 7, 0, 0, 0, 0, 0, 0, 0});
        // Asserting a single message keeps the index below valid. The confirmed invoice comes last
        // in the loop, so its message is the one left to compare.
        ASSERT_EQ(svc.errors.size(), 1u);
    }
    EXPECT_EQ(svc.errors[0], "No se puede modificar un Comprobante Confirmado");
}

TEST_F(EntryTest, TheOwnDueDatesAreKeptOnlyWhileTheyAddUpToWhatIsPending) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Key fc = enter("FCRE", 7, {line("1", "100", "0")});
    QString sum;
    // Split in two: 60 on the day and 40 a month later.
    host.script("tkcvenci", [&](Driver& d) {
        d.record().confirm();
        d.type("CVenFch", "27/12/2026").tab().type("CVenMonto", "60").tab();
        d.record().confirm();
        d.type("CVenFch", "27/01/2027").tab().type("CVenMonto", "40").tab();
        d.record().confirm();
        d.record().back();
        sum = d.text("VencSuma");
        d.close();
    });
    run("tkcvenci", keyArgsOf(fc));
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(sum, "100.00");
    // Counting by number alone is enough because this test enters a single document.
    EXPECT_EQ(count("SELECT count(*) FROM CVENCI WHERE CDocuNro = ?", {fc.nro}), 2);

    // A change that leaves them at 90 is said, and discarded on Yes.
    svc.boxAnswers = {6};
    host.script("tkcvenci", [&](Driver& d) {
        d.record().confirm();
        // Typing the date of the second instalment again changes its amount from 40 to 30, so the
        // sum becomes 60 + 30 = 90 against 100 pending.
        d.type("CVenFch", "27/01/2027").tab().type("CVenMonto", "30").tab();
        d.record().confirm();
        d.record().back();
        d.close();
    });
    run("tkcvenci", keyArgsOf(fc));
    EXPECT_EQ(svc.errors, std::vector<QString>{"La suma de los vencimientos (90.00) no coincide "
                                               "con el pendiente del comprobante (100.00)"});
    // Back at 100.00: the 30 was dropped and the 40 stored by the first run is still there.
    EXPECT_EQ(pending(fc), "100.00");
    EXPECT_FALSE(db->inTransaction());
}

}  // namespace
}  // namespace vuk::purchases::test

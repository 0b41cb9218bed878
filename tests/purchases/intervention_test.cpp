// The supplier invoice control: each field's check as it is left and where
// the cursor goes, the order check's codes and the confirm they allow, the
// reset after a confirm, and the recording of one invoice from two
// workstations.

#include <QApplication>

#include "framework/output/report.h"
#include "tests/purchases/fixture.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/qtapp.h"
#include "tests/support/widgets.h"

namespace vuk::purchases::test {
namespace {

// Drives the wcintcpr dialog field by field and checks three things after each step: the message
// raised, the field holding the cursor, and the rows left in CINTCP. Leaving a field runs its
// check, leaving the order field puts a code in Resul, and Alt+C records and prints the invoice
// only when that code is 0. Later tests go below the dialog, calling the recording program
// pccintcpr and the look-ups directly. The cases share the error list and the printer's count, so
// both are cleared wherever one case could be taken for another.
class InterventionTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    void arrange() override {
        lockDate = Date(2026, 12, 1);
        // The lambda reads lockDate when the program calls pconpref, so a test that changes the
        // member changes the answer too.
        Registry::instance().intercept("pconpref", [this](Args& a) { a[0] = lockDate; });
        // An order of 1,000 of supplier 7 in pesos dated the 10th, an
        // invoice of supplier 7 recorded and one already intervened.
        addDoc({.tip = "ORDC", .nro = 50, .total = "1000.00", .emi = Date(2026, 12, 10)});
        // Both invoices exist as documents, but only 12 also gets a CINTCP row. Invoice 11
        // therefore stays free to be intervened, while 12 is refused.
        addDoc({.tip = "FCRE", .nro = 11, .total = "400.00"});
        addDoc({.tip = "FCRE", .nro = 12, .total = "400.00"});
        // This row also uses up part of order 50: 1000.00 less 400.00 leaves 600.00 to invoice,
        // the limit the order check cases rely on.
        exec(
            "INSERT INTO CINTCP (CDocuTip, CDocuNro, Nro_acreed, CDocuTotal, CIntOrdNr) VALUES "
            "('FCRE', 12, 7, 400, 50)");
        // The printer wants an application.
        vuk::test::offscreenApp("purchases_tests");
    }
    // Gives the name of the field with the cursor, or an empty string when the focus is on
    // something other than a field, so a comparison fails cleanly instead of indexing the field
    // list.
    QString focused(const Driver& d) const {
        const Focus& f = d.screen().focus();
        return f.kind == Focus::Field ? d.screen().fields()[size_t(f.index)].name : QString();
    }
    // Counts the prints of the whole test, over every dialog it launches.
    vuk::test::PdfPrinter printer;
    // Types the invoice up to the order field, each field left by Tab.
    void typeInvoice(Driver& d, const QString& nro, const QString& total) {
        // The order matters: the type, number and supplier together identify the invoice, so an
        // invoice already intervened is refused at the supplier. The order field is left to the
        // caller, because leaving it runs the order check.
        d.type("Kdocutip", "FCRE").tab();
        d.type("Kdocunro", nro).tab();
        d.type("Kdocufchem", "27/12/2026").tab();
        d.type("Knroacreed", "7").tab();
        d.type("Kdocumone", "1").tab();
        d.type("Kdocutotal", total).tab();
    }
};

TEST_F(InterventionTest, OpensOnTheStartValues) {
    Driver d = Driver::launch("wcintcpr");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Intervenir Factura de Compras");
    EXPECT_EQ(d.text("Kdocutip"), "FCRE");
    EXPECT_EQ(d.text("Kdocudes"), "");
    EXPECT_EQ(d.value("Kdocufchem").date(), kToday);
    EXPECT_EQ(d.value("Kdocumone").toInt(), 1);
    EXPECT_EQ(d.text("Op"), "N");
    // 9 stands for no order check yet; the check's own codes in the cases further down are 0 to 4
    // and 6.
    EXPECT_EQ(d.value("Resul").toInt(), 9);
    EXPECT_FALSE(d.field("Pgmname").visible);
    EXPECT_FALSE(d.field("Kdocudes").focusable());
    EXPECT_EQ(focused(d), "Kdocutip");
}

TEST_F(InterventionTest, TheFieldsWithAPickerShowTheirTextInGreen) {
    Driver d = Driver::launch("wcintcpr");
    auto view = vuk::test::View::of(d.ptr());
    // The order number counts as a picker field, while the invoice number and the total, which are
    // also typed by hand, do not.
    for (const char* f : {"Kdocutip", "Knroacreed", "Kdocumone", "Cdocuafcnr"}) {
        ASSERT_NE(view.editor(f), nullptr) << f;
        EXPECT_EQ(view.editor(f)->palette().color(QPalette::Text), QColor(0x00, 0x80, 0x00)) << f;
    }
    for (const char* f : {"Kdocunro", "Kdocutotal", "Kdocudes"})
        EXPECT_NE(view.editor(f)->palette().color(QPalette::Text), QColor(0x00, 0x80, 0x00)) << f;
}

TEST_F(InterventionTest, EachFieldIsCheckedAsItIsLeft) {
    struct Case {
        const char* field;
        const char* typed;
        const char* message;  // "" accepted
        const char* focus;    // where the cursor is afterwards
    };
    // The accepted dates run from the lock date to today, both included: with the lock on
    // 01/12/2026 and today 27/12/2026, 30/11 and 28/12 are refused. A refused value keeps the
    // cursor in its field. A lower case type is accepted, and order 0, meaning no order, goes on
    // to Op.
    const Case cases[] = {
        {"Kdocutip", "ORDC", "Verificar tipo de comprobante", "Kdocutip"},
        {"Kdocutip", "", "Verificar tipo de comprobante", "Kdocutip"},
        {"Kdocutip", "fcre", "", "Kdocunro"},
        {"Kdocunro", "0", "Verificar número de comprobante", "Kdocunro"},
        {"Kdocunro", "11", "", "Kdocufchem"},
        {"Kdocufchem", "01/12/2026", "", "Knroacreed"},  // the lock date itself
        {"Kdocufchem", "30/11/2026", "Verificar fecha de emisión", "Kdocufchem"},
        {"Kdocufchem", "28/12/2026", "Verificar fecha de emisión", "Kdocufchem"},
        {"Kdocufchem", "", "Verificar fecha de emisión", "Kdocufchem"},
        {"Knroacreed", "0", "Verificar número de proveedor", "Knroacreed"},
        {"Knroacreed", "99", "Verificar número de proveedor", "Knroacreed"},
        {"Knroacreed", "7", "", "Kdocumone"},
        {"Kdocumone", "5", "Verificar código de moneda", "Kdocumone"},
        {"Kdocumone", "2", "", "Kdocutotal"},
        {"Kdocutotal", "0", "Verifcar el importe total", "Kdocutotal"},
        {"Cdocuafcnr", "0", "", "Op"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1=%2").arg(c.field, c.typed).toStdString());
        svc.errors.clear();
        // A new dialog for each case puts the other fields on their start values, so a value
        // refused in one case cannot hold the cursor in the next.
        Driver d = Driver::launch("wcintcpr");
        d.type(c.field, c.typed).tab();
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
        EXPECT_EQ(focused(d), c.focus);
        d.close();
    }
}

TEST_F(InterventionTest, AnInvoiceAlreadyIntervenedSendsTheCursorToTheNumber) {
    Driver d = Driver::launch("wcintcpr");
    d.type("Kdocutip", "FCRE").tab();
    EXPECT_EQ(d.text("Kdocudes"), "Factura de Compra");
    // The second Tab leaves the date on its start value, today. Number 12 passes here because the
    // invoice is not identified until the supplier is given.
    d.type("Kdocunro", "12").tab().tab();
    d.type("Knroacreed", "7").tab();
    EXPECT_EQ(svc.lastError(), "El documento ya fue intervenido");
    // The cursor goes back to the number, not to the supplier just typed, although the supplier
    // was valid and its name is shown.
    EXPECT_EQ(focused(d), "Kdocunro");
    EXPECT_EQ(d.text("Knomacreed"), "PROVEEDOR SIETE");
}

TEST_F(InterventionTest, TheOrderCheckDecidesWhetherASiRecords) {
    // Each order fails one test against an invoice of supplier 7 in currency 1 dated 27/12/2026:
    // 60 belongs to supplier 8, 62 is in currency 2, and 63 is dated a day after the invoice.
    // Order 61 is used up by the CINTCP row inserted below, 500 of 500. Order 70 is never created.
    addDoc({.tip = "ORDC", .nro = 60, .acreed = 8, .total = "500.00"});
    addDoc({.tip = "ORDC", .nro = 61, .total = "500.00", .emi = Date(2026, 12, 10)});
    addDoc({.tip = "ORDC", .nro = 62, .total = "500.00", .moneda = 2});
    addDoc({.tip = "ORDC", .nro = 63, .total = "500.00", .emi = Date(2026, 12, 28)});
    exec(
        "INSERT INTO CINTCP (CDocuTip, CDocuNro, Nro_acreed, CDocuTotal, CIntOrdNr) VALUES "
        "('FCRE', 99, 7, 500, 61)");
    struct Case {
        const char* order;
        const char* total;
        int result;
        const char* message;
        bool records;
    };
    // Going over the order's balance only warns: order 50 has 600.00 left, so 600.00 passes
    // silently, and 700.00 gives the message but keeps result 0 and still records.
    const Case cases[] = {
        {"50", "600.00", 0, "", true},
        {"50", "700.00", 0, "El total de la orden de compra es menor que lo facturado", true},
        {"70", "100.00", 1, "No existe la orden de compra", false},
        {"60", "100.00", 2, "La orden de compra es otro proveedor", false},
        {"61", "100.00", 3, "La orden esta satisfecha", false},
        {"62", "100.00", 4, "La moneda de la orden no se corresponde con la factura", false},
        {"63", "100.00", 6, "La fecha de la factura es anterior a la orden de compra", false},
        {"0", "100.00", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("order %1 total %2").arg(c.order, c.total).toStdString());
        // Removes what an earlier case recorded. Otherwise invoice 11 would be refused as already
        // intervened, and its 600.00 would count against order 50 in the next case.
        exec("DELETE FROM CINTCP WHERE CDocuNro = 11");
        svc.errors.clear();
        Driver d = Driver::launch("wcintcpr");
        typeInvoice(d, "11", c.total);
        d.type("Cdocuafcnr", c.order).tab();
        EXPECT_EQ(d.value("Resul").toInt(), c.result);
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
        EXPECT_EQ(focused(d), c.result == 0 ? "Op" : "Cdocuafcnr");
        // Cleared so that the message checked after the confirm can only come from the confirm,
        // not from the Tab above.
        svc.errors.clear();
        // A refused order keeps the cursor: the confirm leaves the field
        // first, which refuses again, and nothing is recorded.
        if (c.records) d.type("Op", "S");
        d.key(ui::Key::AltC);
        EXPECT_EQ(count("SELECT count(*) FROM CINTCP WHERE CDocuNro = 11"), c.records ? 1 : 0);
        EXPECT_EQ(printer.printed, c.records ? 1 : 0);
        // Back to zero because the printer outlives this case's dialog.
        printer.printed = 0;
        if (!c.records) {
            EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
            EXPECT_EQ(focused(d), "Cdocuafcnr");
            d.close();
            continue;
        }
        // After a confirm the dialog is back on its start values.
        EXPECT_EQ(d.value("Kdocunro").toInt(), 0);
        // With the result on 9 again, the next invoice needs its own order check before it can be
        // confirmed.
        EXPECT_EQ(d.value("Resul").toInt(), 9);
        EXPECT_EQ(d.text("Op"), "N");
        EXPECT_EQ(focused(d), "Kdocutip");
        d.close();
    }
}

// The type, date and currency keep their valid start values and the other fields are filled in, so
// the only thing lacking is the order check. Choosing S does not replace it.
TEST_F(InterventionTest, AConfirmBeforeTheOrderFieldWasLeftIsRefused) {
    Driver d = Driver::launch("wcintcpr");
    d.type("Kdocunro", "11").tab();
    d.type("Knroacreed", "7").tab();
    // From the total straight to the choice, as the mouse goes.
    d.type("Kdocutotal", "100.00");
    d.type("Op", "S");
    d.key(ui::Key::AltC);
    EXPECT_EQ(svc.lastError(), "El comprobante no puede ser confirmado");
    EXPECT_EQ(count("SELECT count(*) FROM CINTCP WHERE CDocuNro = 11"), 0);
}

TEST_F(InterventionTest, TheRecordingTestsAgainAndOnlyOneWorkstationRecords) {
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    // The arguments in the order pccintcpr takes them. They go straight to the program, past the
    // dialog's checks; only the number and the total vary.
    const auto argsFor = [](int nro, const char* total) {
        return Args{Value(Text(7, u"FCRE")),
                    Value(Text(20)),
                    Value(nro),
                    Value(kToday),
                    Value(7),
                    Value(Text(30)),
                    Value(1),
                    Value(Text(5, u"$")),
                    Value(n(total, 2)),
                    Value(50),
                    Value(0),
                    Value(1),
                    Value(n("0", 2)),
                    Value(Text(3, u"PRN"))};
    };
    // A value that escaped its check is refused with the check's message.
    ASSERT_TRUE(run("pccintcpr", argsFor(11, "0")));
    // The run itself succeeds even when the data is refused, so the refusal has to be read from
    // the error list.
    EXPECT_EQ(svc.lastError(), "Verifcar el importe total");
    // The same invoice from two workstations: the second hears that it was
    // intervened.
    ASSERT_TRUE(run("pccintcpr", argsFor(11, "100.00")));
    // From here the program works on the second connection, as another workstation would. The
    // first connection is put back before the counts and before the other one is closed at the end
    // of the test.
    Context::instance().setDb(other.get());
    svc.errors.clear();
    ASSERT_TRUE(run("pccintcpr", argsFor(11, "100.00")));
    EXPECT_EQ(svc.lastError(), "El documento ya fue intervenido");
    Context::instance().setDb(db.get());
    EXPECT_EQ(count("SELECT count(*) FROM CINTCP WHERE CDocuNro = 11"), 1);
    // Three runs, one print: neither the zero total nor the repeated invoice reached the printer.
    EXPECT_EQ(printer.printed, 1);
    // The row keeps the total of order 50, not the invoice's 100.00.
    EXPECT_EQ(amount("SELECT CIntOrdTot FROM CINTCP WHERE CDocuNro = 11"), "1000.00");
    // The last argument starts at 0 and brings back the state, 2 for an intervened invoice.
    Args a{Value(Text(7, u"FCRE")), Value(11), Value(7), Value(0)};
    call("pvalccom", {a[0], a[1], a[2], a[3]});
    EXPECT_EQ(a[3].toInt(), 2);
}

TEST_F(InterventionTest, TheLookUpsAnswerAsTheDialogExpects) {
    // The look-up ignores case and whatever follows the code: "fcre x" is answered as FCRE.
    Value tip = Value(Text(7, u"fcre x")), des = Value(Text(20));
    call("pgetcndo", {tip, des});
    EXPECT_EQ(des.str(), "Factura de Compra");  // its first four characters
    Value nc = Value(Text(7, u"NCXX")), ncDes = Value(Text(20));
    call("pgetcndo", {nc, ncDes});
    EXPECT_EQ(ncDes.str(), QString::fromUtf8("Nota de Crédito"));
    Value sym = Value(Text(5));
    call("pgetsim", {2, sym});
    EXPECT_EQ(sym.str(), "U$S");
    // Starts as "X" to show that an unknown currency clears the result instead of leaving the
    // caller's old text.
    Value none = Value(Text(5, u"X"));
    call("pgetsim", {9, none});
    EXPECT_EQ(none.str(), "");
    Value name = Value(Text(30));
    call("pgetacrnom", {8, name});
    EXPECT_EQ(name.str(), "PROVEEDOR OCHO");
    // The three states: 13 does not exist, 11 is recorded as a document, and 12 is intervened.
    // Only state 2 stops the dialog, as the order cases all type invoice 11.
    Value states[3] = {Value(0), Value(0), Value(0)};
    call("pvalccom", {"FCRE", 13, 7, states[0]});
    call("pvalccom", {"FCRE", 11, 7, states[1]});
    call("pvalccom", {"FCRE", 12, 7, states[2]});
    EXPECT_EQ(states[0].toInt(), 0);
    EXPECT_EQ(states[1].toInt(), 1);
    EXPECT_EQ(states[2].toInt(), 2);
    exec("UPDATE CPREFE SET CPrePref = 44");
    // The output values start at zero, blank or "X", so a value the program failed to set would
    // show.
    Value pref = Value(0), branch = Value(0), lock = Value(Date()), last = Value(Text(1, u"X"));
    call("pcprefes", {pref, "", 0, branch, lock, "", "", "", "", "", "", "", "", last});
    EXPECT_EQ(pref.toInt(), 44);
    EXPECT_EQ(branch.toInt(), 1);
    EXPECT_EQ(lock.date(), lockDate);
    EXPECT_EQ(last.str(), "");
}

}  // namespace
}  // namespace vuk::purchases::test

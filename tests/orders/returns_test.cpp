// The goods returns: the cash entry obtained once and handed back, the
// customers its filters list, the actions on the current customer, and a
// return entered for one.

#include "framework/frames/record.h"
#include "tests/orders/fixture.h"

namespace vuk::orders::test {
namespace {

// Tests the goods returns list, wjdevolu, and the return entry it opens, wdevolux. Interceptors
// stand in for the programs around them: pcassis and wmedio answer from the fixture's cashEntry
// and destination, which a test may change between actions, while wctacli and rficli just log
// their calls. wdevolux is intercepted in the test of the actions but runs for real in the last
// one, where a script drives its screen and the saved DOCUME rows are checked.
class ReturnsTest : public vuk::test::Arranged<OrdersTest> {
  protected:
    void arrange() override {
        auto& reg = Registry::instance();
        for (const char* p : {"wctacli", "rficli"}) reg.intercept(p, [](Args&) {});
        // The cash entry goes back through the fifth argument. The lambda reads the member at call
        // time, so setting cashEntry before a launch is enough.
        reg.intercept("pcassis", [this](Args& a) { a[4] = Value(Num(cashEntry)); });
        reg.intercept("wmedio", [this](Args& a) { a[2] = Value(Text(3, destination)); });
        // The numbers, names and cedulas are in different orders, so each filter picks its own
        // set; customer 7 has no cedula.
        addCustomer(7, "ALVAREZ", "");
        addCustomer(120, "BENTANCOR", "3.456.789-0");
        addCustomer(500, "ALONSO", "2.111.222-3");
        addCustomer(501, "CABRERA", "9.876.543-2");
        addCustomer(502, "ALMADA", "1.234.567-8");
    }
    int cashEntry = 41;  // what pcassis supplies
    QString destination = "PDF";
};

TEST_F(ReturnsTest, TheCashEntryIsObtainedOnceWhenNoneIsHandedAndComesBack) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* name;
        Value arg;
        int supplied;
        int calls;
        int back;
    };
    // 17 is kept and pcassis is not called. When pcassis itself supplies 0, the screen accepts
    // that without asking a second time, and 0 is handed back.
    const Case cases[] = {
        {"no argument", Value(), 41, 1, 41},
        {"zero", Value(0), 41, 1, 41},
        {"seventeen", Value(17), 41, 0, 17},
        {"pcassis gives none", Value(0), 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cashEntry = c.supplied;
        clearLog();
        Driver d = Driver::launch("wjdevolu", c.arg);
        const auto made = Registry::instance().calls("pcassis");
        // Stops the test on a mismatch, because made[0] is read next and would not exist without a
        // call.
        ASSERT_EQ(int(made.size()), c.calls);
        if (c.calls) {
            QStringList args;
            for (const Value& v : made[0].in) args << v.str();
            // These are the arguments as they went in, so the fifth is still 0 although the
            // interceptor then writes 41 there.
            EXPECT_EQ(args, QStringList({"CYF", "S", "27/12/2026", "7", "0", "", "5"}));
        }
        // Loaded at once: every customer in number order.
        EXPECT_EQ(column(d, "Nro_deudor"), QStringList({"7", "120", "500", "501", "502"}));
        d.close();
        EXPECT_EQ(d.argument().toInt(), c.back);
    }
}

TEST_F(ReturnsTest, TheFiltersListCustomersFromANumberACedulaAndAName) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wjdevolu");
    struct Case {
        const char* coddeu;
        const char* ruc;
        const char* nombre;
        QStringList rows;
    };
    // The cedula is a starting value compared as text: from 2 on come 3.456.789-0, 2.111.222-3 and
    // 9.876.543-2, but not 1.234.567-8. The filters add up, so 3 with alo finds nothing: ALONSO's
    // cedula starts with 2.
    const Case cases[] = {
        {"500", "", "", {"500", "501", "502"}},
        {"0", "2", "", {"120", "500", "501"}},  // the blank one is left out
        {"0", "", "al", {"7", "500", "502"}},
        {"0", "", "alo", {"500"}},
        {"0", "3", "alo", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.coddeu, c.ruc, c.nombre).toStdString());
        d.type("Coddeu", c.coddeu).tab();
        d.type("Ruc", c.ruc).tab();
        d.type("Nomdeu", c.nombre).tab();
        EXPECT_EQ(column(d, "Nro_deudor"), c.rows);
    }
    // The name was typed as alo; the field turns it into capitals, which is how it matches the
    // stored names.
    EXPECT_EQ(d.text("Nomdeu"), "ALO");
    EXPECT_EQ(d.statusLine(), QString::fromUtf8("No hay registros que cumplan la condición"));
}

TEST_F(ReturnsTest, TheActionsOnTheCurrentCustomer) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Intercepted here and not in arrange, because the last test needs the real program.
    Registry::instance().intercept("wdevolux", [](Args&) {});
    const QString none = "Debe Seleccionar un Cliente";
    // An empty grid: the return is still entered, for customer 0.
    Driver d = Driver::launch("wjdevolu");
    d.type("Coddeu", "999").tab();
    ASSERT_EQ(d.rows(), 0);
    clearLog();
    d.click("Devoluciones").click("Cuenta").click("Imprimir");
    EXPECT_EQ(calls(), QStringList({"wdevolux(0)"}));
    EXPECT_EQ(errors(), QStringList({none, none}));

    d.type("Coddeu", "0").tab().row(2);
    clearLog();
    // Customer 600 is stored behind the loaded grid, so the count staying at 5 shows that these
    // actions do not read it again.
    addCustomer(600, "NUEVO");
    // F3 does the same as Imprimir: it asks wmedio for the medium first and hands the answer, PDF,
    // to rficli.
    d.click("Devoluciones").click("Cuenta").key(Key::F3);
    EXPECT_EQ(calls(), QStringList({"wdevolux(500)", "wctacli(500)", "wmedio(Ficha de Cliente|N|)",
                                    "rficli(500|500|PDF)"}));
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(d.rows(), 5);  // none of them reloads

    // With no medium chosen the print ends in a message, and rficli is not called.
    destination = "";
    clearLog();
    d.click("Imprimir");
    EXPECT_EQ(calls(), QStringList({"wmedio(Ficha de Cliente|N|)"}));
    EXPECT_EQ(errors(), QStringList({QString::fromUtf8("Debe Seleccionar Medio de Emisión")}));

    // F6 reloads keeping the row; F4 and Confirmar change nothing.
    clearLog();
    d.key(Key::F4).click("Confirmar");
    EXPECT_EQ(d.rows(), 5);
    d.key(Key::F6);
    EXPECT_EQ(d.rows(), 6);
    // Customer 600 now makes six rows, and the cursor is still on 500, the row chosen before the
    // reload.
    EXPECT_EQ(d.cell(d.cursor(), "Nro_deudor"), "500");
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(ReturnsTest, AReturnIsEnteredForTheCustomerOrForOneTyped) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    // One script serves both calls and tells them apart by the customer shown: 500 is confirmed at
    // once, 0 takes the refusal path first.
    host.script("wdevolux", [&](Driver& d) {
        seen << d.text("Nro_deudor");
        if (d.text("Nro_deudor") == "0") {
            // Required: 0 is refused, then one is typed.
            d.record().confirm();
            // value(0) gives an empty string when no error was logged, so a missing refusal fails
            // the comparison below instead of reading past the list.
            seen << errors().value(0);
            d.type("Nro_deudor", "120").tab();
        }
        d.record().confirm();
        seen << d.text("DocuTip") << d.text("DocuNro");
        d.close();
    });
    Value customer = Value(500);
    call("wdevolux", {customer});
    EXPECT_EQ(seen, QStringList({"500", "DEVO", "1"}));
    EXPECT_EQ(customer.toInt(), 500);
    seen.clear();
    clearLog();
    customer = Value(0);
    call("wdevolux", {customer});
    EXPECT_EQ(seen, QStringList({"0", "Debe indicar el Cliente del Comprobante", "DEVO", "2"}));
    // The customer typed on the screen comes back in the caller's argument, where 0 went in.
    EXPECT_EQ(customer.toInt(), 120);
    EXPECT_EQ(
        scalar("SELECT [Nro_deudor] FROM [DOCUME] WHERE [DocuTip] = 'DEVO' AND [DocuNro] = 2"),
        "120");
    // Confirming the record saves the return but leaves it at -1, the status a quote also has
    // before its own confirmation.
    EXPECT_EQ(
        scalar("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuTip] = 'DEVO' AND [DocuNro] = 1"),
        "-1");
}

}  // namespace
}  // namespace vuk::orders::test

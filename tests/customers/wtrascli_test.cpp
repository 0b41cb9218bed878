// The sub-client list of one customer account.

#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

// Runs in one session, so each step starts from the customer, rows and flag the step before left.
// Agregar has to come before anything else loads the grid, since the refusal it checks depends on
// the flag still being blank.
TEST_F(CustomersTest, SubclientGridFollowsTheCustomer) {
    Driver d = Driver::launch("wtrascli", 40);
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("Coddeu"), "40");
    EXPECT_EQ(d.rows(), 0);
    // Agregar before the first load: the flag is still blank.
    d.click("Agregar");
    EXPECT_EQ(svc.errors, std::vector<QString>{"El Deudor no permite SubClientes"});
    EXPECT_TRUE(d.calls("tsubcli").empty());
    // No Tab or Enter was sent: handling the click loaded the three rows and the name, although
    // the click itself was refused.
    EXPECT_EQ(d.columnValues("SCliNro"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(d.text("Nom_deudor"), "cliente 04");
    EXPECT_EQ(d.shown("Nom_deudor").trimmed(), "CLIENTE 04");
    auto& l = d.list();
    EXPECT_EQ(l.shownCell(0, 5), "Activa");
    EXPECT_EQ(l.shownCell(1, 5), "Pagante");
    EXPECT_EQ(l.shownCell(2, 5), "Inactiva con Servico Médico");
    EXPECT_EQ(l.shownCell(0, 3), "1111111");
    EXPECT_EQ(d.cell(2, "SCliSConta"), "A");
    clearLog();
    d.click("Agregar");
    EXPECT_EQ(calls(), QStringList{"tsubcli(40)"});

    struct Case {
        const char* number;
        QStringList subs;
        QString name;
    };
    const Case cases[] = {
        {"50", {"1"}, "cliente 05"},  // flag "N", rows listed all the same
        {"0", {}, ""},
        {"999", {}, ""},
        {"40", {"1", "2", "3"}, "cliente 04"},
    };
    // The two numbers that give no rows stand between customers that have some, so the last case
    // shows that the grid, the name and the status line all recover after an empty result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        d.focus("Coddeu").type("Coddeu", c.number).tab();
        EXPECT_EQ(d.columnValues("SCliNro"), c.subs);
        EXPECT_EQ(d.text("Nom_deudor"), c.name);
        EXPECT_EQ(d.statusLine(),
                  c.subs.isEmpty() ? "No hay registros que cumplan la condición" : "");
    }
    // The loop ended on 40, so go back to 50: its row is listed, yet its flag still refuses
    // Agregar.
    d.focus("Coddeu").type("Coddeu", "50").tab();
    svc.errors.clear();
    d.click("Agregar");
    EXPECT_EQ(svc.errors, std::vector<QString>{"El Deudor no permite SubClientes"});
    d.close();
    // The argument is still the launch value although the field ended on 50.
    EXPECT_EQ(d.argument(), Value(40));
}

TEST_F(CustomersTest, SubclientOptionsAndButtons) {
    Driver d = Driver::launch("wtrascli", 40);
    d.tab();
    ASSERT_EQ(d.rows(), 3);
    clearLog();
    // Options are typed for rows 2, 0 and 1 but run in row order, so sub-client 1 is called first
    // and 3 last.
    d.option(2, '1').option(0, '1').option(1, '2').enter();
    EXPECT_EQ(calls(), (QStringList{"tpsubcli(40, 1, 1111111)", "wverscli(40, 2)",
                                    "tpsubcli(40, 3, 3333333)"}));
    clearLog();
    d.option(0, 'M').option(1, 'P').option(2, '3').enter();
    EXPECT_EQ(calls(),
              (QStringList{"rsocauto(40, M, SCR)", "wvxpxsui(40, cliente 04, 2, segundo)"}));
    EXPECT_TRUE(svc.errors.empty());  // "3" is cleared without a word
    EXPECT_EQ(d.columnValues("Op"), (QStringList{"", "", ""}));

    // Row indexes start at 0, so this selects sub-client 2, whose values 2 and 2222222 appear in
    // the calls below.
    d.row(1);
    struct Case {
        const char* button;
        QStringList calls;
    };
    const Case cases[] = {
        {"Editar", {"tpsubcli(40, 2, 2222222)"}},
        {"Visualizar", {"wverscli(40, 2)"}},
        {"VtaxProd", {"wvxpxsui(40, cliente 04, 2, segundo)"}},
        {"Cuenta", {"wctascli(40, cliente 04, 2, 2)"}},
        {"Ventas", {"wvsubcli(40)"}},
        {"Imprimir", {"wrsubcli(40)"}},
        {"Imagen", {"wfunfoto(Foto del SubCliente, 2222222)"}},
        {"Eliminar", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        clearLog();
        d.click(c.button);
        EXPECT_EQ(calls(), c.calls);
    }
    clearLog();
    // The keys make the same two calls as Ventas and Imprimir.
    d.key(Key::F9).key(Key::F3);
    EXPECT_EQ(calls(), (QStringList{"wvsubcli(40)", "wrsubcli(40)"}));

    // A customer with the flag "S" and no sub-clients: each row action says so.
    d.focus("Coddeu").type("Coddeu", "80").tab();
    ASSERT_EQ(d.rows(), 0);
    const std::pair<const char*, const char*> refusals[] = {
        {"Editar", "Debe seleccionar un subcliente"},
        {"Visualizar", "Debe seleccionar un subcliente"},
        {"VtaxProd", "Debe seleccionar un subcliente"},
        {"Cuenta", "Debe Seleccionar un SubCliente"},
        {"Ventas", "Debe seleccionar un cliente con subclientes"},
    };
    for (auto [button, message] : refusals) {
        // Each expected list holds one message, so the previous button's error has to be gone
        // before the next click.
        clearLog();
        d.click(button);
        EXPECT_EQ(svc.errors, std::vector<QString>{message}) << button;
        EXPECT_TRUE(calls().isEmpty()) << button;
    }
    clearLog();
    // These two act on the customer rather than on a row, so an empty grid does not stop them.
    d.click("Agregar").click("Imprimir");
    EXPECT_EQ(calls(), (QStringList{"tsubcli(80)", "wrsubcli(80)"}));
    // Elegir: 0 leaves the grid, a number reloads it.
    found = 0;
    d.key(Key::F4);
    EXPECT_EQ(d.text("Coddeu"), "0");
    found = 50;
    d.key(Key::F4);
    EXPECT_EQ(d.columnValues("SCliNro"), QStringList{"1"});
    // A second launch shows the same screen, its customer unchanged.
    Driver again = Driver::launch("wtrascli", 40);
    // Argument 40 does not replace the 50 chosen by the last F4.
    EXPECT_EQ(again.text("Coddeu"), "50");
}

}  // namespace
}  // namespace vuk::custtest

// The customer list: its grid over the fixture, its option codes and
// buttons with the calls they make, and its refusals.

#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

TEST_F(CustomersTest, CustomerGridFiltersAndShowsTheClass) {
    Driver d = Driver::launch("wdeudores");
    ASSERT_TRUE(d.open());
    // Loads on demand: nothing until the filter is left, even unchanged.
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.screen().focus().kind, Focus::Field);
    d.tab();
    EXPECT_EQ(numbers(d), range(10, 360));
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"0", range(10, 360)},    {"355", {"360"}}, {"200", range(200, 360)},
        {"201", range(210, 360)}, {"361", {}},      {"10", range(10, 360)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        d.focus("Coddeu").type("Coddeu", c.filter).tab();
        EXPECT_EQ(numbers(d), c.expected);
        EXPECT_EQ(d.statusLine(),
                  c.expected.isEmpty() ? "No hay registros que cumplan la condición" : "");
    }
    d.focus("Coddeu").type("Coddeu", "0").tab();
    // The columns: names in capitals, the class as its text, blank as "No Aplica".
    auto& l = d.list();
    EXPECT_EQ(l.shownCell(0, 1), "     10");
    EXPECT_EQ(l.shownCell(0, 2).trimmed(), "CLIENTE 01");
    EXPECT_EQ(d.cell(0, "Nom_deudor"), "cliente 01");
    const char* classes[] = {"Prepago", "Contado", "No Aplica", "Pautado", "No Aplica"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(l.shownCell(i, 5), classes[i % 5]) << i;
    EXPECT_EQ(d.cell(3, "DeudAbre"), "S");
    EXPECT_EQ(d.cell(6, "PoliDes"), "");  // policy 77 does not exist: listed all the same
    EXPECT_EQ(d.cell(0, "PoliDes"), "Politica 2");
    EXPECT_EQ(d.cell(2, "CateTip"), "2");
    EXPECT_EQ(d.cell(1, "PlazDesc"), "Perfil 2");
    EXPECT_EQ(d.cell(4, "PlazDesc"), "");
    // The session header and what START hides.
    EXPECT_EQ(d.text("Pgmname"), "WDeudores");
    for (const char* hidden : {"Ucod", "Scod", "Pgmname"}) EXPECT_FALSE(d.field(hidden).visible);
    EXPECT_EQ(d.field("Today").tooltip, "Fecha del Puesto");
    d.key(Key::F2);
    EXPECT_TRUE(d.screen().programNameShown());
}

TEST_F(CustomersTest, CustomerOptionCodesCallTheirProgramsInOrder) {
    destination = "PRN";
    available = Num::fromRaw(150000, 2);
    Driver d = Driver::launch("wdeudores");
    d.tab();
    expectOptions(
        d,
        {
            {20, '1', {"tdeudor(20)"}, {}},
            {20, '2', {"wverdeud(20)"}, {}},
            {20, '3', {"wctacli(20)"}, {}},
            {20, '4', {"wdocume(20)"}, {}},
            {20, '5', {"wverdoc3(20)"}, {}},
            {40, '6', {"tsubcli(40)"}, {}},
            {50, '6', {}, "El Deudor no tiene SubClientes"},
            {20, '7', {"wvisitas(20)"}, {}},
            {20, '8', {"wcredcl(20)"}, {}},
            {20, '9', {"tdeucom(20)"}, {}},
            {20, 'c', {"tcontcob(20, 1)"}, {}},
            {20, 'F', {"rficli(20, 20, PRN)"}, {}},
            {10, 'M', {"pupdwind(10, 1500.00)"}, {}},
            {20, 'M', {}, "Operación solo permitida para clientes de Prepago"},
            {30, 'M', {}, "Operación solo permitida para clientes de Prepago"},  // no payment mode
            {50, 'M', {}, "Operación solo permitida para clientes de Prepago"},  // no profile
            {20, 'I', {"tauxrub(DXV, 20, 0)"}, {}},
            {20, '0', {}, "Operación Desconocida"},
            {20, 'E', {}, "Operación Desconocida"},
            {20, ' ', {}, {}},
        },
        true);
}

TEST_F(CustomersTest, CustomerWalkVisitsRowsInOrderAndGoesOnAfterARefusal) {
    Driver d = Driver::launch("wdeudores");
    d.tab();
    d.option(7, '9').option(1, '6').option(3, '1').option(0, 'x').row(5);
    clearLog();
    d.enter();
    // Row 1 (customer 20) has no sub-clients: refused, the walk goes on.
    EXPECT_EQ(calls(), (QStringList{"tdeudor(40)", "tdeucom(80)"}));
    EXPECT_EQ(svc.errors,
              (std::vector<QString>{"Operación Desconocida", "El Deudor no tiene SubClientes"}));
    EXPECT_EQ(d.cursor(), 5);  // back on the row that was current
    EXPECT_EQ(d.columnValues("Op"), QStringList(36, QString()));
    // Customer "F" with the dialog cancelled, the "M" whose amount is 0 and
    // the imputation without the right: refused each, nothing called.
    destination = "";
    available = Num::fromRaw(0, 2);
    right = false;
    d.option(1, 'F').option(0, 'M').option(2, 'I');
    clearLog();
    d.enter();
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_EQ(svc.errors, (std::vector<QString>{"Debe Seleccionar Medio de Emisión",
                                                "No tiene permiso para modificar imputación"}));
    // Cancelled by the user: the rest is not visited.
    setUserCancel(true);
    d.option(0, '1');
    clearLog();
    d.enter();
    EXPECT_EQ(calls(), QStringList{});
}

TEST_F(CustomersTest, CustomerButtonsOnAnEmptyAndOnALoadedGrid) {
    struct Case {
        const char* event;
        QStringList onEmpty;  // calls with no current row
        QString emptyError;
        QStringList onRow;  // calls on customer 40
    };
    const Case cases[] = {
        {"Agregar", {"tdeudor(0)"}, {}, {"tdeudor(0)"}},
        {"Editar", {}, "Debe Seleccionar un Cliente", {"tdeudor(40)"}},
        {"Visualizar", {}, "Debe Seleccionar un Cliente", {"wverdeud(40)"}},
        {"Eliminar", {"wverdoc3(0)"}, {}, {"wverdoc3(40)"}},
        {"Cuenta", {}, "Debe Seleccionar un Cliente", {"wctacli(40)"}},
        {"Comprobantes", {}, "Debe Seleccionar un Cliente", {"wdocume(40)"}},
        {"SubClientes", {}, "Debe Seleccionar un Cliente", {"tsubcli(40)"}},
        {"Visitas", {}, "Debe Seleccionar un Cliente", {"wvisitas(40)"}},
        {"Comentarios", {}, "Debe Seleccionar un Cliente", {"tdeucom(40)"}},
        {"Cambio de Credito", {}, "Debe Seleccionar un Cliente", {"wcredcl(40)"}},
        {"Contacto Cobranza", {}, "Debe Seleccionar un Cliente", {"tcontcob(40, 1)"}},
        {"Imprimir", {}, "Debe Seleccionar un Cliente", {"rficli(40, 40, SCR)"}},
        {"Imputacion", {}, "Debe Seleccionar un Cliente", {"tauxrub(DXV, 40, 0)"}},
        {"carpetas", {}, {}, {"wclifolder(40)"}},
        {"Importar", {"pcc_import(ANA)"}, {}, {"pcc_import(ANA)"}},
    };
    destination = "SCR";
    Driver d = Driver::launch("wdeudores");
    d.type("Coddeu", "999").tab();
    ASSERT_EQ(d.rows(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        clearLog();
        d.click(c.event);
        EXPECT_EQ(calls(), c.onEmpty);
        EXPECT_EQ(svc.lastError(), c.emptyError);
        // Reached by its command too.
        clearLog();
        const bool handled = d.menu(c.event);
        EXPECT_TRUE(handled);
        EXPECT_EQ(calls(), c.onEmpty);
    }
    d.focus("Coddeu").type("Coddeu", "40").tab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        clearLog();
        d.click(c.event);
        EXPECT_EQ(calls(), c.onRow);
        EXPECT_TRUE(svc.errors.empty());
        if (d.rows() == 0) d.focus("Coddeu").type("Coddeu", "40").tab();
    }
    // The right is asked first, so its refusal comes even on an empty grid.
    right = false;
    d.focus("Coddeu").type("Coddeu", "999").tab();
    clearLog();
    d.click("Imputacion");
    EXPECT_EQ(svc.errors, std::vector<QString>{"No tiene permiso para modificar imputación"});
    // Sub-clients need the flag.
    d.focus("Coddeu").type("Coddeu", "50").tab();
    clearLog();
    d.click("SubClientes");
    EXPECT_EQ(svc.errors, std::vector<QString>{"El Deudor no tiene SubClientes"});
}

TEST_F(CustomersTest, CustomerEditOnAnUnloadedGridLoadsItAndElegirReloadsOnANumber) {
    Driver d = Driver::launch("wdeudores");
    d.click("Editar");
    EXPECT_EQ(svc.errors, std::vector<QString>{"Debe Seleccionar un Cliente"});
    EXPECT_EQ(d.rows(), 36);  // reload code 2 after the message
    // The search answers 0: the filter shows 0 and the grid stays.
    d.focus("Coddeu").type("Coddeu", "300").tab();
    ASSERT_EQ(d.rows(), 7);
    found = 0;
    d.key(Key::F4);
    EXPECT_EQ(d.text("Coddeu"), "0");
    EXPECT_EQ(d.rows(), 7);
    // A number: the grid from that customer on.
    found = 330;
    d.key(Key::F4);
    EXPECT_EQ(numbers(d), range(330, 360));
    EXPECT_EQ(d.calls("wbusccli").back().in[0], Value(0));
    // F6 adds, F3 prints.
    clearLog();
    destination = "SCR";
    d.key(Key::F6).key(Key::F3);
    EXPECT_EQ(calls(), (QStringList{"tdeudor(0)", "rficli(330, 330, SCR)"}));
}

TEST_F(CustomersTest, CustomerRowLimitStopsAtTenThousand) {
    // 10,001 customers from number 1000 on.
    ASSERT_TRUE(db->begin());
    auto& ins = db->prepare("big_ins", "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (?, ?)");
    for (int n = 1000; n < 11001; ++n) {
        ins.bindAll({n, Text(30, u"X")});
        ASSERT_EQ(ins.execute(), data::kRow);
    }
    ASSERT_TRUE(db->commit());
    Driver d = Driver::launch("wdeudores");
    d.type("Coddeu", "1000").tab();
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_EQ(svc.errors, std::vector<QString>{"Número de lineas excedió el límite de10000"});
    svc.errors.clear();
    d.focus("Coddeu").type("Coddeu", "1001").tab();
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_TRUE(svc.errors.empty());
}

}  // namespace
}  // namespace vuk::custtest

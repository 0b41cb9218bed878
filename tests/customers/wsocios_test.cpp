// The member list: the same master, where a member (category 2) takes its
// own road for the file, the reports, the ficha and the photo.

#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

// Rows count from 0 and customers go up by ten, so row 4 is customer 50 and row 0 is customer 10.
// The argument passed at launch must come back unchanged after the close.
TEST_F(CustomersTest, MemberGridListsEveryCustomerWithItsHiddenValues) {
    Driver d = Driver::launch("wsocios", "arg");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), 0);
    d.tab();
    EXPECT_EQ(numbers(d), range(10, 360));  // members and the others alike
    EXPECT_EQ(d.list().columns()[3].title, " C.I. ");
    EXPECT_EQ(d.cell(2, "CateTip"), "2");
    // This hidden value decides option 8 in the next test: customer 50, with "N", may change
    // credit, while a blank flag is refused just as customer 20 is.
    EXPECT_EQ(d.cell(4, "DeudCredxG"), "N");
    EXPECT_EQ(d.cell(0, "DeudCredxG"), "");
    EXPECT_EQ(d.list().shownCell(0, 5), "Prepago");
    EXPECT_EQ(d.list().shownCell(2, 5), "No Aplica");
    EXPECT_EQ(d.text("Pgmname"), "WSocios");
    EXPECT_FALSE(d.button("Eliminar").enabled);
    d.focus("Coddeu").tab();  // unchanged the second time: no reload
    // The highest customer is 360, so a filter of 400 leaves the grid empty and brings up the
    // status line.
    d.focus("Coddeu").type("Coddeu", "400").tab();
    EXPECT_EQ(d.statusLine(), "No hay registros que cumplan la condición");
    d.close();
    EXPECT_EQ(d.argument(), Value("arg"));
}

// Customer 30 is a member and 20 is not, so the same code leads to different programs: "2" calls
// rficsoc for 30 and rficli for 20, and "E" calls wrepsoc or rficli.
TEST_F(CustomersTest, MemberOptionCodesTakeTheMembersRoad) {
    // A destination other than the screen tells the two rficli calls apart: "E" passes on the
    // chosen XLS, while "2" prints to SCR whatever was chosen.
    destination = "XLS";
    // The raw number carries two decimals, so 2550 is 25.50, the amount expected in the pupdwind
    // call.
    available = Num::fromRaw(2550, 2);
    Driver d = Driver::launch("wsocios");
    d.tab();
    expectOptions(
        d,
        {
            {20, '1', {"tclient(20)"}, {}},
            {30, '2', {"rficsoc(30, S, S, S, S, S, S, N, SCR)"}, {}},
            {20, '2', {"rficli(20, 20, SCR)"}, {}},
            {20, '3', {"wctacli(20)"}, {}},
            {20, '4', {"wdocume(20)"}, {}},
            {20, '5', {"wverdoc3(20)"}, {}},
            {40, '6', {"tsubcli(40)"}, {}},
            {30, '6', {}, "El Deudor no tiene SubClientes"},
            {20, '7', {"wvisitas(20)"}, {}},
            {50, '8', {"wcredcl(50)"}, {}},
            {20, '8', {}, "El Crédito de este Cliente depende del Grado"},
            {60, '8', {}, "El Crédito de este Cliente depende del Grado"},  // blank flag
            {20, '9', {"tdeucom(20)"}, {}},
            {30, 'E', {"wrepsoc(30)"}, {}},
            {20, 'E', {"rficli(20, 20, XLS)"}, {}},
            {30, 'F', {"tficha(1000003, 30)"}, {}},
            {90, 'F', {"tficha(  4567890-1 ex, 90)"}, {}},  // the first 14 characters, as stored
            {20, 'F', {}, "Debe Seleccionar un Cliente con Cédula de Identidad"},
            {10, 'M', {"pupdwind(10, 25.50)"}, {}},
            {40, 'M', {}, "Operación solo permitida para clientes de Prepago"},
            {20, 'I', {"tauxrub(DXV, 20, 0)"}, {}},
            {20, 'C', {}, "Operación Desconocida"},
            {20, '0', {}, "Operación Desconocida"},
        },
        false);
    // The destination dialog cancelled for another customer's "E".
    destination = "";
    clearLog();
    // Customer 20 needs a destination and is refused; the walk still goes on to member 30, whose
    // report asks for none. That leaves one call and one message.
    d.option(rowOf(20), 'E').option(rowOf(30), 'E').enter();
    EXPECT_EQ(calls(), QStringList{"wrepsoc(30)"});
    EXPECT_EQ(svc.errors, std::vector<QString>{"Debe Seleccionar Medio de Emisión"});
}

TEST_F(CustomersTest, MemberButtonsAndThePhoto) {
    Driver d = Driver::launch("wsocios");
    // No customer reaches 999, so the grid is loaded but empty and the buttons act without a
    // current row.
    d.type("Coddeu", "999").tab();
    ASSERT_EQ(d.rows(), 0);
    struct Case {
        const char* button;
        QStringList calls;
        QString error;
    };
    // Agregar and retenciones work without a row and pass 0 as the customer; the others call
    // nothing and give their message.
    const Case empty[] = {
        {"Agregar", {"tclient(0)"}, {}},
        {"Editar", {}, "Debe Seleccionar un Cliente"},
        {"Visualizar", {}, "Debe Seleccionar un Cliente"},
        {"Imprimir", {}, "Debe Seleccionar un Cliente"},
        {"Documentos", {}, "Debe Seleccionar un Cliente"},
        {"Observaciones", {}, "Debe Seleccionar un Cliente"},
        {"Ficha", {}, "Debe Seleccionar un Cliente con Cédula de Identidad"},
        {"Imagen", {}, "Debe Seleccionar un Cliente con Cédula de Identidad"},
        {"retenciones", {"wretdeud(0)"}, {}},
    };
    for (const Case& c : empty) {
        SCOPED_TRACE(c.button);
        // Cases without a message expect an empty last error, so what the previous button left has
        // to be cleared each time.
        clearLog();
        d.click(c.button);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(svc.lastError(), c.error);
        // A click may reload the grid; the filter is then set again so that the next button also
        // starts without a row.
        if (d.rows()) d.focus("Coddeu").type("Coddeu", "999").tab();
    }
    // F3 does nothing; the disabled Eliminar's command only reloads.
    clearLog();
    d.key(Key::F3);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(d.menu("Eliminar"));
    EXPECT_TRUE(calls().isEmpty());
    // The photo gets the number of the C.I. without its blanks.
    d.focus("Coddeu").type("Coddeu", "90").tab();
    clearLog();
    // The option test shows this C.I. stored as "  4567890-1 ex". The photo gets only 4567890,
    // without the part from the dash on, whereas the ficha takes the first 14 characters as they
    // are.
    d.click("Imagen");
    EXPECT_EQ(calls(), QStringList{"wfunfoto(Foto del Socio, 4567890)"});
    clearLog();
    d.click("Visualizar");
    d.click("Imprimir");
    EXPECT_EQ(calls(), (QStringList{"rficsoc(90, S, S, S, S, S, S, N, SCR)", "wrepsoc(90)"}));
    // Credit needs the flag "N"; customer 100 has it.
    d.focus("Coddeu").type("Coddeu", "100").tab();
    clearLog();
    // The button's name has an accent and the menu command's has none. Both must reach wcredcl,
    // hence the same call twice.
    d.click("Cambio de Crédito");
    EXPECT_TRUE(d.menu("Cambio de Credito"));
    EXPECT_EQ(calls(), (QStringList{"wcredcl(100)", "wcredcl(100)"}));
}

}  // namespace
}  // namespace vuk::custtest

// The quotes list: what its filters list with each quote's customer, the
// option codes and their guards, and each event's call and reload.

#include "tests/orders/fixture.h"

namespace vuk::orders::test {
namespace {

// Checks the quotes list, wpresup, as a dispatcher: which quotes it lists, and which program it
// calls with which arguments. The programs named here are intercepted with empty handlers, so a
// call is logged but changes no data, and the tables of cases can reuse the same three quotes.
// Those quotes have statuses -1, 0 and 1, which decide whether deleting and changing status are
// allowed. Reloads are detected by adding a quote behind the open grid and seeing whether it
// appears.
const char* const kQuotePrograms[] = {"tcarpre",  "wvvercab", "wpdentr", "wvervenc",
                                      "ppdhist",  "wdelpres", "pvprint", "pexpcarp",
                                      "pafectar", "wverremi", "pchgstat"};

class QuotesTest : public vuk::test::Arranged<OrdersTest> {
  protected:
    // Quotes 1, 2 and 3 land on rows 0, 1 and 2, so a row's quote number is the row plus one. The
    // CE01 folder also starts with ABRIL but is of another type, so its number 4 must stay out of
    // the lists.
    void arrange() override {
        for (const char* p : kQuotePrograms) Registry::instance().intercept(p, [](Args&) {});
        addCustomer(42, "CLIENTE CUARENTA Y DOS");
        addQuote(1, "ABRIL MESA", -1, 42);
        addQuote(2, "ABETO", 0);          // no document
        addQuote(3, "CASA ROJA", 1, 99);  // a customer that is not there
        exec(
            "INSERT INTO [FOLDER] ([CarpTipo], [CarpNro], [CarpDes1], [CarpStat]) VALUES "
            "('CE01', 4, 'ABRIL EXPORTA', 0)");
    }
    // The grid is empty at launch and fills when HCod is left. The log is cleared afterwards so
    // that a test sees just the calls and errors of its own actions.
    Driver openLoaded() {
        Driver d = Driver::launch("wpresup");
        d.focus("HCod").tab();
        clearLog();
        return d;
    }
};

TEST_F(QuotesTest, TheFiltersListTheQuotesWithTheirCustomers) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wpresup");
    EXPECT_EQ(d.rows(), 0);
    d.focus("HCod").tab();
    EXPECT_EQ(column(d, "CarpNro"), QStringList({"1", "2", "3"}));
    // A quote without a document and one whose customer is missing both stay in the list with a
    // blank name; dropping them would make them unreachable from here.
    EXPECT_EQ(column(d, "Nom_deudor"), QStringList({"CLIENTE CUARENTA Y DOS", "", ""}));
    EXPECT_EQ(d.list().shownCell(0, 3), "Sin Confirmar");
    EXPECT_EQ(d.list().shownCell(1, 3), "Sin Datos");
    EXPECT_EQ(d.list().shownCell(2, 3), "Activo");

    struct Case {
        const char* hcod;
        const char* desc;
        QStringList rows;
    };
    // HCod is a starting number, so 2 lists quotes 2 and 3. AB finds ABRIL MESA and ABETO, and one
    // more letter leaves just the first. In the last case the X after the blanks must still count:
    // cut off before it, the text could match quote 1.
    const Case cases[] = {
        {"0", "AB", {"1", "2"}},
        {"0", "ABR", {"1"}},
        {"2", "", {"2", "3"}},
        {"9", "", {}},
        {"0", "ABRIL MESA                     X", {}},  // 31 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.hcod, c.desc).toStdString());
        // Both filters are typed for each case because the same screen stays open and would
        // otherwise keep the previous case's value.
        d.type("HCod", c.hcod).tab();
        d.type("Desc", c.desc).tab();
        EXPECT_EQ(column(d, "CarpNro"), c.rows);
    }
    EXPECT_EQ(d.statusLine(), QString::fromUtf8("No hay registros que cumplan la condición"));
    // The three fields beside the number select nothing and load nothing.
    d.type("HCod", "0").type("Desc", "").tab();
    // Quote 5 is stored after the last load, so its absence below proves that leaving Cli and Stat
    // did not read the grid again. Quotes 2 and 3 still being there shows that customer 42 did not
    // filter either.
    addQuote(5, "NUEVO", 0);
    d.type("Cli", "42").tab().type("Stat", "1").tab();
    EXPECT_EQ(column(d, "CarpNro"), QStringList({"1", "2", "3"}));
}

TEST_F(QuotesTest, EachCodeCallsItsProgramOrShowsItsGuard) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        int row;  // 0: status -1, 1: status 0, 2: status 1
        QChar code;
        QStringList calls;
        QStringList errors;
    };
    const QString unknown = QString::fromUtf8("Opción Desconocida");
    // Code 6 passes only at status -1 and code S only at status 0. Letters work in lower case too,
    // and d reaches pafectar as D. Codes 8 and 9 are accepted silently, unlike X. The -1 handed to
    // pvprint is the quote's status.
    const Case cases[] = {
        {0, '1', {"tcarpre(PRES|1)"}, {}},
        {0, '2', {"wvvercab(PRESUP|1)"}, {}},
        {0, '3', {"wpdentr(PRESUP|1|1)"}, {}},
        {0, '4', {"wvervenc(PRESUP|1)"}, {}},
        {0, '5', {"ppdhist(PRESUP|1)"}, {}},
        {0, '6', {"wdelpres(1|5|MARIA)"}, {}},
        {1, '6', {}, {"No se puede Eliminar un Comprobante Confirmado"}},
        {2, '6', {}, {"No se puede Eliminar un Comprobante Confirmado"}},
        {0, '7', {"pvprint(PRESUP|1|5|-1|)"}, {}},
        {0, '8', {}, {}},
        {0, '9', {}, {}},
        {0, 'e', {"pexpcarp(PRES|1)"}, {}},
        {0, 'R', {"pafectar(PRESUP|1|R|5|MARIA)"}, {}},
        {0, 'd', {"pafectar(PRESUP|1|D|5|MARIA)"}, {}},
        {0, 'V', {"wverremi(PRESUP|1)"}, {}},
        {1, 'S', {"pchgstat(2)"}, {}},
        {0, 'S', {}, {"No se Puede Cambiar Status"}},
        {2, 'S', {}, {"No se Puede Cambiar Status"}},
        {0, 'X', {}, {unknown}},
    };
    Driver d = openLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 on row %2").arg(c.code).arg(c.row).toStdString());
        clearLog();
        d.option(c.row, c.code).enter();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(errors(), c.errors);
        // The code is wiped whether it ran or was refused; one left behind would run again with
        // the next case.
        EXPECT_EQ(d.cell(c.row, "Op"), "");
    }
    // Codes on several rows in grid order, one message for each unknown.
    clearLog();
    // An unknown code does not stop the others: row 0 still opens quote 1 while rows 1 and 2
    // report one error apiece.
    d.option(2, 'X').option(0, '2').option(1, 'X').enter();
    EXPECT_EQ(calls(), QStringList({"wvvercab(PRESUP|1)"}));
    EXPECT_EQ(errors(), QStringList({unknown, unknown}));
}

TEST_F(QuotesTest, EachEventCallsItsProgramAndLeavesItsReload) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* how;  // a button or "menu:<command>"
        QChar op;         // typed in the current row first
        QStringList calls;
        QStringList errors;
        int reload;  // 0 none, 1 from the first row, 2 keeping the row
    };
    // Editar is tried with a 6 in the option column and must still call just tcarpre, so the
    // buttons ignore that code. Afectar does read it, takes R or D, and reloads even when it
    // refuses.
    const Case cases[] = {
        {"Agregar", ' ', {"tcarpre(PRES|0)"}, {}, 1},
        {"Editar", '6', {"tcarpre(PRES|2)"}, {}, 2},
        {"Visualizar", ' ', {"wvvercab(PRESUP|2)"}, {}, 0},
        {"Entregas", ' ', {"wpdentr(PRESUP|2|1)"}, {}, 2},
        {"Vencimientos", ' ', {"wvervenc(PRESUP|2)"}, {}, 2},
        {"Historia", ' ', {"ppdhist(PRESUP|2)"}, {}, 2},
        {"Eliminar", ' ', {"wdelpres(2|5|MARIA)"}, {}, 1},
        {"Imprimir", ' ', {"pvprint(PRESUP|2|5|0|)"}, {}, 2},
        {"Cambiar Stat.", ' ', {"pchgstat(2)"}, {}, 2},
        {"Explorar", ' ', {"pexpcarp(PRES|2)"}, {}, 0},
        {"menu:Afectar", 'R', {"pafectar(PRESUP|2|R|5|MARIA)"}, {}, 2},
        {"menu:afectar", 'D', {"pafectar(PRESUP|2|D|5|MARIA)"}, {}, 2},
        {"menu:Afectar", ' ', {}, {"Debe indicarse Real o Diferido"}, 2},
        {"menu:Afectar", 'S', {}, {"Debe indicarse Real o Diferido"}, 2},
        {"menu:Ver Remitos", ' ', {"wverremi(PRESUP|2)"}, {}, 0},
        {"menu:Rep. Entregas", ' ', {}, {}, 0},
        {"menu:Rep.Comparativo", ' ', {}, {}, 0},
        {"menu:Cambiar Status", ' ', {"pchgstat(2)"}, {}, 2},
        {"F4", ' ', {}, {}, 0},
    };
    // Numbers from 10 up sort after the three fixed quotes, so the added one does not shift row 1,
    // and the delete at the end of the loop can pick them out.
    int next = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Driver d = openLoaded();
        d.row(1);
        if (c.op != ' ') d.option(1, c.op);
        // A quote added meanwhile shows only once the grid is read again.
        addQuote(next++, "OTRO", 0);
        if (QString(c.how) == "F4")
            d.key(Key::F4);
        else
            EXPECT_TRUE(d.act(c.how));
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(errors(), c.errors);
        // Four rows mean the grid was read again and three that it was not; the cursor then tells
        // a reload from the top from one that keeps row 1.
        EXPECT_EQ(d.rows(), c.reload ? 4 : 3);
        EXPECT_EQ(d.cursor(), c.reload == 1 ? 0 : 1);
        d.close();
        exec("DELETE FROM [FOLDER] WHERE [CarpNro] >= 10");
    }
    // Explorar on no quote refuses; the other events hand number 0 on.
    Driver d = Driver::launch("wpresup");
    d.type("HCod", "99").tab();
    clearLog();
    // Editar on the empty grid makes the same call as Agregar, number 0.
    d.click("Explorar").click("Editar");
    EXPECT_EQ(errors(), QStringList({"Debe seleccionar un presupuesto"}));
    EXPECT_EQ(calls(), QStringList({"tcarpre(PRES|0)"}));
}

}  // namespace
}  // namespace vuk::orders::test

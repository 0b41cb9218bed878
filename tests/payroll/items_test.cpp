// The earnings and deductions list: its five filters, the walk's guards on
// kind and formula code with their audit lines, the events on the current
// row and on an empty grid, and the formula cell.

#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {
namespace {

const char* const kItemPrograms[] = {"thabyde", "thydapo", "taporte",  "tfonasaep", "tirpfep",
                                     "tantig",  "timphyd", "wfichhyd", "wverhod",   "wveforl",
                                     "rabhade", "wmedio",  "wtiliq",   "wselhade"};

class ItemsTest : public PayrollTest {
  protected:
    void fill() override {
        QStringList all;
        for (const char* p : kItemPrograms) all << p;
        silence(all);
        addItem(1, "SUELDO", "HAB", "F", 1, "ME", 11);
        addItem(2, "HORAS EXTRA", "HAB", "V", 8, "QU", 12);
        addItem(3, "APORTE JUBILATORIO", "DES", "A", 900, "ME", 13);
        addItem(4, "FONASA", "DES", "A", 902, "LI", 14);
        addItem(5, "IRPF", "DES", "R", 906, "LI", 15);
        addItem(6, "RETENCION JUDICIAL", "DES", "R", 8, "EG", 16);
        addItem(7, "APORTE FRL", "DES", "A", 901, "ME", 17);
    }
    static QStringList codes(const Driver& d) { return column(d, "Cod_hade"); }
};

TEST_F(ItemsTest, TheFiveFilters) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* field;
        const char* value;
        QStringList codes;
    };
    const Case cases[] = {
        {"CodHade", "0", {"1", "2", "3", "4", "5", "6", "7"}},
        {"CodHade", "5", {"5", "6", "7"}},
        {"DesHade", "APORTE", {"3", "7"}},
        {"DesHade", "RETENCION JUDICIAL", {"6"}},
        {"TmoHade", "HAB", {"1", "2"}},
        {"TmoHade", "DES", {"3", "4", "5", "6", "7"}},
        {"TliHade", "L", {"4", "5"}},
        {"TliHade", "ME", {"1", "3", "7"}},
        {"TipHade", "A", {"3", "4", "7"}},
        {"TipHade", "R", {"5", "6"}},
        {"CodHade", "900", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.field, c.value).toStdString());
        Driver d = Driver::launch("wtrahyd");
        EXPECT_EQ(codes(d).size(), 7);
        d.type(c.field, c.value).tab();
        EXPECT_EQ(codes(d), c.codes);
        if (c.codes.isEmpty()) {
            EXPECT_EQ(d.statusLine(), "No hay registros que cumplan la condición");
        }
        d.close();
    }
}

TEST_F(ItemsTest, TheGuardsOnKindAndFormulaCode) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString fva = "Verificar Opción (F)ijo, (V)ariable o (A)porte";
    const QString ar = "Verificar Opción Código debe ser un (A)porte o (R)etención";
    const QString old = "Verificar Opción Código deber ser de Antiguedad";
    struct Case {
        int row;  // item row-1
        QChar code;
        QString call;
        QString error;
        QString audit;
    };
    const Case cases[] = {
        {0, '2', "thydapo(1|F|11)", {}, "Código Aporte 1"},
        {1, '2', "thydapo(2|V|12)", {}, "Código Aporte 2"},
        {2, '2', "thydapo(3|A|13)", {}, "Código Aporte 3"},
        {6, '2', {}, fva, {}},
        {4, '2', {}, fva, {}},
        {0, '3', {}, ar, {}},
        {2, '3', "taporte(3|APORTE JUBILATORIO)", {}, "Parametro de 3"},
        {3, '3', "tfonasaep(4|FONASA)", {}, "Parametro de 4"},
        {4, '3', "tirpfep(5|IRPF)", {}, "Parametro de 5"},
        {5, '3', "taporte(6|RETENCION JUDICIAL)", {}, "Parametro de 6"},
        {1, '4', "tantig(2)", {}, "Antiguedad de 2"},
        {5, '4', "tantig(6)", {}, "Antiguedad de 6"},
        {0, '4', {}, old, {}},
        {0, '1', "thabyde(1)", {}, {}},
        {0, '5', "wfichhyd(1)", {}, {}},
        {0, '6', "timphyd(1)", {}, "Imputación de 1"},
        {0, '7', "wverhod(1)", {}, {}},
        {0, '9', {}, "Verificar Opción", {}},
        {0, 'X', {}, "Verificar Opción", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("item %1 option %2").arg(c.row + 1).arg(c.code).toStdString());
        Driver d = Driver::launch("wtrahyd");
        d.option(c.row, c.code);
        clearLog();
        d.enter();
        EXPECT_EQ(calls(), c.call.isEmpty() ? QStringList() : QStringList{c.call});
        EXPECT_EQ(errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
        EXPECT_EQ(audits, c.audit.isEmpty() ? QStringList() : QStringList{c.audit});
        EXPECT_EQ(d.cell(c.row, "Op"), "");
        d.close();
    }
}

TEST_F(ItemsTest, AWalkOverTwoRowsWithOneRefusedThenTheCurrentRowKept) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wtrahyd");
    d.option(6, '2');
    d.option(2, '2');
    d.row(4);
    addItem(0, "NUEVO", "HAB");
    clearLog();
    d.enter();
    EXPECT_EQ(calls(), QStringList{"thydapo(3|A|13)"});
    EXPECT_EQ(errors(), QStringList{"Verificar Opción (F)ijo, (V)ariable o (A)porte"});
    EXPECT_EQ(audits, QStringList{"Código Aporte 3"});
    EXPECT_EQ(codes(d).size(), 8);
    EXPECT_EQ(d.cell(d.cursor(), "Cod_hade"), "4");
}

TEST_F(ItemsTest, TheEventsOnTheCurrentRowAndOnAnEmptyGrid) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wtrahyd");
    d.row(6);
    clearLog();
    d.menu("Aportes");  // refused, yet reloaded keeping the row
    EXPECT_EQ(errors(), QStringList{"Verificar Opción (F)ijo, (V)ariable o (A)porte"});
    d.menu("Imputa");
    d.menu("Emite Fichas");
    d.menu("Parametros");
    d.menu("Antiguedad");
    EXPECT_EQ(calls(), QStringList({"timphyd(7)", "wfichhyd(7)", "taporte(7|APORTE FRL)"}));
    EXPECT_EQ(audits, QStringList({"Imputación de 7", "Parametro de 7"}));
    EXPECT_EQ(d.cell(d.cursor(), "Cod_hade"), "7");
    clearLog();
    d.key(Key::F6);
    d.menu("Editar");
    EXPECT_EQ(calls(), QStringList({"thabyde(0)", "thabyde(7)"}));
    // Imprimir: no destination, then the screen.
    clearLog();
    d.key(Key::F3);
    EXPECT_EQ(errors(), QStringList{"Debe Seleccionar Medio de Emisión"});
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = Value(Text(3, u"SCR")); });
    d.key(Key::F3);
    EXPECT_EQ(calls(), QStringList({"wmedio(Haberes y Descuentos|N|)",
                                    "wmedio(Haberes y Descuentos|N|)", "rabhade(SCR)"}));
    // The formula cell opens that row's formula.
    clearLog();
    d.clickCell(1, "Form_hade");
    EXPECT_EQ(calls(), QStringList{"wveforl(8)"});
    // The row's own Pcal_hade, from Aportes as from the walk.
    clearLog();
    d.row(1).menu("Aportes");
    EXPECT_EQ(calls(), QStringList{"thydapo(2|V|12)"});
    // Eliminar deletes nothing; an empty grid: Visualizar asks for an item.
    d.menu("Eliminar");
    EXPECT_EQ(count("HABYDE"), 7);
    d.type("CodHade", "900").tab();
    ASSERT_EQ(d.rows(), 0);
    clearLog();
    d.menu("Visualizar");
    EXPECT_EQ(errors(), QStringList{"Debe Seleccionar un Haber o Descuento"});
    EXPECT_EQ(calls(), QStringList());
}

TEST_F(ItemsTest, TheItemsRecordAndItsProgramsKeepTheirRules) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("paudit", [](Args&) {});
    // A code of 0 handed to the imputation or the view changes nothing.
    for (const char* p : {"timphyd", "wverhod"}) {
        clearLog();
        call(QString::fromLatin1(p), {Value(0)});
        EXPECT_EQ(errors(), QStringList{"Debe Seleccionar un Haber o Descuento"}) << p;
    }
    // The account must be one of IMPUTA.
    exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1101.01, 0)");
    QString typed = "999";
    host.script("timphyd", [&](Driver& d) {
        d.type("Cod_imputa", typed);
        d.click("Confirmar");
        if (d.open()) d.close();
    });
    clearLog();
    call("timphyd", {Value(1)});
    EXPECT_EQ(errors(), QStringList{"No existe \"Cuenta\"."});
    typed = "1101.01";
    call("timphyd", {Value(1)});
    EXPECT_EQ(scalar("SELECT Cod_imputa FROM HABYDE WHERE Cod_hade = 1").left(7), "1101.01");
    // The formula view lists the items of that formula.
    host.script("wveforl", [&](Driver& d) {
        EXPECT_EQ(column(d, "Cod_hade"), QStringList({"2", "6"}));
        d.close();
    });
    Value formula(8);
    call("wveforl", {formula});
    EXPECT_EQ(formula.toInt(), 8);
}

}  // namespace
}  // namespace vuk::payroll::test

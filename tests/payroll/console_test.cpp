// The payroll-run console: its grid by type, date and lock state, loaded on
// demand; ENTER on the current row alone; entering, editing, viewing and the
// type picker; a workstation without a branch.

#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {
namespace {

class ConsoleTest : public PayrollTest {
  protected:
    void fill() override {
        silence({"tlitife", "wverliqf", "pdesastliq", "wtiliq"});
        addRun("LI", kRun);
        addRun("LI", kRun.addDays(1), kToday.addDays(-1));  // locked in the past
        addRun("LIX", kRun, kToday.addDays(1));             // locked in the future
        addRun("LQ", kRun.addDays(-1), Date(), "DETALLE DE CINCUENTA CARACTERES QUE SE CORTA EN40");
        addRun("ME", kRun);
    }
    static QStringList runs(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "Liq_tipo") + " " + d.cell(r, "Fech_liq");
        return out;
    }
    // The console with the filters typed, each left.
    Driver open(const QString& tipo, const QString& fecha, const QString& estado) {
        Driver d = Driver::launch("wtraliq");
        d.type("Tipo", tipo).tab();
        d.type("Fecha", fecha).tab();
        d.type("Estado", estado).tab();
        return d;
    }
};

TEST_F(ConsoleTest, TheGridByTypeDateAndLockState) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* tipo;
        const char* fecha;
        const char* estado;
        QStringList rows;
    };
    const Case cases[] = {
        {"", "", "N", {"LI 30/11/2026", "LQ 29/11/2026", "ME 30/11/2026"}},
        {"", "", "S", {"LI 01/12/2026", "LIX 30/11/2026"}},
        {"",
         "",
         "T",
         {"LI 30/11/2026", "LI 01/12/2026", "LIX 30/11/2026", "LQ 29/11/2026", "ME 30/11/2026"}},
        {"L", "", "T", {"LI 30/11/2026", "LI 01/12/2026", "LIX 30/11/2026", "LQ 29/11/2026"}},
        {"LI", "", "T", {"LI 30/11/2026", "LI 01/12/2026", "LIX 30/11/2026"}},
        {"LI", "30/11/2026", "N", {"LI 30/11/2026"}},
        {"LI", "01/12/2026", "T", {"LI 01/12/2026"}},
        {"",
         "30/11/2026",
         "T",
         {"LI 30/11/2026", "LI 01/12/2026", "LIX 30/11/2026", "ME 30/11/2026"}},
        {"X", "", "T", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1|%2|%3").arg(c.tipo, c.fecha, c.estado).toStdString());
        Driver d = open(c.tipo, c.fecha, c.estado);
        EXPECT_EQ(runs(d), c.rows);
        EXPECT_EQ(d.statusLine(),
                  c.rows.isEmpty() ? "No hay registros que cumplan la condición" : QString());
        d.close();
    }
}

TEST_F(ConsoleTest, NothingLoadsBeforeAFilterIsLeftOrF5AndTheDetailShowsForty) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wtraliq");
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.field("Estado").value.str(), "N");
    d.key(Key::F5);
    EXPECT_EQ(d.rows(), 3);
    EXPECT_EQ(d.cell(1, "LiqDetalle"), "DETALLE DE CINCUENTA CARACTERES QUE SE C");
    d.close();
    // Leaving the first filter unchanged loads too.
    Driver e = Driver::launch("wtraliq");
    e.focus("Tipo").tab();
    EXPECT_EQ(e.rows(), 3);
}

TEST_F(ConsoleTest, RowsPassedOverDoNotCountTowardsTheLimit) {
    VUK_SKIP_WITHOUT_ENGINE();
    db->begin();
    for (int i = 0; i < 12000; ++i) addRun("AB", Date(2000, 1, 1).addDays(i), Date(2000, 1, 1));
    for (int i = 0; i < 50; ++i) addRun("AC", Date(2000, 1, 1).addDays(i));
    ASSERT_TRUE(db->commit());
    Driver d = Driver::launch("wtraliq");
    d.type("Tipo", "A").tab();
    EXPECT_EQ(d.rows(), 50);
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(ConsoleTest, EnterActsOnTheCurrentRowAloneThenMovesTheFilters) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        QChar code;
        bool selected;
        QStringList calls;
        QString error;
    };
    const Case cases[] = {
        {'1', true, {"tlitife(ME|30/11/2026|7)"}, {}},
        {'2', true, {"wverliqf(ME|30/11/2026|7)"}, {}},
        {'X', true, {"pdesastliq(ME|30/11/2026)"}, {}},
        {'3', true, {}, "Verificar Opción"},
        {' ', true, {}, {}},
        {' ', false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.code).arg(c.selected).toStdString());
        Driver d = Driver::launch("wtraliq");
        if (c.selected) {
            d.key(Key::F5);
            ASSERT_EQ(d.rows(), 3);
            d.option(0, '1');  // left typed on another row: lost
            d.option(2, c.code);
        } else {
            d.type("Tipo", "Z").tab();
            ASSERT_EQ(d.rows(), 0);
        }
        clearLog();
        if (c.selected)
            d.enter();
        else
            d.click("Confirmar");
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
        if (c.selected) {
            EXPECT_EQ(d.text("Tipo"), "ME");
            EXPECT_EQ(runs(d), QStringList{"ME 30/11/2026"});
            EXPECT_EQ(d.cell(0, "Op"), "");
        } else {
            EXPECT_EQ(d.text("Tipo"), "");
            EXPECT_TRUE(d.value("Fecha").date().isEmpty());
            EXPECT_EQ(runs(d), QStringList({"LI 30/11/2026", "LQ 29/11/2026", "ME 30/11/2026"}));
        }
        d.close();
    }
}

TEST_F(ConsoleTest, EnteringEditingViewingAndTheTypePicker) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto& reg = Registry::instance();
    // The record screen hands back a run it wrote.
    reg.intercept("tlitife", [this](Args& a) {
        addRun("LI", kToday);
        a[0] = Value(Text(3, u"LI "));
        a[1] = Value(kToday);
    });
    Driver d = Driver::launch("wtraliq");
    d.key(Key::F5);
    clearLog();
    d.key(Key::F6);
    EXPECT_EQ(calls(), QStringList{"tlitife(||7)"});
    EXPECT_EQ(runs(d), QStringList{"LI 27/12/2026"});
    // Nothing written: every run the state lets through.
    reg.intercept("tlitife", [](Args&) {});
    d.key(Key::F6);
    EXPECT_EQ(runs(d),
              QStringList({"LI 30/11/2026", "LI 27/12/2026", "LQ 29/11/2026", "ME 30/11/2026"}));
    EXPECT_EQ(d.text("Tipo"), "");

    // Editar keeps the filters and reloads; Visualizar does not reload.
    d.type("Tipo", "M").tab();
    ASSERT_EQ(d.rows(), 1);
    addRun("MZ", kRun);
    clearLog();
    d.menu("Visualizar");
    EXPECT_EQ(calls(), QStringList{"wverliqf(ME|30/11/2026|7)"});
    EXPECT_EQ(d.rows(), 1);
    d.menu("Editar");
    EXPECT_EQ(calls().last(), "tlitife(ME|30/11/2026|7)");
    EXPECT_EQ(d.rows(), 2);
    EXPECT_EQ(d.text("Tipo"), "M");

    // Elegir: the picker only from the type filter, blanks included.
    reg.intercept("wtiliq", [](Args& a) { a[0] = Value(Text(3, u"EG ")); });
    clearLog();
    d.focus("Fecha").key(Key::F4);
    d.focusGrid().key(Key::F4);
    EXPECT_EQ(calls(), QStringList());
    d.focus("Tipo").key(Key::F4);
    EXPECT_EQ(calls(), QStringList{"wtiliq()"});
    EXPECT_EQ(d.text("Tipo"), "EG");
    reg.intercept("wtiliq", [](Args& a) { a[0] = Value(Text(3)); });
    d.key(Key::F4).tab();
    EXPECT_EQ(d.text("Tipo"), "");
    EXPECT_EQ(d.rows(), 5);
}

TEST_F(ConsoleTest, NoRunSelectedBeforeTheFirstLoad) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* event : {"Editar", "Visualizar"}) {
        Driver d = Driver::launch("wtraliq");
        clearLog();
        d.menu(event);
        EXPECT_EQ(errors(), QStringList{"Debe Seleccionar Liquidación"}) << event;
        EXPECT_EQ(calls(), QStringList()) << event;
        d.close();
    }
}

TEST_F(ConsoleTest, AWorkstationWithoutABranchClosesTheConsole) {
    VUK_SKIP_WITHOUT_ENGINE();
    Session s = Context::instance().session();
    s.branch = 0;
    Context::instance().setSession(s);
    Driver d = Driver::launch("wtraliq");
    EXPECT_FALSE(d.open());
    EXPECT_EQ(errors(), QStringList{"Este Puesto ha perdido la Sucursal. Imposible Continuar"});
}

}  // namespace
}  // namespace vuk::payroll::test

// A parameter dialog's fields are checked as they are left, and the ways of
// confirming it from a field leave that field first: a field that refuses
// keeps the focus with its message and nothing runs; otherwise the check
// chain runs and then the program.

#include "fixture.h"
#include "framework/frames/param.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

void declareDialogs() {
    ParamDef d("wvalida", "WValida", "Prueba de Campos", 9011);
    d.field("Desde", num(), Mask("999"), "Sucursales").picker("wselsucu");
    d.field("Hasta", num(), Mask("999"), "-");
    d.fieldCheck(
        "Desde", [](DialogScreen& s) { return s["Desde"].toInt() > 99; }, "Sucursal Inexistente");
    d.fieldCheck(
        "Hasta", [](DialogScreen& s) { return s["Hasta"].toInt() == 0; }, "Debe Indicar Hasta");
    d.checkRange("Desde", "Hasta", "Verificar Rango de Sucursales");
    d.report("rvalida", {"Desde", "Hasta"});
    d.onStart([](DialogScreen& s) {
        s["Desde"] = 1;
        s["Hasta"] = 99;
    });
    registerParamDialog(d);

    ParamDef t("wvalherr", "WValHerr", "Indexar una Tabla", 9012, ParamKind::Tool);
    t.field("Tabla", txt(8), chars(8), "Tabla");
    t.fieldCheck(
        "Tabla", [](DialogScreen& s) { return s.str("Tabla").startsWith('X'); },
        "Tabla Inexistente");
    t.report("pvalherr", {"Tabla"});
    registerParamDialog(t);
}

class LeaveCheck : public ParamTest {
  protected:
    void SetUp() override {
        ParamTest::SetUp();
        declareDialogs();
        record("rvalida");
        record("pvalherr");
        record("wselsucu");
    }
    static QString focused(const Driver& d) {
        const Focus& f = d.screen().focus();
        if (f.kind == Focus::Field) return d.screen().fields()[size_t(f.index)].name;
        if (f.kind == Focus::Button) return "button " + d.screen().buttons()[size_t(f.index)].name;
        return QString();
    }
};

TEST_F(LeaveCheck, ConfirmingFromAFieldChecksItFirst) {
    struct Case {
        const char* typed;  // "Field=text;Field=text", each typed in turn
        const char* how;    // "tab", "enter", "backtab", "altc", a button, "focus:" a field,
                            // "menu:" an entry
        const char* focus;  // where the focus is afterwards
        const char* message;
        QStringList args;  // of rvalida; empty: not called
    };
    const Case cases[] = {
        // Out of the last field: its own check, then the chain, then the run.
        {"Hasta=0", "tab", "Hasta", "Debe Indicar Hasta", {}},
        {"Hasta=0", "enter", "Hasta", "Debe Indicar Hasta", {}},
        {"Hasta=0", "altc", "Hasta", "Debe Indicar Hasta", {}},
        {"Hasta=0", "Pantalla", "Hasta", "Debe Indicar Hasta", {}},
        {"Hasta=5", "tab", "Hasta", "", {"1", "5", "", "", "SCR"}},
        {"Hasta=5", "enter", "Hasta", "", {"1", "5", "", "", "SCR"}},
        {"Hasta=5", "altc", "Hasta", "", {"1", "5", "", "", "SCR"}},
        {"Hasta=5", "Impresora", "Hasta", "", {"1", "5", "", "", "PRN"}},
        {"Hasta=0", "menu:Confirmar", "Hasta", "Debe Indicar Hasta", {}},
        {"Hasta=0", "menu:Pantalla", "Hasta", "Debe Indicar Hasta", {}},
        {"Hasta=5", "menu:Confirmar", "Hasta", "", {"1", "5", "", "", "SCR"}},
        {"Hasta=5", "menu:Impresora", "Hasta", "", {"1", "5", "", "", "PRN"}},
        // Confirming from another field checks that one.
        {"Desde=150", "altc", "Desde", "Sucursal Inexistente", {}},
        {"Desde=150", "Pantalla", "Desde", "Sucursal Inexistente", {}},
        {"Desde=7", "altc", "Desde", "", {"7", "99", "", "", "SCR"}},
        {"Desde=150", "menu:Confirmar", "Desde", "Sucursal Inexistente", {}},
        {"Desde=7", "menu:Confirmar", "Desde", "", {"7", "99", "", "", "SCR"}},
        // The field's checks pass, the chain's first that holds stops it.
        {"Desde=7;Hasta=5", "tab", "Hasta", "Verificar Rango de Sucursales", {}},
        {"Desde=7;Hasta=5", "altc", "Hasta", "Verificar Rango de Sucursales", {}},
        // Leaving by any other way checks too, and runs nothing.
        {"Hasta=0", "backtab", "Hasta", "Debe Indicar Hasta", {}},
        {"Desde=150", "tab", "Desde", "Sucursal Inexistente", {}},
        {"Desde=150", "focus:Hasta", "Desde", "Sucursal Inexistente", {}},
        {"Hasta=5", "backtab", "Desde", "", {}},
        // Elegir works on the field as it stands.
        {"Desde=150", "Elegir", "Desde", "", {}},
    };
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1 %2").arg(c.typed, c.how);
        SCOPED_TRACE(what.toStdString());
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = Driver::launch("wvalida");
        ASSERT_TRUE(d.open());
        for (const QString& step : QString::fromUtf8(c.typed).split(';')) {
            const QStringList fv = step.split('=');
            d.type(fv[0], fv[1]);
        }
        const QString how = QString::fromUtf8(c.how);
        if (how == "tab")
            d.key(Key::Tab);
        else if (how == "enter")
            d.key(Key::Enter);
        else if (how == "backtab")
            d.key(Key::BackTab);
        else if (how.startsWith("focus:"))
            d.focus(how.mid(6));
        else
            EXPECT_TRUE(d.act(how));
        EXPECT_EQ(focused(d), QString::fromUtf8(c.focus));
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
        EXPECT_LE(svc.errors.size(), 1u) << "one line per refusal";
        const auto calls = callsOf("rvalida");
        expectCalledOnce(calls, c.args);
        EXPECT_TRUE(d.open());
        d.close();
    }
}

// A refused value stays as typed; corrected, the same key runs the report
// once, with the corrected value.
TEST_F(LeaveCheck, ARefusedFieldCorrectedConfirms) {
    Driver d = Driver::launch("wvalida");
    d.type("Hasta", "0").key(Key::Tab);
    EXPECT_EQ(d.value("Hasta").toInt(), 0);
    EXPECT_TRUE(callsOf("rvalida").isEmpty());
    d.type("Hasta", "42").key(Key::Tab);
    ASSERT_EQ(callsOf("rvalida").size(), 1);
    EXPECT_EQ(callsOf("rvalida")[0].mid(0, 2), QStringList({"1", "42"}));
    EXPECT_EQ(svc.errors, std::vector<QString>{"Debe Indicar Hasta"});
}

// A tool dialog's visible Confirmar: clicked from a field that refuses,
// nothing runs; from one that accepts, the tool runs.
TEST_F(LeaveCheck, ToolConfirmarLeavesTheFieldFirst) {
    struct Case {
        const char* table;
        const char* how;
        const char* message;
        int runs;
    };
    const Case cases[] = {
        {"XPAIS", "Confirmar", "Tabla Inexistente", 0},
        {"XPAIS", "altc", "Tabla Inexistente", 0},
        {"XPAIS", "tab", "Tabla Inexistente", 0},
        {"PAISES", "Confirmar", "", 1},
        {"PAISES", "enter", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.how);
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = Driver::launch("wvalherr");
        d.type("Tabla", c.table);
        const QString how = QString::fromUtf8(c.how);
        if (how == "altc")
            d.key(Key::AltC);
        else if (how == "tab")
            d.key(Key::Tab);
        else if (how == "enter")
            d.key(Key::Enter);
        else
            d.click(how);
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
        EXPECT_EQ(callsOf("pvalherr").size(), c.runs);
        EXPECT_EQ(focused(d), "Tabla");
        d.close();
    }
}

}  // namespace
}  // namespace vuk::paramtest

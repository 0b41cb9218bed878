// The pickers: a choice by Enter, double click or F4 after type-ahead comes
// back in the argument the caller named; leaving without a choice gives back
// what the picker was handed.

#include <algorithm>

#include "framework/frames/picker.h"
#include "tests/reference/geo_fixture.h"

namespace vuk::reftest {
namespace {

class Pickers : public GeoTest {
  protected:
    // Calls a picker with `handed` while `script` drives it; returns what the
    // caller's variable holds afterwards.
    Value pick(const QString& program, const Value& handed, std::function<void(Driver&)> script) {
        host.script(program, std::move(script));
        Value v = handed;
        EXPECT_TRUE(call(program, {v}));
        return v;
    }
};

TEST_F(Pickers, ChoosingAndLeavingAGivenCode) {
    struct Case {
        const char* what;
        int handed;
        std::function<void(Driver&)> script;
        int back;
    };
    const Case cases[] = {
        {"Enter on a row", 0, [](Driver& d) { d.row(4).enter(); }, 5},
        {"double click", 0, [](Driver& d) { d.dblClick(9); }, 10},
        {"Confirmar", 0, [](Driver& d) { d.row(2).click("Confirmar"); }, 3},
        {"F4", 0, [](Driver& d) { d.row(6).key(Key::F4); }, 7},
        {"type-ahead 1 then 5", 0,
         [](Driver& d) {
             d.list().typeCell("1");
             EXPECT_EQ(d.cursor(), 0);  // 1 ARTIGAS
             d.list().typeCell("5");
             EXPECT_EQ(d.cursor(), 14);  // 15 SALTO
             d.enter();
         },
         15},
        {"type-ahead starts again", 0,
         [](Driver& d) {
             d.list().typeCell("1");
             d.list().typeCell("9");  // 19
             d.list().typeCell("3");  // no 193: seeks 3 alone
             EXPECT_EQ(d.list().typedAhead(), "3");
             d.enter();
         },
         3},
        {"Esc", 8, [](Driver& d) { d.row(2).key(Key::Esc); }, 8},
        {"Salir", 8, [](Driver& d) { d.click("Salir"); }, 8},
        {"closed by its caller", 0, [](Driver&) {}, 0},
        {"starts at the code it was handed", 12,
         [](Driver& d) {
             EXPECT_EQ(d.cursor(), 11);
             d.enter();
         },
         12},
        {"a filter, then Enter", 0,
         [](Driver& d) {
             d.type(kPickNameFilter, "sa").tab();
             EXPECT_EQ(d.columnValues("Des_dep"), QStringList({"SALTO", "SAN JOSE"}));
             d.focusGrid().row(1).enter();
         },
         16},
        {"no rows: Enter chooses nothing", 7,
         [](Driver& d) {
             d.type(kPickCodeFilter, "50").tab();
             EXPECT_EQ(d.rows(), 0);
             d.focusGrid().enter();
             EXPECT_TRUE(d.open());
         },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value back = pick("wseldpto", c.handed, c.script);
        EXPECT_EQ(back, Value(c.back));
        EXPECT_FALSE(Driver::of("wseldpto").open());
    }
}

TEST_F(Pickers, TheFieldThatCalledTakesWhatComesBackZeroIncluded) {
    ListDef def("wtstpick", "WTstPick", "Prueba", 1);
    def.header = Header::None;
    def.filter("Dep", num(), Mask("999"), "Departamento =").picker("wseldpto");
    def.statement("SELECT [Des_dep], [Cod_dep] FROM [DEPART] WITH (NOLOCK) WHERE [Cod_dep] = ?",
                  {Param::field("Dep")});
    def.column(" Nombre ", "Des_dep", txt(30), chars(30));
    registerList(def);
    Driver d = Driver::launch("wtstpick");
    host.script("wseldpto", [](Driver& p) { p.row(9).enter(); });
    d.focus("Dep").type("Dep", "4").key(Key::F4);
    EXPECT_EQ(d.value("Dep"), Value(10));
    ASSERT_EQ(argsOf("wseldpto").size(), 1u);
    EXPECT_EQ(argsOf("wseldpto")[0], Args{Value(0)});  // a list hands 0
    d.tab();
    EXPECT_EQ(d.columnValues("Des_dep"), QStringList{"MONTEVIDEO"});
    // Left without a choice, the picker gives back the 0 it was handed.
    host.script("wseldpto", [](Driver& p) { p.close(); });
    d.focus("Dep").key(Key::F4);
    EXPECT_EQ(d.value("Dep"), Value(0));
}

TEST_F(Pickers, EveryPickerListsItsTable) {
    // A second menu, options and users beside the starter rows.
    exec("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (9910, 'Referencias')");
    exec("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (9920, 'Ventas')");
    exec("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (995, 'ANA')");
    locality(3, "MINAS");
    locality(9, "SALTO");
    // Other starter rows may be there too: the ones added here must be.
    struct Case {
        const char* program;
        const char* codeVar;
        QStringList codes;
    };
    const Case cases[] = {
        {"wseldpto", "Cod_dep", {"1", "10", "19"}},
        {"wselloc", "Cod_loc", {"3", "9"}},
        {"wselsucu", "SucuCod", {"1"}},
        {"wseldepo", "Cod_deposi", {"1"}},
        {"wselmenu", "MenuCod", {"9910", "9920"}},
        {"wselusua", "UsuaCod", {"1", "995"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        QStringList listed;
        Value back = pick(c.program, 0, [&](Driver& d) {
            EXPECT_EQ(d.screen().frame(), "picker");
            listed = d.columnValues(c.codeVar);
            d.key(Key::CtrlEnd).enter();
        });
        for (const QString& code : c.codes)
            EXPECT_TRUE(listed.contains(code)) << code.toStdString();
        ASSERT_FALSE(listed.isEmpty());
        EXPECT_EQ(back, Value(listed.last().toInt()));
        EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
    }
}

TEST_F(Pickers, TheOptionPickerIsNarrowedToTheMenuItIsHanded) {
    // Menus of their own beside whatever menus the starter rows hold.
    exec("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (9910, 'Referencias')");
    exec("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (9920, 'Ventas')");
    const std::tuple<int, int, const char*> options[] = {{9910, 1, "Paises"},
                                                         {9910, 2, "Departamentos"},
                                                         {9920, 1, "Consola"},
                                                         {9920, 4, "Listado"}};
    for (const auto& [m, o, n] : options)
        exec(
            "INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptNom, MenuOptPrg, MenuOptHlp, "
            "MenuOptIco) VALUES (?, ?, ?, '', '', '')",
            {m, o, Text(30, QString::fromUtf8(n))});

    // Menu 9920: its options only; the choice comes back with the menu.
    host.script("wselmopt", [](Driver& d) {
        EXPECT_EQ(d.columnValues("MenuOpt"), QStringList({"1", "4"}));
        d.list().typeCell("4");
        d.enter();
    });
    Value menu = 9920, option = 0;
    call("wselmopt", {menu, option});
    EXPECT_EQ(menu, Value(9920));
    EXPECT_EQ(option, Value(4));

    // Menu 0: every option of every menu, in menu order; both come back.
    host.script("wselmopt", [](Driver& d) {
        const QStringList menus = d.columnValues("MenuCod");
        ASSERT_GE(menus.size(), 4);
        EXPECT_EQ(menus.mid(menus.size() - 4), QStringList({"9910", "9910", "9920", "9920"}));
        QStringList sorted = menus;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(menus, sorted);
        d.row(d.rows() - 3).enter();
    });
    menu = 0;
    option = 0;
    call("wselmopt", {menu, option});
    EXPECT_EQ(menu, Value(9910));
    EXPECT_EQ(option, Value(2));

    // Left without a choice: both as they were handed.
    host.script("wselmopt", [](Driver& d) { d.close(); });
    menu = 9920;
    option = 7;
    call("wselmopt", {menu, option});
    EXPECT_EQ(menu, Value(9920));
    EXPECT_EQ(option, Value(7));
}

}  // namespace
}  // namespace vuk::reftest

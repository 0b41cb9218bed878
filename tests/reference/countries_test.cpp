// wpaises: the countries list, its statement under the filters, its option
// code, buttons, keys and menu commands, with the record screens and the
// report intercepted.

#include "tests/reference/geo_fixture.h"

namespace vuk::reftest {
namespace {

// kShort is kFull without its last letter, so as a filter it is a prefix of country 55 and equal
// to country 89. The two lengths matter to the filter cases, which expect both rows for 29
// characters and one for 30.
const char* const kFull = "REPUBLICA ORIENTAL DEL URUGUAY";  // 30 characters
const char* const kShort = "REPUBLICA ORIENTAL DEL URUGUA";  // 29

class Countries : public vuk::test::Arranged<GeoTest> {
  protected:
    // 13 and 34 differ only in the middle character, "%" against "X", and so do 21 and 35 with
    // "_". If the filter took these signs literally, 34 and 35 would drop out of the results.
    // ESPAÑA puts a letter outside ASCII in the list.
    void arrange() override {
        // With the starter row, 858 URUGUAY.
        country(0, "A DEFINIR");
        country(13, "A%B PAIS");
        country(21, "A_C PAIS");
        country(32, "ARGENTINA", 3200, "AR");
        country(34, "AXB PAIS");
        country(35, "AXC PAIS");
        country(55, kFull);
        country(76, "BRASIL", 7600, "BR");
        country(89, kShort);
        country(152, "CHILE");
        country(600, "PARAGUAY");
        country(724, "ESPAÑA");
    }
    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a Driver. A test goes on even when the screen did not open.
    Driver open() {
        Driver d = Driver::launch("wpaises", "arg");
        EXPECT_TRUE(d.open());
        return d;
    }
    static QStringList codes(const Driver& d) { return d.columnValues("Cod_pais"); }
};

// The tests address rows by their place in this list, counted from 0: row 3 is 32, row 5 is 35 and
// row 7 is 76. A new country with a low code shifts these numbers. The order is numeric; as text,
// 152 would come before 21.
const QStringList kAll{"0",  "13", "21",  "32",  "34",  "35", "55",
                       "76", "89", "152", "600", "724", "858"};

TEST_F(Countries, OpensWithEveryCountryInCodeOrder) {
    Driver d = open();
    EXPECT_EQ(d.screen().caption(), "Trabajar con Paises");
    EXPECT_EQ(d.screen().helpContext(), 262563);
    EXPECT_EQ(codes(d), kAll);
    EXPECT_EQ(d.value("Codpai"), Value(0));
    EXPECT_EQ(d.text("Nompai"), "");
    EXPECT_EQ(d.cell(3, "Des_pais"), "ARGENTINA");
    EXPECT_EQ(d.cell(3, "PaiMTSS"), "3200");
    EXPECT_EQ(d.cell(3, "PaisSufijo"), "AR");
    EXPECT_EQ(d.cell(12, "Des_pais"), "URUGUAY");
    EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
    EXPECT_EQ(d.shown("Tit").trimmed(), "COMERCIAL DEL SUR");
    EXPECT_EQ(d.text("Pgmname"), "WPaises");
    EXPECT_FALSE(d.screen().programNameShown());
    // The columns as declared.
    const auto& cols = d.list().columns();
    // Ends the test on a wrong column count, as the loop below indexes titles and contexts, which
    // have five entries each, by the same i.
    ASSERT_EQ(cols.size(), 5u);
    const QStringList titles{" Op. ", " Cód. ", " Descripción ", " MTSS ", " Sufijo "};
    const int contexts[] = {262563, 327685, 327686, 329424, 262563};
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].title, titles[int(i)]);
        EXPECT_EQ(cols[i].helpContext, contexts[i]);
        EXPECT_EQ(cols[i].editable, i == 0);
    }
    // shownCell keeps the blank in front of the number, where cell gives the bare "3200" expected
    // above.
    EXPECT_EQ(d.list().shownCell(3, 1), " 32");
    EXPECT_EQ(d.list().shownCell(3, 3), " 3200");
}

TEST_F(Countries, FiltersListByLowestCodeAndNamePrefix) {
    // All cases run on one open screen, each replacing both filters, and the closing repeat of the
    // first case shows that clearing them brings every row back. In "33" with "A", 32 ARGENTINA
    // fits the name but lies below 33, so only 34 and 35 remain.
    const FilterCase cases[] = {
        {"0", "", kAll},
        {"500", "", {"600", "724", "858"}},
        {"0", "AR", {"32"}},
        {"0", "ar", {"32"}},           // typed in capitals
        {"0", "A%B", {"13", "34"}},    // "%" keeps its meaning
        {"0", "A_C", {"21", "35"}},    // and "_"
        {"0", kShort, {"55", "89"}},   // 29 characters: a prefix still
        {"0", kFull, {"55"}},          // 30 characters: the equal name only
        {"0", " URU", {}},             // a leading blank counts
        {"0", "URUGUAY   ", {"858"}},  // trailing blanks do not
        {"0", "ESP", {"724"}},
        {"33", "A", {"34", "35"}},  // both conditions at once
        {"859", "", {}},
        {"0", "", kAll},
    };
    Driver d = open();
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / '" + c.name + "'");
        d.type("Codpai", c.code).type("Nompai", c.name).tab();
        EXPECT_EQ(codes(d), c.codes);
        EXPECT_EQ(d.statusLine(), c.codes.isEmpty() ? QString::fromUtf8(kNoRows) : QString());
    }
    // No tab follows, so the capitals must be there while the field is still being typed in.
    d.type("Nompai", "ar");
    EXPECT_EQ(d.text("Nompai"), "AR");
}

TEST_F(Countries, OptionOneOpensTppaisForEachMarkedRowInCodeOrder) {
    Driver d = open();
    // Each call sees the code that the previous one gave back in its row.
    QStringList seen;
    // Stands in for tppais. The walk calls it for 32 first, and the 999 it puts in the argument
    // must be in row 3 by the time it is called for 76, hence the expected "32", "999".
    answers["tppais"] = [&](Args& a) {
        seen << Driver::of("wpaises").cell(3, "Cod_pais");
        if (a[0] == Value(32)) a[0] = 999;
    };
    // The options are set in reverse, row 7 before row 3, so that the calls arriving as 32 and
    // then 76 show the walk's order and not the order of marking.
    d.option(7, '1').option(3, '1').row(5);
    // Added behind the open screen's back: the list can only grow from 13 rows to 14 if it is read
    // again.
    country(700, "NUEVO PAIS");
    d.enter();
    // The log keeps the arguments as sent: the first call still reads 32 although the answer
    // changed it to 999.
    const auto calls = argsOf("tppais");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], Args{Value(32)});
    EXPECT_EQ(calls[1], Args{Value(76)});
    EXPECT_EQ(seen, QStringList({"32", "999"}));
    EXPECT_TRUE(errors().isEmpty());
    // Reloaded keeping the row: the new country is there, every option blank.
    EXPECT_EQ(d.rows(), 14);
    EXPECT_EQ(d.cursor(), 5);
    EXPECT_EQ(d.columnValues("Op").join(""), "");
}

TEST_F(Countries, OtherCodesAreUnknownOncePerRowAndTheWalkGoesOn) {
    Driver d = open();
    // Only row 2, country 21, has a known code, and it stands between unknown ones. The walk must
    // therefore get past the error on row 1 to call tppais, and past that call to report rows 4
    // and 5.
    d.option(1, '2').option(2, '1').option(4, '6').option(5, 'a');
    EXPECT_EQ(d.cell(5, "Op"), "A");  // a small letter is taken as the capital
    d.enter();
    EXPECT_EQ(errors(),
              QStringList({"Opción Desconocida", "Opción Desconocida", "Opción Desconocida"}));
    ASSERT_EQ(argsOf("tppais").size(), 1u);
    EXPECT_EQ(argsOf("tppais")[0], Args{Value(21)});
    EXPECT_EQ(d.cursor(), 5);
}

TEST_F(Countries, EnterWithoutOptionsStillReloadsKeepingTheRow) {
    Driver d = open();
    d.row(4);
    // Code 1 sorts in as row 1, so row 4 holds 32 after the reload where it held 34 before. What
    // is kept is the row number, not the country.
    country(1, "NUEVO");
    d.enter();
    EXPECT_EQ(d.rows(), 14);
    EXPECT_EQ(d.cursor(), 4);
    EXPECT_TRUE(Registry::instance().calls("tppais").empty());
}

TEST_F(Countries, ButtonsKeysAndMenuCommands) {
    expectCommands(
        [this] { return open(); }, 13, 7,  // BRASIL
        [this](int added) { country(913 + added, "OTRO"); }, {"tppais", "tpaises", "wrpaises"},
        {
            {"Agregar", [](Driver& d) { d.click("Agregar"); }, "tpaises", {Value(0)}, 2},
            {"F6", [](Driver& d) { d.key(Key::F6); }, "tpaises", {Value(0)}, 2},
            {"menu Agregar", [](Driver& d) { d.menu("Agregar"); }, "tpaises", {Value(0)}, 2},
            {"Editar", [](Driver& d) { d.click("Editar"); }, "tppais", {Value(76)}, 2},
            {"menu editar", [](Driver& d) { d.menu("editar"); }, "tppais", {Value(76)}, 2},
            {"Imprimir", [](Driver& d) { d.click("Imprimir"); }, "wrpaises", {Value(0)}, 0},
            {"F3", [](Driver& d) { d.key(Key::F3); }, "wrpaises", {Value(0)}, 0},
            {"menu Imprimir", [](Driver& d) { d.menu("Imprimir"); }, "wrpaises", {Value(0)}, 0},
            {"menu Eliminar", [](Driver& d) { d.menu("Eliminar"); }, nullptr, {}, 2},
            {"menu Visualizar", [](Driver& d) { d.menu("Visualizar"); }, nullptr, {}, 0},
            {"F4", [](Driver& d) { d.key(Key::F4); }, nullptr, {}, 0},
            {"menu Elegir", [](Driver& d) { d.menu("Elegir"); }, nullptr, {}, 0},
            {"hidden Eliminar", [](Driver& d) { d.click("Eliminar"); }, nullptr, {}, 0},
            {"F5", [](Driver& d) { d.key(Key::F5); }, nullptr, {}, 1},
            {"Renovar", [](Driver& d) { d.click("Renovar"); }, nullptr, {}, 1},
        });
}

TEST_F(Countries, StartLeavesTheButtonsAsDeclared) {
    Driver d = open();
    struct B {
        const char* name;
        const char* tooltip;
        bool shown;
    };
    // Hidden buttons are listed too, since their tooltips are checked whether they show or not.
    const B buttons[] = {
        {"Agregar", "Ingresar Datos", true},
        {"Eliminar", "Eliminar Información (6)", false},
        {"Editar", "1=Modifica el Item Seleccionado", true},
        {"Visualizar", "Ver Información (2)", false},
        {"Elegir", "Seleccionar ->F4", false},
        {"Confirmar", "Confirmar", true},
        {"Salir", "Vuelve al Diálogo Anterior", true},
        {"Renovar", "Refrescar Pantalla", true},
        {"Imprimir", "Emite Reportes", true},
        {"Ayuda", "Ayuda sobre este Diálogo", true},
    };
    for (const B& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(d.button(b.name).tooltip, b.tooltip);
        EXPECT_EQ(d.button(b.name).shown, b.shown);
    }
    EXPECT_EQ(d.button("Imprimir").picture, "reportes");
    // F2 shows and hides the program name field.
    d.key(Key::F2);
    EXPECT_TRUE(d.screen().programNameShown());
    // The menu command must undo what F2 did, so both work on the same state.
    d.menu("Panel Id On/Off");
    EXPECT_FALSE(d.screen().programNameShown());
    // Salir closes and hands the argument back.
    d.click("Salir");
    EXPECT_FALSE(d.open());
}

}  // namespace
}  // namespace vuk::reftest

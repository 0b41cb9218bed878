// The collectors and branches of activity lists: their statements as one
// table of cases run over the two, then each one's walk, events and keys.

#include "tests/pos/fixture.h"
#include "tests/support/list_cases.h"

namespace vuk::postest {
namespace {

struct Member {
    const char* program;
    const char* table;
    const char* code;
    const char* name;
    const char* record;
};

const Member kMembers[] = {
    {"wtracobr", "COBRAD", "CodCobrad", "NomCobrad", "tcobrad"},
    {"wtraramv", "RAMOS", "Cod_ramo", "Des_ramo", "tramos"},
};

const QString kFull = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");

class Lists : public vuk::test::Arranged<PosTest> {
  protected:
    QStringList intercepted() const override {
        return {"tcobrad", "wcobcli", "tauxruco", "ptienepermiso",
                "tramos",  "wrepram", "wvenram",  "winfagde"};
    }
    void arrange() override {
        const std::pair<int, QString> rows[] = {{1, "JUAN PEREZ"}, {2, "JULIA RIOS"},
                                                {5, "ANA GOMEZ"},  {8, " BLANCO"},
                                                {9, "A%B"},        {11, kFull}};
        for (const Member& m : kMembers)
            for (const auto& [code, name] : rows)
                exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                         .arg(m.table, m.code, m.name),
                     {code, Text(30, name)});
    }
    void addRow(const Member& m, int code) { PosTest::addRow(m.table, m.code, m.name, code); }
};

TEST_F(Lists, ListTheirTableUnderTheFilters) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.program);
        Driver d = Driver::launch(m.program);
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.columnValues(m.code), QStringList({"1", "2", "5", "8", "9", "11"}));
        EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
        vuk::test::expectFilters(d, m.code,
                                 {
                                     {"5", "", {"5", "8", "9", "11"}},
                                     {"12", "", {}},           // above every code
                                     {"5", "ju", {}},          // code 5 or more beginning JU
                                     {"0", "ju", {"1", "2"}},  // lower case
                                     {"0", kFull, {"11"}},     // the full width: no "%"
                                     {"0", kFull.left(29) + "X", {}},
                                     {"0", " B", {"8"}},  // leading blanks stay
                                     {"0", "B", {}},
                                     {"0", "A%", {"5", "9", "11"}},  // wildcards
                                     {"0", "%GOMEZ", {"5"}},
                                     {"0", "JU_IA", {"2"}},
                                     {"0", "", {"1", "2", "5", "8", "9", "11"}},
                                 },
                                 true);
        // Leaving a filter unchanged reloads nothing; changed, from the top.
        addRow(m, 20);
        d.focus("Codigo").tab();
        EXPECT_EQ(d.rows(), 6);
        d.type("Codigo", "1").tab();
        EXPECT_EQ(d.rows(), 7);
        closeAllScreens();
    }
}

TEST_F(Lists, TheRowLimitStopsAtTenThousand) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.program);
        clear();
        expectRowLimit(m.program, m.table, m.code, m.name);
    }
}

TEST_F(Lists, TheCollectorsWalkCallsByCodeAndReloadsOnce) {
    Driver d = Driver::launch("wtracobr", Value(Text(5, u"dummy")));
    // Codes 1, 2, 5, 8, 9, 11: "1" twice, "2", "X" and a typed "x".
    d.option(0, '1').option(1, '2').option(2, 'X').option(3, '1').option(4, 'x');
    EXPECT_EQ(d.cell(4, "Op"), "X");
    d.row(3);
    addRow(kMembers[0], 30);
    d.enter();
    EXPECT_EQ(called({"tcobrad", "wcobcli"}),
              QStringList({"tcobrad(1)", "wcobcli(2)", "tcobrad(8)"}));
    EXPECT_EQ(errors(), QStringList({u("Opción Desconocida"), u("Opción Desconocida")}));
    // Reload 1 once: from the top, the new row in, every code blank.
    EXPECT_EQ(d.rows(), 7);
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(d.columnValues("Op").join(""), "");
    // No code at all still reloads.
    clear();
    addRow(kMembers[0], 31);
    d.dblClick(2);
    EXPECT_TRUE(called({"tcobrad", "wcobcli"}).isEmpty());
    EXPECT_EQ(d.rows(), 8);
    d.close();
    EXPECT_EQ(d.argument().str(), "dummy");
}

TEST_F(Lists, TheCollectorsEventsAndKeys) {
    Driver d = Driver::launch("wtracobr");
    for (const char* hidden : {"Eliminar", "Visualizar", "Elegir"})
        EXPECT_FALSE(d.button(hidden).shown) << hidden;
    EXPECT_EQ(d.button("Imprimir").picture, "agenda");
    EXPECT_EQ(d.button("Imprimir").tooltip, u("2=Emite Reporte Agenda de Cliente por Cobrador"));
    EXPECT_EQ(d.button("Imputacion").picture, "Imputacion");
    EXPECT_TRUE(d.button("Imputacion").shown && d.button("Imputacion").enabled);
    EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar Cobradores");
    EXPECT_EQ(d.button("Editar").tooltip, "1=Editar Cobradores");
    // The code that comes back goes into the code cell alone, without a reload.
    answers["tcobrad"] = [](Args& a) { a[0] = Value(Num(77)); };
    answers["wcobcli"] = [](Args& a) { a[0] = Value(Num(66)); };
    d.row(1);
    addRow(kMembers[0], 40);
    d.click("Editar");
    EXPECT_EQ(called({"tcobrad"}), QStringList{"tcobrad(2)"});
    EXPECT_EQ(d.cell(1, "CodCobrad"), "77");
    EXPECT_EQ(d.cell(1, "NomCobrad").trimmed(), "JULIA RIOS");
    EXPECT_EQ(d.rows(), 6);
    d.row(2).key(Key::F3);
    EXPECT_EQ(called({"wcobcli"}), QStringList{"wcobcli(5)"});
    EXPECT_EQ(d.cell(2, "CodCobrad"), "66");
    EXPECT_EQ(d.rows(), 6);
    // F4 and F9 to F12 do nothing.
    clear();
    for (Key k : {Key::F4, Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k);
    EXPECT_TRUE(Registry::instance().log().empty());
    // Agregar and F6: 0, then the grid from the top.
    answers.erase("tcobrad");
    d.row(3).key(Key::F6);
    d.click("Agregar");
    EXPECT_EQ(called({"tcobrad"}), QStringList({"tcobrad(0)", "tcobrad(0)"}));
    EXPECT_EQ(d.rows(), 7);
    EXPECT_EQ(d.cursor(), 0);
    // The imputation right, menu 98 option 4, asked with 0 in the result.
    for (int held : {0, 1}) {
        SCOPED_TRACE(held);
        clear();
        answers["ptienepermiso"] = [held](Args& a) { a[2] = Value(Num(held)); };
        EXPECT_TRUE(d.menu("imputacion"));
        EXPECT_EQ(called({"ptienepermiso"}), QStringList{"ptienepermiso(98, 4, 0)"});
        if (held) {
            ASSERT_EQ(argsOf("tauxruco").size(), 1u);
            EXPECT_TRUE(argsOf("tauxruco")[0].empty());
            EXPECT_TRUE(errors().isEmpty());
        } else {
            EXPECT_TRUE(argsOf("tauxruco").empty());
            EXPECT_EQ(errors(), QStringList{u("No tiene permiso para modificar imputación")});
        }
    }
}

TEST_F(Lists, TheBranchesWalkOpensEachRowAndReloadsFromTheTop) {
    answers["tramos"] = [](Args& a) { a[0] = Value(Num(a[0].toInt() + 100)); };
    Driver d = Driver::launch("wtraramv");
    EXPECT_EQ(d.screen().program(), "wtraramv");
    EXPECT_EQ(d.list().def().banner, "bansupv");
    d.option(1, '1').option(3, '2');
    d.row(4);
    addRow(kMembers[1], 30);
    d.enter();
    EXPECT_EQ(called({"tramos"}), QStringList{"tramos(2)"});
    EXPECT_EQ(errors(), QStringList{u("Opción Desconocida")});
    EXPECT_EQ(d.rows(), 7);
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(d.columnValues("Op").join(""), "");
    // Without codes, the walk still reloads.
    addRow(kMembers[1], 31);
    d.enter();
    EXPECT_EQ(d.rows(), 8);
}

TEST_F(Lists, TheBranchesEventsAndKeys) {
    Driver d = Driver::launch("wtraramv");
    for (const char* hidden : {"Visualizar", "Eliminar", "Elegir", "Imprimir"})
        EXPECT_FALSE(d.button(hidden).shown) << hidden;
    for (const char* shown : {"Agregar", "Editar", "Reporte Ventas", "RepRam", "Agenda"})
        EXPECT_TRUE(d.button(shown).shown && d.button(shown).enabled) << shown;
    EXPECT_EQ(d.button("RepRam").tooltip, "Emite Reporte de Ramos");
    // F2 twice: the program name field shown, then hidden, wrepram each time.
    EXPECT_FALSE(d.field("Pgmname").visible);
    d.key(Key::F2);
    EXPECT_TRUE(d.field("Pgmname").visible);
    d.key(Key::F2);
    EXPECT_FALSE(d.field("Pgmname").visible);
    EXPECT_EQ(called({"wrepram"}), QStringList({"wrepram(0)", "wrepram(0)"}));
    // F7 is the sales report and does not move; F8 moves forward.
    d.row(3).key(Key::F7);
    EXPECT_EQ(called({"wvenram"}), QStringList{"wvenram(0)"});
    EXPECT_EQ(d.cursor(), 3);
    d.key(Key::F8);
    EXPECT_GT(d.cursor(), 3);
    // F3 the customer directory; F4 and F9 to F12 nothing.
    clear();
    d.key(Key::F3);
    EXPECT_EQ(called({"winfagde"}), QStringList{"winfagde(0)"});
    for (Key k : {Key::F4, Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k);
    EXPECT_EQ(Registry::instance().log().size(), 1u);
    // Agregar: 0 and the grid from the top. Eliminar only reloads on the row.
    addRow(kMembers[1], 40);
    d.key(Key::F6);
    EXPECT_EQ(called({"tramos"}), QStringList{"tramos(0)"});
    EXPECT_EQ(d.rows(), 7);
    EXPECT_EQ(d.cursor(), 0);
    addRow(kMembers[1], 41);
    d.row(2);
    EXPECT_TRUE(d.menu("Eliminar"));
    EXPECT_EQ(d.rows(), 8);
    EXPECT_EQ(d.cursor(), 2);
    // Editar writes the code back and marks the row: leaving it asks.
    answers["tramos"] = [](Args& a) { a[0] = Value(Num(99)); };
    EXPECT_TRUE(d.menu("editar"));
    EXPECT_EQ(d.cell(2, "Cod_ramo"), "99");
    EXPECT_TRUE(d.list().rowModified());
    EXPECT_EQ(d.rows(), 8);
    svc.boxAnswers = {kAnswerYes};
    d.row(3);
    EXPECT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(d.cell(2, "Cod_ramo"), "5");
}

TEST_F(Lists, TheCustomerDirectoryIsAProgramNotYetBuilt) {
    Registry::instance().clearIntercepts();
    if (Registry::instance().has("winfagde")) GTEST_SKIP() << "the directory dialog is built";
    Driver d = Driver::launch("wtraramv");
    d.key(Key::F3);
    EXPECT_EQ(errors().size(), 1);
    EXPECT_TRUE(d.open());
}

}  // namespace
}  // namespace vuk::postest

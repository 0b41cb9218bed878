// The measures, elaborations and packagings lists as one table of cases run
// over the three, with their record screens and reports intercepted.

#include "tests/catalogue/fixture.h"
#include "tests/support/list_cases.h"

namespace vuk::cattest {
namespace {

// Runs the same three tests over three list programs that differ in names, tables and description
// width. arrange() puts the same five codes and descriptions behind each list, so one set of
// expected rows fits all of them. Each test loops over kMembers, launches the program through
// open() and closes the screens before the next turn. addRow() writes to the tables behind an open
// screen, so that a reload shows as one more row.
struct MemberCase {
    const char* program;
    const char* caption;
    const char* record;
    const char* title;
    const char* report;
    const char* codeVar;
    // Width expected of the third column, equal to the length of the texts arrange() writes: 10,
    // 20 and 30.
    int width;
};

const MemberCase kMembers[] = {
    {"wtramedi", "Trabajar con Medidas", "tmedida", "Medidas", "rmedidas", "Cod_medida", 10},
    {"wtraelab", "Trabajar con Elaboraciones", "telabor", "Elaboraciones", "relaboracion",
     "ElabCod", 20},
    {"wtraempa", "Trabajar con Empaques", "tempaqu", "Empaques", "rempaque", "EmpaCod", 30},
};

class Measures : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override {
        return {"tmedida", "telabor", "tempaqu", "rmedidas", "relaboracion", "rempaque", "wmedio"};
    }
    void arrange() override {
        const std::pair<int, const char16_t*> rows[] = {
            {1, u"KILO"}, {2, u"LITRO"}, {5, u"LATA"}, {8, u"BOLSA"}, {9, u"A%B"}};
        for (const auto& [code, name] : rows) {
            exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (?, ?)",
                 {code, Text(10, name)});
            exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (?, ?)", {code, Text(30, name)});
            // An elaboration takes two rows, its code in ELABOR and its description in SECCIO
            // under the same code.
            exec("INSERT INTO ELABOR (ElabCod) VALUES (?)", {code});
            exec("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (?, ?)",
                 {code, Text(20, name)});
        }
        // An elaboration without its section and a section that is no
        // elaboration are never listed.
        exec("INSERT INTO ELABOR (ElabCod) VALUES (3)");
        // Codes 3 and 4 lie between 2 and 5, so either one, if listed, would break the expected 1,
        // 2, 5, 8, 9.
        exec("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (4, 'LAVADO')");
    }
    Driver open(const MemberCase& m) {
        Driver d = Driver::launch(m.program);
        EXPECT_TRUE(d.open());
        return d;
    }
    void addRow(const MemberCase& m, int code) {
        // QString compares the text, where two const char* would compare addresses. For wtraelab
        // both tables must be written or the new row stays out of the list.
        if (QString(m.program) == "wtraelab") {
            exec("INSERT INTO ELABOR (ElabCod) VALUES (?)", {code});
            exec("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (?, 'NUEVA')", {code});
        } else if (QString(m.program) == "wtramedi") {
            exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (?, 'NUEVA')", {code});
        } else {
            exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (?, 'NUEVA')", {code});
        }
    }
};

TEST_F(Measures, ListsItsTableUnderTheFilters) {
    for (const MemberCase& m : kMembers) {
        SCOPED_TRACE(m.program);
        Driver d = open(m);
        EXPECT_EQ(d.screen().caption(), QString::fromUtf8(m.caption));
        EXPECT_EQ(d.columnValues(m.codeVar), QStringList({"1", "2", "5", "8", "9"}));
        EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
        for (const char* off : {"Editar", "Visualizar", "Eliminar", "Elegir"}) {
            EXPECT_TRUE(d.button(off).shown) << off;
            EXPECT_FALSE(d.button(off).enabled) << off;
        }
        EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar Datos ->F6");
        EXPECT_EQ(d.button("Confirmar").tooltip, "");
        // The description is matched from its beginning without regard to case: l gives LITRO and
        // LATA but not KILO or BOLSA. A% gives A%B alone, since no other description begins with
        // A.
        vuk::test::expectFilters(
            d, m.codeVar,
            {
                {"5", "", {"5", "8", "9"}},
                {"0", "la", {"5"}},
                {"0", "l", {"2", "5"}},
                {"0", "A%", {"9"}},
                {"0", "%A", {"5", "8", "9"}},  // a wildcard: any description with an A
                {"10", "", {}},
            });
        EXPECT_EQ(d.list().columns()[2].displayWidth(), m.width);
        closeAllScreens();
    }
}

TEST_F(Measures, OnlyOneActsAndOpensTheRecordScreenWithoutArguments) {
    // New codes start above 9, so added rows go to the end and the cursor checks still point at
    // the same rows. Each program takes two: 20 and 21, then 22 and 23, then 24 and 25.
    int extra = 20;
    for (const MemberCase& m : kMembers) {
        SCOPED_TRACE(m.program);
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = open(m);
        // Two rows marked "1": the record screen twice, one reload keeping the row.
        d.option(1, '1').option(3, '1').option(2, '2').option(4, '6').option(0, 'X');
        d.row(2);
        // Added after the list was loaded: 6 rows after Enter prove the reload, where 5 would mean
        // the old list.
        addRow(m, extra++);
        d.enter();
        const auto calls = argsOf(m.record);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_TRUE(calls[0].empty());
        EXPECT_TRUE(calls[1].empty());
        EXPECT_EQ(d.rows(), 6);
        EXPECT_EQ(d.cursor(), 2);
        EXPECT_EQ(d.columnValues("Op").join(""), "");
        EXPECT_TRUE(errors().isEmpty());
        // Without a "1" every code is cleared and nothing reloads.
        d.option(1, '2').option(2, '6');
        // This row must stay unseen, so the count remains 6 until F6 reloads and brings it to 7.
        addRow(m, extra++);
        d.enter();
        EXPECT_EQ(argsOf(m.record).size(), 2u);
        EXPECT_EQ(d.rows(), 6);
        EXPECT_EQ(d.columnValues("Op").join(""), "");
        // Agregar: the record screen without arguments, then a reload on the row.
        d.row(4).key(Key::F6);
        EXPECT_EQ(argsOf(m.record).size(), 3u);
        EXPECT_EQ(d.rows(), 7);
        EXPECT_EQ(d.cursor(), 4);
        // The disabled buttons' events change nothing, by key or by name.
        for (const char* cmd : {"Editar", "Visualizar", "Eliminar", "Elegir"})
            EXPECT_TRUE(d.menu(QString::fromUtf8(cmd)));
        d.key(Key::F4);
        EXPECT_EQ(argsOf(m.record).size(), 3u);
        EXPECT_TRUE(errors().isEmpty());
        closeAllScreens();
    }
}

TEST_F(Measures, TheReportTakesTheChosenDestination) {
    for (const MemberCase& m : kMembers) {
        for (const char* dest : {"", "SCR", "PRN", "XYZ"}) {
            SCOPED_TRACE(std::string(m.program) + " " + dest);
            Registry::instance().clearLog();
            svc.errors.clear();
            // The dialog answers in its third argument. XYZ shows that a destination is passed on
            // to the report as it comes, while a blank one stops it.
            answers["wmedio"] = [dest](Args& a) { a[2] = Value(Text(3, QString::fromUtf8(dest))); };
            Driver d = open(m);
            // The filter leaves 5, 8 and 9, yet the report receives the destination alone; the 3
            // rows at the end show that the list is left as it was.
            d.type("Codigo", "5").tab();
            d.key(Key::F3);
            ASSERT_EQ(argsOf("wmedio").size(), 1u);
            EXPECT_EQ(argsOf("wmedio")[0],
                      (Args{Value(QString::fromUtf8(m.title)), Value("N"), Value(Text(3))}));
            const auto reports = argsOf(m.report);
            if (*dest) {
                ASSERT_EQ(reports.size(), 1u);
                EXPECT_EQ(reports[0], Args{Value(Text(3, QString::fromUtf8(dest)))});
                EXPECT_TRUE(errors().isEmpty());
            } else {
                EXPECT_TRUE(reports.empty());
                EXPECT_EQ(errors(),
                          QStringList{QString::fromUtf8("Debe Seleccionar Medio de Emisión")});
            }
            EXPECT_EQ(d.rows(), 3);
            closeAllScreens();
        }
    }
}

}  // namespace
}  // namespace vuk::cattest

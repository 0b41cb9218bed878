// wfamilia: the families under its filters, its option walk and events,
// with tfamili, wsubfam and wmrepfam intercepted.

#include "tests/catalogue/fixture.h"

namespace vuk::cattest {
namespace {

// One list serves twice: these programs are replaced by recorders, and called() is asked for the
// same names, so a program added here is both kept from opening and checked.
const QStringList kPrograms{"tfamili", "wsubfam", "wmrepfam"};
// Exactly fills the 30 characters family() writes to Des_famili.
const char* const kFull = "ARTICULOS DE LIMPIEZA DEL HOGA";  // 30 characters

class Families : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override { return kPrograms; }
    // Families 5 and 7 differ only in their second character, which shows up wildcards; 12 and 13
    // share their first 29 characters and only 12 goes on to a 30th.
    void arrange() override {
        family(0, "A DEFINIR");
        family(1, "ALMACEN");
        family(2, "BEBIDAS");
        family(5, "A%B FAMILIA");
        family(7, "AXB FAMILIA");
        family(12, kFull);
        family(13, "ARTICULOS DE LIMPIEZA DEL HOG");
    }
    Driver open() {
        Driver d = Driver::launch("wfamilia");
        EXPECT_TRUE(d.open());
        return d;
    }
    static QStringList codes(const Driver& d) { return d.columnValues("Cod_famili"); }
};

// In code order, which is also the grid's: row 3 is family 5 and row 4 is family 7. The tests
// below mark rows by position, so a family added among these shifts the calls they expect.
const QStringList kAll{"0", "1", "2", "5", "7", "12", "13"};

TEST_F(Families, OpensWithEveryFamilyAndTheButtonsOfItsStart) {
    Driver d = open();
    EXPECT_EQ(d.screen().caption(), "Trabajar con Familias");
    EXPECT_EQ(d.text("Pgmname"), "WFamilia");
    EXPECT_EQ(codes(d), kAll);
    EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
    EXPECT_EQ(d.calls("puspusu").size(), 1u);
    EXPECT_EQ(d.list().columns()[1].helpContext, 327761);
    EXPECT_EQ(d.list().shownCell(1, 1), "  1");
    struct B {
        const char* name;
        bool shown;
        const char* tooltip;
    };
    // Eliminar and Elegir are hidden as buttons, yet their menu entries still run;
    // EventsOnTheCurrentRow drives them that way.
    const B buttons[] = {
        {"Agregar", true, "Ingresar Familia -> F6"},
        {"Eliminar", false, "Eliminar Información (6)"},
        {"Editar", true, "1=Editar Familia"},
        {"Visualizar", true, "2=Trabajar con SubFamilias"},
        {"Elegir", false, "Seleccionar ->F4"},
        {"Confirmar", true, "Confirmar"},
        {"Imprimir", true, "Emite Reporte de Familia -> F3"},
    };
    for (const B& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(d.button(b.name).shown, b.shown);
        EXPECT_EQ(d.button(b.name).tooltip, QString::fromUtf8(b.tooltip));
    }
    EXPECT_EQ(d.button("Visualizar").picture, "subfam");
}

TEST_F(Families, FiltersByLowestCodeAndNamePrefix) {
    struct Case {
        const char* code;
        const char* name;
        QStringList codes;
    };
    // The code is a lower bound and the name a prefix, and both must hold: 3 with "AL" finds
    // nothing because ALMACEN is family 1. A lower-case "a" matches as a capital.
    const Case cases[] = {
        {"0", "", kAll},
        {"2", "", {"2", "5", "7", "12", "13"}},
        {"0", "a", {"0", "1", "5", "7", "12", "13"}},
        {"0", "A%B", {"5", "7"}},  // a wildcard of the LIKE
        {"0", "A_B", {"5", "7"}},
        {"0", "ARTICULOS DE LIMPIEZA DEL HOG", {"12", "13"}},
        {"0", kFull, {"12"}},  // all 30: that name only
        {"3", "AL", {}},
    };
    Driver d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / '" + c.name + "'");
        // Both filters are typed in each case, so nothing carries over from the case before on
        // this shared screen.
        d.type("Codfami", c.code).type("Nomfami", c.name).tab();
        EXPECT_EQ(codes(d), c.codes);
    }
}

TEST_F(Families, TheWalkCallsInGridOrderAndReloadsOnceAfterAnyOne) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, QChar>> marks;
        QStringList calls;
        bool reload;
        int errors;
    };
    // Marks are (row, option) and may be given out of order: rows 3 and 1 still call tfamili(1)
    // before tfamili(5). An unknown option costs one error and the walk goes on, so 'x' and '9'
    // give two errors and row 3 still opens wsubfam(5).
    const Case cases[] = {
        {"several 1", {{3, '1'}, {1, '1'}}, {"tfamili(1)", "tfamili(5)"}, true, 0},
        {"only 2", {{2, '2'}, {4, '2'}}, {"wsubfam(2)", "wsubfam(7)"}, false, 0},
        {"1 and 2", {{4, '1'}, {2, '2'}}, {"wsubfam(2)", "tfamili(7)"}, true, 0},
        {"unknown", {{1, 'x'}, {2, '9'}, {3, '2'}}, {"wsubfam(5)"}, false, 2},
        {"1 on family 0", {{0, '1'}}, {"tfamili(0)"}, true, 0},
        {"none", {}, {}, false, 0},
    };
    // Codes from 50 up sort after the arranged families, so the marked rows keep their positions
    // as the inserted rows pile up from case to case.
    int extra = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = open();
        const int before = d.rows();
        for (const auto& [row, code] : c.marks) d.option(row, code);
        // No case marks row 5, so a cursor still there means the grid was not read again; a reload
        // puts it on row 0.
        d.row(5);
        // Written after the grid was loaded, so it only counts in rows() if the grid is read
        // again.
        family(extra++, "NUEVA");
        d.enter();
        EXPECT_EQ(called(kPrograms), c.calls);
        EXPECT_EQ(errors(), QStringList(c.errors, QString::fromUtf8("Opción Desconocida")));
        EXPECT_EQ(d.rows(), c.reload ? before + 1 : before);
        EXPECT_EQ(d.cursor(), c.reload ? 0 : 5);
        // Without a reload every code stays, and a second Confirmar opens them again.
        if (!c.reload && !c.marks.empty()) {
            EXPECT_FALSE(d.columnValues("Op").join("").isEmpty());
            Registry::instance().clearLog();
            svc.errors.clear();
            d.enter();
            EXPECT_EQ(called(kPrograms), c.calls);
        } else {
            EXPECT_EQ(d.columnValues("Op").join(""), "");
        }
        closeAllScreens();
    }
}

TEST_F(Families, EventsOnTheCurrentRow) {
    // Row 3 is family 5. Agregar and Imprimir pass 0 whatever the row, and Editar and Visualizar
    // refuse family 0, though option 1 in the walk accepts it.
    checkRowEvents(
        {
            {"Editar", 3, {"tfamili(5)"}, 1, nullptr},
            {"menu:editar", 3, {"tfamili(5)"}, 1, nullptr},
            {"Editar", 0, {}, 0, "Debe Seleccionar una Familia"},
            {"Visualizar", 2, {"wsubfam(2)"}, 0, nullptr},
            {"Visualizar", 0, {}, 0, "Debe Seleccionar una Familia"},
            {"Agregar", 3, {"tfamili(0)"}, 1, nullptr},
            {"Imprimir", 3, {"wmrepfam(0)"}, 0, nullptr},
            {"menu:Eliminar", 3, {}, 2, nullptr},
            {"menu:Elegir", 3, {}, 0, nullptr},
            {"Renovar", 3, {}, 1, nullptr},
        },
        kPrograms, [this] { return open(); }, [this](int code) { family(code, "NUEVA"); });
    // Keys: F6 adds, F3 prints, F4 does nothing.
    Registry::instance().clearLog();
    Driver d = open();
    d.key(Key::F6).key(Key::F3).key(Key::F4);
    EXPECT_EQ(called(kPrograms), QStringList({"tfamili(0)", "wmrepfam(0)"}));
}

TEST_F(Families, WhatTheCalledProgramGivesBackStandsInTheRow) {
    // Option 2 does not reload; after a 1 the grid would be read again and the 99 lost.
    answers["wsubfam"] = [](Args& a) { a[0] = Value(Num(99)); };
    Driver d = open();
    d.option(2, '2').enter();
    EXPECT_EQ(d.cell(2, "Cod_famili"), "99");
}

}  // namespace
}  // namespace vuk::cattest

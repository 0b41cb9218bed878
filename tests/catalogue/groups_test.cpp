// wgrupos: the groups under its filters, its events and reload codes, with
// tprodgr, wprogrup and wrepgrup intercepted; and wprogrup, the products of
// a group, on the tables.

#include "tests/catalogue/fixture.h"

namespace vuk::cattest {
namespace {

// Works the two screens through a Driver and compares what they show, what they call and what they
// leave in the tables. Groups fills GRUPOS, and this list of names serves both to intercept the
// called programs and to read back the calls they received. GroupProducts lets wprogrup run and
// replaces just its picker, so the effects are read from GRUPRO through inGroups().
const QStringList kPrograms{"tprodgr", "wprogrup", "wrepgrup"};

class Groups : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override { return kPrograms; }
    void arrange() override {
        // The rows cover the edges the tests need: code 0 carries a description, code 9 has a
        // blank one, and 3 and 5 both begin with AB while 5 alone begins with ABC.
        group(0, "GENERAL");
        group(3, "ABARROTES");
        group(5, "ABC LIMPIEZA");
        group(8, "BEBIDAS");
        group(9, "");
    }
    void group(int code, const QString& name) {
        exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (?, ?)", {code, Text(30, name)});
    }
    Driver open() {
        Driver d = Driver::launch("wgrupos", Value(77));
        // EXPECT and not ASSERT, since a fatal Google Test assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(d.open());
        return d;
    }
};

TEST_F(Groups, ListsByCodeAndDescriptionWithoutAnOptionColumn) {
    Driver d = open();
    EXPECT_EQ(d.screen().caption(), "Trabajar con Grupos");
    EXPECT_EQ(d.columnValues("ProdGrupCo"), QStringList({"0", "3", "5", "8", "9"}));
    EXPECT_EQ(d.list().columns().size(), 2u);
    EXPECT_EQ(d.list().columns()[0].helpContext, 327776);
    for (const char* hidden : {"Eliminar", "Editar", "Visualizar", "Elegir"})
        EXPECT_FALSE(d.button(hidden).shown) << hidden;
    EXPECT_EQ(d.button("Imprimir").picture, "reporte");
    EXPECT_EQ(d.button("Productos").tooltip, "Trabajar con Productos por Grupos");
    EXPECT_EQ(d.screen().buttons()[d.screen().buttons().size() - 2].name, "Productos");
    struct Case {
        const char* code;
        const char* name;
        QStringList codes;
    };
    // The code is a lower bound and the description ignores case: 5 gives 5, 8 and 9, while ab
    // gives ABARROTES and ABC LIMPIEZA. One screen serves all the cases, so each types both
    // filters to replace the previous pair.
    const Case cases[] = {
        {"5", "", {"5", "8", "9"}},
        {"0", "ab", {"3", "5"}},
        {"0", "ABC", {"5"}},
        {"0", "", {"0", "3", "5", "8", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.name);
        d.type("Codgrup", c.code).type("Nomgrup", c.name).tab();
        EXPECT_EQ(d.columnValues("ProdGrupCo"), c.codes);
    }
    EXPECT_EQ(d.argument(), Value(77));
}

TEST_F(Groups, EventsAndReloads) {
    // Each entry gives the event, the row index, the calls expected, the reload code and the
    // error. Row 2 is group 5, hence wprogrup(5), and row 4 is group 9. Agregar and Imprimir pass
    // 0 although the row is group 5.
    checkRowEvents(
        {
            {"Agregar", 2, {"tprodgr(0)"}, 1, nullptr},
            {"Productos", 2, {"wprogrup(5)"}, 0, nullptr},
            {"Productos", 0, {"wprogrup(0)"}, 0, nullptr},         // code 0 with a description
            {"Productos", 4, {}, 0, "Debe Seleccionar un Grupo"},  // blank description
            {"Imprimir", 2, {"wrepgrup(0)"}, 0, nullptr},
            {"menu:Editar", 2, {}, 2, nullptr},
            {"menu:Eliminar", 2, {}, 2, nullptr},
            {"menu:Visualizar", 2, {}, 0, nullptr},
            {"menu:Elegir", 2, {}, 0, nullptr},
            {"Confirmar", 2, {}, 0, nullptr},
            {"Renovar", 2, {}, 1, nullptr},
        },
        kPrograms, [this] { return open(); }, [this](int code) { group(code, "NUEVO"); });
    // Enter, a double click and F4 run nothing; an empty grid refuses Productos.
    Registry::instance().clearLog();
    svc.errors.clear();
    Driver d = open();
    d.focusGrid().enter();
    d.dblClick(1);
    d.key(Key::F4);
    EXPECT_TRUE(called(kPrograms).isEmpty());
    // The highest code is 9, so a lower bound of 999 empties the grid.
    d.type("Codgrup", "999").tab();
    EXPECT_EQ(d.rows(), 0);
    d.click("Productos");
    EXPECT_EQ(errors(), QStringList{"Debe Seleccionar un Grupo"});
    EXPECT_TRUE(called(kPrograms).isEmpty());
}

class GroupProducts : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override { return {"wselprod"}; }
    void arrange() override {
        exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (3, 'ABARROTES'), (4, 'OTROS')");
        product(10, "ACEITE");
        product(20, "ARROZ");
        product(30, "AZUCAR");
        // Product 10 is already in the group shown, 30 is in another and 20 is in none.
        exec("INSERT INTO GRUPRO (Cod_prod, ProdGrupCo) VALUES (10, 3), (30, 4)");
    }
    QStringList inGroups() {
        return rows("SELECT Cod_prod, ProdGrupCo FROM GRUPRO ORDER BY Cod_prod");
    }
    Value picked = Value(Num(0));
};

TEST_F(GroupProducts, AddedThroughThePickerAndTakenOutWithSix) {
    // The answer reads picked when the picker is called, so the test changes the product by
    // assigning the member.
    answers["wselprod"] = [this](Args& a) { a[0] = picked; };
    Driver d = Driver::launch("wprogrup", Value(3));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("ProdGrupDe"), "ABARROTES");
    EXPECT_EQ(d.columnValues("Cod_prod"), QStringList{"10"});
    // A new product joins; one of another group moves when the user says so.
    picked = Value(Num(20));
    d.click("Agregar");
    ASSERT_EQ(argsOf("wselprod").size(), 1u);
    EXPECT_EQ(argsOf("wselprod")[0], (Args{Value(Num(0)), Value("VEN")}));
    EXPECT_EQ(d.columnValues("Cod_prod"), QStringList({"10", "20"}));
    picked = Value(Num(30));
    svc.boxAnswers = {kAnswerNo};
    d.key(Key::F6);
    EXPECT_EQ(svc.boxes.back().text, "El producto está en el grupo 4. ¿Lo pasa a este grupo?");
    EXPECT_EQ(inGroups(), QStringList({"10|3", "20|3", "30|4"}));
    svc.boxAnswers = {kAnswerYes};
    // Yes moves the row instead of adding one: 30|4 becomes 30|3 and GRUPRO stays at three rows.
    // With 30 still picked, the next F6 meets a product already in the group.
    d.key(Key::F6);
    EXPECT_EQ(inGroups(), QStringList({"10|3", "20|3", "30|3"}));
    EXPECT_EQ(d.rows(), 3);
    d.key(Key::F6);
    EXPECT_EQ(svc.lastError(), "El producto ya está en el grupo");
    // Nothing chosen: nothing changes.
    picked = Value(Num(0));
    d.key(Key::F6);
    EXPECT_EQ(inGroups().size(), 3);
    // "6" takes a product out once confirmed; other codes are cleared in silence.
    svc.errors.clear();
    svc.boxAnswers = {kAnswerNo, kAnswerYes};
    // The two box answers are used in row order: No keeps product 10, Yes removes 20. Z on product
    // 30 gives no error.
    d.option(0, '6').option(1, '6').option(2, 'Z').enter();
    EXPECT_EQ(inGroups(), QStringList({"10|3", "30|3"}));
    EXPECT_EQ(d.columnValues("Cod_prod"), QStringList({"10", "30"}));
    EXPECT_EQ(d.columnValues("Op").join(""), "");
    EXPECT_TRUE(svc.errors.empty());
    d.close();
    EXPECT_FALSE(d.open());
    EXPECT_EQ(d.argument(), Value(3));
}

}  // namespace
}  // namespace vuk::cattest

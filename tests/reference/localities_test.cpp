// wlocalid: the localities list, its prefix filter, option "1" and the
// classic walk that reloads even when no row carried a code.

#include "tests/reference/geo_fixture.h"

namespace vuk::reftest {
namespace {

const char* const kLong = "VILLA DEL CARMEN DE LOS ARROYO";  // 30 characters

class Localities : public vuk::test::Arranged<GeoTest> {
  protected:
    void arrange() override {
        locality(0, "SIN LOCALIDAD");
        locality(1, "MONTEVIDEO", 1001);
        locality(4, "MONTES");
        locality(7, "MINAS");
        locality(12, "MON_TE");
        locality(20, "SALTO");
        locality(33, kLong);
        locality(34, "VILLA DEL CARMEN DE LOS ARROY");
        locality(999, "ULTIMA");
    }
    Driver open() {
        Driver d = Driver::launch("wlocalid", 0);
        EXPECT_TRUE(d.open());
        return d;
    }
    static QStringList codes(const Driver& d) { return d.columnValues("Cod_loc"); }
};

const QStringList kAll{"0", "1", "4", "7", "12", "20", "33", "34", "999"};

TEST_F(Localities, FiltersListByLowestCodeAndNamePrefix) {
    const FilterCase cases[] = {
        {"0", "", kAll},
        {"0", "MON", {"1", "4", "12"}},
        {"0", "mon", {"1", "4", "12"}},
        {"0", "MON_", {"1", "4", "12"}},  // "_" any one character
        {"0", "MONT", {"1", "4"}},
        {"0", "M%S", {"4", "7"}},  // "%" any run
        {"0", kLong, {"33"}},      // full width: the equal name only
        {"0", "VILLA DEL CARMEN DE LOS ARROY", {"33", "34"}},
        {"0", " MON", {}},  // leading blanks are kept
        {"5", "MON", {"12"}},
        {"21", "", {"33", "34", "999"}},
        {"999", "", {"999"}},
    };
    Driver d = open();
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / '" + c.name + "'");
        d.type("Codloc", c.code).type("Nomloc", c.name).tab();
        EXPECT_EQ(codes(d), c.codes);
        EXPECT_EQ(d.statusLine(), c.codes.isEmpty() ? QString::fromUtf8(kNoRows) : QString());
    }
    d.type("Codloc", "0").type("Nomloc", "zzz").tab();
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), kNoRows);
    EXPECT_EQ(d.text("Nomloc"), "ZZZ");
}

TEST_F(Localities, OpensAtCodeZeroWithEveryLocality) {
    Driver d = open();
    EXPECT_EQ(d.screen().caption(), "Trabajar con Localidades");
    EXPECT_EQ(d.screen().helpContext(), 262558);
    EXPECT_EQ(codes(d), kAll);
    EXPECT_EQ(d.cell(1, "LocMTSS"), "1001");
    const auto& cols = d.list().columns();
    ASSERT_EQ(cols.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.screen().helpContextOf(cols[size_t(i)].var), 262558);
    EXPECT_EQ(cols[3].helpContext, 329423);
    EXPECT_FALSE(d.button("Eliminar").shown);
    EXPECT_FALSE(d.button("Visualizar").shown);
    EXPECT_FALSE(d.button("Elegir").shown);
    EXPECT_EQ(d.button("Editar").tooltip, "1=Modifica el Item Seleccionado");
}

TEST_F(Localities, TheWalkCallsTplocForOptionOneAndReportsOtherCodes) {
    Driver d = open();
    answers["tploc"] = [](Args& a) { a[0] = 5; };
    d.option(1, '1').option(2, '2').option(3, '6').option(4, 'b').option(6, '1').row(5);
    locality(500, "NUEVA");
    d.enter();
    const auto calls = argsOf("tploc");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], Args{Value(1)});
    EXPECT_EQ(calls[1], Args{Value(33)});
    EXPECT_EQ(errors(),
              QStringList({"Opción Desconocida", "Opción Desconocida", "Opción Desconocida"}));
    EXPECT_EQ(d.rows(), 10);
    EXPECT_EQ(d.cursor(), 5);
    EXPECT_EQ(d.columnValues("Op").join(""), "");
}

TEST_F(Localities, EnterWithoutCodesStillReloadsKeepingTheRow) {
    Driver d = open();
    d.row(3);
    locality(2, "NUEVA");
    d.click("Confirmar");
    EXPECT_EQ(d.rows(), 10);
    EXPECT_EQ(d.cursor(), 3);
    locality(3, "OTRA");
    d.dblClick(6);  // a double click walks too
    EXPECT_EQ(d.rows(), 11);
    EXPECT_EQ(d.cursor(), 6);
    EXPECT_TRUE(Registry::instance().calls("tploc").empty());
}

TEST_F(Localities, ButtonsKeysAndMenuCommands) {
    expectCommands(
        [this] { return open(); }, int(kAll.size()), 4,  // MON_TE
        [this](int added) { locality(100 + added, "OTRA"); }, {"tploc", "tlocali", "wrlocali"},
        {
            {"Agregar", [](Driver& d) { d.click("Agregar"); }, "tlocali", {Value(0)}, 2},
            {"F6", [](Driver& d) { d.key(Key::F6); }, "tlocali", {Value(0)}, 2},
            {"Editar", [](Driver& d) { d.click("Editar"); }, "tploc", {Value(12)}, 2},
            {"menu Editar", [](Driver& d) { d.menu("Editar"); }, "tploc", {Value(12)}, 2},
            {"Imprimir", [](Driver& d) { d.click("Imprimir"); }, "wrlocali", {Value(0)}, 0},
            {"F3", [](Driver& d) { d.key(Key::F3); }, "wrlocali", {Value(0)}, 0},
            {"menu imprimir", [](Driver& d) { d.menu("imprimir"); }, "wrlocali", {Value(0)}, 0},
            {"menu Eliminar", [](Driver& d) { d.menu("Eliminar"); }, nullptr, {}, 2},
            {"menu Visualizar", [](Driver& d) { d.menu("Visualizar"); }, nullptr, {}, 0},
            {"F4", [](Driver& d) { d.key(Key::F4); }, nullptr, {}, 0},
        });
}

}  // namespace
}  // namespace vuk::reftest

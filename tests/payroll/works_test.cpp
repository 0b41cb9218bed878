// The works list: its two filters, the walk that knows only "1", the reload
// codes of its events; the work's record numbering a new work; the hours
// worked entered and reported.

#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {
namespace {

class WorksTest : public PayrollTest {
  protected:
    void fill() override {
        addWork(10, "ABASTO");
        addWork(20, "ABC PUERTO");
        addWork(30, "BARRIO NORTE", "c");
    }
    static QStringList codes(const Driver& d) { return column(d, "ObrCod"); }
};

TEST_F(WorksTest, TheFiltersTheWalkAndTheReloads) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"tobras", "whotrxdi", "wcohoob", "wrobras"});
    Driver d = Driver::launch("wtraobr");
    EXPECT_EQ(codes(d), QStringList({"10", "20", "30"}));
    EXPECT_EQ(d.cell(2, "ObrEstado"), "c");
    EXPECT_EQ(d.list().shownCell(2, 3).trimmed(), "C");
    d.type("ObrNomF", "ab").tab();
    EXPECT_EQ(d.text("ObrNomF"), "AB");
    EXPECT_EQ(codes(d), QStringList({"10", "20"}));
    d.type("ObrNomF", "").tab();
    d.type("ObrCodF", "25").tab();
    EXPECT_EQ(codes(d), QStringList({"30"}));
    d.type("ObrCodF", "99").tab();
    EXPECT_EQ(d.statusLine(), "No hay registros que cumplan la condición");
    d.type("ObrCodF", "0").tab();

    // "1" on two rows: two calls in grid order, then from the first row.
    d.option(1, '1').option(2, '1').option(0, '2');
    d.row(2);
    clearLog();
    d.enter();
    EXPECT_EQ(calls(), QStringList({"tobras(20)", "tobras(30)"}));
    EXPECT_EQ(errors(), QStringList{"Verificar Opción"});
    EXPECT_EQ(d.cursor(), 0);
    // Confirmar with no code still reloads from the first row.
    d.row(2);
    addWork(5, "NUEVA");
    clearLog();
    d.click("Confirmar");
    EXPECT_EQ(calls(), QStringList());
    EXPECT_EQ(codes(d).first(), "5");
    EXPECT_EQ(d.cursor(), 0);
    // F4 opens the hours entry and no picker; Imprimir and the alphabetical
    // report leave the grid as it was; Eliminar reloads at the current row.
    d.row(2);
    addWork(1, "OTRA");
    d.key(Key::F4).key(Key::F3);
    d.menu("Emisión Alfabética");
    EXPECT_EQ(calls(), QStringList({"whotrxdi(0)", "wcohoob(0)", "wrobras(0)"}));
    EXPECT_EQ(d.rows(), 4);
    EXPECT_EQ(d.cursor(), 2);
    d.menu("Eliminar");
    EXPECT_EQ(d.rows(), 5);
    EXPECT_EQ(count("OBRAS"), 5);
    clearLog();
    d.key(Key::F6);
    EXPECT_EQ(calls(), QStringList{"tobras(0)"});
    EXPECT_EQ(d.cursor(), 0);
}

TEST_F(WorksTest, ANewWorkAndItsHoursInTheReport) {
    VUK_SKIP_WITHOUT_ENGINE();
    addPerson(1, "PEREZ");
    addPerson(2, "GOMEZ");
    // tobras handed 0 numbers the work after the highest.
    host.script("tobras", [](Driver& d) {
        d.type("ObrNomIn", "nueva obra").tab();
        d.type("ObrEstado", "a").tab();
        d.key(Key::AltC);
        d.close();
    });
    Value code(0);
    call("tobras", {code});
    EXPECT_EQ(scalar("SELECT ObrNomIn FROM OBRAS WHERE ObrCod = 31"), "NUEVA OBRA");
    EXPECT_EQ(code.toInt(), 31);
    // Hours: two employees, one changed, one set to 0 and so deleted.
    host.script("whotrxdi", [](Driver& d) {
        d.type("ObrCod", "31");
        d.type("ObrHorFch", "20/12/2026");
        for (auto [per, hours] : {std::pair{"1", "8"}, {"2", "4.5"}, {"1", "7.25"}}) {
            d.type("Cod_per", per).type("ObrHoras", hours);
            d.click("Confirmar");
        }
        d.type("ObrHorFch", "21/12/2026");
        d.type("Cod_per", "2").type("ObrHoras", "3");
        d.click("Confirmar");
        d.type("Cod_per", "2").type("ObrHoras", "0");
        d.click("Confirmar");
        d.type("Cod_per", "9").type("ObrHoras", "1");
        d.click("Confirmar");
        d.close();
    });
    call("whotrxdi", {Value(0)});
    EXPECT_EQ(errors(), QStringList{"No existe \"Funcionario\"."});
    EXPECT_EQ(count("OBRHOR"), 2);
    EXPECT_EQ(scalar("SELECT ObrHoras FROM OBRHOR WHERE Cod_per = 1"), "7.25");
    const QStringList report =
        csv("rcohoob", {Value(31), Value(31), Value(Date(2026, 12, 1)), Value(Date(2026, 12, 31))});
    EXPECT_TRUE(report.contains("1;PEREZ;ANA;7,25")) << report.join("\n").toStdString();
    EXPECT_TRUE(report.contains("2;GOMEZ;ANA;4,50")) << report.join("\n").toStdString();
}

}  // namespace
}  // namespace vuk::payroll::test

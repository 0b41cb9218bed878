// What the clerk types into the real windows: a run's movement with its
// cents, and the console's type filter in capitals.

#include <QTableView>

#include "tests/payroll/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::payroll::test {
namespace {

using vuk::test::View;

// Types into real widgets through a View laid over a Driver, then checks the result through the
// Driver, the grid's model or SQL. widgetApp() runs before any window opens. The first test types
// inside a host script registered before its call(); the second works directly on a launched
// program.
TEST_F(PayrollTest, AMovementTypedIntoItsWindowKeepsItsCents) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    addRun("ME", Date(2026, 11, 30));
    addPerson(1, "PEREZ");
    addItem(10, "SUELDO", "HAB");
    host.script("tliqmov", [&](Driver& d) {
        View v = View::of(d.ptr());
        v.fill("Cod_per", "1");
        v.fill("Cod_hade", "10");
        v.click("LiqMovCan");
        v.retype("2.5");
        v.click("LiqMovImp");
        v.retype("1234.56");
        // Checked before the Tab, so cents lost in typing show here; the query after the call
        // covers the saving.
        EXPECT_EQ(d.value("LiqMovImp").num(), *Num::parse(u"1234.56", 2));
        // Tab out of the last field confirms the movement.
        v.key(Qt::Key_Tab);
        if (d.open()) d.close();
    });
    call("tliqmov", {Value(Text(3, u"ME ")), Value(Date(2026, 11, 30)), Value(0), Value(0)});
    EXPECT_EQ(errors(), QStringList());
    EXPECT_TRUE(scalar("SELECT LiqMovImp FROM LIQMOV WHERE Cod_per = 1 AND Cod_hade = 10")
                    .startsWith("1234.56"));
    // A prefix match leaves open how many decimals come back: 2.5 and 2.50 both pass.
    EXPECT_TRUE(scalar("SELECT LiqMovCan FROM LIQMOV WHERE Cod_per = 1").startsWith("2.5"));
}

TEST_F(PayrollTest, TheConsolesTypeFilterTypedInLowerCase) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    addRun("LI", Date(2026, 11, 30));
    addRun("ME", Date(2026, 11, 30));
    Driver d = Driver::launch("wtraliq");
    View v = View::of(d.ptr());
    auto* grid = v.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    // Both runs exist already, so the row that appears later comes from the filter.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    v.click("Tipo");
    v.keys("me");
    EXPECT_EQ(v.text("Tipo"), "ME");
    v.key(Qt::Key_Tab);
    EXPECT_EQ(d.rows(), 1);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(d.cell(0, "Liq_tipo"), "ME");
}

}  // namespace
}  // namespace vuk::payroll::test

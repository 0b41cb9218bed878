// Where the clerk's hands are: the collectors' filter and option column
// typed into the real list view, and a new collector typed into his record
// screen.

#include "tests/support/widgets.h"

#include <QTableView>
#include <QTest>

#include "tests/pos/fixture.h"

namespace vuk::postest {
namespace {

// tcobrad is not intercepted for the whole class: the first test replaces it itself, while the
// second needs the real record screen.
class Widgets : public vuk::test::Arranged<PosTest> {
  protected:
    void arrange() override {
        exec(
            "INSERT INTO COBRAD (CodCobrad, NomCobrad) VALUES (1, 'JUAN PEREZ'), (2, 'JULIA "
            "RIOS'), (5, 'ANA GOMEZ')");
    }
};

TEST_F(Widgets, TheClerkFiltersTheCollectorsAndOpensOne) {
    Registry::instance().intercept("tcobrad", [](Args&) {});
    Driver d = Driver::launch("wtracobr");
    auto view = test::View::of(d.ptr());
    // Fatal, like the check on the grid below, because both pointers are used straight away.
    ASSERT_NE(view.window(), nullptr);
    auto* grid = view.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    view.click("Nombre");
    view.keys("ju");
    // The capitals appear while typing, before the field is left.
    EXPECT_EQ(view.text("Nombre").trimmed(), "JU");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.columnValues("CodCobrad"), QStringList({"1", "2"}));
    // The model behind the real view is counted too, not just the rows the driver reports.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // Column 2 is the name, after the option and the code.
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 2)).toString().trimmed(), "JULIA RIOS");

    // "1" typed in the option column of the second row, and Enter.
    grid->setFocus();
    // Lets Qt deliver the focus change before the keys are sent.
    QCoreApplication::processEvents();
    d.focusGrid(0);
    d.row(1);
    QTest::keyClicks(grid, "1");
    EXPECT_EQ(d.cell(1, "Op"), "1");
    QTest::keyClick(grid, Qt::Key_Return);
    view.settle();
    ASSERT_EQ(argsOf("tcobrad").size(), 1u);
    // The second row holds code 2, so the option went to the row it was typed on.
    EXPECT_EQ(argsOf("tcobrad")[0][0].toInt(), 2);
    EXPECT_EQ(d.cell(1, "Op"), "");
}

TEST_F(Widgets, TheClerkAddsACollector) {
    {
        // 0 is also what the list passes when a collector is added.
        Driver d = Driver::launch("tcobrad", Value(Num(0)));
        auto view = test::View::of(d.ptr());
        ASSERT_NE(view.window(), nullptr);
        view.click("CodCobrad");
        view.retype("12");
        view.key(Qt::Key_Tab);
        // Code 12 is not among the three collectors, so leaving the field turns the screen to
        // entering a new one.
        EXPECT_EQ(d.screen().mode(), "INS");
        view.click("NomCobrad");
        view.keys("marta diaz");
        EXPECT_EQ(view.text("NomCobrad").trimmed(), "MARTA DIAZ");
        view.key(Qt::Key_Tab);
        view.press("Confirmar");
        view.key(Qt::Key_Escape);
    }
    // The driver and the view are gone by now, as the inner block ends before the screens are
    // closed.
    closeAllScreens();
    EXPECT_EQ(rows("SELECT NomCobrad FROM COBRAD WHERE CodCobrad = 12"), QStringList{"MARTA DIAZ"});
}

}  // namespace
}  // namespace vuk::postest

// The order book and the goods returns in their Qt views, offscreen: the
// clerk types into the filters and the option column with the keyboard,
// and the engine holds what the widgets show.

#include <QTableView>
#include <QTest>

#include "tests/orders/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::orders::test {
namespace {

class OrderViewTest : public OrdersTest {};

TEST_F(OrderViewTest, TheClerkLoadsTheBookMovesAnOrderAndAddsOne) {
    VUK_SKIP_WITHOUT_ENGINE();
    interceptOrderBook();
    Registry::instance().intercept("pikventa", [](Args&) {});
    Registry::instance().intercept("pikvent1", [](Args&) {});
    addOrderWithDelivery({.nro = 100, .pedi = 1, .status = 0, .sucu = 2},
                         {.familia = "FAMILIA PEREZ", .dir = "RIVERA 1234", .entre = "Y SORIANO"});
    addOrderWithDelivery({.nro = 101, .pedi = 2, .status = -1, .sucu = 2});
    Driver d = Driver::launch("wfrontp");
    auto view = vuk::test::View::of(d.ptr());
    ASSERT_NE(view.window(), nullptr);
    auto* grid = view.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0) << "loaded on demand";

    // Branch 2 typed over the session's 7; Tab loads it.
    view.click("Sucu1");
    view.retype("2");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.text("Sucu1"), "2");
    view.key(Qt::Key_Tab);
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.rows(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 5)).toString().trimmed(), "OK");
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 5)).toString().trimmed(), "NC");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString().trimmed(), "Fecha");

    // "c" typed in the option column of the first order, and Enter.
    grid->setFocus();
    QCoreApplication::processEvents();
    d.focusGrid(0);
    QTest::keyClicks(grid, "c");
    EXPECT_EQ(d.cell(0, "Op"), "C");
    clearLog();
    QTest::keyClick(grid, Qt::Key_Return);
    view.settle();
    ASSERT_EQ(calls().size(), 1);
    EXPECT_TRUE(calls()[0].startsWith("pikventa(PEDI|100|")) << calls()[0].toStdString();
    EXPECT_EQ(d.statusLine(), QString("RIVERA 1234").leftJustified(30) + "Y SORIANO");

    // F6 adds an order for the branch and date of the filters.
    clearLog();
    QTest::keyClick(grid, Qt::Key_F6);
    view.settle();
    EXPECT_EQ(calls(), QStringList({"pestasucu(2|0)", "pgetpedi(2|28/12/2026|READ|0)",
                                    "tpedabr(2|28/12/2026|3||0)"}));
}

TEST_F(OrderViewTest, TheClerkTypesANameInLowerCaseInTheReturnsPicker) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().intercept("pcassis", [](Args& a) { a[4] = Value(Num(9)); });
    Registry::instance().intercept("wdevolux", [](Args&) {});
    addCustomer(7, "ALVAREZ");
    addCustomer(8, "BENTANCOR");
    addCustomer(9, "ALONSO");
    Driver d = Driver::launch("wjdevolu");
    auto view = vuk::test::View::of(d.ptr());
    ASSERT_NE(view.window(), nullptr);
    EXPECT_EQ(d.rows(), 3);
    view.click("Nomdeu");
    view.keys("alo");
    EXPECT_EQ(view.text("Nomdeu").trimmed(), "ALO");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.columnValues("Nro_deudor"), QStringList({"9"}));
    clearLog();
    view.press("Devoluciones");
    EXPECT_EQ(calls(), QStringList({"wdevolux(9)"}));
}

}  // namespace
}  // namespace vuk::orders::test

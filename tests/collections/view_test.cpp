// The collection console in its real view, offscreen, driven from the
// keyboard alone: a customer chosen with F4, a currency typed, a total
// allocated with F7 and the order made with F9.

#include "framework/views/view.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "tests/collections/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::collections::test {
namespace {

QApplication& app() {
    return vuk::test::widgetApp();
}

QWidget* focused() {
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

TEST_F(CollectionsTest, FromTheKeyboardAloneAnOrderIsMade) {
    VUK_SKIP_WITHOUT_ENGINE();
    app();
    threeDueDates();
    // The real allocation dialog, which takes 150.00 typed and Enter.
    Registry::instance().clearIntercepts();
    for (const char* p : {"paudit", "wvvercab", "wvervenc", "wcreditos", "rkordenvuk"})
        Registry::instance().intercept(p, [](Args&) {});
    Registry::instance().intercept("pifsist", [](Args& a) { a[1] = 0; });
    Registry::instance().intercept("wseldeud", [](Args& a) { a[0] = Value(10); });
    host.script("wcalcasg", [](Driver& d) { d.type("Total", "150.00").enter(); });
    Driver d = Driver::launch("wcobran2");
    ASSERT_TRUE(d.open());
    auto view = std::make_unique<ListView>(std::dynamic_pointer_cast<ListScreen>(d.ptr()));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Into Cliente, F4 there, Tab on to Moneda.
    d.focus("Cli");
    view->sync();
    QWidget* w = focused();
    ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr);
    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(d.text("Cli"), "10");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(d.screen().underCursor(), "Mon");
    QTest::keyClicks(focused(), "1");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(d.text("Mon"), "1");
    EXPECT_EQ(d.rows(), 3);
    EXPECT_EQ(d.text("CliNom"), "Comercial Diez");
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    QTest::keyClick(focused(), Qt::Key_F7);
    EXPECT_EQ(column(d, "Real"), QStringList({"110.00", "40.00", "0.00"}));
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 7)).toString().trimmed(), "40.00");
    // F9 from the grid, and Yes.
    grid->setFocus();
    QCoreApplication::processEvents();
    svc.boxAnswers.push_back(kAnswerYes);
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(svc.errors, std::vector<QString>({"Se ha generado la Orden de Cobro Nro.       1"}));
    EXPECT_EQ(money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), "150.00");
    EXPECT_EQ(money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), "13.64");
    const QString png = QDir::current().absoluteFilePath("wcobran2.png");
    EXPECT_TRUE(view->grab().save(png));
}

}  // namespace
}  // namespace vuk::collections::test

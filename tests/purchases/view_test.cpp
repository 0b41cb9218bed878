// The purchase console and viewer drawn by the generic list view, offscreen,
// and typed into where a clerk's hands are: a filter, a lower-case
// option code in the grid, the right click on the option cell; the option
// column in green and no other colour; pictures to look at.

#include "framework/views/view.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "tests/purchases/console_fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtapp.h"

namespace vuk::purchases::test {
namespace {

QApplication& app() {
    return vuk::test::offscreenApp("purchases_tests");
}

void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}

// The field's text replaced by what is typed, in one key event.
void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    press(e, 0, text);
}

QLineEdit* editorShowing(QWidget* view, const QString& text) {
    for (auto* e : view->findChildren<QLineEdit*>())
        if (e->isVisible() && e->text().trimmed() == text) return e;
    return nullptr;
}

TEST_F(ConsoleTest, TheClerkTypesTheDayAnOptionAndRightClicksTheOptionCell) {
    app();
    Registry::instance().intercept("wcconsmc", [](Args& a) { a[0] = "2"; });
    Driver d = Driver::launch("wcconsol");
    ASSERT_TRUE(d.open());
    auto view = vuk::test::shownList(d);
    EXPECT_EQ(view->windowTitle(), "Consola de Compras");

    // A number typed into "Número >=" and left loads the day from it on.
    QLineEdit* number = editorShowing(view.get(), "0");
    ASSERT_NE(number, nullptr);
    typeInto(number, "100");
    press(number, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.value("Nro"), Value(100));
    EXPECT_EQ(listed(d), todays("", 100));
    d.focus("Nro").type("Nro", "0").tab();
    QCoreApplication::processEvents();

    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    const QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->rowCount(), int(dayDocs().size()));
    // The option column's text is green; no other colour says anything.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    for (int c = 1; c < m->columnCount(); ++c)
        EXPECT_FALSE(m->data(m->index(0, c), Qt::ForegroundRole).isValid()) << c;
    EXPECT_EQ(m->data(m->index(rowOf(d, "FC", 100), 3), Qt::ToolTipRole).toString().trimmed(),
              "PROVEEDOR SIETE                Factura contra la orden");

    // "z" typed on the payment's row is taken as "Z".
    grid->setFocus();
    const int pago = rowOf(d, "PAGO", 30);
    d.row(pago);
    press(grid, Qt::Key_Z, "z");
    EXPECT_EQ(d.cell(pago, "Op"), "Z");
    EXPECT_EQ(m->data(m->index(pago, 0)).toString(), "Z");

    // The right click on the option cell puts what wcconsmc gives there.
    const int nc = rowOf(d, "NC", 50);
    const QRect cell = grid->visualRect(m->index(nc, 0));
    emit grid->customContextMenuRequested(cell.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(d.cell(nc, "Op"), "2");
    EXPECT_EQ(d.cursor(), nc);
    EXPECT_EQ(d.calls("wcconsmc").size(), 1u);

    int shown = 0;
    for (auto* b : view->findChildren<QToolButton*>()) {
        shown += b->isVisible();
        EXPECT_FALSE(b->icon().isNull()) << b->toolTip().toStdString();
    }
    EXPECT_EQ(shown, 18);  // all but Elegir
    ASSERT_TRUE(view->grab().save(QDir::current().absoluteFilePath("purchase_console.png")));
}

class ViewerViewTest : public ConsoleTest {};

TEST_F(ViewerViewTest, TheClerkTypesALowerCaseTypeIntoTheViewersFilter) {
    app();
    Driver d = Driver::launch("wccmprbt", Value(Text(10)));
    ASSERT_TRUE(d.open());
    auto view = vuk::test::shownList(d);
    QLineEdit* mon = editorShowing(view.get(), "1");
    ASSERT_NE(mon, nullptr);
    // The type filter is the first of the three, empty.
    QLineEdit* tip = nullptr;
    for (auto* e : view->findChildren<QLineEdit*>())
        if (e->isVisible() && !e->isReadOnly() && e->text().trimmed().isEmpty() && !tip) tip = e;
    ASSERT_NE(tip, nullptr);
    typeInto(tip, "nc");
    press(tip, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.text("Tip"), "NC");
    QStringList types = d.columnValues("CDocuTip");
    types.removeDuplicates();
    EXPECT_EQ(types, QStringList({"NC"}));
    ASSERT_TRUE(view->grab().save(QDir::current().absoluteFilePath("purchase_viewer.png")));
}

}  // namespace
}  // namespace vuk::purchases::test

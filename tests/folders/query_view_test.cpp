// The folder query and the cost-centre list in their Qt views, offscreen, as
// a clerk types into them: filters, the date and the status box, a link, the
// menu pads; the new folder's dialog and the imputation's record screen,
// typed into where the focus is. Each saves a picture under the build
// directory to look at.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "framework/frames/dialog.h"
#include "framework/frames/record.h"
#include "framework/views/dialog_view.h"
#include "framework/views/recordview.h"
#include "framework/views/view.h"
#include "tests/folders/fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtinput.h"

namespace vuk::folders::test {
namespace {

using vuk::test::editorOf;

// Shows the widget, makes it the active window and lets the pending events run. The scripts below
// take their editor from QApplication::focusWidget(), which needs an active window to give one.
void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
}

QString cellText(QTableView* grid, int row, int column) {
    return grid->model()->data(grid->model()->index(row, column)).toString().trimmed();
}

// AB 15 carries the imputation of 10 that the cost-centre test changes. CI02 6 starts 400 days
// before 27/12/26, on 22/11/25, and so lies outside the query's opening 180 days.
class QueryViewTest : public FoldersTest {
  protected:
    void fill() override {
        // Qt needs its application object before any widget is made, and the tests build their
        // views after this.
        vuk::test::qtApp();
        for (const char* t : {"AB", "CE01", "CI02"}) addType(t);
        addFolder({"CE01", 3, "VINOS", 1});
        addFolder({"CI02", 5, "TELAS", 0});
        addFolder({"CI02", 6, "MAQUINAS", 2, 0, {}, 0, 0, kToday.addDays(-400)});
        addFolder({"AB", 15, "ABONOS", 0, 0, {}, 0, 0, kToday, 0, "10"});
    }
};

TEST_F(QueryViewTest, TheFolderQueryTakesWhatTheClerkTypes) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().intercept("wvercimp", [](Args&) {});
    Driver d = Driver::launch("wwcarp");
    auto view = vuk::test::shownList(d, true);
    auto* bar = view->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList pads;
    for (QAction* a : bar->actions()) pads << a->text();
    EXPECT_EQ(pads, QStringList({"&Acciones", "&Ver", "A&yuda"}));
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString().trimmed(), "Estado");

    auto* from = editorOf<QLineEdit>(*view, "Iniciadas >=");
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->text(), "30/06/26");
    auto* status = editorOf<QComboBox>(*view, "Status =");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->currentText(), "Todas");
    QStringList texts;
    for (int i = 0; i < status->count(); ++i) texts << status->itemText(i);
    EXPECT_EQ(texts, QStringList({"Sin Confirmar", "Confrimadas", "Cerradas", "Todas"}));

    // The type in lower case becomes capitals; leaving it loads.
    auto* type = editorOf<QLineEdit>(*view, "Carpeta >=");
    ASSERT_NE(type, nullptr);
    type->setFocus();
    QTest::keyClicks(type, "ci");
    EXPECT_EQ(type->text(), "CI");
    // Tab takes the focus out of the field, which starts the load. From CI on there are CI02 5 and
    // CI02 6; the second starts before the opening date, so one row is left.
    QTest::keyClick(type, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cellText(grid, 0, 0) + " " + cellText(grid, 0, 1) + " " + cellText(grid, 0, 4),
              "CI02 5 Sin Datos");
    // A date typed further back lists the older folder.
    from->setFocus();
    // With the text selected, the digits replace the date that is there. The field needs no
    // separators: 010124 is 1 January 2024, even before the field is left.
    from->selectAll();
    QTest::keyClicks(from, "010124");
    EXPECT_EQ(d.value("Fch1").date(), Date(2024, 1, 1));
    QTest::keyClick(from, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The type filter still reads CI, so the earlier date adds CI02 6 and neither of the other two
    // folders.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cellText(grid, 1, 4), "Baja");

    // The links stand above the grid; a click opens the row's viewer.
    QStringList links;
    QLabel* visualizar = nullptr;
    for (auto* l : view->findChildren<QLabel*>("link")) {
        links << l->text();
        if (l->text() == "Visualizar") visualizar = l;
    }
    EXPECT_EQ(links, QStringList({"Explorar", "Visualizar", "Gastos o Rubros", "Reportes"}));
    ASSERT_NE(visualizar, nullptr);
    EXPECT_TRUE(visualizar->font().underline());
    // The link acts on the current row, so the second row is clicked first. visualRect is measured
    // within the viewport, which is why the click goes there and not to the grid.
    vuk::test::clickAt(grid->viewport(), grid->visualRect(grid->model()->index(1, 2)).center());
    vuk::test::clickAt(visualizar);
    ASSERT_EQ(Registry::instance().calls("wvercimp").size(), 1u);
    EXPECT_EQ(Registry::instance().calls("wvercimp").front().in[1].toInt(), 6);
    int shown = 0;
    for (auto* b : view->findChildren<QToolButton*>()) shown += b->isVisible();
    EXPECT_EQ(shown, 4);
    EXPECT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wwcarp.png")));
}

TEST_F(QueryViewTest, TheCostCentresAreTypedIntoAndTheirImputationChanged) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wcarpet");
    auto view = vuk::test::shownList(d, true);
    QLabel* heading = view->findChild<QLabel*>("Centro");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "Centro de costo");
    auto* type = editorOf<QLineEdit>(*view, "Tipo =");
    ASSERT_NE(type, nullptr);
    type->setFocus();
    QTest::keyClicks(type, "ab");
    EXPECT_EQ(d.text("CarpT"), "AB");
    QTest::keyClick(type, Qt::Key_Tab);
    QCoreApplication::processEvents();
    auto* grid = view->findChild<QTableView*>();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cellText(grid, 0, 3), "10.00");
    EXPECT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wcarpet.png")));

    // The imputation, typed where the record screen puts the focus.
    host.script("tcarpimpu", [](Driver& r) {
        // The script runs later, when the imputation button is clicked. An ASSERT that fails in
        // here leaves this function and not the test, so the record would be neither confirmed nor
        // closed.
        RecordView rv(std::dynamic_pointer_cast<RecordScreen>(r.ptr()));
        showActive(rv);
        // The editor is taken from the focus and not looked up by its label, so a screen that
        // opens on another field shows up in the value checked below.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Without this, 12.5 would be typed into the amount already there.
        editor->selectAll();
        QTest::keyClicks(editor, "12.5");
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(r.value("Carpimputa").str(), "12.50");
        EXPECT_TRUE(rv.grab().save(QDir::current().absoluteFilePath("tcarpimpu.png")));
        r.record().confirm();
        r.close();
    });
    QToolButton* imputation = nullptr;
    for (auto* b : view->findChildren<QToolButton*>())
        if (b->toolTip() == "Imputación de la Carpeta") imputation = b;
    ASSERT_NE(imputation, nullptr);
    vuk::test::clickAt(imputation);
    // The audit text carries the amounts before and after the change. Its parts are padded, so the
    // spaces count in the comparison.
    EXPECT_EQ(scalar("SELECT AudiTexto FROM AUDITO"),
              "La imputación de AB          15 -   10.00 por   12.50");

    // A new folder of the type, its description typed into the dialog.
    host.script("pnuevacarpeta", [](Driver& p) {
        DialogView dv(std::dynamic_pointer_cast<DialogScreen>(p.ptr()));
        showActive(dv);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "fletes");
        EXPECT_EQ(p.text("CarpDes1"), "FLETES");
        // Return in the description accepts the dialog and closes it, so the script does not call
        // close itself.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(p.open());
    });
    QTest::keyClick(grid, Qt::Key_F6);
    QCoreApplication::processEvents();
    // The new folder appears without a further reload key, numbered 16, one after AB 15. Column 0
    // is the number here, where the folder query has the type.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cellText(grid, 1, 0) + " " + cellText(grid, 1, 1), "16 FLETES");
}

}  // namespace
}  // namespace vuk::folders::test

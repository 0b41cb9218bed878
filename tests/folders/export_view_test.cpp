// The folder types list and the export folder console in their Qt views,
// offscreen: the clerk types into the filters and the option column, and the
// engine holds what the widgets show.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "framework/views/view.h"
#include "tests/folders/fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtinput.h"

namespace vuk::folders::test {
namespace {

using vuk::test::editorOf;

// The caller owns the view and must keep it alive while using the grid and editors found inside
// it, which are plain pointers into its widget tree. Both tests declare it after the driver, so it
// is destroyed first.
std::unique_ptr<ListView> viewOf(Driver& d) {
    auto view = vuk::test::shownList(d, true);
    return view;
}

TEST_F(FoldersTest, TheTypesListTakesWhatTheClerkTypes) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::qtApp();
    for (const char* t : {"AB01", "CE01", "CI02"}) addType(t);
    Registry::instance().intercept("tcarpti", [](Args&) {});
    Driver d = Driver::launch("wtracart");
    auto view = viewOf(d);
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 3) << "loaded at once";
    auto* type = editorOf<QLineEdit>(*view, "Tipo >=");
    ASSERT_NE(type, nullptr);
    type->setFocus();
    // Typed in lower case on purpose: the capitals must appear in the widget and in the screen's
    // own field.
    QTest::keyClicks(type, "ce");
    EXPECT_EQ(type->text(), "CE");
    EXPECT_EQ(d.text("Tipo"), "CE");
    QTest::keyClick(type, Qt::Key_Tab);
    // Lets pending Qt events run before the grid's model is read.
    QCoreApplication::processEvents();
    // The filter is a lower bound, not a match: from "CE" on, CE01 and CI02 stay and only AB01
    // goes.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString().trimmed(), "CE01");

    grid->setFocus();
    d.focusGrid(0);
    QTest::keyClicks(grid, "1");
    EXPECT_EQ(d.cell(0, "Op"), "1");
    clearLog();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(calls(), QStringList({"tcarpti(CE01|UPD)"}));
    EXPECT_EQ(d.cell(0, "Op"), "");
}

TEST_F(FoldersTest, TheExportConsoleTakesWhatTheClerkTypes) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::qtApp();
    addType("CE01");
    addFolder({"CE01", 7, "VINOS", 0});
    // Shipped, so the console's opening status of Pendiente leaves it out, as does the description
    // filter typed below.
    addFolder({"CE01", 8, "LANAS", 1});
    Registry::instance().intercept("wcexpreportes", [](Args&) {});
    Driver d = Driver::launch("wcexp");
    auto view = viewOf(d);
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    // Two folders are already stored, so zero rows shows that launching reads none of them.
    EXPECT_EQ(grid->model()->rowCount(), 0) << "loaded on demand";
    auto* status = editorOf<QComboBox>(*view, "Status");
    ASSERT_NE(status, nullptr);
    QStringList texts;
    for (int i = 0; i < status->count(); ++i) texts << status->itemText(i);
    EXPECT_EQ(texts, QStringList({"Pendiente", "Embarcada", "Cerrada"}));
    auto* desc = editorOf<QLineEdit>(*view, "Desc ::");
    ASSERT_NE(desc, nullptr);
    desc->setFocus();
    QTest::keyClicks(desc, "vi");
    EXPECT_EQ(d.text("C677"), "VI");
    // Leaving the field is what loads the grid; typing alone only fills C677.
    QTest::keyClick(desc, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 2)).toString().trimmed(), "VINOS");

    grid->setFocus();
    d.focusGrid(0);
    QTest::keyClicks(grid, "r");
    EXPECT_EQ(d.cell(0, "Op"), "R");
    clearLog();
    QTest::keyClick(grid, Qt::Key_Return);
    // The typed "r" was stored as "R", and Return runs it on the current row, passing that
    // folder's type and number.
    EXPECT_EQ(calls(), QStringList({"wcexpreportes(CE01|7)"}));
}

}  // namespace
}  // namespace vuk::folders::test

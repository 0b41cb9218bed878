// The import folder console in its Qt view, offscreen: the clerk types into
// the filters and the option column, and the engine holds what the widgets
// show. It saves a picture under the build directory to look at.

#include "framework/views/view.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "tests/folders/fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtinput.h"

namespace vuk::folders::test {
namespace {

QApplication& app() {
    return vuk::test::qtApp();
}

// The editor a filter's label names.
using vuk::test::editorOf;

TEST_F(FoldersTest, TheConsoleTakesWhatTheClerkTypesInItsWindow) {
    VUK_SKIP_WITHOUT_ENGINE();
    app();
    interceptConsole();
    for (const char* t : {"CE01", "CI02", "CI05"}) addType(t);
    addFolder({"CI02", 4, "ANTERIOR", 0});
    addFolder({"CI05", 12, "TELAS", 0, 1});
    addFolder({"CI05", 13, "MAQUINAS", 2, 1});
    Driver d = Driver::launch("wcimp");
    auto view = vuk::test::shownList(d, true);
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0) << "loaded on demand";

    auto* type = editorOf<QLineEdit>(*view, "Tipo >=");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->text(), "CI02");
    type->setFocus();
    type->selectAll();
    QTest::keyClicks(type, "ci05");
    EXPECT_EQ(type->text(), "CI05");
    EXPECT_EQ(d.text("CarpT"), "CI05");
    QTest::keyClick(type, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.rows(), 1);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString().trimmed(), "12");
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString().trimmed(), "Depósito");

    auto* status = editorOf<QComboBox>(*view, "Status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->currentText(), "Pendiente");
    QStringList texts;
    for (int i = 0; i < status->count(); ++i) texts << status->itemText(i);
    EXPECT_EQ(texts, QStringList({"Borrador", "Pendiente", "Cerrada"}));

    // A code typed in lower case in the option column, and Enter.
    grid->setFocus();
    QCoreApplication::processEvents();
    d.focusGrid(0);
    QTest::keyClicks(grid, "r");
    EXPECT_EQ(d.cell(0, "Op"), "R");
    clearLog();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(calls(), QStringList({"wcimpreportes(CI05|12)"}));

    // F12 shows the debug label; the picture is saved with it.
    QTest::keyClick(grid, Qt::Key_F12);
    QCoreApplication::processEvents();
    auto* debug = view->findChild<QLabel*>("DebugMode");
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->text(), "Debug mode");
    int shown = 0;
    for (auto* b : view->findChildren<QToolButton*>()) shown += b->isVisible();
    EXPECT_EQ(shown, 13);
    EXPECT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wcimp.png")));
}

}  // namespace
}  // namespace vuk::folders::test

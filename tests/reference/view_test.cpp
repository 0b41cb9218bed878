// The geography screens and a picker in the generic list view, offscreen:
// the view draws them from their engines, hands typed keys to the picker's
// type-ahead and Enter to its choice. Pictures are saved to look at.

#include "framework/views/view.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>

#include "tests/reference/geo_fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtapp.h"

namespace vuk::reftest {
namespace {

QApplication& app() {
    return vuk::test::offscreenApp("reference_tests");
}

void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}

using View = GeoTest;

TEST_F(View, TheThreeListsDrawTheirHeaderFiltersGridAndButtons) {
    app();
    locality(1, "MONTEVIDEO");
    const std::pair<const char*, int> screens[] = {
        {"wpaises", 1}, {"wdeparta", 19}, {"wlocalid", 1}};
    for (const auto& [program, rows] : screens) {
        SCOPED_TRACE(program);
        Driver d = Driver::launch(program, 0);
        auto view = vuk::test::shownList(d);
        auto* grid = view->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), rows);
        EXPECT_EQ(view->windowTitle(), d.screen().caption());
        int shown = 0;
        for (auto* b : view->findChildren<QToolButton*>()) shown += b->isVisible();
        EXPECT_EQ(shown, QString(program) == "wdeparta" ? 8 : 7);
        EXPECT_TRUE(view->grab().save(QDir::current().absoluteFilePath(QString(program) + ".png")));
        view.reset();
        closeAllScreens();
    }
}

TEST_F(View, ThePickerSeeksWhatIsTypedAndChoosesOnEnter) {
    app();
    host.script("wseldpto", [](Driver& d) {
        auto view = vuk::test::shownList(d);
        auto* grid = view->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        press(grid, Qt::Key_1, "1");
        press(grid, Qt::Key_4, "4");
        EXPECT_EQ(d.cursor(), 13);  // 14 ROCHA
        EXPECT_EQ(grid->currentIndex().row(), 13);
        EXPECT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wseldpto.png")));
        press(grid, Qt::Key_Return);
        EXPECT_FALSE(d.open());
    });
    Value code = 0;
    call("wseldpto", {code});
    EXPECT_EQ(code, Value(14));
}

}  // namespace
}  // namespace vuk::reftest

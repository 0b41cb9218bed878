// The customer screens drawn offscreen by the generic views; each saves a
// picture under the build directory to look at.

#include "framework/views/view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <tuple>

#include "framework/views/recordview.h"
#include "framework/views/wizardview.h"
#include "tests/customers/fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtapp.h"

namespace vuk::custtest {
namespace {

// The tests of this file call this before anything else, because Qt requires a QApplication to
// exist before the first widget is constructed. They need only the call and drop the reference.
QApplication& app() {
    return vuk::test::offscreenApp("customers_tests");
}

// Compares the drawn view with the screen behind it: the rows through the grid's model, the window
// title against the caption, and the buttons on the screen's own list.
TEST_F(CustomersTest, ListScreensDrawTheirGridsAndButtons) {
    app();
    struct Case {
        const char* program;
        Value arg;
        int rows;
        int buttons;  // shown
    };
    const Case cases[] = {
        {"wdeudores", Value(), 36, 20},
        {"wsocios", Value(), 36, 21},
        {"wtrascli", Value(40), 3, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Driver d = Driver::launch(c.program, c.arg);
        // wdeudores and wsocios stay empty until their filter is left, so the tab has to come
        // before the option code. Rows count from 0, so this marks the second one. No enter()
        // follows, so the code is drawn but not carried out.
        d.tab().option(1, '1');
        auto view = vuk::test::shownList(d);
        auto* grid = view->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), c.rows);
        EXPECT_EQ(view->windowTitle(), d.screen().caption());
        // Hidden buttons stay in the screen's list, so its size would not do; each shown one adds
        // 1.
        int shown = 0;
        for (const Button& b : d.screen().buttons()) shown += b.shown;
        EXPECT_EQ(shown, c.buttons);
        const QString png =
            QDir::current().absoluteFilePath(QString::fromLatin1(c.program) + ".png");
        EXPECT_TRUE(view->grab().save(png));
        // The view is destroyed before the screens are closed, so no widget outlives the screen it
        // draws, and the next program starts with none open.
        view.reset();
        closeAllScreens();
    }
}

TEST_F(CustomersTest, WizardDrawsBothPages) {
    app();
    // Answers pgetkey by writing 9 into its first argument, which is how a called program hands a
    // value back.
    Registry::instance().intercept("pgetkey", [](Args& a) { a[0] = Value(Num(9)); });
    Driver d = Driver::launch("wupdwind");
    d.type("Coddeu", "60").click("Siguiente").type("DispNue", "1500");
    // The driver holds the screen by its base type; the cast gives an empty pointer if the program
    // launched is not a wizard.
    auto view = std::make_unique<WizardView>(std::dynamic_pointer_cast<WizardScreen>(d.ptr()));
    view->show();
    // No event loop runs in a test, so the pending show and layout events are handled here, before
    // the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wupdwind.png")));
}

TEST_F(CustomersTest, RecordScreensDrawTheirFields) {
    app();
    // Clearing comes first: done after the next line, it would drop the puspusu replacement too.
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    // With a row in VUKDEF, tkvukdef opens on it in update mode and has values to draw; on an
    // empty table it would open inserting, with code 0.
    exec(*db,
         "INSERT INTO VUKDEF (codigo, referencia, code_block, largo, may_hide) "
         "VALUES (?, ?, ?, ?, ?)",
         {5, Text(35, u"Nombre del cliente"), Text(200, u"DEUDOR.Nom_deudor"), 30, Text(1)});
    for (auto [program, arg] : std::vector<std::pair<const char*, Value>>{
             {"tdeudor", Value(40)}, {"tsubcli", Value(40)}, {"tkvukdef", Value()}}) {
        SCOPED_TRACE(program);
        Driver d = Driver::launch(program, arg);
        ASSERT_TRUE(d.open());
        auto view = std::make_unique<RecordView>(std::dynamic_pointer_cast<RecordScreen>(d.ptr()));
        view->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(view->windowTitle(), d.screen().caption());
        EXPECT_TRUE(view->grab().save(
            QDir::current().absoluteFilePath(QString::fromLatin1(program) + ".png")));
        view.reset();
        closeAllScreens();
    }
}

// The record screens' menu bar comes from their declaration: the common
// form's, and tkvukdef's "Acciones" without "Panel Id On/Off".
TEST_F(CustomersTest, RecordScreensMenuPadsAreTheirDeclarations) {
    app();
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    const std::tuple<const char*, Value, QStringList> cases[] = {
        {"tdeudor", Value(40), {"Confirmar", "Cerrar", "Eliminar", "Panel Id On/Off"}},
        {"tkvukdef", Value(), {"Confirmar", "Cerrar", "Eliminar"}},
    };
    for (const auto& [program, arg, actions] : cases) {
        SCOPED_TRACE(program);
        Driver d = Driver::launch(program, arg);
        ASSERT_TRUE(d.open());
        auto view = std::make_unique<RecordView>(std::dynamic_pointer_cast<RecordScreen>(d.ptr()));
        auto* bar = view->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        // One list for each pad, in the order of the bar. The empty list is added before the pad's
        // entries are read, so back() is always the current pad's: "&Acciones" fills pads[0].
        std::vector<QStringList> pads;
        QStringList captions;
        for (QAction* pad : bar->actions()) {
            captions << pad->text();
            pads.emplace_back();
            for (QAction* a : pad->menu()->actions()) pads.back() << a->text();
        }
        EXPECT_EQ(captions, QStringList({"&Acciones", "&Ver", "A&yuda"}));
        // Stops the test here if a pad is missing, since the lines below index up to pads[2].
        ASSERT_EQ(pads.size(), 3u);
        EXPECT_EQ(pads[0], actions);
        EXPECT_EQ(pads[1],
                  QStringList({"Primero", "Anterior", "Siguiente", "Ultimo", "Seleccionar"}));
        EXPECT_EQ(pads[2], QStringList({"Contenido"}));
        view.reset();
        closeAllScreens();
    }
}

}  // namespace
}  // namespace vuk::custtest

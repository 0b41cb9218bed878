// The generic record view, offscreen: drawn from the engine's state, keys
// handed to it. It saves pictures under the build directory to look at.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>

#include "framework/views/recordview.h"
#include "tests/framework/frames/record/fixture.h"

namespace vuk::ui::test {
namespace {

// Makes the one QApplication on the first call and never deletes it. Qt keeps references to argc
// and argv for the application's whole life, so both are static and not locals of a call. Each
// test calls this before it builds a widget.
QApplication& app() {
    static int argc = 1;
    static char name[] = "record_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Compares the whole text, case included, and returns the first match or null. The tests use it to
// ask whether a value is on show.
QLineEdit* editorShowing(QWidget& view, const QString& text) {
    for (auto* e : view.findChildren<QLineEdit*>())
        if (e->text() == text) return e;
    return nullptr;
}

TEST_F(RecordTest, TheViewDrawsTheRecordAndTakesItsKeys) {
    app();
    printer(3, "TRES", "HP-LASER DEL FONDO");
    printer(7, "SIETE");
    Driver d = Driver::launch("timpres");
    // The cast gives a null pointer if the launched screen is not a RecordScreen.
    auto view = std::make_unique<RecordView>(std::dynamic_pointer_cast<RecordScreen>(d.ptr()));
    view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->windowTitle(), "Asignación de Impresoras");
    ASSERT_NE(editorShowing(*view, "TRES"), nullptr);
    ASSERT_NE(editorShowing(*view, "HP-LASER DEL FONDO"), nullptr);
    bool mode = false, note = false;
    for (auto* l : view->findChildren<QLabel*>()) {
        // The |= keeps an earlier match, whatever label comes after it.
        mode |= l->text() == "UPD";
        note |= l->text().startsWith("El Nombre Windows debe corresponder");
    }
    EXPECT_TRUE(mode);
    EXPECT_TRUE(note);
    QDir().mkpath("pictures");
    ASSERT_TRUE(view->grab().save(QDir::current().absoluteFilePath("pictures/timpres.png")));

    // F8 goes to the next printer; the view follows.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // sendEvent hands the key to the view before it returns, so an event on the stack will do and
    // no widget needs the focus.
    QCoreApplication::sendEvent(view.get(), &f8);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.text("ImprCod"), "7");
    EXPECT_NE(editorShowing(*view, "SIETE"), nullptr);
    // The menu bar's entries run the screen's commands.
    auto* bar = view->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 3);
    QAction* first = nullptr;
    // Index 1 is the second of the three menus asserted above; "Primero" goes back from printer 7
    // to printer 3.
    for (QAction* a : bar->actions()[1]->menu()->actions())
        if (a->text() == "Primero") first = a;
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(d.text("ImprCod"), "3");
    d.close();
}

TEST_F(RecordTest, TheViewDrawsEverySectionOfTheSystemsScreen) {
    app();
    Driver d = Driver::launch("tsisimp");
    auto view = std::make_unique<RecordView>(std::dynamic_pointer_cast<RecordScreen>(d.ptr()));
    view->show();
    QCoreApplication::processEvents();
    auto boxes = view->findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0]->currentText(), "Circuito de Ventas");
    int prompts = 0;
    // Each tool button named "prompt" adds one, since a true comparison counts as 1.
    for (auto* b : view->findChildren<QToolButton*>()) prompts += b->objectName() == "prompt";
    EXPECT_EQ(prompts, 3);
    QDir().mkpath("pictures");
    ASSERT_TRUE(view->grab().save(QDir::current().absoluteFilePath("pictures/tsisimp.png")));
    d.close();
}

}  // namespace
}  // namespace vuk::ui::test

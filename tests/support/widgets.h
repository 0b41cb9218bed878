#pragma once
// Widget tests: the real Qt view of a screen, offscreen, typed into with
// QTest as a clerk types, read back from the widget and from the engine.
//
//   auto view = vuk::test::View::of(d.ptr());
//   view.click("DocuCantid");            // the clerk clicks into the field
//   view.keys("12");                     // and types, into the focused widget
//   view.key(Qt::Key_Tab);
//   EXPECT_EQ(view.text("DocuCantid"), "12.0000");
//
// A test binary using it links Qt6::Test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <initializer_list>
#include <memory>

#include "framework/frames/screen.h"
#include "framework/views/view.h"
#include "tests/support/qtapp.h"

namespace vuk::test {

inline QApplication& widgetApp() {
    static QApplication* a = [] {
        QApplication* app = &offscreenApp("widget_tests");
        // A letter typed into a list after any pause seeks on its own: the
        // test's steps come faster than a person's.
        QApplication::setKeyboardInputInterval(0);
        return app;
    }();
    return *a;
}

// The pixels a line leaves its text: its width less what its style draws
// round the text (a line's size hint is room for 17 "x" and that) and the
// cursor after it.
inline int textRoom(const QLineEdit* e) {
    return e->width() - (e->sizeHint().width() - 17 * e->fontMetrics().horizontalAdvance(u'x')) - 1;
}
// Whether the line shows `text` whole, not scrolled or cut.
inline bool showsWhole(const QLineEdit* e, const QString& text) {
    return e->fontMetrics().horizontalAdvance(text) <= textRoom(e);
}

class View {
  public:
    // The view the Qt host would open for the screen, shown and active.
    static View of(std::shared_ptr<ui::Screen> s) {
        widgetApp();
        View v;
        v.screen_ = std::move(s);
        v.window_.reset(ui::makeView(v.screen_));
        if (!v.window_) return v;
        v.window_->show();
        v.window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.window_.get()));
        QCoreApplication::processEvents();
        return v;
    }

    QDialog* window() const { return window_.get(); }
    // The window made the active one again (another was over it).
    void activate() {
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        settle();
    }
    ui::Screen& screen() const { return *screen_; }
    // The editor of a field, by the field's variable name.
    QWidget* editor(const QString& field) const {
        return window_ ? window_->findChild<QWidget*>(field) : nullptr;
    }
    QLineEdit* line(const QString& field) const { return qobject_cast<QLineEdit*>(editor(field)); }
    // What the field's editor shows: a line's text, a list's chosen text, a
    // box's "S" or "N", a memo's text.
    QString text(const QString& field) const {
        QWidget* w = editor(field);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        if (auto* c = qobject_cast<QCheckBox*>(w))
            return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
        return {};
    }
    QWidget* focused() const { return QApplication::focusWidget(); }

    // A click into the field's editor, as the clerk's mouse does.
    void click(const QString& field) {
        QWidget* w = editor(field);
        ASSERT_NE(w, nullptr) << field.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        settle();
    }
    // A click on a command button, by the button's name.
    void press(const QString& name) {
        QToolButton* b = button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    // Typed into the focused widget, a key for each character (accented
    // letters as a keyboard's dead keys deliver them: a key with its text).
    void keys(const QString& text) {
        for (QChar c : text) {
            ASSERT_NE(focused(), nullptr);
            if (c.unicode() < 128 && c.unicode() >= 32)
                QTest::keyClick(focused(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), k, mods);
        settle();
    }
    // The command button of that name, null when the window has none shown.
    QToolButton* button(const QString& name) const {
        for (auto* t : window_->findChildren<QToolButton*>())
            if (t->accessibleName() == name && t->isVisible()) return t;
        return nullptr;
    }
    // Tab pressed until the focus stands on the command button `name`, as
    // a clerk tabs through what is left of the screen; false when it never
    // comes (a field refused to be left, or the button is not in the way).
    bool tabTo(const QString& name, int most = 60) { return tabUntil(button(name), most); }
    // Tab pressed until the focus stands on the field's editor; false when
    // it never comes.
    bool tabToField(const QString& field, int most = 40) { return tabUntil(editor(field), most); }
    // Each text typed over the focused field and the field left with Tab,
    // one field after the other ("": left as it stands).
    void tabThrough(std::initializer_list<const char*> texts) {
        for (const char* t : texts) {
            if (*t) retype(QString::fromUtf8(t));
            key(Qt::Key_Tab);
        }
    }
    // A line confirmed with Alt+C, then Tab through what is left to the
    // button `name` and Space on it: the clerk's way to a command button.
    bool confirmThenPress(const QString& name) {
        key(Qt::Key_C, Qt::AltModifier);
        if (!tabTo(name)) return false;
        key(Qt::Key_Space);
        return true;
    }
    // Select-all, then the text typed over it.
    void retype(const QString& text) {
        key(Qt::Key_A, Qt::ControlModifier);
        keys(text);
    }
    // Clicked into, typed over (an empty text: rubbed out) and left with
    // Tab: a field filled in.
    void fill(const QString& field, const QString& text) {
        click(field);
        retype(text);
        if (text.isEmpty()) key(Qt::Key_Backspace);
        key(Qt::Key_Tab);
    }
    // A box clicked until it shows the state wanted.
    void tick(const QString& field, bool on = true) {
        auto* box = qobject_cast<QCheckBox*>(editor(field));
        ASSERT_NE(box, nullptr) << field.toStdString();
        if (box->isChecked() != on) click(field);
        EXPECT_EQ(box->isChecked(), on) << field.toStdString();
    }
    // A list's item chosen from the keyboard: the list takes the focus and
    // the arrows step to the item's text.
    void choose(const QString& field, const QString& item) {
        auto* box = qobject_cast<QComboBox*>(editor(field));
        ASSERT_NE(box, nullptr) << field.toStdString();
        box->setFocus();
        settle();
        const int at = box->findText(item);
        ASSERT_GE(at, 0) << item.toStdString();
        for (int i = 0; i < box->count() && box->currentIndex() < at; ++i) key(Qt::Key_Down);
        for (int i = 0; i < box->count() && box->currentIndex() > at; ++i) key(Qt::Key_Up);
        EXPECT_EQ(box->currentText(), item);
    }
    // What the frame's timers left to do.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    ~View() {
        if (window_) window_->hide();
    }
    View() = default;
    View(View&&) = default;
    View& operator=(View&&) = default;

  private:
    bool tabUntil(const QWidget* target, int most) {
        for (int i = 0; target && focused() && i < most && focused() != target; ++i) {
            const QWidget* was = focused();
            key(Qt::Key_Tab);
            if (focused() == was) return false;
        }
        return target && focused() == target;
    }

    std::shared_ptr<ui::Screen> screen_;
    std::unique_ptr<QDialog> window_;
};

}  // namespace vuk::test

#pragma once
// A person's hands on the Qt views, offscreen: the application the widgets
// need, keys pressed into the widget that has them and clicks of the left
// button, each sent as the events a desktop sends.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include "tests/support/qtapp.h"

namespace vuk::test {

// The one application of a test program (never destroyed: Qt's own exit
// routines run after static destructors).
inline QApplication& qtApp() {
    return offscreenApp("vuk_tests");
}

// The editor beside a label's text: what the clerk reads to find a field.
template <class W = QLineEdit>
W* editorOf(QWidget& view, const QString& label) {
    for (auto* l : view.findChildren<QLabel*>())
        if (l->text() == label) return qobject_cast<W*>(l->buddy());
    return nullptr;
}

inline void pressKey(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &up);
}

// Each character as its key, the way a keyboard types it.
inline void typeKeys(QWidget* w, const QString& text) {
    for (QChar c : text) pressKey(w, c.toUpper().unicode(), QString(c));
}

// A press and a release of the left button at a point (the middle unless given).
inline void clickAt(QWidget* w, QPoint at = {}) {
    if (at.isNull()) at = w->rect().center();
    const QPointF local(at), global(w->mapToGlobal(at));
    QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
    QCoreApplication::processEvents();
}

}  // namespace vuk::test

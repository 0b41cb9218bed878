#pragma once
// A list screen's own Qt window over a driven engine, shown offscreen as
// the clerk sees it, and what its menu bar offers.

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStringList>
#include <memory>

#include "framework/frames/driver.h"
#include "framework/frames/list.h"
#include "framework/views/view.h"

namespace vuk::test {

// The window shown and its events run; with `active` it is also the active
// window, as when the clerk has just opened it.
inline std::unique_ptr<ui::ListView> listWindow(ui::Driver& d, bool active = false) {
    auto view = std::make_unique<ui::ListView>(std::dynamic_pointer_cast<ui::ListScreen>(d.ptr()));
    view->show();
    if (active) {
        view->activateWindow();
        QApplication::setActiveWindow(view.get());
    }
    QCoreApplication::processEvents();
    return view;
}

}  // namespace vuk::test

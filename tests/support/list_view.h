#pragma once
// The Qt view of a list screen a driver runs, as the host opens it: shown,
// and its first events processed, so a test reads what it draws.

#include <QCoreApplication>
#include <memory>

#include "framework/frames/driver.h"
#include "framework/views/view.h"

namespace vuk::test {

inline std::unique_ptr<ui::ListView> shownList(const ui::Driver& d) {
    auto view = std::make_unique<ui::ListView>(std::dynamic_pointer_cast<ui::ListScreen>(d.ptr()));
    view->show();
    QCoreApplication::processEvents();
    return view;
}

}  // namespace vuk::test

#pragma once
// The one application object the painting tests need for fonts.

#include <QApplication>

namespace vuk::test {

inline QApplication& printApp() {
    static int argc = 1;
    static char name[] = "print_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own exit routines run after static destructors.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

}  // namespace vuk::test

#pragma once
// The one application of a test program, offscreen unless the environment
// names a platform: made at its first use unless main() or another fixture
// made it already (a second one breaks Qt), and never destroyed (Qt's own
// exit routines run after static destructors).

#include <QApplication>
#include <QByteArray>

namespace vuk::test {

inline QApplication& offscreenApp(const char* name) {
    static QApplication* a = [name] {
        if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return running;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QByteArray program(name);
        static int argc = 1;
        static char* argv[] = {program.data(), nullptr};
        return new QApplication(argc, argv);
    }();
    return *a;
}

}  // namespace vuk::test

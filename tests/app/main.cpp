// The main window's tests need a QApplication (offscreen under ctest).
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/scratch_temp.h"

int main(int argc, char** argv) {
    // Static: gone after every static a test made, the databases among them.
    static const vuk::test::ScratchTempDir scratch;
    vuk::test::keepSettingsIn(scratch);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

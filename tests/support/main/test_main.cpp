// Every test program's main: its tests run with a temporary directory of
// their own, removed when the program ends.

#include <gtest/gtest.h>

#include "tests/support/scratch_temp.h"

int main(int argc, char** argv) {
    // Static: gone after every static a test made, the databases among them.
    static const vuk::test::ScratchTempDir scratch;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Every test program's main: its tests run with a temporary directory of
// their own, removed when the program ends, and each test with one of its
// own below it, removed when the test ends.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/scratch_temp.h"

namespace {

class TestTempDirs : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        dir_ = std::make_unique<vuk::test::ScratchTempDir>(QStringLiteral("t-XXXXXX"));
    }
    void OnTestEnd(const ::testing::TestInfo&) override { dir_.reset(); }
    std::unique_ptr<vuk::test::ScratchTempDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
    // Static: gone after every static a test made, the databases among them.
    static const vuk::test::ScratchTempDir scratch;
    qputenv("VUK_TEST_RUN_TMP", QFile::encodeName(scratch.path()));
    vuk::test::keepSettingsIn(scratch);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestTempDirs);
    return RUN_ALL_TESTS();
}

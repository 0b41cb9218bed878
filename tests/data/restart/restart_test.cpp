// The PostgreSQL server restarted between two actions of one workstation:
// the second action, after the one message, works; a transaction that was
// open across the restart is lost.

#include <gtest/gtest.h>

#include <QProcess>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

class RestartTest : public DataTest {
  protected:
    void SetUp() override {
        if (!vuk::test::usingPg()) GTEST_SKIP() << "a server to restart";
        if (qEnvironmentVariableIsEmpty("VUK_TEST_PG_RESTART"))
            GTEST_SKIP() << "VUK_TEST_PG_RESTART names no command that restarts the server";
        DataTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db->setNotice([this](const QString& line) { notices.push_back(line); });
    }
    // The test script's own server, stopped and started again.
    static void restartServer() {
        ASSERT_EQ(QProcess::execute(qEnvironmentVariable("VUK_TEST_PG_RESTART"), {}), 0);
    }
    Statement& insertStatement() {
        return db->prepare("dt.ins",
                           "INSERT INTO [DTART] ([DArCod], [DArNom], [DArImp]) VALUES (?, ?, ?)");
    }
    std::vector<QString> notices;
};

TEST_F(RestartTest, TheActionAfterARestartWorksAfterOneMessage) {
    ASSERT_EQ(insert(*db, 1, "uno"), kRow);
    ASSERT_NO_FATAL_FAILURE(restartServer());
    EXPECT_EQ(insert(*db, 2, "dos"), kRow);
    EXPECT_EQ(notices,
              std::vector<QString>{QString::fromUtf8(kConnectionLost) + "; se volvió a conectar"});
    EXPECT_EQ(codes(*db), (std::vector<int>{1, 2}));

    // Across a second restart, a transaction that was open is lost whole.
    ASSERT_TRUE(db->begin());
    ASSERT_EQ(insert(*db, 3), kRow);
    ASSERT_NO_FATAL_FAILURE(restartServer());
    EXPECT_EQ(insertStatement().bindAll({4, Text(30), Num(0)}).execute(), kFailed);
    EXPECT_EQ(insertStatement().lastError(), QString::fromUtf8(kTransactionLost));
    EXPECT_FALSE(db->commit());
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(codes(*db), (std::vector<int>{1, 2}));
    EXPECT_EQ(insert(*db, 5), kRow);
    EXPECT_EQ(codes(*second()), (std::vector<int>{1, 2, 5}));
}

// A report's read runs beside the program's connection: after a restart
// it runs again on new connections, after the one message.
TEST_F(RestartTest, AReadToItsEndAfterARestartWorksAfterOneMessage) {
    for (int k = 1; k <= 300; ++k) ASSERT_EQ(insert(*db, k), kRow);
    Statement& s =
        db->prepare("dt.all", "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) ORDER BY [DArCod]");
    s.setFetchSize(50).setReadsToEnd();
    const auto count = [&s] {
        int n = 0;
        for (int r = s.fetchFirst(); r == kRow; r = s.fetchNext()) ++n;
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        return n;
    };
    ASSERT_EQ(count(), 300);
    ASSERT_NO_FATAL_FAILURE(restartServer());
    EXPECT_EQ(count(), 300);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(count(), 300);
}

}  // namespace
}  // namespace vuk::data::testing

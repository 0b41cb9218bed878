// A connection lost under a running workstation: said once, made again with
// the named statements prepared again; a transaction that was open is
// reported lost and nothing of it is replayed.

#include <gtest/gtest.h>

#include <QFile>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

const QString kMadeAgain = QString::fromUtf8(kConnectionLost) + "; se volvió a conectar";

class ConnectionTest : public DataTest {
  protected:
    void fill() override {
        db->setNotice([this](const QString& line) { notices.push_back(line); });
    }

    // The server ends this workstation's connection, as a restart does (an
    // administrator ends its server process and waits until it is gone).
    void endConnection() {
        std::vector<QStringList> pid;
        ASSERT_TRUE(db->queryRaw("SELECT pg_backend_pid()", &pid));
        auto admin = second();
        ASSERT_TRUE(admin);
        std::vector<QStringList> done;
        ASSERT_TRUE(admin->queryRaw(
            QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid.at(0).at(0)), &done))
            << admin->lastError().toStdString();
        ASSERT_EQ(done.at(0).at(0), "t");
    }
    QString file() const { return url.mid(7); }

    std::vector<QString> notices;
};

TEST_F(ConnectionTest, LostBetweenTwoActionsIsSaidOnceAndTheNextActionWorks) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "a server connection";
    ASSERT_EQ(insert(*db, 1, "uno"), kRow);
    EXPECT_EQ(codes(*db), std::vector<int>{1});
    ASSERT_NO_FATAL_FAILURE(endConnection());

    // A read runs again on the new connection, its statement prepared there.
    EXPECT_EQ(codes(*db), std::vector<int>{1});
    EXPECT_EQ(notices, std::vector<QString>{kMadeAgain});
    EXPECT_EQ(db->connectionNumber(), 2);
    EXPECT_EQ(insert(*db, 2, "dos"), kRow);
    EXPECT_EQ(lockRead(*db, 2), kRow);
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(codes(*db), (std::vector<int>{1, 2}));
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ConnectionTest, AnOpenTransactionIsLostNeverReplayed) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "a server connection";
    ASSERT_EQ(insert(*db, 1), kRow);
    ASSERT_TRUE(db->begin());
    ASSERT_EQ(insert(*db, 2), kRow);
    ASSERT_NO_FATAL_FAILURE(endConnection());

    // Nothing more runs in it: a write now would commit alone.
    Statement& ins = db->prepare(
        "dt.ins", "INSERT INTO [DTART] ([DArCod], [DArNom], [DArImp]) VALUES (?, ?, ?)");
    EXPECT_EQ(ins.bindAll({3, Text(30), Num(0)}).execute(), kFailed);
    EXPECT_EQ(ins.lastError(), QString::fromUtf8(kTransactionLost));
    EXPECT_EQ(notices, std::vector<QString>{kMadeAgain});
    EXPECT_TRUE(db->transactionLost());
    {
        Transaction nested(*db);
        EXPECT_FALSE(nested.commit());
    }
    EXPECT_EQ(lockRead(*db, 1), kFailed);
    EXPECT_FALSE(db->commit());
    EXPECT_EQ(db->lastError(), QString::fromUtf8(kTransactionLost));
    EXPECT_FALSE(db->inTransaction());

    // The next action works; the lost rows are nowhere.
    EXPECT_EQ(codes(*db), std::vector<int>{1});
    EXPECT_EQ(insert(*db, 4), kRow);
    EXPECT_EQ(codes(*second()), (std::vector<int>{1, 4}));
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ConnectionTest, ARollbackForgetsTheLostTransaction) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "a server connection";
    ASSERT_EQ(lockRead(*db, 1), kNoMoreRows);  // opens one
    ASSERT_NO_FATAL_FAILURE(endConnection());
    EXPECT_TRUE(db->checkConnection());
    EXPECT_TRUE(db->transactionLost());
    db->rollback();
    EXPECT_FALSE(db->transactionLost());
    EXPECT_EQ(insert(*db, 1), kRow);
    EXPECT_EQ(codes(*second()), std::vector<int>{1});
}

TEST_F(ConnectionTest, ADatabaseFileGoneIsSaidAndFoundAgainWhenItIsBack) {
    if (db->engine() != Engine::SQLite) GTEST_SKIP() << "a database file";
    ASSERT_EQ(insert(*db, 1), kRow);
    const QString away = file() + ".fuera";
    ASSERT_TRUE(QFile::rename(file(), away));

    Statement& ins = db->prepare(
        "dt.ins", "INSERT INTO [DTART] ([DArCod], [DArNom], [DArImp]) VALUES (?, ?, ?)");
    EXPECT_EQ(ins.bindAll({2, Text(30), Num(0)}).execute(), kFailed);
    EXPECT_TRUE(ins.lastError().startsWith(QString::fromUtf8(kConnectionLost)))
        << ins.lastError().toStdString();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].startsWith(QString::fromUtf8(kConnectionLost) + ": no se encuentra"))
        << notices[0].toStdString();
    // Not made again empty in its place.
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_FALSE(db->checkConnection());
    EXPECT_EQ(notices.size(), 1u);

    ASSERT_TRUE(QFile::rename(away, file()));
    EXPECT_EQ(codes(*db), std::vector<int>{1});
    EXPECT_EQ(notices.back(), "Se restableció la conexión con la base de datos");
    EXPECT_EQ(insert(*db, 2), kRow);
    EXPECT_EQ(codes(*second()), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace vuk::data::testing

// Transactions and update locks, with two connections acting as two
// workstations on the same database.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <thread>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

using TransactionTest = DataTest;

TEST_F(TransactionTest, HeldRowAnswers103AtOnceAndIsFreeAfterCommit) {
    insert(*db, 1, "uno");
    insert(*db, 2, "dos");
    auto b = second();
    ASSERT_TRUE(b);

    EXPECT_FALSE(db->inTransaction());
    ASSERT_EQ(lockRead(*db, 1), kRow) << db->find("dt.lock")->lastError().toStdString();
    EXPECT_TRUE(db->inTransaction());  // the lock read opened it

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(lockRead(*b, 1), kHeld);
    EXPECT_LT(clock.elapsed(), 1000);  // no waiting for the other workstation
    EXPECT_FALSE(b->inTransaction());
    // Reads without lock see the row.
    EXPECT_EQ(codes(*b), (std::vector<int>{1, 2}));

    // Inside an open transaction the held row leaves the rest of it alive.
    // (SQLite has one write lock for the whole file: while the first
    // workstation holds it, the second cannot open a transaction at all.)
    if (db->engine() == Engine::PostgreSQL) {
        ASSERT_TRUE(b->begin());
        EXPECT_EQ(insert(*b, 3), kRow);
        EXPECT_EQ(lockRead(*b, 1), kHeld);
        EXPECT_EQ(lockRead(*b, 2), kRow);  // rows are locked one by one
        EXPECT_EQ(insert(*b, 4), kRow);
        ASSERT_TRUE(b->commit()) << b->lastError().toStdString();
        EXPECT_EQ(codes(*db), (std::vector<int>{1, 2, 3, 4}));
    }

    ASSERT_TRUE(db->commit());
    EXPECT_FALSE(db->inTransaction());
    ASSERT_EQ(lockRead(*b, 1), kRow);
    EXPECT_EQ(b->find("dt.lock")->str(1), "uno");
    EXPECT_EQ(lockRead(*db, 1), kHeld);
    ASSERT_TRUE(b->commit());
    EXPECT_EQ(lockRead(*db, 1), kRow);
    db->rollback();
}

TEST_F(TransactionTest, DuplicateInsideTransactionKeepsTheOtherWrites) {
    insert(*db, 1);
    ASSERT_TRUE(db->begin());
    EXPECT_EQ(insert(*db, 2), kRow);
    EXPECT_EQ(insert(*db, 1), kDuplicate);
    EXPECT_EQ(insert(*db, 2), kDuplicate);
    EXPECT_EQ(insert(*db, 3), kRow);
    EXPECT_TRUE(db->commit()) << db->lastError().toStdString();
    auto b = second();
    EXPECT_EQ(codes(*b), (std::vector<int>{1, 2, 3}));
}

TEST_F(TransactionTest, WritesCommitAtOnceOutsideATransactionAndWithItInside) {
    auto b = second();
    insert(*db, 1);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(codes(*b), (std::vector<int>{1}));

    ASSERT_TRUE(db->begin());
    insert(*db, 2);
    EXPECT_EQ(codes(*b), (std::vector<int>{1}));
    EXPECT_EQ(codes(*db), (std::vector<int>{1, 2}));
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(codes(*b), (std::vector<int>{1, 2}));

    // A key read left open holds nothing: the other workstation's next
    // write is seen at once.
    Statement& key =
        b->prepare("dt.key", "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) WHERE [DArCod] = ?");
    ASSERT_EQ(key.bind(0, 1).fetchFirst(), kRow);
    insert(*db, 9);
    EXPECT_EQ(codes(*b), (std::vector<int>{1, 2, 9}));

    ASSERT_TRUE(db->begin());
    insert(*db, 3);
    db->rollback();
    EXPECT_EQ(codes(*b), (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(codes(*db), (std::vector<int>{1, 2, 9}));
}

TEST_F(TransactionTest, BusinessOperationIsAllOrNothing) {
    insert(*db, 1);
    {
        Transaction tx(*db);
        EXPECT_FALSE(tx.joined());
        EXPECT_TRUE(db->inTransaction());
        EXPECT_EQ(insert(*db, 2), kRow);
        EXPECT_EQ(insert(*db, 3), kRow);
        // Its guard fails (the key exists): it ends without committing.
        EXPECT_EQ(insert(*db, 1), kDuplicate);
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(codes(*db), (std::vector<int>{1}));
    {
        Transaction tx(*db);
        insert(*db, 2);
        insert(*db, 3);
        EXPECT_TRUE(tx.commit());
    }
    EXPECT_EQ(codes(*second()), (std::vector<int>{1, 2, 3}));
}

TEST_F(TransactionTest, NestedOperationRollsBackOnlyItsOwnPart) {
    ASSERT_TRUE(db->begin());
    insert(*db, 1);
    {
        Transaction inner(*db);
        EXPECT_TRUE(inner.joined());
        insert(*db, 2);
        {
            Transaction innermost(*db);
            EXPECT_TRUE(innermost.joined());
            insert(*db, 3);
            EXPECT_TRUE(innermost.commit());
        }
    }
    EXPECT_TRUE(db->inTransaction());
    {
        Transaction kept(*db);
        insert(*db, 4);
        EXPECT_TRUE(kept.commit());
    }
    insert(*db, 5);
    ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    EXPECT_EQ(codes(*second()), (std::vector<int>{1, 4, 5}));
}

// A statement failing inside a nested operation: on PostgreSQL only the
// savepoint can save the outer transaction.
TEST_F(TransactionTest, FailureInsideNestedOperationLeavesTheOuterOne) {
    ASSERT_TRUE(db->begin());
    insert(*db, 1);
    {
        Transaction inner(*db);
        insert(*db, 2);
        // Division by zero: an error on PostgreSQL, NULL on SQLite.
        Statement& bad = db->prepare("dt.bad", "SELECT [DArCod] / ? FROM [DTART] WITH (NOLOCK)");
        const int r = bad.bind(0, 0).fetchFirst();
        if (db->engine() == Engine::PostgreSQL) {
            EXPECT_EQ(r, kFailed);
        }
    }
    insert(*db, 3);
    ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    EXPECT_EQ(codes(*db), (std::vector<int>{1, 3}));
}

// Another workstation commits while this one still has a result open: the
// lock read takes the newest state, not a "held" answer.
TEST_F(TransactionTest, OpenReadDoesNotBlockALaterLock) {
    for (int k = 1; k <= 5; ++k) insert(*db, k);
    auto b = second();
    Statement& grid =
        db->prepare("dt.nav", "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) ORDER BY [DArCod]");
    grid.setFetchSize(2);
    ASSERT_EQ(grid.fetchFirst(), kRow);
    insert(*b, 6);
    ASSERT_EQ(lockRead(*db, 6), kRow) << db->find("dt.lock")->lastError().toStdString();
    EXPECT_EQ(db->find("dt.lock")->integer(0), 6);
    // The open result keeps going.
    std::vector<int> seen{int(grid.integer(0))};
    while (grid.fetchNext() == kRow) seen.push_back(int(grid.integer(0)));
    EXPECT_EQ(grid.status(), kNoMoreRows);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(db->commit());
}

// The open result stands on its first row or on a later one when the lock
// read needs the newest state of the file: the row being read keeps its
// values, and the rows after it still come, in order.
TEST_F(TransactionTest, ALockReadKeepsTheRowBeingReadOfAnOpenResult) {
    for (int k = 1; k <= 5; ++k) insert(*db, k, QStringLiteral("n%1").arg(k));
    auto b = second();
    Statement& grid = db->prepare(
        "dt.open", "SELECT [DArCod], [DArNom] FROM [DTART] WITH (NOLOCK) ORDER BY [DArCod]");
    for (const int at : {1, 3, 5}) {
        SCOPED_TRACE(at);
        ASSERT_EQ(grid.fetchFirst(), kRow);
        for (int k = 1; k < at; ++k) ASSERT_EQ(grid.fetchNext(), kRow);
        ASSERT_EQ(insert(*b, 10 + at), kRow);
        ASSERT_EQ(lockRead(*db, 10 + at), kRow) << db->find("dt.lock")->lastError().toStdString();
        EXPECT_EQ(grid.integer(0), at);
        EXPECT_EQ(grid.str(1), QStringLiteral("n%1").arg(at));
        std::vector<int> rest;
        while (grid.fetchNext() == kRow) rest.push_back(int(grid.integer(0)));
        EXPECT_EQ(grid.status(), kNoMoreRows) << grid.lastError().toStdString();
        std::vector<int> expected;
        for (int k = at + 1; k <= 5; ++k) expected.push_back(k);
        // Rows written since may follow the ones the result had.
        ASSERT_GE(rest.size(), expected.size());
        EXPECT_EQ(std::vector<int>(rest.begin(), rest.begin() + ptrdiff_t(expected.size())),
                  expected);
        ASSERT_TRUE(db->commit());
    }
}

// A read in blocks outside a transaction: a write made while it is open
// commits at once for the other workstations, the read keeps every row it
// had to give, and once it has ended, by its last row, by close() or after
// the write, nothing is held: another workstation may change the table.
TEST_F(TransactionTest, BlockReadOutsideATransactionHoldsNothingOnceEnded) {
    for (int k = 1; k <= 7; ++k) insert(*db, k);
    auto b = second();
    Statement& grid =
        db->prepare("dt.blocks", "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) ORDER BY [DArCod]");
    grid.setFetchSize(2);
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7};
    struct Case {
        const char* how;
        std::vector<int> seen;
    };
    const Case cases[] = {{"read to its end", all}, {"closed", {1, 2, 3}}, {"written to", all}};
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<int> seen;
        for (int r = grid.fetchFirst(); r == kRow; r = grid.fetchNext()) {
            seen.push_back(int(grid.integer(0)));
            if (seen.size() == 3 && c.seen.size() == 3) {
                grid.close();
                break;
            }
            if (seen.size() == 3 && std::string(c.how) == "written to") {
                ASSERT_EQ(insert(*db, 50), kRow);
                EXPECT_EQ(codes(*b).back(), 50);  // committed at once
            }
        }
        EXPECT_NE(grid.status(), kFailed) << grid.lastError().toStdString();
        // SQLite may show a read under way what its own connection wrote.
        ASSERT_GE(seen.size(), c.seen.size());
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + c.seen.size()), c.seen);
        EXPECT_TRUE(
            b->execRaw(QStringLiteral("ALTER TABLE DTART ADD COLUMN DArX%1 INTEGER").arg(++column)))
            << b->lastError().toStdString();
    }
    if (db->engine() != Engine::PostgreSQL) return;
    // A statement that fails while the read is open ends the read with an
    // error, never with rows silently missing; the next read is whole.
    ASSERT_EQ(grid.fetchFirst(), kRow);
    Statement& bad = db->prepare("dt.bad0", "SELECT [DArCod] / ? FROM [DTART] WITH (NOLOCK)");
    EXPECT_EQ(bad.bind(0, 0).fetchFirst(), kFailed);
    int r = kRow;
    for (int guard = 0; r == kRow && guard < 20; ++guard) r = grid.fetchNext();
    EXPECT_EQ(r, kFailed);
    int n = 0;
    for (r = grid.fetchFirst(); r == kRow; r = grid.fetchNext()) ++n;
    EXPECT_EQ(r, kNoMoreRows) << grid.lastError().toStdString();
    EXPECT_EQ(n, 8);
}

// A plain write on what another workstation holds waits a moment, then gives
// up with a message that names the row instead of hanging the screen.
TEST_F(TransactionTest, WriteOnHeldDataGivesUpWithAMessage) {
    insert(*db, 1);
    auto b = second();
    ASSERT_EQ(lockRead(*db, 1), kRow);
    Statement& upd = b->prepare("dt.upd1", "UPDATE [DTART] SET [DArTip]=?  WHERE [DArCod] = ?");
    EXPECT_EQ(upd.bindAll({3, 1}).execute(), kFailed);
    // Named as a waiting lock read names it, on both engines.
    EXPECT_EQ(upd.lastError(),
              "Registro reservado por otro (DTART 1); intente de nuevo en unos "
              "momentos");
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(upd.bindAll({3, 1}).execute(), kRow) << upd.lastError().toStdString();
}

// The short internal locks of a business operation (a number series) wait
// for another workstation a bounded time, then name the busy row; a
// person's key read still answers 103 at once.
TEST_F(TransactionTest, AnInternalLockWaitsThenNamesTheBusyRow) {
    insert(*db, 1, "uno");
    auto b = second();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->setLockWait(200));
    Statement& series = b->prepare("dt.series",
                                   "SELECT [DArCod], [DArNom] FROM [DTART] WITH (UPDLOCK) "
                                   "WHERE [DArCod] = ?")
                            .waitForLock();
    ASSERT_EQ(lockRead(*db, 1), kRow);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(lockRead(*b, 1), kHeld);
    EXPECT_LT(clock.elapsed(), 150);
    clock.restart();
    EXPECT_EQ(series.bind(0, 1).fetchFirst(), kFailed);
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_EQ(series.lastError(),
              "Registro reservado por otro (DTART 1); intente de nuevo en unos momentos");
    EXPECT_EQ(b->lastError(), series.lastError());
    EXPECT_FALSE(b->inTransaction());

    // Released while it waits: it reads the row as the other one left it.
    Statement& rename = db->prepare("dt.ren", "UPDATE [DTART] SET [DArNom] = ? WHERE [DArCod] = 1");
    ASSERT_EQ(rename.bind(0, Text(30, u"nuevo")).execute(), kRow);
    ASSERT_TRUE(b->setLockWait(20000));
    std::atomic<bool> started{false};
    int got = kFailed;
    QString name;
    std::thread waiter([&] {
        started = true;
        got = series.bind(0, 1).fetchFirst();
        if (got == kRow) name = series.str(1);
    });
    while (!started) std::this_thread::yield();
    if (db->engine() == Engine::PostgreSQL) {
        // Until the server shows it waiting for the lock.
        auto watch = second();
        std::vector<QStringList> rows;
        clock.restart();
        do {
            ASSERT_TRUE(
                watch->queryRaw("SELECT count(*) FROM pg_stat_activity WHERE "
                                "wait_event_type = 'Lock' AND datname = current_database()",
                                &rows));
        } while (rows.at(0).at(0) == "0" && clock.elapsed() < 10000);
        EXPECT_EQ(rows.at(0).at(0), "1");
    }
    ASSERT_TRUE(db->commit());
    waiter.join();
    EXPECT_EQ(got, kRow) << series.lastError().toStdString();
    EXPECT_EQ(name, "nuevo");
    ASSERT_TRUE(b->commit());
}

}  // namespace
}  // namespace vuk::data::testing

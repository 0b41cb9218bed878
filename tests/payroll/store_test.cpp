// The payroll writers on both engines, as two workstations use them: a run
// deleted with its movements all or nothing and once, and the run's lock
// judged again under lock by every write.

#include "payroll/store.h"

#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {
namespace {

class StoreTest : public PayrollTest {
  protected:
    void fill() override {
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
        addRun("LI", kRun);
        addPerson(1, "PEREZ");
        addItem(10, "SUELDO", "HAB");
        addMovement("LI", kRun, 1, 10, "100.00");
        addMovement("LI", kRun, 1, 11, "5.00");
    }
    void TearDown() override {
        setWriteFault({});
        PayrollTest::TearDown();
    }
    int movements() { return count("LIQMOV", "Liq_tipo = 'LI'"); }
    int runs() { return count("LITIFE", "Liq_tipo = 'LI'"); }
    std::unique_ptr<data::Database> other;
};

TEST_F(StoreTest, ARunGoesWithItsMovementsAllOrNothingAndOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString error;
    setWriteFault([](const QString& step) { return step != "payroll_run_delete"; });
    EXPECT_FALSE(deleteRun(*db, "LI ", kRun, kToday, &error));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(movements(), 2);
    setWriteFault({});
    ASSERT_TRUE(deleteRun(*db, "LI ", kRun, kToday, &error)) << error.toStdString();
    EXPECT_EQ(runs(), 0);
    EXPECT_EQ(movements(), 0);
    // The other workstation deleting the same run finds it gone.
    EXPECT_FALSE(deleteRun(*other, "LI ", kRun, kToday, &error));
    EXPECT_EQ(error, "No existe la liquidación");
}

TEST_F(StoreTest, ARunHeldElsewhereIsWaitedForThenNamed) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString error;
    ASSERT_TRUE(setRunLock(*db, "LI ", kRun, Date(), &error));
    // Held by a transaction of this workstation: the other waits, then says so.
    db->begin();
    auto& hold =
        db->prepare("hold", "SELECT Liq_tipo FROM LITIFE WITH (UPDLOCK) WHERE Liq_tipo = 'LI'");
    ASSERT_EQ(hold.fetchFirst(), data::kRow);
    hold.close();
    EXPECT_FALSE(deleteRun(*other, "LI ", kRun, kToday, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(runs(), 1);
    ASSERT_TRUE(deleteRun(*other, "LI ", kRun, kToday, &error)) << error.toStdString();
    EXPECT_EQ(runs(), 0);
}

TEST_F(StoreTest, EveryWriteJudgesTheLockStoredNow) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString error;
    const MovementKey k{"LI ", kRun, 1, 10};
    // Locked from tomorrow at the other workstation: still written today.
    ASSERT_TRUE(setRunLock(*other, "LI ", kRun, kToday.addDays(1), &error));
    ASSERT_TRUE(saveMovement(*db, k, Num(1), *Num::parse(u"12.34", 2), kToday, &error))
        << error.toStdString();
    EXPECT_EQ(scalar("SELECT LiqMovImp FROM LIQMOV WHERE Cod_per = 1 AND Cod_hade = 10").left(5),
              "12.34");
    // Locked from today: the movement, its deletion and the run's are refused.
    ASSERT_TRUE(setRunLock(*other, "LI ", kRun, kToday, &error));
    EXPECT_FALSE(saveMovement(*db, {"LI ", kRun, 1, 12}, Num(1), Num(3), kToday, &error));
    EXPECT_EQ(error, "El bloqueo no permite la operación");
    EXPECT_FALSE(deleteMovement(*db, k, kToday, &error));
    EXPECT_EQ(error, "El bloqueo no permite la operación");
    EXPECT_FALSE(deleteRun(*db, "LI ", kRun, kToday, &error));
    EXPECT_EQ(error, "El bloqueo no permite la operación");
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(movements(), 2);
    // Cleared again: the lock no longer stands in the way.
    ASSERT_TRUE(setRunLock(*other, "LI ", kRun, Date(), &error));
    EXPECT_TRUE(deleteMovement(*db, k, kToday, &error)) << error.toStdString();
    EXPECT_EQ(movements(), 1);
}

TEST_F(StoreTest, DeletingFromTheConsoleAfterTheRunWasLockedElsewhere) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"tlitifebloqueo"});
    menuAnswers("wolimenu", {8});
    Driver d = Driver::launch("wtraliq");
    d.key(Key::F5);
    ASSERT_EQ(d.rows(), 1);
    // Option 30 at the other workstation after this console loaded.
    QString error;
    ASSERT_TRUE(setRunLock(*other, "LI ", kRun, kToday, &error));
    svc.boxAnswers = {kAnswerYes};
    d.key(Key::F3);
    EXPECT_EQ(errors(), QStringList{"El bloqueo no permite la operación"});
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(movements(), 2);
    // Unlocked again and asked: deleted, and the console reloads.
    // Locked now, the run has left the unlocked runs.
    EXPECT_EQ(d.rows(), 0);
    ASSERT_TRUE(setRunLock(*other, "LI ", kRun, Date(), &error));
    d.key(Key::F5);
    ASSERT_EQ(d.rows(), 1);
    clearLog();
    svc.boxAnswers = {kAnswerNo};
    menuAnswers("wolimenu", {8});
    d.key(Key::F3);
    EXPECT_EQ(runs(), 1);
    svc.boxAnswers = {kAnswerYes};
    menuAnswers("wolimenu", {8});
    d.key(Key::F3);
    EXPECT_EQ(runs(), 0);
    EXPECT_EQ(movements(), 0);
    EXPECT_EQ(d.rows(), 0);
}

}  // namespace
}  // namespace vuk::payroll::test

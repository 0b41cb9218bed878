// The writers of the orders on both engines, as two workstations use them:
// the reserved order numbers, whether a branch exists, and an order saved
// with its delivery row and lines all or nothing.

#include "orders/numbers.h"
#include "orders/preferences.h"
#include "tests/orders/fixture.h"

namespace vuk::orders::test {
namespace {

class ProgramsTest : public TwoWorkstationsTest {
  protected:
    // pgetpedi as the workstation of `on` calls it.
    int draw(data::Database& on, int branch, const Date& day) {
        Context::instance().setDb(&on);
        Value n = Value(0);
        call("pgetpedi", {Value(branch), Value(day), "READ", n});
        Context::instance().setDb(db.get());
        return int(n.toInt());
    }
};

TEST_F(ProgramsTest, TwoWorkstationsDrawingOrderNumbersNeverShareOne) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (int i = 1; i <= 41; ++i) addOrder({.nro = i, .pedi = i});
    // The first after the stored orders, then one each, in turn.
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(draw(i % 2 ? *other : *db, 7, kTomorrow));
    EXPECT_EQ(numbers, (std::vector<int>{42, 43, 44, 45}));
    // Another date and another branch count on their own.
    EXPECT_EQ(draw(*other, 7, kToday), 1);
    EXPECT_EQ(draw(*db, 2, kTomorrow), 1);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(other->inTransaction());

    // A number being reserved elsewhere is not given away: the second
    // workstation waits, is refused, and gets the next one afterwards.
    data::Transaction hold(*other);
    QString error;
    EXPECT_EQ(reserveOrderNumber(*other, 7, kTomorrow, &error), 46) << error.toStdString();
    EXPECT_TRUE(other->inTransaction());
    EXPECT_EQ(draw(*db, 7, kTomorrow), 0);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_FALSE(db->inTransaction());
    ASSERT_TRUE(hold.commit());
    EXPECT_EQ(draw(*db, 7, kTomorrow), 47);
}

TEST_F(ProgramsTest, TheBranchFlagAndTheSalesPreferences) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const auto& [branch, flag] : {std::pair{7, 1}, {2, 1}, {9, 0}, {0, 0}}) {
        Value f = Value(5);
        call("pestasucu", {Value(branch), f});
        EXPECT_EQ(f.toInt(), flag) << branch;
    }
    EXPECT_EQ(salesPreference(*db, "PrefCCteMs"), "");
    exec(
        "INSERT INTO [PREFVE] ([PrefCod], [PrefPediCo], [PrefCCteMs]) VALUES (0, 'S', 'SALDO A "
        "LA FECHA')");
    EXPECT_EQ(salesPreference(*db, "PrefPediCo"), "S");
    EXPECT_EQ(salesPreference(*db, "PrefCCteMs"), "SALDO A LA FECHA");
}

}  // namespace
}  // namespace vuk::orders::test

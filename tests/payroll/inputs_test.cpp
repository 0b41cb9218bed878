// What a run is handed before it is computed: the hours of the works and
// the piece-work of its month, the advances of the month, the roundings
// given back in the next run and the standing withholdings, each replaced
// whole when brought in again.

#include "tests/payroll/compute_fixture.h"

namespace vuk::payroll::test {
namespace {

class InputsTest : public ComputeTest {
  protected:
    void SetUp() override {
        ComputeTest::SetUp();
        if (!db) return;
        addRun("ME", kJanuary);
        addEmployee(1, "BAJO", "15000", Date(2025, 3, 1));
        addEmployee(3, "HIJOS", "82368", Date(2025, 3, 1), 2);
        fixedItems("ME", kJanuary);
    }
    // A dialog over the run whose Confirmar does its work.
    void tool(const char* program, std::vector<Value> more = {}) {
        host.script(QString::fromLatin1(program), [](Driver& d) {
            d.click("Confirmar");
            if (d.open()) d.close();
        });
        std::vector<Value> args{Value(Text(3, u"ME")), Value(kJanuary)};
        for (Value& v : more) args.push_back(v);
        std::vector<Arg> refs(args.begin(), args.end());
        call(QString::fromLatin1(program), ArgList(refs));
    }
};

TEST_F(InputsTest, TheHoursOfTheWorksAndThePieceWorkOfTheMonth) {
    VUK_SKIP_WITHOUT_ENGINE();
    addWork(1, "OBRA");
    for (const auto& [day, hours] : {std::pair{5, "8"}, std::pair{20, "4"}, std::pair{28, "0"}})
        exec("INSERT INTO OBRHOR (ObrCod, Cod_per, ObrHorFch, ObrHoras) VALUES (1, 1, ?, ?)",
             {Date(2026, 1, day), *Num::parse(QString::fromLatin1(hours), 2)});
    // December's hours are not January's.
    exec("INSERT INTO OBRHOR (ObrCod, Cod_per, ObrHorFch, ObrHoras) VALUES (1, 1, ?, 9)",
         {Date(2025, 12, 31)});
    exec(
        "INSERT INTO FASON (Cod_per, FasonFch, FasonCant, FasonPre, FasonImp, FasonObs) VALUES "
        "(1, ?, 10, 50, 500, '')",
        {Date(2026, 1, 12)});
    tool("winthrl");
    tool("winthrl");  // brought in again, not twice
    EXPECT_EQ(errors(), QStringList());
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    // 12 hours of 15,000 / 200 = 900.00 and 500.00 of piece-work: a taxable
    // 16,400 at 15 % 2,460.00, 3 % 492.00, 0.1 % 16.40.
    EXPECT_EQ(
        lines("ME", kJanuary, 1, true),
        (QStringList{"101 30.00 15000.00 F", "103 12.00 900.00 H", "106 0.00 500.00 H",
                     "151 16400.00 2460.00 S", "152 16400.00 492.00 S", "153 16400.00 16.40 S"}));
}

TEST_F(InputsTest, TheAdvancesOfTheMonthAndTheRoundingsGivenBack) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO LIQADE (Cod_per, AdeFch, AdeImp, AdeObs) VALUES (1, ?, 2000, '')",
         {Date(2026, 1, 10)});
    exec("INSERT INTO LIQADE (Cod_per, AdeFch, AdeImp, AdeObs) VALUES (1, ?, 700, '')",
         {Date(2025, 12, 20)});
    exec("INSERT INTO LIQPAR (LiqParNro, LiqParVal) VALUES (14, 10)");
    tool("wintremu", {Value(7), Value(10)});
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    // 12,285.00 less the advance of January, 10,285.00, rounded up by 5.00.
    EXPECT_TRUE(lines("ME", kJanuary, 1, true).contains("130 0.00 2000.00 A"));
    EXPECT_TRUE(lines("ME", kJanuary, 1, true).contains("140 10.00 5.00 S"));
    EXPECT_EQ(money(net("ME", kJanuary, 1)), "10290.00");
    // 64,988.35 is rounded up by 1.65 to 64,990.00.
    EXPECT_TRUE(lines("ME", kJanuary, 3, true).contains("140 10.00 1.65 S"));
    EXPECT_EQ(money(net("ME", kJanuary, 3)), "64990.00");
    // February gives the 1.65 back and rounds again.
    const Date february(2026, 2, 28);
    addRun("ME", february);
    fixedItems("ME", february);
    Value t(Text(3, u"ME")), f(february), user(7), rounding(10);
    host.script("wintremu", [](Driver& d) { d.click("Confirmar"); });
    call("wintremu", {t, f, user, rounding});
    ASSERT_EQ(liquidar("ME", february), QStringList());
    EXPECT_TRUE(lines("ME", february, 3, true).contains("141 0.00 1.65 D"));
    EXPECT_EQ(money(net("ME", february, 3)), "64990.00");
}

TEST_F(InputsTest, TheStandingWithholdingsGenerated) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO LIQRET (Cod_per, Cod_hade, RetPor, RetImp) VALUES (1, 170, 10, 0)");
    exec("INSERT INTO LIQRET (Cod_per, Cod_hade, RetPor, RetImp) VALUES (3, 170, 0, 3000)");
    // An employee with no line in the run gets none.
    addEmployee(8, "OTRO", "0", Date(2025, 3, 1));
    exec("INSERT INTO LIQRET (Cod_per, Cod_hade, RetPor, RetImp) VALUES (8, 170, 0, 100)");
    tool("wgnomret");
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    // 10 % of 12,285.00; 3,000.00 as it stands.
    EXPECT_TRUE(lines("ME", kJanuary, 1, true).contains("170 10.00 1228.50 R"));
    EXPECT_TRUE(lines("ME", kJanuary, 3, true).contains("170 0.00 3000.00 R"));
    EXPECT_EQ(lines("ME", kJanuary, 8), QStringList());
}

}  // namespace
}  // namespace vuk::payroll::test

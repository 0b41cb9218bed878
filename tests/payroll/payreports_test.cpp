// The reports of a computed month, each read from its preview: the
// statement of a period, the thirteenth salary accrued, the overtime and
// the year's income-tax credit, with the figures of the hand-worked month.

#include "framework/output/report.h"
#include "tests/payroll/compute_fixture.h"

namespace vuk::payroll::test {
namespace {

class PayReportsTest : public ComputeTest {
  protected:
    void SetUp() override {
        ComputeTest::SetUp();
        if (!db) return;
        monthOfFour();
        // Five overtime hours of the first: 15,000 / 200 x 2 = 150 an hour.
        addMovement("ME", kJanuary, 1, 102, "0", "5");
        ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
        setPreviewHook([this](Preview& p) {
            QStringList all;
            for (const QStringList& page : p.report().pageTexts(70)) all << page;
            shown = all.join('\n');
        });
    }
    // The line of the report that names `what`.
    QString lineOf(const QString& what) const {
        for (const QString& l : shown.split('\n'))
            if (l.contains(what)) return l.simplified();
        return {};
    }
    QString shown;
};

TEST_F(PayReportsTest, ThePeriodsStatementTheOvertimeAndTheYearsCredit) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Value from(Date(2026, 1, 1)), to(Date(2026, 1, 31));
    call("rrelss", {from, to, "", "", "SCR"});
    // The first's taxable is 15,750: 15 % 2,362.50, 3 % 472.50, 0.1 % 15.75.
    EXPECT_EQ(lineOf("BAJO"), "1 11 BAJO ANA 15,750.00 2,362.50 472.50 15.75 2,850.75");
    EXPECT_EQ(lineOf("ALTO"), "4 41 ALTO ANA 800,000.00 42,600.00 36,000.00 800.00 79,400.00");
    call("racumhe", {from, to, "", "", "SCR"});
    EXPECT_EQ(lineOf("HORAS EXTRA"), "1 BAJO ANA 102 HORAS EXTRA 5.00 750.00");
    call("rcrdirpf", {2026, "", "", "SCR"});
    EXPECT_EQ(lineOf("ALTO"), "4 41 ALTO ANA 800,000.00 201,513.60 79,400.00 6,352.00");
    EXPECT_EQ(lineOf("HIJOS"), "3 31 HIJOS ANA 82,368.00 4,118.40 40,259.65 5,636.35");
}

TEST_F(PayReportsTest, TheThirteenthAccruedInTheSemester) {
    VUK_SKIP_WITHOUT_ENGINE();
    call("racumagu", {Value(Date(2026, 3, 10)), "", "", "SCR"});
    EXPECT_TRUE(shown.contains("01/12/2025 a 31/05/2026")) << shown.toStdString();
    // 15,750 / 12 = 1,312.50; 82,368 / 12 = 6,864.00; nothing paid yet.
    EXPECT_EQ(lineOf("BAJO"), "1 BAJO ANA 15,750.00 1,312.50 0.00 1,312.50");
    EXPECT_EQ(lineOf("HIJOS"), "3 HIJOS ANA 82,368.00 6,864.00 0.00 6,864.00");
}

}  // namespace
}  // namespace vuk::payroll::test

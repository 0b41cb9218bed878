// The dated parameters typed where the clerk types them: a contribution's
// rate into taporte's window, a bracket into tirpfep's, refused when it is
// negative, leaves a gap or overlaps; the leave days of a leaver proposed by
// tlicenc.

#include "tests/payroll/compute_fixture.h"
#include "tests/support/widgets.h"

namespace vuk::payroll::test {
namespace {

using vuk::test::View;

class SettingsTest : public ComputeTest {
  protected:
    void SetUp() override {
        vuk::test::widgetApp();
        ComputeTest::SetUp();
    }
    QStringList brackets(const Date& from) {
        QStringList out;
        auto& st = db->prepare("settings_brackets",
                               "SELECT IrtDesde, IrtHasta, IrtTasa FROM LIQIRT WHERE Cod_hade = "
                               "160 AND IrfFch = ? ORDER BY IrtDesde");
        st.bind(0, Value(from));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << st.num(0, 2).toString() + "-" + st.num(1, 2).toString() + " " +
                       st.num(2, 2).toString();
        st.close();
        return out;
    }
};

TEST_F(SettingsTest, ARateTypedIntoTheContributionsWindow) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList said;
    host.script("taporte", [&](Driver& d) {
        View v = View::of(d.ptr());
        EXPECT_EQ(v.text("Des_hade").trimmed(), "APORTE JUBILATORIO");
        v.click("LApoFch");
        v.retype("01/07/2026");
        v.key(Qt::Key_Tab);
        v.click("LApoPor");
        v.retype("-1");
        v.key(Qt::Key_Tab);
        said = QStringList(svc.errors.begin(), svc.errors.end());
        v.click("LApoPor");
        v.retype("16.5");
        v.key(Qt::Key_Tab);
        v.click("LApoTope");
        v.retype("300000");
        v.key(Qt::Key_Tab);
        d.close();
        if (d.open()) d.close();
    });
    Value code(151), desc(Text(25, u"APORTE JUBILATORIO"));
    call("taporte", {code, desc});
    EXPECT_EQ(said, QStringList{"La tasa no puede ser negativa"});
    EXPECT_EQ(money(scalar("SELECT LApoPor FROM LIQAPO WHERE Cod_hade = 151 AND LApoFch = ?",
                           {Date(2026, 7, 1)})),
              "16.50");
    EXPECT_EQ(money(scalar("SELECT LApoTope FROM LIQAPO WHERE Cod_hade = 151 AND LApoFch = ?",
                           {Date(2026, 7, 1)})),
              "300000.00");
    // The code and description go back as they came.
    EXPECT_EQ(code.toInt(), 151);
    // A July run takes the new rate: 16.5 % of 15,000 = 2,475.00.
    const Date july(2026, 7, 31);
    addRun("ME", july);
    addEmployee(1, "BAJO", "15000", Date(2025, 3, 1));
    fixedItems("ME", july);
    ASSERT_EQ(liquidar("ME", july), QStringList());
    EXPECT_TRUE(lines("ME", july, 1).contains("151 15000.00 2475.00"));
}

TEST_F(SettingsTest, BracketsTypedIntoTheIncomeTaxWindowStayWhole) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::vector<QStringList> said;
    auto bracket = [&](Driver& d, View& v, const char* from, const char* to, const char* rate) {
        svc.errors.clear();
        v.click("IrtDesde");
        v.retype(from);
        v.key(Qt::Key_Tab);
        v.click("IrtHasta");
        v.retype(to);
        v.key(Qt::Key_Tab);
        v.click("IrtTasa");
        v.retype(rate);
        v.key(Qt::Key_Tab);
        said.push_back(QStringList(svc.errors.begin(), svc.errors.end()));
        (void)d;
    };
    host.script("tirpfep", [&](Driver& d) {
        View v = View::of(d.ptr());
        v.click("IrfFch");
        v.retype("01/01/2027");
        v.key(Qt::Key_Tab);
        v.click("IrfTope");
        v.retype("15");
        v.key(Qt::Key_Tab);
        v.click("IrfDedBaj");
        v.retype("14");
        v.key(Qt::Key_Tab);
        v.click("IrfDedAlt");
        v.retype("8");
        v.key(Qt::Key_Tab);
        v.click("IrfHijo");
        v.retype("20");
        v.key(Qt::Key_Tab);
        bracket(d, v, "0", "7", "0");
        bracket(d, v, "8", "10", "10");   // a gap from 7
        bracket(d, v, "5", "10", "10");   // over the first
        bracket(d, v, "7", "10", "-10");  // a negative rate
        bracket(d, v, "7", "10", "10");
        bracket(d, v, "10", "0", "15");  // open: the last
        d.close();
        if (d.open()) d.close();
        if (d.open()) d.close();
    });
    Value code(160), desc(Text(25, u"IRPF"));
    call("tirpfep", {code, desc});
    ASSERT_EQ(said.size(), 6u);
    EXPECT_EQ(said[0], QStringList());
    EXPECT_EQ(said[1], QStringList{"Queda un hueco entre 7.00 y 8.00 BPC"});
    EXPECT_EQ(said[2], QStringList{"El tramo se superpone con el de 0.00 a 7.00 BPC"});
    EXPECT_EQ(said[3], QStringList{"La tasa no puede ser negativa"});
    EXPECT_EQ(said[4], QStringList());
    EXPECT_EQ(said[5], QStringList());
    EXPECT_EQ(brackets(Date(2027, 1, 1)),
              (QStringList{"0.00-7.00 0.00", "7.00-10.00 10.00", "10.00-0.00 15.00"}));
    // The 2026 scale is as it was.
    EXPECT_EQ(brackets(Date(2026, 1, 1)).size(), 8);
}

TEST_F(SettingsTest, TheLeaveDaysOfALeaverProposedAndTyped) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date march(2026, 3, 31);
    addRun("EG", march);
    addEmployee(5, "EGRESA", "30000", Date(2024, 6, 1), 0, false, Date(2026, 3, 15));
    QString proposed;
    host.script("tlicenc", [&](Driver& d) {
        View v = View::of(d.ptr());
        v.click("Cod_per");
        v.retype("5");
        v.key(Qt::Key_Tab);
        // 20 days of 2025 and 2 months of 2026: 20 x 2 / 12 = 3.33.
        proposed = d.value("DiaCan").num().toString();
        v.click("DiaDesde");
        v.retype("16/03/2026");
        v.key(Qt::Key_Tab);
        v.click("DiaHasta");
        v.retype("08/04/2026");
        v.key(Qt::Key_Tab);
        d.close();
        if (d.open()) d.close();
    });
    Value t(Text(3, u"EG")), f(march);
    call("tlicenc", {t, f});
    EXPECT_EQ(proposed, "23.33");
    EXPECT_EQ(scalar("SELECT DiaCan FROM LIQDIA WHERE Cod_per = 5"), "23.33");
    EXPECT_EQ(scalar("SELECT DiaHasta FROM LIQDIA WHERE Cod_per = 5").left(10), "2026-04-08");
}

}  // namespace
}  // namespace vuk::payroll::test

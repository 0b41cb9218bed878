// The dated parameters typed where the clerk types them: a contribution's
// rate into taporte's window, a bracket into tirpfep's, refused when it is
// negative, leaves a gap or overlaps; the leave days of a leaver proposed by
// tlicenc.

#include "tests/payroll/compute_fixture.h"
#include "tests/support/widgets.h"

namespace vuk::payroll::test {
namespace {

using vuk::test::View;

// The clerk clicks into a field, types over it and leaves it with Tab.
void put(View& v, const char* field, const char* text) {
    v.click(QString::fromLatin1(field));
    v.retype(QString::fromLatin1(text));
    v.key(Qt::Key_Tab);
}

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
        put(v, "LApoFch", "01/07/2026");
        put(v, "LApoPor", "-1");
        said = QStringList(svc.errors.begin(), svc.errors.end());
        put(v, "LApoPor", "16.5");
        put(v, "LApoTope", "300000");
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
    auto bracket = [&](View& v, const char* from, const char* to, const char* rate) {
        svc.errors.clear();
        put(v, "IrtDesde", from);
        put(v, "IrtHasta", to);
        put(v, "IrtTasa", rate);
        said.push_back(QStringList(svc.errors.begin(), svc.errors.end()));
    };
    host.script("tirpfep", [&](Driver& d) {
        View v = View::of(d.ptr());
        put(v, "IrfFch", "01/01/2027");
        put(v, "IrfTope", "15");
        put(v, "IrfDedBaj", "14");
        put(v, "IrfDedAlt", "8");
        put(v, "IrfHijo", "20");
        bracket(v, "0", "7", "0");
        bracket(v, "8", "10", "10");   // a gap from 7
        bracket(v, "5", "10", "10");   // over the first
        bracket(v, "7", "10", "-10");  // a negative rate
        bracket(v, "7", "10", "10");
        bracket(v, "10", "0", "15");  // open: the last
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

TEST_F(SettingsTest, TheBpcOfANewYearTypedIntoItsParameters) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList said;
    host.script("tparliq", [&](Driver& d) {
        View v = View::of(d.ptr());
        put(v, "ParFch", "01/01/2027");
        put(v, "ParBPC", "-7000");
        said = QStringList(svc.errors.begin(), svc.errors.end());
        put(v, "ParBPC", "7200");
        put(v, "ParHoras", "200");
        put(v, "ParDias", "30");
        put(v, "ParCtaLiq", "0");
        d.close();
        if (d.open()) d.close();
    });
    call("tparliq", {Value(Date())});
    EXPECT_EQ(said, QStringList{"La BPC no puede ser negativa"});
    // A run of 2027 takes it: 17,500 is above 2.5 BPC of 2026 (17,160) but
    // not of 2027 (18,000): 3 % = 525.00.
    const Date january27(2027, 1, 31);
    addRun("ME", january27);
    addEmployee(1, "BAJO", "17500", Date(2025, 3, 1));
    fixedItems("ME", january27);
    ASSERT_EQ(liquidar("ME", january27), QStringList());
    EXPECT_TRUE(lines("ME", january27, 1).contains("152 17500.00 525.00"));
}

TEST_F(SettingsTest, TheLeaveDaysOfALeaverProposedAndTyped) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date march(2026, 3, 31);
    addRun("EG", march);
    addEmployee(5, "EGRESA", "30000", Date(2024, 6, 1), 0, false, Date(2026, 3, 15));
    QString proposed;
    host.script("tlicenc", [&](Driver& d) {
        View v = View::of(d.ptr());
        put(v, "Cod_per", "5");
        // 20 days of 2025 and 2 months of 2026: 20 x 2 / 12 = 3.33.
        proposed = d.value("DiaCan").num().toString();
        put(v, "DiaDesde", "16/03/2026");
        put(v, "DiaHasta", "08/04/2026");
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

// A month's payroll of ten employees from the main menu, as the clerk goes:
// the run entered in the console, the fixed items brought in, an overtime
// typed, the run computed and posted, its sheet and reports previewed, its
// slips issued and its bank file written. Only the option menus' choices
// and the report dialogs' buttons are scripted; every figure is worked out
// by hand below.

#include <QFile>

#include "app/launch.h"
#include "framework/output/report.h"
#include "tests/payroll/compute_fixture.h"

namespace vuk::payroll::test {
namespace {

class MonthTest : public ComputeTest {
  protected:
    void SetUp() override {
        ComputeTest::SetUp();
        if (!db) return;
        Registry::instance().clearIntercepts();
        Session s = session();
        s.user = 1;
        Context::instance().setSession(s);
        const Date in(2025, 3, 1);
        addEmployee(1, "UNO", "15000", in);
        addEmployee(2, "DOS", "15000", in, 0, true);
        addEmployee(3, "TRES", "82368", in, 2);
        addEmployee(4, "CUATRO", "800000", in);
        addEmployee(5, "CINCO", "20000", in);
        addEmployee(6, "SEIS", "50000", in);
        addEmployee(7, "SIETE", "100000", in, 1);
        addEmployee(8, "OCHO", "150000", in, 0, true);
        addEmployee(9, "NUEVE", "40000", in);
        addEmployee(10, "DIEZ", "300000", in, 1, true);
        for (int per = 1; per <= 10; ++per)
            exec("UPDATE PERSON SET PerBanco = 1, PerCuenta = ? WHERE Cod_per = ?",
                 {Text(20, QString("987-%1").arg(per)), per});
        exec("UPDATE LIQPARF SET ParCtaLiq = 2101");
        inChart({"2101", "5101", "2111"});
        exec("UPDATE HABYDE SET Cod_imputa = 5101 WHERE Tmo_hade = 'HAB'");
        exec("UPDATE HABYDE SET Cod_imputa = 2111 WHERE Tmo_hade = 'DES'");
    }
};

TEST_F(MonthTest, EveryProgramOfThePayrollsMenusIsBuilt) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* p :
         {"tlicenc",    "wgemofi",  "pintapeg",  "pinaplir", "pintapli",    "wintremu", "wliqui",
          "wbcomat",    "winthrl",  "winomret",  "wgnomret", "wpedtickets", "wcsbrou",  "wlbcomat",
          "pdesastliq", "wrdenoap", "wprelss",   "wpplamoi", "wrelss",      "wacumagu", "wacumhe",
          "wcrdirpf",   "taporte",  "tfonasaep", "tirpfep",  "tantig",      "tparliq",  "tadelant"})
        EXPECT_TRUE(Registry::instance().has(QString::fromLatin1(p))) << p;
}

TEST_F(MonthTest, TenEmployeesComputedPostedPaidAndReported) {
    VUK_SKIP_WITHOUT_ENGINE();
    ASSERT_EQ(app::startProgram(*db, 1, "wtraliq"), app::StartResult::Started);
    Driver console = Driver::of("wtraliq");
    host.script("tlitife", [](Driver& d) {
        d.type("Liq_tipo", "ME").tab();
        d.type("Fech_liq", "31/01/2026").tab();
        d.type("FechaPago", "05/02/2026").tab();
        d.type("LiqDetalle", "Enero 2026").tab();
        if (d.open()) d.click("Confirmar");
    });
    console.key(Key::F6);
    ASSERT_EQ(console.rows(), 1);
    EXPECT_EQ(console.cell(0, "Liq_tipo"), "ME");

    // The fixed items, the overtime typed, the run computed, the slips and
    // the bank file, from menu 1500.
    host.script("wgemofi", [](Driver& d) { d.click("Confirmar"); });
    host.script("tliqmov", [](Driver& d) {
        d.type("Cod_per", "9").tab();
        d.type("Cod_hade", "102").tab();
        d.type("LiqMovCan", "10").tab();
        d.type("LiqMovImp", "0").tab();
        if (d.open()) d.close();
    });
    host.script("wmovxfu", [](Driver& d) { d.key(Key::F6); });
    host.script("wliqui", [](Driver& d) { d.click("Confirmar"); });
    std::vector<std::vector<QStringList>> previews;
    setPreviewHook([&](Preview& p) { previews.push_back(p.report().pageTexts(70)); });
    host.script("wbcomat", [](Driver& d) { d.click("Pantalla"); });
    host.script("wcsbrou", [](Driver& d) {
        d.type("Liq_tipo", "ME").tab();
        d.type("Fech_liq", "31/01/2026").tab();
        d.type("FechaPago", "05/02/2026").tab();
        d.type("Archivo", "enero");
        d.click("Confirmar");
    });
    menuAnswers("wolimenu", {2, 4, 6, 10, 15});
    console.key(Key::F3);
    EXPECT_EQ(errors(), QStringList());

    // Each net worked out by hand (BPC 6,864; 2.5 BPC 17,160; 7 BPC 48,048;
    // 10 BPC 68,640; 15 BPC 102,960; 30 BPC 205,920):
    const std::pair<int, const char*> nets[] = {
        // 15,000: 2,250 + 450 + 15.
        {1, "12285.00"},
        // 15,000 with a spouse: 2,250 + 750 + 15.
        {2, "11985.00"},
        // 82,368, two children: 12,355.20 + 4,942.08 + 82.37; no tax.
        {3, "64988.35"},
        // 800,000: 42,600 on the ceiling + 36,000 + 800 + 195,161.60.
        {4, "525438.40"},
        // 20,000, above 2.5 BPC: 3,000 + 900 + 20.
        {5, "16080.00"},
        // 50,000: 7,500 + 2,250 + 50; tax 195.20 less 14 % of 9,800.
        {6, "40200.00"},
        // 100,000, one child: 15,000 + 6,000 + 100; tax 2,059.20 + 31,360 x
        // 15 % = 6,763.20 less 14 % of (21,100 + 11,440) = 4,555.60: 2,207.60.
        {7, "76692.40"},
        // 150,000, spouse: 22,500 + 9,750 + 150; tax 2,059.20 + 5,148 +
        // 47,040 x 24 % = 18,496.80 less 8 % of 32,400 = 2,592: 15,904.80.
        {8, "101695.20"},
        // 40,000 and 10 hours at 40,000 / 200 x 2 = 4,000: 44,000 less
        // 6,600 + 1,980 + 44; no tax.
        {9, "35376.00"},
        // 300,000, child and spouse: 42,600 on the ceiling + 8 % 24,000 +
        // 300; tax 31,917.60 + 94,080 x 25 % = 55,437.60 less 8 % of
        // (66,900 + 11,440) = 6,267.20: 49,170.40.
        {10, "183929.60"},
    };
    for (const auto& [per, want] : nets) {
        SCOPED_TRACE(per);
        EXPECT_EQ(money(net("ME", kJanuary, per)), want);
    }
    EXPECT_TRUE(lines("ME", kJanuary, 9).contains("102 10.00 4000.00"));

    // Posted: one balanced entry, the net total on its account.
    const QString entry = scalar("SELECT LiqNAsie FROM LITIFE WHERE Liq_tipo = 'ME'");
    ASSERT_NE(entry, "0");
    EXPECT_EQ(balance("Nro_asient = " + entry), "0.00");
    EXPECT_EQ(money(scalar("SELECT SUM(LAsiHaber) FROM LINAST WHERE Cod_imputa = 2101")),
              "1068669.95");

    // Ten slips, one a page; the bank file's total in cents.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].size(), 10u);
    QFile f(dir.filePath("enero.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> records = f.readAll().chopped(2).split('\n');
    ASSERT_EQ(records.size(), 12);
    EXPECT_EQ(records[11].mid(0, 22), "T000010000000106866995");

    // The sheet and the reports of menu 1510 on the run.
    previews.clear();
    for (const char* p : {"wpplaliq", "wrdenoap", "wprelss", "wpplamoi"})
        host.script(p, [](Driver& d) { d.click("Pantalla"); });
    menuAnswers("wrlimenu", {4, 7, 8, 9});
    console.key(Key::F12);
    EXPECT_EQ(errors(), QStringList());
    ASSERT_EQ(previews.size(), 4u);
    auto text = [&](size_t i) {
        QStringList all;
        for (const QStringList& page : previews[i]) all << page;
        return all.join('\n');
    };
    // The sheet's total net; the contributions by item: retirement on
    // 1,044,368 of bases (the ceiling twice); the statement's employees;
    // the month's sheet of every item.
    EXPECT_TRUE(text(0).contains("1,068,669.95")) << text(0).toStdString();
    EXPECT_TRUE(text(1).contains("APORTE JUBILATORIO")) << text(1).toStdString();
    EXPECT_TRUE(text(1).contains("1,044,368.00")) << text(1).toStdString();
    EXPECT_TRUE(text(2).contains("CUATRO")) << text(2).toStdString();
    EXPECT_TRUE(text(3).contains("HORAS EXTRA")) << text(3).toStdString();
}

}  // namespace
}  // namespace vuk::payroll::test

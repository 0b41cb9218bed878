// A run computed by the starter rules of 2026, each payslip worked out by
// hand: BPC $ 6,864; retirement 15 % up to $ 284,000; FONASA 3 % up to
// 2.5 BPC ($ 17,160) and 4.5 %, 6 %, 6.5 %, 8 % above, the spouse's 2 %
// below too; FRL 0.1 %; IRPF by brackets of 7, 10, 15, 30, 50, 75 and 115
// BPC less 14 % (8 % above 15 BPC, $ 102,960) of the contributions and
// 20 BPC a year for each child.

#include "payroll/store.h"
#include "tests/payroll/compute_fixture.h"

namespace vuk::payroll::test {
namespace {

TEST_F(ComputeTest, TheHandWorkedPayslipsOfAMonth) {
    VUK_SKIP_WITHOUT_ENGINE();
    monthOfFour();
    EXPECT_EQ(liquidar("ME", kJanuary), QStringList());
    struct Case {
        int per;
        QStringList lines;  // item, quantity (days or the base), amount
        const char* net;
    };
    const Case cases[] = {
        // Under 2.5 BPC: 15 % = 2,250.00; 3 % = 450.00; 0.1 % = 15.00; the
        // tax base is below 7 BPC ($ 48,048): no tax.
        // Net 15,000 - 2,715 = 12,285.00.
        {1,
         {"101 30.00 15000.00", "151 15000.00 2250.00", "152 15000.00 450.00",
          "153 15000.00 15.00"},
         "12285.00"},
        // The same with a spouse: FONASA 3 % + 2 % = 750.00; net 11,985.00.
        {2,
         {"101 30.00 15000.00", "151 15000.00 2250.00", "152 15000.00 750.00",
          "153 15000.00 15.00"},
         "11985.00"},
        // 12 BPC = 82,368 with two children: 15 % = 12,355.20; FONASA 6 % =
        // 4,942.08; FRL 82.368 -> 82.37. Tax: 3 BPC at 10 % = 2,059.20 and
        // 2 BPC at 15 % = 2,059.20, 4,118.40; deductions 17,379.65 + 2 x
        // 20 x 6,864 / 12 = 40,259.65, at 14 % = 5,636.35 > tax: no tax.
        // Net 82,368 - 17,379.65 = 64,988.35.
        {3,
         {"101 30.00 82368.00", "151 82368.00 12355.20", "152 82368.00 4942.08",
          "153 82368.00 82.37"},
         "64988.35"},
        // 800,000, above 115 BPC: retirement on the ceiling 284,000 x 15 %
        // = 42,600.00; FONASA 4.5 % = 36,000.00; FRL 800.00. Tax 2,059.20 +
        // 5,148.00 + 24,710.40 + 34,320.00 + 46,332.00 + 85,113.60 + 10,640
        // x 36 % 3,830.40 = 201,513.60, less 8 % of 79,400 = 6,352.00:
        // 195,161.60. Net 800,000 - 274,561.60 = 525,438.40.
        {4,
         {"101 30.00 800000.00", "151 284000.00 42600.00", "152 800000.00 36000.00",
          "153 800000.00 800.00", "160 800000.00 195161.60"},
         "525438.40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.per);
        EXPECT_EQ(lines("ME", kJanuary, c.per), c.lines);
        EXPECT_EQ(money(net("ME", kJanuary, c.per)), c.net);
    }
    // The tax's detail: base, tax, deductions and credit.
    EXPECT_EQ(money(scalar("SELECT IrdImp FROM LIQIRD WHERE Cod_per = 3")), "4118.40");
    EXPECT_EQ(money(scalar("SELECT IrdDed FROM LIQIRD WHERE Cod_per = 3")), "40259.65");
    EXPECT_EQ(money(scalar("SELECT IrdCre FROM LIQIRD WHERE Cod_per = 3")), "5636.35");
    EXPECT_EQ(money(scalar("SELECT IrdImp FROM LIQIRD WHERE Cod_per = 4")), "201513.60");
    EXPECT_EQ(money(scalar("SELECT IrdCre FROM LIQIRD WHERE Cod_per = 4")), "6352.00");
}

TEST_F(ComputeTest, ALeaverInMidMonthAndALeaveRun) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date march(2026, 3, 31), february(2026, 2, 28);
    addRun("EG", march);
    addEmployee(5, "EGRESA", "30000", Date(2024, 6, 1), 0, false, Date(2026, 3, 15));
    fixedItems("EG", march, 1);
    exec("INSERT INTO LIQDIA (Liq_tipo, Fech_liq, Cod_per, DiaCan) VALUES ('EG', ?, 5, 23.33)",
         {march});
    EXPECT_EQ(liquidar("EG", march), QStringList());
    // 15 days of the wage: 15,000.00. Leave owed, 23.33 days of 1,000.00:
    // 23,330.00. Thirteenth: (15,000 + 23,330) / 12 = 3,194.17. Taxable
    // 41,524.17: 15 % 6,228.63; FONASA 4.5 % 1,868.59; FRL 41.52. Holiday
    // bonus: 23,330 less its 3,499.50 + 1,049.85 + 23.33 = 18,757.32. Tax
    // base 60,281.49: (60,281.49 - 48,048) x 10 % = 1,223.349 less 14 % of
    // 8,138.74 = 1,139.4236: 83.93. Net 60,281.49 - 8,222.67 = 52,058.82.
    EXPECT_EQ(lines("EG", march, 5),
              (QStringList{"101 15.00 15000.00", "110 23.33 23330.00", "111 23.33 18757.32",
                           "112 38330.00 3194.17", "151 41524.17 6228.63", "152 41524.17 1868.59",
                           "153 41524.17 41.52", "160 60281.49 83.93"}));
    EXPECT_EQ(money(net("EG", march, 5)), "52058.82");

    // A leave run: 10 days of 24,000 / 30 = 8,000.00, at or below 2.5 BPC:
    // 1,200.00, 240.00, 8.00; holiday bonus 8,000 - 1,448 = 6,552.00; the
    // tax base 14,552 is below 7 BPC. Net 14,552 - 1,448 = 13,104.00.
    addRun("LI", february);
    addEmployee(6, "LICENCIA", "24000", Date(2020, 1, 1));
    exec("INSERT INTO LIQDIA (Liq_tipo, Fech_liq, Cod_per, DiaCan) VALUES ('LI', ?, 6, 10)",
         {february});
    EXPECT_EQ(liquidar("LI", february), QStringList());
    EXPECT_EQ(lines("LI", february, 6),
              (QStringList{"110 10.00 8000.00", "111 10.00 6552.00", "151 8000.00 1200.00",
                           "152 8000.00 240.00", "153 8000.00 8.00"}));
    EXPECT_EQ(money(net("LI", february, 6)), "13104.00");
}

TEST_F(ComputeTest, ComputedTwiceItIsTheSameAndKeepsTheTypedLines) {
    VUK_SKIP_WITHOUT_ENGINE();
    monthOfFour();
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    // A withholding typed for the first employee: 500.00 less in his net.
    addMovement("ME", kJanuary, 1, 170, "500", "0");
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    const QStringList once = stored("ME", kJanuary);
    EXPECT_TRUE(once.contains("170 0.00 500.00 ")) << once.join("|").toStdString();
    EXPECT_EQ(money(net("ME", kJanuary, 1)), "11785.00");
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    EXPECT_EQ(stored("ME", kJanuary), once);
    // A computed line the clerk changes is his: computing again keeps it.
    host.script("tliqmov", [](Driver& d) {
        d.type("LiqMovCan", "15000").tab();
        d.type("LiqMovImp", "500").tab();
        if (d.open()) d.close();
    });
    call("tliqmov", {Value(Text(3, u"ME")), Value(kJanuary), Value(2), Value(152)});
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    EXPECT_TRUE(lines("ME", kJanuary, 2, true).contains("152 15000.00 500.00 "));
    // A withholding by a rate: 10 % of the net before it, 12,285.00.
    exec("UPDATE LIQMOV SET LiqMovCan = 10 WHERE Cod_per = 1 AND Cod_hade = 170");
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    EXPECT_TRUE(lines("ME", kJanuary, 1).contains("170 10.00 1228.50"));
}

TEST_F(ComputeTest, AParameterDatedNextMonthLeavesThisMonthAsItWas) {
    VUK_SKIP_WITHOUT_ENGINE();
    monthOfFour();
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    const QStringList january = stored("ME", kJanuary);
    exec("INSERT INTO LIQAPO (Cod_hade, LApoFch, LApoPor, LApoTope) VALUES (151, ?, 20, 0)",
         {Date(2026, 2, 1)});
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    EXPECT_EQ(stored("ME", kJanuary), january);
    // February's run takes it: 20 % of 15,000, with no ceiling now.
    const Date february(2026, 2, 28);
    addRun("ME", february);
    fixedItems("ME", february);
    ASSERT_EQ(liquidar("ME", february), QStringList());
    EXPECT_TRUE(lines("ME", february, 1).contains("151 15000.00 3000.00"));
    EXPECT_TRUE(lines("ME", february, 4).contains("151 800000.00 160000.00"));
}

TEST_F(ComputeTest, SeniorityByTheScaleOfCompleteYears) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO LIQANT (Cod_hade, AntAnos, AntPor) VALUES (105, 5, 3)");
    exec("INSERT INTO LIQANT (Cod_hade, AntAnos, AntPor) VALUES (105, 10, 5)");
    addRun("ME", kJanuary);
    // Ten complete years on 31/01/2026; nine for one who came on 1 February.
    addEmployee(1, "DIEZ", "30000", Date(2015, 6, 1));
    addEmployee(2, "NUEVE", "30000", Date(2016, 2, 1));
    addEmployee(3, "NUEVO", "30000", Date(2024, 2, 1));
    fixedItems("ME", kJanuary);
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    // 5 % and 3 % of 30,000; nothing under five years.
    EXPECT_TRUE(lines("ME", kJanuary, 1).contains("105 10.00 1500.00"));
    EXPECT_TRUE(lines("ME", kJanuary, 2).contains("105 9.00 900.00"));
    EXPECT_EQ(lines("ME", kJanuary, 3).filter("105 ").size(), 0);
    // The premium is taxable: 31,500 at 15 % = 4,725.00.
    EXPECT_TRUE(lines("ME", kJanuary, 1).contains("151 31500.00 4725.00"));
}

TEST_F(ComputeTest, WhatStopsARunWritesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A run before the first parameters.
    addRun("ME", Date(2025, 12, 31));
    addEmployee(9, "ANTES", "15000", Date(2025, 3, 1));
    fixedItems("ME", Date(2025, 12, 31));
    EXPECT_EQ(liquidar("ME", Date(2025, 12, 31)),
              QStringList{"No hay parámetros vigentes al 31/12/2025"});
    EXPECT_EQ(lines("ME", Date(2025, 12, 31), 9), QStringList{"101 30.00 15000.00"});
    // An item whose formula has no meaning.
    monthOfFour();
    addItem(199, "PREMIO", "HAB", "V", 777, "");
    addMovement("ME", kJanuary, 2, 199, "100");
    EXPECT_EQ(liquidar("ME", kJanuary),
              QStringList{"El concepto 199 PREMIO tiene la fórmula 777, que no tiene significado"});
    EXPECT_EQ(count("LIQMOV", "LiqMovCal = 'S'"), 0);
    // A run locked today.
    exec("DELETE FROM LIQMOV WHERE Cod_hade = 199");
    exec("UPDATE LITIFE SET LiTiFeBloq = ? WHERE Liq_tipo = 'ME'", {kToday});
    EXPECT_EQ(liquidar("ME", kJanuary), QStringList{"El bloqueo no permite la operación"});
    EXPECT_EQ(count("LIQMOV", "LiqMovCal = 'S'"), 0);
}

TEST_F(ComputeTest, AComputationThatFailsHalfwayLeavesTheRunAsItWas) {
    VUK_SKIP_WITHOUT_ENGINE();
    monthOfFour();
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    const QStringList before = stored("ME", kJanuary);
    // A raise, brought in; the sixth computed line then fails to be written.
    exec("UPDATE PERSON SET PerSueldo = 16000 WHERE Cod_per = 1");
    fixedItems("ME", kJanuary);
    int written = 0;
    setWriteFault([&](const QString& step) { return !(step == "wliqui_line" && ++written == 6); });
    EXPECT_EQ(liquidar("ME", kJanuary), QStringList{"wliqui_line: falla de escritura"});
    setWriteFault({});
    // Every computed line is as the last computation left it.
    QStringList now = stored("ME", kJanuary);
    now.replaceInStrings("101 30.00 16000.00 F", "101 30.00 15000.00 F");
    EXPECT_EQ(now, before);
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    EXPECT_TRUE(lines("ME", kJanuary, 1).contains("151 16000.00 2400.00"));
}

TEST_F(ComputeTest, TheEntryBalancesAndIsTakenAway) {
    VUK_SKIP_WITHOUT_ENGINE();
    monthOfFour();
    exec("UPDATE LIQPARF SET ParCtaLiq = 2101");
    inChart({"2101", "5101", "2111", "2112", "2120"});
    for (const auto& [item, account] :
         {std::pair{101, "5101"}, std::pair{151, "2111"}, std::pair{152, "2112"},
          std::pair{153, "2111"}, std::pair{160, "2120"}})
        exec("UPDATE HABYDE SET Cod_imputa = ? WHERE Cod_hade = ?",
             {*Num::parse(QString::fromLatin1(account)), item});
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    const QString entry = scalar("SELECT LiqNAsie FROM LITIFE WHERE Liq_tipo = 'ME'");
    ASSERT_NE(entry, "0");
    // Wages 912,368.00 on the debit; retirement 59,455.20 and FRL 912.37
    // on one account, FONASA 42,142.08, the tax 195,161.60 and the net
    // 614,696.75 (the four nets above) on the credit.
    EXPECT_EQ(money(scalar("SELECT Tmn_debe FROM CABAST WHERE Nro_asient = " + entry)),
              "912368.00");
    EXPECT_EQ(money(scalar("SELECT Tmn_haber FROM CABAST WHERE Nro_asient = " + entry)),
              "912368.00");
    EXPECT_EQ(scalar("SELECT Tipo_diari FROM CABAST WHERE Nro_asient = " + entry), "6");
    auto side = [&](const char* account, const char* column) {
        return money(scalar(QString("SELECT SUM(%1) FROM LINAST WHERE Nro_asient = %2 AND "
                                    "Cod_imputa = %3")
                                .arg(column, entry, account)));
    };
    EXPECT_EQ(side("5101", "LAsiDebe"), "912368.00");
    EXPECT_EQ(side("2111", "LAsiHaber"), "60367.57");
    EXPECT_EQ(side("2112", "LAsiHaber"), "42142.08");
    EXPECT_EQ(side("2120", "LAsiHaber"), "195161.60");
    EXPECT_EQ(side("2101", "LAsiHaber"), "614696.75");
    EXPECT_EQ(balance("Nro_asient = " + entry), "0.00");
    // Computed again, the entry is replaced, never doubled.
    ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    EXPECT_EQ(count("CABAST"), 1);
    // Taken away after the question; on a locked run, refused.
    Value t(Text(3, u"ME")), f(kJanuary);
    exec("UPDATE LITIFE SET LiTiFeBloq = ? WHERE Liq_tipo = 'ME'", {kToday});
    svc.boxAnswers = {kAnswerYes};
    call("pdesastliq", {t, f});
    EXPECT_EQ(errors(), QStringList{"El bloqueo no permite la operación"});
    EXPECT_EQ(count("CABAST"), 1);
    exec("UPDATE LITIFE SET LiTiFeBloq = ? WHERE Liq_tipo = 'ME'", {Date()});
    svc.errors.clear();
    svc.boxAnswers = {kAnswerYes};
    call("pdesastliq", {t, f});
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(count("CABAST"), 0);
    EXPECT_EQ(count("LINAST"), 0);
    EXPECT_EQ(scalar("SELECT LiqNAsie FROM LITIFE WHERE Liq_tipo = 'ME'"), "0");
    svc.boxAnswers = {kAnswerYes};
    call("pdesastliq", {t, f});
    EXPECT_EQ(errors(), QStringList{"La liquidación no tiene asiento"});
    // An account out of the chart stops it too, naming the account and the
    // run, and no entry is written.
    exec("DELETE FROM IMPUTA WHERE Cod_imputa = ?", {*Num::parse(u"2112", 2)});
    EXPECT_EQ(liquidar("ME", kJanuary),
              QStringList{"La cuenta 2112.00 no existe en el plan de cuentas: no se graba el "
                          "asiento de Liquidación ME 31/01/2026"});
    EXPECT_EQ(count("CABAST"), 0);
    EXPECT_EQ(scalar("SELECT LiqNAsie FROM LITIFE WHERE Liq_tipo = 'ME'"), "0");
    // An item without its account stops the computation.
    exec("UPDATE HABYDE SET Cod_imputa = 0 WHERE Cod_hade = 152");
    EXPECT_EQ(liquidar("ME", kJanuary),
              QStringList{"El concepto 152 FONASA no tiene cuenta contable (Imputación)"});
}

}  // namespace
}  // namespace vuk::payroll::test

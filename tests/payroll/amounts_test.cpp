// The run's amounts: the sheet, the net amounts and the employees of a run,
// exact to the cent, a negative net shown negative.

#include <QPrinter>

#include "framework/output/report.h"
#include "tests/payroll/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::payroll::test {
namespace {

class AmountsTest : public PayrollTest {
  protected:
    void fill() override {
        addRun("ME", kRun);
        addPerson(1, "PEREZ");
        addPerson(2, "GOMEZ");
        addPerson(3, "SOSA");
        addItem(10, "SUELDO", "HAB");
        addItem(11, "PRIMA", "HAB");
        addItem(12, "EXTRA", "HAB");
        addItem(20, "APORTE", "DES", "A");
        // 0.10 + 0.20 + 0.30
        addMovement("ME", kRun, 1, 10, "0.10");
        addMovement("ME", kRun, 1, 11, "0.20");
        addMovement("ME", kRun, 1, 12, "0.30");
        // 1,234.56 less 234.57
        addMovement("ME", kRun, 2, 10, "1234.56");
        addMovement("ME", kRun, 2, 20, "234.57");
        // more deductions than earnings
        addMovement("ME", kRun, 3, 10, "10.00");
        addMovement("ME", kRun, 3, 20, "25.50");
        // another run is never read
        addRun("ME", kRun.addDays(1));
        addMovement("ME", kRun.addDays(1), 1, 10, "999.00");
    }
    std::vector<Value> run() const { return {Value(Text(3, u"ME ")), Value(kRun)}; }
};

TEST_F(AmountsTest, TheSheetAndTheNetAmountsToTheCent) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QStringList sheet = csv("rpplaliq", run());
    ASSERT_GE(sheet.size(), 4) << sheet.join("\n").toStdString();
    EXPECT_TRUE(sheet.contains("1;PEREZ ANA;0,60;0,00;0,60")) << sheet.join("\n").toStdString();
    EXPECT_TRUE(sheet.contains("2;GOMEZ ANA;1234,56;234,57;999,99"))
        << sheet.join("\n").toStdString();
    EXPECT_TRUE(sheet.contains("3;SOSA ANA;10,00;25,50;-15,50")) << sheet.join("\n").toStdString();
    const QStringList net = csv("pemiliqc", run());
    EXPECT_TRUE(net.contains("1;PEREZ ANA;0,60")) << net.join("\n").toStdString();
    EXPECT_TRUE(net.contains("2;GOMEZ ANA;999,99"));
    EXPECT_TRUE(net.contains("3;SOSA ANA;-15,50"));
    // 0.60 + 999.99 - 15.50
    EXPECT_TRUE(net.last().endsWith(";985,09")) << net.last().toStdString();
}

TEST_F(AmountsTest, TheNetAmountsOnTheScreenThePrinterAndAFile) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    int previews = 0;
    setPreviewHook([&](Preview& p) {
        ++previews;
        EXPECT_EQ(p.report().title(), "Importes Líquidos a Cobrar");
    });
    std::vector<Value> a = run();
    for (const char* tail : {"", "", "SCR"}) a.push_back(Value(QString::fromLatin1(tail)));
    std::vector<Arg> in(a.begin(), a.end());
    call("pemiliqc", in);
    EXPECT_EQ(previews, 1);
    setPreviewHook({});
    const QString pdf = dir.filePath("impreso.pdf");
    setPrinterSetup([&](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    a = run();
    for (const char* tail : {"", "", "PRN"}) a.push_back(Value(QString::fromLatin1(tail)));
    std::vector<Arg> printed(a.begin(), a.end());
    call("pemiliqc", printed);
    setPrinterSetup({});
    EXPECT_TRUE(QFile::exists(pdf));
    const QString txt = dir.filePath("netos.txt");
    a = run();
    a.push_back(Value(txt));
    a.push_back(Value(QStringLiteral("TXT")));
    a.push_back(Value(QStringLiteral("FIL")));
    std::vector<Arg> filed(a.begin(), a.end());
    call("pemiliqc", filed);
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("999.99"));
    EXPECT_TRUE(text.contains("-15.50"));
    EXPECT_TRUE(text.contains("985.09"));
}

TEST_F(AmountsTest, TheEmployeesOfTheRunWithTheirNet) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wverliqf", Value());
    d.close();
    Args a{Value(Text(3, u"ME ")), Value(kRun), Value(7)};
    host.script("wverliqf", [&](Driver& v) {
        EXPECT_EQ(column(v, "Cod_per"), QStringList({"1", "2", "3"}));
        EXPECT_EQ(column(v, "Liquido"), QStringList({"0.60", "999.99", "-15.50"}));
        EXPECT_EQ(column(v, "Descuentos"), QStringList({"0.00", "234.57", "25.50"}));
        v.close();
    });
    call("wverliqf", {a[0], a[1], a[2]});
}

}  // namespace
}  // namespace vuk::payroll::test

// Paying a computed run: the bank file read back field by field, refused
// whole for an employee without an account; the slips and the ticket order
// through the report engine.

#include <QFile>

#include "framework/output/report.h"
#include "tests/payroll/compute_fixture.h"

namespace vuk::payroll::test {
namespace {

class PaymentTest : public ComputeTest {
  protected:
    void SetUp() override {
        ComputeTest::SetUp();
        if (!db) return;
        monthOfFour();
        for (int per = 1; per <= 4; ++per)
            exec("UPDATE PERSON SET PerBanco = 1, PerCuenta = ? WHERE Cod_per = ?",
                 {Text(20, QString("00123-%1").arg(per)), per});
        // The second employee takes 1,000.00 of his pay in food tickets.
        addMovement("ME", kJanuary, 2, 120, "1000");
        ASSERT_EQ(liquidar("ME", kJanuary), QStringList());
    }
    QStringList bankFile(const char* name) {
        svc.errors.clear();
        host.script("wcsbrou", [name](Driver& d) {
            d.type("Liq_tipo", "ME").tab();
            d.type("Fech_liq", "31/01/2026").tab();
            d.type("FechaPago", "05/02/2026").tab();
            d.type("Archivo", name);
            d.click("Confirmar");
            if (d.open()) d.close();
        });
        call("wcsbrou");
        return errors();
    }
};

TEST_F(PaymentTest, TheBankFileReadBackFieldByField) {
    VUK_SKIP_WITHOUT_ENGINE();
    ASSERT_EQ(bankFile("sueldos"), QStringList());
    QFile f(dir.filePath("sueldos.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_TRUE(all.endsWith("\r\n"));
    const QList<QByteArray> records = all.chopped(2).split('\n');
    ASSERT_EQ(records.size(), 6);
    auto field = [&](int r, int from, int width) {
        return QString::fromLatin1(records[r].mid(from, width));
    };
    // H, the company in 40, the payment date, the run's type and date.
    EXPECT_EQ(field(0, 0, 1), "H");
    EXPECT_EQ(field(0, 1, 40), QString("Empresa de Prueba").leftJustified(40));
    EXPECT_EQ(field(0, 41, 8), "20260205");
    EXPECT_EQ(field(0, 49, 3), "ME ");
    EXPECT_EQ(field(0, 52, 8), "20260131");
    // D per employee: cédula, bank, account, name, the net in cents (the
    // second one's less his 1,000.00 in tickets: 11,985.00).
    const struct {
        const char* cedula;
        const char* account;
        const char* name;
        const char* cents;
    } want[] = {{"00000011", "00123-1", "BAJO ANA", "000000001228500"},
                {"00000021", "00123-2", "CASADO ANA", "000000001198500"},
                {"00000031", "00123-3", "HIJOS ANA", "000000006498835"},
                {"00000041", "00123-4", "ALTO ANA", "000000052543840"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i + 1].size(), 1 + 8 + 3 + 20 + 40 + 15 + 1);
        EXPECT_EQ(field(i + 1, 0, 1), "D");
        EXPECT_EQ(field(i + 1, 1, 8), want[i].cedula);
        EXPECT_EQ(field(i + 1, 9, 3), "001");
        EXPECT_EQ(field(i + 1, 12, 20), QString(want[i].account).leftJustified(20));
        EXPECT_EQ(field(i + 1, 32, 40).trimmed(), want[i].name);
        EXPECT_EQ(field(i + 1, 72, 15), want[i].cents);
    }
    // T: four records, 12,285 + 11,985 + 64,988.35 + 525,438.40.
    EXPECT_EQ(field(5, 0, 1), "T");
    EXPECT_EQ(field(5, 1, 6), "000004");
    EXPECT_EQ(field(5, 7, 15), "000000061469675");
}

TEST_F(PaymentTest, AnEmployeeWithoutAnAccountStopsTheFile) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("UPDATE PERSON SET PerCuenta = '' WHERE Cod_per = 3");
    EXPECT_EQ(bankFile("sueldos"),
              QStringList{"El funcionario 3 HIJOS ANA no tiene cuenta bancaria"});
    EXPECT_FALSE(QFile::exists(dir.filePath("sueldos.txt")));
}

TEST_F(PaymentTest, TheSlipsOneEmployeeAPageAndTheTicketOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::vector<std::vector<QStringList>> pages;
    setPreviewHook([&](Preview& p) { pages.push_back(p.report().pageTexts(60)); });
    Value t(Text(3, u"ME")), f(kJanuary), user(7);
    call("rbcomat", {t, f, user, "", "", "SCR"});
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 4u);
    const QString first = pages[0][0].join('\n');
    EXPECT_TRUE(first.contains("1 BAJO ANA  C.I. 11")) << first.toStdString();
    EXPECT_TRUE(first.contains("12,285.00")) << first.toStdString();
    call("rpedtickets", {t, f, "", "", "SCR"});
    ASSERT_EQ(pages.size(), 2u);
    const QString order = pages[1][0].join('\n');
    EXPECT_TRUE(order.contains("CASADO")) << order.toStdString();
    EXPECT_FALSE(order.contains("BAJO")) << order.toStdString();
    EXPECT_TRUE(order.contains("1,000.00")) << order.toStdString();
}

TEST_F(PaymentTest, TheLeaveSlipsShowTheDaysOfTheLeave) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date february(2026, 2, 28);
    addRun("LI", february);
    exec(
        "INSERT INTO LIQDIA (Liq_tipo, Fech_liq, Cod_per, DiaCan, DiaDesde, DiaHasta) VALUES "
        "('LI', ?, 1, 10, ?, ?)",
        {february, Date(2026, 2, 2), Date(2026, 2, 13)});
    ASSERT_EQ(liquidar("LI", february), QStringList());
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    Value t(Text(3, u"LI")), f(february), user(7);
    call("rlbcomat", {t, f, user, "", "", "SCR"});
    ASSERT_EQ(pages.size(), 1u);
    const QString slip = pages[0].join('\n');
    // 10 days of 500.00 and its holiday bonus, 5,000 less 750 + 150 + 5.
    EXPECT_TRUE(slip.contains("Licencia 10.00 días del 02/02/2026 al 13/02/2026"))
        << slip.toStdString();
    EXPECT_TRUE(slip.contains("5,000.00")) << slip.toStdString();
    EXPECT_TRUE(slip.contains("4,095.00")) << slip.toStdString();
}

}  // namespace
}  // namespace vuk::payroll::test

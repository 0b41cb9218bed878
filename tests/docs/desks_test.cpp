// Two desks entering invoices of one series through "Facturas" at the same
// moment: the number each draws is committed at once, so the desk that
// keeps its screen open on the lines never holds the series another desk
// draws from.

#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "tests/docs/fixture.h"

namespace vuk::docs::test {

using namespace vuk::ui;

class DesksTest : public DocsTest {
  protected:
    void fill() override {
        session().branch = 1;
        exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod]) VALUES (7, 'SIETE')");
        exec("INSERT INTO [PRODPR] ([Cod_lista], [Cod_prod], [Pcod_iva]) VALUES (1, 7, 3)");
        exec(
            "INSERT INTO [FECHAP] ([Cod_lista], [Cod_prod], [Fecha_prec], [Precio_lis]) VALUES "
            "(1, 7, '2026-12-01', 10)");
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
        // A desk refused for the other's lock is told after a moment.
        ASSERT_TRUE(other->setLockWait(kShortWaitMs));
    }
    void TearDown() override {
        closeAllScreens();
        DocsTest::TearDown();
    }
    Session otherDesk() const {
        Session s = session();
        s.user = 6;
        s.userName = "PEDRO";
        s.workstation = "CAJA2";
        return s;
    }
    // "Facturas" opened for a new invoice at the desk working now; it stays
    // open for the test's hands.
    static Driver openInvoice() {
        call("tfactur", {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0)});
        return Driver::of("tfactur");
    }
    static void header(Driver& d, int customer) {
        d.type("Nro_deudor", QString::number(customer)).tab();
        d.record().confirm();
    }
    static void addLine(Driver& d, int lin, const char* qty) {
        d.type("DocuNroLin", QString::number(lin)).tab();
        d.type("Cod_prod", "7").tab();
        d.type("DocuCantid", qty).tab();
        d.record().confirm();
    }
    static void finish(Driver& d) {
        d.record().back();
        d.click("Confirmar Comprobante");
    }
    // The invoices stored and committed.
    QStringList invoices() {
        QStringList out;
        auto& st = other->prepare("desks_invoices",
                                  "SELECT [DocuNro], [Nro_deudor], [DocuStatus], [DocuTotal] FROM "
                                  "[DOCUME] WHERE [DocuTip] = 'FC' ORDER BY [DocuNro]");
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QStringList{st.str(0), st.str(1), st.str(2), st.num(3, 2).toString()}.join(' ');
        st.close();
        return out;
    }

    ScriptedHost host;
    std::unique_ptr<data::Database> other;
};

// The first desk draws its number with the header and stays on its lines;
// the second enters and confirms a whole invoice of the same series. On
// PostgreSQL nothing is refused and each has its own number. SQLite holds
// the whole file for the desk whose screen is open: the other desk is told
// so as it opens and writes nothing, and enters its invoice once the first
// is done.
TEST_F(DesksTest, TwoDesksEnterInvoicesOfOneSeriesAtOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    const bool pg = vuk::test::usingPg();
    Driver first = openInvoice();
    ASSERT_TRUE(first.open());
    header(first, 10);
    ASSERT_EQ(first.text("DocuNro"), "1");
    addLine(first, 1, "2");
    ASSERT_EQ(first.record().currentSection(), 52012);  // still on the lines

    const auto secondDesk = [&] {
        Workstation desk(*other, otherDesk());
        Driver d = openInvoice();
        if (!d.open()) return;
        header(d, 20);
        addLine(d, 1, "4");
        finish(d);
        d.close();
    };
    secondDesk();
    if (pg) {
        EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
        // Stored and confirmed while the first desk still types.
        EXPECT_EQ(invoices(), QStringList({"2 20 0 48.80"}));
    } else {
        EXPECT_EQ(svc.errors, std::vector<QString>{"Registro reservado por otro"});
        EXPECT_TRUE(invoices().isEmpty());
    }
    EXPECT_FALSE(other->inTransaction());

    svc.errors.clear();
    addLine(first, 2, "1");
    finish(first);
    first.close();
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    if (!pg) secondDesk();
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    // 2 + 1 at 10 and 22% VAT for the first desk's, 4 for the second's.
    EXPECT_EQ(invoices(), QStringList({"1 10 0 36.60", "2 20 0 48.80"}));
    EXPECT_EQ(count("SELECT [NDocUlt] FROM [NUMDOC] WHERE [DocuTip] = 'FC' AND [SucuCod] = 1"), 2);
    EXPECT_FALSE(db->inTransaction());
}

// A desk abandons its invoice after drawing its number: the number goes
// back to the series unless another desk drew after it, when it stays a gap.
TEST_F(DesksTest, AnAbandonedInvoiceGivesItsNumberBackWhileItIsTheLast) {
    VUK_SKIP_WITHOUT_ENGINE();
    if (!vuk::test::usingPg()) GTEST_SKIP() << "SQLite runs one writing transaction at a time";
    // This desk leaves its invoice on the lines while another enters one.
    host.script("tfactur", [&](Driver& d) {
        if (session().workstation == QLatin1String("CAJA2")) {
            header(d, 20);
            addLine(d, 1, "1");
            finish(d);
            d.close();
            return;
        }
        header(d, 10);
        addLine(d, 1, "1");
        Workstation desk(*other, otherDesk());
        call("tfactur", {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0)});
    });
    ASSERT_TRUE(call("pfactur"));
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    // Number 1 was this desk's and is a gap; 2 the other desk's.
    EXPECT_EQ(invoices(), QStringList({"2 20 0 12.20"}));
    EXPECT_EQ(count("SELECT [NDocUlt] FROM [NUMDOC] WHERE [DocuTip] = 'FC'"), 2);

    // Abandoned with nobody drawing after it: its number is the next one's.
    host.script("tfactur", [&](Driver& d) {
        header(d, 10);
        addLine(d, 1, "1");
    });
    ASSERT_TRUE(call("pfactur"));
    EXPECT_EQ(count("SELECT [NDocUlt] FROM [NUMDOC] WHERE [DocuTip] = 'FC'"), 2);
    host.script("tfactur", [&](Driver& d) {
        header(d, 10);
        EXPECT_EQ(d.text("DocuNro"), "3");
        addLine(d, 1, "1");
        finish(d);
        d.close();
    });
    ASSERT_TRUE(call("pfactur"));
    EXPECT_EQ(invoices(), QStringList({"2 20 0 12.20", "3 10 0 12.20"}));
    EXPECT_FALSE(db->inTransaction());
}

}  // namespace vuk::docs::test

// A user's road through the chart of accounts with every program as built:
// a group and an account entered from the chart, the account found in both
// lists, its group opened with "1", its ledger and balances after two
// postings, the chart printed, and a tax code with two items added, listed,
// viewed and printed.

#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "tests/accounts/fixture.h"

namespace vuk::acctest {
namespace {

class Flow : public AccountsTest {
  protected:
    QStringList intercepted() const override { return {"wmedio"}; }
    void fill() override {
        exec("DELETE FROM MONEDA");
        exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, 'PESOS')");
        answers["wmedio"] = [](Args& a) { a[2] = Value(Text(3, u"SCR")); };
        setPreviewHook([this](Preview& p) { printed << p.report().title(); });
    }
    QStringList printed;
};

TEST_F(Flow, FromAGroupToItsLedgerAndATaxCodeToItsReport) {
    host.script("tplanct", [](Driver& g) {
        g.type("Cod_rubro", "110101001").tab();
        g.type("Nom_rubro", "Caja").tab().type("Cod_moneda", "1").tab();
        g.type("CarpTip", "").tab().type("RubrCarpAb", "N").tab().type("RubCeCoEs", "N").tab();
        g.close();
        g.close();
    });
    host.script("timputa", [](Driver& a) {
        a.type("Cod_imputa", "1111.01").tab().type("Cod_rubro", "110101001").tab();
        a.close();
        a.close();
    });
    Driver plan = Driver::launch("wplan");
    plan.key(Key::F6);
    plan.key(Key::F7);
    ASSERT_EQ(plan.columnValues("Cod_imputa"), QStringList{"1111.01"});
    EXPECT_EQ(plan.cell(0, "Nom_rubro").trimmed(), "CAJA");
    QString groupName;
    host.script("tpplan", [&](Driver& g) {
        groupName = g.text("Nom_rubro");
        g.close();
    });
    plan.option(0, '1').enter();
    EXPECT_EQ(groupName, "CAJA");
    plan.key(Key::F3);
    EXPECT_EQ(printed, QStringList{"Plan de Cuentas"});
    plan.close();

    // A sale and a purchase posted on the account this month.
    entry(1, Date(2026, 3, 2), 3, 1);
    line(1, 1, "1111.01", "1220.00", "0");
    entry(2, Date(2026, 3, 9), 5, 1);
    line(2, 1, "1111.01", "0", "305.50");
    Driver accounts = Driver::launch("wcuentas");
    accounts.tab();
    ASSERT_EQ(accounts.columnValues("Cod_imputa"), QStringList{"1111.01"});
    QStringList balances;
    host.script("wmayorpa", [&](Driver& m) {
        balances = m.columnValues("Saldo");
        m.close();
    });
    host.script("wsaldos", [&](Driver& s) {
        balances << s.columnValues("Saldo");
        s.close();
    });
    accounts.option(0, '2').enter();
    accounts.option(0, '4').enter();
    EXPECT_EQ(balances, QStringList({"0.00", "1220.00", "914.50", "914.50", "914.50"}));
    accounts.close();

    // A tax code with two items, listed, viewed and printed.
    host.script("tivas", [](Driver& t) {
        t.type("Cod_iva", "1").tab().type("Des_res_iv", "IVA BASICO").tab();
        t.type("ItemIVA", "01")
            .tab()
            .type("Cod_imputa", "1111.01")
            .tab()
            .type("IvaEqDGI", "3")
            .tab();
        t.type("ItemIVA", "02")
            .tab()
            .type("Cod_imputa", "1111.01")
            .tab()
            .type("IvaEqDGI", "2")
            .tab();
        t.close();
        t.close();
        t.close();
    });
    Driver taxes = Driver::launch("wtraiva");
    taxes.key(Key::F6);
    ASSERT_EQ(taxes.columnValues("ItemIVA"), QStringList({"01", "02"}));
    QString viewed;
    host.script("wveriva", [&](Driver& v) {
        viewed = v.text("Des_res_iv");
        v.close();
    });
    taxes.option(1, '2').enter();
    EXPECT_EQ(viewed, "IVA BASICO");
    taxes.click("Imprimir");
    EXPECT_EQ(printed, QStringList({"Plan de Cuentas", "Impuestos y Retenciones"}));
}

}  // namespace
}  // namespace vuk::acctest

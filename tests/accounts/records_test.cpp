// The record screens of groups, accounts, tax codes and a customer's
// accounts by currency: what they write, the accounts they refuse and the
// deletes they refuse while rows still name what would go.

#include "framework/frames/record.h"
#include "tests/accounts/fixture.h"

namespace vuk::acctest {
namespace {

// Drives the record screens field by field and then reads the tables back, so both the messages
// and the rows written are checked. The Records fixture supplies two currencies and two groups
// with an account each, and refused() builds the message expected when a delete is turned down.
// Typed values are followed by a tab before their effect is checked, and a refused value is typed
// again before the test goes on.
QString refused(const char* table) {
    return QString::fromUtf8("Eliminación no válida, hay información en %1")
        .arg(QString::fromUtf8(table));
}

// The currencies are replaced too, since the base fixture leaves them alone: with just 1 and 2
// present, 3 is certain to be unknown.
class Records : public AccountsTest {
  protected:
    void fill() override {
        exec("DELETE FROM MONEDA");
        exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, 'PESOS')");
        exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (2, 'DOLARES')");
        group(110101001, "CAJA");
        account("1111.01", 110101001);
        group(410101001, "VENTAS");
        account("4111.00", 410101001);
    }
};

TEST_F(Records, AGroupAndAnAccountEnteredFromTheirScreens) {
    Driver g = Driver::launch("tplanct", Value(0));
    // Fatal, because the steps that follow have no screen to type into if this one did not open.
    ASSERT_TRUE(g.open());
    g.type("Cod_rubro", "120101001").tab();
    // No group has this code yet, so leaving the field puts the screen in insert mode.
    EXPECT_EQ(g.screen().mode(), "INS");
    g.type("Nom_rubro", "bancos").tab();
    g.type("Cod_moneda", "3").tab();
    EXPECT_EQ(svc.lastError(), QString::fromUtf8("No existe \"Moneda\".."));
    // The refusal leaves the record open for correction, and the valid code brings in the
    // currency's name.
    g.type("Cod_moneda", "2").tab();
    EXPECT_EQ(g.text("Nom_moneda"), "DOLARES");
    g.type("CarpTip", "").tab();
    g.type("RubrCarpAb", "s").tab().type("RubCeCoEs", "n").tab();
    g.close();
    g.close();
    // Text typed in lower case is stored in capitals: "bancos" becomes BANCOS and "s" becomes S.
    // The folder type left empty shows as two bars together.
    EXPECT_EQ(rows("SELECT Nom_rubro, Cod_moneda, CarpTip, RubrCarpAb, RubCeCoEs FROM RUBROS "
                   "WHERE Cod_rubro = 120101001"),
              QStringList{"BANCOS|2||S|N"});

    Driver a = Driver::launch("timputa", Value(0));
    ASSERT_TRUE(a.open());
    a.type("Cod_imputa", "1201.00").tab();
    a.type("Cod_rubro", "999").tab();
    EXPECT_EQ(svc.lastError(), QString::fromUtf8("No existe \"Rubro\".."));
    // This group exists only because the first screen saved it, so the two halves of the test
    // cannot change places.
    a.type("Cod_rubro", "120101001").tab();
    a.close();
    a.close();
    // Opened on the account, its group's name beside the group.
    Driver b = Driver::launch("timputa", amount("1201.00"));
    EXPECT_EQ(b.text("Nom_rubro"), "BANCOS");
    b.close();
    EXPECT_EQ(rows("SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = 1201.00"),
              QStringList{"120101001"});

    // tpplan opens on the group handed, or the first after it.
    Driver p = Driver::launch("tpplan", Value(Num(120101000)));
    // 120101000 is no group. CAJA, 110101001, lies below it, so the next one up is the BANCOS
    // group entered above.
    EXPECT_EQ(p.text("Nom_rubro"), "BANCOS");
}

TEST_F(Records, DeletesAreRefusedWhileRowsNameWhatWouldGo) {
    struct Case {
        const char* program;
        Value key;
        const char* setup;
        const char* table;
    };
    // Each case gives the program, the key to open it on, a row that names that key, and the table
    // the refusal must mention. The first needs no setup, as fill() already put account 1111.01 in
    // the group. Setup rows stay for later cases: tax code 9 still has the item from the third
    // case when the fourth runs, yet the message expected is about products, so items alone do not
    // block the delete.
    const Case cases[] = {
        {"tpplan", Value(Num(110101001)), "", " Imputaciones"},
        {"timputa", amount("1111.01"),
         "INSERT INTO LINAST (Nro_asient, LAsiLin, Cod_imputa) VALUES (1, 1, 1111.01)", "Asientos"},
        {"timputa", amount("4111.00"),
         "INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa) VALUES (9, '01', 4111.00)",
         "Impuestos y Retenciones"},
        {"tivas", Value(Num(9)),
         "INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (1, 10, 9)", "Productos"},
    };
    // tivas must find code 9 to open it for update in the last case.
    exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (9, 'IVA')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        if (*c.setup) exec(QString::fromUtf8(c.setup));
        // The services are shared by all the cases, so the messages of one must not reach the
        // comparison of the next, and the yes is supplied afresh.
        svc.errors.clear();
        svc.boxAnswers = {kAnswerYes};
        Driver d = Driver::launch(c.program, c.key);
        ASSERT_TRUE(d.open());
        // Shows that the key was found, so the refusal concerns an existing row.
        EXPECT_EQ(d.screen().mode(), "UPD");
        d.click("Eliminar");
        // The first table name begins with a blank, which gives "en  Imputaciones"; the
        // replacement brings it back to one blank and leaves the other messages as they are.
        EXPECT_EQ(errors(), QStringList{refused(c.table).replace("en  ", "en ")});
        d.close();
    }
    // An account a customer's imputation names.
    exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1121.00, 110101001)");
    // Uses the new account 1121.00 because 1111.01 and 4111.00 are by now named by an entry line
    // and a tax item, which would be reasons of their own to refuse.
    exec(
        "INSERT INTO AUXRUB (AuxTipo, AuxCodigo, Cod_moneda, Cod_imputa) VALUES ('DXV', 15, 1, "
        "1121.00)");
    svc.errors.clear();
    svc.boxAnswers = {kAnswerYes};
    Driver d = Driver::launch("timputa", amount("1121.00"));
    d.click("Eliminar");
    EXPECT_EQ(errors(), QStringList{refused("Imputaciones por Moneda")});
}

TEST_F(Records, ATaxCodeTakesItsItemsAndPercentagesAlong) {
    Driver d = Driver::launch("tivas", Value(0));
    ASSERT_TRUE(d.open());
    d.type("Cod_iva", "3").tab();
    EXPECT_EQ(d.screen().mode(), "INS");
    d.type("Des_res_iv", "iva basico").tab();
    // Leaving the description must lead into the items section. This is fatal because the typing
    // below relies on it, and the last error is printed to show what held the cursor back.
    ASSERT_EQ(d.record().currentSection(), 121052) << svc.lastError().toStdString();
    d.type("ItemIVA", "01").tab();
    d.type("Cod_imputa", "8888.00").tab();
    EXPECT_EQ(svc.lastError(), QString::fromUtf8("No existe \"Imputación\".."));
    d.type("Cod_imputa", "1111.01").tab();
    // The name is reached in two steps, from the account to its group and from there to CAJA.
    EXPECT_EQ(d.text("Nom_rubro"), "CAJA");
    d.type("IvaEqDGI", "3").tab();
    d.type("ItemIVA", "02").tab();
    d.type("Cod_imputa", "4111.00").tab();
    d.type("IvaEqDGI", "11").tab();
    d.close();
    d.close();
    EXPECT_EQ(rows("SELECT Des_res_iv FROM IVAS WHERE Cod_iva = 3"), QStringList{"IVA BASICO"});
    // Multiplying by 100 compares the account as a whole number, so 1111.01 reads 111101 whatever
    // way decimals are printed.
    EXPECT_EQ(rows("SELECT ItemIVA, convert(int, Cod_imputa * 100), IvaEqDGI FROM IVAS2 WHERE "
                   "Cod_iva = 3 ORDER BY ItemIVA"),
              QStringList({"01|111101|3", "02|411100|11"}));

    // Code 4 has no record in IVAS. Its percentage is there to show that the delete keeps to code
    // 3.
    exec("INSERT INTO IVAPOR (Cod_iva, IvaFchDes, IvaPorc) VALUES (3, '2020-01-01', 22)");
    exec("INSERT INTO IVAPOR (Cod_iva, IvaFchDes, IvaPorc) VALUES (4, '2020-01-01', 10)");
    // Answers the confirmation checked below; the delete depends on it.
    svc.boxAnswers = {kAnswerYes};
    Driver e = Driver::launch("tivas", Value(Num(3)));
    ASSERT_EQ(e.screen().mode(), "UPD");
    e.click("Eliminar");
    EXPECT_EQ(svc.boxes.back().text, QString::fromUtf8("Eliminar toda la información en "
                                                       "Impuestos y Retenciones ?"));
    e.close();
    EXPECT_EQ(rows("SELECT Cod_iva FROM IVAS WHERE Cod_iva = 3"), QStringList());
    EXPECT_EQ(rows("SELECT ItemIVA FROM IVAS2 WHERE Cod_iva = 3"), QStringList());
    // The percentage of code 3 went with its record and that of code 4 remains.
    EXPECT_EQ(rows("SELECT Cod_iva FROM IVAPOR ORDER BY Cod_iva"), QStringList{"4"});
}

TEST_F(Records, ACustomersAccountPerCurrency) {
    exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (15, 'FERRETERIA SUR')");
    exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1121.00, 110101001)");
    exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1122.00, 110101001)");
    bool ran = false;
    // The script has to be registered before the call, as it runs while tauxrub is open. ran
    // proves that it did; otherwise the checks inside it would be skipped unnoticed.
    host.script("tauxrub", [&](Driver& d) {
        ran = true;
        EXPECT_EQ(d.text("Nom_titular"), "FERRETERIA SUR");
        d.type("Cod_moneda", "1").tab();
        EXPECT_EQ(d.screen().mode(), "INS");
        d.type("Cod_imputa", "7777.00").tab();
        EXPECT_EQ(svc.lastError(), QString::fromUtf8("No existe \"Imputación\".."));
        d.type("Cod_imputa", "1121.00").tab();
        // The second currency is typed in the same visit, so the screen must save the first pair
        // and move on to a new one without being reopened.
        d.type("Cod_moneda", "2").tab();
        d.type("Cod_imputa", "1122.00").tab();
        d.close();
    });
    call("tauxrub", {"DXV", Value(Num(15)), 0});
    EXPECT_TRUE(ran);
    // The type and the customer were never typed: they come from the call's arguments.
    EXPECT_EQ(rows("SELECT AuxTipo, AuxCodigo, Cod_moneda, convert(int, Cod_imputa * 100) FROM "
                   "AUXRUB ORDER BY Cod_moneda"),
              QStringList({"DXV|15|1|112100", "DXV|15|2|112200"}));
    // 0 opens on the first currency.
    host.script("tauxrub", [&](Driver& d) {
        EXPECT_EQ(d.value("Cod_moneda").toInt(), 1);
        EXPECT_EQ(d.value("Cod_imputa").num(), amount("1121.00").num());
        d.close();
    });
    // The arguments are those of the first call, but two rows now exist, so 0 leads to currency 1
    // and its account 1121.00.
    call("tauxrub", {"DXV", Value(Num(15)), 0});
}

}  // namespace
}  // namespace vuk::acctest

namespace vuk::acctest {
namespace {

// Starts from a code and an item already stored, so the walk through the screen changes neither
// and the percentage is the one thing added.
TEST_F(Records, ACodesPercentagesByDate) {
    taxCode(1, "IVA BASICO");
    item(1, "01", "1111.01", 3);
    Driver d = Driver::launch("tivas", Value(Num(1)));
    // Steps over the code and its description to reach the items.
    d.tab().tab();
    d.type("ItemIVA", "01").tab();
    // Passes the account and the indicator, keeping their stored values.
    d.tab().tab();
    // Past the item's last field the percentages follow.
    EXPECT_EQ(d.record().currentSection(), 121053);
    d.type("IvaFchDes", "01/01/2024").tab();
    d.type("IvaPorc", "22").tab();
    d.close();
    d.close();
    d.close();
    // SetUp() emptied IVAPOR and this test inserts nothing there itself, so the single row can
    // only come from the screen.
    EXPECT_EQ(rows("SELECT convert(int, IvaPorc) FROM IVAPOR WHERE Cod_iva = 1"),
              QStringList{"22"});
}

}  // namespace
}  // namespace vuk::acctest

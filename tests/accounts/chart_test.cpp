// wplan and wcuentas over one chart: the three filters and the workstation's
// second test, the walks, the events that hand a code back, the grid not yet
// loaded or left empty, and the row limit.

#include <algorithm>

#include "data/database.h"
#include "tests/accounts/fixture.h"

namespace vuk::acctest {
namespace {

const QString k30 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");

const QStringList kCalled{"tpplan",   "tplanct", "timputa", "wplcuent", "wmayorpa",
                          "wcualmay", "wpases",  "wsaldos", "wsaldmen", "wcualbal"};

class Chart : public AccountsTest {
  protected:
    QStringList intercepted() const override { return kCalled; }
    void fill() override {
        group(110101001, "CAJA", 1, "IMP", "S", "N");
        account("1111.01", 110101001);
        account("1234.56", 110101001);  // the bound itself
        group(110101002, "  BANCOS", 2);
        account("1112.00", 110101002);
        group(210101001, "PROVEEDORES");  // no account
        group(310101001, k30);
        account("3111.00", 310101001);
        group(410101001, "VENTAS");
        account("4111.00", 410101001);
        account("1200.00", 410101001);  // below the bound, in a group above it
        account("9999.00", 999999999);  // its group is missing
    }
    static QStringList accounts(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "Cod_rubro").trimmed() + ":" + d.cell(r, "Cod_imputa").trimmed();
        return out;
    }
};

TEST_F(Chart, TheFiltersAndTheSecondTestOnBothScreens) {
    struct Case {
        const char* imputa;
        const char* rubro;
        QString nombre;
        QStringList rows;  // sorted
    };
    const QStringList all{"110101001:1111.01", "110101001:1234.56", "110101002:1112.00",
                          "310101001:3111.00", "410101001:1200.00", "410101001:4111.00"};
    const Case cases[] = {
        {"", "", "", all},
        // The account equal to the bound stays, in every group.
        {"1234.56", "", "", {"110101001:1234.56", "310101001:3111.00", "410101001:4111.00"}},
        {"1234.57", "", "", {"310101001:3111.00", "410101001:4111.00"}},
        // The whole nine-digit number bounds, not one segment.
        {"", "210101001", "", {"310101001:3111.00", "410101001:1200.00", "410101001:4111.00"}},
        {"", "", "CAJA", {"110101001:1111.01", "110101001:1234.56"}},
        {"", "", "caja", {"110101001:1111.01", "110101001:1234.56"}},
        // Leading blanks belong to the prefix.
        {"", "", "  BAN", {"110101002:1112.00"}},
        {"", "", "BAN", {}},
        {"", "", k30, {"310101001:3111.00"}},
        {"", "", k30.left(29), {"310101001:3111.00"}},
        {"", "", "PROV", {}},
    };
    for (const char* program : {"wplan", "wcuentas"}) {
        Driver d = Driver::launch(program);
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.rows(), 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + " " + c.imputa + "/" + c.rubro + "/" +
                         c.nombre.toStdString());
            d.type("Imputa", c.imputa).type("Rubro", c.rubro).type("Nombre", c.nombre).tab();
            QStringList got = accounts(d);
            for (int r = 1; r < d.rows(); ++r)
                EXPECT_LE(d.list().cell(r - 1, "Cod_rubro").toInt(),
                          d.list().cell(r, "Cod_rubro").toInt());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, c.rows);
            EXPECT_EQ(d.statusLine(),
                      c.rows.isEmpty()
                          ? QString::fromUtf8("No hay registros que cumplan la condición")
                          : QString());
        }
        EXPECT_EQ(d.text("Nombre"), "PROV");
        d.close();
    }
}

TEST_F(Chart, TheChartGridShowsTheGroupsMarksAndFolder) {
    Driver d = Driver::launch("wplan");
    d.type("Nombre", "CAJA").tab();
    ASSERT_GE(d.rows(), 1);
    EXPECT_EQ(d.cell(0, "Nom_rubro").trimmed(), "CAJA");
    EXPECT_EQ(d.cell(0, "CarpTip").trimmed(), "IMP");
    EXPECT_EQ(d.cell(0, "RubrCarpAb").trimmed(), "S");
    EXPECT_EQ(d.cell(0, "RubCeCoEs").trimmed(), "N");
    EXPECT_FALSE(d.button("Eliminar").shown);
    EXPECT_FALSE(d.button("Visualizar").shown);
    EXPECT_FALSE(d.button("Elegir").shown);
    EXPECT_EQ(d.button("Imprimir").picture, "reporte");
    Driver e = Driver::launch("wcuentas");
    e.type("Nombre", "  BAN").tab();
    ASSERT_EQ(e.rows(), 1);
    EXPECT_EQ(e.cell(0, "Cod_moneda").trimmed(), "2");
    EXPECT_EQ(e.button("Visualizar").picture, "verlinea");
    EXPECT_FALSE(e.button("Agregar").shown);
}

TEST_F(Chart, TheChartsWalkOpensGroupsAndRefusesEveryOtherCode) {
    Driver d = Driver::launch("wplan");
    d.tab();
    ASSERT_EQ(d.rows(), 6);
    d.option(0, '1').option(1, '2').option(2, '6').option(3, 'a').option(4, '1');
    const QString g0 = d.cell(0, "Cod_rubro"), g4 = d.cell(4, "Cod_rubro");
    d.row(2);
    d.enter();
    EXPECT_EQ(called(kCalled),
              QStringList({"tpplan(" + g0.trimmed() + ")", "tpplan(" + g4.trimmed() + ")"}));
    EXPECT_EQ(errors(), QStringList(3, QString::fromUtf8("Opción Desconocida")));
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(d.columnValues("Op").join(""), "");
    // With no code anywhere the walk calls nothing, yet reads the grid again.
    account("1111.09", 110101001);
    Registry::instance().clearLog();
    d.enter();
    EXPECT_EQ(called(kCalled), QStringList());
    EXPECT_EQ(d.rows(), 7);
}

TEST_F(Chart, TheEnquirysWalkCallsItsSixProgramsInGridOrder) {
    Driver d = Driver::launch("wcuentas");
    d.type("Nombre", "CAJA").tab();
    d.type("Nombre", "").tab();
    ASSERT_EQ(d.rows(), 6);
    // Rows 0 and 1 are CAJA's, in the database's order.
    const QString a0 = d.cell(0, "Cod_imputa").trimmed(), a1 = d.cell(1, "Cod_imputa").trimmed();
    d.option(0, '3').option(1, '3').option(2, '5').option(3, '6').option(4, 'x').option(5, '4');
    d.enter();
    EXPECT_EQ(called(kCalled),
              QStringList({"wpases(" + a0 + ")", "wpases(" + a1 + ")", "wsaldmen(1112.00)",
                           "wsaldos(" + d.cell(5, "Cod_imputa").trimmed() + ")"}));
    EXPECT_EQ(errors(), QStringList(2, QString::fromUtf8("Opción Desconocida")));
    EXPECT_EQ(d.columnValues("Op").join(""), "");
    // "2" runs wmayorpa, the Mayor button wcualmay; "1" the group's record.
    Registry::instance().clearLog();
    d.option(2, '2').option(2, '2');
    d.enter();
    d.row(2);
    d.click("Mayor");
    d.click("Balance");
    d.click("Saldo del Mes");
    d.click("Saldo");
    d.click("Visualizar");
    d.click("Editar");
    EXPECT_EQ(called(kCalled),
              QStringList({"wmayorpa(1112.00)", "wcualmay(1112.00)", "wcualbal(1112.00)",
                           "wsaldmen(1112.00)", "wsaldos(1112.00)", "wpases(1112.00)",
                           "tpplan(110101002)"}));
}

TEST_F(Chart, AGroupCodeHandedBackShowsBesideTheOldNameUntilAReload) {
    answers["tpplan"] = [](Args& a) { a[0] = Value(Num(410101001)); };
    for (const char* program : {"wplan", "wcuentas"}) {
        SCOPED_TRACE(program);
        Driver d = Driver::launch(program);
        d.type("Nombre", "  BAN").tab();
        ASSERT_EQ(d.rows(), 1);
        d.row(0);
        d.click("Editar");
        EXPECT_EQ(d.cell(0, "Cod_rubro"), "410101001");
        EXPECT_EQ(d.list().shownCell(0, 2), "4,1,01,01,001");
        EXPECT_EQ(d.cell(0, "Nom_rubro").trimmed(), "BANCOS");
        d.key(Key::F5);
        EXPECT_EQ(d.cell(0, "Cod_rubro"), "110101002");
        // Editar with no row hands the cleared row's 0.
        Registry::instance().clearLog();
        d.type("Nombre", "NADA").tab();
        ASSERT_EQ(d.rows(), 0);
        d.click("Editar");
        EXPECT_EQ(called({"tpplan"}), QStringList{"tpplan(0)"});
        d.close();
    }
}

TEST_F(Chart, AGridNotLoadedOrLeftEmptyWalksNothing) {
    for (const char* program : {"wplan", "wcuentas"}) {
        SCOPED_TRACE(program);
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = Driver::launch(program);
        EXPECT_EQ(d.rows(), 0);
        d.click("Confirmar");  // nothing called; the pending first load follows
        EXPECT_EQ(called(kCalled), QStringList());
        EXPECT_EQ(d.rows(), 6);
        d.type("Nombre", "NADA").tab();
        EXPECT_EQ(d.rows(), 0);
        account("1111.07", 110101001);
        d.click("Confirmar");
        EXPECT_EQ(called(kCalled), QStringList());
        EXPECT_EQ(d.statusLine(), QString::fromUtf8("No hay registros que cumplan la condición"));
        d.close();
        exec("DELETE FROM IMPUTA WHERE Cod_imputa = 1111.07");
    }
}

TEST_F(Chart, TheChartsKeysAndEvents) {
    Driver d = Driver::launch("wplan");
    d.tab();
    d.key(Key::F6);
    d.key(Key::F7);
    d.key(Key::F3);
    d.key(Key::F4);
    EXPECT_TRUE(d.menu("eliminar"));
    EXPECT_EQ(called(kCalled), QStringList({"tplanct(0)", "timputa(0)", "wplcuent()"}));
    Driver e = Driver::launch("wcuentas");
    e.tab();
    Registry::instance().clearLog();
    e.key(Key::F3);
    e.key(Key::F6);
    EXPECT_EQ(called(kCalled), QStringList({"wplcuent()"}));
}

TEST_F(Chart, The10001stRowStopsTheLoad) {
    {
        data::Transaction tx(*db);
        auto& st = db->prepare("many", "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)");
        for (int i = 0; i < 10001; ++i) {
            st.bindAll({Value(Num::fromRaw(500000 + i, 2)), Value(110101001)});
            ASSERT_EQ(st.execute(), data::kRow);
        }
        tx.commit();
    }
    for (const char* program : {"wplan", "wcuentas"}) {
        SCOPED_TRACE(program);
        svc.errors.clear();
        Driver d = Driver::launch(program);
        d.type("Imputa", "5000.00").tab();
        EXPECT_EQ(d.rows(), 10000);
        EXPECT_EQ(errors(),
                  QStringList{QString::fromUtf8("Número de lineas excedió el límite de10000")});
        d.close();
    }
}

}  // namespace
}  // namespace vuk::acctest

// wmonedas with its rate rule and option walk, the currency record screen,
// the rate of a day and the list of a currency's rates; wzonas and tzonas.

#include "framework/output/report.h"
#include "tests/currency/currency_fixture.h"

namespace vuk::ui::test {
namespace {

class Currencies : public CurrencyTest {
  protected:
    void SetUp() override {
        CurrencyTest::SetUp();
        if (!db) return;
        currency(3, "EUROS");
        currency(89, "INDICE A", "I");
        currency(90, "INDICE B");
        currency(95, "INDICE C");
        currency(96, "INDICE D");
        for (const char* p : {"tpmoned", "wcotizax", "tdaycot", "wrepomon"}) stub(p);
    }
    int rowOf(const Driver& d, int code) {
        const QStringList codes = d.columnValues("Cod_moneda");
        return int(codes.indexOf(QString::number(code)));
    }
};

TEST_F(Currencies, ListsTheStarterCurrenciesWithTheirKinds) {
    Driver d = Driver::launch("wmonedas");
    EXPECT_EQ(d.columnValues("Cod_moneda"), (QStringList{"1", "2", "3", "89", "90", "95", "96"}));
    EXPECT_EQ(d.cell(0, "Nom_moneda"), "PESOS");
    EXPECT_EQ(d.cell(1, "Simbolo_mo"), "U$S");
    EXPECT_EQ(d.list().shownCell(3, 3), "Indice o Tasa");
    EXPECT_EQ(d.list().shownCell(0, 5), " 0.000");
    d.type("Nommon", "dol").tab();
    EXPECT_EQ(d.columnValues("Cod_moneda"), QStringList{"2"});
}

TEST_F(Currencies, TheRateRuleGuardsOptionsTwoAndThree) {
    struct Case {
        int code;
        QChar option;
        const char* error;  // empty: the program is called
        const char* program;
    };
    const Case cases[] = {
        {1, '2', "No Permite cotización moneda uno", "wcotizax"},
        {1, '3', "No Permite cotización moneda uno", "tdaycot"},
        {90, '3', "No Permite cotización rango de monedas 90 a 95", "tdaycot"},
        {95, '2', "No Permite cotización rango de monedas 90 a 95", "wcotizax"},
        {89, '3', "", "tdaycot"},
        {96, '3', "", "tdaycot"},
        {2, '2', "", "wcotizax"},
    };
    Driver d = Driver::launch("wmonedas");
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 on %2").arg(c.option).arg(c.code).toStdString());
        svc.errors.clear();
        Registry::instance().clearLog();
        d.option(rowOf(d, c.code), c.option).enter();
        EXPECT_EQ(svc.lastError(), c.error);
        const auto calls = d.calls(c.program);
        ASSERT_EQ(calls.size(), *c.error ? 0u : 1u);
        if (!calls.empty()) {
            EXPECT_EQ(calls[0].in.at(0), Value(c.code));
            if (c.option == QChar(0x33)) {
                EXPECT_EQ(calls[0].in.at(1), d.value("Today"));
            }
        }
        EXPECT_EQ(d.cell(rowOf(d, c.code), "Op"), "");
    }
    // The buttons follow the same rule.
    svc.errors.clear();
    d.row(0).click("Cotización");
    EXPECT_EQ(svc.lastError(), "No Permite cotización moneda uno");
}

TEST_F(Currencies, TheWalkEditsInGridOrderAndReloadsOnlyAfterAnEdit) {
    Driver d = Driver::launch("wmonedas");
    d.option(2, '2').option(3, '3').enter();
    EXPECT_EQ(d.calls("wcotizax").size(), 1u);
    EXPECT_EQ(d.calls("tdaycot").size(), 1u);
    EXPECT_EQ(d.columnValues("Op"), QStringList(7, ""));
    d.option(0, '1').option(1, '1').option(2, '2').option(4, 'x').enter();
    const auto edits = d.calls("tpmoned");
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].in.at(0), Value(1));
    EXPECT_EQ(edits[1].in.at(0), Value(2));
    EXPECT_EQ(d.calls("wcotizax").size(), 2u);
    EXPECT_TRUE(svc.errors.empty());  // an unknown code says nothing
    d.click("Agregar");
    EXPECT_EQ(d.calls("tpmoned").back().in.at(0), Value(0));
}

TEST_F(Currencies, ANewCurrencyAndARateThroughTheirRecordScreens) {
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    host.script("tpmoned", [](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "INS");
        EXPECT_EQ(s.text("Nom_moneda"), "");
        s.type("Cod_moneda", "7").tab().type("Nom_moneda", "reales").tab().type("Simbolo_mo", "R$");
        s.type("MoneCotiza", "A");
        s.click("Confirmar");
        EXPECT_EQ(s.screen().mode(), "INS");  // ready for the next one
        s.close();
    });
    Driver d = Driver::launch("wmonedas");
    d.click("Agregar");
    EXPECT_EQ(seen("SELECT Nom_moneda, MoneCotiza FROM MONEDA WHERE Cod_moneda = 7"),
              QStringList{"REALES|A"});
    EXPECT_EQ(d.cell(rowOf(d, 7), "Nom_moneda"), "REALES");  // reloaded

    // The dollar's rate for the workstation's day.
    host.script("tdaycot", [](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "INS");
        EXPECT_EQ(s.text("Nom_moneda"), "DOLARES");
        EXPECT_EQ(s.shown("CotFecha"), "27/12/2026");
        s.type("CotValor", "0").click("Confirmar");
        EXPECT_EQ(s.errors().back(), "Campo Cotización fuera de rango");
        s.type("CotValor", "39.8750").click("Confirmar");
        s.close();
    });
    d.option(rowOf(d, 2), '3').enter();
    EXPECT_EQ(seen("SELECT CotValor FROM COTIZA WHERE Cod_moneda = 2").value(0).toDouble(), 39.875);
    // Opened again on that day it shows the stored rate.
    host.script("tdaycot", [](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "UPD");
        EXPECT_EQ(s.text("CotValor"), "39.8750");
        s.close();
    });
    d.row(rowOf(d, 2)).click("Cot. Hoy");
    // The currency's rates.
    host.script("wcotizax", [](Driver& s) {
        EXPECT_EQ(s.columnValues("CotValor"), QStringList{"39.8750"});
        s.close();
    });
    d.option(rowOf(d, 2), '2').enter();
    EXPECT_EQ(d.calls("wcotizax").size(), 1u);
}

TEST_F(Currencies, ACurrencyWithRatesCannotBeDeleted) {
    exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (3, '2026-12-01', 42)");
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    Driver d = Driver::launch("tpmoned", 3);
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("Nom_moneda"), "EUROS");
    d.click("Eliminar");
    EXPECT_EQ(svc.lastError(), "Eliminación no válida, hay información en Cotizaciones");
    EXPECT_EQ(seen("SELECT Cod_moneda FROM MONEDA WHERE Cod_moneda = 3"), QStringList{"3"});
}

// ---------------------------------------------------------------- zones

class Zones : public CurrencyTest {
  protected:
    void SetUp() override {
        CurrencyTest::SetUp();
        if (!db) return;
        for (auto [code, name] :
             {std::pair{"A", "NORTE"}, {"B", "NORESTE"}, {"C1", "SUR"}, {"Z", "LITORAL SUR"}})
            exec("INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES (?, ?)", {code, name});
    }
};

TEST_F(Zones, FiltersAndEnterClosing) {
    struct Case {
        const char* code;
        const char* name;
        QStringList expected;
    };
    const Case cases[] = {
        {"", "", {"A", "B", "C1", "Z"}},
        {"B", "", {"B", "C1", "Z"}},
        {"", "nor", {"A", "B"}},
        {"", "%SUR", {"C1", "Z"}},
    };
    Driver d = Driver::launch("wzonas", "arg");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        d.type("Codzon", c.code).type("Nomzon", c.name).tab();
        EXPECT_EQ(d.columnValues("ZonaCod"), c.expected);
    }
    EXPECT_EQ(d.text("Nomzon"), "%SUR");
    stub("tzonas");
    d.option(0, '1').enter();  // closes; nothing is started
    EXPECT_FALSE(d.open());
    EXPECT_TRUE(d.calls("tzonas").empty());
    EXPECT_EQ(d.argument(), Value("arg"));
}

TEST_F(Zones, PrintingAsksTheDestinationAndAddingReloads) {
    QString answer;
    Registry::instance().intercept("wmedio", [&](Args& a) { a[2] = answer; });
    stub("rzonas");
    Driver d = Driver::launch("wzonas");
    d.key(Key::F3);
    EXPECT_EQ(svc.lastError(), "Debe Seleccionar Medio de Emisión");
    EXPECT_TRUE(d.calls("rzonas").empty());
    EXPECT_EQ(d.calls("wmedio").at(0).in.at(0), Value("Zonas"));
    EXPECT_EQ(d.calls("wmedio").at(0).in.at(1), Value("N"));
    answer = "SCR";
    d.key(Key::F3);
    ASSERT_EQ(d.calls("rzonas").size(), 1u);
    EXPECT_EQ(d.calls("rzonas")[0].in.at(0), Value("SCR"));

    host.script("tzonas", [](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "INS");
        EXPECT_EQ(s.text("ZonaDesc"), "");
        s.type("ZonaCod", "a").tab();
        EXPECT_EQ(s.errors().back(), "Ya existe el registro");
        s.type("ZonaCod", "e1").tab().type("ZonaDesc", "este").click("Confirmar");
        s.close();
    });
    d.key(Key::F6);
    EXPECT_EQ(d.columnValues("ZonaCod"), (QStringList{"A", "B", "C1", "E1", "Z"}));
    EXPECT_EQ(seen("SELECT ZonaDesc FROM ZONAS WHERE ZonaCod = 'E1'"), QStringList{"ESTE"});
}

TEST_F(Zones, TheZonesReportListsEveryZone) {
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    ASSERT_TRUE(vuk::call("rzonas", {"SCR"}));
    setPreviewHook({});
    ASSERT_FALSE(pages.empty());
    const QString text = pages[0].join('\n');
    for (const char* z : {"NORTE", "NORESTE", "SUR", "LITORAL SUR"})
        EXPECT_TRUE(text.contains(z)) << z;
}

}  // namespace
}  // namespace vuk::ui::test

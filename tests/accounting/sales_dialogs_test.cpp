// The sales control dialogs: the VAT control of the invoices, the summary in
// the original currency and the taxes by family; their defaults by the
// workstation's date, their checks in order and the call of each way out.

#include "fixture.h"
#include "framework/frames/screen.h"

namespace vuk::acctest {
namespace {

using namespace ui;

class SalesDialogs : public AccountingTest {};

TEST_F(SalesDialogs, VatControlOfInvoices) {
    const QStringList feb28{"01/02/2027", "28/02/2027", "0", "99"};
    const auto set = [](const char* f, Value v) { return [f, v](Driver& d) { d.value(f) = v; }; };
    runDialogCases(
        "wdiavenc", {"rdiavenc"},
        {
            {{2028, 3, 15},
             none,
             "Pantalla",
             "",
             "",
             "rdiavenc",
             {"01/02/2028", "29/02/2028", "0", "99", "", "", "SCR"}},
            {{2028, 3, 31},
             none,
             "Impresora",
             "",
             "",
             "rdiavenc",
             {"01/02/2028", "29/02/2028", "0", "99", "", "", "PRN"}},
            {{2027, 1, 1},
             none,
             "Excel",
             "",
             "",
             "rdiavenc",
             {"01/12/2026", "31/12/2026", "0", "99", "", "MSE", "FIL"}},
            {{2027, 3, 10},
             none,
             "Archivo",
             "c.csv",
             "",
             "rdiavenc",
             feb28 + QStringList{"c.csv", "CSV", "FIL"}},
            {{2027, 3, 10}, none, "menu:Archivo", "", "", "", {}},
            {{2027, 3, 10},
             none,
             "tab:HSuc",
             "",
             "",
             "rdiavenc",
             feb28 + QStringList{"", "", "SCR"}},
            {{2027, 3, 10}, none, "AltC", "", "", "rdiavenc", feb28 + QStringList{"", "", "SCR"}},
            {{2027, 3, 10}, none, "shifttab:HSuc", "", "", "", {}},
            // The first failing check wins; an empty start passes.
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("HastaF") = Value(Date());
                 d.value("DSuc") = 5;
                 d.value("HSuc") = 4;
             },
             "Pantalla",
             "",
             "Verificar Período",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("DSuc") = 5;
                 d.value("HSuc") = 4;
             },
             "Pantalla",
             "",
             "Verificar Rango de Sucursales",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("DesdeF") = Value(Date());
                 d.value("HSuc") = 999;
             },
             "Pantalla",
             "",
             "",
             "rdiavenc",
             {"", "28/02/2027", "0", "999", "", "", "SCR"}},
            {{2027, 3, 10},
             set("DesdeF", Value(Date(2027, 2, 28))),
             "Pantalla",
             "",
             "",
             "rdiavenc",
             QStringList{"28/02/2027", "28/02/2027", "0", "99", "", "", "SCR"}},
        });
}

TEST_F(SalesDialogs, OriginalCurrencyLooksUpTheCurrencyFirst) {
    const QStringList feb{"01/02/2027", "28/02/2027", "0", "99", "1"};
    const auto clear = [](Driver& d) { d.value("Op") = Value(Text(1, u"N")); };
    runDialogCases(
        "wresuvmo", {"rresuvmo", "rresuvmt"},
        {
            {{2028, 3, 15},
             none,
             "Pantalla",
             "",
             "",
             "rresuvmo",
             {"01/02/2028", "29/02/2028", "0", "99", "1", "", "", "SCR"}},
            {{2027, 1, 1},
             none,
             "Impresora",
             "",
             "",
             "rresuvmo",
             {"01/12/2026", "31/12/2026", "0", "99", "1", "", "", "PRN"}},
            {{2027, 3, 10},
             clear,
             "Pantalla",
             "",
             "",
             "rresuvmt",
             feb + QStringList{"", "", "SCR"}},
            {{2027, 3, 10},
             clear,
             "Impresora",
             "",
             "",
             "rresuvmt",
             feb + QStringList{"", "", "PRN"}},
            {{2027, 3, 10},
             clear,
             "Excel",
             "",
             "",
             "rresuvmt",
             feb + QStringList{"", "MSE", "FIL"}},
            {{2027, 3, 10},
             clear,
             "Archivo",
             "m.csv",
             "",
             "rresuvmt",
             feb + QStringList{"m.csv", "CSV", "FIL"}},
            {{2027, 3, 10}, none, "Archivo", "", "", "", {}},
            {{2027, 3, 10}, none, "tab:Op", "", "", "rresuvmo", feb + QStringList{"", "", "SCR"}},
            {{2027, 3, 10}, none, "shifttab:Op", "", "", "", {}},
            // The currency first, whatever else is wrong.
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("Mon") = 7;
                 d.value("HastaF") = Value(Date());
             },
             "Pantalla",
             "",
             "Código de Moneda Desconocido",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("DesdeF") = Value(Date());
                 d.value("HastaF") = Value(Date());
             },
             "Pantalla",
             "",
             "Debe Especificarse la Fecha Final",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("HastaF") = Value(Date(2027, 1, 31));
                 d.value("DSuc") = 5;
                 d.value("HSuc") = 4;
             },
             "Pantalla",
             "",
             "La Fecha Final debe ser Igual o Posterior",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("DSuc") = 5;
                 d.value("HSuc") = 4;
             },
             "Pantalla",
             "",
             "Verificar Rango de Sucursales",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("DesdeF") = Value(Date());
                 d.value("Mon") = 2;
             },
             "Pantalla",
             "",
             "",
             "rresuvmo",
             {"", "28/02/2027", "0", "99", "2", "", "", "SCR"}},
        });
}

TEST_F(SalesDialogs, TaxesByFamilyExportOnly) {
    const QStringList all{"01/02/2027", "28/02/2027", "1",   "999", "1",  "999",
                          "1",          "1",          "999", "1",   "99", "S"};
    const auto setting = [](std::vector<std::pair<const char*, int>> v) {
        return [v](Driver& d) {
            for (const auto& [f, n] : v) d.value(f) = n;
        };
    };
    runDialogCases(
        "wexvtsfa", {"pexvtsfa"},
        {
            {{2027, 3, 31}, none, "Excel", "", "", "pexvtsfa", all + QStringList{"", "MSE", "FIL"}},
            {{2027, 3, 1}, none, "AltC", "", "", "pexvtsfa", all + QStringList{"", "MSE", "FIL"}},
            {{2027, 3, 10},
             none,
             "tab:Op",
             "",
             "",
             "pexvtsfa",
             all + QStringList{"", "MSE", "FIL"}},
            {{2027, 3, 10},
             none,
             "menu:Confirmar",
             "",
             "",
             "pexvtsfa",
             all + QStringList{"", "MSE", "FIL"}},
            {{2027, 3, 10},
             none,
             "Archivo",
             "f.csv",
             "",
             "pexvtsfa",
             all + QStringList{"f.csv", "CSV", "FIL"}},
            {{2027, 3, 10}, none, "Archivo", "", "", "", {}},
            // Screen and printer: the checks, then nothing.
            {{2027, 3, 10}, none, "menu:Pantalla", "", "", "", {}},
            {{2027, 3, 10}, none, "menu:Impresora", "", "", "", {}},
            {{2027, 3, 10}, none, "Pantalla", "", "", "", {}},
            {{2027, 3, 10},
             setting({{"Mon", 0}, {"DFam", 5}, {"HFam", 4}}),
             "menu:Pantalla",
             "",
             "Debe Indicarse la Moneda a Utilizar",
             "",
             {}},
            {{2027, 3, 10},
             setting({{"Mon", 3}}),
             "Excel",
             "",
             "Debe Indicarse la Moneda a Utilizar",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("DFam") = 5;
                 d.value("HFam") = 4;
                 d.value("HFch") = Value(Date(2027, 1, 1));
             },
             "Excel",
             "",
             "Verificar Rango de Familias",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("HFch") = Value(Date());
                 d.value("DDepo") = 5;
                 d.value("HDepo") = 4;
             },
             "Excel",
             "",
             "Verificar Período",
             "",
             {}},
            {{2027, 3, 10},
             setting({{"DDepo", 5}, {"HDepo", 4}, {"DSucu", 5}, {"HSucu", 4}}),
             "Excel",
             "",
             "Verificar Rango de Depósitos",
             "",
             {}},
            {{2027, 3, 10},
             setting({{"DSucu", 5}, {"HSucu", 4}}),
             "Excel",
             "",
             "Verificar Rango de Sucursales",
             "",
             {}},
            {{2027, 3, 10},
             [](Driver& d) {
                 d.value("DFch") = Value(Date());
                 d.value("DSFam") = 500;
                 d.value("Mon") = 2;
                 d.value("Op") = Value(Text(1, u"N"));
             },
             "Excel",
             "",
             "",
             "pexvtsfa",
             {"", "28/02/2027", "1", "999", "500", "999", "2", "1", "999", "1", "99", "N", "",
              "MSE", "FIL"}},
        });
}

TEST_F(SalesDialogs, PickersAndWhatComesBack) {
    Registry::instance().intercept("wselsfam", [](Args& a) {
        a[0] = Value(Num(6));
        a[1] = Value(0);
    });
    record("wselfami");
    record("wseldepo");
    Registry::instance().intercept("wselmone", [](Args& a) { a[0] = Value(2); });
    Registry::instance().intercept("pexvtsfa", scramble);
    Driver d = Driver::launch("wexvtsfa");
    d.focus("DSFam").key(Key::F4);
    EXPECT_TRUE(callsOf("wselsfam").isEmpty()) << "families 1 to 999";
    EXPECT_EQ(d.value("DSFam").toInt(), 1);
    d.value("DFam") = 5;
    d.value("HFam") = 5;
    d.focus("HSFam").key(Key::F4);
    ASSERT_EQ(callsOf("wselsfam").size(), 1);
    EXPECT_EQ(callsOf("wselsfam")[0], (QStringList{"5", "0"}));
    EXPECT_EQ(d.value("HSFam").toInt(), 0);
    EXPECT_EQ(d.value("DFam").toInt(), 6) << "the family comes back";
    d.focus("Mon").key(Key::F4);
    EXPECT_EQ(d.value("Mon").toInt(), 2);
    d.focus("DFch").key(Key::F4);
    d.focus("HDepo").key(Key::F4);
    EXPECT_EQ(callsOf("wseldepo").size(), 1);
    EXPECT_EQ(d.value("HDepo").toInt(), 0);
    d.value("HFam") = 6;
    d.value("HDepo") = 999;
    d.click("Excel");
    EXPECT_EQ(svc.lastError(), QString());
    EXPECT_EQ(d.value("HSucu").toInt(), 100) << "by reference";
    EXPECT_EQ(d.value("DFam").toInt(), 7);
    EXPECT_FALSE(d.screen().button("Pantalla")->enabled);
    EXPECT_FALSE(d.screen().button("Impresora")->enabled);
    EXPECT_TRUE(d.screen().button("Pantalla")->shown);

    // A cancel at the currency look-up: the report makes nothing and lowers
    // the flag, so the next report of the open dialog runs.
    Driver v = Driver::launch("wresuvmo");
    svc.interrupt = true;
    svc.cancelAnswers = {true};
    int previews = 0;
    setPreviewHook([&](Preview&) { ++previews; });
    v.click("Pantalla");
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(userCancelled());
    svc.interrupt = false;
    v.click("Pantalla");
    EXPECT_EQ(previews, 1);
    setPreviewHook({});
}

}  // namespace
}  // namespace vuk::acctest

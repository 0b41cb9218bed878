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
    const std::vector<DialogCase> cases{
        openedOn({2028, 3, 15}, "Pantalla", "rdiavenc",
                 {"01/02/2028", "29/02/2028", "0", "99", "", "", "SCR"}),
        openedOn({2028, 3, 31}, "Impresora", "rdiavenc",
                 {"01/02/2028", "29/02/2028", "0", "99", "", "", "PRN"}),
        openedOn({2027, 1, 1}, "Excel", "rdiavenc",
                 {"01/12/2026", "31/12/2026", "0", "99", "", "MSE", "FIL"}),
        {kToday, none, "Archivo", "c.csv", "", "rdiavenc",
         feb28 + QStringList{"c.csv", "CSV", "FIL"}},
        {kToday, none, "menu:Archivo", "", "", "", {}},
        {kToday, none, "tab:HSuc", "", "", "rdiavenc", feb28 + QStringList{"", "", "SCR"}},
        {kToday, none, "AltC", "", "", "rdiavenc", feb28 + QStringList{"", "", "SCR"}},
        {kToday, none, "shifttab:HSuc", "", "", "", {}},
        // The first failing check wins; an empty start passes.
        {kToday,
         setting({{"HastaF", Value(Date())}, {"DSuc", 5}, {"HSuc", 4}}),
         "Pantalla",
         "",
         "Verificar Período",
         "",
         {}},
        {kToday,
         setting({{"DSuc", 5}, {"HSuc", 4}}),
         "Pantalla",
         "",
         "Verificar Rango de Sucursales",
         "",
         {}},
        {kToday,
         setting({{"DesdeF", Value(Date())}, {"HSuc", 999}}),
         "Pantalla",
         "",
         "",
         "rdiavenc",
         {"", "28/02/2027", "0", "999", "", "", "SCR"}},
        {kToday, setting({{"DesdeF", Value(Date(2027, 2, 28))}}), "Pantalla", "", "", "rdiavenc",
         QStringList{"28/02/2027", "28/02/2027", "0", "99", "", "", "SCR"}},
    };
    runDialogCases("wdiavenc", {"rdiavenc"}, cases);
}

TEST_F(SalesDialogs, OriginalCurrencyLooksUpTheCurrencyFirst) {
    const QStringList feb{"01/02/2027", "28/02/2027", "0", "99", "1"};
    const auto clear = setting({{"Op", Value(Text(1, u"N"))}});
    const std::vector<DialogCase> cases{
        openedOn({2028, 3, 15}, "Pantalla", "rresuvmo",
                 {"01/02/2028", "29/02/2028", "0", "99", "1", "", "", "SCR"}),
        openedOn({2027, 1, 1}, "Impresora", "rresuvmo",
                 {"01/12/2026", "31/12/2026", "0", "99", "1", "", "", "PRN"}),
        {kToday, clear, "Pantalla", "", "", "rresuvmt", feb + QStringList{"", "", "SCR"}},
        {kToday, clear, "Impresora", "", "", "rresuvmt", feb + QStringList{"", "", "PRN"}},
        {kToday, clear, "Excel", "", "", "rresuvmt", feb + QStringList{"", "MSE", "FIL"}},
        {kToday, clear, "Archivo", "m.csv", "", "rresuvmt",
         feb + QStringList{"m.csv", "CSV", "FIL"}},
        {kToday, none, "Archivo", "", "", "", {}},
        {kToday, none, "tab:Op", "", "", "rresuvmo", feb + QStringList{"", "", "SCR"}},
        {kToday, none, "shifttab:Op", "", "", "", {}},
        // The currency first, whatever else is wrong.
        {kToday,
         setting({{"Mon", 7}, {"HastaF", Value(Date())}}),
         "Pantalla",
         "",
         "Código de Moneda Desconocido",
         "",
         {}},
        {kToday,
         setting({{"DesdeF", Value(Date())}, {"HastaF", Value(Date())}}),
         "Pantalla",
         "",
         "Debe Especificarse la Fecha Final",
         "",
         {}},
        {kToday,
         setting({{"HastaF", Value(Date(2027, 1, 31))}, {"DSuc", 5}, {"HSuc", 4}}),
         "Pantalla",
         "",
         "La Fecha Final debe ser Igual o Posterior",
         "",
         {}},
        {kToday,
         setting({{"DSuc", 5}, {"HSuc", 4}}),
         "Pantalla",
         "",
         "Verificar Rango de Sucursales",
         "",
         {}},
        {kToday,
         setting({{"DesdeF", Value(Date())}, {"Mon", 2}}),
         "Pantalla",
         "",
         "",
         "rresuvmo",
         {"", "28/02/2027", "0", "99", "2", "", "", "SCR"}},
    };
    runDialogCases("wresuvmo", {"rresuvmo", "rresuvmt"}, cases);
}

TEST_F(SalesDialogs, TaxesByFamilyExportOnly) {
    const QStringList all{"01/02/2027", "28/02/2027", "1",   "999", "1",  "999",
                          "1",          "1",          "999", "1",   "99", "S"};
    const std::vector<DialogCase> cases{
        {{2027, 3, 31}, none, "Excel", "", "", "pexvtsfa", all + QStringList{"", "MSE", "FIL"}},
        {{2027, 3, 1}, none, "AltC", "", "", "pexvtsfa", all + QStringList{"", "MSE", "FIL"}},
        {kToday, none, "tab:Op", "", "", "pexvtsfa", all + QStringList{"", "MSE", "FIL"}},
        {kToday, none, "menu:Confirmar", "", "", "pexvtsfa", all + QStringList{"", "MSE", "FIL"}},
        {kToday, none, "Archivo", "f.csv", "", "pexvtsfa",
         all + QStringList{"f.csv", "CSV", "FIL"}},
        {kToday, none, "Archivo", "", "", "", {}},
        // Screen and printer: the checks, then nothing.
        {kToday, none, "menu:Pantalla", "", "", "", {}},
        {kToday, none, "menu:Impresora", "", "", "", {}},
        {kToday, none, "Pantalla", "", "", "", {}},
        {kToday,
         setting({{"Mon", 0}, {"DFam", 5}, {"HFam", 4}}),
         "menu:Pantalla",
         "",
         "Debe Indicarse la Moneda a Utilizar",
         "",
         {}},
        {kToday, setting({{"Mon", 3}}), "Excel", "", "Debe Indicarse la Moneda a Utilizar", "", {}},
        {kToday,
         setting({{"DFam", 5}, {"HFam", 4}, {"HFch", Value(Date(2027, 1, 1))}}),
         "Excel",
         "",
         "Verificar Rango de Familias",
         "",
         {}},
        {kToday,
         setting({{"HFch", Value(Date())}, {"DDepo", 5}, {"HDepo", 4}}),
         "Excel",
         "",
         "Verificar Período",
         "",
         {}},
        {kToday,
         setting({{"DDepo", 5}, {"HDepo", 4}, {"DSucu", 5}, {"HSucu", 4}}),
         "Excel",
         "",
         "Verificar Rango de Depósitos",
         "",
         {}},
        {kToday,
         setting({{"DSucu", 5}, {"HSucu", 4}}),
         "Excel",
         "",
         "Verificar Rango de Sucursales",
         "",
         {}},
        {kToday,
         setting(
             {{"DFch", Value(Date())}, {"DSFam", 500}, {"Mon", 2}, {"Op", Value(Text(1, u"N"))}}),
         "Excel",
         "",
         "",
         "pexvtsfa",
         {"", "28/02/2027", "1", "999", "500", "999", "2", "1", "999", "1", "99", "N", "", "MSE",
          "FIL"}},
    };
    runDialogCases("wexvtsfa", {"pexvtsfa"}, cases);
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

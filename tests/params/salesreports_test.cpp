// The global sales reports: the dialogs' defaults and their runs in order,
// and the reports over one period of documents, where the figures of one
// report agree with another's to the cent, per currency.

#include <QFile>
#include <QPrinter>

#include "framework/output/docform.h"
#include "reports/sales/reports_sales.h"
#include "tests/params/sales_fixture.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

using GlobalSalesDialogs = SalesDialogs;

// Each entry names a dialog, its two date fields and the other fields with the text they must hold
// on opening. The dates are not fixed texts: they depend on the workstation's date, so they are
// checked against the second table.
TEST_F(GlobalSalesDialogs, TheDefaultsOfEveryDialogFromTheWorkstationsDate) {
    // The last list pairs a workstation date with the period expected from it, the whole calendar
    // month before. 15/03/2024 gives a leap February ending on the 29th, 31/03/2023 one that has
    // no day 31, and both January dates fall back to December of the previous year.
    expectDefaults(
        {
            {"wdiavent",
             "DesdeF",
             "HastaF",
             {{"DSuc", "0"}, {"HSuc", "99"}, {"HaCli", "0"}, {"Mon", "1"}, {"Detail", "S"}}},
            {"wvglbdi3",
             "DesdeF",
             "HastaF",
             {{"DSuc", "0"}, {"HSuc", "99"}, {"Mon", "1"}, {"poi", "P"}}},
            {"wvglbdia",
             "DesdeF",
             "HastaF",
             {{"DesdeD", "1"}, {"HastaD", "999"}, {"Mon", "1"}, {"dividi", "1"}, {"Op", "S"}}},
            {"wvglbdep",
             "DesdeF",
             "HastaF",
             {{"DDepto", "1"},
              {"HDepto", "99"},
              {"DLoc", "1"},
              {"HLoc", "999"},
              {"DRamo", "1"},
              {"HRamo", "999"},
              {"Mon", "1"},
              {"IncDF", "N"}}},
            {"wvendife",
             "DesdeF",
             "HastaF",
             {{"DSuc", "1"}, {"HSuc", "99"}, {"Mon", "1"}, {"Detail", "S"}}},
            {"wshoping",
             "DesdeF",
             "HastaF",
             {{"Desdefam", "0"}, {"Hastafam", "999"}, {"DesdeD", "0"}, {"HastaD", "999"}}},
            {"wvctrdes", "DFch", "HFch", {{"DSuc", "0"}, {"HSuc", "999"}, {"out", "SCR"}}},
            {"wvttotxm", "DFch", "HFch", {{"Mon", "1"}, {"sc", "S"}}, true},
        },
        {{{2024, 3, 15}, "01/02/2024", "29/02/2024"},
         {{2023, 3, 31}, "01/02/2023", "28/02/2023"},
         {{2025, 1, 1}, "01/12/2024", "31/12/2024"},
         {{2025, 1, 10}, "01/12/2024", "31/12/2024"}});
}

// The test is a table: a row launches a dialog, changes some fields, presses one button or menu
// entry and states either the message or the program call that must follow.
TEST_F(GlobalSalesDialogs, EachDialogChecksInItsOrderAndCallsWithItsArguments) {
    const char* programs[] = {"rvglbdi3", "rvglbdia", "pgrpvgi",  "rvglbdep", "pevglbde",
                              "rvendife", "rshoping", "rvctrdes", "rexpvcd"};
    for (const char* p : programs) record(u8(p));
    // An empty message means that no refusal is expected, and an empty program that no call is.
    // With both empty, as for menu:Archivo of wvglbdi3, the action must have no effect. The field
    // asks is 1 in the rows whose action goes through the export file dialog and 0 elsewhere.
    struct Case {
        const char* dialog;
        Set set;
        const char* how;
        const char* message;
        const char* program;
        QStringList args;
        int asks = 0;
    };
    // These texts are what the dialogs work out from the date fixed below, 10/01/2025, so the two
    // must be changed together. They also serve as the first two arguments of the expected calls.
    const QString from = "01/12/2024", to = "31/12/2024";
    const QStringList period{from, to};
    // The argument order differs from the order of the checks: the currency comes straight after
    // the period, then departments 1 to 99, the financial notes flag and the two ranges of 1 to
    // 999.
    const QStringList dep{from, to, "1", "1", "99", "N", "1", "999", "1", "999"};
    // The refusal rows break several rules at once, so the message shows which check comes first.
    // For wvglbdi3, branches 5 to 3 together with an end date of 01/11/2024, before the start of
    // 01/12/2024, must give the date message; with the dates left alone, the same branches give
    // the branch message.
    const Case cases[] = {
        // wvglbdi3: the currency first, the branches last; no file.
        {"wvglbdi3", {}, "Pantalla", "", "rvglbdi3", period + QStringList{"0", "99", "1", "SCR"}},
        {"wvglbdi3", {}, "AltC", "", "rvglbdi3", period + QStringList{"0", "99", "1", "SCR"}},
        {"wvglbdi3", {}, "Impresora", "", "rvglbdi3", period + QStringList{"0", "99", "1", "PRN"}},
        {"wvglbdi3",
         {{"Mon", Value(0)}, {"HastaF", Value(Date())}},
         "Pantalla",
         "Debe Indicarse la Moneda",
         "",
         {}},
        {"wvglbdi3",
         {{"DSuc", Value(5)}, {"HSuc", Value(3)}, {"HastaF", Value(Date(2024, 11, 1))}},
         "Pantalla",
         "La Fecha Final debe ser Igual o Posterior",
         "",
         {}},
        {"wvglbdi3",
         {{"DSuc", Value(5)}, {"HSuc", Value(3)}},
         "Pantalla",
         "Verificar Rango de Sucursales",
         "",
         {}},
        {"wvglbdi3", {}, "menu:Archivo", "", "", {}},
        {"wvglbdi3", {}, "menu:Excel", "", "", {}},
        // wvglbdia: the depots first; the graph with its divisor and option.
        {"wvglbdia", {}, "Graphic", "", "pgrpvgi", period + QStringList{"1", "1", "999", "1", "S"}},
        {"wvglbdia",
         {{"dividi", Value(1000)}, {"Op", t(1, "N")}},
         "Graphic",
         "",
         "pgrpvgi",
         period + QStringList{"1", "1", "999", "1000", "N"}},
        {"wvglbdia", {}, "Pantalla", "", "rvglbdia", period + QStringList{"1", "1", "999", "SCR"}},
        {"wvglbdia",
         {},
         "menu:Archivo",
         "",
         "rvglbdia",
         period + QStringList{"1", "1", "999", "XLS"}},
        {"wvglbdia",
         {},
         "menu:Excel",
         "",
         "rvglbdia",
         period + QStringList{"1", "1", "999", "MSE"}},
        {"wvglbdia",
         {{"DesdeD", Value(9)}, {"HastaD", Value(3)}, {"Mon", Value(0)}},
         "Pantalla",
         "Error en el Rango de Depósitos",
         "",
         {}},
        {"wvglbdia", {{"Mon", Value(0)}}, "Graphic", "Debe Indicarse la Moneda", "", {}},
        // wvglbdep: departments, localities, currency, dates, then branches
        // of activity; the export after the file dialog.
        {"wvglbdep", {}, "Pantalla", "", "rvglbdep", dep + QStringList{"SCR"}},
        {"wvglbdep", {}, "Excel", "", "pevglbde", dep + QStringList{"", "MSE", "FIL"}},
        {"wvglbdep", {}, "Archivo", "", "pevglbde", dep + QStringList{"ventas", "CSV", "FIL"}, 1},
        {"wvglbdep",
         {{"DDepto", Value(9)}, {"HDepto", Value(3)}, {"HastaF", Value(Date())}},
         "Pantalla",
         "Verificar Rango de Departamentos",
         "",
         {}},
        {"wvglbdep",
         {{"DRamo", Value(9)}, {"HRamo", Value(3)}, {"HastaF", Value(Date(2024, 11, 1))}},
         "Impresora",
         "Verificar Período",
         "",
         {}},
        {"wvglbdep",
         {{"DRamo", Value(9)}, {"HRamo", Value(3)}},
         "Impresora",
         "Verificar Rango de Ramos",
         "",
         {}},
        // wvendife: Confirmar shown, no screen button, no file.
        {"wvendife",
         {},
         "Confirmar",
         "",
         "rvendife",
         period + QStringList{"1", "99", "1", "S", "SCR"}},
        {"wvendife",
         {},
         "menu:Pantalla",
         "",
         "rvendife",
         period + QStringList{"1", "99", "1", "S", "SCR"}},
        {"wvendife",
         {},
         "Impresora",
         "",
         "rvendife",
         period + QStringList{"1", "99", "1", "S", "PRN"}},
        {"wvendife",
         {{"HastaF", Value(Date())}, {"DSuc", Value(9)}, {"HSuc", Value(3)}},
         "Impresora",
         "Debe Especificarse la Fecha Final",
         "",
         {}},
        {"wvendife", {{"Mon", Value(3)}}, "Impresora", "Debe Especificarse la Moneda", "", {}},
        {"wvendife", {}, "menu:Archivo", "", "", {}},
        // wshoping: the families before the period.
        {"wshoping",
         {},
         "Pantalla",
         "",
         "rshoping",
         period + QStringList{"0", "999", "0", "999", "SCR"}},
        {"wshoping",
         {},
         "Impresora",
         "",
         "rshoping",
         period + QStringList{"0", "999", "0", "999", "PRN"}},
        {"wshoping",
         {{"Desdefam", Value(9)}, {"Hastafam", Value(3)}, {"HastaF", Value(Date(2024, 11, 1))}},
         "Pantalla",
         "Verificar Rango de Familias",
         "",
         {}},
        {"wshoping", {{"HastaF", Value(Date())}}, "Pantalla", "Verificar Período", "", {}},
        {"wshoping",
         {{"DesdeF", Value(Date())}, {"HastaF", Value(Date())}},
         "Pantalla",
         "",
         "rshoping",
         QStringList{"", "", "0", "999", "0", "999", "SCR"}},
        {"wshoping",
         {{"DesdeD", Value(9)}, {"HastaD", Value(3)}},
         "Pantalla",
         "Verificar Rango de Depósitos",
         "",
         {}},
        // wvctrdes: its own codes, Excel with "" and "MSE".
        {"wvctrdes", {}, "Pantalla", "", "rvctrdes", period + QStringList{"0", "999", "SCR"}},
        {"wvctrdes", {}, "Excel", "", "rexpvcd", period + QStringList{"0", "999", "", "MSE"}},
        {"wvctrdes",
         {},
         "Archivo",
         "",
         "rexpvcd",
         period + QStringList{"0", "999", "ventas", "CSV"},
         1},
        {"wvctrdes",
         {{"DSuc", Value(9)}, {"HSuc", Value(3)}, {"HFch", Value(Date(2024, 11, 1))}},
         "Pantalla",
         "Verificar Período",
         "",
         {}},
        {"wvctrdes",
         {{"DSuc", Value(9)}, {"HSuc", Value(3)}},
         "Excel",
         "Verificar Rango de Sucursales",
         "",
         {}},
    };
    // The date has to be fixed before a dialog is launched, because the period is a default taken
    // on opening. 10/01/2025 yields December 2024, as the expected arguments say.
    svc.fixedToday = QDate(2025, 1, 10);
    for (const Case& c : cases)
        runDialog(c.dialog, {c.set, c.how, u8(c.message), c.program, c.args, c.asks},
                  {std::begin(programs), std::end(programs)});
}

// Four behaviours are checked in turn: the currency picker on F4, the tab that issues the report,
// the cancelled file dialog, and arguments changed by the called program coming back into the
// fields.
TEST_F(GlobalSalesDialogs, PickersTabOutOfTheLastFieldACancelledFileAndValuesBack) {
    for (const char* p : {"rvglbdi3", "rvglbdia", "rshoping", "rvctrdes", "rexpvcd"}) record(p);
    svc.fixedToday = QDate(2025, 1, 10);
    // The currency pickers: handed 1 or 0, the answer stored, 0 included.
    QStringList handed;
    Registry::instance().intercept("wselmone", [&](Args& a) {
        handed << a[0].str();
        a[0] = Value(0);
    });
    // The second element is the value the picker must be handed. It differs between the two
    // dialogs although both open with currency 1, so wvglbdia does not pass on its field's
    // content.
    for (const auto& [dialog, hands] : {std::pair{"wvglbdi3", "1"}, {"wvglbdia", "0"}}) {
        SCOPED_TRACE(dialog);
        handed.clear();
        // Both dialogs end in the same message, so an error left over from the first round would
        // let the second pass without having refused anything.
        svc.errors.clear();
        Driver d = Driver::launch(u8(dialog));
        d.focus("Mon").key(Key::F4);
        EXPECT_EQ(handed, QStringList{hands});
        EXPECT_EQ(d.value("Mon").toInt(), 0);
        // Issuing the report with the stored 0 must be refused, which shows that the check reads
        // the value the picker left in the field.
        d.click("Pantalla");
        EXPECT_EQ(svc.lastError(), "Debe Indicarse la Moneda");
        // F4 on a date runs nothing.
        handed.clear();
        // The list was emptied just before, so any entry found now would mean that F4 on the date
        // had reached the currency picker.
        d.focus("DesdeF").key(Key::F4);
        EXPECT_TRUE(handed.isEmpty());
        d.close();
    }
    // Tab out of the last field issues the report on the screen.
    for (const auto& [dialog, last, program] : {std::tuple{"wvglbdia", "Op", "rvglbdia"},
                                                {"wshoping", "HastaD", "rshoping"},
                                                {"wvctrdes", "HSuc", "rvctrdes"}}) {
        SCOPED_TRACE(dialog);
        // The log is emptied per dialog so that the count of exactly one call below belongs to
        // this tab alone.
        Registry::instance().clearLog();
        Driver d = Driver::launch(u8(dialog));
        d.focus(u8(last)).tab();
        const auto calls = callsOf(u8(program));
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].back(), "SCR");
        d.close();
    }
    // A cancelled export file dialog calls nothing; the next one is handed
    // what it returned last.
    QStringList offered;
    // The intercept notes the name and format it is handed, joined by a slash, then answers with a
    // blank name, which stands for cancelling, and the format CSV.
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        offered << a[0].str().trimmed() + "/" + a[1].str().trimmed();
        a[0] = Value(Text(40));
        a[1] = Value(Text(3, u8("CSV")));
    });
    Registry::instance().clearLog();
    svc.errors.clear();
    Driver d = Driver::launch("wvctrdes");
    // Two clicks are needed: the first is offered "/", both parts blank, and the second "/CSV",
    // because the format returned by the cancelled dialog is kept even though no export was made.
    d.click("Archivo").click("Archivo");
    EXPECT_TRUE(callsOf("rexpvcd").isEmpty());
    EXPECT_EQ(offered, (QStringList{"/", "/CSV"}));
    EXPECT_TRUE(svc.errors.empty());
    // Each tail form: what the called program changes comes back.
    Registry::instance().intercept("rexpvcd", [](Args& a) { a[3] = Value(77); });
    // Argument 3 of rexpvcd, counted from 0, is the upper branch, after the two dates and the
    // lower branch. The 77 written there by the intercept must show up in HSuc.
    d.click("Excel");
    EXPECT_EQ(d.value("HSuc").toInt(), 77);
    // Argument 2 is the lower branch. The range is 0 to 77 by now, which passes the dialog's
    // check, so the click does reach rvctrdes and its 5 comes back into DSuc.
    Registry::instance().intercept("rvctrdes", [](Args& a) { a[2] = Value(5); });
    d.click("Impresora");
    EXPECT_EQ(d.value("DSuc").toInt(), 5);
    d.close();
    // For rshoping the families follow the period, so argument 2 is Desdefam.
    Registry::instance().intercept("rshoping", [](Args& a) { a[2] = Value(8); });
    Driver s = Driver::launch("wshoping");
    s.click("Pantalla");
    EXPECT_EQ(s.value("Desdefam").toInt(), 8);
}

// The fixture's period with a cash invoice, a return against it, a family
// with its commission and the branch's sales depot.
class Figures : public SalesFigures {
  protected:
    // A skip raised in the base SetUp only returns from that function, so it has to be asked for
    // here; otherwise the inserts would still run. The base comes first because fixture() and
    // exec() rely on what it prepares.
    void SetUp() override {
        SalesFigures::SetUp();
        if (IsSkipped()) return;
        fixture();
        exec("INSERT INTO FAMILI (Cod_famili, Des_famili, FamiComis) VALUES (5, 'ALMACEN', 2.5)");
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili) VALUES (1, 'ARROZ', 5)");
        // This row gives branch 1 the depot 3, which is why the depot reports are expected to name
        // "Depósito 3".
        exec("INSERT INTO SISUC (Global, SisCod, SucuCod, Cod_deposi) VALUES (0, 'VEN', 1, 3)");
    }
};

// The same documents are read through several reports and must give the same totals. The second
// list of expectIn holds texts that must appear and the third texts that must not, so a wrong
// total is caught even when the right figure is also printed.
TEST_F(Figures, EveryReportAgreesWithTheJournalPerCurrency) {
    // The journal: 22.88 - 5.00 - 1.10 + 2.20 = 18.98 in pesos; 10.00 in dollars.
    expectIn(run("rdiavent", {from, to, 0, 99, 1, "N", scr()}), {"18.98"});
    // By department with the financial notes, the same; without, 17.88.
    const auto dep = [&](int mon, const char* financial, int firstDep) {
        // Only the currency, the financial notes flag and the first department vary; the upper
        // department and the two other ranges stay wide open, so a change in the total comes from
        // one of those three.
        return run("rvglbdep",
                   {from, to, mon, firstDep, 99, t(1, financial), 1, 999, 1, 999, scr()});
    };
    expectIn(dep(1, "S", 1), {"18.98"});
    // The financial notes are -1.10 and +2.20, together 1.10. Leaving them out turns 18.98 into
    // 22.88 - 5.00 = 17.88, and the old total must be gone.
    expectIn(dep(1, "N", 1), {"17.88"}, {"18.98"});
    expectIn(dep(2, "S", 1), {"10.00", "12.20"});
    // A customer without department passes a range from 0 or 1 only.
    expectIn(dep(1, "S", 2), {}, {"18.98", "22.88"});
    // The days of the branches: 22.88 and -5.00, 17.88 in all.
    expectIn(run("rvglbdi3", {from, to, 0, 99, 1, scr()}),
             {"03/11/2026", "22.88", "04/11/2026", "5.00", "17.88"}, {"18.98"});
    // The currencies are not added together: asking for 2 shows the dollar amounts and must not
    // show the 22.88 of currency 1.
    expectIn(run("rvglbdi3", {from, to, 0, 99, 2, scr()}), {"10.00", "12.20"}, {"22.88"});
    // By depot: the branch's sales depot 3.
    expectIn(run("rvglbdia", {from, to, 1, 3, 3, scr()}), {u8("Depósito 3"), "17.88"});
    // A range starting at 4 leaves out depot 3, which holds the sales, so the total has to vanish
    // with it.
    expectIn(run("rvglbdia", {from, to, 1, 4, 999, scr()}), {}, {"17.88"});
    // The months without conversion.
    expectIn(run("pvttoxm", {Value(Date()), Value(Date()), 1, "N", "", "", scr()}), {"17.88"});
}

// Three reports run on the fixture's documents plus one cash invoice and its return. The added
// documents change the cash and commission figures but must stay out of the discount report.
TEST_F(Figures, CashAndCreditDiscountsAndCommission) {
    const Date d1(2026, 11, 3);
    doc("FCDO", 10, d1, 1, 0, {line("1", "10", "0")});
    doc("NCCO", 10, d1, 1, 0, {line("1", "4", "0")});
    // The return is tied to its invoice by type and number, which doc() is not given. The number 1
    // relies on the invoice above being the first FCDO.
    exec("UPDATE DOCUME SET DocuAfcTip = 'FCDO', DocuAfcNro = 1 WHERE DocuTip = 'NCCO'");
    // Cash: the invoice and the return against it, 6.00; credit 17.88.
    const QString dife = run("rvendife", {from, to, 1, 99, 1, t(1, "S"), scr()});
    // The return is listed with its sign: 10.00 - 4.00 = 6.00 for cash, beside the 17.88 of
    // credit. The "S" asks for the detail, which brings the total of each day.
    expectIn(dife, {"FCDO", "10.00", "-4.00", "6.00", "17.88", u8("Total del Día 03/11/2026")});
    expectIn(run("rvendife", {from, to, 1, 99, 1, t(1, "N"), scr()}), {"6.00"},
             {u8("Total del Día")});

    // Discounts: the invoice with both discounts alone. Gross 9.99 + 0.01
    // + 15.54 + 0.05 = 25.59, no line discount, 2.71 of the document's.
    const QString disc = run("rvctrdes", {from, to, 0, 999, scr()});
    // The net figure follows from the other two: 25.59 - 2.71 = 22.88. The credit note and the
    // cash invoice carry no discount and must not be listed.
    expectIn(disc, {"25.59", "2.71", "22.88"}, {"NCCR", "FCDO", "10.00"});

    // Commission: family 5 at 2.5 % of its net, per currency and depot:
    // 17.88 + 6.00 = 23.88 -> 0.60; the dollars 10.00 -> 0.25.
    const QString com = run("rshoping", {from, to, 0, 999, 0, 999, scr()});
    // The commission is rounded to cents at the end: 2.5 % of 23.88 is 0.597, printed as 0.60. The
    // family's share of the dollars is kept apart, 0.25 on 10.00.
    expectIn(com, {"ALMACEN", "23.88", "2.50", "0.60", "10.00", "0.25", u8("Depósito 3")});
    expectIn(run("rshoping", {from, to, 6, 999, 0, 999, scr()}), {}, {"ALMACEN"});
}

// depotBars is called directly for its values, one bar per day, and then the graph program is run
// to see what reaches the page.
TEST_F(Figures, TheGraphsBarsByDivisorAndConversion) {
    struct Case {
        int divisor;
        bool convert;
        QStringList bars;
    };
    // The rate is dated 1 November while the sales are of the 3rd and 4th, so the conversion has
    // to take an earlier rate when the day has none of its own.
    exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, 40.25)",
         {Value(Date(2026, 11, 1))});
    // With conversion the second day is -5.00 + 10.00 x 40.25 = 397.50. The divisor is applied
    // before rounding to cents: 22.88 / 100 = 0.2288 gives 0.23, and 397.50 / 1000 = 0.3975 gives
    // 0.40.
    const Case cases[] = {
        {1, false, {"22.88", "-5.00"}},
        {100, false, {"0.23", "-0.05"}},
        {1, true, {"22.88", "397.50"}},
        {1000, true, {"0.02", "0.40"}},
    };
    const Date d1(2026, 11, 3), d2(2026, 11, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        QString error;
        const auto bars =
            reports::sales::depotBars(d1, d2, 1, 1, 999, c.divisor, c.convert, &error);
        // The result is empty when the figures cannot be worked out, so it is tested before it is
        // dereferenced, and the reason is printed on failure.
        ASSERT_TRUE(bars) << error.toStdString();
        QStringList got;
        // The bars are compared as text, so the number of decimals counts too: 0.40 must not come
        // out as 0.4.
        for (const auto& b : *bars) got << b.value.toString();
        EXPECT_EQ(got, c.bars);
    }
    // A day of every period has its bar; a missing rate refuses.
    QString error;
    const auto month =
        reports::sales::depotBars(from.date(), to.date(), 2, 1, 999, 1, false, &error);
    ASSERT_TRUE(month);
    // The period is November, so 30 bars are expected although few of its days have documents; the
    // others are not dropped.
    EXPECT_EQ(month->size(), 30);
    exec("DELETE FROM COTIZA");
    // With the rates gone the conversion must fail as a whole instead of leaving the dollars out.
    // The message names currency 2 and 04/11/2026, the day of the dollar invoice.
    EXPECT_FALSE(reports::sales::depotBars(d1, d2, 1, 1, 999, 1, true, &error));
    EXPECT_EQ(error, u8("No hay cotización de la moneda 2 al 04/11/2026"));
    // The graph goes to the preview, its title naming the divisor.
    QStringList texts;
    // The hook keeps the texts of the first page. It captures a local variable by reference, so it
    // is taken off again right after the call; left in place it would outlive what it writes to.
    docform::setPreviewHook([&](const docform::Form& f) { texts = docform::layout(f)[0].texts(); });
    call("pgrpvgi", {Value(d1), Value(d2), 1, 1, 999, 1000, t(1, "N")});
    docform::setPreviewHook({});
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.join(' ').contains("Importes en Mil")) << texts.join(' ').toStdString();
}

TEST_F(Figures, EveryReportToEveryDestination) {
    // The file dialog must answer with a name here, since a blank one would cancel the exports and
    // leave nothing to check.
    Registry::instance().intercept("wexpxls", [](Args& a) {
        a[0] = Value(Text(40, u8("informe")));
        a[1] = Value(Text(3, u8("CSV")));
    });
    // A row holds the arguments without their tail, the form of that tail, and a text the output
    // must contain. Dest adds a destination such as SCR, FileFormat a name and a format, and
    // FileFormatDest those two and then a destination such as FIL.
    const Program programs[] = {
        {"rdiavent", {from, to, 0, 99, 0, "N"}, Form::Dest, "Total Moneda"},
        {"pexpdve", {from, to}, Form::FileFormatDest, "Total Moneda"},
        {"rvglbdi3", {from, to, 0, 99, 1}, Form::Dest, "17.88"},
        {"rvglbdia", {from, to, 1, 1, 999}, Form::Dest, "17.88"},
        {"rvglbdep", {from, to, 1, 1, 99, t(1, "N"), 1, 999, 1, 999}, Form::Dest, "17.88"},
        {"pevglbde",
         {from, to, 1, 1, 99, t(1, "N"), 1, 999, 1, 999},
         Form::FileFormatDest,
         "17.88"},
        {"rvendife", {from, to, 1, 99, 1, t(1, "N")}, Form::Dest, "17.88"},
        {"rshoping", {from, to, 0, 999, 0, 999}, Form::Dest, "Total Moneda"},
        {"rvctrdes", {from, to, 0, 999}, Form::Dest, "Total Moneda"},
        {"rexpvcd", {from, to, 0, 999}, Form::FileFormat, "Total Moneda"},
        {"pvttoxm", {from, to, 1, "N"}, Form::FileFormatDest, "17.88"},
    };
    for (const Program& p : programs) toEveryDestination(p);
}

TEST_F(Figures, TheDailyReportReadsDocumeThroughTheDayIndex) {
    // The report runs with the same period, branches and currency that planOf is then given as
    // literals, so the plan examined belongs to this very request.
    run("rvglbdi3", {from, to, 0, 99, 1, scr()});
    const QString plan = vuk::test::planOf(
        *db, "rvglbdi3", {"'2026-11-01'", "'2026-11-30'", "0", "99", "1"}, {"seqscan"});
    // The test looks for the index by name in the plan, without regard to case, so renaming the
    // index means changing this text as well.
    EXPECT_TRUE(plan.contains("docume_dia", Qt::CaseInsensitive)) << plan.toStdString();
}

TEST_F(Figures, TheFamilysCommissionIsTypedInItsRecord) {
    Driver d = Driver::launch("tfamili", Value(5));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.field("FamiComis").label, u8("Comisión %"));
    // The commission was inserted as 2.5 and is shown with two decimals.
    EXPECT_EQ(d.value("FamiComis").str(), "2.50");
    d.close();
}

TEST_F(Figures, TheCustomerDirectoryByItsRangesStatusAndOrder) {
    // Customer 10 has no classification; 30 is of branch of activity 7,
    // department 7, broker 7 and status "B"; 20 is active.
    exec(
        "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Cod_ramo, Cod_dep, DeudCorr, DeudSusp) "
        "VALUES (30, 'ABEL', 7, 7, 7, 'B')");
    // Customer 20 gets a blank status, which the filter for active customers has to accept along
    // with customer 10.
    exec("UPDATE DEUDOR SET DeudSusp = ' ' WHERE Nro_deudor = 20");
    struct Case {
        int first, last;
        const char* status;
        QStringList in, out;
    };
    // Customer 10 has no codes, so it passes ranges starting at 0 or 1 and fails one starting at
    // 2; customer 30 has code 7 and fails 1 to 5. Status "0" lets all through, a blank one the
    // active customers, and "B" just customer 30, shown as "Baja".
    const Case cases[] = {
        {1, 999, "0", {"DIEZ", "ABEL"}, {}},
        {2, 999, "0", {"ABEL"}, {"DIEZ"}},
        {0, 0, "0", {"DIEZ"}, {"ABEL"}},
        {1, 5, "0", {"DIEZ"}, {"ABEL"}},
        {1, 999, "", {"DIEZ", "VEINTE"}, {"ABEL"}},
        {1, 999, "B", {"ABEL", "Baja"}, {"DIEZ", "VEINTE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1-%2 %3").arg(c.first).arg(c.last).arg(c.status).toStdString());
        // The same range on branches of activity, departments and brokers.
        expectIn(run("ragclinu", {1, 999000, c.first, c.last, c.first, c.last, c.first, c.last,
                                  t(1, c.status), scr()}),
                 c.in, c.out);
    }
    // By number or by name; the count as the total.
    const QString byNumber = run("ragclinu", {1, 999000, 1, 999, 1, 999, 1, 999, t(1, "0"), scr()});
    const QString byName = run("ragcli", {1, 999000, 1, 999, 1, 999, 1, 999, t(1, "0"), scr()});
    // Customers 10 DIEZ and 30 ABEL sort in opposite ways by number and by name, so the position
    // of the two names in the text tells the orders apart.
    EXPECT_LT(byNumber.indexOf("DIEZ"), byNumber.indexOf("ABEL"));
    EXPECT_LT(byName.indexOf("ABEL"), byName.indexOf("DIEZ"));
    expectIn(byNumber, {"Total Clientes"});

    // The dialog: its defaults, its checks in their order and its calls.
    for (const char* p : {"ragclinu", "ragcli", "pexagcl"}) record(p);
    svc.fixedToday = QDate(2025, 1, 10);
    Driver d = Driver::launch("winfagde");
    ASSERT_TRUE(d.open());
    for (const auto& [var, value] : {std::pair{"Desdec", "1"},
                                     {"Hastac", "999000"},
                                     {"DRamo", "1"},
                                     {"HRamo", "999"},
                                     {"DDepto", "1"},
                                     {"HDepto", "999"},
                                     {"DCor", "1"},
                                     {"HCor", "999"},
                                     {"Op", "N"},
                                     {"deudsu", "0"}})
        EXPECT_EQ(d.text(u8(var)).trimmed(), u8(value)) << var;
    EXPECT_TRUE(d.button("Confirmar").shown);
    // Departments 5 to 3 and branches of activity 9 to 2 are both wrong. The first click reports
    // the departments; once they are put right, the second reports the other range.
    d.value("DDepto") = 5;
    d.value("HDepto") = 3;
    d.value("DRamo") = 9;
    d.value("HRamo") = 2;
    d.click("Pantalla");
    EXPECT_EQ(svc.lastError(), "Verificar Rango de Departamentos");
    d.value("HDepto") = 5;
    d.click("Pantalla");
    EXPECT_EQ(svc.lastError(), "Verificar Rango de Ramos");
    d.value("HRamo") = 9;
    // The order picks the program: "A" goes to ragcli, by name, and "N" to ragclinu, by number.
    d.value("Op") = t(1, "A");
    Registry::instance().clearLog();
    d.click("Impresora");
    ASSERT_EQ(callsOf("ragcli").size(), 1);
    // The ranges go out as customers, branches of activity, departments and brokers, then the
    // status and the destination. This is not the order of the checks, where departments come
    // before branches of activity.
    EXPECT_EQ(callsOf("ragcli")[0],
              (QStringList{"1", "999000", "9", "9", "5", "5", "1", "999", "0", "PRN"}));
    d.click("Excel");
    ASSERT_EQ(callsOf("pexagcl").size(), 1);
    // The export receives the same ranges and status, followed by a blank name, the format MSE and
    // the destination FIL; the chosen order is not among its arguments.
    EXPECT_EQ(callsOf("pexagcl")[0],
              (QStringList{"1", "999000", "9", "9", "5", "5", "1", "999", "0", "", "MSE", "FIL"}));
    d.value("Op") = t(1, "N");
    // The status is the last field, so leaving it with tab issues the report on the screen. With
    // the order back at "N" that is ragclinu.
    d.focus("deudsu").tab();
    ASSERT_EQ(callsOf("ragclinu").size(), 1);
    EXPECT_EQ(callsOf("ragclinu")[0].back(), "SCR");
    d.close();
}

}  // namespace
}  // namespace vuk::paramtest

namespace vuk::paramtest {
namespace {

TEST_F(Figures, TheDaySummaryPerMeansOfPayment) {
    exec("INSERT INTO KMPAG (MPagCod, MPagClase, MPagDesc) VALUES (7, 'C', 'EFECTIVO')");
    exec("INSERT INTO PERFIL (PlazCod, PlazDesc, MPagCod, PlazTip) VALUES (1, 'CONTADO', 7, 'C')");
    // The means of payment is reached in steps: the customer points to payment terms 1, and those
    // to means 7. Customer 20 gets no terms, so its invoice lands in the row with code 0.
    exec("UPDATE DEUDOR SET PlazCod = 1 WHERE Nro_deudor = 10");
    // The 4th: customer 10's credit note of 6.10 with VAT under cash; 20's
    // dollar invoice of 12.20 under no means; the financial notes and what
    // is no sale left out.
    Value fecha{Date(2026, 11, 4)}, tabla{Array()}, desc{Array()}, tope{0};
    // The arguments are named variables because the program answers through them: it fills the
    // table and the descriptions and sets the number of rows in tope.
    call("pvresdia", {fecha, tabla, desc, tope});
    // The loop below reads two rows, so the count has to be right before it starts.
    ASSERT_EQ(tope.toInt(), 2);
    QStringList got;
    for (int i = 1; i <= 2; ++i) {
        QStringList row{desc.array().at(i, 1).str().trimmed()};
        // Column 1 is the code, followed by sales and returns in currency 1, then sales and
        // returns in currency 2. The credit note therefore shows as a positive 6.10 in the third
        // column.
        for (int c = 1; c <= 5; ++c) row << tabla.array().at(i, c).num().toString();
        got << row.join(' ');
    }
    EXPECT_EQ(got, (QStringList{"SIN MEDIO DE PAGO 0.00 0.00 0.00 12.20 0.00",
                                "EFECTIVO 7.00 0.00 6.10 0.00 0.00"}));
}

TEST_F(Figures, TheDaySummaryScreenShowsWhatPvresdiaGives) {
    exec("DELETE FROM MONEDA");
    exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$')");
    struct Entry {
        int code;
        const char* v[4];
    };
    // The codes are deliberately out of order, to see that the screen sorts its rows itself.
    std::vector<Entry> entries = {{7, {"1.00", "2.00", "3.00", "4.00"}},
                                  {2, {"100.00", "150.00", "0.00", "0.00"}},
                                  {5, {"0.00", "0.00", "9.00", "0.00"}}};
    // The row count is kept apart from the entries, and the intercept reads it by reference, so
    // setting it to 0 later simulates an empty day without touching the data.
    int tope = 3;
    QStringList dates;
    Registry::instance().intercept("pvresdia", [&](Args& a) {
        dates << a[0].str();
        Array t(200, 5, Value(Num::fromRaw(0, 2))), d(200, 1, Value(Text(30)));
        for (size_t i = 0; i < entries.size(); ++i) {
            // The arrays count from 1 and the entries from 0, hence the + 1; the amounts start in
            // column 2, after the code, hence the + 2.
            t.set(int(i) + 1, 1, Value(Num(entries[i].code)));
            for (int c = 0; c < 4; ++c)
                t.set(int(i) + 1, c + 2, Value(*Num::parse(u8(entries[i].v[c]), 2)));
            d.set(int(i) + 1, 1, Value(Text(30, QStringLiteral("medio %1").arg(entries[i].code))));
        }
        a[1] = Value(t);
        a[2] = Value(d);
        a[3] = Value(tope);
    });
    record("pvresdix");
    svc.fixedToday = QDate(2026, 11, 4);
    Driver d = Driver::launch("wvresdia");
    ASSERT_TRUE(d.open());
    // Opening the window must read the day once, with the workstation's date.
    EXPECT_EQ(dates, QStringList{"04/11/2026"});
    // Codes 7, 2, 5 in code order; 100.00 against 150.00 is -50.00;
    // element 3 under the returns of currency 1.
    EXPECT_EQ(d.columnValues("Tipo"), (QStringList{"2", "5", "7"}));
    // The rows are addressed after sorting: row 0 is code 2, row 1 code 5 and row 2 code 7. The
    // totals are not supplied by the program; the screen works them out as sales less returns.
    EXPECT_EQ(d.cell(0, "Totmn").trimmed(), "-50.00");
    EXPECT_EQ(d.cell(2, "Dmn").trimmed(), "2.00");
    EXPECT_EQ(d.cell(2, "Vus").trimmed(), "3.00");
    EXPECT_EQ(d.cell(1, "Vus").trimmed(), "9.00");
    // The headings: currency 1's symbol as stored, currency 2's missing.
    QStringList titles;
    for (const auto& c : d.list().columns()) titles << c.title;
    EXPECT_EQ(titles, (QStringList{" # ", " Medio de pago ", "Ventas $    ", " Ventas ",
                                   "Dev. $    ", " Dev. ", "Total $    ", " Total "}));
    // F8 exports the list; F7 moves back.
    d.key(Key::F8);
    ASSERT_EQ(callsOf("pvresdix").size(), 1);
    // The last argument of the export is the number of rows listed.
    EXPECT_EQ(callsOf("pvresdix")[0].last(), "3");
    // A second launch shows the same window with its date and rows.
    d.value("Fecha") = Value(Date(2026, 11, 1));
    Driver again = Driver::launch("wvresdia");
    EXPECT_EQ(again.ptr(), d.ptr());
    EXPECT_EQ(again.rows(), 3);
    // The date field was changed before the second launch, yet the count of reads stays at one:
    // launching again brings up the open window without reading the day anew.
    EXPECT_EQ(dates.size(), 1);
    // Nothing for the day: the no-rows text, and F8 does nothing.
    tope = 0;
    // F8 has already left one export in the log, which would spoil the check that the empty list
    // exports nothing.
    Registry::instance().clearLog();
    // F5 reads again with the date now in the field, 01/11/2026, not with the one the window
    // opened with.
    d.key(Key::F5);
    EXPECT_EQ(dates.last(), "01/11/2026");
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), u8("No hay registros que cumplan la condición"));
    d.key(Key::F8);
    EXPECT_TRUE(callsOf("pvresdix").isEmpty());
    d.close();
}

TEST_F(Figures, TheDaySummaryExportsItsEightColumns) {
    exec("DELETE FROM MONEDA");
    exec(
        "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$'), "
        "(2, 'DOLARES', 'U$S')");
    QStringList offered;
    // The intercept reads this name by reference at each call: blank at first, which cancels, and
    // then "resumen" for the second export.
    const char* name = "";
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        offered << a[0].str().trimmed();
        a[0] = Value(Text(40, u8(name)));
        a[1] = Value(Text(3, u8("CSV")));
    });
    Value tabla(Array(200, 5, Value(Num::fromRaw(0, 2)))), desc(Array(200, 1, Value(Text(30))));
    tabla.array().set(1, 1, Value(Num(7)));
    // Sales of 100.00 and returns of 150.00 give a negative total, which the file must show as
    // -50,00 with a decimal comma.
    tabla.array().set(1, 2, Value(*Num::parse(u"100.00", 2)));
    tabla.array().set(1, 3, Value(*Num::parse(u"150.00", 2)));
    desc.array().set(1, 1, Value(Text(30, u8("EFECTIVO"))));
    // Cancelled: nothing written.
    call("pvresdix", {tabla, desc, Value(1)});
    name = "resumen";
    call("pvresdix", {tabla, desc, Value(1)});
    // Two entries show that both calls reached the file dialog, so the first wrote nothing because
    // it was cancelled and not because it stopped earlier.
    EXPECT_EQ(offered, (QStringList{"", ""}));
    QFile f(dir.filePath("resumen.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << svc.lastError().toStdString();
    const QString csv = QString::fromUtf8(f.readAll());
    expectIn(csv, {"EFECTIVO", "Ventas $", "Dev. U$S", "Total U$S", "-50,00"});
}

// The day summary reads on a data session of its own: a sale another screen
// of this workstation is still writing is not listed until it is committed,
// and once each of its events ends the program works on the workstation's
// session again.
TEST_F(Figures, TheDaySummaryReadsOnASessionOfItsOwn) {
    svc.fixedToday = QDate(2026, 11, 4);
    std::vector<const data::Database*> seen;
    // Reads the currency 1 sales from the row with code 0, the one for customers without a means
    // of payment. The marker returned when there is no such row cannot be mistaken for an amount.
    const auto pesos = [](Driver& d) {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "Tipo") == "0") return d.cell(r, "Vmn").trimmed();
        return QString("<none>");
    };
    Driver d = Driver::launch("wvresdia");
    ASSERT_TRUE(d.open());
    const QString before = pesos(d);
    // Without that row the next line would have no number to parse, so the test stops here.
    ASSERT_NE(before, "<none>");
    // The sale added below is of 100 and belongs to customer 20, who has no means of payment, so
    // this row must grow by exactly that. Rounding to two decimals keeps the text comparable with
    // the screen's.
    const QString after = (*Num::parse(before, 2) + Num(100)).rounded(2).toString();
    EXPECT_EQ(&Context::instance().db(), db.get());
    ASSERT_TRUE(db->begin());
    exec(
        "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
        "DocuStatus) VALUES ('FCCR', 9001, ?, 20, 1, 100, 0)",
        {Value(Date(2026, 11, 4))});
    // Within the writing transaction the sale is there; the summary does
    // not see it, nor waits for it.
    Value fecha{Date(2026, 11, 4)}, tabla{Array()}, desc{Array()}, tope{0};
    // Called directly, the program works on the workstation's session, the one with the open
    // transaction, and so it does count the uncommitted sale.
    call("pvresdia", {fecha, tabla, desc, tope});
    QString inTransaction;
    for (int i = 1; i <= tope.toInt(); ++i)
        if (tabla.array().at(i, 1).toInt() == 0)
            inTransaction = tabla.array().at(i, 2).num().toString();
    EXPECT_EQ(inTransaction, after);
    d.key(Key::F5);
    // The screen reads on another session, where the uncommitted sale is not visible, so the
    // figure is still the old one.
    EXPECT_EQ(pesos(d), before);
    // Refreshing the summary must neither commit nor roll back the transaction the other screen
    // has open, and the workstation's session must be the current one again afterwards.
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(&Context::instance().db(), db.get());
    ASSERT_TRUE(db->commit());
    // After the commit the same refresh picks up the sale, which shows that the earlier figure
    // came from the isolation of the sessions and not from a list that was not read again.
    d.key(Key::F5);
    EXPECT_EQ(pesos(d), after);
    EXPECT_EQ(&Context::instance().db(), db.get());
    d.close();
    // Closing is an event as well, so the current session is checked once more after it.
    EXPECT_EQ(&Context::instance().db(), db.get());
}

}  // namespace
}  // namespace vuk::paramtest

// The financial position export and the exchange differences: the dialogs'
// defaults, checks and calls, and the programs' figures on small fixtures.

#include "fixture.h"

namespace vuk::acctest {
namespace {

using namespace ui;

// Checks two dialogs, wposfin and wdifcamb, and the programs they call, peposfin and rdifcamb. The
// dialog tests compare argument lists and need no documents; the program tests insert a few rows
// through the helpers here, run the program to the screen and look for amounts in the preview's
// text. Document headers are stored with zero totals, so the figures come from the due-date rows
// and, for exchange differences, the rates. An invoice's due amount is positive and a payment
// applied to it is a negative row that names the receipt.
class Position : public AccountingTest {
  protected:
    void doc(const char* tip, int nro, Date emi, int moneda, int status = 0) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
            "DocuPend, DocuStatus, DocuDto1, DocuDto2, CarpTipo, SucuCod, DocuNAsie) VALUES (?, ?, "
            "?, 7, ?, 0, 0, ?, 0, 0, '', 1, 0)",
            {Text(7, QString::fromLatin1(tip)), nro, emi, moneda, status});
    }
    // With `by` given, the row is a payment and is typed APL; without it, the row is a due date,
    // VTO. A payment carries the due date it settles, not its own day, which is in the receipt's
    // header.
    void due(const char* tip, int nro, Date vto, const char* amount, const char* by = "",
             int byNro = 0) {
        exec(
            "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, "
            "DocuMonto) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Text(7, QString::fromLatin1(tip)), nro, vto, Text(7, QString::fromLatin1(by)), byNro,
             Text(3, *by ? u"APL" : u"VTO"), n(amount)});
    }
    // Rates are stored for currency 2 only; documents in currency 1 need none.
    void rate(Date day, const char* value) {
        exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, ?)",
             {day, n(value)});
    }
    // The width is part of the value, so a blank argument still has the size given here.
    static Value t(int w, const char* s) { return Value(Text(w, QString::fromLatin1(s))); }
};

// The range runs from the workstation's date to the end of its month, 10/03 to 31/03/2027, and the
// medium is FIL whichever way out is taken. Ways that ask for a file send its name with CSV; the
// others send a blank name with MSE.
TEST_F(Position, PositionDialogExportsOnlyAndKeepsItsStart) {
    const QStringList head{"10/03/2027", "31/03/2027", "N"};
    // An end of 09/03 before the start of 10/03 is refused, as is a blank end, but a blank start
    // passes and goes out as a blank. A cancelled file makes no call and shows no message.
    const std::vector<RouteCase> cases{
        {none, "AltC", "", "", head + QStringList{"", "MSE", "FIL"}},
        {none, "menu:Confirmar", "", "", head + QStringList{"", "MSE", "FIL"}},
        {none, "Excel", "", "", head + QStringList{"", "MSE", "FIL"}},
        {[](Driver& d) { d.focus("IncSIn").tab(); }, "", "", "",
         head + QStringList{"", "MSE", "FIL"}},
        {none, "Archivo", "p.csv", "", head + QStringList{"p.csv", "CSV", "FIL"}},
        // Screen and printer from the menu are file exports.
        {none, "menu:Pantalla", "p.csv", "", head + QStringList{"p.csv", "CSV", "FIL"}},
        {none, "menu:Impresora", "q.csv", "", head + QStringList{"q.csv", "CSV", "FIL"}},
        {none, "menu:Impresora", "", "", {}},
        {none, "menu:Elegir", "", "", {}},
        {setting({{"HFch", Value(Date())}}), "Excel", "", "Verificar Período", {}},
        {setting({{"HFch", Value(Date(2027, 3, 9))}}), "Archivo", "p.csv", "Verificar Período", {}},
        {setting(
             {{"DFch", Value(Date())}, {"HFch", Value(Date(2027, 3, 10))}, {"IncSIn", t(1, "S")}}),
         "Excel", "", "", QStringList{"", "10/03/2027", "S", "", "MSE", "FIL"}},
    };
    runDialogCases("wposfin", "peposfin", QDate(2027, 3, 10), cases);
    // What comes back: the start into Vafech only, the rest into the fields.
    Registry::instance().intercept("peposfin", [](Args& a) {
        a[0] = Value(Date(2027, 1, 1));
        a[1] = Value(Date(2027, 4, 30));
        a[2] = t(1, "S");
    });
    Driver d = Driver::launch("wposfin");
    d.click("Excel");
    EXPECT_EQ(d.value("DFch").date(), Date(2027, 3, 10));
    EXPECT_EQ(d.value("Vafech").date(), Date(2027, 1, 1));
    EXPECT_EQ(d.value("HFch").date(), Date(2027, 4, 30));
    EXPECT_EQ(d.value("IncSIn").str(), QStringLiteral("S"));
    // These have no visible button, yet the menu still reaches them, as the cases above show.
    for (const char* hidden : {"Confirmar", "Elegir", "Pantalla", "Impresora"})
        EXPECT_FALSE(d.screen().button(QString::fromLatin1(hidden))->shown) << hidden;
}

// By default the dialog takes the month before the workstation's date and customers 1 to 999999.
// Only screen and printer lead to the program; Archivo and Excel do nothing.
TEST_F(Position, ExchangeDialogTakesTheMediumFirst) {
    const QStringList head{"01/02/2028", "29/02/2028", "1", "999999"};
    // The refused rows fix the order of the checks: blank end date, end before start, then the
    // customer range. Each of the first two also has customers 5 to 4, so the range message there
    // would mean that the order changed.
    const std::vector<RouteCase> cases{
        {none, "Pantalla", "", "", head + QStringList{"SCR"}},
        {none, "Impresora", "", "", head + QStringList{"PRN"}},
        {none, "AltC", "", "", head + QStringList{"SCR"}},
        {none, "menu:Confirmar", "", "", head + QStringList{"SCR"}},
        {[](Driver& d) { d.focus("HCli").tab(); }, "", "", "", head + QStringList{"SCR"}},
        {[](Driver& d) { d.focus("HCli").key(Key::BackTab); }, "", "", "", {}},
        {none, "menu:Archivo", "", "", {}},
        {none, "menu:Excel", "", "", {}},
        {setting({{"DesdeF", Value(Date())}, {"HastaF", Value(Date())}, {"DCli", 5}, {"HCli", 4}}),
         "Impresora",
         "",
         "Debe Especificarse la Fecha Final",
         {}},
        {setting({{"HastaF", Value(Date(2028, 1, 31))}, {"DCli", 5}, {"HCli", 4}}),
         "Pantalla",
         "",
         "La Fecha Final debe ser Igual o Posterior",
         {}},
        {setting({{"DCli", 5}, {"HCli", 4}}), "Pantalla", "", "Verificar Rango de Clientes", {}},
        {setting({{"DesdeF", Value(Date())}, {"DCli", 7}, {"HCli", 7}}), "Pantalla", "", "",
         QStringList{"", "29/02/2028", "7", "7", "SCR"}},
    };
    runDialogCases("wdifcamb", "rdifcamb", QDate(2028, 3, 15), cases);
    // The destination comes from the medium even when a check refuses.
    Driver d = Driver::launch("wdifcamb");
    d.value("HastaF") = Value(Date());
    d.click("Impresora");
    EXPECT_EQ(d.value("out").str(), QStringLiteral("PRN"));
    Registry::instance().intercept("wseldeud", [](Args& a) { a[0] = Value(0); });
    // A valid end date is needed again, or the date check would answer before the customer range
    // is looked at.
    d.value("HastaF") = Value(Date(2028, 2, 29));
    d.focus("HCli").key(Key::F4);
    EXPECT_EQ(d.value("HCli").toInt(), 0);
    svc.errors.clear();
    d.click("Pantalla");
    // The selector left 0 in HCli, which is below the default first customer, 1.
    EXPECT_EQ(svc.lastError(), QStringLiteral("Verificar Rango de Clientes"));
    EXPECT_EQ(d.screen().button("Confirmar")->tooltip, QStringLiteral("Contirmar"));
}

// The range is 10/03 to 31/03/2027. Due dates before it, 100 less 40 paid on the sales side and 30
// on the purchase side, count only when the opening is asked for.
TEST_F(Position, PositionPerDueDateAndCurrencyWithItsOpening) {
    doc("FCCR", 1, Date(2027, 2, 1), 1);
    doc("FCCR", 2, Date(2027, 2, 1), 2);
    doc("FCCR", 3, Date(2027, 2, 1), 1, -1);  // not confirmed
    due("FCCR", 1, Date(2027, 3, 5), "100");
    due("FCCR", 1, Date(2027, 3, 5), "-40", "RECI", 9);
    due("FCCR", 1, Date(2027, 3, 20), "200");
    due("FCCR", 2, Date(2027, 3, 20), "50");
    due("FCCR", 3, Date(2027, 3, 20), "999");
    exec(
        "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuMoned, CDocuTotal, "
        "CDocuStatu, C_NCRF_Nro) VALUES ('FCCR', 1, 3, ?, 1, 110, 0, 0)",
        {Date(2027, 2, 1)});
    // The purchase side, in currency 1: 80 falls inside the range and 30 before it.
    for (const auto& [vto, amount] :
         {std::pair{Date(2027, 3, 20), "80"}, std::pair{Date(2027, 2, 10), "30"}})
        exec(
            "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CVenAsoTi, CVenAsoNr, CVenFch, "
            "CVenMonto) VALUES ('FCCR', 1, 3, '', 0, ?, ?)",
            {vto, n(amount)});
    // Runs the program with the opening flag, "S" or "N", and collects the preview's lines.
    const auto run = [&](const char* opening) {
        QStringList lines;
        setPreviewHook([&](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(200)) lines << page;
        });
        Registry::instance().call("peposfin", {Value(Date(2027, 3, 10)), Value(Date(2027, 3, 31)),
                                               t(1, opening), t(40, ""), t(3, ""), t(3, "SCR")});
        // The hook refers to the local `lines`, so it must be removed before the lambda returns.
        setPreviewHook({});
        return lines;
    };
    const QStringList plain = run("N");
    ASSERT_FALSE(plain.isEmpty()) << svc.lastError().toStdString();
    EXPECT_TRUE(lineWith(plain, "Saldo Inicial").isEmpty());
    const QString one = lineWith(plain, "Total Moneda 1");
    // 200 to collect less 80 to pay leaves 120; the 999 of the unconfirmed document would show in
    // the first figure.
    EXPECT_TRUE(one.contains("200.00") && one.contains("80.00") && one.contains("120.00"))
        << one.toStdString();
    const QString two = lineWith(plain, "Total Moneda 2");
    EXPECT_TRUE(two.contains("50.00")) << "never added to pesos " << two.toStdString();
    // Currencies are not added together, so there is no overall total.
    EXPECT_TRUE(lineWith(plain, "Total General").isEmpty());

    const QStringList withOpening = run("S");
    const QString open = lineWith(withOpening, "Saldo Inicial");
    // 100 - 40 = 60 on the sales side, 30 on the purchase side.
    EXPECT_TRUE(open.contains("60.00") && open.contains("30.00")) << open.toStdString();
    QString day;
    // Two texts must match on one line, which lineWith cannot ask for.
    for (const QString& l : withOpening)
        if (l.contains("20/03/2027") && l.contains("200.00")) day = l;
    // The opening leaves 60 - 30 = 30, and the day adds 200 - 80: 150.
    EXPECT_TRUE(day.endsWith("150.00")) << "the running balance " << day.toStdString();
    const QString total = lineWith(withOpening, "Total Moneda 1");
    // With the opening, 60 + 200 = 260 and 30 + 80 = 110.
    EXPECT_TRUE(total.contains("260.00") && total.contains("110.00")) << total.toStdString();

    // A year of other due dates, so that the planner has a reason to go by
    // the due date.
    ASSERT_TRUE(db->begin());
    for (int i = 0; i < 1500; ++i) {
        // The remainder keeps the dates within 2025: i = 364 gives 31/12 and i = 365 starts again
        // at 01/01. They all lie before the range asked for, so the range picks out few rows.
        const Date emi(QDate(2025, 1, 1).addDays(i % 365));
        doc("FCCO", 100 + i, emi, 1);
        due("FCCO", 100 + i, emi, "10");
    }
    ASSERT_TRUE(db->commit());
    data::Statement* st = db->find(QStringLiteral("peposfin"));
    ASSERT_TRUE(st);
    // The statement takes the range twice, start and end each time.
    st->bindAll({Value(Date(2027, 3, 10)), Value(Date(2027, 3, 31)), Value(Date(2027, 3, 10)),
                 Value(Date(2027, 3, 31))});
    // The plan must name the due-date index; the whole plan is printed if it does not.
    EXPECT_TRUE(st->plan().join('\n').contains("VENCIM_VTO", Qt::CaseInsensitive))
        << st->plan().join('\n').toStdString();
}

// Each payment is valued at the rate of the receipt's day against that of the invoice's day: 20 ×
// (41 - 40) = 20 and 30 × (39.5 - 40) = -15, so 5 in total.
TEST_F(Position, ExchangeDifferenceOfADollarInvoicePaidInTwoParts) {
    doc("FCCR", 2, Date(2027, 3, 1), 2);
    doc("RECI", 11, Date(2027, 3, 10), 2);
    doc("RECI", 12, Date(2027, 3, 20), 2);
    doc("FCCR", 5, Date(2027, 3, 1), 1);  // pesos: no difference
    doc("RECI", 13, Date(2027, 3, 20), 1);
    rate(Date(2027, 3, 1), "40");
    rate(Date(2027, 3, 10), "41");
    rate(Date(2027, 3, 20), "39.5");
    due("FCCR", 2, Date(2027, 3, 31), "50");
    due("FCCR", 2, Date(2027, 3, 31), "-20", "RECI", 11);
    due("FCCR", 2, Date(2027, 3, 31), "-30", "RECI", 12);
    due("FCCR", 5, Date(2027, 3, 31), "-30", "RECI", 13);
    const auto run = [&](int first, int last) {
        return previewOf("rdifcamb", {Value(Date(2027, 3, 1)), Value(Date(2027, 3, 31)), first,
                                      last, t(3, "SCR")});
    };
    const QStringList lines = run(1, 999999);
    ASSERT_FALSE(lines.isEmpty()) << svc.lastError().toStdString();
    // 20 at 41 against 40, 30 at 39.50 against 40.
    EXPECT_TRUE(lineWith(lines, "RECI          11").endsWith("20.00") ||
                lineWith(lines, " 41.000").endsWith("20.00"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lineWith(lines, " 39.500").endsWith("-15.00")) << lines.join('\n').toStdString();
    // The leading space matters: without it 15.00 or 25.00 would pass as well.
    EXPECT_TRUE(lineWith(lines, "Total Cliente 7").endsWith(" 5.00"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lineWith(lines, "Total General").endsWith(" 5.00"));
    // The documents belong to customer 7, outside 8 to 9.
    EXPECT_TRUE(lineWith(run(8, 9), "RECI").isEmpty());
    // Without rates the program must give up with no preview at all, not value the payments at
    // zero. The message names the invoice's day, 01/03, rather than a receipt's.
    exec("DELETE FROM COTIZA");
    svc.errors.clear();
    EXPECT_TRUE(run(1, 999999).isEmpty());
    EXPECT_EQ(svc.lastError(), QString::fromUtf8("No hay cotización de la moneda 2 al 01/03/2027"));
}

}  // namespace
}  // namespace vuk::acctest

// The reports by product and customer over the sales journals' period of
// documents: their figures agree with the journal to the cent per
// currency, the classification ranges follow the rule for 0, the pending
// delivery notes, every program to every destination, the number format of
// one report and the indexes their statements read through.

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>
#include <QRegularExpression>

#include "tests/framework/output/report/report_fixture.h"
#include "tests/params/sales_fixture.h"
#include "values/number_format.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// Checks the sales reports by product and customer by running each program with positional
// arguments that end in its destination, then looking in the text for fragments that must appear
// and others that must not. The documents come from the base fixture, and SetUp adds the family,
// sub-family and product that their lines refer to. The figure most tests look for is 17.88, the
// peso net of 22.88 less the 5.00 credit note; customer 20 contributes 10.00 in dollars.
class ProductReports : public SalesFigures {
  protected:
    void SetUp() override {
        SalesFigures::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be tested
        // here before any row is written.
        if (IsSkipped()) return;
        fixture();
        // The range tests lean on these codes: a family range from 6 or a sub-family range from 3
        // leaves product 1 out, while 1 to 999 takes it in.
        exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (5, 'ALMACEN')");
        exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDes) VALUES (5, 2, 'ARROCES')");
        exec(
            "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (1, 'ARROZ', 5, "
            "2)");
    }
    std::vector<Value> tail() const { return {t(40, ""), t(3, ""), scr()}; }
    template <typename... V>
    std::vector<Value> with(std::vector<Value> a, V... more) {
        (a.push_back(Value(more)), ...);
        return a;
    }
};

TEST_F(ProductReports, TheNetPerCurrencyAgreesWithTheJournalWithoutFinancialDocuments) {
    // The journal without the financial notes: 22.88 - 5.00 in pesos, 10.00
    // in dollars (the global sales by department say the same).
    expectIn(run("rvglbdep", {from, to, 1, 0, 999, t(1, "N"), 0, 999, 0, 999, scr()}), {"17.88"});
    // The totals must be the same with and without detail, so both settings are held to the same
    // figures.
    for (const char* detail : {"S", "N"}) {
        SCOPED_TRACE(detail);
        const QString byProduct =
            run("rvxpxcxu", {from, to, 1, 999, 1, 999999, 0, 999, t(1, detail), scr()});
        // No currency is passed to this program, so one run gives both totals. The forbidden 18.98
        // is 17.88 plus 1.10, what the peso total would become if that amount slipped in.
        expectIn(byProduct,
                 {"Total Moneda 1", "17.88", "Total Moneda 2", "10.00", "Producto 1 ARROZ"},
                 {"18.98", "300.00", "100.00", "1.10", "2.20"});
        // By customer and product in one currency; all currencies apart.
        expectIn(run("pvxpxcui", {from, to, 1, 999, 1, 999999, 1, 0, 999, 0, 999, t(1, detail),
                                  t(40, ""), t(3, ""), scr()}),
                 {"17.88", "Total Cliente 10"}, {"VEINTE", "10.00"});
        // The seventh argument is the currency. The call above passes 1 and must hide customer 20,
        // who has nothing but financial notes in pesos; 0 here lets both currencies in, each with
        // its own total.
        expectIn(run("pvxpxcui", {from, to, 1, 999, 1, 999999, 0, 0, 999, 0, 999, t(1, detail),
                                  t(40, ""), t(3, ""), scr()}),
                 {"Total Moneda 1", "17.88", "Total Moneda 2", "10.00"});
    }
    // The detail's lines: the invoice's four lines and the credit note's.
    const QString lines = run("rvxpxcxu", {from, to, 1, 999, 1, 999999, 0, 999, t(1, "S"), scr()});
    // The credit note's line has to keep its minus sign, since 22.88 and -5.00 are what add up to
    // 17.88.
    expectIn(lines, {"03/11/2026", "FCCR", "04/11/2026", "NCCR", "-5.00"});
    // A family or sub-family outside the range leaves the product out.
    expectIn(run("rvxpxcxu", {from, to, 6, 999, 1, 999999, 0, 999, t(1, "N"), scr()}), {},
             {"17.88", "ARROZ"});
    // The family range still takes in 5 here, so it is the sub-family range, 3 to 999, that drops
    // the product of sub-family 2.
    expectIn(run("rvxpxcxu", {from, to, 1, 999, 1, 999999, 3, 999, t(1, "N"), scr()}), {},
             {"17.88", "ARROZ"});
    // A currency outside MONEDA lists nothing.
    expectIn(run("pvtiuxdi", {from, to, 0, 999, 0, 999, 77, t(40, ""), t(3, ""), scr()}), {},
             {"ARROZ", "17.88", "22.88"});
}

TEST_F(ProductReports, TheDailyUnitsAreTheSignedQuantities) {
    // 3 + 1 + 2 + 1 sold on the 3rd, 1 returned on the 4th; the dollars apart.
    const QString daily =
        run("pvtiuxdi", {from, to, 1, 999, 1, 999, 1, t(40, ""), t(3, ""), scr()});
    // The amounts follow the units' signs: 22.88 on the 3rd and -5.00 on the 4th leave 17.88. The
    // 10.00 must be missing because currency 1 was asked for.
    expectIn(daily,
             {u8("Día 03/11/2026"), "7.00", "22.88", u8("Total Día 04/11/2026"), "-1.00", "-5.00",
              "ALMACEN", "ARROCES", "17.88"},
             {"10.00"});
    // The same call with currency 2 turns the result round: one unit for 10.00 and no trace of the
    // pesos.
    expectIn(run("pvtiuxdi", {from, to, 1, 999, 1, 999, 2, t(40, ""), t(3, ""), scr()}),
             {"1.00", "10.00"}, {"22.88"});
}

TEST_F(ProductReports, TheTotalsPerBranchAndCustomerLeaveOutTheFinancialNotes) {
    // The third and fourth arguments are the branch range, the next two the customer range. The
    // forbidden 18.98 and 20.08 are 17.88 with 1.10 or 2.20 added.
    const QString totals =
        run("ptotvecl", {from, to, 0, 99, 1, 999999, t(40, ""), t(3, ""), scr()});
    // Customer 20's pesos are the "NCRF" and the "DCDOT" alone: no row.
    expectIn(totals, {"Sucursal 1", "DIEZ", "17.88", "Total Moneda 2", "VEINTE", "10.00", "12.20"},
             {"18.98", "20.08"});
    // A peso row for customer 20 would print the name a second time, which a search for the
    // fragment would not notice, hence the count.
    EXPECT_EQ(totals.count("VEINTE"), 1) << "under the dollars alone";
    // Branch 1 lies outside 2 to 99, so customer 10's row goes although the customer range still
    // admits it.
    expectIn(run("ptotvecl", {from, to, 2, 99, 1, 999999, t(40, ""), t(3, ""), scr()}), {},
             {"DIEZ", "17.88"});
}

// An unset classification counts as 0 and passes a range that starts at 0 or at 1, but not one
// that starts at 2. The test tries this on departments, qualifications and brokers in turn; the
// updates build on each other, so the order of the blocks matters.
TEST_F(ProductReports, TheClassificationRangesFollowTheRuleForZero) {
    // Neither customer has a department, a qualification or a broker.
    const auto byDepartment = [&](int first, int last) {
        return run("pvxpxcui", {from, to, 1, 999, 1, 999999, 1, 0, 999, first, last, t(1, "N"),
                                t(40, ""), t(3, ""), scr()});
    };
    expectIn(byDepartment(0, 999), {"17.88"});
    expectIn(byDepartment(1, 999), {"17.88"});
    expectIn(byDepartment(2, 999), {}, {"17.88", "DIEZ"});
    // Once a department is set the plain bounds apply: 4 is inside 4 to 4 and outside 0 to 3, so
    // starting at 0 does not let every customer through.
    exec("UPDATE DEUDOR SET Cod_dep = 4 WHERE Nro_deudor = 10");
    expectIn(byDepartment(4, 4), {"17.88"});
    expectIn(byDepartment(0, 3), {}, {"17.88"});

    exec("INSERT INTO HABILI (HabiCod, HabiDes) VALUES (3, 'MAYORISTA')");
    // The qualification range comes right after the dates in this program. The rest stays wide
    // open, apart from the detail flag that the caller chooses.
    const auto byQualification = [&](int first, int last, const char* detail) {
        return run("pvtsxhyc",
                   {from, to, first, last, 1, 999999, 0, 99, 1, 999, 0, 999, Value(Num(1)),
                    Value(Num(999999)), 0, t(1, detail), t(40, ""), t(3, ""), scr()});
    };
    // Currency 0: each currency in a group of its own.
    expectIn(byQualification(0, 999, "S"),
             {u8("Habilitación 0"), "DIEZ", "17.88", "VEINTE", "10.00"});
    expectIn(byQualification(2, 999, "S"), {}, {"DIEZ", "VEINTE"});
    // From here on the two customers differ: 10 stays at 0 and 20 is at 3, so each range below can
    // separate them.
    exec("UPDATE DEUDOR SET HabiCod = 3 WHERE Nro_deudor = 20");
    // Even without detail the group carries its description from HABILI and its total.
    expectIn(byQualification(3, 3, "N"), {"MAYORISTA", "10.00"}, {"17.88", "DIEZ"});
    // 0 passes a range starting at 1, not one starting at 2.
    expectIn(byQualification(1, 999, "S"), {u8("Habilitación 3"), "VEINTE", "17.88"});
    expectIn(byQualification(2, 999, "S"), {u8("Habilitación 3"), "VEINTE"}, {"17.88"});

    // The visits: customer 10 without broker, 20 with broker 7.
    exec("INSERT INTO CORRED (CorrCod, CorrNom) VALUES (7, 'PEREZ')");
    // Customer 10 keeps no broker, so the rule for 0 can be tried once more, this time against a
    // real broker 7.
    exec("UPDATE DEUDOR SET DeudCorr = 7 WHERE Nro_deudor = 20");
    exec(
        "INSERT INTO DEUVIS (Nro_deudor, DVisNro, DVisFch, DVisVend, DVisObs) VALUES (10, 1, ?, "
        "'ANA', 'PRIMERA VISITA')",
        {Value(Date(2026, 11, 3))});
    exec(
        "INSERT INTO DEUVIS (Nro_deudor, DVisNro, DVisFch, DVisVend, DVisObs) VALUES (10, 2, ?, "
        "'ANA', 'SEGUNDA')",
        {Value(Date(2026, 11, 9))});
    exec(
        "INSERT INTO DEUVIS (Nro_deudor, DVisNro, DVisFch, DVisVend, DVisObs) VALUES (20, 1, ?, "
        "'LUIS', 'PEDIDO')",
        {Value(Date(2026, 11, 5))});
    // Dated 1 December, after the period, so this visit must neither print nor count: the grand
    // total stays at 3 instead of 4.
    exec(
        "INSERT INTO DEUVIS (Nro_deudor, DVisNro, DVisFch, DVisVend, DVisObs) VALUES (20, 2, ?, "
        "'LUIS', 'FUERA')",
        {Value(Date(2026, 12, 1))});
    // This program takes the customer range before the dates, the other way round from the reports
    // above.
    const auto visits = [&](int cliFrom, int cliTo, int first, int last) {
        return run("rvisfecl", {cliFrom, cliTo, from, to, first, last, scr()});
    };
    const QString all = visits(1, 999999, 0, 999);
    expectIn(all,
             {"Corredor 0", "PRIMERA VISITA", "SEGUNDA", "Visitas del Cliente 10",
              "Corredor 7 PEREZ", "PEDIDO", "LUIS", "Visitas del Corredor 7", "Total de Visitas"},
             {"FUERA"});
    // Broker 0 passes because the range starts at 1, while 7 lies above 6. Starting at 2, as in
    // the next check, the outcome is reversed.
    expectIn(visits(1, 999999, 1, 6), {"PRIMERA VISITA"}, {"PEDIDO"});
    expectIn(visits(1, 999999, 2, 999), {"PEDIDO"}, {"PRIMERA VISITA"});
    // The broker range is fully open here, so it is the customer range from 11 that removes
    // customer 10.
    expectIn(visits(11, 999999, 0, 999), {"PEDIDO"}, {"PRIMERA VISITA"});
    // Counted per customer: two for customer 10, three in all.
    const QStringList lines = all.split('\n');
    // Returns the first line holding the label with its runs of blanks collapsed, so the count can
    // be read at its end. A missing label gives an empty string and fails the check. The space in
    // " 2" keeps a count such as 12 from passing.
    const auto lineOf = [&](const QString& label) {
        for (const QString& l : lines)
            if (l.contains(label)) return l.simplified();
        return QString();
    };
    EXPECT_TRUE(lineOf("Visitas del Cliente 10").endsWith(" 2"))
        << lineOf("Visitas del Cliente 10").toStdString();
    EXPECT_TRUE(lineOf("Total de Visitas").endsWith(" 3"))
        << lineOf("Total de Visitas").toStdString();
}

// A note is pending when it falls in the period and no confirmed invoice names it. An unconfirmed
// invoice (status -1) or a credit note leaves it pending.
TEST_F(ProductReports, ThePendingDeliveryNotes) {
    // The journal's documents are cleared first, so the amounts searched for below can come from
    // the cases alone.
    exec("DELETE FROM DOCUME");
    exec("DELETE FROM DOCULI");
    struct Case {
        const char* what;
        Date note;
        const char* invoice;  // the type of the document that names it, if any
        // Goes into DocuStatus of the naming document, where 0 is confirmed and -1 is not; it has
        // no effect when `invoice` is null.
        int invoiceStatus;
        bool listed;
    };
    const Date inPeriod(2026, 11, 10), outside(2026, 10, 31);
    const Case cases[] = {
        {"an unaffected note", inPeriod, nullptr, 0, true},
        {"affected by a confirmed invoice", inPeriod, "FCCR", 0, false},
        {"affected by an unconfirmed invoice", inPeriod, "FCCR", -1, true},
        {"affected by a confirmed credit note", inPeriod, "NCCR", 0, true},
        {"a note outside the period", outside, nullptr, 0, false},
    };
    // The counter numbers the notes and also sets their amounts, nro times 100, so each case can
    // be recognised in the text by its own figure: case 3 is 300.00.
    int nro = 0;
    for (const Case& c : cases) {
        ++nro;
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
            "DocuStatus) VALUES ('REMI', ?, ?, 10, 1, ?, 0)",
            {nro, c.note, Value(Num(nro * 100))});
        // The naming document points back at the note through DocuAfcTip and DocuAfcNro. Its own
        // total is 1, which cannot be mistaken for a note's amount.
        if (c.invoice)
            exec(
                "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
                "DocuTotal, DocuStatus, DocuAfcTip, DocuAfcNro) VALUES (?, ?, ?, 10, 1, 1, ?, "
                "'REMI', ?)",
                {Text(7, u8(c.invoice)), nro, inPeriod, c.invoiceStatus, nro});
    }
    // A dollar note of the same customer is counted apart.
    exec(
        "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
        "DocuStatus) VALUES ('REMI', 90, ?, 10, 2, 7.5, 0)",
        {inPeriod});
    const QString text = run("rrpxcli", {from, to, 1, 999999, scr()});
    // Restarted so that each case looks for the amount it inserted: 100.00, 300.00 and 400.00 must
    // be there, 200.00 and 500.00 must not.
    nro = 0;
    for (const Case& c : cases) {
        ++nro;
        SCOPED_TRACE(c.what);
        const QString amount = QStringLiteral("%1.00").arg(nro * 100);
        EXPECT_EQ(text.contains(amount), c.listed) << text.toStdString();
    }
    expectIn(text, {"Cliente 10 DIEZ", "Total Moneda 1", "400.00", "Total Moneda 2", "7.50"});
    // The customer range.
    expectIn(run("rrpxcli", {from, to, 11, 999999, scr()}), {}, {"DIEZ", "100.00"});
}

TEST_F(ProductReports, EveryProgramToEveryDestination) {
    exec(
        "INSERT INTO DEUVIS (Nro_deudor, DVisNro, DVisFch, DVisVend, DVisObs) VALUES (10, 1, ?, "
        "'ANA', 'VISITA')",
        {Value(Date(2026, 11, 3))});
    const Value s = t(1, "S");
    // Each entry leaves out the closing arguments, and its Form says which ones the program takes.
    // In the direct calls above, a Dest program ends in the destination alone and a FileFormatDest
    // one in file, format and destination. The last field is a fragment expected in the output.
    const Program programs[] = {
        {"rvxpxcxu", {from, to, 1, 999, 1, 999999, 0, 999, s}, Form::Dest, "17.88"},
        {"pvxpxcui",
         {from, to, 1, 999, 1, 999999, 1, 0, 999, 0, 999, s},
         Form::FileFormatDest,
         "17.88"},
        {"pvtsxhyc",
         {from, to, 0, 999, 1, 999999, 0, 99, 1, 999, 0, 999, Value(Num(1)), Value(Num(999)), 1, s},
         Form::FileFormatDest,
         "17.88"},
        {"rclivent", {1, 999999, from, to, 1, s}, Form::Dest, "17.88"},
        {"pexpclvt", {1, 999999, from, to, 1}, Form::FileFormat, "17.88"},
        {"ptotvecl", {from, to, 0, 99, 1, 999999}, Form::FileFormatDest, "17.88"},
        {"pvtiuxdi", {from, to, 1, 999, 1, 999, 1}, Form::FileFormatDest, "17.88"},
        {"rrpxcli", {from, to, 1, 999999}, Form::Dest, "100.00"},
        {"rexprpxc", {from, to, 1, 999999}, Form::FileFormatDest, "100.00"},
    };
    for (const Program& p : programs) toEveryDestination(p);
    // The visits: the preview and the printer, then files through the
    // preview's Exportar.
    toEveryDestination({"rvisfecl", {1, 999999, from, to, 0, 999}, Form::Dest, "Total de Visitas"},
                       false);
    const QString csv = dir.filePath("visitas.csv");
    // The hook has to be in place before the call, because it acts on the preview while the
    // program is running.
    setPreviewHook([&](Preview& pv) { pv.exportTo(Output::toFile(csv, OutputFormat::Csv)); });
    call("rvisfecl", {1, 999999, from, to, 0, 999, scr()});
    EXPECT_TRUE(QFile::exists(csv));
}

TEST_F(ProductReports, TheTotalsRunUnderADecimalCommaAndNothingElseDoes) {
    // An amount above a thousand is needed to tell the formats apart in full: 1.234,56 against
    // 1,234.56.
    doc("FCCR", 30, Date(2026, 11, 5), 1, 0, {line("1", "1234.56", "0")});
    exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (30, 'TREINTA')");
    QString kept;
    // Stands in for the dialog that asks for the file and hands back name and format through its
    // arguments. It reads `kept` by reference, so changing that string before a click chooses the
    // next file, and the extension decides the format.
    Registry::instance().intercept("wexpxls", [&kept](Args& a) {
        a[0] = Value(Text(40, kept));
        a[1] = Value(Text(3, kept.endsWith(".xlsx") ? u8("XLS") : u8("TXT")));
    });
    // Each dialog launched below is a new one and needs the period typed again.
    const auto set = [&](Driver& d) {
        d.value("DFch") = from;
        d.value("HFch") = to;
    };
    // Through its dialog: the TXT shows the comma; the XLSX holds a number.
    kept = "totales.txt";
    Driver d = Driver::launch("wtotvecl");
    set(d);
    d.click("Archivo");
    const QString txt = test::readAll(dir.filePath("totales.txt"));
    expectIn(txt, {"1.234,56", "17,88"}, {"1,234.56"});
    kept = "totales.xlsx";
    d.click("Archivo");
    // Looks for a JSON number in any cell; an amount exported as text would fail isDouble() even
    // if it read 1234.56.
    bool found = false;
    for (const QJsonValue& row :
         test::readXlsx(dir.filePath("totales.xlsx")).object()["rows"].toArray())
        for (const QJsonValue& cell : row.toArray())
            if (cell.toObject()["v"].isDouble() && cell.toObject()["v"].toDouble() == 1234.56)
                found = true;
    EXPECT_TRUE(found) << "the cell is the number";
    // The dialog's own fields and what follows show the usual format.
    EXPECT_EQ(numberFormat().point, QLatin1Char('.'));
    d.close();
    kept = "clientes.txt";
    // A different report exported right after the comma one shows that the format did not stay
    // behind.
    Driver c = Driver::launch("wvxpxcui");
    set(c);
    c.click("Archivo");
    expectIn(test::readAll(dir.filePath("clientes.txt")), {"1,234.56"}, {"1.234,56"});
    // The preview sees the comma too, while the call runs.
    setPreviewHook([this](Preview& p) { pages = p.report().pageTexts(200); });
    Driver again = Driver::launch("wtotvecl");
    set(again);
    again.click("Pantalla");
    // Stops here if the preview never delivered pages, since pages[0] below would read past the
    // end of an empty list.
    ASSERT_FALSE(pages.empty());
    expectIn(pages[0].join('\n'), {"1.234,56"});
}

TEST_F(ProductReports, TheSubFamilyPickerListsTheFamilyHanded) {
    exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (3, 'BEBIDAS')");
    exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDes) VALUES (3, 1, 'AGUAS')");
    exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDes) VALUES (3, 4, 'VINOS')");
    // The script plays the user and must be registered before the call that opens the dialog. Rows
    // count from 0, so row 1 is VINOS, sub-family 4.
    host.script("wselsfam", [](Driver& d) {
        EXPECT_EQ(d.columnValues("SFamDes"), (QStringList{"AGUAS", "VINOS"}));
        d.row(1).enter();
    });
    Value fam(3), sub(0);
    call("wselsfam", {fam, sub});
    EXPECT_EQ(fam.toInt(), 3);
    EXPECT_EQ(sub.toInt(), 4);
    // Handed 0 it lists every family's, and hands back the chosen pair.
    host.script("wselsfam", [](Driver& d) {
        // The order is by family and then sub-family: (3,1), (3,4), (5,2). Sorting by name would
        // have put ARROCES second.
        EXPECT_EQ(d.columnValues("SFamDes"), (QStringList{"AGUAS", "VINOS", "ARROCES"}));
        d.row(2).enter();
    });
    // Both start at 0, so the 5 and the 2 read afterwards must have been written by the picker.
    Value any(0), none(0);
    call("wselsfam", {any, none});
    EXPECT_EQ(any.toInt(), 5);
    EXPECT_EQ(none.toInt(), 2);
    // Left without a choice: what it was handed.
    host.script("wselsfam", [](Driver& d) { d.close(); });
    // 9 is not a sub-family of family 3, so getting it back shows the value was left alone and not
    // replaced by a listed one.
    Value keptFam(3), keptSub(9);
    call("wselsfam", {keptFam, keptSub});
    EXPECT_EQ(keptFam.toInt(), 3);
    EXPECT_EQ(keptSub.toInt(), 9);
}

TEST_F(ProductReports, TheStatementsReadThroughAnIndex) {
    // The texts are discarded; the reports run for the statements they execute, which are then
    // asked for by name.
    run("pvxpxcui",
        {from, to, 1, 999, 1, 999999, 1, 0, 999, 0, 999, t(1, "S"), t(40, ""), t(3, ""), scr()});
    run("rclivent", {1, 999999, from, to, 1, t(1, "S"), scr()});
    run("rrpxcli", {from, to, 1, 999999, scr()});
    run("rvisfecl", {1, 999999, from, to, 0, 999, scr()});
    struct Plan {
        const char* statement;
        QStringList values;
        const char* table;
    };
    // The dates carry their own SQL quotes and the numbers go bare, as literals in a statement's
    // text would.
    const QString f = "'2026-11-01'", l = "'2026-11-30'";
    const Plan plans[] = {
        {"pvxpxcui.md",
         {f, l, "1", "999999", "1", "999", "0", "999", "1", "0", "999", "0"},
         "docume"},
        {"rclivent.1", {"1", "999999", f, l, "1"}, "docume"},
        {"rrpxcli", {"1", "999999", f, l}, "docume"},
        {"rvisfecl", {f, l, "1", "999999", "0", "999", "0"}, "deuvis"},
    };
    for (const Plan& p : plans) {
        SCOPED_TRACE(p.statement);
        const QString plan = vuk::test::planOf(*db, u8(p.statement), p.values, {"seqscan"});
        // An empty plan would satisfy the check against scans without proving anything.
        ASSERT_FALSE(plan.isEmpty());
        // The table searched through one of its indexes, never scanned whole.
        const QRegularExpression indexed(
            QStringLiteral("(using|index) (sqlite_autoindex_)?%1").arg(u8(p.table)),
            QRegularExpression::CaseInsensitiveOption);
        // PostgreSQL reports a full read as "Seq Scan on" the table, SQLite as "SCAN" and the
        // alias. The $ with MultilineOption demands that the line end there, so "SCAN D USING
        // INDEX" and the like do not match.
        const QRegularExpression scanned(
            QStringLiteral("seq scan on %1|SCAN [DV]$").arg(u8(p.table)),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        // One pattern serves both engines: PostgreSQL names the index after "using", SQLite after
        // "INDEX", with the sqlite_autoindex_ prefix for those it makes itself.
        EXPECT_TRUE(plan.contains(indexed)) << plan.toStdString();
        // Needed as well as the check above, because a plan can use an index in one step and read
        // the table whole in another.
        EXPECT_FALSE(plan.contains(scanned)) << plan.toStdString();
    }
}

}  // namespace
}  // namespace vuk::paramtest

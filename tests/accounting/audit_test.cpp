// The internal-audit extractions: the dialog's layouts by code, its one
// check, the program and arguments of each code and way out; and the
// extractions' rows on a small fixture.

#include "fixture.h"

namespace vuk::acctest {
namespace {

using namespace ui;

// It adds static helpers and no state of its own, so each test starts from what the accounting
// fixture sets up. The dialog tests drive "weai" through them; the extraction tests call the
// programs directly.
class Audit : public AccountingTest {
  protected:
    static Value t(int w, const char* s) { return Value(Text(w, QString::fromLatin1(s))); }
    // The code goes in by focus and typing, as a user would enter it, not by assigning the value,
    // so that the dialog's own reaction to a new code takes place. The layout checks after each
    // call depend on that.
    static void choose(Driver& d, const char* code) {
        d.focus("extrae");
        d.screen().type(QStringLiteral("extrae"), QString::fromLatin1(code));
    }
    // The flag is read from the field itself, hidden or not. The pointer is used unchecked, so the
    // name must be one the dialog declares.
    static bool shown(Driver& d, const char* field) {
        return d.screen().field(QString::fromLatin1(field))->visible;
    }
};

// The table ties each code and way out to one program and its argument list. Arguments are
// compared as text, dates as dd/mm/yyyy, in the order the program takes them.
TEST_F(Audit, EachCodeGoesToItsProgramWithItsDates) {
    // An empty message expects none, and an empty program expects that nothing is called: "0101"
    // by Archivo with no file name ends with neither.
    struct Case {
        QDate today;
        const char* code;
        const char* how;
        const char* file;
        const char* message;
        const char* program;
        QStringList args;
    };
    // The dialog's default period under kToday. With today on 15/01/2027 the default end falls
    // before 01/01/2027, which is why that "0101" case is refused while the single-date codes
    // still run.
    const QStringList year{"01/01/2027", "28/02/2027"};
    // The last three arguments of a call: file name, format and destination. Excel leaves the name
    // empty and sends MSE; the other ways out send the name and CSV, and even Pantalla and
    // Impresora end in FIL here.
    const QStringList excel{"", "MSE", "FIL"}, file{"e.csv", "CSV", "FIL"};
    // Codes sharing a program are told apart by an extra argument: "0101" and "0105" both call
    // peai0100, with "01" and "05" after the period. "0701" and "0702" take one date, and "0402"
    // one date, the currency and the criterion.
    const Case cases[] = {
        {kToday, "0101", "Excel", "", "", "peai0100", year + QStringList{"01"} + excel},
        {kToday, "0105", "AltC", "e.csv", "", "peai0100", year + QStringList{"05"} + file},
        {kToday, "0201", "menu:Confirmar", "e.csv", "", "peai0201", year + file},
        {kToday, "0301", "menu:Pantalla", "e.csv", "", "peai0301", year + file},
        {kToday, "0401", "menu:Impresora", "e.csv", "", "peai0401", year + file},
        {kToday, "0501", "Archivo", "e.csv", "", "peai0500", year + file},
        {kToday, "0601", "Excel", "", "", "peai0600", year + excel},
        {kToday, "0701", "Excel", "", "", "peai0701", QStringList{"01/01/2027"} + excel},
        {kToday, "0702", "Archivo", "e.csv", "", "peai0702", QStringList{"01/01/2027"} + file},
        {kToday, "0402", "Excel", "", "", "peai0402",
         QStringList{"01/01/2027", "1", "POND"} + excel},
        {kToday, "0402", "Archivo", "e.csv", "", "peai0402",
         QStringList{"01/01/2027", "1", "POND"} + file},
        {kToday, "0101", "Archivo", "", "", "", {}},
        // In January the default period runs backwards; a single date has
        // no period to check.
        {{2027, 1, 15}, "0101", "Excel", "", "Verificar Período", "", {}},
        {{2027, 1, 15}, "0701", "Excel", "", "", "peai0701", QStringList{"01/01/2027"} + excel},
        {{2027, 1, 15},
         "0402",
         "Excel",
         "",
         "",
         "peai0402",
         QStringList{"01/01/2027", "1", "POND"} + excel},
    };
    const QStringList programs{"peai0100", "peai0201", "peai0301", "peai0401", "peai0402",
                               "peai0500", "peai0600", "peai0701", "peai0702"};
    // Each code on its own run: the code is set first, and what the dialog
    // then shows of it is checked last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        runDialogCases("weai", programs,
                       {{c.today, [&c](Driver& d) { choose(d, c.code); }, c.how, c.file, c.message,
                         c.program, c.args}},
                       [&c](Driver& d) {
                           // InfSti holds the code's last two digits: "0105" leaves "05". Where a
                           // message is expected the value is compared with itself, so nothing is
                           // asked of it.
                           EXPECT_EQ(d.value("InfSti").str(),
                                     c.message[0] ? d.value("InfSti").str()
                                                  : QString::fromLatin1(c.code).mid(2))
                               << c.code;
                       });
    }
}

TEST_F(Audit, LayoutsFollowTheLastCodeAndHiddenFieldsKeepTheirValues) {
    // Set before the launch, because the dialog takes its default dates from the clock: the
    // 28/02/2027 checked further down is the end of the month before this day.
    svc.fixedToday = QDate(2027, 3, 10);
    Driver d = Driver::launch("weai");
    EXPECT_TRUE(shown(d, "HFch"));
    EXPECT_FALSE(shown(d, "CMon"));
    EXPECT_FALSE(shown(d, "Crit"));
    EXPECT_EQ(d.screen().field("DFch")->label, QString::fromUtf8("Período"));
    choose(d, "0402");
    EXPECT_FALSE(shown(d, "HFch"));
    EXPECT_TRUE(shown(d, "CMon"));
    EXPECT_TRUE(shown(d, "Crit"));
    EXPECT_EQ(d.screen().field("DFch")->label, QStringLiteral("A la Fecha"));
    // Neither value is the default, which is 1 and POND, so finding them again later shows that
    // they were kept and not filled in anew. They are assigned directly since only their survival
    // matters here.
    d.value("CMon") = 2;
    d.value("Crit") = t(4, "UCOM");
    choose(d, "0101");
    EXPECT_TRUE(shown(d, "HFch"));
    EXPECT_FALSE(shown(d, "CMon"));
    // A second layout without the criterion, so the values have passed through two other codes
    // before "0402" brings them back.
    choose(d, "0701");
    EXPECT_FALSE(shown(d, "HFch"));
    EXPECT_FALSE(shown(d, "Crit"));
    choose(d, "0402");
    EXPECT_EQ(d.value("CMon").toInt(), 2);
    EXPECT_EQ(d.value("Crit").str(), QStringLiteral("UCOM"));
    // HFch is hidden under "0402" but still holds its default end date.
    EXPECT_EQ(d.value("HFch").date(), Date(2027, 2, 28));
    // The currency picker only under CMon; 0 passes unchecked.
    Registry::instance().intercept("wselmone", [](Args& a) { a[0] = Value(0); });
    d.focus("DFch").key(Key::F4);
    EXPECT_TRUE(callsOf("wselmone").isEmpty());
    d.focus("CMon").key(Key::F4);
    EXPECT_EQ(d.value("CMon").toInt(), 0);
    // Tab out of the criterion is a file export.
    Registry::instance().intercept("wexpxls", [](Args& a) {
        a[0] = Value(Text(40, u"inv.csv"));
        a[1] = Value(Text(3, u"CSV"));
    });
    // Recording has to be in place before the Tab, since leaving the criterion is what starts the
    // export.
    record("peai0402");
    d.focus("Crit").tab();
    ASSERT_EQ(callsOf("peai0402").size(), 1);
    // The currency is the 0 left by the picker, no longer 2, and the hidden end date is not
    // passed.
    EXPECT_EQ(callsOf("peai0402")[0],
              (QStringList{"01/01/2027", "0", "UCOM", "inv.csv", "CSV", "FIL"}));
}

TEST_F(Audit, ExtractionsWriteOneRowPerRecord) {
    addDocs();
    // Runs an extraction to a file and returns its lines, the header first. If the file can't be
    // opened, the result is one line with the last error, so the checks on the header fail and
    // print the cause.
    const auto csv = [&](const char* program, std::vector<Arg> head) {
        // A bare name lands in the export directory.
        const QString name = QStringLiteral("%1.csv").arg(program), path = dir.filePath(name);
        head.emplace_back(Value(Text(40, name)));
        head.emplace_back(t(3, "CSV"));
        head.emplace_back(t(3, "FIL"));
        Registry::instance().call(QString::fromLatin1(program), std::move(head));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return QStringList{svc.lastError()};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    const Value from(Date(2026, 11, 1)), to(Date(2026, 11, 30));
    // The sales lines of the period, each with its document's header.
    const QStringList sales = csv("peai0201", {from, to});
    // Counts the lines of all the fixture's documents, which must therefore all be dated in
    // November 2026 for the comparison to hold.
    int lines = 0;
    for (const FixtureDoc& f : fixtureDocs()) lines += int(f.lines.size());
    ASSERT_FALSE(sales.isEmpty());
    EXPECT_TRUE(sales[0].contains("DocuFchEmi") && sales[0].contains("DocuNroLin"))
        << sales.join(QLatin1Char(10)).toStdString();
    // One more than the lines, for the header; further rows are tolerated.
    EXPECT_GE(sales.size(), lines + 1) << sales.join('\n').toStdString();
    // The customers, every column.
    const QStringList customers = csv("peai0100", {from, to, t(2, "02")});
    ASSERT_GE(customers.size(), 2) << customers.join('\n').toStdString();
    EXPECT_TRUE(customers[0].contains("Nro_deudor") && customers[0].contains("Nom_deudor"));
    EXPECT_TRUE(customers.join('\n').contains("CLIENTE SIETE"));
    // The settlement of the invoices at a date: total, applied, pending.
    exec(
        "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
        "DocuPend, DocuStatus, DocuDto1, DocuDto2, CarpTipo, SucuCod, DocuNAsie) VALUES ('RECI', "
        "9, ?, 7, 1, 10, 0, 0, 0, 0, '', 1, 0)",
        {Date(2026, 11, 10)});
    exec(
        "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, "
        "DocuMonto) VALUES ('FCEX', 3, ?, 'RECI', 9, 'APL', -10)",
        {Date(2026, 11, 30)});
    // Index 2 is document 3, the FCEX that the receipt is applied to.
    const Num total3 = cfeTotalsOf(fixtureDocs()[2]).total;
    // The day before the receipt nothing is applied; on its own day, 10 November, the 10 counts.
    // The application's due date is 30 November, later than both, so it is the receipt's date that
    // decides. The amount is stored as -10 and shown as 10.
    for (const auto& [day, applied] :
         {std::pair{Date(2026, 11, 9), Num(0)}, std::pair{Date(2026, 11, 10), Num(10)}}) {
        const QStringList rows = csv("peai0701", {Value(day)});
        QString row;
        for (const QString& r : rows)
            if (r.contains("FCEX")) row = r;
        ASSERT_FALSE(row.isEmpty()) << rows.join('\n').toStdString();
        // The file writes decimals with a comma.
        const QStringList cells = row.split(';');
        ASSERT_GE(cells.size(), 8) << row.toStdString();
        // Cell 6 is the applied amount and cell 7 the pending one, counted from 0, both with two
        // decimals: 10 is written "10,00".
        EXPECT_EQ(cells[6], applied.rounded(2).toString().replace('.', ',')) << row.toStdString();
        // Lines are split at the newline alone, so trimming drops a carriage return that may
        // follow the last cell.
        EXPECT_EQ(cells[7].trimmed(), (total3 - applied).rounded(2).toString().replace('.', ','))
            << row.toStdString();
    }
}

TEST_F(Audit, InventoryAtADateByBothCriteria) {
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 101, 10)");
    // Four came in after the date: six were there at it.
    exec(
        "INSERT INTO STKMOV (MovTip, MovNro, MovLin, Cod_prod, MovFch, MovOrTip, MovOrNro, "
        "MovDeTip, MovDeNro, MovCant) VALUES ('TRAN', 1, 1, 101, ?, 'D', 2, 'D', 1, 4)",
        {Date(2026, 11, 25)});
    for (const auto& [day, value] :
         {std::pair{Date(2026, 10, 1), "40"}, std::pair{Date(2026, 11, 1), "50"}})
        exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, ?)",
             {day, n(value)});
    // Purchase 2 is in currency 2 at 1 a unit and is worth 40 pesos, by the rate in force on 15
    // October, not the 50 of November. Purchase 3, at 100, would change both criteria if it were
    // counted.
    const struct {
        int nro, moneda;
        Date emi;
        const char* price;
    } buys[] = {{1, 1, Date(2026, 10, 1), "10"},
                {2, 2, Date(2026, 10, 15), "1"},
                {3, 1, Date(2026, 12, 1), "100"}};  // after the date
    for (const auto& b : buys) {
        exec(
            "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuMoned, "
            "CDocuTotal, CDocuStatu, C_NCRF_Nro) VALUES ('FCCR', ?, 3, ?, ?, 0, 0, 0)",
            {b.nro, b.emi, b.moneda});
        exec(
            "INSERT INTO CDOCLI (CDocuTip, CDocuNro, Nro_acreed, CLinNro, Cod_prod, CLinCant, "
            "CLinPrec, CLinIva, CLinBoni, CLinAjus) VALUES ('FCCR', ?, 3, 1, 101, 2, ?, 22, 0, '')",
            {b.nro, n(b.price)});
    }
    // Six units give 6 x 25 = 150 and 6 x 40 = 240 pesos. In currency 2 they are divided by 50,
    // the rate in force at the inventory's date: 3.00 and 4.80.
    struct Case {
        int moneda;
        const char* crit;
        const char* total;
    };
    // Weighted: (2 x 10 + 2 x 40) / 4 = 25 a unit; last: 40 a unit.
    for (const Case& c : {Case{1, "POND", "150.00"}, Case{1, "UCOM", "240.00"},
                          Case{2, "POND", "3.00"}, Case{2, "UCOM", "4.80"}}) {
        const QStringList lines = previewOf(
            "peai0402",
            {Value(Date(2026, 11, 20)), c.moneda, t(4, c.crit), t(40, ""), t(3, ""), t(3, "SCR")});
        const QString grand = lineWith(lines, "Total General");
        // The value is the last figure of the total line; a missing line gives an empty text and
        // fails as well.
        EXPECT_TRUE(grand.endsWith(QString::fromLatin1(c.total)))
            << c.moneda << c.crit << " " << lines.join('\n').toStdString()
            << svc.lastError().toStdString();
    }
}

}  // namespace
}  // namespace vuk::acctest

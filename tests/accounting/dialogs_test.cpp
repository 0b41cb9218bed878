// The VAT sales dialog: its defaults by the workstation's date, its checks
// in order and the program and arguments of each way out.

#include "fixture.h"

namespace vuk::acctest {
namespace {

using namespace ui;

// Launches the sales dialogs wresumes, wresume2 and wcvastocer and the daily report dialog
// wrepdiar, and compares what their programs receive with literal argument lists. Table tests go
// through runDialogCases, which opens a fresh dialog per case; others drive one dialog through
// several clicks, so later steps depend on what earlier ones left. Programs are intercepted or
// recorded by name in the shared Registry, while errors and message boxes are read from svc. An
// intercept that writes to its arguments plays a program that changes them by reference, and the
// test then reads the dialog's fields.
class VatDialog : public AccountingTest {};

// The default range is the whole month before the workstation's date: 15/03/2028 and 31/03/2028
// both give 01/02 to 29/02/2028, and 01/01/2027 goes back to December 2026.
TEST_F(VatDialog, DefaultsChecksAndRoutes) {
    // With "S" in Op the route turns from rresume3 and its five arguments to rresum5, which takes
    // seven: the Doc value and the file name come before the medium.
    const auto detail = setting({{"Op", Value(Text(1, u"S"))}});
    // The row with a blank HastaF and branches 5 to 3 breaks two rules and expects the period's
    // message; the next row keeps the branches but has good dates, so the branch check answers.
    // Branches 4 to 4 pass: equal ends are a valid range.
    const std::vector<DialogCase> cases{
        openedOn({2028, 3, 15}, "Pantalla", "rresume3",
                 {"01/02/2028", "29/02/2028", "0", "99", "SCR"}),
        openedOn({2028, 3, 31}, "Impresora", "rresume3",
                 {"01/02/2028", "29/02/2028", "0", "99", "PRN"}),
        {kToday, none, "AltC", "", "", "rresume3", {"01/02/2027", "28/02/2027", "0", "99", "SCR"}},
        {{2027, 1, 1},
         detail,
         "Impresora",
         "",
         "",
         "rresum5",
         {"01/12/2026", "31/12/2026", "0", "99", "T", "", "PRN"}},
        {kToday,
         detail,
         "tab:Op",
         "",
         "",
         "rresum5",
         {"01/02/2027", "28/02/2027", "0", "99", "T", "", "SCR"}},
        {kToday, none, "shifttab:Op", "", "", "", {}},
        // A file always goes to the detail, whatever the box holds.
        {kToday,
         setting({{"Doc", Value(Text(1, u"D"))}}),
         "Archivo",
         "iva.rtf",
         "",
         "rresum5",
         {"01/02/2027", "28/02/2027", "0", "99", "D", "iva.rtf", "FIL"}},
        {kToday, none, "menu:Archivo", "", "Debe Seleccionar un Archivo", "", {}},
        {kToday, none, "menu:Excel", "", "", "", {}},
        // The first failing check wins; an empty start passes.
        {kToday,
         setting({{"HastaF", Value(Date())}, {"DSuc", 5}, {"HSuc", 3}}),
         "Pantalla",
         "",
         "Verificar Período",
         "",
         {}},
        {kToday,
         setting({{"DSuc", 5}, {"HSuc", 3}}),
         "Pantalla",
         "",
         "Verificar Rango de Sucursales",
         "",
         {}},
        {kToday,
         setting({{"DesdeF", Value(Date())}, {"DSuc", 4}, {"HSuc", 4}}),
         "Pantalla",
         "",
         "",
         "rresume3",
         {"", "28/02/2027", "4", "4", "SCR"}},
    };
    // Both programs are listed, so a row that names one also requires that the other was not
    // called, and a row with a blank program requires no call to either.
    runDialogCases("wresumes", {"rresume3", "rresum5"}, cases);
}

TEST_F(VatDialog, KeepsTheFileAndTakesBackWhatTheProgramChanged) {
    QStringList offered;
    // The intercept holds this by reference, so changing it between clicks changes the file
    // dialog's next answer; blank means cancelled.
    QString give = QStringLiteral("uno.rtf");
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        // Noted before a[0] is overwritten: this is the name the dialog proposed, not the one it
        // gets back.
        offered << a[0].str().trimmed();
        a[0] = Value(Text(40, give));
    });
    Registry::instance().intercept("rresum5", scramble);
    Registry::instance().intercept("rresume3", scramble);
    Driver d = Driver::launch("wresumes");
    d.click("Archivo");
    EXPECT_EQ(d.value("HSuc").toInt(), 100) << "by reference";
    give.clear();
    d.click("Archivo");
    EXPECT_EQ(svc.lastError(), QStringLiteral("Debe Seleccionar un Archivo"));
    d.click("Archivo");
    // The second click proposes the name kept from the first; its blank answer replaces that name,
    // so the third proposes a blank.
    EXPECT_EQ(offered, (QStringList{"", "uno.rtf", ""}));
    d.click("Pantalla");
    // Starts at 0 and gains 1 per program run: the first Archivo and this Pantalla. The two
    // cancelled clicks ran nothing, or it would be higher.
    EXPECT_EQ(d.value("DSuc").toInt(), 2);
    Registry::instance().intercept("wselsucu", [](Args& a) { a[0] = Value(0); });
    d.focus("HSuc").key(Key::F4);
    EXPECT_EQ(d.value("HSuc").toInt(), 0);
    d.focus("Doc").key(Key::F4);
    // Still the one call made from HSuc: F4 on Doc does not open the branch selector.
    EXPECT_EQ(callsOf("wselsucu").size(), 1);
}

// The tail is file name, file type and medium. Unlike wresumes, a cancelled file here ends without
// a message and without a call.
TEST_F(VatDialog, ByRateDialogHandsItsSixValuesAndTheTail) {
    const QStringList head{"01/02/2028", "29/02/2028", "0", "99", "0.00", "0.00"};
    const std::vector<RouteCase> cases{
        {none, "Pantalla", "", "", head + QStringList{"", "", "SCR"}},
        {none, "Impresora", "", "", head + QStringList{"", "", "PRN"}},
        {none, "menu:Excel", "", "", head + QStringList{"", "MSE", "FIL"}},
        {none, "menu:Archivo", "r.csv", "", head + QStringList{"r.csv", "CSV", "FIL"}},
        {none, "menu:Archivo", "", "", {}},
        {setting({{"HFch", Value(Date())}, {"DSuc", 3}, {"HSuc", 1}}),
         "Pantalla",
         "",
         "Debe Especificarse la Fecha Final",
         {}},
        {setting({{"DSuc", 3}, {"HSuc", 1}}), "Pantalla", "", "Verificar Rango de Sucursales", {}},
    };
    runDialogCases("wresume2", "rresume2", QDate(2028, 3, 15), cases);
}

TEST_F(VatDialog, ByRateAndUnpostedTakeBackWhatTheProgramLeft) {
    svc.fixedToday = QDate(2028, 3, 15);
    Registry::instance().intercept("rresume2", [](Args& a) {
        scramble(a);
        // scramble changes only numbers, so a date that comes back has to be set by hand.
        a[0] = Value(Date(2028, 1, 1));
    });
    Driver d = Driver::launch("wresume2");
    d.click("Pantalla");
    EXPECT_EQ(d.value("DFch").date(), Date(2028, 1, 1));
    EXPECT_EQ(d.value("HSuc").toInt(), 100);
    EXPECT_EQ(d.value("IVABas").num(), Num(1));
    EXPECT_EQ(d.value("IVAMin").num(), Num(1));
    d.close();
    // The letter goes first here and the two dates after it, unlike rresume2, whose first argument
    // is the start date.
    Registry::instance().intercept("pcvastocero", [](Args& a) {
        a[0] = Value(Text(1, u"V"));
        a[1] = Value(Date(2028, 1, 1));
        a[2] = Value(Date(2028, 1, 31));
    });
    Driver u = Driver::launch("wcvastocer");
    u.click("Pantalla");
    EXPECT_EQ(u.value("eor").str(), QStringLiteral("V"));
    EXPECT_EQ(u.value("DFch").date(), Date(2028, 1, 1));
    EXPECT_EQ(u.value("HFch").date(), Date(2028, 1, 31));
}

}  // namespace
}  // namespace vuk::acctest

namespace vuk::acctest {
namespace {

using namespace ui;

class DailyReportDialog : public AccountingTest {};

// The outcome depends on the code and the file name together: code 0 shows its box only when a
// name came back, and codes 3, 5, 6 and 9 show nothing.
TEST_F(DailyReportDialog, EachResultCodeShowsItsOutcome) {
    struct Case {
        int code;
        const char* file;
        const char* error;  // the error window
        const char* box;    // the message box
        int style;
    };
    const Case cases[] = {
        {0, "REP_20270310_1.xml", "", "Se ha creado el Archivo REP_20270310_1.xml", 64},
        {0, "", "", "", 0},
        {1, "", "El Reporte ya ha sido generado para esta fecha", "", 0},
        {2, "", "El Reporte figura como Aceptado para esta fecha", "", 0},
        {3, "", "", "", 0},
        {4, "", "", "No se ha podido crear el Reporte Diario", 48},
        {5, "", "", "", 0},
        {6, "", "", "", 0},
        {7, "", "No se encontró Directorio EFACTUR, Imposible Generar Reporte Diario", "", 0},
        {8, "", "No se encontró Certificado Digital", "", 0},
        {9, "", "", "", 0},
    };
    svc.fixedToday = QDate(2027, 3, 10);
    for (const Case& c : cases) {
        svc.errors.clear();
        svc.boxes.clear();
        // The log would otherwise keep the calls of earlier codes, and the count of one below
        // would fail from the second pass on.
        Registry::instance().clearLog();
        Registry::instance().intercept("prepdiar", [&c](Args& a) {
            a[1] = Value(Text(100, QString::fromUtf8(c.file)));
            a[3] = Value(c.code);
        });
        Driver d = Driver::launch("wrepdiar");
        d.focus("HFch").enter();
        ASSERT_EQ(callsOf("prepdiar").size(), 1) << c.code;
        EXPECT_EQ(callsOf("prepdiar")[0], (QStringList{"10/03/2027", "", "0", "0"}));
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.error)) << c.code;
        if (*c.box) {
            ASSERT_EQ(svc.boxes.size(), 1u) << c.code;
            EXPECT_EQ(svc.boxes[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(svc.boxes[0].title, QStringLiteral("Reporte Diario DGI"));
            EXPECT_EQ(svc.boxes[0].style, c.style);
        } else {
            EXPECT_TRUE(svc.boxes.empty()) << c.code;
        }
        // No outcome closes the dialog, not even a created file.
        EXPECT_TRUE(d.open());
        d.close();
    }
}

// The dialog passes the values of the last run into the next one, so the three runs must stay in
// this order.
TEST_F(DailyReportDialog, RunsFromEveryWayInAndHandsBackThePreviousOutcome) {
    svc.fixedToday = QDate(2027, 3, 10);
    int run = 0;
    Registry::instance().intercept("prepdiar", [&run](Args& a) {
        ++run;
        a[0] = Value(Date(2027, 3, 9));
        a[1] = Value(Text(100, QStringLiteral("R%1.xml").arg(run)));
        // Only the first run succeeds; the 1 left by the second shows up as the last argument of
        // the third.
        a[3] = Value(run == 1 ? 0 : 1);
    });
    Driver d = Driver::launch("wrepdiar");
    d.key(Key::AltC);
    EXPECT_EQ(d.value("HFch").date(), Date(2027, 3, 9)) << "the date that came back";
    d.click("Archivo");
    d.menu("Confirmar");
    // None of these, nor F4 or going back from HFch, may start a run; the count of three below
    // proves it.
    for (const char* idle : {"Pantalla", "Impresora", "Excel", "Elegir"}) d.menu(idle);
    d.key(Key::F4);
    d.focus("HFch").key(Key::BackTab);
    const auto calls = callsOf("prepdiar");
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1], (QStringList{"09/03/2027", "R1.xml", "0", "0"}));
    EXPECT_EQ(calls[2], (QStringList{"09/03/2027", "R2.xml", "0", "1"}));
    d.value("HFch") = Value(Date());
    // Runs two and three returned code 1, which shows an error of its own.
    svc.errors.clear();
    d.click("Archivo");
    EXPECT_EQ(svc.lastError(), QStringLiteral("Debe indicarse Fecha del Reporte"));
    EXPECT_EQ(callsOf("prepdiar").size(), 3);
    // Hidden as buttons only: Confirmar ran from the menu above.
    for (const char* hidden : {"Confirmar", "Elegir", "Pantalla", "Impresora", "Excel"})
        EXPECT_FALSE(d.screen().button(QString::fromLatin1(hidden))->shown) << hidden;
}

}  // namespace
}  // namespace vuk::acctest

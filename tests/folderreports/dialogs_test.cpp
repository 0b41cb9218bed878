// The seven folder report dialogs: their defaults, their checks in order,
// the argument vector each destination hands the report program and what
// the dialog shows once the program changed every argument it got back.

#include "tests/params/dialog_cases.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// A report program that changes every argument it gets: a text becomes
// "R", a number grows by one, a date moves a day on.
void changeAll(Args& a) {
    // The loop writes into the caller's own arguments, so a dialog that copies them back shows the
    // change: 27/12/2026 comes back as 28/12/2026 and 7 as 8. An empty date has no next day and
    // becomes 01/01/2000, which lets a test see that an empty argument was copied back too. A text
    // keeps its width, and a value of another kind is left as it is.
    for (Value& v : a) {
        if (v.isText())
            v = Value(Text(v.text().width(), u"R"));
        else if (v.isNum())
            v = Value(v.num() + Num(1));
        else if (v.isDate())
            v = Value(v.date().isEmpty() ? Date(2000, 1, 1) : v.date().addDays(1));
    }
}

// Nine programs for seven dialogs, because two dialogs choose between two: wcarpend calls rcarpend
// or rcarpenh by Op, and wcarcum calls pcarcum or pcaexeb by Opcion. SetUp intercepts what is
// listed here, so a program a dialog starts to call has to be added.
const QStringList kPrograms{"rcarpend",  "rcarpenh", "pcarcerr", "pcarcum",     "pcaexeb",
                            "pcexprein", "pmerimpp", "pvrextc",  "pmovvcarpeta"};

// Fixture shared by the seven dialogs. A test describes a dialog as a table of Case rows and run()
// plays them one by one; the tests that follow a dialog through several steps drive it directly
// through Driver instead.
class FolderDialogs : public ReportDialogTest {
  public:
    FolderDialogs() : ReportDialogTest(kPrograms) {}

    void SetUp() override {
        ReportDialogTest::SetUp();
        if (!ready()) return;
        // The expected "after" values rest on this: a variable that reads "R" or one more than
        // before was handed over and copied back, while one that kept its text was not. A case may
        // replace the interception for a while, but has to put changeAll back before the run it
        // checks.
        for (const QString& p : programs()) Registry::instance().intercept(p, changeAll);
        // The standing answer of the file dialog, which is why "Archivo" cases expect "carpetas"
        // and "XLS" among the arguments. A case that needs a cancelled dialog overrides it with an
        // empty name in its own set step.
        fileAnswer(u("carpetas"), u("XLS"));
    }

    // One row of a dialog's table: set prepares the fields, how triggers the dialog, and the rest
    // is what must follow. An empty message means that none is expected, and an empty call that no
    // report program may start. Rows that refuse the input therefore give a message and an empty
    // call, and a cancelled file dialog leaves both empty.
    struct Case {
        const char* name;
        std::function<void(FolderDialogs&, Driver&)> set;
        const char* how;  // a button, "AltC", "menu:...", or "tab:FIELD" (Tab out of it)
        const char* message;
        QStringList call;                                             // program, then its arguments
        std::vector<std::pair<const char*, const char*>> after = {};  // variable, its text
        QStringList fileDialog = {};  // what wexpxls was handed, when asked
    };

    // The default date feeds the expected defaults of several dialogs. With 27/12/2026, wcarcerr
    // starts at 31/08/2026 and wvrextc covers 01/11/2026 to 30/11/2026, so changing it means
    // working those texts out again.
    void run(const char* dialog, const std::vector<Case>& cases, QDate today = {2026, 12, 27}) {
        for (const Case& c : cases) runDialogCase(*this, dialog, c, today, u("carpetas"));
    }
};

// ---------------------------------------------------------------- wcarpend

TEST_F(FolderDialogs, PendingFolders) {
    const auto historic = [](FolderDialogs&, Driver& d) { d.type("Op", "S"); };
    // Both programs end with file name, format and destination. The screen and the printer send
    // SCR or PRN with name and format blank, Excel sends no name, MSE and FIL, and a file sends
    // the name and format from the file dialog with FIL. The historic program also takes the date
    // and the inclusion box after the type. After Excel, out still reads MSE and not R, so what
    // the program left in its arguments does not reach that variable.
    run("wcarpend", {
                        {"current to the screen",
                         [](FolderDialogs&, Driver& d) { d.type("Tip", "ci01"); },
                         "Pantalla",
                         "",
                         {"rcarpend", "CI01", "", "", "SCR"},
                         {{"Tip", "R"}, {"out", "R"}, {"Op", "N"}}},
                        {"current to Excel",
                         {},
                         "Excel",
                         "",
                         {"rcarpend", "", "", "MSE", "FIL"},
                         {{"Tip", "R"}, {"out", "MSE"}}},
                        {"current to a file",
                         {},
                         "Archivo",
                         "",
                         {"rcarpend", "", "carpetas", "XLS", "FIL"},
                         {{"arc", "R"}, {"fmt", "R"}},
                         {"", ""}},
                        {"historic to the printer",
                         historic,
                         "Impresora",
                         "",
                         {"rcarpenh", "", "27/12/2026", "S", "", "", "PRN"},
                         {{"HFch", "28/12/2026"}, {"IncSFC", "R"}, {"out", "R"}}},
                        {"historic to Excel",
                         [](FolderDialogs&, Driver& d) {
                             // Op goes first because the inclusion box is read-only and hidden
                             // until the historic report is chosen.
                             d.type("Op", "S");
                             d.type("IncSFC", "N");
                         },
                         "Excel",
                         "",
                         {"rcarpenh", "", "27/12/2026", "N", "", "MSE", "FIL"}},
                        {"historic without a date stops before the file dialog",
                         [](FolderDialogs&, Driver& d) {
                             d.type("Op", "S");
                             // The date is emptied directly in the variable. No file dialog
                             // arguments are listed for this row, since the check on the date has
                             // to stop the dialog before a file name is asked for.
                             d.value("HFch") = Value(Date());
                         },
                         "Archivo",
                         "Verificar fecha",
                         {}},
                        {"the hidden empty date is neither tested nor passed",
                         [](FolderDialogs&, Driver& d) {
                             d.type("Op", "S");
                             d.value("HFch") = Value(Date());
                             // Going back to N hides the date while it is still empty. The date
                             // check belongs to the historic report alone, so the current one
                             // runs, and its argument list has no place for a date.
                             d.type("Op", "N");
                         },
                         "Pantalla",
                         "",
                         {"rcarpend", "", "", "", "SCR"}},
                        {"Tab out of the inclusion box confirms",
                         historic,
                         "tab:IncSFC",
                         "",
                         {"rcarpenh", "", "27/12/2026", "S", "", "", "SCR"}},
                        {"Tab out of Histórico does not", {}, "tab:Op", "", {}},
                        {"a cancelled file dialog",
                         [](FolderDialogs& t, Driver&) { t.fileAnswer("", ""); },
                         "Archivo",
                         "",
                         {},
                         {},
                         {"", ""}},
                    });
}

// Hiding must not reset: the date and the box typed under "S" have to be there again after a turn
// through "N". The table above starts a report in most of its rows, which changes the values, so
// this is followed here by hand.
TEST_F(FolderDialogs, PendingShowsAndHidesTheDateWithItsValues) {
    Driver d = Driver::launch("wcarpend");
    EXPECT_FALSE(d.field("HFch").visible);
    EXPECT_FALSE(d.field("IncSFC").visible);
    EXPECT_EQ(d.text("IncSFC"), "S");
    EXPECT_EQ(d.text("HFch"), "27/12/2026");
    d.type("Op", "S");
    EXPECT_TRUE(d.field("HFch").visible);
    EXPECT_FALSE(d.field("HFch").readOnly);
    d.type("HFch", "01/02/2026");
    d.type("IncSFC", "N");
    d.type("Op", "N");
    EXPECT_FALSE(d.field("HFch").visible);
    EXPECT_TRUE(d.field("IncSFC").readOnly);
    d.type("Op", "S");
    EXPECT_EQ(d.text("HFch"), "01/02/2026");
    EXPECT_EQ(d.text("IncSFC"), "N");
    // F4 on the date does nothing; on the type the picker's blank answer
    // replaces what was typed.
    Registry::instance().intercept("wselctipo", [](Args& a) { a[0] = Value(Text(4)); });
    // The picker is intercepted before F4 is pressed, so a call from the date field would show in
    // the log. The check for no call has to come before F4 on the type, which adds one.
    d.focus("HFch").key(Key::F4);
    EXPECT_TRUE(callsOf("wselctipo").isEmpty());
    d.type("Tip", "CI01");
    d.key(Key::F4);
    ASSERT_EQ(callsOf("wselctipo").size(), 1);
    // The log holds the arguments as they were handed over, before the interception changes them.
    // The picker thus got a blank and not the CI01 that had just been typed.
    EXPECT_EQ(callsOf("wselctipo")[0], QStringList{""});
    EXPECT_EQ(d.text("Tip"), "");
    // A second export is handed what the first one chose.
    fileAnswer("pend.xlsx", "XLS");
    d.click("Archivo");
    // The first export ended with changeAll turning name and format into "R", and that is what the
    // file dialog is offered next. Clearing the log in between makes entry 0 the second export's
    // call; without it the test would read the first one.
    Registry::instance().clearLog();
    d.click("Archivo");
    EXPECT_EQ(callsOf("wexpxls").value(0), (QStringList{"R", "R"}));
}

// ---------------------------------------------------------------- wcarcerr

TEST_F(FolderDialogs, ClosedFoldersPeriodStartsFromTheMonth120DaysBack) {
    struct Day {
        QDate today;
        const char* start;
    };
    // The start is the last day of the month that holds the day 120 days back. From 15/06/2028
    // that day is 16/02/2028, so the start is 29/02/2028; a year earlier it is 15/02/2027, giving
    // 28/02/2027. From 30/04/2027 the count lands on 31/12/2026 itself, while the leap day of 2028
    // makes the same count from 30/04/2028 end on 01/01/2028, hence 31/01/2028.
    for (const Day& c : {Day{{2028, 6, 15}, "29/02/2028"}, Day{{2027, 6, 15}, "28/02/2027"},
                         Day{{2027, 1, 10}, "30/09/2026"}, Day{{2027, 4, 30}, "31/12/2026"},
                         Day{{2028, 4, 30}, "31/01/2028"}}) {
        // Today is set before the launch because the dialog works out its dates when it opens.
        // Each round closes its dialog, so the next one opens anew with its own date.
        svc.fixedToday = c.today;
        Driver d = Driver::launch("wcarcerr");
        EXPECT_EQ(d.text("DFch"), u(c.start)) << c.today.toString().toStdString();
        EXPECT_EQ(d.text("HFch"), Value(Date(c.today)).str());
        d.close();
    }
}

TEST_F(FolderDialogs, ClosedFolders) {
    // Returns a set step that holds both texts as plain pointers, so it has to be given string
    // literals, which outlive the cases that run later.
    const auto period = [](const char* a, const char* b) {
        return [a, b](FolderDialogs&, Driver& d) {
            d.type("DFch", u(a));
            d.type("HFch", u(b));
        };
    };
    // The arguments are start, end, type, products box, file name, format and destination. The
    // default start follows the rule of the test above: 120 days before 27/12/2026 is 29/08/2026,
    // whose month ends on 31/08/2026. An end below the start is refused, and an empty end counts
    // as below a filled start, while an empty start lets any of these ends pass.
    run("wcarcerr",
        {
            {"defaults to the screen",
             {},
             "Pantalla",
             "",
             {"pcarcerr", "31/08/2026", "27/12/2026", "", "N", "", "", "SCR"},
             {{"DFch", "01/09/2026"}, {"HFch", "28/12/2026"}, {"IncPro", "R"}}},
            {"one day with the products to Excel",
             [period](FolderDialogs& t, Driver& d) {
                 // Equal dates mark the edge of the period check: a single day is a valid period,
                 // and one day less, as in the next row, is not.
                 period("05/05/2026", "05/05/2026")(t, d);
                 d.type("Tip", "ce01");
                 d.type("IncPro", "S");
             },
             "Excel",
             "",
             {"pcarcerr", "05/05/2026", "05/05/2026", "CE01", "S", "", "MSE", "FIL"}},
            {"end before start, even to a file",
             period("06/05/2026", "05/05/2026"),
             "Archivo",
             "Verificar Período",
             {}},
            {"an empty end under a start",
             period("06/05/2026", ""),
             "Pantalla",
             "Verificar Período",
             {}},
            {"an empty start passes",
             period("", "05/05/2026"),
             "Impresora",
             "",
             {"pcarcerr", "", "05/05/2026", "", "N", "", "", "PRN"}},
            {"Tab out of the products box confirms",
             {},
             "tab:IncPro",
             "",
             {"pcarcerr", "31/08/2026", "27/12/2026", "", "N", "", "", "SCR"}},
            {"to a file",
             {},
             "Archivo",
             "",
             {"pcarcerr", "31/08/2026", "27/12/2026", "", "N", "carpetas", "XLS", "FIL"},
             {{"arc", "R"}, {"fmt", "R"}},
             {"", ""}},
        });
}

// ---------------------------------------------------------------- wcarcum

TEST_F(FolderDialogs, ShippedFolders) {
    const auto associated = [](FolderDialogs&, Driver& d) { d.type("Opcion", "A"); };
    // Without costs the program gets dates, type, file name, format and destination; the
    // associated report has the four boxes after the type. The last box asks for the lines, and
    // Excel and files send it as "S" whatever the box shows. That "S" is not the box's own
    // variable, so IncLin still reads "N" afterwards, while IncVta comes back as "R". On the
    // screen the box itself is handed over and returns as "R".
    run("wcarcum", {
                       {"no costs with two empty dates",
                        {},
                        "Pantalla",
                        "",
                        {"pcarcum", "", "", "CEXP", "", "", "SCR"},
                        {{"CarpT", "R"}, {"DFch", "01/01/2000"}}},
                       {"no costs to Excel passes no check box",
                        {},
                        "Excel",
                        "",
                        {"pcarcum", "", "", "CEXP", "", "MSE", "FIL"}},
                       {"associated to the screen takes the box",
                        associated,
                        "Pantalla",
                        "",
                        {"pcaexeb", "", "", "CEXP", "N", "N", "N", "N", "", "", "SCR"},
                        {{"IncLin", "R"}, {"IncVta", "R"}}},
                       {"associated to Excel asks for the lines",
                        associated,
                        "Excel",
                        "",
                        {"pcaexeb", "", "", "CEXP", "N", "N", "N", "S", "", "MSE", "FIL"},
                        {{"IncLin", "N"}, {"IncVta", "R"}}},
                       {"associated to a file asks for the lines",
                        associated,
                        "Archivo",
                        "",
                        {"pcaexeb", "", "", "CEXP", "N", "N", "N", "S", "carpetas", "XLS", "FIL"},
                        {{"IncLin", "N"}},
                        {"", ""}},
                       {"start filled, end empty",
                        [](FolderDialogs&, Driver& d) { d.type("DFch", "01/03/2026"); },
                        "Pantalla",
                        "Verificar Período",
                        {}},
                       {"start empty, end filled",
                        [](FolderDialogs&, Driver& d) { d.type("HFch", "01/03/2026"); },
                        "Pantalla",
                        "",
                        {"pcarcum", "", "01/03/2026", "CEXP", "", "", "SCR"}},
                       {"an import type",
                        [](FolderDialogs&, Driver& d) { d.type("CarpT", "CI01"); },
                        "Archivo",
                        "Solo Carpetas de Exportación",
                        {}},
                       {"an import type and a reversed period: the period first",
                        [](FolderDialogs&, Driver& d) {
                            // Both the type and the period are wrong here, and the single message
                            // expected fixes the order of the checks: the period first, then the
                            // type. Swapping them in the dialog would change what the clerk reads
                            // first.
                            d.type("CarpT", "CI01");
                            d.type("DFch", "02/03/2026");
                            d.type("HFch", "01/03/2026");
                        },
                        "Pantalla",
                        "Verificar Período",
                        {}},
                       {"CE and two blanks, typed in lower case",
                        [](FolderDialogs&, Driver& d) { d.type("CarpT", "ce"); },
                        "Impresora",
                        "",
                        {"pcarcum", "", "", "CE", "", "", "PRN"}},
                       {"the picker's blank answer is refused",
                        [](FolderDialogs&, Driver& d) {
                            // The picker answers with four blanks, which replace the default CEXP.
                            // A type has to begin with CE to pass, as the row with "ce" alone
                            // shows, so a blank one is refused like CI01 and stays blank in the
                            // field.
                            Registry::instance().intercept("wselctipo",
                                                           [](Args& a) { a[0] = Value(Text(4)); });
                            d.focus("CarpT").key(Key::F4);
                        },
                        "Pantalla",
                        "Solo Carpetas de Exportación",
                        {},
                        {{"CarpT", ""}}},
                       {"Tab out of the lines box confirms",
                        associated,
                        "tab:IncLin",
                        "",
                        {"pcaexeb", "", "", "CEXP", "N", "N", "N", "N", "", "", "SCR"}},
                   });
}

TEST_F(FolderDialogs, ShippedBoxesKeepTheirValuesWhileDisabled) {
    Driver d = Driver::launch("wcarcum");
    EXPECT_EQ(d.text("Opcion"), "C");
    // With "C" chosen at the start, the four boxes are locked but already hold "N", so switching
    // to "A" finds a defined value in each.
    for (const char* b : {"IncVta", "IncCmp", "IncCaj", "IncLin"}) {
        EXPECT_TRUE(d.field(u(b)).readOnly) << b;
        EXPECT_EQ(d.text(u(b)), "N");
    }
    EXPECT_EQ(d.button("Elegir").tooltip, u("Seleccionar Carpeta ->F4"));
    EXPECT_EQ(d.field("DFch").tooltip, u("Fecha Inicial Embarque"));
    d.type("Opcion", "A");
    d.type("IncCmp", "S");
    // Locking a box must leave its value alone: the "S" typed under "A" is still there under "C"
    // and again after going back to "A".
    d.type("Opcion", "C");
    EXPECT_TRUE(d.field("IncCmp").readOnly);
    EXPECT_EQ(d.text("IncCmp"), "S");
    d.type("Opcion", "A");
    EXPECT_FALSE(d.field("IncCmp").readOnly);
    EXPECT_EQ(d.text("IncCmp"), "S");
    // "Sin Costos" leaves no box to confirm from: Tab out of Reporte moves on.
    d.type("Opcion", "C");
    // With the associated report, leaving the last box starts the report. Here the boxes are
    // locked and cannot be the last stop, and leaving Opcion must not take over that role.
    d.focus("Opcion").tab();
    EXPECT_TRUE(reportCalls().isEmpty());
}

// ---------------------------------------------------------------- wcexprein

TEST_F(FolderDialogs, ExportRefunds) {
    // This table runs with 30/06/2026 as today, for which the date opens at 01/01/2026. The
    // arguments are date, detail box, currency, file name, format and destination. The currency is
    // a number, so it comes back as 2 where the detail box becomes "R". After a file, out reads
    // XLS although the program was sent FIL as its destination.
    run("wcexprein",
        {
            {"at once to the screen",
             {},
             "Pantalla",
             "",
             {"pcexprein", "01/01/2026", "N", "1", "", "", "SCR"},
             {{"DFch", "02/01/2026"}, {"Cod_mo", "2"}, {"Det", "R"}, {"out", "R"}}},
            {"detail to Excel",
             [](FolderDialogs&, Driver& d) { d.type("Det", "S"); },
             "Excel",
             "",
             {"pcexprein", "01/01/2026", "S", "1", "", "MSE", "FIL"}},
            {"an empty date passes",
             [](FolderDialogs&, Driver& d) { d.value("DFch") = Value(Date()); },
             "Impresora",
             "",
             {"pcexprein", "", "N", "1", "", "", "PRN"}},
            {"currency 0 from the picker stops before the file dialog",
             [](FolderDialogs&, Driver& d) {
                 // The picker's answer puts 0 in the currency, a value the dialog refuses. The row
                 // lists no file dialog arguments, so the refusal has to come before a file name
                 // is asked for, and the field keeps the 0.
                 Registry::instance().intercept("wselmone", [](Args& a) { a[0] = Value(0); });
                 d.focus("Cod_mo").key(Key::F4);
             },
             "Archivo",
             "Verificar moneda",
             {},
             {{"Cod_mo", "0"}}},
            {"to a file",
             {},
             "Archivo",
             "",
             {"pcexprein", "01/01/2026", "N", "1", "carpetas", "XLS", "FIL"},
             {{"arc", "R"}, {"fmt", "R"}, {"out", "XLS"}},
             {"", ""}},
            {"Tab out of the detail box confirms",
             {},
             "tab:Det",
             "",
             {"pcexprein", "01/01/2026", "N", "1", "", "", "SCR"}},
        },
        QDate(2026, 6, 30));
}

// ---------------------------------------------------------------- wvrextc

TEST_F(FolderDialogs, ReportByType) {
    const auto typed = [](FolderDialogs&, Driver& d) { d.type("CarpTi", "ce"); };
    // This program takes the destination before the file name and format, unlike those of the
    // other dialogs. The checks run in the order type, end date, period, and the first that fails
    // gives the only message. Excel sends the title "Reporte por Tipos" in the place of the name,
    // yet arc stays empty, so the title is not kept for a later run.
    run("wvrextc",
        {
            {"no default type", {}, "Pantalla", "Debe Indicarse Tipo de Comprobante", {}},
            {"type and end both blank: the type first",
             [](FolderDialogs&, Driver& d) { d.value("HastaF") = Value(Date()); },
             "Pantalla",
             "Debe Indicarse Tipo de Comprobante",
             {}},
            {"no end date",
             [typed](FolderDialogs& t, Driver& d) {
                 typed(t, d);
                 d.value("HastaF") = Value(Date());
             },
             "Pantalla",
             "Debe Indicarse la Fecha Final",
             {}},
            {"end before start",
             [typed](FolderDialogs& t, Driver& d) {
                 typed(t, d);
                 // The start opens at 01/11/2026, so this end lies just one day before it, the
                 // nearest date that the period check refuses.
                 d.type("HastaF", "31/10/2026");
             },
             "Archivo",
             "La Fecha Final debe ser Igual o Posterior",
             {}},
            {"the previous month to the screen, lower case typed",
             typed,
             "Pantalla",
             "",
             {"pvrextc", "CE", "01/11/2026", "30/11/2026", "SCR", "", ""},
             {{"CarpTi", "R"}, {"out", "R"}, {"arc", "R"}}},
            {"an empty start passes",
             [typed](FolderDialogs& t, Driver& d) {
                 typed(t, d);
                 d.value("DesdeF") = Value(Date());
             },
             "Impresora",
             "",
             {"pvrextc", "CE", "", "30/11/2026", "PRN", "", ""}},
            {"Excel",
             typed,
             "Excel",
             "",
             {"pvrextc", "CE", "01/11/2026", "30/11/2026", "FIL", "Reporte por Tipos", "MSE"},
             {{"CarpTi", "R"}, {"out", "MSE"}, {"arc", ""}}},
            {"a file carries FIL",
             typed,
             "Archivo",
             "",
             {"pvrextc", "CE", "01/11/2026", "30/11/2026", "FIL", "carpetas", "XLS"},
             {{"out", "R"}, {"arc", "R"}, {"fmt", "R"}},
             {"", ""}},
            {"after a file the screen gets its name and format",
             [typed](FolderDialogs& t, Driver& d) {
                 typed(t, d);
                 // For the first run the program is made to change nothing, so name and format
                 // stay "carpetas" and "XLS" instead of becoming "R". The screen run then has to
                 // hand over those two, and changeAll is put back before it.
                 Registry::instance().intercept("pvrextc", [](Args&) {});
                 d.click("Archivo");
                 Registry::instance().intercept("pvrextc", changeAll);
             },
             "Pantalla",
             "",
             {"pvrextc", "CE", "01/11/2026", "30/11/2026", "SCR", "carpetas", "XLS"}},
            {"Tab out of the type confirms",
             typed,
             "tab:CarpTi",
             "",
             {"pvrextc", "CE", "01/11/2026", "30/11/2026", "SCR", "", ""}},
        });
}

// ---------------------------------------------------------------- wmovvcarpe

TEST_F(FolderDialogs, FolderSales) {
    // Builds the step that fills the two halves of a folder's key, type and number. Like period
    // above, it keeps the pointers, so it takes string literals.
    const auto key = [](const char* t, const char* n) {
        return [t, n](FolderDialogs&, Driver& d) {
            d.type("carpti", u(t));
            d.type("carpnr", u(n));
        };
    };
    // The arguments are date, type, number, file name, format and destination. The date is checked
    // before the key, and the key needs both halves: a type with number 0 is refused just as
    // number 7 without a type is. The type is put in upper case on its way to the program, ce01
    // becoming CE01.
    run("wmovvcarpe",
        {
            {"blank date and number 0: the date only",
             [](FolderDialogs&, Driver& d) { d.value("HastaF") = Value(Date()); },
             "Pantalla",
             "La Fecha no puede ser nula",
             {}},
            {"type without number", key("CE01", "0"), "Pantalla", "Verificar Carpeta", {}},
            {"number without type", key("", "7"), "Excel", "Verificar Carpeta", {}},
            {"to the screen, the type in upper case",
             key("ce01", "7"),
             "Pantalla",
             "",
             {"pmovvcarpeta", "27/12/2026", "CE01", "7", "", "", "SCR"},
             {{"HastaF", "28/12/2026"}, {"carpti", "R"}, {"carpnr", "8"}}},
            {"Excel",
             key("CE01", "7"),
             "Excel",
             "",
             {"pmovvcarpeta", "27/12/2026", "CE01", "7", "", "MSE", "FIL"}},
            {"Enter out of the number confirms",
             [key](FolderDialogs& t, Driver& d) {
                 key("CE01", "7")(t, d);
                 // Enter already runs the report once, and changeAll moves the date to 28/12/2026,
                 // the type to "R" and the number to 8. The printer run that follows hands over
                 // those values, which proves that the first one took place. The type "R" passes,
                 // so the key check does not look for a known type.
                 d.focus("carpnr").enter();
             },
             "Impresora",
             "",
             {"pmovvcarpeta", "28/12/2026", "R", "8", "", "", "PRN"}},
            {"Shift+Tab out of the number starts nothing",
             [key](FolderDialogs& t, Driver& d) {
                 key("CE01", "7")(t, d);
                 // Moving backwards must not count as confirming. The row still needs something to
                 // trigger, so it uses a menu entry that starts no report, and the empty call then
                 // speaks for Shift+Tab alone.
                 d.focus("carpnr").key(Key::BackTab);
             },
             "menu:Panel Id On/Off",
             "",
             {}},
        });
}

// ---------------------------------------------------------------- wmerimpp

TEST_F(FolderDialogs, ImportedGoodsDialog) {
    // The arguments are the two dates, type, freight item, insurance item, file name, format and
    // destination. Both dates may be empty, and so may the start alone, but a start without an end
    // is refused. Cancelling is known by the empty name: the format XLS is still taken over, and
    // no report starts.
    run("wmerimpp", {
                        {"at once: two empty dates",
                         {},
                         "Pantalla",
                         "",
                         {"pmerimpp", "", "", "", "0", "0", "", "", "SCR"},
                         {{"flete", "1"}, {"seguro", "1"}, {"carpti", "R"}}},
                        {"start without end",
                         [](FolderDialogs&, Driver& d) { d.type("DFch", "01/03/2026"); },
                         "Excel",
                         "Verificar Período",
                         {}},
                        {"end without start, to Excel",
                         [](FolderDialogs&, Driver& d) { d.type("HFch", "01/03/2026"); },
                         "Excel",
                         "",
                         {"pmerimpp", "", "01/03/2026", "", "0", "0", "", "MSE", "FIL"}},
                        {"Enter out of the insurance item confirms",
                         [](FolderDialogs&, Driver& d) {
                             d.type("seguro", "8");
                             d.focus("seguro").enter();
                             // Enter ran the report once with insurance item 8, leaving 01/01/2000
                             // in both dates, "R" in the type, 1 in flete and 9 in seguro. Its
                             // call is dropped from the log here, so the one compared is the
                             // printer's, which carries those changed values.
                             Registry::instance().clearLog();
                         },
                         "Impresora",
                         "",
                         {"pmerimpp", "01/01/2000", "01/01/2000", "R", "1", "9", "", "", "PRN"}},
                        {"a cancelled file dialog",
                         [](FolderDialogs& t, Driver&) { t.fileAnswer("", "XLS"); },
                         "Archivo",
                         "",
                         {},
                         {{"arc", ""}, {"fmt", "XLS"}},
                         {"", ""}},
                    });
}

}  // namespace
}  // namespace vuk::paramtest

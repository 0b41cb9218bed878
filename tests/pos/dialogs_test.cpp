// The point-of-sale report dialogs with their report programs intercepted:
// what each request hands which program, the checks and the defaults.

#include "tests/pos/fixture.h"

namespace vuk::postest {
namespace {

// Drives wreppos and wcantick while the programs they call only record their arguments, so a test
// compares the text of calls instead of reading a report. This one list decides both what is
// intercepted and what requests() reads back, pickers and export dialog included. The fixture
// fixes today's date and answers the export dialog from two members that a test may change. Log
// and errors pile up, so a test with several steps calls clear() between them.
const QStringList kReports{"pkpap",    "pkresdix",  "pkresext",  "pkresex2",   "paudpos",
                           "pkprefac", "pkpelvaro", "pktickets", "pkftickets", "pcantick",
                           "wexpxls",  "wselsucu",  "wselfami"};

class Dialogs : public vuk::test::Arranged<PosTest> {
  protected:
    QStringList intercepted() const override { return kReports; }
    void arrange() override {
        // The ticket count takes its default period from this date: 27 December 2026 gives
        // 01/12/2026 to 31/12/2026.
        svc.fixedToday = QDate(2026, 12, 27);
        // Captures this, so the name and format are read when wexpxls is called; a test can change
        // them after arrange() has run.
        answers["wexpxls"] = [this](Args& a) {
            a[0] = Value(Text(40, fileName));
            a[1] = Value(Text(3, fileFormat));
        };
    }
    QStringList requests() const { return called(kReports); }
    QString fileName = QStringLiteral("ventas");
    QString fileFormat = QStringLiteral("CSV");
};

TEST_F(Dialogs, TheReportsDialogOpensWithItsDefaults) {
    Driver d = Driver::launch("wreppos");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Reportes del Puesto de Venta");
    EXPECT_EQ(d.text("opcion"), "P");
    // Empty dates with branches 1 to 99 and families 1 to 999 are the values later tests expect in
    // a call when they type nothing.
    EXPECT_TRUE(d.value("DFch").date().isEmpty());
    EXPECT_TRUE(d.value("HFch").date().isEmpty());
    EXPECT_EQ(d.value("dsucu").toInt(), 1);
    EXPECT_EQ(d.value("hsucu").toInt(), 99);
    EXPECT_EQ(d.value("DFam").toInt(), 1);
    EXPECT_EQ(d.value("HFam").toInt(), 999);
    EXPECT_EQ(d.text("disc"), "N");
    EXPECT_EQ(d.text("levan"), "S");
    EXPECT_FALSE(d.button("Confirmar").shown);
    EXPECT_EQ(d.field("HintFam").label, u("( sólo aplicable a  'por rango de familias')"));
    EXPECT_EQ(d.field("HintLevan").label, u("( sólo aplicable a  'Prefacturación')"));
    EXPECT_EQ(d.field("HintDisc").label,
              u("( sólo aplicable a 'Resumen del día' o 'Prefacturación Levantada')"));
}

TEST_F(Dialogs, EachReportGoesToItsProgramWithItsTail) {
    // One report, its disc flag and a destination, with the calls expected in order.
    struct Case {
        const char* opcion;
        const char* disc;
        const char* how;
        QStringList calls;
        const char* fmt;  // what fmt holds afterwards
    };
    // The four arguments every report starts with: the dates typed in the loop and the default
    // branches.
    const QString r = "01/12/2026, 27/12/2026, 1, 99";
    // For "D", disc picks the program: N gives pkresdix, S gives pkresext. paudpos receives the
    // range alone, whatever the destination. pkpap takes the destination as its last argument,
    // while pkprefac ends in FIL for both Excel and Archivo and carries MSE or CSV just before it.
    // Archivo logs "wexpxls(, )" with blanks because the call is recorded as it was handed over;
    // the answers ventas and CSV show up in the report's call.
    const Case cases[] = {
        {"P", "N", "Pantalla", {"pkpap(" + r + ", , SCR)"}, "SCR"},
        {"P", "N", "Impresora", {"pkpap(" + r + ", , PRN)"}, "PRN"},
        {"P", "N", "Excel", {"pkpap(" + r + ", , MSE)"}, "MSE"},
        {"P", "N", "Archivo", {"wexpxls(, )", "pkpap(" + r + ", ventas, CSV)"}, "CSV"},
        {"D", "N", "Pantalla", {"pkresdix(" + r + ", , SCR)"}, "SCR"},
        {"D", "S", "Pantalla", {"pkresext(" + r + ", , SCR)"}, "SCR"},
        {"X", "S", "Impresora", {"pkresex2(" + r + ", , PRN)"}, "PRN"},
        {"I", "N", "Pantalla", {"paudpos(" + r + ")"}, "SCR"},
        {"I", "N", "Excel", {"paudpos(" + r + ")"}, "MSE"},
        {"I", "N", "Archivo", {"wexpxls(, )", "paudpos(" + r + ")"}, "CSV"},
        {"F", "S", "Pantalla", {"pkprefac(" + r + ", S, S, , , SCR)"}, ""},
        {"F", "N", "Excel", {"pkprefac(" + r + ", N, S, , MSE, FIL)"}, ""},
        {"F",
         "N",
         "Archivo",
         {"wexpxls(, )", "pkprefac(" + r + ", N, S, ventas, CSV, FIL)"},
         "CSV"},
        {"C", "N", "Impresora", {"pkpelvaro(" + r + ", , , PRN)"}, ""},
        {"E", "N", "menu:Pantalla", {"pktickets(" + r + ", , , SCR)"}, ""},
        {"G", "N", "Pantalla", {"pkftickets(" + r + ", 1, 999, , , SCR)"}, ""},
        {"G", "N", "AltC", {"pkftickets(" + r + ", 1, 999, , , SCR)"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opcion) + " " + c.disc + " " + c.how);
        clear();
        Driver d = Driver::launch("wreppos");
        d.type("opcion", c.opcion).type("DFch", "01/12/2026").type("HFch", "27/12/2026");
        d.type("disc", c.disc);
        EXPECT_TRUE(d.act(u(c.how)));
        EXPECT_EQ(requests(), c.calls);
        EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
        // Trimmed so that a blank fmt compares equal to the empty string, whatever its padding.
        EXPECT_EQ(d.text("fmt").trimmed(), u(c.fmt));
        closeAllScreens();
    }
}

TEST_F(Dialogs, TheReportsDialogKeepsItsFileAndTheCancels) {
    Driver d = Driver::launch("wreppos");
    d.act("Archivo");
    // Pantalla after a file export hands the kept name with "SCR".
    clear();
    d.act("Pantalla");
    // The earlier Archivo left ventas and CSV in the dialog; Pantalla replaces the format but not
    // the name.
    EXPECT_EQ(requests(), QStringList{"pkpap(, , 1, 99, ventas, SCR)"});
    // A cancelled export dialog: blank format for "P", blank name for "F".
    fileName.clear();
    // With both members empty the recorder hands back blanks, as a cancelled export dialog would.
    fileFormat.clear();
    clear();
    d.act("Archivo");
    // The export dialog is offered the values left by the last run, ventas and SCR, and no pkpap
    // follows its blank answer.
    EXPECT_EQ(requests(), QStringList{"wexpxls(ventas, SCR)"});
    d.type("opcion", "F");
    // A format without a name: for "F" the blank name alone is enough to stop the report.
    fileFormat = "XLS";
    clear();
    d.act("Archivo");
    // Both arguments are blank now because the cancelled answer was written back into the dialog.
    EXPECT_EQ(requests(), QStringList{"wexpxls(, )"});
    EXPECT_TRUE(errors().isEmpty());
}

// A null error means the ranges are accepted.
TEST_F(Dialogs, TheReportsDialogChecksInItsOrder) {
    struct Case {
        const char* opcion;
        const char* from;
        const char* to;
        const char* d;
        const char* h;
        const char* df;
        const char* hf;
        const char* error;
    };
    // The first row has both period and branches reversed, and only the period is reported, so
    // that check comes first. A start date with an empty end is refused, an empty start with an
    // end is not. Equal bounds pass, as in 5 to 5. The reversed families 500 to 100 stop "G" but
    // not "C", which takes no family range.
    const Case cases[] = {
        {"P", "02/12/2026", "01/12/2026", "5", "1", "1", "999", "Revise el período ingresado"},
        {"P", "02/12/2026", "", "1", "9", "1", "999", "Revise el período ingresado"},
        {"P", "", "01/12/2026", "1", "9", "1", "999", nullptr},
        {"P", "", "", "1", "9", "1", "999", nullptr},
        {"P", "01/12/2026", "01/12/2026", "5", "5", "1", "999", nullptr},
        {"E", "", "", "5", "1", "1", "999", "Revise rango de sucursales"},
        {"G", "", "", "1", "9", "500", "100", "Verificar rango de familias"},
        {"C", "", "", "1", "9", "500", "100", nullptr},
        {"G", "", "", "1", "9", "100", "100", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opcion) + " " + c.from + "-" + c.to + " " + c.d + "-" + c.h);
        clear();
        Driver d = Driver::launch("wreppos");
        d.type("opcion", c.opcion).type("DFch", c.from).type("HFch", c.to);
        d.type("dsucu", c.d).type("hsucu", c.h).type("DFam", c.df).type("HFam", c.hf);
        d.act("Pantalla");
        EXPECT_EQ(errors(), c.error ? QStringList{u(c.error)} : QStringList());
        // A refused request must reach no program at all, and an accepted one exactly one.
        EXPECT_EQ(requests().size(), c.error ? 0 : 1);
        closeAllScreens();
    }
}

TEST_F(Dialogs, F4PicksOnlyForBranchesAndFamilies) {
    // The answers differ from the defaults, 99 for hsucu and 1 for DFam, so a picked value can be
    // told from an untouched one.
    answers["wselsucu"] = [](Args& a) { a[0] = Value(0); };
    answers["wselfami"] = [](Args& a) { a[0] = Value(7); };
    Driver d = Driver::launch("wreppos");
    for (const char* f : {"opcion", "DFch", "HFch", "disc", "levan"}) {
        clear();
        d.focus(f).key(Key::F4);
        EXPECT_TRUE(requests().isEmpty()) << f;
    }
    clear();
    d.focus("hsucu").key(Key::F4);
    // The picker is handed 0 rather than the field's current 99, and a returned 0 is stored like
    // any other code.
    EXPECT_EQ(requests(), QStringList{"wselsucu(0)"});
    EXPECT_EQ(d.value("hsucu").toInt(), 0);
    clear();
    d.focus("DFam").key(Key::F4);
    EXPECT_EQ(requests(), QStringList{"wselfami(0)"});
    EXPECT_EQ(d.value("DFam").toInt(), 7);
}

TEST_F(Dialogs, TabOutOfLevanRunsTheReportToTheScreen) {
    Driver d = Driver::launch("wreppos");
    // No destination is chosen: leaving levan is what starts the report, and the typed A goes out
    // where the default S would stand.
    d.type("opcion", "F").focus("levan").type("levan", "A").tab();
    EXPECT_EQ(requests(), QStringList{"pkprefac(, , 1, 99, N, A, , , SCR)"});
}

TEST_F(Dialogs, TheTicketCountTakesTheCurrentMonth) {
    struct Case {
        QDate today;
        const char* from;
        const char* to;
    };
    // A leap February must end on the 29th, and on the last day of a month the period ends today.
    const Case cases[] = {
        {QDate(2028, 2, 15), "01/02/2028", "29/02/2028"},
        {QDate(2026, 12, 31), "01/12/2026", "31/12/2026"},
    };
    for (const Case& c : cases) {
        // Set before the launch, since the defaults are read from the dialog as it opens.
        svc.fixedToday = c.today;
        Driver d = Driver::launch("wcantick");
        EXPECT_EQ(d.screen().caption(), "Cantidad deTickets del POS");
        EXPECT_EQ(d.shown("DFch"), c.from);
        EXPECT_EQ(d.shown("HFch"), c.to);
        EXPECT_EQ(d.value("DSuc").toInt(), 1);
        EXPECT_EQ(d.value("HSuc").toInt(), 99);
        EXPECT_FALSE(d.button("Confirmar").shown);
        closeAllScreens();
    }
}

TEST_F(Dialogs, TheTicketCountChecksAndDispatches) {
    // No case needs to type this range, as it is the dialog's default. Its first 24 characters are
    // the two dates with their separators, which the last case joins to branches 5 to 5.
    const QString r = "01/12/2026, 31/12/2026, 1, 99";
    // The field names stand in the order from, to and the two codes, and an empty string in a case
    // leaves that field's default. With period and branches both reversed, the period is the one
    // reported. "menu:Graphic" goes through the export dialog just as Archivo does.
    expectDispatches(
        [] { return Driver::launch("wcantick"); }, {"DFch", "HFch", "DSuc", "HSuc"},
        [this] { return requests(); },
        {
            {"Pantalla", "", "", "", "", {"pcantick(" + r + ", , , SCR)"}, nullptr},
            {"Impresora", "", "", "", "", {"pcantick(" + r + ", , , PRN)"}, nullptr},
            {"Excel", "", "", "", "", {"pcantick(" + r + ", , MSE, FIL)"}, nullptr},
            {"Archivo",
             "",
             "",
             "",
             "",
             {"wexpxls(, )", "pcantick(" + r + ", ventas, CSV, FIL)"},
             nullptr},
            {"menu:Graphic",
             "",
             "",
             "",
             "",
             {"wexpxls(, )", "pcantick(" + r + ", ventas, CSV, FIL)"},
             nullptr},
            {"Pantalla", "10/12/2026", "09/12/2026", "7", "5", {}, "Verificar Período"},
            {"Pantalla", "", "", "7", "5", {}, "Verificar Rango de Sucursales"},
            {"Pantalla", "", "", "5", "5", {"pcantick(" + r.left(24) + "5, 5, , , SCR)"}, nullptr},
        });
}

TEST_F(Dialogs, TheTicketCountsCancelledExportRunsNothing) {
    // The format stays CSV, so the blank name by itself stops the count.
    fileName.clear();
    Driver d = Driver::launch("wcantick");
    d.act("Archivo");
    EXPECT_EQ(requests(), QStringList{"wexpxls(, )"});
    EXPECT_TRUE(errors().isEmpty());
}

}  // namespace
}  // namespace vuk::postest

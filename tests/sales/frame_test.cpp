// The console frame as its other users take it: a day list with no branch
// check that loads at once, a day that reloads only when stepped, and the
// frame's row limit and header date under the sales console.

#include "app/launch.h"
#include "framework/frames/console.h"
#include "tests/sales/fixture.h"

namespace vuk::sales::test {
namespace {

// Both day-list tests register the definition this returns, and the flag is the one thing that
// differs between them: true makes leaving the day field reload the grid, false leaves reloading
// to the step buttons and commands.
ConsoleDef dayListDef(bool reloadsOnLeave) {
    ConsoleDef d("wtstdia", "WTstDia", "Trabajar con Prueba", 264232);
    DayField day;
    day.previousTip = QString::fromUtf8("Ir al día Anterior");
    day.nextTip = QString::fromUtf8("Pasar al Día Siguiente");
    day.reloadsOnLeave = reloadsOnLeave;
    d.dayList().day(day);
    // The single placeholder is bound to the field Fecha, so the rows depend on nothing but the
    // day shown on screen.
    d.statement(
        "SELECT [DocuTip], [DocuNro] FROM [DOCUME] WITH (NOLOCK) "
        "WHERE [DocuFchEmi] = ? ORDER BY [DocuTip], [DocuNro]",
        {Param::field("Fecha")});
    d.optionColumn(" Op ");
    d.column(" Tipo ", "DocuTip", txt(7), chars(7));
    d.column(QString::fromUtf8(" Número "), "DocuNro", num(), Mask("9999999"));
    return d;
}

TEST_F(ConsoleTest, ADayListHasNoBranchCheckAndLoadsAtOnce) {
    // Branch zero is set before the launch, so that the empty error list further down shows that
    // opening did not ask for a branch.
    branch = 0;
    registerConsole(dayListDef(true));
    Driver d = Driver::launch("wtstdia");
    ASSERT_TRUE(d.open());
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(d.rows(), int(dayDocs().size()));
    EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
    EXPECT_EQ(d.button("Anterior").tooltip, "Ir al día Anterior");
    EXPECT_EQ(d.button("Siguiente").tooltip, "Pasar al Día Siguiente");
    EXPECT_TRUE(d.calls("pfecbloq").empty());  // only where declared
    // The fixture's day is 27/12/2026, with FC 200 alone on the 28th and FC 99 alone on the 26th.
    // One step forward therefore lists 200, and two steps back through the menu, in either letter
    // case, list 99.
    d.click("Siguiente");
    EXPECT_EQ(d.shown("Fecha"), "28/12/2026");
    EXPECT_EQ(d.columnValues("DocuNro"), QStringList({"200"}));
    EXPECT_TRUE(d.menu("anterior"));
    EXPECT_TRUE(d.menu("Anterior"));
    EXPECT_EQ(d.columnValues("DocuNro"), QStringList({"99"}));
    // Typing a day and leaving the field reloads, by the filter rule.
    d.focus("Fecha").type("Fecha", "28/12/2026").tab();
    EXPECT_EQ(d.columnValues("DocuNro"), QStringList({"200"}));
}

TEST_F(ConsoleTest, ADayCheckedElsewhereReloadsOnlyWhenStepped) {
    registerConsole(dayListDef(false));
    Driver d = Driver::launch("wtstdia");
    ASSERT_TRUE(d.open());
    // Leaving the field changes the day to the 28th but not the rows. The first step back starts
    // from that typed day and lands on the 27th, whose rows look the same as before; the second
    // reaches the 26th, and the single row 99 proves that stepping does reload.
    d.focus("Fecha").type("Fecha", "28/12/2026").tab();
    EXPECT_EQ(d.rows(), int(dayDocs().size()));  // still today's
    d.click("Anterior");                         // from the typed day
    EXPECT_EQ(d.shown("Fecha"), "27/12/2026");
    EXPECT_EQ(d.rows(), int(dayDocs().size()));
    d.click("Anterior");
    EXPECT_EQ(d.columnValues("DocuNro"), QStringList({"99"}));
}

TEST_F(ConsoleTest, TheHeaderDateFollowsTheClockWhileTheDayStays) {
    Driver d = openLoaded();
    EXPECT_EQ(d.shown("Today"), "27/12/26");
    // Moving the service clock changes nothing until F5, which refreshes the header date and
    // reloads the day still held in Fecha.
    svc.fixedToday = QDate(2026, 12, 28);  // past midnight
    d.key(Key::F5);
    EXPECT_EQ(d.shown("Today"), "28/12/26");
    EXPECT_EQ(d.shown("Fecha"), "27/12/2026");
    EXPECT_EQ(d.rows(), int(dayDocs().size()));
}

TEST_F(ConsoleTest, TheDayStopsAtTheRowLimit) {
    ASSERT_TRUE(db->begin());
    // Tops the day up to 10001 documents, one past the limit: a day of 30 would get 9971 more. One
    // transaction around the loop spares a commit for each insert.
    for (int k = 0; k < 10001 - int(dayDocs().size()); ++k)
        addDoc({.tip = "TICK", .nro = 1 + k, .status = 0});
    ASSERT_TRUE(db->commit());
    Driver d = openLoaded();
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_EQ(svc.errors, std::vector<QString>{"Número de lineas excedió el límite de10000"});
}

TEST_F(ConsoleTest, NotesWriteWhatComesBackIntoTheRowWithoutAReload) {
    // The stub overwrites the second argument, the document number, as a called program may. The
    // row must take the 1000 and show it through the column's mask, right-aligned in seven places.
    Registry::instance().intercept("wvmemo", [](Args& a) { a[1] = 1000; });
    Driver d = openLoaded();
    const int r = rowOf(d, "NC", 50);
    d.row(r).click("Notas");
    EXPECT_EQ(d.cursor(), r);
    EXPECT_EQ(d.cell(r, "DocuNro"), "1000");
    EXPECT_EQ(d.list().shownCell(r, 2), "   1000");
}

TEST_F(ConsoleTest, ThePanelIdShowsAndHidesTheProgramName) {
    Driver d = openLoaded();
    EXPECT_FALSE(d.screen().programNameShown());
    // F2 and the menu command flip the same switch, so the second use undoes the first.
    d.key(Key::F2);
    EXPECT_TRUE(d.screen().programNameShown());
    EXPECT_TRUE(d.menu("panel id on/off"));
    EXPECT_FALSE(d.screen().programNameShown());
}

TEST_F(ConsoleTest, TheDayQueryReadsOnlyTheDayThroughItsIndex) {
    Driver d = openLoaded();
    // The statement as the engine runs it, with the first load's values.
    const QString text = planOf("wvconsol", {"'2026-12-27'", "''", "0"}, {"seqscan"});
    EXPECT_TRUE(text.contains("docume_dia", Qt::CaseInsensitive)) << text.toStdString();
}

TEST_F(ConsoleTest, FromTheMenuTheConsoleOpensAndAnUnbuiltProgramSaysSo) {
    // The launcher opens the screen here, so Driver::of attaches to the one already running
    // instead of launching another.
    EXPECT_EQ(app::startProgram(*db, 1, "wvconsol", nullptr), app::StartResult::Started);
    Driver d = Driver::of("wvconsol");
    ASSERT_TRUE(d.open());
    d.tab();
    EXPECT_EQ(d.rows(), int(dayDocs().size()));
    // The programs of the next issues: none is registered yet.
    Registry::instance().clearIntercepts();
    // Asked after the intercepts are cleared, so that a stub does not pass for a built program.
    // Once peditar is registered the error check is skipped, and the row count still has to hold.
    const bool built = Registry::instance().has("peditar");
    clearLog();
    d.option(rowOf(d, "FC", 100), '1').enter();
    if (!built) {
        EXPECT_EQ(svc.errors, std::vector<QString>{"Programa no disponible todavía: peditar"});
    }
    EXPECT_EQ(d.rows(), int(dayDocs().size()));
}

}  // namespace
}  // namespace vuk::sales::test

// The transfer console: what a day lists, the keys, and every option code
// and event with the checks it makes, what it calls and what comes back.

#include "framework/frames/console.h"

#include "stock/parts.h"
#include "tests/stock/fixture.h"

namespace vuk::stock::test {

namespace {

// Serves twice: arrange() intercepts these programs, and calls() picks them out of the log.
// pgetsude and pfecbloq, which run while a day loads, are not listed, so the expected calls stay
// free of them.
const QStringList kCalled{"ptafecta", "wrvercab", "wverlitr", "psprint",   "pdelrasi",
                          "rtrasrep", "pasistok", "wcamdatr", "ttrascarp", "prexplorar",
                          "tasigna",  "wsbuscar", "paudit"};

}  // namespace

// Every program the console hands a row to is replaced by one that does nothing, so a test sees
// only the checks and the arguments. Tests that need an answer intercept the program again.
class ConsoleTest : public vuk::test::Arranged<StockTest> {
  protected:
    void arrange() override {
        for (const QString& p : kCalled) Registry::instance().intercept(p, [](Args&) {});
    }
    // The console opens with an empty grid and reads the day when the date field is left, hence
    // the tab. A console that refused to open is returned as it is.
    Driver openLoaded() {
        Driver d = Driver::launch("wtconsol");
        if (d.open()) d.tab();
        return d;
    }
    // The calls of the console's programs, "name(arg|arg|...)".
    static QStringList calls() { return vuk::test::callsAmong(kCalled); }
    // Type and number together identify a transfer, and the order of the rows is compared too.
    static QStringList listed(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r) out << d.cell(r, "RasiTip") + " " + d.cell(r, "RasiNro");
        return out;
    }
};

// Four of these transfers fall on the 27th, the day the console proposes; ADMI is read but not
// listed, and TING 5 belongs to the day before.
TEST_F(ConsoleTest, ADayListsItsTransfersOnDemand) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    add({.tip = "TMOV", .nro = 2, .depoOr = 3, .moneda = 9});
    add({.tip = "ADMI", .nro = 3});
    add({.tip = "TZZZ", .nro = 4});
    add({.tip = "TING", .nro = 5, .fch = Date(2026, 12, 26)});
    Driver d = Driver::launch("wtconsol");
    ASSERT_TRUE(d.open());
    // Nothing is listed until the date is left.
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.text("Fecha"), "27/12/2026");
    d.tab();
    EXPECT_EQ(listed(d), QStringList({"TING 1", "TMOV 2", "TZZZ 4"}));
    // The origin branch of every fetched row, the skipped one included.
    EXPECT_EQ(d.calls("pgetsude").size(), 4u);
    // The transfer leaves from depot 3, which belongs to branch 2. The option cases below rely on
    // the same pair.
    EXPECT_EQ(d.cell(1, "SucuOr"), "2");
    EXPECT_EQ(d.cell(0, "Simbolo_mo"), "$");
    // Currency 9 has no symbol, and the cell stays blank instead of keeping the "$" of the row
    // before.
    EXPECT_EQ(d.cell(1, "Simbolo_mo"), "");
    // The lock date is asked once for the load, not once a row.
    EXPECT_EQ(d.calls("pfecbloq").size(), 1u);
}

TEST_F(ConsoleTest, EachRowHoldsTheBranchItsOwnDepotGaveBack) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1, .depoOr = 3});
    add({.tip = "TMOV", .nro = 2, .depoOr = 4});
    add({.tip = "TMOV", .nro = 3, .depoOr = 5});
    // Depot 4 answers nothing: its row holds 0, not the row before's branch.
    QStringList asked;
    // Notes what arrives in the second argument before answering. Depot 3 gets 30 and depot 5 gets
    // 50, while for depot 4 the argument is left as it came.
    Registry::instance().intercept("pgetsude", [&asked](Args& a) {
        asked << a[0].str() + "|" + a[1].str();
        if (a[0].toInt() != 4) a[1] = Value(a[0].toInt() * 10);
    });
    Driver d = openLoaded();
    // The branch goes in as 0 each time; had the 30 of the first row been passed on, the second
    // entry would read "4|30" and row 1 would show another depot's branch.
    EXPECT_EQ(asked, QStringList({"3|0", "4|0", "5|0"}));
    ASSERT_EQ(d.rows(), 3);
    EXPECT_EQ(d.cell(0, "SucuOr"), "30");
    EXPECT_EQ(d.cell(1, "SucuOr"), "0");
    EXPECT_EQ(d.cell(2, "SucuOr"), "50");
    EXPECT_EQ(d.cell(2, "RasiDepoOr"), "5");
}

// The two lower bounds hold separately. From TM and 100, TING 150 fails on the type and both TMOV
// 50 and TZZZ 50 on the number. Comparing type and number as one key would have let the last two
// in.
TEST_F(ConsoleTest, TheTypeAndNumberBoundsApplyToEveryType) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 150});
    add({.tip = "TMOV", .nro = 50});
    add({.tip = "TMOV", .nro = 150});
    add({.tip = "TZZZ", .nro = 50});
    Driver d = openLoaded();
    d.type("Tip", "TM").tab();
    d.type("Nro", "100").tab();
    EXPECT_EQ(listed(d), QStringList({"TMOV 150"}));
}

TEST_F(ConsoleTest, TheNextDayFromTheLastOfDecemberIsNewYearsDay) {
    VUK_SKIP_WITHOUT_ENGINE();
    svc.fixedToday = QDate(2026, 12, 31);
    add({.tip = "TING", .nro = 1, .fch = Date(2027, 1, 1)});
    // A transfer on the starting day, so the list must change with the date and not merely fill
    // up.
    add({.tip = "TING", .nro = 2, .fch = Date(2026, 12, 31)});
    Driver d = openLoaded();
    EXPECT_EQ(listed(d), QStringList({"TING 2"}));
    // The button reloads by itself: no tab follows.
    d.click("Siguiente");
    EXPECT_EQ(d.text("Fecha"), "01/01/2027");
    EXPECT_EQ(listed(d), QStringList({"TING 1"}));
}

TEST_F(ConsoleTest, WithoutABranchTheConsoleNeverShows) {
    VUK_SKIP_WITHOUT_ENGINE();
    branch = 0;
    // Launched directly, because openLoaded() is for a console that opens.
    Driver d = Driver::launch("wtconsol");
    EXPECT_FALSE(d.open());
    EXPECT_EQ(svc.errors, std::vector<QString>{ui::kLostBranch});
    // The branch is checked before anything is loaded, so the lock date is never asked.
    EXPECT_EQ(Registry::instance().calls("pfecbloq").size(), 0u);
}

TEST_F(ConsoleTest, TheHeaderDateFollowsMidnightWhileTheDayStays) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openLoaded();
    // Midnight passes while the console is open. F5 brings the header to the 28th but leaves the
    // clerk on the day he was working on.
    svc.fixedToday = QDate(2026, 12, 28);
    d.key(Key::F5);
    EXPECT_EQ(d.value("Today").date(), Date(2026, 12, 28));
    EXPECT_EQ(d.text("Fecha"), "27/12/2026");
}

TEST_F(ConsoleTest, TheKeysEnterTransfersAndSearch) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    add({.tip = "TING", .nro = 9, .fch = Date(2026, 12, 20)});
    // Plays the search dialog, giving back a type, a number and a date through its arguments. The
    // transfer lies on another day, so the console has to change the date to show it.
    Registry::instance().intercept("wsbuscar", [](Args& a) {
        a[0] = Value(Text(7, u"TING"));
        a[1] = Value(9);
        a[2] = Value(Date(2026, 12, 20));
    });
    Driver d = openLoaded();
    clearLog();
    d.key(Key::F6).key(Key::F7).key(Key::F8);
    // F6 and F7 open the same program on a blank transfer and differ only in the letter, A or B.
    EXPECT_EQ(calls(), QStringList({"ptafecta(|0|A|7|MARIA|)", "ptafecta(|0|B|7|MARIA|)",
                                    "tasigna(TMOV|0)"}));
    d.key(Key::F4);
    EXPECT_EQ(d.text("Fecha"), "20/12/2026");
    EXPECT_EQ(listed(d), QStringList({"TING 9"}));
}

// One option code on one row. A null message means that no error may appear, and an empty list
// that no program may be called.
struct OptionCase {
    const char* name;
    Row row;
    QChar code;
    // Matters for movements: depot 3 belongs to branch 2, so the same TMOV is refused in session 1
    // and deleted in session 2.
    int session = 1;  // the session's branch
    const char* message;
    QStringList called;
};

TEST_F(ConsoleTest, EveryOptionChecksThenCallsItsProgram) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Status 0 is a confirmed transfer, and a row that gives none is unconfirmed. Deleting and
    // changing the associate need an unconfirmed one, posting a confirmed one. A lower case code
    // works like its capital: 'd' calls ptafecta with D.
    const std::vector<OptionCase> cases = {
        {"1 edits",
         {.tip = "TING", .nro = 1, .status = 0},
         '1',
         1,
         nullptr,
         {"ptafecta(TING|1|E|7|MARIA|)"}},
        {"2 the header", {.tip = "TING", .nro = 1}, '2', 1, nullptr, {"wrvercab(TING|1)"}},
        {"3 the lines", {.tip = "TING", .nro = 1}, '3', 1, nullptr, {"wverlitr(TING|1)"}},
        {"5 a copy",
         {.tip = "TING", .nro = 1, .status = 0},
         '5',
         1,
         nullptr,
         {"psprint(TING|1|5|0)"}},
        {"6 confirmed",
         {.tip = "TING", .nro = 1, .status = 0},
         '6',
         1,
         "No se Puede Eliminar un Trasiego confirmado",
         {}},
        {"6 a movement of another branch",
         {.tip = "TMOV", .nro = 1, .depoOr = 3},
         '6',
         1,
         "No se Puede Eliminar un Trasiego de Movimiento de otra Sucursal",
         {}},
        {"6 a movement of this branch",
         {.tip = "TMOV", .nro = 1, .depoOr = 3},
         '6',
         2,
         nullptr,
         {"pdelrasi(TMOV|1)", "paudit(7|Elimina: TMOV        1 no Confirmado)"}},
        {"6 an intake of another branch",
         {.tip = "TING", .nro = 123, .depoOr = 3},
         '6',
         1,
         nullptr,
         {"pdelrasi(TING|123)", "paudit(7|Elimina: TING      123 no Confirmado)"}},
        {"R affects", {.tip = "TING", .nro = 1}, 'R', 1, nullptr, {"ptafecta(TING|1|R|7|MARIA|)"}},
        {"d affects deferred",
         {.tip = "TING", .nro = 1},
         'd',
         1,
         nullptr,
         {"ptafecta(TING|1|D|7|MARIA|)"}},
        {"V the report", {.tip = "TING", .nro = 1}, 'V', 1, nullptr, {"rtrasrep(TING|1)"}},
        {"* posts",
         {.tip = "TING", .nro = 1, .status = 0},
         '*',
         1,
         nullptr,
         {"pasistok(TING|1|X)"}},
        {"* unconfirmed: nothing", {.tip = "TING", .nro = 1}, '*', 1, nullptr, {}},
        {"* old and posted: the lock date",
         {.tip = "TING", .nro = 1, .status = 0, .nasie = 4},
         '*',
         1,
         "Feha de emisión menor que fecha de bloqueo de datos",
         {}},
        {"* posted",
         {.tip = "TING", .nro = 1, .status = 2, .nasie = 4},
         '*',
         1,
         "La generación de asiento ya fue realizada",
         {}},
        {"A unconfirmed",
         {.tip = "TING", .nro = 1, .afcTip = "FC", .afcNro = 8},
         'A',
         1,
         nullptr,
         {"wcamdatr(TING|1|FC|8|0)"}},
        {"A confirmed",
         {.tip = "TING", .nro = 1, .status = 0},
         'A',
         1,
         "No se Puede Cambiar el Asociado a un Trasiego confirmado",
         {}},
        {"C ORDT",
         {.tip = "TING", .nro = 1, .carp = "ORDT"},
         'C',
         1,
         nullptr,
         {"ttrascarp(TING|1)"}},
        {"C blank", {.tip = "TING", .nro = 1}, 'C', 1, nullptr, {"ttrascarp(TING|1)"}},
        {"C another type",
         {.tip = "TING", .nro = 1, .carp = "CI01"},
         'C',
         1,
         "Else tipo de carpeta tiene que ser ORDT o Nulo",
         {}},
        {"E explores", {.tip = "TING", .nro = 1}, 'E', 1, nullptr, {"prexplorar(TING|1)"}},
        {"9 unknown", {.tip = "TING", .nro = 1}, '9', 1, "Opción Desconocida", {}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's console is closed before its row is deleted.
        closeAllScreens();
        // Most cases reuse TING 1, and the walk below counts on a single row.
        exec("DELETE FROM TRASIE");
        add(c.row);
        // The branch and the lock date are set before the console opens, so that the load and the
        // checks see the values of this case.
        branch = c.session;
        // The day listed is before this lock date: the posting's first check.
        lockDate = QString::fromUtf8(c.name).startsWith("* old") ? Date(2026, 12, 28) : Date();
        Driver d = openLoaded();
        ASSERT_EQ(d.rows(), 1);
        clearLog();
        // Queued for every case, though only the deletions ask. What is left over does no harm to
        // later cases, being the same Yes.
        svc.boxAnswers.push_back(kAnswerYes);
        d.option(0, c.code).enter();
        EXPECT_EQ(calls(), c.called);
        // The whole list is compared, so a second message fails the case as much as a missing one.
        EXPECT_EQ(svc.errors, c.message ? std::vector<QString>{QString::fromUtf8(c.message)}
                                        : std::vector<QString>{});
        // The walk ends with a reload from the first row.
        EXPECT_EQ(d.cell(0, "Op"), "");
    }
}

TEST_F(ConsoleTest, AWalkOverThreeDeletionsGoesOnPastARefusal) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    // Status 0, confirmed: the one in the middle that must be refused.
    add({.tip = "TING", .nro = 2, .status = 0});
    add({.tip = "TING", .nro = 3});
    Driver d = openLoaded();
    clearLog();
    // Two answers for three rows, as the confirmed transfer is refused before the question is put.
    svc.boxAnswers = {kAnswerYes, kAnswerYes};
    d.option(0, '6').option(1, '6').option(2, '6').enter();
    EXPECT_EQ(svc.boxes.size(), 2u);
    EXPECT_EQ(svc.boxes[0].text, "Realmente Desea Eliminar este Trasiego?");
    EXPECT_EQ(svc.boxes[0].title, "VUK Stock");
    EXPECT_EQ(svc.boxes[0].style, 276);
    EXPECT_EQ(svc.errors, std::vector<QString>{"No se Puede Eliminar un Trasiego confirmado"});
    // Each deletion is followed by its own audit line before the walk goes on to the next row.
    EXPECT_EQ(calls(),
              QStringList({"pdelrasi(TING|1)", "paudit(7|Elimina: TING        1 no Confirmado)",
                           "pdelrasi(TING|3)", "paudit(7|Elimina: TING        3 no Confirmado)"}));
}

TEST_F(ConsoleTest, NoToTheQuestionDeletesAndAuditsNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    add({.tip = "TING", .nro = 2});
    // From here the deletion and the audit run for real, so the test can count the rows of both
    // tables.
    interceptSession();
    Driver d = openLoaded();
    // On the second row, so that a reload jumping back to the top would show in the cursor.
    d.row(1);
    svc.boxAnswers.push_back(kAnswerNo);
    d.click("Eliminar");
    EXPECT_EQ(count("SELECT count(*) FROM TRASIE"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM AUDITO"), 0);
    // 'ELIMINAR' reloads keeping the current row, also after a No.
    EXPECT_EQ(d.cursor(), 1);
    // Yes deletes it through the real program and audits it.
    svc.boxAnswers.push_back(kAnswerYes);
    // The same button on the same row, now with a Yes waiting: one transfer goes and one audit
    // line is written.
    d.click("Eliminar");
    EXPECT_EQ(count("SELECT count(*) FROM TRASIE"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM AUDITO"), 1);
}

// The grid still holds the row as unconfirmed when the option is given. The refusal must therefore
// come from the state in the database at that moment, not from what was loaded.
TEST_F(ConsoleTest, ARefusedDeletionAtTheSecondWorkstationWritesNoAuditLine) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    interceptSession();
    Driver d = openLoaded();
    // Confirmed at another workstation after this load.
    auto other = vuk::test::openAgain(url);
    QString error;
    // The transfer gets a line first, then the second connection confirms it.
    addLine("TING", 1, 1, 100, "1", "1");
    ASSERT_TRUE(confirm(*other, "TING", 1, &error));
    clearLog();
    svc.boxAnswers.push_back(kAnswerYes);
    d.option(0, '6').enter();
    EXPECT_EQ(svc.errors, std::vector<QString>{"No se Puede Eliminar un Trasiego confirmado"});
    EXPECT_EQ(count("SELECT count(*) FROM TRASIE"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM AUDITO"), 0);
    // The audit program is not even called, which says more than the empty table.
    EXPECT_EQ(Registry::instance().calls("paudit").size(), 0u);
}

// The number is padded to six places after three blanks: 123 takes 3 + 6 = 9 characters, for a
// text of 36. Seven digits widen the text to 37 instead of losing one. No engine is needed, as the
// function only builds a string.
TEST_F(ConsoleTest, TheAuditTextWritesASevenDigitNumberWhole) {
    EXPECT_EQ(deleteAuditText("TING", 123), "Elimina: TING      123 no Confirmado");
    EXPECT_EQ(deleteAuditText("TING", 123).size(), 36);
    EXPECT_EQ(deleteAuditText("TEGR", 1234567).size(), 37);
    EXPECT_EQ(deleteAuditText("TEGR", 1234567), "Elimina: TEGR   1234567 no Confirmado");
}

TEST_F(ConsoleTest, TheEventsOnTheCurrentRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    // Answers in the fourth argument, which carries the row's status in and out.
    Registry::instance().intercept("psprint", [](Args& a) { a[3] = Value(4); });
    Driver d = openLoaded();
    clearLog();
    d.click("Imprimir");
    // The unconfirmed row passes -1; the confirmed one among the option cases passes 0.
    EXPECT_EQ(calls(), QStringList({"psprint(TING|1|5|-1)"}));
    // The status that came back is written into the cell of the current row.
    EXPECT_EQ(d.cell(0, "RasiStatus"), "4");
    clearLog();
    d.click("Visualizar").click(QString::fromUtf8("Ver Líneas")).click("Explorar").click("Editar");
    EXPECT_EQ(calls(), QStringList({"wrvercab(TING|1)", "wverlitr(TING|1)", "prexplorar(TING|1)",
                                    "ptafecta(TING|1|E|7|MARIA|)"}));

    // On an empty grid.
    closeAllScreens();
    exec("DELETE FROM TRASIE");
    Driver e = openLoaded();
    clearLog();
    // Editar and Explorar check for a row, each with its own message. Visualizar does not, and
    // calls its program with a blank type and number 0, so three clicks give two errors and one
    // call.
    e.click("Editar").click("Explorar").click("Visualizar");
    EXPECT_EQ(svc.errors, std::vector<QString>(
                              {"Debe seleccionar un Comprobante", "Debe seleccionar un trasiego"}));
    EXPECT_EQ(calls(), QStringList({"wrvercab(|0)"}));
}

}  // namespace vuk::stock::test

// The export folder console wcexp: START's default type, the statement's
// filters, the option walk by code and status, menu 977 by item, status and
// order, the cash entry's dates, and the delete.

#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

// Programs the console can open, each replaced in fill() by a body that does nothing, so a test
// sees only the logged call. wpidefch and pcassis are listed too, but fill() gives them a working
// body afterwards, so its loop over this list has to run first.
const char* const kExportPrograms[] = {
    "tcexp",       "tcarprub",  "pcarprep", "pcexpcierre", "pexpcarp", "wcexpreportes", "pcexpascv",
    "pcexpasre",   "ppedabr",   "peditar",  "tfacexp",     "tcfactu",  "pcexpconf",     "pcarpaspr",
    "pdelcarpeta", "wselctipo", "wpidefch", "pcassis",     "tjpagos"};

// Expected for "*" and "+" on a pending folder. A closed folder passes the "*" check as well, so
// for that code the rule is "not pending" rather than "status 1".
const QString kShippedOnly = "La carpeta de exportación debe estar embarcada";

class ExportConsoleTest : public FoldersTest {
  protected:
    void fill() override {
        auto& reg = Registry::instance();
        for (const char* p : kExportPrograms) reg.intercept(p, [](Args&) {});
        reg.intercept("wjmenu", [this](Args& a) { a[1] = option; });
        reg.intercept("wpidefch", [this](Args& a) { a[2] = entryDate; });
        // Adds to the number received instead of setting it, which makes a carried-over number
        // visible: a first entry goes in as 0 and comes back as 41, and the next one must go in as
        // 41.
        reg.intercept("pcassis", [](Args& a) { a[4] = Value(Num(a[4].toInt() + 41)); });
        entryDate = kToday;
    }
    // The fourth value is the status: 0 pending, 1 shipped, 2 closed. Five export folders are
    // pending, and only 200 and 201 have an order. CI02 60 is pending too but belongs to another
    // family, so it must never be listed. Tests count on rows in type and number order, with CE01
    // 50 first among the pending ones.
    void folders() {
        addType("CE01");
        addType("CEXP");
        addFolder({"CE01", 50, "ABONOS", 0});
        addFolder({"CE01", 150, "ACEITES", 0});
        addFolder({"CEXP", 50, "BOTELLAS", 0});
        addFolder({"CEXP", 150, "ABEJAS", 0});
        addFolder({"CEXP", 200, "EMBARCADA", 1, 0, "PEDI", 8, 5});
        addFolder({"CEXP", 201, "CON PEDIDO", 0, 0, "PEDI", 9, 5});
        addFolder({"CEXP", 300, "CERRADA", 2});
        addFolder({"CI02", 60, "IMPORTACION", 0});
    }
    // START leaves the first export type in CarpT, so it is blanked to list CE01 and CEXP
    // together. The tab out of Stat loads the grid, and the log is cleared last so that calls()
    // holds only what the test itself sets off.
    Driver loaded(const char* status = "Pendiente") {
        Driver d = Driver::launch("wcexp");
        d.type("CarpT", "").tab().type("Stat", status).tab();
        clearLog();
        return d;
    }
};

TEST_F(ExportConsoleTest, StartOpensOnTheFirstExportTypeAndLoadsOnDemand) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* what;
        QStringList types;
        std::vector<bool> answers;  // the cancel check's
        QString start;
    };
    // CA01 comes before CE01 and shares its first letter, so the search has to compare more than
    // that letter, and it must stop at CE01 without going on to CE02. In the last case CE01
    // exists, but a yes to the first cancel check leaves the field blank.
    const Case cases[] = {
        {"after other families", {"AB01", "CA01", "CE01", "CE02"}, {}, "CE01"},
        {"no export type", {"AB01", "CI02"}, {}, ""},
        {"cancelled", {"AB01", "CA01", "CE01"}, {true}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM CARPTI");
        for (const QString& t : c.types) addType(t);
        svc.cancelAnswers.assign(c.answers.begin(), c.answers.end());
        svc.interrupt = !c.answers.empty();
        Driver d = Driver::launch("wcexp");
        EXPECT_EQ(d.text("CarpT"), c.start);
        EXPECT_EQ(d.rows(), 0);
        EXPECT_EQ(d.text("CarpTipo"), "") << "the current row untouched";
        EXPECT_EQ(d.text("Debug"), "N");
        EXPECT_FALSE(d.field("DebugMode").visible);
        EXPECT_FALSE(d.button("Visualizar").shown);
        EXPECT_EQ(d.button("Imprimir").picture, "reporte");
        d.close();
        svc.interrupt = false;
        // The cancelled case would otherwise leave its cancel request standing for the launches
        // that follow.
        setUserCancel(false);
    }
    // The lock date from pconpref(today, 0, " ").
    Registry::instance().clearLog();
    // The loop above has launched the console three times, so the log is emptied first and the
    // single call counted below belongs to this launch.
    Driver d = Driver::launch("wcexp");
    const auto pref = Registry::instance().calls("pconpref");
    ASSERT_EQ(pref.size(), 1u);
    EXPECT_EQ(pref[0].out[0].date(), lockDate) << "what came back";
    EXPECT_EQ(pref[0].in[1].toInt(), 0);
    EXPECT_EQ(pref[0].in[2].str(), "");
    EXPECT_EQ(d.list().caption(), "Carpetas de Exportaciones");
    EXPECT_EQ(d.list().display(), "Wcexp");
    EXPECT_EQ(d.list().helpContext(), 263523);
}

TEST_F(ExportConsoleTest, TheStatementKeepsToExportFoldersWithIndependentFilters) {
    VUK_SKIP_WITHOUT_ENGINE();
    folders();
    // Values follow the field order given to expectFiltered: type, lowest number, description,
    // status. A blank or 0 sets no limit. With 100 as the lowest number both folders numbered 50
    // drop out. Typing CI finds nothing although CI02 60 is pending, because the type filter
    // narrows the export families and can't reach outside them.
    const std::vector<FilterRow> cases{
        {"",
         {"", "0", "", "Pendiente"},
         {"CE01 50", "CE01 150", "CEXP 50", "CEXP 150", "CEXP 201"}},
        {"", {"CEXP", "0", "", "Pendiente"}, {"CEXP 50", "CEXP 150", "CEXP 201"}},
        {"", {"CI", "0", "", "Pendiente"}, {}},
        {"", {"", "100", "", "Pendiente"}, {"CE01 150", "CEXP 150", "CEXP 201"}},
        {"", {"", "0", "ab", "Pendiente"}, {"CE01 50", "CEXP 150"}},
        {"", {"", "0", "", "Embarcada"}, {"CEXP 200"}},
        {"", {"", "0", "", "Cerrada"}, {"CEXP 300"}},
    };
    Driver d = Driver::launch("wcexp");
    expectFiltered(d, {"CarpT", "C675", "C677", "Stat"}, Reload::TabOut, cases, listed, {}, true);
    // A shipped folder shows its number, not the word.
    d.type("Stat", "Embarcada").tab();
    ASSERT_EQ(d.rows(), 1);
    EXPECT_EQ(d.list().shownCell(0, 3).trimmed(), "1");
}

TEST_F(ExportConsoleTest, TheWalkByCodeAndStatus) {
    VUK_SKIP_WITHOUT_ENGINE();
    folders();
    struct Case {
        const char* status;
        QChar code;
        QStringList calls;
        QStringList shown;
    };
    // Each code goes on the first row of its status: CE01 50, CEXP 200 or CEXP 300. Letters work
    // in either case, as "g" and "r" show. "A" on a closed folder and the unknown codes "2" and
    // "6" do nothing and give no message, yet the code is still cleared. Refusals here go to the
    // error window, unlike those of the menu, which use a box.
    const Case cases[] = {
        {"Pendiente", '1', {"tcexp(CE01|50)"}, {}},
        {"Pendiente", 'g', {"tcarprub(CE01|50|CEX)"}, {}},
        {"Pendiente", 'C', {"pcarprep(CE01|50)"}, {}},
        {"Pendiente", 'A', {"pcexpcierre(CE01|50|P|N)"}, {}},
        {"Embarcada", 'A', {"pcexpcierre(CEXP|200|P|N)"}, {}},
        {"Cerrada", 'A', {}, {}},
        {"Pendiente", 'E', {"pexpcarp(CE01|50)"}, {}},
        {"Pendiente", 'r', {"wcexpreportes(CE01|50)"}, {}},
        {"Pendiente", '*', {}, {kShippedOnly}},
        {"Embarcada", '*', {"pcexpascv(CEXP|200||N)"}, {}},
        {"Cerrada", '*', {"pcexpascv(CEXP|300||N)"}, {}},
        {"Pendiente", '+', {}, {kShippedOnly}},
        {"Embarcada", '+', {"pcexpasre(CEXP|200|R)"}, {}},
        {"Pendiente", '2', {}, {}},
        {"Pendiente", '6', {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 on %2").arg(c.code).arg(c.status).toStdString());
        Driver d = loaded(c.status);
        d.option(0, c.code).enter();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(errors(), c.shown);
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_EQ(d.cell(0, "Op"), "");
        d.close();
    }
    // "*" on two pending folders and "1" on a third: two lines, the third
    // still edited, every code cleared, the grid read again from the top.
    Driver d = loaded();
    // Leaving the cursor on row 3 gives the later check for row 0 a meaning. CE01 1 is inserted
    // after the load, so five rows become six only if the grid is really read again.
    d.row(3);
    addFolder({"CE01", 1, "NUEVA", 0});
    d.option(0, '*').option(1, '*').option(2, '1').enter();
    EXPECT_EQ(errors(), QStringList({kShippedOnly, kShippedOnly}));
    EXPECT_EQ(calls(), QStringList({"tcexp(CEXP|50)"}));
    EXPECT_EQ(d.rows(), 6);
    EXPECT_EQ(d.cursor(), 0);
    for (int r = 0; r < d.rows(); ++r) EXPECT_EQ(d.cell(r, "Op"), "") << r;
}

TEST_F(ExportConsoleTest, MenuItemsByStatusAndOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    folders();
    const QString hasOrder = "La carpeta seleccionada ya tiene un PEDI asociado";
    const QString needsOrder =
        "La carpeta debe estar asociada a un PEDI y no puede estar embarcada";
    const QString shipped = "No puede estar embarcada";
    const QString closed = "No puede estar cerrada";
    const QString confirmed = "Los productos de la carpeta ya han sido embarcados";
    const QString notOpen = "La carpeta no fue embarcada o ya ha sido cerrada";
    // The date is asked for first, then pcassis receives entry number 0, and tjpagos gets the 41
    // that came back.
    const QStringList cash = {"wpidefch(27/12/2026|del Asiento|)",
                              "pcassis(CYF|S|27/12/2026|1|0||7)", "tjpagos(27/12/2026|41||0|INS)"};
    struct Case {
        const char* status;
        int nro;  // the row
        int item;
        QStringList calls;  // after wjmenu
        QString box;
    };
    // Item 1 is refused for 300 although it has no order, so being closed is enough. Item 2 needs
    // both conditions: 50 fails for want of an order, 200 because it has shipped. Item 4 still
    // accepts a shipped folder, where item 3 does not. Items 7 and 8 accept status 1 alone.
    // Choices 0 and 9 open nothing and show no box.
    const Case cases[] = {
        {"Pendiente", 50, 1, {"ppedabr(|0|CE01|50)"}, {}},
        {"Pendiente", 201, 1, {}, hasOrder},
        {"Embarcada", 200, 1, {}, hasOrder},
        {"Cerrada", 300, 1, {}, hasOrder},
        {"Pendiente", 201, 2, {"peditar(FCRE|0|0|PEDI|9)"}, {}},
        {"Pendiente", 50, 2, {}, needsOrder},
        {"Embarcada", 200, 2, {}, needsOrder},
        {"Pendiente", 50, 3, {"tfacexp(|0|0||0|CE01|50)"}, {}},
        {"Embarcada", 200, 3, {}, shipped},
        {"Pendiente", 50, 4, {"tcfactu(|0|0||0|CE01|50)"}, {}},
        {"Embarcada", 200, 4, {"tcfactu(|0|0||0|CEXP|200)"}, {}},
        {"Cerrada", 300, 4, {}, closed},
        {"Cerrada", 300, 5, cash, {}},
        {"Pendiente", 50, 6, {"pcexpconf(CE01|50)"}, {}},
        {"Embarcada", 200, 6, {}, confirmed},
        {"Pendiente", 50, 7, {}, notOpen},
        {"Embarcada", 200, 7, {"pcexpcierre(CEXP|200|T|N)"}, {}},
        {"Cerrada", 300, 7, {}, notOpen},
        {"Pendiente", 50, 8, {}, notOpen},
        {"Embarcada", 200, 8, {"pcarpaspr(CEXP|200|P)"}, {}},
        {"Cerrada", 300, 8, {}, notOpen},
        {"Pendiente", 50, 0, {}, {}},
        {"Pendiente", 50, 9, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("item %1 on %2 %3").arg(c.item).arg(c.status).arg(c.nro).toStdString());
        Driver d = loaded(c.status);
        // Number 50 exists under both CE01 and CEXP; the first match is the CE01 row, the one the
        // expected calls name. A folder missing from the grid gives -1 and stops the test at the
        // assertion below.
        const int row = [&] {
            for (int r = 0; r < d.rows(); ++r)
                if (d.cell(r, "CarpNro") == QString::number(c.nro)) return r;
            return -1;
        }();
        ASSERT_GE(row, 0);
        d.row(row);
        option = c.item;
        // Reload code 2 on every path, keeping the row.
        exec("UPDATE FOLDER SET CarpDes1 = 'RELEIDA' WHERE CarpNro = ?", {c.nro});
        d.key(Key::F3);
        EXPECT_EQ(calls(), QStringList({"wjmenu(977|0|7|MARIA)"}) + c.calls);
        EXPECT_EQ(boxes(),
                  c.box.isEmpty() ? QStringList() : QStringList({kCompany + (": " + c.box)}));
        EXPECT_EQ(d.cell(d.cursor(), "CarpDes1"), "RELEIDA");
        d.close();
        // Several cases use the same folder. If RELEIDA stayed in the table, the next case would
        // load it at the start and pass without any reload.
        exec("UPDATE FOLDER SET CarpDes1 = 'X' WHERE CarpNro = ?", {c.nro});
    }
}

// No folders are added, so no row can be current. The events split three ways: two buttons refuse
// with a box, Explorar refuses in the error window, and four buttons stay silent.
TEST_F(ExportConsoleTest, AnEmptyGridRefusesTheRowEvents) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wcexp");
    ASSERT_EQ(d.rows(), 0);
    for (const char* button : {"operaciones", "Eliminar"}) {
        clearLog();
        d.click(button);
        EXPECT_EQ(boxes(), QStringList({QString(kCompany) + ": Debe seleccionar una carpeta"}))
            << button;
    }
    clearLog();
    d.click("Explorar");
    EXPECT_EQ(errors(), QStringList({"Debe seleccionar un documento"}));
    clearLog();
    for (const char* button : {"Editar", "Gastos", "Replicar", "Imprimir"}) d.click(button);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
    // Adding needs no current row, so F6 still works and passes a blank type and number 0.
    d.key(Key::F6);
    EXPECT_EQ(calls(), QStringList({"tcexp(|0)"}));
}

TEST_F(ExportConsoleTest, TheCashEntryDates) {
    VUK_SKIP_WITHOUT_ENGINE();
    folders();
    const QString bad = "La fecha indicada no es válida";
    struct Case {
        const char* what;
        Date lock;
        Date answer;
        bool opens;
        QString box;
    };
    const Date lock{2026, 12, 1};
    // Both ends of the range are accepted: with the lock on 1 December and the header on 27
    // December, 30 November and 28 December are refused. A cancelled prompt returns an empty date
    // and ends without a message. In the last case the lock is 29 December, later than the header,
    // so no date can fit.
    const Case cases[] = {
        {"the lock date", lock, lock, true, {}},
        {"the header's date", lock, kToday, true, {}},
        {"the day before the lock date", lock, lock.addDays(-1), false, bad},
        {"the day after the header's date", lock, kToday.addDays(1), false, bad},
        {"cancelled", lock, Date(), false, {}},
        {"a lock date after the header's date", kToday.addDays(2), kToday, false, bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the launch, because START reads the lock date through pconpref.
        lockDate = c.lock;
        entryDate = c.answer;
        option = 5;
        Driver d = loaded();
        d.key(Key::F3);
        const QStringList got = calls();
        // Four calls are the menu, the date prompt, pcassis and tjpagos; a refused or cancelled
        // date stops after the first two.
        EXPECT_EQ(got.size(), c.opens ? 4 : 2);
        if (c.opens) {
            EXPECT_EQ(got[2], QString("pcassis(CYF|S|%1|1|0||7)").arg(formatDate(c.answer)));
            EXPECT_EQ(got[3], QString("tjpagos(%1|41||0|INS)").arg(formatDate(c.answer)));
        }
        EXPECT_EQ(boxes(),
                  c.box.isEmpty() ? QStringList() : QStringList({kCompany + (": " + c.box)}));
        if (c.opens) {
            // A second entry hands pcassis the first one's number.
            clearLog();
            d.key(Key::F3);
            EXPECT_EQ(calls().value(2),
                      QString("pcassis(CYF|S|%1|1|41||7)").arg(formatDate(c.answer)));
        }
        d.close();
    }
}

TEST_F(ExportConsoleTest, AnEntryNumberZeroFromTheCashProgramOpensNoEntry) {
    VUK_SKIP_WITHOUT_ENGINE();
    folders();
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    reg.intercept("pconpref", [this](Args& a) { a[0] = lockDate; });
    reg.intercept("wjmenu", [this](Args& a) { a[1] = option; });
    reg.intercept("wpidefch", [this](Args& a) { a[2] = entryDate; });
    reg.intercept("pcassis", [](Args& a) { a[4] = Value(0); });
    option = 5;
    Driver d = loaded();
    d.key(Key::F3);
    EXPECT_EQ(calls().value(3), "tjpagos(27/12/2026|0||0|INS)") << "the console keeps its call";
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM CABAST"), "0");
}

TEST_F(ExportConsoleTest, DeletingAsksWithTheScreensCaption) {
    VUK_SKIP_WITHOUT_ENGINE();
    folders();
    Driver d = loaded();
    d.row(1);
    addFolder({"CE01", 1, "NUEVA", 0});
    svc.boxAnswers = {kAnswerNo};
    d.click("Eliminar");
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(d.rows(), 5) << "no reload";
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "¿Realmente desea eliminar la carpeta seleccionada?");
    EXPECT_EQ(svc.boxes[0].title, "Carpetas de Exportaciones");
    EXPECT_EQ(svc.boxes[0].style, kMsgYesNoDefNo);
    svc.boxAnswers = {kAnswerYes};
    d.click("Eliminar");
    EXPECT_EQ(calls(), QStringList({"pdelcarpeta(CE01|150|0.00)"}));
    EXPECT_EQ(d.rows(), 6);
    EXPECT_EQ(d.cursor(), 1);
}

TEST_F(ExportConsoleTest, TheGridReadsThroughTheStatusIndex) {
    VUK_SKIP_WITHOUT_ENGINE();
    folders();
    Driver d = loaded();
    // On so few rows a sequential scan is the cheapest plan whatever indexes exist, so seqscan and
    // bitmapscan are named here to get an answer about the index itself.
    const QString plan = planOf("W11523", {"0", "'CE'", "'%'", "0"}, {"seqscan", "bitmapscan"});
    EXPECT_TRUE(plan.contains("folder_stat", Qt::CaseInsensitive)) << plan.toStdString();
}

}  // namespace
}  // namespace vuk::folders::test

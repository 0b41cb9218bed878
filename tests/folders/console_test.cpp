// The import folder console's own events: the option walk, the buttons on
// an empty grid and on a row, the debug flag, the type picker, the keys and
// the menu commands.

#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

class ConsoleTest : public FoldersTest {
  protected:
    // Eight pending folders, 10 to 80, so row n holds (n + 1) * 10. The draft 5 and the closed 7
    // would sort first and shift the rows if the status filter let them in. Numbers 1 and 2 stay
    // free for folders added later.
    void fill() override {
        interceptConsole();
        addType("CI02");
        for (int i = 1; i <= 8; ++i) addFolder({"CI02", i * 10, QString("CARPETA %1").arg(i), 0});
        addFolder({"CI02", 5, "BORRADOR", -2});
        addFolder({"CI02", 7, "CERRADA", 2});
    }
    // The log is cleared last, after the load.
    Driver openLoaded(const char* status = "Pendiente") {
        Driver d = Driver::launch("wcimp");
        d.type("Stat", status).key(Key::F5);
        clearLog();
        return d;
    }
};

// Codes run from the top row down, whatever order they were typed in. The ones that call nothing
// are cleared too, and the single reload comes at the end.
TEST_F(ConsoleTest, TheOptionWalkCallsInRowOrderClearsEveryCodeAndReloadsOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openLoaded();
    ASSERT_EQ(d.rows(), 8);
    // A folder added by the first call shows only once the walk has ended.
    Registry::instance().intercept("tcimp", [&](Args&) { addFolder({"CI02", 1, "NUEVA", 0}); });
    // The first call has already added a folder, so 8 rows here prove that the grid is not read
    // between two calls.
    Registry::instance().intercept("wcimpreportes", [&](Args&) { EXPECT_EQ(d.rows(), 8); });
    // Away from the first row, so that a cursor at 0 afterwards can only come from the reload.
    d.row(4);
    // Typed out of order on purpose. Row 2 is folder 30 and row 6 is folder 70; z, 6 and 2 call
    // nothing.
    d.option(6, 'R').option(2, '1').option(3, 'z').option(5, '6').option(7, '2');
    d.enter();
    EXPECT_EQ(calls(), QStringList({"tcimp(CI02|30)", "wcimpreportes(CI02|70)"}));
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
    for (int r = 0; r < d.rows(); ++r) EXPECT_EQ(d.cell(r, "Op"), "") << r;
    // Read again from the first row.
    EXPECT_EQ(d.rows(), 9);
    EXPECT_EQ(d.cursor(), 0);
    // The new folder 1 sorts ahead of 10.
    EXPECT_EQ(d.cell(0, "CarpNro"), "1");

    // A number that comes back from a call without a reload goes into the row.
    addFolder({"CI02", 2, "OTRA", 0});
    Registry::instance().intercept("tcarprub", [](Args& a) { a[1] = Value(31); });
    // Row 2 is now folder 20, after 1 and 10. No folder 31 exists, so the number shown can only be
    // the one handed back, and 9 rows instead of 10 show that folder 2 was not read in.
    d.row(2).click("Gastos");
    EXPECT_EQ(d.cell(2, "CarpNro"), "31");
    EXPECT_EQ(d.rows(), 9);
}

// Runs one code on the first row of a status: 10 pending, 5 draft, 7 closed. A small g works as G,
// and A calls the closing for pending and draft folders but not for a closed one.
TEST_F(ConsoleTest, EachCodeCallsItsProgram) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* status;  // the grid's status filter
        QChar code;
        QStringList calls;
    };
    const Case cases[] = {
        {"Pendiente", '1', {"tcimp(CI02|10)"}},
        {"Pendiente", 'g', {"tcarprub(CI02|10|CEX)"}},
        {"Pendiente", 'C', {"pcarprep(CI02|10)"}},
        {"Pendiente", 'A', {"pcimpcierre(CI02|10|P|N|N)"}},
        {"Borrador", 'A', {"pcimpcierre(CI02|5|P|N|N)"}},
        {"Cerrada", 'A', {}},
        {"Pendiente", 'E', {"pexpcarp(CI02|10)"}},
        {"Pendiente", 'R', {"wcimpreportes(CI02|10)"}},
        {"Pendiente", '2', {}},
        {"Pendiente", '6', {}},
        {"Pendiente", 'Z', {}},
    };
    // The console is opened afresh for each case and closed at its end, so no filter or code
    // carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 on %2").arg(c.code).arg(c.status).toStdString());
        Driver d = openLoaded(c.status);
        d.option(0, c.code).enter();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_TRUE(errors().isEmpty());
        EXPECT_TRUE(boxes().isEmpty());
        // Cleared even when the code called nothing.
        EXPECT_EQ(d.cell(0, "Op"), "");
        d.close();
    }
}

// The flag is the fifth argument of pcimpcierre: N by default, S after F12.
TEST_F(ConsoleTest, TheDebugFlagGoesToTheClosingAndComesBackFromIt) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openLoaded();
    EXPECT_FALSE(d.field("DebugMode").visible);
    d.key(Key::F12);
    EXPECT_TRUE(d.field("DebugMode").visible);
    EXPECT_EQ(d.field("DebugMode").label, "Debug mode");
    d.option(0, 'A').enter();
    EXPECT_EQ(calls(), QStringList({"pcimpcierre(CI02|10|P|N|S)"}));
    // The closing hands the flag back: the console keeps what it gets.
    Registry::instance().intercept("pcimpcierre", [](Args& a) { a[4] = "N"; });
    d.option(0, 'A').enter();
    EXPECT_EQ(d.text("Debug"), "N");
    // Two presses go from N to S and back, so the toggle starts from the value returned. The menu
    // command then flips it once, to S.
    d.key(Key::F12).key(Key::F12);
    EXPECT_EQ(d.text("Debug"), "N");
    EXPECT_FALSE(d.field("DebugMode").visible);
    EXPECT_TRUE(d.menu("debug"));
    EXPECT_EQ(d.text("Debug"), "S");
}

// On an empty grid Eliminar answers with a box and Explorar with an error line; four others stay
// silent. Agregar needs no row and passes a blank type and 0 both times.
TEST_F(ConsoleTest, TheButtonsOnAnEmptyGridAndOnARow) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* button;
        QStringList empty;  // calls on an empty grid
        QStringList onRow;  // calls on the row CI02 20
        QStringList shown;  // "title: text" boxes and error lines on the empty grid
    };
    const QString company = kCompany;
    const Case cases[] = {
        {"Eliminar", {}, {"pdelcarpeta(CI02|20|0)"}, {company + ": Debe seleccionar una carpeta"}},
        {"Explorar", {}, {"pexpcarp(CI02|20)"}, {"Debe seleccionar un documento"}},
        {"Editar", {}, {"tcimp(CI02|20)"}, {}},
        {"Gastos", {}, {"tcarprub(CI02|20|CEX)"}, {}},
        {"Replicar", {}, {"pcarprep(CI02|20)"}, {}},
        {"Imprimir", {}, {"wcimpreportes(CI02|20)"}, {}},
        {"Agregar", {"tcimp(|0)"}, {"tcimp(|0)"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Driver d = Driver::launch("wcimp");
        // No folder has the type CJ, which is what empties the grid.
        d.type("CarpT", "CJ").key(Key::F5);
        ASSERT_EQ(d.rows(), 0);
        clearLog();
        d.click(c.button);
        EXPECT_EQ(calls(), c.empty);
        EXPECT_EQ(boxes() + errors(), c.shown);
        // Row 1 is folder 20 although no status was typed, so drafts and closed folders are left
        // out by default.
        d.type("CarpT", "").key(Key::F5).row(1);
        clearLog();
        // Eliminar asks before it calls, so the answer has to be waiting before the click.
        svc.boxAnswers = {kAnswerYes};
        d.click(c.button);
        EXPECT_EQ(calls(), c.onRow);
        d.close();
    }
}

TEST_F(ConsoleTest, DeletingAsksFirstAndNoCallsNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openLoaded();
    d.row(2);
    // A probe: it appears only if the grid is read again, giving 8 rows after No and 9 after Yes.
    addFolder({"CI02", 1, "NUEVA", 0});
    svc.boxAnswers = {kAnswerNo};
    d.click("Eliminar");
    EXPECT_EQ(calls(), QStringList());
    EXPECT_EQ(d.rows(), 8) << "no reload";
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "¿Realmente desea eliminar la carpeta seleccionada?");
    EXPECT_EQ(svc.boxes[0].title, "Carpetas de Importaciones");
    EXPECT_EQ(svc.boxes[0].style, kMsgYesNoDefNo);
    // Yes: the deletion, and the grid read again keeping the row.
    svc.boxAnswers = {kAnswerYes};
    d.click("Eliminar");
    EXPECT_EQ(calls(), QStringList({"pdelcarpeta(CI02|30|0)"}));
    EXPECT_EQ(d.rows(), 9);
    // The position is kept, not the folder: with 1 now in front, row 2 holds 20 where it held 30.
    EXPECT_EQ(d.cursor(), 2);
}

TEST_F(ConsoleTest, TheScreenItsKeysAndItsMenu) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openLoaded();
    const ListScreen& s = d.list();
    EXPECT_EQ(s.caption(), "Carpetas de Importaciones");
    EXPECT_EQ(s.display(), "Wcimp");
    EXPECT_EQ(s.helpContext(), 263302);
    // Help depends on the column: CarpStat has its own context, while CarpDes1 falls back to the
    // screen's.
    d.focusGrid(3);
    EXPECT_EQ(s.helpContextOf("CarpStat"), 328361);
    d.focusGrid(2);
    EXPECT_EQ(s.helpContextOf("CarpDes1"), 263302);
    EXPECT_EQ(d.text("Tit"), kCompany);
    EXPECT_FALSE(d.field("Ucod").visible);
    EXPECT_FALSE(d.field("Scod").visible);
    EXPECT_FALSE(s.programNameShown());
    struct Tip {
        const char* button;
        const char* picture;
        const char* tooltip;
    };
    const Tip tips[] = {
        {"Confirmar", "confirma", "Modifica el Item Seleccionado ( 1)"},
        {"Salir", "Cerrar", "Vuelve al Diálogo Anterior"},
        {"Renovar", "Renovar", "Refrescar Pantalla ( F5)"},
        {"Ayuda", "Ayuda", "Ayuda sobre este Diálogo ( F1)"},
        {"Agregar", "Agregar", "Ingresar Datos ( F6)"},
        {"Eliminar", "Eliminar", "Elimina la carpeta seleccionada"},
        {"Editar", "modifica", "Editar"},
        {"Elegir", "elegir", "Elegir"},
        {"Imprimir", "reporte", "Emite Reportes ( R)"},
        {"Explorar", "explorar", "Explorar (E)"},
        {"operaciones", "Opera", "operaciones"},
        {"Gastos", "gastos", "Definición de los gastos de la carpeta ( G)"},
        {"Replicar", "Replicar", "Crear una carpeta a partir de otra ( C)"},
    };
    for (const Tip& t : tips) {
        SCOPED_TRACE(t.button);
        const Button& b = d.button(t.button);
        EXPECT_TRUE(b.shown);
        EXPECT_TRUE(b.enabled);
        EXPECT_EQ(b.picture, t.picture);
        EXPECT_EQ(b.tooltip, t.tooltip);
    }
    // Hidden as a button, yet its menu command is still accepted and calls nothing.
    EXPECT_FALSE(d.button("Visualizar").shown);
    // Visualizar does nothing, even by its command.
    EXPECT_TRUE(d.menu("visualizar"));
    EXPECT_EQ(calls(), QStringList());

    // F9 to F11 run nothing; F6 adds; F3 opens the operations menu.
    d.row(0);
    for (Key k : {Key::F9, Key::F10, Key::F11}) d.key(k);
    EXPECT_EQ(calls(), QStringList());
    // A row is current here, and still F6 passes a blank type and 0.
    d.key(Key::F6);
    EXPECT_EQ(calls(), QStringList({"tcimp(|0)"}));
    clearLog();
    d.key(Key::F3);
    EXPECT_EQ(calls(), QStringList({"wjmenu(976|0|7|MARIA)"}));
    clearLog();
    // The commands by caption, whatever their case.
    EXPECT_EQ(s.menuEntries(), QStringList({"Panel Id On/Off", "Elegir", "Agregar", "Debug",
                                            "Editar", "Gastos", "Replicar", "Operaciones",
                                            "Imprimir", "Eliminar", "Explorar", "Visualizar"}));
    // Both commands act on the current row, as their buttons do.
    EXPECT_TRUE(d.menu("GASTOS"));
    EXPECT_TRUE(d.menu("replicar"));
    EXPECT_EQ(calls(), QStringList({"tcarprub(CI02|10|CEX)", "pcarprep(CI02|10)"}));
    d.key(Key::F2);
    EXPECT_TRUE(s.programNameShown());
    EXPECT_EQ(d.text("Pgmname"), "Wcimp");
}

// F4 opens the picker in CarpT alone. The answer goes into the field at once, but the grid waits
// until the field is left.
TEST_F(ConsoleTest, TheTypePickerWorksOnlyInTheTypeFilter) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openLoaded();
    Registry::instance().intercept("wselctipo", [](Args& a) {
        EXPECT_EQ(a[0].text().padded(), "    ");
        a[0] = "CI05";
    });
    // Two other fields, where F4 must call nothing.
    d.focus("C675").key(Key::F4);
    d.focus("C677").key(Key::F4);
    EXPECT_EQ(calls(), QStringList());
    d.focus("CarpT").key(Key::F4);
    EXPECT_EQ(calls(), QStringList({"wselctipo()"}));
    EXPECT_EQ(d.text("CarpT"), "CI05");
    // Read again once the field is left changed.
    EXPECT_EQ(d.rows(), 8);
    // Leaving the changed field reloads the grid, and CI05 has no folders: 8 rows become 0.
    d.tab();
    EXPECT_EQ(d.rows(), 0);
    // A blank answer blanks the filter.
    Registry::instance().intercept("wselctipo", [](Args& a) { a[0] = ""; });
    // CarpT still holds CI05, so an ignored blank answer would show here.
    d.focus("CarpT").key(Key::F4);
    EXPECT_EQ(d.text("CarpT"), "");
}

}  // namespace
}  // namespace vuk::folders::test

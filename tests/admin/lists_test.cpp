// The workstations and menus lists, the rights of one user, favourites,
// audit views and the option menus of the consoles.

#include <QTableView>

#include "tests/admin/admin_fixture.h"
#include "tests/support/widgets.h"

namespace vuk::admintest {
namespace {

using ui::Driver;
using ui::Key;

// Asks for the user of the current session, so a test calls actAs first. The program answers in
// the third argument, which starts at 0: an answer not given reads as no right.
int ptienepermiso(int menu, int option) {
    Value result(0);
    call(QStringLiteral("ptienepermiso"), {menu, option, result});
    return int(result.toInt());
}

// ---------------------------------------------------------------- wpuestos

class WpuestosTest : public vuk::test::Arranged<AdminTest> {
  protected:
    // Removes the starter workstations, so the lists hold just these four. They go in out of name
    // order, and user 42 does not exist, which gives one row without a user name.
    void arrange() override {
        addUser(5, QStringLiteral("ana"));
        exec(QStringLiteral("DELETE FROM LOGIN"));
        const struct {
            const char* ws;
            const char* desc;
            int user;
        } rows[] = {{"CAJA2", "Caja de la planta", 5},
                    {"ADMIN", "Administración", 1},
                    {"CAJA1", "Caja central", 5},
                    {"DEPOSITO", "Depósito", 42}};
        for (const auto& r : rows)
            exec(
                QStringLiteral("INSERT INTO LOGIN (LogiWkSt, WkStDesc, WkstUsua) VALUES (?, ?, ?)"),
                {Text(10, QString::fromUtf8(r.ws)), Text(30, QString::fromUtf8(r.desc)), r.user});
        stub({"tpuesto", "waudpue", "tlogin", "rpuestos"});
    }
};

TEST_F(WpuestosTest, ListsByNameWithTheUserOfEach) {
    Driver d = Driver::launch(QStringLiteral("wpuestos"));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.columnValues("LogiWkSt"), (QStringList{"ADMIN", "CAJA1", "CAJA2", "DEPOSITO"}));
    // Row 1 is CAJA1, which belongs to user 5. He was added as "ana" and is shown in capitals.
    EXPECT_EQ(d.list().shownCell(1, 3).trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(d.cell(3, "NomUsu"), QString());  // a user nobody has
    d.type("NomPue", "Caja").key(Key::F5);
    EXPECT_EQ(d.columnValues("LogiWkSt"), (QStringList{"CAJA1", "CAJA2"}));
    d.type("NomPue", "caja").key(Key::F5);
    EXPECT_EQ(d.text("NomPue"), QStringLiteral("caja"));  // taken as typed
    EXPECT_EQ(d.rows(), 2);                               // LIKE ignores case on every engine
    d.type("NomPue", "Zeta").key(Key::F5);
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), QString::fromUtf8(ui::kNoRows));
}

TEST_F(WpuestosTest, OptionsButtonsAndPrinting) {
    Driver d = Driver::launch(QStringLiteral("wpuestos"));
    // By name the rows are ADMIN, CAJA1, CAJA2 and DEPOSITO. One Enter works through the four
    // marks: two edits, one audit view and one option the list does not know.
    d.option(0, '1').option(1, '1').option(2, '2').option(3, '6').enter();
    const auto edits = calls(QStringLiteral("tpuesto"));
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].in[0].str(), QStringLiteral("ADMIN"));
    EXPECT_EQ(edits[1].in[0].str(), QStringLiteral("CAJA1"));
    EXPECT_EQ(calls(QStringLiteral("waudpue")).front().in[0].str(), QStringLiteral("CAJA2"));
    // Exactly one message, for the 6 on the last row.
    EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(ui::kUnknownOption)});
    // The refused mark is cleared as well as those that were carried out.
    EXPECT_EQ(d.columnValues("Op").join(QString()), QString());

    d.key(Key::F6);
    ASSERT_EQ(calls(QStringLiteral("tlogin")).size(), 1u);
    // Code 0 stands for a new workstation.
    EXPECT_EQ(calls(QStringLiteral("tlogin")).front().in[0].toInt(), 0);

    // No medium chosen: the message, no report.
    Registry::instance().intercept(QStringLiteral("wmedio"), [](Args&) {});
    // F2 does two things here: it makes Pgmname visible and it starts the printing.
    d.key(Key::F2);
    EXPECT_TRUE(d.field("Pgmname").visible);
    EXPECT_EQ(svc.lastError(), QString::fromUtf8("Debe Seleccionar Medio de Emisión"));
    EXPECT_TRUE(calls(QStringLiteral("rpuestos")).empty());
    const auto medio = calls(QStringLiteral("wmedio"));
    ASSERT_EQ(medio.size(), 1u);
    EXPECT_EQ(medio[0].in[0].str(), QStringLiteral("Puestos"));
    EXPECT_EQ(medio[0].in[1].str(), QStringLiteral("N"));
    // Replaces the intercept above; the medium put into the third argument must arrive at the
    // report.
    Registry::instance().intercept(QStringLiteral("wmedio"), [](Args& a) { a[2] = "PRN"; });
    d.click("Imprimir");
    ASSERT_EQ(calls(QStringLiteral("rpuestos")).size(), 1u);
    EXPECT_EQ(calls(QStringLiteral("rpuestos")).front().in[0].str(), QStringLiteral("PRN"));
    // F3 is bound to nothing here; Eliminar only reloads.
    d.key(Key::F3);
    // Two calls, from F2 and from the click on Imprimir; F3 added none.
    EXPECT_EQ(calls(QStringLiteral("wmedio")).size(), 2u);
    EXPECT_TRUE(d.menu("Eliminar"));
    EXPECT_EQ(d.rows(), 4);
}

// ---------------------------------------------------------------- wmenus

TEST_F(AdminTest, WmenusFiltersAndCallsByMenuCode) {
    // Replaces the programs the list calls, so that the codes handed to them can be read from the
    // log.
    stub({"tmenus2", "tmenus3", "wrights2", "rmenus"});
    Driver d = Driver::launch(QStringLiteral("wmenus"));
    ASSERT_TRUE(d.open());
    // The order is by number: as texts, 100 would come before 11.
    EXPECT_EQ(d.columnValues("MenuCod").mid(0, 3), (QStringList{"11", "98", "100"}));
    // The code is a lower bound, and 958 is the first menu from 901 on.
    d.type("CodMenu", "901").key(Key::F5);
    EXPECT_EQ(d.columnValues("MenuCod").first(), QStringLiteral("958"));
    // The code has to go back to 0, or the bound of 901 would hide menu 500.
    d.type("CodMenu", "0").type("NomMenu", "Ven").key(Key::F5);
    EXPECT_EQ(d.columnValues("MenuCod"), QStringList{"500"});
    d.option(0, '2').enter();
    EXPECT_EQ(calls(QStringLiteral("wrights2")).front().in[0].toInt(), 500);
    d.click("Editar");
    EXPECT_EQ(calls(QStringLiteral("tmenus3")).front().in[0].toInt(), 500);
    // A new menu goes to tmenus2 with code 0, while editing one goes to tmenus3 with its own code.
    d.key(Key::F6);
    EXPECT_EQ(calls(QStringLiteral("tmenus2")).front().in[0].toInt(), 0);
    EXPECT_EQ(d.button("Imprimir").tooltip, QStringLiteral("Emite Reportes ->F3"));
    EXPECT_EQ(d.button("Visualizar").tooltip, QStringLiteral("2=Ver Derechos"));
    EXPECT_FALSE(d.button("Eliminar").shown);
}

// The list has one row for each pair of option and holder, so a single right more for ANA adds a
// single row.
TEST_F(AdminTest, Wrights2ShowsWhoHoldsTheOptionsOfAMenu) {
    addUser(5, QStringLiteral("ANA"));
    grant(5, 200, 4);
    Driver d = Driver::launch(QStringLiteral("wrights2"), Value(200));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("NomMen"), QStringLiteral("Geografía y Monedas"));
    EXPECT_EQ(d.rows(), 6);  // five of the supervisor's and ANA's
    const int ana = int(d.columnValues("UsuaCod").indexOf(QStringLiteral("5")));
    ASSERT_GE(ana, 0);
    EXPECT_EQ(d.cell(ana, "UsuaNom"), QStringLiteral("ANA"));
    EXPECT_EQ(d.cell(ana, "MenuOptNom"), QStringLiteral("Monedas"));
}

// ---------------------------------------------------------------- wrights

class RightsTest : public vuk::test::Arranged<AdminTest> {
  protected:
    void arrange() override { addUser(5, QStringLiteral("ANA")); }
    // Gives -1 for an option that is not listed. mark passes the row on unchecked, so its callers
    // must name options that exist.
    static int rowOf(Driver& d, int menu, int option) {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "MenuCod").toInt() == menu && d.cell(r, "MenuOpt").toInt() == option)
                return r;
        return -1;
    }
    // Types the mark into a row's rights column and confirms it with Enter.
    static void mark(Driver& d, int menu, int option, const char* value) {
        ui::ListScreen& l = d.list();
        // The rights mark is the last column of the list, wherever the others stand.
        const int column = int(l.columns().size()) - 1;
        l.focusGrid(column);
        l.moveTo(rowOf(d, menu, option));
        l.typeCell(QString::fromLatin1(value));
        d.enter();
    }
};

// One list stays open throughout while the session changes around it. The rights are checked as
// user 5, because ptienepermiso looks at the current user; the marks are made as user 1, because
// no one else may change them.
TEST_F(RightsTest, TheSupervisorGrantsAndRemovesARight) {
    Driver d = Driver::launch(QStringLiteral("wrights"), Value(5));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("NomUsuario"), QStringLiteral("ANA"));
    // Options that are not held are listed too, marked N.
    EXPECT_EQ(d.rows(), count(QStringLiteral("OPCION")));
    EXPECT_EQ(d.cell(rowOf(d, 100, 2), "Marca"), QStringLiteral("N"));

    // A small letter is accepted and shows as S once stored.
    mark(d, 100, 2, "s");
    EXPECT_TRUE(holds(5, 100, 2));
    EXPECT_EQ(d.cell(rowOf(d, 100, 2), "Marca"), QStringLiteral("S"));
    actAs(5);
    EXPECT_EQ(ptienepermiso(100, 2), 1);
    EXPECT_EQ(ptienepermiso(100, 1), 0);

    actAs(1);
    mark(d, 100, 2, "N");
    EXPECT_FALSE(holds(5, 100, 2));
    actAs(5);
    EXPECT_EQ(ptienepermiso(100, 2), 0);
    // One entry for the right given and one for the right taken back, both under the supervisor
    // who did it.
    EXPECT_EQ(count(QStringLiteral("AUDITO"), "UsuaCod = 1"), 2);
}

// The supervisor's hands on the rights grid of a user, over the whole
// starter menu: letters seek the next option whose name begins with them,
// and Space turns the right of the current option on and off.
TEST_F(RightsTest, TheGridIsWorkedFromTheKeyboard) {
    // The widget application has to exist before a view is made.
    vuk::test::widgetApp();
    Driver d = Driver::launch(QStringLiteral("wrights"), Value(5));
    ASSERT_TRUE(d.open());
    vuk::test::View view = vuk::test::View::of(d.ptr());
    auto* grid = view.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    // The options in the grid's order, and those that begin with "T".
    const QStringList names =
        column(QStringLiteral("SELECT MenuOptNom FROM OPCION ORDER BY MenuCod, MenuOpt"));
    // Demands a long menu, so that the seek has real distance to cover.
    ASSERT_GT(names.size(), 100);
    std::vector<int> withT;
    for (int r = 0; r < names.size(); ++r)
        if (names[r].startsWith(QLatin1Char('T'), Qt::CaseInsensitive)) withT.push_back(r);
    // Three are needed because the search leaves out the current row. With rows 0, 7 and 12 the
    // first hit is 7 and the second 12; without the third there would be nothing left to find.
    ASSERT_GE(withT.size(), 3u);
    const int option = int(d.list().columns().size()) - 3;  // " Opción "
    // The click gives the grid the keyboard and puts the cursor on row 0, from where the letters
    // start to seek.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, option)).center());
    vuk::test::View::settle();
    ASSERT_EQ(d.cursor(), 0);
    // "t" goes to the first option with it after the current row, "t" again
    // to the next one; more letters go on from the row reached.
    const int first = withT[0] == 0 ? withT[1] : withT[0];
    view.keys("t");
    EXPECT_EQ(d.cursor(), first);
    view.keys("t");
    // withT is in ascending order, so the first entry beyond the row reached is the next hit.
    const int second = *std::find_if(withT.begin(), withT.end(), [&](int r) { return r > first; });
    EXPECT_EQ(d.cursor(), second);
    // Space on the Permiso cell gives the right; again, takes it back; once
    // more, and Confirmar writes it.
    const int mark = int(d.list().columns().size()) - 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(second, mark)).center());
    vuk::test::View::settle();
    // Remembers which right the row stands for, to look it up in the table once it is written.
    const int menu = int(d.cell(second, "MenuCod").toInt());
    const int opt = int(d.cell(second, "MenuOpt").toInt());
    EXPECT_EQ(d.cell(second, "Marca"), QStringLiteral("N"));
    view.key(Qt::Key_Space);
    EXPECT_EQ(d.cell(second, "Marca"), QStringLiteral("S"));
    view.key(Qt::Key_Space);
    EXPECT_EQ(d.cell(second, "Marca"), QStringLiteral("N"));
    view.key(Qt::Key_Space);
    // The last Space leaves S in the cell, and pressing Confirmar must store just that state.
    view.press("Confirmar");
    EXPECT_TRUE(holds(5, menu, opt));
    // A single row: the marks switched on and off before left nothing behind in the table.
    EXPECT_EQ(count(QStringLiteral("RIGHTS"), "UsuaCod = 5"), 1);
}

// User 5 looks at his own rights, so holding them is not enough to change them. Typing in the grid
// and confirm from the menu are both tried, as the missing button alone would not prevent a
// change.
TEST_F(RightsTest, AnyoneElseOnlySeesThem) {
    grant(5, 100, 2);
    actAs(5);
    Driver d = Driver::launch(QStringLiteral("wrights"), Value(5));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.cell(rowOf(d, 100, 2), "Marca"), QStringLiteral("S"));
    EXPECT_EQ(d.button("Confirmar").name, QString());  // no Confirmar at all
    mark(d, 100, 1, "S");
    EXPECT_FALSE(holds(5, 100, 1));
    EXPECT_EQ(d.cell(rowOf(d, 100, 1), "Marca"), QStringLiteral("N"));
    // The menu accepts the call, yet nothing is written.
    EXPECT_TRUE(d.menu("confirm"));
    EXPECT_FALSE(holds(5, 100, 1));
    d.close();

    // The supervisor's own rights: all held, only shown.
    actAs(1);
    Driver own = Driver::launch(QStringLiteral("wrights"), Value(1));
    // Joins the marks into one text and counts the N in it, so one option not held would fail the
    // test.
    EXPECT_EQ(own.columnValues("Marca").join(QString()).count(QLatin1Char('N')), 0);
    mark(own, 100, 1, "N");
    EXPECT_TRUE(holds(1, 100, 1));
}

// One row is expected although two rights are granted, because 976/1 has no program to start. The
// mark reaches VUKFAV without Confirmar.
TEST_F(RightsTest, FavouritesOfTheOptionsAUserHolds) {
    grant(5, 100, 2);
    grant(5, 976, 1);  // an option menu's: no program, no favourite
    actAs(5);
    Driver d = Driver::launch(QStringLiteral("wfavman"), Value(5));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), 1);
    mark(d, 100, 2, "S");
    EXPECT_EQ(count(QStringLiteral("VUKFAV"), "UsuaCod = 5"), 1);
    d.close();
    // Still in the session of user 5, who may not open the favourites of user 1.
    EXPECT_FALSE(Driver::launch(QStringLiteral("wfavman"), Value(1)).open());
    EXPECT_EQ(svc.lastError(),
              QStringLiteral("No está Autorizado a ver los Favoritos de Otros Usuarios"));
}

// The two entries are made by different users at the same workstation. The view by user must
// therefore show one of them, and the view by workstation both.
TEST_F(RightsTest, AuditViewsOfOneUserAndOneWorkstation) {
    actAs(5);
    call(QStringLiteral("paudit"), {5, "Entrada de ANA"});
    actAs(1);
    call(QStringLiteral("paudit"), {1, "Entrada del supervisor"});
    Driver mine = Driver::launch(QStringLiteral("waudito"), Value(1));
    ASSERT_TRUE(mine.open());
    EXPECT_EQ(mine.columnValues("AudiTexto"), QStringList{"Entrada del supervisor"});
    mine.close();
    Driver ws = Driver::launch(QStringLiteral("waudpue"), Value(kStation));
    EXPECT_EQ(ws.rows(), 2);
    ws.close();
    // Without the supervisor's session, the audit of user 1 does not open.
    actAs(5);
    EXPECT_FALSE(Driver::launch(QStringLiteral("waudito"), Value(1)).open());
    EXPECT_EQ(svc.lastError(),
              QStringLiteral("No está Autorizado a ver la Auditoría de Otros Usuarios"));
}

// ---------------------------------------------------------------- option menus

TEST_F(RightsTest, OptionMenusListTheHeldOptionsAndGiveBackTheChoice) {
    grant(5, 976, 2);
    grant(5, 976, 5);
    // handed is the option value passed in and back the one expected after the call. An empty
    // listed means that the list is not compared, not that it must be empty.
    struct Case {
        const char* program;
        int menu;
        int user;
        int handed;
        std::function<void(Driver&)> person;
        QStringList listed;
        int back;
    };
    // Row 1 is the second line: option 5 where 2 and 5 are held, option 2 where the supervisor
    // holds them all.
    auto second = [](Driver& d) { d.row(1).enter(); };
    // Leaving without a choice must give 0, even where the caller passed 99 in.
    auto leave = [](Driver& d) { d.close(); };
    auto dbl = [](Driver& d) { d.dblClick(0); };
    const Case cases[] = {
        {"wjmenu", 976, 5, 0, second, {"2", "5"}, 5}, {"wjmenu", 976, 5, 0, leave, {"2", "5"}, 0},
        {"wolimenu", 1500, 5, 99, leave, {}, 0},      {"wrlimenu", 1510, 1, 99, dbl, {}, 1},
        {"wgmenu", 2310, 1, 0, second, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The list depends on who is logged in, so the session is set to the user of the case, the
        // same one handed to the program.
        actAs(c.user);
        QStringList listed;
        // The script runs inside call() further down, while the menu is open. The rows are copied
        // there, before the person's action closes it.
        host->script(QString::fromLatin1(c.program), [&](Driver& d) {
            listed = d.columnValues("MenuOpt");
            c.person(d);
        });
        // option is passed so that the program can write to it; the value read after the call is
        // its answer.
        Value option(c.handed), user(c.user), name(Text(10));
        call(QString::fromLatin1(c.program), {c.menu, option, user, name});
        if (!c.listed.isEmpty()) {
            EXPECT_EQ(listed, c.listed);
        }
        EXPECT_EQ(option.toInt(), c.back);
    }
}

}  // namespace
}  // namespace vuk::admintest

// The folder query wwcarp: what W19202 lists for its five filters over
// folders of every family, the Estado texts, the links by family, 'ELEGIR',
// the keys and the menu pads; and that it reads through the folder's key.

#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

// The workstation's date less 180 days.
const Date kBound = kToday.addDays(-180);

// What the links call, and what the type picker answers.
const char* const kLinked[] = {"pexpcarp",      "wverordp",  "pgvifurc",     "wvercimp",
                               "wvercexp",      "wverordt",  "wverpres",     "wverccca",
                               "wverrubc",      "wrordp",    "wcgesreport",  "wcimpreportes",
                               "wcexpreportes", "wcarpdaot", "wcccareportes"};

// Runs the folder query over fifteen folders with statuses from -2 to 6. SetUp stores them and
// puts recording handlers in place of the programs behind the links; loaded() gives a test the
// query already filled, and picked decides what the type picker answers. A folder added here
// changes the expected lists, the count of 14 and the cursor position 13.
class QueryTest : public FoldersTest {
  protected:
    void SetUp() override {
        FoldersTest::SetUp();
        if (!db) return;
        auto& reg = Registry::instance();
        for (const char* p : kLinked) reg.intercept(p, [](Args&) {});
        // The handler reads picked when it is called, so a test can change the answer between two
        // calls.
        reg.intercept("wselctipo", [this](Args& a) { a[0] = Value(Text(4, picked)); });
        for (const char* t : {"CE01", "CI05", "GESA", "ORDP", "PINT", "PRES", "PETE"})
            addType(t);  // XX99 and ORDT have no row in CARPTI: listed all the same
        // The fourth value is the status and the ninth the start date. CE01 150 starts on
        // 29/06/26, one day before the bound, and CI05 100 on the bound itself, 30/06/26; these
        // two fix the edge of the date filter.
        const F folders[] = {
            {"CE01", 100, "ABC EXPORTA", 0},
            {"CE01", 150, "EXPORTA VIEJA", 1, 0, {}, 0, 0, kBound.addDays(-1)},
            {"CI05", 50, "ABC IMPORTA", -2},
            {"CI05", 100, "IMPORTA CIEN", 0, 0, {}, 0, 0, kBound},
            {"CI05", 200, "ABCD", 1},
            {"GESA", 50, "GESTION", 0},
            {"GESA", 120, "ABC GESTION", 2},
            {"ORDP", 100, "ORDEN", 3},
            {"ORDT", 160, "ORDEN T", 0},
            {"PETE", 130, "PETE", 5},
            {"PINT", 110, "PINTURA", 4},
            {"PRES", 101, "PRESUPUESTO", -1},
            {"PRES", 102, "AB PRESUPUESTO", 0},
            {"XX99", 0, "CERO", 1},
            {"XX99", 140, "OTRO", 6},
        };
        for (const F& f : folders) addFolder(f);
    }

    Driver loaded() {
        Driver d = Driver::launch("wwcarp");
        d.key(Key::F5);
        return d;
    }

    QString picked;  // what wselctipo answers
};

// One screen serves all the cases, so a filter typed for one would carry over to the next; each
// case therefore fills in all five before it reloads.
TEST_F(QueryTest, TheFiveFiltersOverEveryFamily) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wwcarp");
    ASSERT_TRUE(d.open());
    // Opened: empty, every status, started within 180 days.
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), QString());
    EXPECT_EQ(d.text("Carps"), "T");
    EXPECT_EQ(d.shown("Carps"), "Todas");
    // From 27/12/26 back: 27 days of December, 30 of November, 31 of October, 30 of September, 31
    // of August and 31 of July make 180 and lead to 30 June.
    EXPECT_EQ(d.value("Fch1").date(), Date(2026, 6, 30));
    EXPECT_EQ(d.shown("Fch1"), "30/06/26");
    EXPECT_FALSE(d.screen().programNameShown());
    // Leaving the type filter unchanged loads; a folder started on the
    // bound is listed, the one the day before is not.
    d.tab();
    const QStringList opening = {"CE01 100", "CI05 50",  "CI05 100", "CI05 200", "GESA 50",
                                 "GESA 120", "ORDP 100", "ORDT 160", "PETE 130", "PINT 110",
                                 "PRES 101", "PRES 102", "XX99 0",   "XX99 140"};
    EXPECT_EQ(listed(d), opening);

    struct Case {
        const char* what;
        const char* type;
        const char* number;
        const char* desc;
        const char* from;
        const char* status;  // as the choice box shows it
        QStringList rows;
    };
    // Type and number are separate lower limits, not one combined key: from CI and 100, GESA 50
    // drops out although its type comes later, because 50 is below 100. A description typed as ab
    // finds ABC IMPORTA. Status -2 belongs to none of the three narrower choices, so CI05 50 shows
    // under Todas alone. The status has to be spelled as the choice box has it.
    const Case cases[] = {
        {"type CI from 100: every later type from 100 too",
         "CI",
         "100",
         "",
         "30/06/26",
         "Todas",
         {"CI05 100", "CI05 200", "GESA 120", "ORDP 100", "ORDT 160", "PETE 130", "PINT 110",
          "PRES 101", "PRES 102", "XX99 140"}},
        {"a description prefix",
         "",
         "0",
         "ab",
         "30/06/26",
         "Todas",
         {"CE01 100", "CI05 50", "CI05 200", "GESA 120", "PRES 102"}},
        {"a blank description", "", "0", "", "30/06/26", "Todas", opening},
        {"confirmed: 0 and 1",
         "",
         "0",
         "",
         "30/06/26",
         "Confrimadas",
         {"CE01 100", "CI05 100", "CI05 200", "GESA 50", "ORDT 160", "PRES 102", "XX99 0"}},
        {"unconfirmed: -1 only", "", "0", "", "30/06/26", "Sin Confirmar", {"PRES 101"}},
        {"closed: 2 only", "", "0", "", "30/06/26", "Cerradas", {"GESA 120"}},
        {"a blank date admits every folder",
         "",
         "0",
         "",
         "",
         "Todas",
         {"CE01 100", "CE01 150", "CI05 50", "CI05 100", "CI05 200", "GESA 50", "GESA 120",
          "ORDP 100", "ORDT 160", "PETE 130", "PINT 110", "PRES 101", "PRES 102", "XX99 0",
          "XX99 140"}},
        {"a later date", "", "0", "", "27/12/26", "Cerradas", {"GESA 120"}},
        {"nothing matches", "ZZ", "0", "", "", "Todas", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.type("Carpt", c.type)
            .type("Carpn", c.number)
            .type("Carpd", c.desc)
            .type("Fch1", c.from)
            .type("Carps", c.status);
        d.key(Key::F5);
        EXPECT_EQ(listed(d), c.rows);
        EXPECT_EQ(d.statusLine(),
                  c.rows.isEmpty() ? "No hay registros que cumplan la condición" : QString());
    }
}

// The nine cases cover the statuses from -2 to 6, over eight types: GESA 120 has 2 and shows Baja,
// ORDP 100 has 3 and shows Clearing. The two negative ones, PRES 101 at -1 and CI05 50 at -2, show
// a blank.
TEST_F(QueryTest, TheEstadoColumnWhateverTheFamily) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = loaded();
    const std::pair<const char*, const char*> cases[] = {
        {"CE01 100", "Sin Datos"},      {"CI05 200", "Activo"},     {"GESA 120", "Baja"},
        {"ORDP 100", "Clearing"},       {"PINT 110", "1era Carta"}, {"PETE 130", "Nuevo Clearing"},
        {"XX99 140", "Pausa Interior"}, {"PRES 101", ""},           {"CI05 50", ""},
    };
    for (const auto& [folder, text] : cases) {
        SCOPED_TRACE(folder);
        const int r = int(listed(d).indexOf(folder));
        // indexOf gives -1 for a folder that is not listed; the test stops here before it reads a
        // cell of that row.
        ASSERT_GE(r, 0);
        EXPECT_EQ(d.cell(r, "Estado"), text);
    }
    // Every column is read-only; the dates show with two-digit years.
    for (const Column& c : d.list().columns()) EXPECT_FALSE(c.editable) << c.var.toStdString();
    EXPECT_EQ(d.list().shownCell(int(listed(d).indexOf("CI05 100")), 3), "30/06/26");
    EXPECT_EQ(d.list().columns()[4].helpContext, 328361);
}

TEST_F(QueryTest, EachLinkOpensTheProgramOfTheRowsFamily) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* folder;
        const char* link;
        const char* call;
    };
    // A call is written as the program's name and its arguments joined by a bar. PINT shares the
    // viewer of ORDP but reports through wcccareportes; XX99, a type without a row in CARPTI, gets
    // wverccca and wcccareportes, as PETE does. Two calls differ in shape: pgvifurc takes VER as a
    // third argument and wrordp takes the number alone.
    const Case cases[] = {
        {"CE01 100", "Explorar", "pexpcarp(CE01|100)"},
        {"CE01 100", "Visualizar", "wvercexp(CE01|100)"},
        {"CE01 100", "Gastos o Rubros", "wverrubc(CE01|100)"},
        {"CE01 100", "Reportes", "wcexpreportes(CE01|100)"},
        {"CI05 50", "Visualizar", "wvercimp(CI05|50)"},
        {"CI05 50", "Reportes", "wcimpreportes(CI05|50)"},
        {"GESA 50", "Explorar", "pexpcarp(GESA|50)"},
        {"GESA 50", "Visualizar", "pgvifurc(GESA|50|VER)"},
        {"GESA 50", "Reportes", "wcgesreport(GESA|50)"},
        {"ORDP 100", "Visualizar", "wverordp(ORDP|100)"},
        {"ORDP 100", "Reportes", "wrordp(100)"},
        {"ORDT 160", "Visualizar", "wverordt(ORDT|160)"},
        {"ORDT 160", "Reportes", "wcarpdaot(ORDT|160)"},
        {"PETE 130", "Visualizar", "wverccca(PETE|130)"},
        {"PETE 130", "Reportes", "wcccareportes(PETE|130)"},
        {"PINT 110", "Visualizar", "wverordp(PINT|110)"},
        {"PINT 110", "Reportes", "wcccareportes(PINT|110)"},
        {"PINT 110", "Gastos o Rubros", "wverrubc(PINT|110)"},
        {"PRES 102", "Visualizar", "wverpres(PRES|102)"},
        {"PRES 102", "Reportes", "wcccareportes(PRES|102)"},
        {"XX99 140", "Visualizar", "wverccca(XX99|140)"},
        {"XX99 140", "Reportes", "wcccareportes(XX99|140)"},
    };
    Driver d = loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.link);
        d.row(int(listed(d).indexOf(c.folder)));
        clearLog();
        EXPECT_TRUE(d.clickLink(c.link));
        EXPECT_EQ(calls(), QStringList{c.call});
        EXPECT_TRUE(errors().isEmpty());
    }
    // A row numbered 0, and an empty grid: the message, nothing called.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty grid" : "a folder numbered 0");
        // The row numbered 0 has to come first: the type ZZ matches nothing and empties the grid,
        // after which XX99 0 could not be found.
        if (empty)
            d.type("Carpt", "ZZ").key(Key::F5);
        else
            d.row(int(listed(d).indexOf("XX99 0")));
        for (const char* link : {"Explorar", "Visualizar", "Gastos o Rubros", "Reportes"}) {
            clearLog();
            d.clickLink(link);
            EXPECT_TRUE(calls().isEmpty()) << link;
            EXPECT_EQ(errors(), QStringList{"Debe seleccionar una carpeta"}) << link;
        }
    }
    // What a called program leaves goes into the row until the next reload.
    d.type("Carpt", "").key(Key::F5);
    // This handler takes the place of the one from SetUp and writes back both arguments, as a
    // program would that ends on another folder.
    Registry::instance().intercept("wverordp", [](Args& a) {
        a[0] = Value(Text(4, u"PINT"));
        a[1] = Value(999);
    });
    // The number is the first argument here, so the row's type stays as it is.
    Registry::instance().intercept("wrordp", [](Args& a) { a[0] = Value(777); });
    const int ordp = int(listed(d).indexOf("ORDP 100"));
    d.row(ordp);
    d.clickLink("Visualizar");
    EXPECT_EQ(listed(d)[ordp], "PINT 999");
    d.clickLink("Reportes");  // a PINT now: reported as any other type
    // The count is 1 because the log was last cleared in the loop above, after the calls made for
    // PETE, PINT, PRES and XX99.
    EXPECT_EQ(Registry::instance().calls("wcccareportes").size(), 1u);
    // F5 reads the table again, where the folder is still ORDP 100: the change was made in the
    // grid's row alone.
    d.key(Key::F5);
    EXPECT_EQ(listed(d)[ordp], "ORDP 100");
    d.row(ordp).clickLink("Reportes");
    EXPECT_EQ(listed(d)[ordp], "ORDP 777");
    EXPECT_EQ(d.rows(), 14);
}

TEST_F(QueryTest, ElegirKeysAndMenuPads) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = loaded();
    // F4 in the type filter: the picker's answer, a blank too, is the filter;
    // the grid follows when the field is left.
    picked = "GESA";
    d.focus("Carpt").key(Key::F4);
    EXPECT_EQ(Registry::instance().calls("wselctipo").size(), 1u);
    EXPECT_EQ(Registry::instance().calls("wselctipo").front().in.front().str(), "");
    EXPECT_EQ(d.text("Carpt"), "GESA");
    // The answer is already in the field, but the grid keeps its 14 rows until the tab that
    // follows.
    EXPECT_EQ(d.rows(), 14);
    d.tab();
    EXPECT_EQ(listed(d).first(), "GESA 50");
    d.focus("Carpt");
    picked = "";
    // The button does the same as F4, and the blank it brings back replaces GESA instead of
    // counting as a cancelled pick.
    d.click("Elegir");
    EXPECT_EQ(d.text("Carpt"), "");
    d.tab();
    EXPECT_EQ(d.rows(), 14);
    // Elsewhere nothing is picked.
    clearLog();
    d.focus("Carpn").key(Key::F4);
    d.focusGrid().key(Key::F4);
    EXPECT_TRUE(d.menu("Elegir"));
    EXPECT_TRUE(calls().isEmpty());
    // F3, F6, F9 to F12, Enter in the grid, a double click and Confirmar
    // run nothing and keep the rows.
    addFolder({"AA01", 1, "NUEVA", 0});
    // AA01 1 was added behind the open grid as a probe: a key that reloaded would raise the count
    // from 14 to 15, as Renovar does further down.
    for (Key k : {Key::F3, Key::F6, Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k);
    d.focusGrid().enter();
    d.dblClick(2);
    EXPECT_TRUE(d.menu("confirm"));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(d.rows(), 14);
    // The pads and their entries, each running what it says.
    QStringList pads;
    for (const MenuPad& p : d.screen().menuPads()) {
        QStringList entries;
        for (const MenuEntry& e : p.entries) entries << e.caption;
        pads << p.caption + ": " + entries.join(", ");
    }
    EXPECT_EQ(pads,
              QStringList({"&Acciones: Confirmar, Cerrar, Renovar, Panel Id On/Off, Elegir",
                           "&Ver: Primero, Anterior, Siguiente, Ultimo", "A&yuda: Contenido"}));
    // Finds an entry by its caption and runs the command tied to it. A caption that is in no pad
    // gives false, which fails the check at the call.
    const auto run = [&](const QString& caption) {
        for (const MenuPad& p : d.screen().menuPads())
            for (const MenuEntry& e : p.entries)
                if (e.caption == caption) return d.menu(e.command);
        return false;
    };
    EXPECT_TRUE(run("Ultimo"));
    EXPECT_EQ(d.cursor(), 13);
    EXPECT_TRUE(run("Primero"));
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_TRUE(run("Panel Id On/Off"));
    EXPECT_TRUE(d.screen().programNameShown());
    EXPECT_EQ(d.text("Pgmname"), "Wwcarp");
    EXPECT_TRUE(run("Renovar"));
    EXPECT_EQ(d.rows(), 15);
    EXPECT_EQ(d.screen().caption(), "Consultas de Carpetas");
    // The buttons, left to right, with the tooltips START sets.
    QStringList buttons;
    // Hidden buttons are left out. The backslash, the angle bracket and the closing space in the
    // first tooltip are part of its text.
    for (const Button& b : d.screen().buttons())
        if (b.shown) buttons << b.name + " " + b.tooltip;
    EXPECT_EQ(buttons,
              QStringList({"Salir \\<Salir ", "Elegir Elegir carpeta -> F4",
                           "Renovar Refrescar Pantalla", "Ayuda Ayuda sobre este diálogo"}));
    EXPECT_EQ(d.list().linkPointer(), "cursor.ico");
    EXPECT_TRUE(run("Cerrar"));
    EXPECT_FALSE(d.open());
}

// Asks the database for its plan of W19202 and looks there for the index of the primary key, whose
// name contains autoindex_folder in SQLite and is folder_pkey in PostgreSQL; hence the two
// alternatives.
TEST_F(QueryTest, TheGridReadsThroughTheFoldersKey) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = loaded();
    // The values are the opening filters: no type, number 0, the pattern % for a blank
    // description, the bound as a date, and T, the code of Todas, four times.
    const QString text =
        planOf("W19202", {"''", "0", "'%'", "'2026-06-30'", "'T'", "'T'", "'T'", "'T'"},
               {"seqscan", "bitmapscan", "sort"});
    EXPECT_TRUE(text.contains("autoindex_folder", Qt::CaseInsensitive) ||
                text.contains("folder_pkey", Qt::CaseInsensitive))
        << text.toStdString();
    // SQLite names a temporary B-tree in the plan when it has to sort; without one, the rows come
    // out of the index already in order.
    EXPECT_FALSE(text.contains("TEMP B-TREE", Qt::CaseInsensitive)) << text.toStdString();
}

}  // namespace
}  // namespace vuk::folders::test

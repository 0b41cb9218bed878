// The agency console: the branch check, the load on demand, the events on
// an empty grid, the option walk and the operations of menu 2310.

#include "agency/parts.h"
#include "tests/agency/fixture.h"

namespace vuk::agency::test {
namespace {

class ConsoleTest : public vuk::test::Arranged<AgencyTest> {
  protected:
    // Customer 40 is the only one on file, and GESA 20 is the one folder with customer 0. The
    // name, "ab-12" and "s" are in lower case, so capitals in the grid prove a conversion. The
    // GEPR and CI02 folders show that the list keeps to one type.
    void arrange() override {
        addCustomer(40, "Juan perez");
        for (int i = 1; i <= 5; ++i)
            addFolder(
                {"GESA", i * 10, i == 2 ? 0 : 40, 8, 0, "ab-12", QString("REF%1").arg(i), "s"});
        // 499 and 500 must be listed after 50. Sorted as text, 499 would come before it.
        addFolder({"GESA", 499, 40});
        addFolder({"GESA", 500, 40});
        addFolder({"GEPR", 100, 40});
        addFolder({"GEPR", 130, 40});
        addFolder({"CI02", 10, 40});
    }
    // Opened and loaded by leaving the type box.
    Driver opened() {
        Driver d = Driver::launch("wgconsol");
        d.focus("Tip").tab();
        // What was logged while opening and loading is dropped, so a test reads only what its own
        // keys cause.
        clearLog();
        return d;
    }
};

TEST_F(ConsoleTest, AWorkstationWithoutABranchCannotOpenIt) {
    VUK_SKIP_WITHOUT_ENGINE();
    Session s = Context::instance().session();
    s.branch = 0;
    Context::instance().setSession(s);
    Driver d = Driver::launch("wgconsol");
    EXPECT_FALSE(d.open());
    EXPECT_EQ(errors(), QStringList{QString::fromUtf8(kLostBranch)});
    // No query ran: the grid's statement was never prepared.
    EXPECT_EQ(db->find("wgconsol"), nullptr);
}

TEST_F(ConsoleTest, ItLoadsOnDemandTheTypeFromTheNumber) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wgconsol");
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.text("Tip").trimmed(), "GESA");
    EXPECT_FALSE(d.field("Pgmname").visible);
    EXPECT_EQ(d.screen().buttons().size(), 15u);
    EXPECT_EQ(d.screen().button("Confirmar"), nullptr);
    // Nothing is typed: the type box already holds GESA and no starting number is given, so
    // leaving the box lists the type from its first folder.
    d.focus("Tip").tab();
    EXPECT_EQ(listed(d), QStringList({"GESA 10", "GESA 20", "GESA 30", "GESA 40", "GESA 50",
                                      "GESA 499", "GESA 500"}));
    // Names, agency numbers and payment marks in capitals.
    EXPECT_EQ(d.list().shownCell(0, 3).trimmed(), "JUAN PEREZ");
    EXPECT_EQ(d.list().shownCell(0, 5).trimmed(), "AB-12");
    EXPECT_EQ(d.list().shownCell(0, 6), "S");
    // Row 1 is GESA 20, whose customer 0 has no name to show.
    EXPECT_EQ(d.list().shownCell(1, 3).trimmed(), "");

    // Each keystroke is the filter at once: F5 reloads with what is typed.
    d.focus("Nro").type("Nro", "500").key(Key::F5);
    EXPECT_EQ(listed(d), QStringList({"GESA 500"}));
    d.type("Nro", "130");
    d.focus("Tip").type("Tip", "GEPR").tab();
    EXPECT_EQ(listed(d), QStringList({"GEPR 130"}));
    d.type("Tip", "GESD").tab();
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), QString::fromUtf8(kNoRows));
    // With no row left the fields of the current folder are emptied as well, so GEPR 130 doesn't
    // linger in them.
    EXPECT_EQ(d.text("CarpTipo").trimmed(), "");
    EXPECT_EQ(d.value("CarpNro").toInt(), 0);

    d.key(Key::F2);
    EXPECT_TRUE(d.field("Pgmname").visible);
}

TEST_F(ConsoleTest, OnAnEmptyGridEachEventSaysWhyOrStillCalls) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = opened();
    d.type("Tip", "GESD").tab();
    ASSERT_EQ(d.rows(), 0);
    const QString doc = QString::fromUtf8(kNoDocument), type = QString::fromUtf8(kNoType);
    // An empty error or call means that none is expected; Imprimir has neither. Agregar and Buscar
    // need no row, as they take the type from the filter, here GESD with number 0.
    struct Case {
        const char* command;
        QString error;
        QString call;
    } cases[] = {
        {"Modificar", doc, {}},
        {"Visualizar", type, {}},
        {"Eliminar", type, {}},
        {"Imprimir", {}, {}},
        {"Pagos", doc, {}},
        {"Observaciones", doc, {}},
        {"Explorar", doc, {}},
        {"Cuenta", doc, {}},
        {"historia", doc, {}},
        {"Agregar", {}, "pgvifurc(GESD|0|INS)"},
        {"Buscar", {}, "wgbuscar(GESD|0)"},
    };
    for (const Case& c : cases) {
        clearLog();
        // menu() is true for the refused commands too, so the errors and calls below are what tell
        // the outcomes apart.
        EXPECT_TRUE(d.menu(QString::fromLatin1(c.command))) << c.command;
        EXPECT_EQ(errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error}) << c.command;
        EXPECT_EQ(calls(), c.call.isEmpty() ? QStringList() : QStringList{c.call}) << c.command;
    }
}

TEST_F(ConsoleTest, TheWalkActsInRowOrderAndAFailedCheckEndsIt) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = opened();
    ASSERT_EQ(d.rows(), 7);
    // "1" and "6" answered Yes: one reload keeping the row, codes cleared.
    svc.boxAnswers = {kAnswerYes};
    // Row 0 is GESA 10 and row 2 is GESA 30. The one queued answer goes to the "6", since "1" asks
    // nothing; hence a single box.
    d.option(0, '1').option(2, '6').row(3).enter();
    EXPECT_EQ(calls(), QStringList({"pgvifurc(GESA|10|UPD)", "pgvifurc(GESA|30|DLT)"}));
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].title, "Consola de Gestoria");
    EXPECT_EQ(d.cursor(), 3);
    EXPECT_EQ(d.columnValues("Op").join(""), "");

    // An unknown code says so once and the walk goes on.
    clearLog();
    d.option(0, 'Z').option(1, '2').enter();
    EXPECT_EQ(errors(), QStringList{QString::fromUtf8(kUnknownOption)});
    EXPECT_EQ(calls(), QStringList({"pgvifurc(GESA|20|VER)"}));

    // A failing check keeps its code and the rows after it untouched; a
    // lower-case "x" is "X".
    clearLog();
    // For folder 20, which is row 1, pfixgestor now answers 1 in its last argument. Rows 3 and 4
    // come after it and are never reached, so only one call is logged.
    failing = {20};
    d.option(1, 'x').option(3, '3').option(4, 'X').enter();
    EXPECT_EQ(calls(), QStringList({"pfixgestor(GESA|20|N||0|0|0)"}));
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(d.cell(1, "Op"), "X");
    EXPECT_EQ(d.cell(3, "Op"), "3");
    EXPECT_EQ(d.cell(4, "Op"), "X");

    // "C" hands the customer, 0 included.
    clearLog();
    failing.clear();
    // The walk that broke off left X, 3 and X in these rows. Unless they are blanked, the next
    // Enter would find those codes again beside the "C".
    for (int r : {1, 3, 4}) d.option(r, ' ');
    d.option(1, 'C').enter();
    EXPECT_EQ(calls(), QStringList({"wctagest(0|GESA|20)"}));
}

TEST_F(ConsoleTest, TheOperationsOfMenu2310) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString notAllowed = QString::fromUtf8("Opción no permitida");
    // option is what wgmenu answers and flag what psitcli answers. Options 5, 10 and 30 need a
    // folder and do nothing, without a message, on an empty grid. Option 10 asks psitcli first:
    // "N" stops it with an error, "S" lets wgesfact follow. The N logged in both cases is what
    // psitcli was handed, not its answer.
    struct Case {
        int option;
        bool emptyGrid;
        QString flag;
        QStringList calls;  // after wgmenu
        QString error;
    } cases[] = {
        {0, false, "S", {}, notAllowed},
        {3, false, "S", {}, notAllowed},
        {1, true, "S", {"pgvifurc(GESA|0|VOL)"}, {}},
        {13, false, "S", {"pgvifurc(GESA|0|CNF)"}, {}},
        {2, true, "S", {"wgesahpre(GESA)"}, {}},
        {20, true, "S", {"wgescafp(GESA)"}, {}},
        {25, true, "S", {"wgescapr(GESA)"}, {}},
        {40, true, "S", {"wgeslstprv(GESA)"}, {}},
        {60, true, "S", {"wmantges(GESA)"}, {}},
        {5, true, "S", {}, {}},
        {10, true, "S", {}, {}},
        {30, true, "S", {}, {}},
        {5, false, "S", {"wgesncge(GESA|30)"}, {}},
        {7, false, "S", {"wgesncfc(GESA|30)"}, {}},
        {9, false, "S", {"wgesncre(GESA|30)"}, {}},
        {11, false, "S", {"wgescanc(GESA|30)"}, {}},
        {12, false, "S", {"wgescanr(GESA|30|7)"}, {}},
        {10, false, "N", {"psitcli(40||N)"}, "El Status de la Cuenta impide Facturar"},
        {10, false, "S", {"psitcli(40||N)", "wgesfact(GESA|30)"}, {}},
        {30, false, "S", {"tgesaut(GESA|30|REF3)"}, {}},
    };
    for (const Case& c : cases) {
        Driver d = opened();
        // 999 is above the highest number, 500, so the reload leaves no rows. Otherwise the
        // current row is GESA 30 with reference REF3, which the expected calls name.
        if (c.emptyGrid)
            d.type("Nro", "999").key(Key::F5);
        else
            d.row(2);
        // The fixture's intercepts read both members at the moment they are called, so setting
        // them any time before F3 is enough.
        option = c.option;
        flag = c.flag;
        clearLog();
        d.key(Key::F3);
        // The log shows arguments as handed in: the second is 0 although the intercept puts
        // c.option there.
        QStringList expected{"wgmenu(2310|0|7|MARIA)"};
        expected << c.calls;
        EXPECT_EQ(calls(), expected) << c.option;
        EXPECT_EQ(errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error}) << c.option;
        d.close();
    }
}

TEST_F(ConsoleTest, TheSearchReloadsFromTheFirstRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = opened();
    d.row(4);
    // The search answers through its own arguments. The list then starts at GEPR 120, which drops
    // folder 100, and the cursor moves from row 4 to the first.
    Registry::instance().intercept("wgbuscar", [](Args& a) {
        a[0] = Value(Text(4, u"GEPR"));
        a[1] = Value(120);
    });
    d.key(Key::F4);
    EXPECT_EQ(d.text("Tip").trimmed(), "GEPR");
    EXPECT_EQ(d.value("Nro").toInt(), 120);
    EXPECT_EQ(listed(d), QStringList({"GEPR 130"}));
    EXPECT_EQ(d.cursor(), 0);
}

}  // namespace
}  // namespace vuk::agency::test

// The folder report dialogs where the clerk's hands are: their real views,
// typed into with QTest, from the keyboard alone; the first refusal or the
// report called with its arguments.

#include "tests/support/widgets.h"

#include "tests/params/widgets.h"

namespace vuk::paramtest {
namespace {

using test::View;
using namespace ui;

// Drives the folder report dialogs through their widgets and compares what the report program was
// called with. One fixture records the programs and leaves each test to launch a dialog, walk it
// by focus and read the calls back. The other hands run a table: a title, the input to play, the
// refusal expected or "", and the call expected, program name first and then its arguments. A
// refusal goes with an empty call; both empty means that the input must start nothing. Focus
// matters throughout, because leaving a dialog's last field can itself issue the report.
class FolderDialogViews : public DialogWidgets {
  public:
    // Programs that must stay uncalled are recorded too, so that a test can assert an empty call
    // list, as it does for rcarpend when rcarpenh is the one issued.
    void SetUp() override {
        DialogWidgets::SetUp();
        for (const char* p : {"rcarpend", "rcarpenh", "pcaexeb", "pcarcum"}) record(p);
    }
};

// Ticking Op moves the request from rcarpend to rcarpenh. The arguments checked are the type, the
// date, the inclusion flag, two blanks and the output, SCR for the screen.
TEST_F(FolderDialogViews, PendingFoldersFromTheKeyboard) {
    Driver d = Driver::launch("wcarpend");
    View view = View::of(d.ptr());
    // Checked before Op is ticked, so that the later visibility can only come from the tick.
    EXPECT_FALSE(view.editor("HFch")->isVisible());
    // The click puts the focus in Tip; the keys that follow go to whichever editor holds it.
    view.click("Tip");
    view.keys("ci01");
    EXPECT_EQ(view.text("Tip"), "CI01");
    view.key(Qt::Key_Tab);
    // Fatal on purpose: with the focus elsewhere the Space below would act on another editor and
    // the later failures would mislead.
    ASSERT_EQ(view.focused(), view.editor("Op"));
    // Space ticks Histórico: the date and the inclusion box show.
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.text("Op"), "S");
    EXPECT_TRUE(view.editor("HFch")->isVisible());
    EXPECT_TRUE(view.editor("IncSFC")->isVisible());
    view.key(Qt::Key_Tab);
    // HFch was hidden a moment ago, so this also proves that a field just shown joins the Tab
    // order.
    ASSERT_EQ(view.focused(), view.editor("HFch"));
    view.retype("31/03/2026");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("IncSFC"));
    // One Space leaves N here, where one Space left S in Op: this box starts ticked.
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.text("IncSFC"), "N");
    // Enter out of the inclusion box issues the report to the screen.
    view.key(Qt::Key_Return);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(callsOf("rcarpenh").size(), 1);
    EXPECT_EQ(callsOf("rcarpenh")[0], (QStringList{"CI01", "31/03/2026", "N", "", "", "SCR"}));
    EXPECT_TRUE(callsOf("rcarpend").isEmpty());
}

// IncVta opens only when Opcion holds "A", and leaving IncLin with Tab issues the report. No
// button is pressed.
TEST_F(FolderDialogViews, ShippedFoldersChooseTheReportAndItsSwitches) {
    Driver d = Driver::launch("wcarcum");
    View view = View::of(d.ptr());
    EXPECT_FALSE(view.editor("IncVta")->isEnabled());
    view.click("CarpT");
    // Three Tabs lead from CarpT to Opcion; a field added between them changes this count.
    for (int i = 0; i < 3; ++i) view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("Opcion"));
    // The second entry, "Comprobantes asociados", chosen from the keyboard.
    view.key(Qt::Key_Down);
    EXPECT_EQ(d.text("Opcion"), "A");
    EXPECT_TRUE(view.editor("IncVta")->isEnabled());
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("IncVta"));
    // The only box ticked in this walk, hence one S followed by three N in the call. CEXP is never
    // typed, so the dialog supplies it.
    view.key(Qt::Key_Space);
    view.key(Qt::Key_Tab);
    view.key(Qt::Key_Tab);
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("IncLin"));
    view.key(Qt::Key_Tab);
    ASSERT_EQ(callsOf("pcaexeb").size(), 1);
    EXPECT_EQ(callsOf("pcaexeb")[0],
              (QStringList{"", "", "CEXP", "S", "N", "N", "N", "", "", "SCR"}));
}

// ---------------------------------------------------------------- the other five

class FolderDialogCases : public DialogWidgets {
  protected:
    // The SQL text doubles as the statement's name. DELETEs must answer kRow as well as INSERTs. A
    // failed ASSERT leaves only this helper, and the calling test carries on.
    void insert(const QString& sql, const std::vector<Value>& values) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(values);
        ASSERT_EQ(st.execute(), data::kRow) << st.lastError().toStdString();
    }
};

// The call carries the two dates, the type, the products flag, two blanks or the export's format,
// and the output: SCR, PRN or FIL.
TEST_F(FolderDialogCases, ClosedFoldersByPeriodAndType) {
    run("wcarcerr", {"pcarcerr", "wexpxls"},
        {
            {"the period opens on the month of 120 days back",
             [](test::View& v) {
                 // Counting 120 days back from 27/12/2026 gives 29/08/2026; the period starts on
                 // the last day of that month, 31/08.
                 EXPECT_EQ(v.text("DFch"), "31/08/2026");
                 EXPECT_EQ(v.text("HFch"), "27/12/2026");
                 v.press("Pantalla");
             },
             "",
             {"pcarcerr", "31/08/2026", "27/12/2026", "", "N", "", "", "SCR"}},
            {"a period and a type typed, the products ticked, printed",
             [](test::View& v) {
                 // Eight digits without separators are enough: 01092026 reaches the report as
                 // 01/09/2026.
                 v.fill("DFch", "01092026");
                 v.fill("HFch", "30092026");
                 v.fill("Tip", "ci01");
                 EXPECT_EQ(v.text("Tip"), "CI01");
                 v.tick("IncPro");
                 v.press("Impresora");
             },
             "",
             {"pcarcerr", "01/09/2026", "30/09/2026", "CI01", "S", "", "", "PRN"}},
            {"an end before the start, even to a file",
             [](test::View& v) {
                 // Only the end is typed: 01/08/2026 falls before the start of 31/08/2026 that the
                 // dialog proposed.
                 v.fill("HFch", "01082026");
                 v.press("Archivo");
             },
             "Verificar Período",
             {}},
            {"the picker's blank answer replaces the typed type",
             [](test::View& v) {
                 Registry::instance().intercept("wselctipo",
                                                [](Args& a) { a[0] = Value(Text(4)); });
                 v.fill("Tip", "ce01");
                 v.click("Tip");
                 v.key(Qt::Key_F4);
                 EXPECT_EQ(v.text("Tip"), "");
                 v.press("Excel");
             },
             "",
             {"pcarcerr", "31/08/2026", "27/12/2026", "", "N", "", "MSE", "FIL"}},
            {"Tab out of the products box issues to the screen",
             [](test::View& v) {
                 v.tick("IncPro");
                 v.key(Qt::Key_Tab);
             },
             "",
             {"pcarcerr", "31/08/2026", "27/12/2026", "", "S", "", "", "SCR"}},
        });
}

// The detail flag goes out before the currency, although the currency is filled first.
TEST_F(FolderDialogCases, ExportRefundsInTheTypedCurrency) {
    run("wcexprein", {"pcexprein", "wexpxls"},
        {
            {"a date, dollars and the detail, to Excel",
             [](test::View& v) {
                 EXPECT_EQ(v.text("DFch"), "01/01/2026");
                 v.fill("DFch", "01032026");
                 v.fill("Cod_mo", "2");
                 v.tick("Det");
                 v.press("Excel");
             },
             "",
             {"pcexprein", "01/03/2026", "S", "2", "", "MSE", "FIL"}},
            {"currency 0 stops before the file dialog",
             [](test::View& v) {
                 // Zero is refused, while 2 above and the untouched 1 below go through.
                 v.fill("Cod_mo", "0");
                 v.press("Archivo");
             },
             "Verificar moneda",
             {}},
            {"Tab out of the detail box issues to the screen",
             [](test::View& v) {
                 // Nothing else is filled, so this case also pins the defaults sent: 01/01/2026
                 // and currency 1.
                 v.tick("Det");
                 v.key(Qt::Key_Tab);
             },
             "",
             {"pcexprein", "01/01/2026", "S", "1", "", "", "SCR"}},
        });
}

// The dialog looks up its first type and its freight and insurance items in the tables, so both
// are emptied and filled with near misses around the rows it must find.
TEST_F(FolderDialogCases, ImportedGoodsShowStartsFindsAndTakeThePickedItems) {
    insert("DELETE FROM CARPTI", {});
    insert("DELETE FROM PRRUBR", {});
    // CE and CEXP sort before CIAA but must be passed over: the type found is the first that
    // begins with CI.
    for (const char* type : {"CE  ", "CEXP", "CIAA", "CIBB"})
        insert("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES (?, 'tipo')",
               {Value(Text(4, QString::fromLatin1(type)))});
    // Freight must come out as 4: code 2 is in mixed case, and 5 has the higher code though its
    // description sorts first. Insurance must be 8, since 6 starts with a space.
    const std::pair<int, const char*> items[] = {{2, "Flete interno"},
                                                 {4, "FLETE MARITIMO"},
                                                 {5, "FLETE AEREO"},
                                                 {6, " SEGURO"},
                                                 {8, "SEGUROS"}};
    for (const auto& [code, desc] : items)
        insert("INSERT INTO PRRUBR (CRubCod, CRubDesc, CRubSis) VALUES (?, ?, 'CEX')",
               {Value(code), Value(Text(30, QString::fromLatin1(desc)))});
    run("wmerimpp", {"pmerimpp", "wexpxls"},
        {
            {"what START found, a period typed, freight picked with F4",
             [](test::View& v) {
                 EXPECT_EQ(v.text("carpti"), "CIAA");
                 EXPECT_EQ(v.text("flete"), "4");
                 EXPECT_EQ(v.text("seguro"), "8");
                 Registry::instance().intercept("wselgimp", [](Args& a) {
                     EXPECT_EQ(a[0].toInt(), 4) << "handed the current code";
                     EXPECT_EQ(a[1].str(), "CEX");
                     a[0] = Value(Num(5));
                 });
                 v.fill("DFch", "01112026");
                 v.fill("HFch", "30112026");
                 v.click("flete");
                 v.key(Qt::Key_F4);
                 EXPECT_EQ(v.text("flete"), "5");
                 v.press("Pantalla");
             },
             "",
             {"pmerimpp", "01/11/2026", "30/11/2026", "CIAA", "5", "8", "", "", "SCR"}},
            {"the items typed, another type, printed",
             [](test::View& v) {
                 v.fill("carpti", "cibb");
                 v.fill("flete", "2");
                 // Not fill, which leaves the field, as the next case relies on: here that would
                 // issue the report to the screen before Impresora is pressed. The 0 goes out as
                 // typed.
                 v.click("seguro");
                 v.retype("0");
                 v.press("Impresora");
             },
             "",
             {"pmerimpp", "", "", "CIBB", "2", "0", "", "", "PRN"}},
            {"Tab out of the insurance item issues to the screen",
             [](test::View& v) { v.fill("seguro", "6"); },
             "",
             {"pmerimpp", "", "", "CIAA", "4", "6", "", "", "SCR"}},
            {"an end before the start",
             [](test::View& v) {
                 v.fill("DFch", "01112026");
                 v.fill("HFch", "31102026");
                 v.press("Pantalla");
             },
             "Verificar Período",
             {}},
        });
}

// Here the output comes before the name and format. The dialog proposes the whole of November
// 2026, which the cases keep unless they change it.
TEST_F(FolderDialogCases, TheReportByTypeChecksInOrderAndKeepsTheFile) {
    run("wvrextc", {"pvrextc", "wexpxls"},
        {
            {"the type typed in small letters, Tab issues to the screen",
             [](test::View& v) {
                 // Filling the type already issues the report, because fill tabs out of CarpTi;
                 // the check below runs after that.
                 v.fill("CarpTi", "ce");
                 EXPECT_EQ(v.text("CarpTi"), "CE");
             },
             "",
             {"pvrextc", "CE", "01/11/2026", "30/11/2026", "SCR", "", ""}},
            {"no type, no end: the type first",
             [](test::View& v) {
                 // CarpTi is still blank as well, so two refusals apply and the one for the type
                 // must win.
                 v.fill("HastaF", "");
                 v.press("Pantalla");
             },
             "Debe Indicarse Tipo de Comprobante",
             {}},
            {"the end rubbed out",
             [](test::View& v) {
                 // Clicked and retyped so that the focus stays in CarpTi; tabbing out would issue
                 // a report before the end date is cleared.
                 v.click("CarpTi");
                 v.retype("ce");
                 v.fill("HastaF", "");
                 EXPECT_EQ(v.text("HastaF"), "");
                 v.press("Impresora");
             },
             "Debe Indicarse la Fecha Final",
             {}},
            {"an end before the start",
             [](test::View& v) {
                 v.click("CarpTi");
                 v.retype("ce");
                 // One day short of the proposed start, 01/11/2026.
                 v.fill("HastaF", "31102026");
                 v.press("Archivo");
             },
             "La Fecha Final debe ser Igual o Posterior",
             {}},
            {"Excel titles its sheet",
             [](test::View& v) {
                 // The sheet title travels in the argument that holds the file name for Archivo.
                 v.click("CarpTi");
                 v.retype("ce01");
                 v.press("Excel");
             },
             "",
             {"pvrextc", "CE01", "01/11/2026", "30/11/2026", "FIL", "Reporte por Tipos", "MSE"}},
        });
    // A file, then the screen: the name and format chosen go along.
    record("pvrextc");
    Registry::instance().intercept("wexpxls", [](Args& a) {
        a[0] = Value(Text(40, QStringLiteral("carpetas")));
        a[1] = Value(Text(3, QStringLiteral("XLS")));
    });
    // Emptied so that the count of two below covers this launch alone.
    Registry::instance().clearLog();
    Driver d = Driver::launch("wvrextc");
    View view = View::of(d.ptr());
    view.click("CarpTi");
    view.retype("ce");
    // The order matters: Archivo obtains the name and format, and only a later Pantalla on the
    // same dialog can show that they are kept.
    view.press("Archivo");
    view.press("Pantalla");
    ASSERT_EQ(callsOf("pvrextc").size(), 2);
    // mid(3) skips the type and the two dates, leaving output, name and format.
    EXPECT_EQ(callsOf("pvrextc")[0].mid(3), (QStringList{"FIL", "carpetas", "XLS"}));
    EXPECT_EQ(callsOf("pvrextc")[1].mid(3), (QStringList{"SCR", "carpetas", "XLS"}));
}

// The date is checked before the folder key, and the key needs both its halves. Enter out of
// carpnr issues the report.
TEST_F(FolderDialogCases, AFoldersSalesNeedADateAndAKey) {
    run("wmovvcarpe", {"pmovvcarpeta", "wexpxls"},
        {
            {"the date rubbed out comes first",
             [](test::View& v) {
                 // The key is blank too, yet the message must be the one about the date.
                 v.fill("HastaF", "");
                 v.press("Pantalla");
             },
             "La Fecha no puede ser nula",
             {}},
            {"a type without a number",
             [](test::View& v) {
                 v.fill("carpti", "ce01");
                 v.press("Excel");
             },
             "Verificar Carpeta",
             {}},
            {"a number without a type",
             [](test::View& v) {
                 v.fill("carpnr", "7");
                 v.press("Pantalla");
             },
             "Verificar Carpeta",
             {}},
            {"the key typed, a date, Enter out of the number",
             [](test::View& v) {
                 v.fill("HastaF", "30112026");
                 v.fill("carpti", "ce01");
                 // Clicked and retyped, so that the Enter below is what leaves the number.
                 v.click("carpnr");
                 v.retype("7");
                 v.key(Qt::Key_Return);
             },
             "",
             {"pmovvcarpeta", "30/11/2026", "CE01", "7", "", "", "SCR"}},
            {"Shift+Tab out of the number starts nothing",
             [](test::View& v) {
                 // The same complete key as above: only the direction of leaving differs, so a
                 // call here would mean that going back issues the report.
                 v.fill("carpti", "ce01");
                 v.click("carpnr");
                 v.retype("7");
                 v.key(Qt::Key_Backtab);
             },
             "",
             {}},
        });
}

}  // namespace
}  // namespace vuk::paramtest

// An import folder's life from the main menu, with the keyboard: added as a
// draft, tied to a purchase order, given a purchase invoice, explored,
// printed and closed. Only the purchase invoice screen, built by another
// subsystem, is stood in for.

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

class FlowTest : public FoldersTest {};

TEST_F(FlowTest, AnImportFolderFromDraftToClosed) {
    VUK_SKIP_WITHOUT_ENGINE();
    asSupervisor();  // every option of menu 976
    for (const char* t : {"CE01", "CI02", "CI05"}) addType(t);
    addSupplier(77, "PROVEEDOR SETENTA Y SIETE");
    addDocument("ORDC", 1, 77, 0, "1500.00");

    // The menu offers the console, which opens on the first import type.
    bool offered = false;
    for (const app::Menu& m : app::menuTree(*db, 1))
        for (const app::MenuOption& o : m.options)
            offered |= m.code == 700 && o.option == 1 && o.program == "wcimp" &&
                       m.name == "Carpetas" && o.name == "Carpetas de Importación";
    EXPECT_TRUE(offered);
    ASSERT_EQ(app::startProgram(*db, 1, "wcimp"), app::StartResult::Started);
    Driver d = Driver::of("wcimp");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("CarpT"), "CI02");
    d.focus("Stat").type("Stat", "Borrador").tab();
    EXPECT_EQ(d.rows(), 0);

    // F6: a new folder, listed among the drafts.
    host.script("tcimp", [](Driver& r) {
        r.tab();
        r.type("CarpDes1", "TELAS DE ALGODON").tab();
        r.type("CarpDepo", "1").tab();
        r.act("AltC");
        r.close();
    });
    d.key(Key::F6);
    ASSERT_EQ(listed(d), QStringList({"CI02 1"}));
    EXPECT_EQ(d.cell(0, "CarpDes1"), "TELAS DE ALGODON");

    // F3, option 1: the purchase order; the folder leaves the drafts.
    choose(1);
    host.script("pcarpdocu", [](Driver& p) {
        ASSERT_EQ(p.rows(), 1);
        p.enter();
    });
    d.key(Key::F3);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(d.rows(), 0);
    d.focus("Stat").type("Stat", "Pendiente").tab();
    ASSERT_EQ(listed(d), QStringList({"CI02 1"}));
    EXPECT_EQ(d.cell(0, "CarpDTipo") + " " + d.cell(0, "CarpDNro") + " " + d.cell(0, "CarpDCuent"),
              "ORDC 1 77");

    // Option 2: the purchase invoice screen with the order and its supplier.
    choose(2);
    Registry::instance().intercept("tcfactu", [this](Args& a) {
        QStringList in;
        for (const Value& v : a) in << v.str();
        EXPECT_EQ(in, QStringList({"", "0", "77", "ORDC", "1", "CI02", "1"}));
        addDocument("FC", 31, 77, 0, "900.00", a[5].str(), int(a[6].toInt()));
    });
    d.key(Key::F3);

    // "E": the invoice under the folder; "R": on paper.
    host.script("pexpcarp", [](Driver& e) {
        EXPECT_EQ(e.columnValues("CDocuTip"), QStringList({"ORDC", "FC"}));
        e.close();
    });
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = "SCR"; });
    QString printed;
    setPreviewHook([&](Preview& p) { printed = p.report().pageTexts(60).front().join('\n'); });
    d.option(0, 'E').enter();
    EXPECT_TRUE(printed.isEmpty());
    d.option(0, 'r').enter();
    EXPECT_TRUE(printed.contains("FC             31 PROVEEDOR SETENTA Y SIETE"))
        << printed.toStdString();

    // Option 6: closed, and listed among the closed ones.
    choose(6);
    d.key(Key::F3);
    EXPECT_EQ(d.rows(), 0);
    d.focus("Stat").type("Stat", "Cerrada").tab();
    EXPECT_EQ(listed(d), QStringList({"CI02 1"}));
    EXPECT_EQ(
        scalar("SELECT count(*) FROM AUDITO WHERE AudiTexto = 'Cierre T de la carpeta CI02 1'"),
        "1");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

}  // namespace
}  // namespace vuk::folders::test

namespace vuk::folders::test {
namespace {

// Whether menu 700 offers the program under that option and caption.
bool offered(data::Database& db, int option, const char* caption, const char* program) {
    for (const app::Menu& m : app::menuTree(db, 1))
        for (const app::MenuOption& o : m.options)
            if (m.code == 700 && o.option == option && o.program == program &&
                o.name == QString::fromUtf8(caption))
                return true;
    return false;
}

TEST_F(FlowTest, TheFolderQueryFromTheMenuWithTheKeyboardAndItsLinks) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* t : {"CE01", "CI02", "GESA"}) addType(t);
    addSupplier(77, "PROVEEDOR SETENTA Y SIETE");
    addFolder({"CI02", 5, "TELAS", 0, 1, "ORDC", 3, 77});
    addFolder({"CE01", 3, "VINOS", 1});
    addFolder({"GESA", 4, "POLIZA", 0});
    addDocument("FC", 20, 77, 0, "800.00", "CI02", 5);
    // Built by the agency issue: stood in for.
    Registry::instance().intercept("pgvifurc", [](Args&) {});
    EXPECT_TRUE(offered(*db, 3, "Consulta de Carpetas", "wwcarp"));
    ASSERT_EQ(app::startProgram(*db, 1, "wwcarp"), app::StartResult::Started);
    Driver d = Driver::of("wwcarp");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), 0);
    // Leaving the type filter loads; the clerk narrows to the import folders.
    d.tab();
    EXPECT_EQ(listed(d), QStringList({"CE01 3", "CI02 5", "GESA 4"}));
    host.script("wselctipo", [](Driver& p) {
        p.row(1);
        p.enter();
    });
    d.focus("Carpt").key(Key::F4).tab();
    EXPECT_EQ(listed(d), QStringList({"CI02 5", "GESA 4"}));
    d.focus("Fch1").type("Fch1", "28/12/26").tab().tab();
    EXPECT_EQ(d.rows(), 0);
    d.focus("Fch1").type("Fch1", "").tab();
    // The pads move and reload.
    EXPECT_TRUE(d.menu("first"));
    EXPECT_EQ(d.cursor(), 0);
    // Each link opens the program of the row's family.
    host.script("wvercimp", [](Driver& v) {
        EXPECT_EQ(v.text("Nom_acreed"), "PROVEEDOR SETENTA Y SIETE");
        v.close();
    });
    host.script("pexpcarp", [](Driver& e) {
        EXPECT_EQ(e.columnValues("CDocuTip"), QStringList({"ORDC", "FC"}));
        e.close();
    });
    host.script("wverrubc", [](Driver& g) {
        EXPECT_EQ(g.text("FTipo"), "CI02");
        g.close();
    });
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = "SCR"; });
    QString printed;
    setPreviewHook([&](Preview& p) { printed = p.report().pageTexts(60).front().join('\n'); });
    for (const char* link : {"Visualizar", "Explorar", "Gastos o Rubros", "Reportes"})
        EXPECT_TRUE(d.clickLink(link));
    EXPECT_EQ(host.shown,
              (std::vector<QString>{"wwcarp", "wselctipo", "wvercimp", "pexpcarp", "wverrubc"}));
    EXPECT_TRUE(printed.contains("Carpeta de Importación CI02 5")) << printed.toStdString();
    d.row(1).clickLink("Visualizar");
    EXPECT_EQ(Registry::instance().calls("pgvifurc").size(), 1u);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    d.key(Key::Esc);
    EXPECT_FALSE(d.open());
}

TEST_F(FlowTest, ACostCentreListedAddedEditedPrintedAndItsImputationAudited) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* t : {"AB", "CD"}) addType(t);
    addFolder({"CD", 1, "OTRO", 0});
    EXPECT_TRUE(offered(*db, 4, "Centros de Costo", "wcarpet"));
    ASSERT_EQ(app::startProgram(*db, 1, "wcarpet"), app::StartResult::Started);
    Driver d = Driver::of("wcarpet");
    ASSERT_TRUE(d.open());
    // F4 in the type: the picker's type, listed when the field is left.
    host.script("wselctipo", [](Driver& p) { p.row(0).enter(); });
    d.focus("CarpT").key(Key::F4).tab();
    EXPECT_EQ(d.text("CarpT"), "AB");
    EXPECT_EQ(d.rows(), 0);
    // F6: a folder of the type, numbered 1.
    host.script("pnuevacarpeta", [](Driver& p) { p.type("CarpDes1", "publicidad").tab(); });
    d.key(Key::F6);
    ASSERT_EQ(d.columnValues("CarpNro"), QStringList{"1"});
    EXPECT_EQ(d.cell(0, "CarpDes1"), "PUBLICIDAD");
    // Editar: its record screen.
    host.script("tcarpet", [](Driver& r) {
        r.type("CarpDes1", "PUBLICIDAD Y PROPAGANDA").tab();
        r.record().confirm();
        r.close();
    });
    d.click("Editar");
    EXPECT_EQ(d.cell(0, "CarpDes1"), "PUBLICIDAD Y PROPAGANDA");
    // F3: on paper.
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = "SCR"; });
    QString printed;
    setPreviewHook([&](Preview& p) { printed = p.report().pageTexts(60).front().join('\n'); });
    d.key(Key::F3);
    EXPECT_TRUE(printed.contains("Centro de Costo AB 1")) << printed.toStdString();
    // Imputacion: changed to 35, and the audit log of the user shows it.
    host.script("tcarpimpu", [](Driver& r) {
        r.type("Carpimputa", "35").tab();
        r.record().confirm();
        r.close();
    });
    d.click("Imputacion");
    host.script("waudito", [](Driver& a) {
        EXPECT_EQ(a.columnValues("AudiTexto"),
                  QStringList{"La imputación de AB           1 -    0.00 por   35.00"});
        a.close();
    });
    call("waudito", {Value(Num(session().user))});
    d.key(Key::F5);
    EXPECT_EQ(d.cell(0, "Carpimputa"), "35.00");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

}  // namespace
}  // namespace vuk::folders::test

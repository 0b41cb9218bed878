// An import folder's life from the main menu, with the keyboard: added as a
// draft, tied to a purchase order, given a purchase invoice, explored,
// printed and closed. Only the purchase invoice screen, built by another
// subsystem, is stood in for.

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/output/report.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

class FlowTest : public FoldersTest {
  protected:
    void TearDown() override {
        setPreviewHook({});
        FoldersTest::TearDown();
    }
    // The operations menu answers the option with that number.
    void choose(int wanted) {
        host.script("wjmenu", [wanted](Driver& d) {
            for (int r = 0; r < d.rows(); ++r)
                if (d.cell(r, "MenuOpt") == QString::number(wanted)) d.row(r).enter();
        });
    }
};

TEST_F(FlowTest, AnImportFolderFromDraftToClosed) {
    VUK_SKIP_WITHOUT_ENGINE();
    Session s = session();
    s.user = 1;  // the supervisor holds every option of menu 976
    Context::instance().setSession(s);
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

// An export folder's life from the main menu, with the keyboard: its type
// added, the folder added, its order entered, its shipment confirmed, its
// cost assigned, closed and printed. Only the order entry, which its own
// screen tests, is stood in for.

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/output/report.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

class ExportFlowTest : public FoldersTest {};

TEST_F(ExportFlowTest, AnExportFolderFromPendingToClosed) {
    VUK_SKIP_WITHOUT_ENGINE();
    asSupervisor();  // every option of menu 977
    addSupplier(77, "PROVEEDOR SETENTA Y SIETE");
    QStringList offered;
    for (const app::Menu& m : app::menuTree(*db, 1))
        for (const app::MenuOption& o : m.options)
            if (m.code == 700) offered << QString::number(o.option) + " " + o.program;
    EXPECT_TRUE(offered.contains("2 wcexp")) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains("5 wtracart")) << offered.join(", ").toStdString();

    // The type, from its list.
    ASSERT_EQ(app::startProgram(*db, 1, "wtracart"), app::StartResult::Started);
    Driver types = Driver::of("wtracart");
    host.script("tcarpti", [](Driver& r) {
        r.type("CarpTipo", "cexp").tab().type("CarpTipoDe", "exportaciones").click("Confirmar");
        r.close();
    });
    types.key(Key::F6);
    EXPECT_EQ(types.columnValues("CarpTipo"), QStringList({"CEXP"}));
    types.close();

    // The console opens on it; F6 adds a folder, listed as pending.
    ASSERT_EQ(app::startProgram(*db, 1, "wcexp"), app::StartResult::Started);
    Driver d = Driver::of("wcexp");
    EXPECT_EQ(d.text("CarpT"), "CEXP");
    host.script("tcexp", [](Driver& r) {
        r.tab();
        r.type("CarpDes1", "vinos tintos").tab();
        r.act("AltC");
        r.close();
    });
    d.key(Key::F6);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_EQ(listed(d), QStringList({"CEXP 1"}));
    EXPECT_EQ(d.cell(0, "CarpDes1"), "VINOS TINTOS");

    // Item 1: the order, drawn for the branch and the day, with the folder.
    choose(1);
    Registry::instance().intercept("tpedabr", [this](Args& a) {
        EXPECT_EQ(a[0].toInt(), 1);
        EXPECT_EQ(a[1].date(), kToday);
        EXPECT_GT(a[2].toInt(), 0);
        EXPECT_EQ(a[3].str() + " " + a[4].str(), "CEXP 1");
        exec(
            "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
            "Por_iva, DocuBoniLi, DocuORDEN) VALUES ('PEDI', 12, 1, 5, 10, 30, 0, 0, 0)");
        exec(
            "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
            "Por_iva, DocuBoniLi, DocuORDEN) VALUES ('PEDI', 12, 2, 6, 10, 10, 0, 0, 0)");
        exec(
            "UPDATE FOLDER SET CarpDTipo = 'PEDI', CarpDNro = 12, CarpDCuent = 5 WHERE "
            "CarpTipo = 'CEXP' AND CarpNro = 1");
    });
    d.key(Key::F3);
    EXPECT_EQ(d.cell(0, "CarpDNro"), "12");
    // A second order is refused by the console.
    d.key(Key::F3);
    EXPECT_EQ(boxes().value(0),
              QString(kCompany) + ": La carpeta seleccionada ya tiene un PEDI asociado");

    // A purchase invoice of the folder, then item 6: shipped.
    addDocument("FC", 31, 77, 0, "100.00", "CEXP", 1);
    choose(6);
    d.key(Key::F3);
    EXPECT_EQ(d.rows(), 0);
    d.focus("Stat").type("Stat", "Embarcada").tab();
    ASSERT_EQ(listed(d), QStringList({"CEXP 1"}));

    // "*": the cost over the order's products by their amounts.
    d.option(0, '*').enter();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(Num::parse(scalar("SELECT CExpCosto FROM CEXPRO WHERE Cod_prod = 5"), 2)->toString(),
              "75.00");
    EXPECT_EQ(Num::parse(scalar("SELECT CExpCosto FROM CEXPRO WHERE Cod_prod = 6"), 2)->toString(),
              "25.00");

    // Item 7: the result shown, then closed.
    clearLog();
    choose(7);
    d.key(Key::F3);
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_TRUE(svc.boxes[0].text.contains("Resultado: 300.00")) << svc.boxes[0].text.toStdString();
    EXPECT_EQ(d.rows(), 0);
    d.focus("Stat").type("Stat", "Cerrada").tab();
    EXPECT_EQ(listed(d), QStringList({"CEXP 1"}));

    // Imprimir: on screen.
    Registry::instance().intercept("wmedio", [](Args& a) {
        EXPECT_EQ(a[0].str(), "Carpeta de Exportación");
        a[2] = "SCR";
    });
    QString printed;
    setPreviewHook([&](Preview& p) { printed = p.report().pageTexts(80).front().join('\n'); });
    d.click("Imprimir");
    EXPECT_TRUE(printed.contains("Resultado")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("PROVEEDOR SETENTA Y SIETE")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Cantidad 10.0000")) << printed.toStdString();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

}  // namespace
}  // namespace vuk::folders::test

// The folder programs with screens: the folder's record screen, its expense
// items, the purchase orders to link, the explorer and the report; and the
// pickers of folder types, expense items and suppliers.

#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

// The tests set a script for a program and then call it; checks inside the script run while its
// screen is open, and those after the call see what was stored. CI02 5 is linked to order ORDC 3
// of supplier 77, but fill adds no such document, so a test that needs the order adds it.
class ScreensTest : public FoldersTest {
  protected:
    void fill() override {
        for (const char* t : {"CE01", "CI02", "CI05"}) addType(t);
        addSupplier(77, "PROVEEDOR SETENTA Y SIETE");
        addSupplier(88, "OCHENTA Y OCHO");
        addFolder({"CI02", 5, "PRIMERA", 0, 1, "ORDC", 3, 77});
        addFolder({"CE01", 3, "EXPORTA", 0});
    }
};

// CI02 comes up as the type although CE01 sorts before it, since CE01 is not an import type. The
// number stays 0 until the record is confirmed and then becomes the next of its type: 1 for CI05,
// which has no folder yet, and 6 for CI02 after folder 5.
TEST_F(ScreensTest, ANewFolderTakesTheFirstImportTypeAndTheNextNumber) {
    VUK_SKIP_WITHOUT_ENGINE();
    host.script("tcimp", [&](Driver& d) {
        EXPECT_EQ(d.screen().mode(), "INS");
        EXPECT_EQ(d.text("CarpTipo"), "CI02");
        EXPECT_EQ(d.text("CarpNro"), "0");
        EXPECT_EQ(d.text("EstadoTx"), "Borrador");
        EXPECT_EQ(d.value("CarpFch1").date(), kToday);
        d.type("CarpTipo", "ce01").tab();
        EXPECT_EQ(errors(), QStringList({"Solo Carpetas de Importación"}));
        d.type("CarpTipo", "CI05").tab();
        d.type("CarpDes1", "maquinas de coser").tab();
        d.type("CarpDepo", "1").tab();
        EXPECT_EQ(d.text("Des_deposi"), "DEPOSITO CENTRAL");
        d.record().confirm();
        EXPECT_EQ(d.text("CarpNro"), "1");
        d.close();
    });
    // A blank type and number 0 open the screen for a new folder; after the call the two values
    // hold the key it was given.
    Value tipo = Value(Text(4)), nro = Value(0);
    ASSERT_TRUE(call("tcimp", {tipo, nro}));
    EXPECT_EQ(tipo.str() + " " + nro.str(), "CI05 1");
    EXPECT_EQ(statusOf("CI05", 1), "-2");
    EXPECT_EQ(columnOf("CarpDes1", "CI05", 1), "MAQUINAS DE COSER");
    EXPECT_EQ(columnOf("CarpDepo", "CI05", 1), "1");
    // Compared by its beginning, so a time of day after the date does not matter.
    EXPECT_TRUE(columnOf("CarpFch1", "CI05", 1).startsWith("2026-12-27"));
    EXPECT_FALSE(db->inTransaction());
    // The next one of the same type follows.
    clearLog();
    host.script("tcimp", [&](Driver& d) {
        d.type("CarpTipo", "CI02").tab();
        d.type("CarpDes1", "OTRA").tab();
        d.record().confirm();
        d.close();
    });
    // Both values still hold CI05 1 from the first call; left so, they would name an existing
    // folder instead of asking for a new one.
    tipo = Value(Text(4));
    nro = Value(0);
    call("tcimp", {tipo, nro});
    EXPECT_EQ(tipo.str() + " " + nro.str(), "CI02 6");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(ScreensTest, AFolderIsEditedButNeverItsTypeNumberOrStatus) {
    VUK_SKIP_WITHOUT_ENGINE();
    host.script("tcimp", [&](Driver& d) {
        EXPECT_EQ(d.screen().mode(), "UPD");
        EXPECT_EQ(d.text("CarpDes1"), "PRIMERA");
        EXPECT_EQ(d.text("EstadoTx"), "Pendiente");
        EXPECT_EQ(d.text("Nom_acreed"), "PROVEEDOR SETENTA Y SIETE");
        // Typed through the screen and not the driver, to get the answer: false means that the
        // field takes no input.
        EXPECT_FALSE(d.screen().type("CarpTipo", "CI05"));
        EXPECT_FALSE(d.screen().type("CarpStat", "2"));
        d.type("CarpDes1", "PRIMERA CAMBIADA").tab();
        d.type("CarpDepo", "9").tab();
        EXPECT_EQ(errors(), QStringList({"No existe \"Depósito\".."}));
        // Depot 9 is looked up and not found, while 0 passes and lets the record be confirmed.
        d.type("CarpDepo", "0").tab();
        d.record().confirm();
        d.close();
    });
    call("tcimp", {Value(Text(4, u"CI02")), Value(5)});
    EXPECT_EQ(columnOf("CarpDes1", "CI02", 5), "PRIMERA CAMBIADA");
    EXPECT_EQ(statusOf("CI02", 5), "0");
    EXPECT_EQ(columnOf("CarpDNro", "CI02", 5), "3");
    // Not an import folder: refused before it opens.
    clearLog();
    // Turns true if the screen opens, since the script runs just then; this tells a refusal before
    // opening from one inside the screen.
    bool ran = false;
    host.script("tcimp", [&](Driver&) { ran = true; });
    call("tcimp", {Value(Text(4, u"CE01")), Value(3)});
    EXPECT_FALSE(ran);
    EXPECT_EQ(errors(), QStringList({"Solo Carpetas de Importación"}));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(ScreensTest, DeletingFromTheRecordScreenKeepsTheFoldersRules) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The folder gets two kinds of dependents: this expense item, which is deleted along with it,
    // and a purchase document, which prevents the deletion.
    exec(
        "INSERT INTO CARRUB (CarpTipo, CarpNro, CRubSis, CRubCod, CRubImpo, CRubMone) VALUES "
        "('CI02', 5, 'CEX', 4, 100, 2)");
    addDocument("FC", 15, 77, 0, "300.00", "CI02", 5);
    svc.boxAnswers = {kAnswerYes, kAnswerYes};
    host.script("tcimp", [&](Driver& d) {
        d.click("Eliminar");
        EXPECT_EQ(errors(),
                  QStringList({"Eliminación no válida, hay información en Documentos de Compra"}));
        // The document goes while the screen stays open, so the second click has to look at the
        // table again and not rely on the first result.
        exec("DELETE FROM CDOCUM WHERE CDocuTip = 'FC'");
        d.click("Eliminar");
        d.close();
    });
    call("tcimp", {Value(Text(4, u"CI02")), Value(5)});
    EXPECT_EQ(statusOf("CI02", 5), "<none>");
    EXPECT_EQ(scalar("SELECT count(*) FROM CARRUB"), "0");
}

TEST_F(ScreensTest, TheExpenseItemsOfAFolderByKind) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Item 4 is of the kind CEX, 8 of VEN and 6 of a blank kind. Called for CEX, the screen
    // refuses 8 and accepts 6, and the picker lists 4 and 6: a blank kind goes with the kind asked
    // for.
    exec(
        "INSERT INTO PRRUBR (CRubCod, CRubDesc, CRubSis) VALUES (4, 'FLETE MARITIMO', 'CEX'), "
        "(6, 'SEGURO', ''), (8, 'COMISION VENTAS', 'VEN')");
    std::vector<QString> pickerSaw;
    // Set before tcarprub starts, because F4 opens the picker from within that screen. Rows count
    // from 0, so cursor 1 is the second row, the one with the 6 typed into the field.
    host.script("wselgimp", [&](Driver& d) {
        for (int r = 0; r < d.rows(); ++r) pickerSaw.push_back(d.cell(r, "CRubCod"));
        EXPECT_EQ(d.cursor(), 1) << "opens on the code it is handed";
        d.enter();
    });
    host.script("tcarprub", [&](Driver& d) {
        EXPECT_EQ(d.text("CarpDes1"), "PRIMERA");
        d.type("CRubCod", "8").tab();
        EXPECT_EQ(errors(), QStringList({"No existe \"Gasto\".."}));
        d.type("CRubCod", "6");
        d.key(Key::F4);
        EXPECT_EQ(d.text("CRubCod"), "6");
        d.tab();
        EXPECT_EQ(d.text("CRubDesc"), "SEGURO");
        d.type("CRubImpo", "1250.50").tab();
        d.type("CRubMone", "2").tab();
        d.close();
        d.close();
    });
    call("tcarprub", {Value(Text(4, u"CI02")), Value(5), "CEX"});
    EXPECT_EQ(pickerSaw, (std::vector<QString>{"4", "6"}));
    EXPECT_EQ(scalar("SELECT CRubCod FROM CARRUB WHERE CarpTipo = 'CI02' AND CarpNro = 5 AND "
                     "CRubSis = 'CEX'"),
              "6");
    // Compared as numbers, so it does not matter how many trailing zeros the database writes.
    EXPECT_EQ(Num::parse(scalar("SELECT CRubImpo FROM CARRUB")), Num::parse(u"1250.50"));
    EXPECT_EQ(scalar("SELECT CRubMone FROM CARRUB"), "2");
}

TEST_F(ScreensTest, ThePurchaseOrdersOfNoFolderAndTheLink) {
    VUK_SKIP_WITHOUT_ENGINE();
    addFolder({"CI02", 6, "BORRADOR", -2});
    // Of the five documents, 1 and 2 belong in the list. ORDC001 shows that a type counts as an
    // order by how it begins, and its status 1 that an order need not be at 0.
    addDocument("ORDC", 1, 77, 0, "1500.00");
    addDocument("ORDC001", 2, 88, 1, "200.00");
    addDocument("ORDC", 3, 77, 0, "10.00", "CI02", 5);  // another folder's
    addDocument("ORDC", 4, 77, -1, "10.00");            // not confirmed
    addDocument("FC", 9, 77, 0, "10.00");               // not an order
    host.script("pcarpdocu", [&](Driver& d) {
        EXPECT_EQ(d.text("FTipo") + " " + d.text("FNro"), "CI02 6");
        QStringList rows;
        for (int r = 0; r < d.rows(); ++r)
            rows << d.cell(r, "CDocuTip") + " " + d.cell(r, "CDocuNro") + " " +
                        d.cell(r, "Nom_acreed");
        EXPECT_EQ(rows,
                  QStringList({"ORDC 1 PROVEEDOR SETENTA Y SIETE", "ORDC001 2 OCHENTA Y OCHO"}));
        d.row(1).enter();
        EXPECT_FALSE(d.open());
    });
    call("pcarpdocu", {Value(Text(4, u"CI02")), Value(6)});
    // Linking turns the draft, at -2, into a folder with status 0 and puts the order's type,
    // number and supplier into it.
    EXPECT_EQ(statusOf("CI02", 6), "0");
    EXPECT_EQ(columnOf("CarpDTipo", "CI02", 6) + " " + columnOf("CarpDNro", "CI02", 6) + " " +
                  columnOf("CarpDCuent", "CI02", 6),
              "ORDC001 2 88");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();

    // Taken by another folder meanwhile: said, and the list read again.
    addFolder({"CI02", 7, "OTRO BORRADOR", -2});
    host.script("pcarpdocu", [&](Driver& d) {
        ASSERT_EQ(d.rows(), 1);
        // The table is changed after the list was read, as another user might do it. The program
        // has to check the order again when Enter picks it; otherwise the order would end up under
        // two folders.
        exec("UPDATE CDOCUM SET CarpTipo = 'CI05', CarpNro = 1 WHERE CDocuNro = 1");
        d.enter();
        EXPECT_EQ(errors(), QStringList({"La orden de compra ya está asociada a una carpeta"}));
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.rows(), 0);
        d.close();
    });
    call("pcarpdocu", {Value(Text(4, u"CI02")), Value(7)});
    EXPECT_EQ(statusOf("CI02", 7), "-2");
}

TEST_F(ScreensTest, TheExplorerListsTheLinkedOrderAndTheFoldersDocuments) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (91, 'PRUEBA', 'P$')");
    // This order is tied to the folder twice, by the link stored in CI02 5 and by its own folder
    // columns, and must still be listed once, first and marked Vinculado. FC 21 is listed too: a
    // negative status does not exclude a document here.
    addDocument("ORDC", 3, 77, 0, "1500.00", "CI02", 5);
    addDocument("FC", 20, 77, 0, "800.00", "CI02", 5, 91);
    addDocument("FC", 21, 88, -1, "100.00", "CI02", 5);
    addDocument("FC", 22, 88, 0, "50.00", "CI02", 6);  // another folder's
    host.script("pexpcarp", [&](Driver& d) {
        EXPECT_EQ(d.text("FDes"), "PRIMERA");
        QStringList rows;
        for (int r = 0; r < d.rows(); ++r)
            rows << QStringList({d.cell(r, "Rel"), d.cell(r, "CDocuTip"), d.cell(r, "CDocuNro"),
                                 d.cell(r, "Nom_acreed"), d.cell(r, "Simbolo_mo"),
                                 d.cell(r, "CDocuTotal"), d.cell(r, "CDocuStatu")})
                        .join('|');
        EXPECT_EQ(rows, QStringList({"Vinculado|ORDC|3|PROVEEDOR SETENTA Y SIETE|$|1500.00|0",
                                     "|FC|20|PROVEEDOR SETENTA Y SIETE|P$|800.00|0",
                                     "|FC|21|OCHENTA Y OCHO|$|100.00|-1"}));
        d.close();
    });
    call("pexpcarp", {Value(Text(4, u"CI02")), Value(5)});
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(ScreensTest, TheReportGoesWhereTheDestinationDialogSays) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (91, 'PRUEBA', 'P$')");
    exec("INSERT INTO PRRUBR (CRubCod, CRubDesc, CRubSis) VALUES (4, 'FLETE MARITIMO', 'CEX')");
    exec(
        "INSERT INTO CARRUB (CarpTipo, CarpNro, CRubSis, CRubCod, CRubImpo, CRubMone) VALUES "
        "('CI02', 5, 'CEX', 4, 350, 91)");
    // The order and FC 20 share currency 91, so an order counted among the invoices would give
    // 1500.00 + 800.00 = 2300.00, the figure that must not appear.
    addDocument("ORDC", 3, 77, 0, "1500.00", "CI02", 5, 91);
    addDocument("FC", 20, 77, 0, "800.00", "CI02", 5, 91);
    addDocument("FC", 21, 88, 0, "100.00", "CI02", 5, 92);
    QString medium;
    // The handler reads medium when it is called, so the two runs below get different answers: a
    // blank ends in a message and no page, SCR in the preview, whose hook keeps the page texts.
    Registry::instance().intercept("wmedio", [&](Args& a) { a[2] = medium; });
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    medium = "";
    call("wcimpreportes", {Value(Text(4, u"CI02")), Value(5)});
    EXPECT_EQ(errors(), QStringList({"Debe Seleccionar Medio de Emisión"}));
    EXPECT_TRUE(pages.empty());
    clearLog();
    medium = "SCR";
    call("wcimpreportes", {Value(Text(4, u"CI02")), Value(5)});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages.front().join('\n');
    for (const char* part :
         {"Carpeta de Importación CI02 5", "PRIMERA", "Pendiente", "DEPOSITO CENTRAL",
          "Orden de Compra: ORDC 3 del 27/12/2026, P$ 1500.00",
          "Proveedor: 77 PROVEEDOR SETENTA Y SIETE", "Documentos de compra\nFC             21",
          "Total Documentos de compra P$", "800.00", "100.00", "FLETE MARITIMO",
          "Total Gastos previstos P$", "350.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // The order heads the report and is not added to its invoices.
    EXPECT_FALSE(text.contains("2300.00"));
}

TEST_F(ScreensTest, ThePickersOfTypesAndSuppliers) {
    VUK_SKIP_WITHOUT_ENGINE();
    host.script("wselctipo", [&](Driver& d) {
        EXPECT_EQ(d.columnValues("CarpTipo"), QStringList({"CE01", "CI02", "CI05"}));
        d.row(2).enter();
    });
    Value t = Value(Text(4));
    call("wselctipo", {t});
    EXPECT_EQ(t.str(), "CI05");
    host.script("wselacre", [&](Driver& d) {
        // Supplier 77 comes before 88 although OCHENTA sorts before PROVEEDOR, so the list is not
        // in order of name.
        EXPECT_EQ(d.columnValues("Nom_acreed"),
                  QStringList({"PROVEEDOR SETENTA Y SIETE", "OCHENTA Y OCHO"}));
        d.row(1).enter();
    });
    Value s = Value(0);
    call("wselacre", {s});
    EXPECT_EQ(s.toInt(), 88);
}

}  // namespace
}  // namespace vuk::folders::test

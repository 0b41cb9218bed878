// A buyer's way through the suppliers' price lists from the menu, with the
// keyboard: two lists and a supplier naming both, the lists screen with
// every supplier and with one, a product and its price typed into the
// list, the sales prices raised by 10 %, the list and the shared products
// on screen and in Excel, and a supplier invoice intervened against its
// purchase order, printed, and refused the second time. The purchase
// documents themselves are stored as their console leaves them.

#include <QFile>

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/output/report.h"
#include "tests/framework/output/report/report_fixture.h"
#include "tests/purchases/fixture.h"
#include "tests/support/menu_flow.h"
#include "tests/support/pdf_printer.h"

namespace vuk::purchases::test {
namespace {

class PriceListFlowTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    PriceListFlowTest() { vuk::test::reportApp(); }
    void arrange() override {
        svc.fixedToday = kToday.qdate();
        lockDate = Date(2026, 12, 1);
        Session s = Context::instance().session();
        s.user = 1;  // the supervisor holds every option of menu 1000
        Context::instance().setSession(s);
        Registry::instance().intercept("pconpref", [this](Args& a) { a[0] = lockDate; });
        exec("DELETE FROM IVAS");
        exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICO')");
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (5, 'YERBA'), (6, 'AZUCAR')");
        vuk::test::collectPreviewLines(previewed);
    }
    void TearDown() override {
        vuk::test::releasePreviews(svc);
        PurchasesTest::TearDown();
    }
    static QStringList rowsOf(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "Nro_acreed") + ":" + d.cell(r, "Cod_lista");
        return out;
    }
    int rowOfList(const Driver& d, int list) const {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "Cod_lista").toInt() == list) return r;
        return -1;
    }
    // The rows of the last workbook opened in Excel.
    QStringList excelRows() {
        if (svc.opened.empty()) return {QStringLiteral("<nothing opened>")};
        return vuk::test::xlsxRows(svc.opened.back());
    }
    static bool has(const QStringList& lines, const QString& wanted) {
        for (const QString& l : lines)
            if (l.contains(wanted)) return true;
        return false;
    }

    vuk::test::PdfPrinter printer;
    QStringList previewed;
};

TEST_F(PriceListFlowTest, TwoListsASupplierPricesAnIncreaseReportsAndAnIntervention) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QStringList offered = vuk::test::offeredOn(*db, 1000, 1, [](const app::MenuOption& o) {
        return QString::number(o.option) + " " + o.program;
    });
    for (const char* o : {"5 tcacreed", "6 wctrbprc", "7 wcintcpr"})
        EXPECT_TRUE(offered.contains(o)) << o << ": " << offered.join(", ").toStdString();

    // The lists screen: F6 adds each list.
    ASSERT_EQ(app::startProgram(*db, 1, "wctrbprc"), app::StartResult::Started);
    Driver lists = Driver::of("wctrbprc");
    for (const auto& [code, name] : {std::pair{"10", "costos"}, std::pair{"20", "ofertas"}}) {
        host.script("tclista", [this, code, name](Driver& r) {
            r.focus("Cod_lista").type("Cod_lista", code).tab();
            r.focus("Des_lista").type("Des_lista", name).tab();
            // Alt+C from the last field.
            r.focus("Cod_moneda").type("Cod_moneda", "1").key(ui::Key::AltC);
            EXPECT_EQ(r.text("Cod_lista").toInt(), 0) << "back on a new list";
            r.close();
        });
        lists.key(ui::Key::F6);
    }
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT Des_lista FROM LISTA WHERE Cod_lista = 20").trimmed(), "OFERTAS");

    // The supplier, from the menu, working with both lists.
    ASSERT_EQ(app::startProgram(*db, 1, "tcacreed"), app::StartResult::Started);
    {
        Driver sup = Driver::of("tcacreed");
        sup.focus("Nro_acreed").type("Nro_acreed", "9").tab();
        sup.focus("Nom_acreed").type("Nom_acreed", "distribuidora nueve").tab();
        sup.focus("ProvApLst").type("ProvApLst", "Si").tab();
        sup.focus("ProvLst1").type("ProvLst1", "10").tab();
        // Tab off the last field writes the supplier.
        sup.focus("ProvLst2").type("ProvLst2", "20").tab();
        EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
        sup.close();
    }
    EXPECT_EQ(scalar("SELECT Nom_acreed FROM ACREED WHERE Nro_acreed = 9").trimmed(),
              "DISTRIBUIDORA NUEVE");
    // Another supplier naming list 10 only.
    exec("UPDATE ACREED SET ProvApLst = 'S', ProvLst1 = 10 WHERE Nro_acreed = 7");

    lists.click("Renovar");
    EXPECT_EQ(rowsOf(lists), QStringList({"7:10", "9:10", "9:20"}));
    lists.close();
    {
        Driver pinned = Driver::launch("wctrbprc", Value(Num(9)));
        EXPECT_EQ(rowsOf(pinned), QStringList({"9:10", "9:20"}));
        pinned.close();
    }

    // List 10: a product added above the grid, its price typed and stored.
    ASSERT_EQ(app::startProgram(*db, 1, "wctrbprc"), app::StartResult::Started);
    lists = Driver::of("wctrbprc");
    ASSERT_EQ(rowsOf(lists), QStringList({"7:10", "9:10", "9:20"}));
    host.script("wlista", [](Driver& w) {
        w.type("Producto", "5").type("Iva", "1");
        w.click("Agregar");
        w.type("Producto", "6").type("Iva", "1");
        w.click("Agregar");
        EXPECT_EQ(w.columnValues("Cod_prod"), QStringList({"5", "6"}));
        w.row(0).focusGrid(5);
        w.list().typeCell("100");
        w.enter();
        w.row(1).focusGrid(5);
        w.list().typeCell("20.5");
        w.enter();
        w.click("Confirmar");
        EXPECT_EQ(w.statusLine(), "2 precios grabados");
        w.close();
    });
    lists.row(rowOfList(lists, 10)).click(QString::fromUtf8("Actualizar precios de lista"));
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(amount("SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 10 AND Cod_prod = 5"),
              "100.00");
    // List 20 holds product 5 too: a shared product.
    exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (20, 5, 1)");
    exec("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (20, 5, ?, 95)",
         {Value(kToday)});

    // The sales list 1 holds both products, as the catalogue leaves them.
    exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (1, 5, 1), (1, 6, 1)");

    // Modificación on list 10: the sales list 1 at cost + 10 % from today;
    // the screen closes after it.
    host.script("wcincrem", [](Driver& w) {
        EXPECT_EQ(w.text("Fecha"), "27/12/2026");
        w.focus("Coef").type("Coef", "10");
        w.tab();
        w.click("Confirmar");
    });
    lists.row(rowOfList(lists, 10)).click(QString::fromUtf8("Modificación"));
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 1 AND Cod_prod = 5 AND "
                     "Fecha_prec = ?",
                     {Value(kToday)})
                  .toDouble(),
              110.0);
    EXPECT_EQ(scalar("SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 1 AND Cod_prod = 6 AND "
                     "Fecha_prec = ?",
                     {Value(kToday)})
                  .toDouble(),
              22.55);

    EXPECT_FALSE(lists.open());
    ASSERT_EQ(app::startProgram(*db, 1, "wctrbprc"), app::StartResult::Started);
    lists = Driver::of("wctrbprc");

    // Imprimir: the list on screen, then in Excel.
    host.script("wprelfa5", [](Driver& w) {
        w.click("Pantalla");
        w.click("Excel");
        w.close();
    });
    lists.row(rowOfList(lists, 10)).click("Imprimir");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_TRUE(has(previewed, "Listas de Precios de Proveedores"))
        << previewed.join('\n').toStdString();
    EXPECT_TRUE(has(previewed, "9 DISTRIBUIDORA NUEVE")) << previewed.join('\n').toStdString();
    EXPECT_TRUE(has(previewed, "5 YERBA 1 100.0000 27/12/2026"))
        << previewed.join('\n').toStdString();
    QStringList sheet = excelRows();
    EXPECT_TRUE(sheet.contains("#5.00|YERBA|#1.00|#100.00|2026-12-27"))
        << sheet.join('\n').toStdString();
    EXPECT_TRUE(sheet.contains("#6.00|AZUCAR|#1.00|#20.50|2026-12-27"))
        << sheet.join('\n').toStdString();

    // F3: the shared products on screen, then in Excel.
    QString dest = "SCR";
    Registry::instance().intercept("wmedio", [&dest](Args& a) { a[2] = Value(Text(3, dest)); });
    previewed.clear();
    lists.key(ui::Key::F3);
    EXPECT_TRUE(has(previewed, "Productos Compartidos")) << previewed.join('\n').toStdString();
    EXPECT_TRUE(has(previewed, "10 9 DISTRIBUIDORA NUEVE 100.0000"))
        << previewed.join('\n').toStdString();
    EXPECT_TRUE(has(previewed, "20 9 DISTRIBUIDORA NUEVE 95.0000"))
        << previewed.join('\n').toStdString();
    EXPECT_FALSE(has(previewed, "AZUCAR")) << "in one list only";
    dest = "MSE";
    lists.key(ui::Key::F3);
    sheet = excelRows();
    EXPECT_TRUE(sheet.contains("#10.00|#7.00|PROVEEDOR SIETE|#100.00"))
        << sheet.join('\n').toStdString();
    EXPECT_TRUE(sheet.contains("#20.00|#9.00|DISTRIBUIDORA NUEVE|#95.00"))
        << sheet.join('\n').toStdString();
    lists.close();

    // An order of supplier 9 and his invoice against it, intervened from
    // the menu and printed; the second time it is refused.
    addDoc({.tip = "ORDC", .nro = 50, .acreed = 9, .total = "1000.00", .emi = Date(2026, 12, 10)});
    addDoc({.tip = "FCRE", .nro = 11, .acreed = 9, .total = "400.00"});
    ASSERT_EQ(app::startProgram(*db, 1, "wcintcpr"), app::StartResult::Started);
    Driver w = Driver::of("wcintcpr");
    const auto typeInvoice = [&w] {
        w.type("Kdocutip", "FCRE").tab();
        w.type("Kdocunro", "11").tab();
        w.type("Kdocufchem", "27/12/2026").tab();
        w.type("Knroacreed", "9").tab();
    };
    typeInvoice();
    w.type("Kdocumone", "1").tab();
    w.type("Kdocutotal", "400.00").tab();
    w.type("Cdocuafcnr", "50").tab();
    EXPECT_EQ(w.value("Resul").toInt(), 0);
    w.type("Op", "S");
    w.key(ui::Key::AltC);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM CINTCP WHERE CDocuTip = 'FCRE' AND CDocuNro = 11 AND "
                    "Nro_acreed = 9"),
              1);
    EXPECT_EQ(printer.printed, 1);
    EXPECT_TRUE(QFile::exists(printer.dir.filePath("p1.pdf")));
    typeInvoice();
    EXPECT_EQ(svc.lastError(), "El documento ya fue intervenido");
    EXPECT_EQ(count("SELECT count(*) FROM CINTCP"), 1);
    w.close();
}

}  // namespace
}  // namespace vuk::purchases::test

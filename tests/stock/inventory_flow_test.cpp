// A physical inventory's way from the stock menu, with the keyboard: entered
// with F6 for depot 1 with two counted products, previewed and sent to
// Excel (read back), its labels and its analysis issued, the stock set to
// the counts once; the entry option opens the same list with its five
// buttons disabled.

#include <QFile>

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/frames/record.h"
#include "framework/output/docform.h"
#include "framework/output/report.h"
#include "tests/framework/output/report/report_fixture.h"
#include "tests/stock/fixture.h"
#include "tests/support/menu_flow.h"
namespace vuk::stock::test {
namespace {

class InventoryFlowTest : public vuk::test::Arranged<StockTest> {
  protected:
    InventoryFlowTest() { vuk::test::reportApp(); }
    void arrange() override {
        Session s = Context::instance().session();
        s.user = 1;  // the supervisor holds every option of menu 1300
        Context::instance().setSession(s);
        exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 100, 10)");
        exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 200, 4)");
        vuk::test::collectPreviewLines(previewed, true);
        Registry::instance().intercept("wmedio", [this](Args& a) { a[2] = Value(Text(3, dest)); });
    }
    void TearDown() override {
        vuk::test::releasePreviews(svc);
        docform::setPreviewHook({});
        StockTest::TearDown();
    }
    bool shows(const QString& wanted) const {
        for (const QString& l : previewed)
            if (l.contains(wanted)) return true;
        return false;
    }
    // The rows of the last workbook opened in Excel.
    QStringList sheet() {
        if (svc.opened.empty()) return {QStringLiteral("<nothing opened>")};
        return vuk::test::xlsxRows(svc.opened.back());
    }
    QString stock(int prod) {
        return value(
            "SELECT ExisCant FROM EXISTE WHERE ExisTipo = 'D' AND ExisNro = 1 AND "
            "Cod_prod = ?",
            {prod}, 4);
    }
    QString dest = QStringLiteral("SCR");
    QStringList previewed;
};

TEST_F(InventoryFlowTest, AnInventoryEnteredPrintedLabelledAnalysedAndAppliedOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QStringList offered = vuk::test::offeredOn(*db, 1300);
    EXPECT_TRUE(offered.contains("wtrainfi")) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains("pinginfi")) << offered.join(", ").toStdString();

    ASSERT_EQ(app::startProgram(*db, 1, "wtrainfi"), app::StartResult::Started);
    Driver list = Driver::of("wtrainfi");
    // One counted product when it is entered, the second when it is opened
    // again with "1".
    host.script("tinvfis", [](Driver& r) {
        r.type("InvFFch", "27/12/2026").tab();
        r.type("Cod_deposi", "1").tab();
        r.type("Cod_prod", "100").tab();
        r.type("InvLCant", "7").tab();
        r.record().confirm();
        r.close();
    });
    list.key(Key::F6);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    list.type("Fecha", "27/12/2026").tab();
    ASSERT_EQ(list.rows(), 1);
    EXPECT_EQ(list.cell(0, "Cod_deposi"), "1");
    host.script("tinvfis", [](Driver& r) {
        r.type("Cod_prod", "200").tab();
        r.type("InvLCant", "4").tab();
        r.record().confirm();
        r.close();
    });
    list.option(0, '1').enter();
    EXPECT_EQ(count("SELECT count(*) FROM INVELI"), 2);

    // "2": on screen, then in Excel.
    list.option(0, '2').enter();
    EXPECT_TRUE(shows("100 TORNILLO")) << previewed.join('\n').toStdString();
    EXPECT_TRUE(shows("200 TUERCA")) << previewed.join('\n').toStdString();
    dest = "MSE";
    list.option(0, '2').enter();
    const QStringList rows = sheet();
    bool counted = false;
    for (const QString& r : rows)
        counted = counted || (r.startsWith("#100.00|TORNILLO") && r.contains("#7.00"));
    EXPECT_TRUE(counted) << rows.join('\n').toStdString();

    // The labels: one per counted product.
    std::vector<docform::Page> labels;
    docform::setPreviewHook([&labels](const docform::Form& f) { labels = docform::layout(f); });
    list.row(0).click("etiquetas");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_TRUE(labels[0].texts().join('\n').contains("TORNILLO"));
    EXPECT_TRUE(labels[0].texts().join('\n').contains("TUERCA"));

    // The analysis: stock, count and difference.
    host.script("wanainvf", [](Driver& w) {
        w.click("Pantalla");
        w.close();
    });
    list.row(0).click(QString::fromUtf8("Análisis"));
    EXPECT_TRUE(shows("100 TORNILLO 10.0000 7.0000 -3.0000")) << previewed.join('\n').toStdString();
    EXPECT_TRUE(shows("200 TUERCA 4.0000 4.0000 0.0000")) << previewed.join('\n').toStdString();

    // Actualizar, answered Yes: the stock is the count; a second time nothing.
    svc.boxAnswers = {kAnswerYes};
    list.row(0).click("Actualizar");
    EXPECT_EQ(stock(100), "7.0000");
    EXPECT_EQ(stock(200), "4.0000");
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV WHERE MovTip = 'INVF'"), 2);
    svc.errors.clear();
    svc.boxAnswers = {kAnswerYes};
    list.row(0).click("Actualizar");
    EXPECT_EQ(svc.errors, std::vector<QString>{"El inventario ya actualizó el stock"});
    EXPECT_EQ(stock(100), "7.0000");
    list.close();

    // The entry option: the same list with its five buttons disabled.
    ASSERT_EQ(app::startProgram(*db, 1, "pinginfi"), app::StartResult::Started);
    Driver entry = Driver::of("wtrainfi");
    ASSERT_TRUE(entry.open());
    for (const char* b : {"Agregar", "Confirmar", "Editar", "Análisis", "Actualizar"})
        EXPECT_FALSE(entry.screen().button(QString::fromUtf8(b))->enabled) << b;
    entry.close();
}

}  // namespace
}  // namespace vuk::stock::test

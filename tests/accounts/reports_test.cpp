// What the chart's and the tax codes' reports list, and the viewer of one
// tax code.

#include "framework/output/report.h"
#include "tests/accounts/fixture.h"

namespace vuk::acctest {
namespace {

// Runs the reports with their output caught as text, and opens the viewer to see that it alters
// nothing. The scripted wmedio answers "SCR", the preview hook stores the page texts in pages, and
// text() joins them for searching. A later preview replaces the pages of an earlier one, so they
// are read straight after the call.
class Reports : public AccountsTest {
  protected:
    QStringList intercepted() const override { return {"wmedio"}; }
    void fill() override {
        group(110101001, "CAJA", 1, "IMP", "S", "N");
        account("1111.01", 110101001);
        account("1111.02", 110101001);
        // A group without accounts must still be listed.
        group(210101001, "PROVEEDORES", 2);  // no account
        taxCode(1, "IVA BASICO");
        item(1, "01", "1111.01", 3);
        // No such account exists in the chart, yet the report must still show the item's number.
        item(1, "02", "9999.99", 0);  // its account is missing
        exec("INSERT INTO IVAPOR (Cod_iva, IvaFchDes, IvaPorc) VALUES (1, '2020-01-01', 22)");
        setPreviewHook([this](Preview& p) { pages = p.report().pageTexts(60); });
        // The answer goes back through the third argument, where the caller of wmedio finds it.
        answers["wmedio"] = [](Args& a) { a[2] = Value(Text(3, u"SCR")); };
    }
    QString text() const {
        QStringList all;
        for (const QStringList& p : pages) all << p.join('\n');
        return all.join('\n');
    }
    std::vector<QStringList> pages;
};

TEST_F(Reports, TheChartListsEveryGroupWithItsAccounts) {
    call("wplcuent");
    ASSERT_FALSE(pages.empty());
    const QString t = text();
    // The group code is printed in levels: 110101001 becomes 1,1,01,01,001.
    for (const char* s : {"1,1,01,01,001  CAJA  Moneda 1  Carpeta IMP  Aux. S  Estructural N",
                          "1111.01", "1111.02", "2,1,01,01,001  PROVEEDORES  Moneda 2"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // CAJA's last account comes before the next group, so accounts are printed under their own.
    // indexOf() gives -1 for missing text, which would pass here too, so this relies on the loop
    // above.
    EXPECT_LT(t.indexOf("1111.02"), t.indexOf("PROVEEDORES"));
}

TEST_F(Reports, TheTaxCodesReportAndViewer) {
    // This report is handed its output as an argument.
    call("rivas", {"SCR"});
    ASSERT_FALSE(pages.empty());
    const QString t = text();
    for (const char* s :
         {"  1  IVA BASICO", "Gravado a Tasa Básica", "CAJA", "9999.99", "sin definir"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();

    // The viewer: the code, then an item and its percentage, changing none.
    Driver d = Driver::launch("wveriva", Value(Num(1)));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().mode(), "DSP");
    EXPECT_EQ(d.text("Des_res_iv"), "IVA BASICO");
    // Typing in display mode must not reach the table; the query after closing confirms it.
    d.type("Des_res_iv", "OTRA");
    d.close();
    EXPECT_EQ(rows("SELECT Des_res_iv FROM IVAS WHERE Cod_iva = 1"), QStringList{"IVA BASICO"});
}

}  // namespace
}  // namespace vuk::acctest

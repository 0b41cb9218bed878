// The price-list reports line by line on one small list: the analysis
// (price in force, the one before it, the change, the products without a
// price) and the suppliers' list from its dialog on a chosen day.

#include "framework/output/report.h"
#include "tests/framework/output/report/report_fixture.h"
#include "tests/purchases/fixture.h"

namespace vuk::purchases::test {
namespace {

class PriceReportsTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    PriceReportsTest() { vuk::test::reportApp(); }
    void arrange() override {
        exec("INSERT INTO LISTA (Cod_lista, Cod_moneda, Des_lista) VALUES (40, 1, 'ALMACEN')");
        exec("DELETE FROM ACREED");
        // Two suppliers name the list, one in each slot; a third does not
        // work with lists.
        exec(
            "INSERT INTO ACREED (Nro_acreed, Nom_acreed, ProvApLst, ProvLst1, ProvLst2) VALUES "
            "(21, 'ALFA', 'S', 40, 0), (22, 'BETA', 'S', 10, 40), (23, 'GAMA', 'N', 40, 0)");
        const std::pair<int, const char*> products[] = {
            {11, "ARROZ"}, {12, "FIDEOS"}, {13, "HARINA"}, {14, "SAL"}, {15, "TE"}, {16, "CAFE"}};
        for (const auto& [code, name] : products) {
            exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)",
                 {code, Text(40, QString::fromLatin1(name))});
            exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (40, ?, ?)",
                 {code, code == 12 ? 2 : 1});
        }
        price(11, Date(2026, 1, 1), "80");
        price(11, Date(2026, 6, 1), "100");
        price(12, Date(2026, 3, 1), "30");
        price(13, Date(2026, 2, 1), "7");
        price(13, Date(2026, 11, 1), "8");
        price(14, Date(2027, 2, 1), "9");  // not yet in force
        price(16, Date(2026, 4, 1), "3");
        price(16, Date(2026, 10, 1), "2");
        setPreviewHook([this](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(120))
                for (const QString& l : page)
                    if (!l.simplified().isEmpty()) lines << l.simplified();
        });
    }
    void price(int prod, const Date& day, const char* p) {
        exec(
            "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (40, ?, ?, ?)",
            {prod, day, n(p, 4)});
    }
    // The body's lines from the one that begins with `first` to the one
    // holding `last`, rules left out.
    QStringList between(const QString& first, const QString& last) const {
        QStringList out;
        bool in = false;
        for (const QString& l : lines) {
            if (l.startsWith(first + QLatin1Char(' '))) in = true;
            if (l.startsWith(QLatin1String("---"))) continue;
            if (in) out << l;
            if (in && l.contains(last)) break;
        }
        return out;
    }
    QStringList lines;
};

TEST_F(PriceReportsTest, TheAnalysisLineByLine) {
    ASSERT_TRUE(run("ranalist", {Value(40), Value(Text(3, u"SCR"))}));
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    for (const char* head : {"Lista: 40", "Precios al: 27/12/2026", "Productos sin precio: 2"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(head))) << head << "\n"
                                                             << lines.join('\n').toStdString();
    EXPECT_EQ(
        between("Producto", "CAFE"),
        QStringList(
            {QString::fromUtf8("Producto Descripción Precio Desde Anterior Del Variación %"),
             "11 ARROZ 100.0000 01/06/2026 80.0000 01/01/2026 25.00",
             "12 FIDEOS 30.0000 01/03/2026", "13 HARINA 8.0000 01/11/2026 7.0000 01/02/2026 14.29",
             "16 CAFE 2.0000 01/10/2026 3.0000 01/04/2026 -33.33"}))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(between("Producto", "").join('\n').contains("SAL")) << "no price in force";
}

TEST_F(PriceReportsTest, TheSuppliersListOnAChosenDayFromItsDialog) {
    Driver d = Driver::launch("wprelfa5", Value(40));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("Fecha"), "27/12/2026");
    d.type("Fecha", "01/05/2026").tab();
    d.click("Pantalla");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    for (const char* head :
         {"Lista: 40", "Precios al: 01/05/2026", "Proveedor: 21 ALFA", "Proveedor: 22 BETA"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(head))) << head << "\n"
                                                             << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.join('\n').contains("GAMA"));
    // Each product of the list, with the price in force on the day; one
    // not priced yet shows blank.
    EXPECT_EQ(between("Producto", "CAFE"),
              QStringList({QString::fromUtf8("Producto Descripción IVA Precio Vigente desde"),
                           "11 ARROZ 1 80.0000 01/01/2026", "12 FIDEOS 2 30.0000 01/03/2026",
                           "13 HARINA 1 7.0000 01/02/2026", "14 SAL 1 0.0000", "15 TE 1 0.0000",
                           "16 CAFE 1 3.0000 01/04/2026"}))
        << lines.join('\n').toStdString();
    d.close();
}

}  // namespace
}  // namespace vuk::purchases::test

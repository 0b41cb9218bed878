// The list's price update: the prices in force on the screen's date, new
// prices typed into the grid and written together, products added to the
// list; and the same typed into the real view.

#include <QTableView>

#include "framework/views/view.h"
#include "tests/purchases/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::purchases::test {
namespace {

// Tests the wlista screen on price list 10, comparing what the grid shows with the rows left in
// FECHAP, where a product has one row for each date its price changes. The grid shows the latest
// price dated on or before the screen's date. New prices wait in the Nuevo column until Confirmar
// writes them under that date, all or none. Agregar puts further products on the list.
class ListPricesTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    void arrange() override {
        svc.fixedToday = QDate(2027, 1, 5);
        exec("DELETE FROM LISTA WHERE Cod_lista = 10");
        exec("INSERT INTO LISTA (Cod_lista, Cod_moneda, Des_lista) VALUES (10, 1, 'DIEZ')");
        exec("DELETE FROM IVAS");
        exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICO'), (2, 'MINIMO')");
        // Four products but only three on the list: product 4 is left for Agregar to add, and
        // product 9 stays unknown. Product 3 is on the list without a price.
        for (int p = 1; p <= 4; ++p)
            exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)",
                 {p, Text(40, QString("PRODUCTO %1").arg(p))});
        for (int p = 1; p <= 3; ++p)
            exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (10, ?, 1)", {p});
        price(1, Date(2026, 1, 1), "100.0000");
        price(1, Date(2027, 2, 1), "120.0000");  // not yet in force
        price(2, Date(2027, 1, 5), "40.0000");   // the day's own row
    }
    void price(int prod, const Date& day, const char* p) {
        exec(
            "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (10, ?, ?, ?)",
            {prod, day, n(p, 4)});
    }
    // Reads the table itself rather than the grid, future prices included, one string for each
    // row, such as "1 2026-01-01 100.0000". The fixed order by product and date lets a test
    // compare the whole list.
    QStringList prices() {
        QStringList out;
        auto& st = db->prepare("read_prices",
                               "SELECT Cod_prod, Fecha_prec, Precio_lis FROM FECHAP WHERE "
                               "Cod_lista = 10 ORDER BY Cod_prod, Fecha_prec");
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QString("%1 %2 %3")
                       .arg(st.integer(0))
                       .arg(st.value(1).date().qdate().toString("yyyy-MM-dd"))
                       .arg(st.num(2, 4).toString());
        st.close();
        return out;
    }
    // A product without a price has an empty date, so the trim turns "3 0.0000 " into "3 0.0000".
    static QStringList grid(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << (d.cell(r, "Cod_prod") + " " + d.cell(r, "Precio_lis") + " " +
                    d.cell(r, "Fecha_prec"))
                       .trimmed();
        return out;
    }
    // A new price typed into a row's cell and stored with Enter.
    static void typePrice(Driver& d, int row, const QString& p) {
        // Column 5 is Nuevo, the only one these tests type into. Enter stores the value in the
        // grid; nothing reaches FECHAP before Confirmar.
        d.row(row).focusGrid(5);
        d.list().typeCell(p);
        d.enter();
    }
};

TEST_F(ListPricesTest, ThePricesInForceFollowTheDate) {
    Driver d = Driver::launch("wlista", Value(Num(10)));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.shown("Des_lista").trimmed(), "DIEZ");
    EXPECT_EQ(d.text("Fecha"), "05/01/2027");
    EXPECT_EQ(grid(d), QStringList({"1 100.0000 01/01/2026", "2 40.0000 05/01/2027", "3 0.0000"}));
    // A price counts from its own day: on 01/02/2027 product 1 moves from 100 to 120, while
    // product 2 keeps its January price. On 31/12/2025 no row has started yet, so every price is
    // zero.
    d.type("Fecha", "01022027").tab();
    EXPECT_EQ(grid(d), QStringList({"1 120.0000 01/02/2027", "2 40.0000 05/01/2027", "3 0.0000"}));
    d.type("Fecha", "31122025").tab();
    EXPECT_EQ(grid(d), QStringList({"1 0.0000", "2 0.0000", "3 0.0000"}));
}

TEST_F(ListPricesTest, ConfirmarWritesTheTypedPricesOfTheDateTogether) {
    Driver d = Driver::launch("wlista", Value(Num(10)));
    ASSERT_TRUE(d.open());
    // Rows count from zero, so rows 1 and 2 are products 2 and 3.
    typePrice(d, 1, "45.5");
    typePrice(d, 2, "7");
    EXPECT_EQ(d.cell(1, "Nuevo"), "45.5000");
    d.click("Confirmar");
    // Product 2's row of the day replaced, product 3 priced, product 1 left.
    EXPECT_EQ(prices(), QStringList({"1 2026-01-01 100.0000", "1 2027-02-01 120.0000",
                                     "2 2027-01-05 45.5000", "3 2027-01-05 7.0000"}));
    EXPECT_EQ(d.statusLine(), "2 precios grabados");
    EXPECT_EQ(grid(d), QStringList({"1 100.0000 01/01/2026", "2 45.5000 05/01/2027",
                                    "3 7.0000 05/01/2027"}));
    // Confirmar empties the typed prices, which is why pressing it again finds nothing to write.
    EXPECT_EQ(d.cell(1, "Nuevo"), "0.0000");
    // Nothing typed: nothing written.
    d.click("Confirmar");
    EXPECT_EQ(d.statusLine(), "No hay precios nuevos para grabar");
    EXPECT_EQ(prices().size(), 4);
}

TEST_F(ListPricesTest, AWriteThatFailsLeavesEveryPriceAsItWas) {
    Driver d = Driver::launch("wlista", Value(Num(10)));
    ASSERT_TRUE(d.open());
    typePrice(d, 0, "101");
    typePrice(d, 1, "41");
    // Another workstation holds product 2's row of the day.
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    // The lock lasts as long as this transaction, until the end of the test, so closing the
    // statement below does not release it. An update lock still lets others read, so prices() can
    // run meanwhile.
    data::Transaction held(*other);
    auto& lock = other->prepare("hold_fechap",
                                "SELECT Precio_lis FROM FECHAP WITH (UPDLOCK) WHERE Cod_lista = 10 "
                                "AND Cod_prod = 2");
    ASSERT_EQ(lock.fetchFirst(), data::kRow) << lock.lastError().toStdString();
    lock.close();
    d.click("Confirmar");
    EXPECT_FALSE(d.errors().empty());
    // Product 1 was not locked, yet it has no row for 2027-01-05 either: the failure on product 2
    // undid the whole write.
    EXPECT_EQ(prices(), QStringList({"1 2026-01-01 100.0000", "1 2027-02-01 120.0000",
                                     "2 2027-01-05 40.0000"}));
}

TEST_F(ListPricesTest, AgregarAddsAnExistingProductWithAKnownVatCode) {
    Driver d = Driver::launch("wlista", Value(Num(10)));
    ASSERT_TRUE(d.open());
    struct Case {
        const char *product, *vat, *error;
    };
    // The cases share one screen and their order counts: product 4 is first refused for its VAT
    // code and must not be added by that attempt, or the last case would find it already on the
    // list.
    const Case cases[] = {
        {"9", "1", "Debe indicar un producto existente"},
        {"4", "7", "Código de IVA inexistente"},
        {"2", "1", "El producto ya está en la lista"},
        {"4", "2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        // Clears the previous case's error, since the check below compares the complete list of
        // errors.
        svc.clear();
        d.type("Producto", c.product).type("Iva", c.vat);
        d.click("Agregar");
        EXPECT_EQ(d.errors(), *c.error ? std::vector<QString>{c.error} : std::vector<QString>{});
    }
    EXPECT_EQ(d.columnValues("Cod_prod"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(scalar("SELECT Pcod_iva FROM PRODPR WHERE Cod_lista = 10 AND Cod_prod = 4"), "2");
}

TEST_F(ListPricesTest, ThePricesAreTypedIntoTheRealGrid) {
    Driver d = Driver::launch("wlista", Value(Num(10)));
    ASSERT_TRUE(d.open());
    auto view = vuk::test::View::of(d.ptr());
    auto* table = view.window()->findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    d.row(0).focusGrid(5);
    table->setFocus();
    // Lets the pending focus events run before the keys are sent to the table.
    QCoreApplication::processEvents();
    QTest::keyClicks(table, "99.5");
    QTest::keyClick(table, Qt::Key_Return);  // stores and goes to the next row
    EXPECT_EQ(d.cursor(), 1);
    QTest::keyClicks(table, "12");
    QTest::keyClick(table, Qt::Key_Return);
    // The model already shows the typed price with four decimals, though it is not yet written.
    EXPECT_EQ(table->model()->data(table->model()->index(0, 5)).toString().trimmed(), "99.5000");
    view.press("Confirmar");
    // Product 1 gains a row for the day between its two others, while product 2's row of the same
    // day is replaced, 40 by 12.
    EXPECT_EQ(prices(), QStringList({"1 2026-01-01 100.0000", "1 2027-01-05 99.5000",
                                     "1 2027-02-01 120.0000", "2 2027-01-05 12.0000"}));
}

}  // namespace
}  // namespace vuk::purchases::test

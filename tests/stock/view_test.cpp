// The transfer entry in its real window, offscreen, typed into from the
// keyboard as a clerk types.

#include "framework/frames/record.h"
#include "tests/stock/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::stock::test {

using vuk::test::View;

class EntryViewTest : public StockTest {
  protected:
    void SetUp() override {
        StockTest::SetUp();
        vuk::test::widgetApp();
    }
    void tab(const QString& keys) {
        if (!keys.isEmpty()) view.retype(keys);
        view.key(Qt::Key_Tab);
    }
    QString focusedField() const {
        return view.focused() ? view.focused()->objectName() : QString();
    }
    Driver d{nullptr};
    View view;
};

TEST_F(EntryViewTest, ADeferredTransferTypedThenConfirmed) {
    VUK_SKIP_WITHOUT_ENGINE();
    // As the console's 'INGRESAR DIF.' opens it.
    call("trasieg", {Value(Text(7)), Value(0), Value(1), Value(Text(7)), Value(0)});
    d = Driver::of("trasieg");
    ASSERT_TRUE(d.open());
    view = View::of(d.ptr());
    ASSERT_EQ(focusedField(), "RasiNro");
    tab("");  // a new transfer
    ASSERT_EQ(focusedField(), "RasiTip");
    tab("tegr");
    EXPECT_EQ(view.text("RasiTip").trimmed(), "TEGR");
    EXPECT_EQ(view.text("RasiFch"), "27/12/2026");
    EXPECT_EQ(view.text("RasiHora"), "10:30");
    while (focusedField() != "RasiDepoOr" && svc.errors.empty()) tab("");
    tab("1");
    EXPECT_EQ(view.text("DesOrigen").trimmed(), "CENTRAL");
    tab("2");
    EXPECT_EQ(view.text("DesDestino").trimmed(), "NORTE");
    while (focusedField() != "TraLin" && svc.errors.empty()) tab("");
    ASSERT_EQ(focusedField(), "TraLin");
    EXPECT_EQ(d.text("RasiNro"), "1");
    tab("1");
    tab("100");
    EXPECT_EQ(view.text("Des_prod").trimmed(), "TORNILLO");
    // A quantity of 0 is refused, the field keeps the focus.
    tab("0");
    EXPECT_EQ(svc.lastError(), "La Cantidad debe ser mayor que cero");
    EXPECT_EQ(focusedField(), "TraCantid");
    svc.errors.clear();
    tab("2.5");
    EXPECT_EQ(view.text("TraCantid"), "2.5000");
    tab("10");
    tab("");  // the line is written
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM TRALIN WHERE RasiTip = 'TEGR' AND RasiNro = 1"), 1);
    EXPECT_EQ(stockOf(2, 100), "");
    view.press("Confirmar Trasiego");
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(statusOf("TEGR", 1), 0);
    EXPECT_EQ(stockOf(2, 100), "2.5000");
    EXPECT_EQ(stockOf(1, 100), "-2.5000");
}

}  // namespace vuk::stock::test

// An invoice entered from the keyboard alone into the real entry screen,
// offscreen, as a new clerk enters it; and what the entry refuses.

#include <QDir>

#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "tests/docs/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::docs::test {
namespace {

using namespace vuk::ui;
using vuk::test::View;

class InvoiceViewTest : public DocsTest {
  protected:
    void SetUp() override {
        DocsTest::SetUp();
        if (!db) return;
        session().branch = 1;
        exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod]) VALUES (7, 'SIETE')");
        vuk::test::widgetApp();
    }
    void TearDown() override {
        closeAllScreens();
        DocsTest::TearDown();
    }
    // The entry screen as the menu opens it, with its window.
    void open() {
        call("tfactur", {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0)});
        d = Driver::of("tfactur");
        ASSERT_TRUE(d.open());
        view = View::of(d.ptr());
    }
    // Types into the focused field and leaves it with Tab.
    void tab(const QString& keys) {
        if (!keys.isEmpty()) view.retype(keys);
        view.key(Qt::Key_Tab);
    }
    QString focusedField() const {
        return view.focused() ? view.focused()->objectName() : QString();
    }
    int headers() { return count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'FC'"); }

    ScriptedHost host;
    Driver d{nullptr};
    View view;
};

TEST_F(InvoiceViewTest, ARealisticInvoiceFromTheKeyboard) {
    VUK_SKIP_WITHOUT_ENGINE();
    open();
    ASSERT_EQ(focusedField(), "DocuNro");
    tab("");  // a new invoice
    ASSERT_EQ(focusedField(), "DocuFchEmi");
    tab("27/12/2026");
    tab("10");
    EXPECT_EQ(view.text("Nom_deudor"), "DIEZ");
    // Moneda, the discounts, the affected document and the comment as they stand.
    while (focusedField() != "DocuNroLin" && svc.errors.empty()) tab("");
    ASSERT_EQ(focusedField(), "DocuNroLin");
    tab("1");
    tab("7");
    tab("12");
    tab("150.50");
    tab("22");
    EXPECT_EQ(view.text("DocuCantid"), "12.0000");
    EXPECT_EQ(view.text("Precio"), "150.50000");
    EXPECT_EQ(view.text("Por_iva"), "22.00");
    QDir().mkpath("pictures");
    ASSERT_TRUE(
        view.window()->grab().save(QDir::current().absoluteFilePath("pictures/tfactur.png")));
    tab("");  // the line is written
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    const int nro = int(d.value("DocuNro").toInt());
    ASSERT_GT(nro, 0);
    EXPECT_EQ(scalar("SELECT [DocuFchEmi] FROM [DOCUME] WHERE [DocuTip] = 'FC' AND [DocuNro] = ?",
                     {Value(nro)})
                  .left(10),
              "2026-12-27");
    EXPECT_EQ(amount("SELECT [DocuCantid] FROM [DOCULI] WHERE [DocuNro] = ?", {Value(nro)}, 4),
              "12.0000");
    EXPECT_EQ(amount("SELECT [Precio] FROM [DOCULI] WHERE [DocuNro] = ?", {Value(nro)}, 5),
              "150.50000");
    EXPECT_EQ(amount("SELECT [Por_iva] FROM [DOCULI] WHERE [DocuNro] = ?", {Value(nro)}), "22.00");
    // 12 x 150.50 = 1,806.00 and 22 % VAT.
    EXPECT_EQ(amount("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuNro] = ?", {Value(nro)}),
              "2203.32");

    // Back into the header by a click and down again: the header is written
    // once, and nothing is said.
    view.click("DocuFchEmi");
    EXPECT_EQ(focusedField(), "DocuFchEmi");
    while (focusedField() != "DocuNroLin" && svc.errors.empty()) tab("");
    EXPECT_EQ(svc.errors, std::vector<QString>{});
    EXPECT_EQ(headers(), 1);

    view.press("Confirmar Comprobante");
    EXPECT_EQ(svc.errors, std::vector<QString>{});
    EXPECT_EQ(d.text("DocuStatus"), "0");
}

TEST_F(InvoiceViewTest, TheEntryRefusesWhatNoInvoiceCanHold) {
    VUK_SKIP_WITHOUT_ENGINE();
    open();
    tab("");
    tab("27/12/2026");
    struct Refused {
        const char* field;
        const char* keys;
        const char* message;
    };
    const Refused customers[] = {
        {"Nro_deudor", "0", "Debe indicar el Cliente del Comprobante"},
        {"Nro_deudor", "99", "No existe \"Cliente\".."},
    };
    for (const Refused& c : customers) {
        SCOPED_TRACE(c.keys);
        svc.errors.clear();
        tab(QString::fromLatin1(c.keys));
        EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(c.message)});
        EXPECT_EQ(focusedField(), c.field);
    }
    EXPECT_EQ(headers(), 0);
    svc.errors.clear();
    tab("10");
    while (focusedField() != "DocuNroLin" && svc.errors.empty()) tab("");
    ASSERT_EQ(headers(), 1);
    // Confirmed without a line: refused, the document stays unconfirmed.
    svc.errors.clear();
    view.press("Confirmar Comprobante");
    EXPECT_EQ(svc.errors, std::vector<QString>{"El Comprobante no tiene líneas"});
    EXPECT_EQ(count("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuTip] = 'FC'"), -1);
    // A product the catalogue does not hold.
    view.click("DocuNroLin");
    tab("1");
    svc.errors.clear();
    tab("99");
    EXPECT_EQ(svc.errors, std::vector<QString>{"No existe \"Producto\".."});
    EXPECT_EQ(focusedField(), "Cod_prod");
    tab("7");
    EXPECT_EQ(focusedField(), "DocuCantid");
}

}  // namespace
}  // namespace vuk::docs::test

// The sales reports by product and customer where the clerk's hands are:
// the real dialogs, offscreen, typed into with QTest.

#include <QFile>

#include "sales/entry.h"
#include "values/number_format.h"
#include "widgets.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// Drives the sales dialogs through real key presses and clicks, with interceptors in place of the
// programs they open, and checks both what the fields show and what is handed on.
class ProductWidgets : public DialogWidgets {
  public:
    void SetUp() override {
        DialogWidgets::SetUp();
        // The dialogs' default period follows from this date: on 10 December 2026 wtotvecl opens
        // at 01/11/2026, so a document of 5 November is covered without typing dates.
        svc.fixedToday = QDate(2026, 12, 10);
    }
};

TEST_F(ProductWidgets, TheSubFamilyKeyPicksOnlyOnceTheFamiliesAreTyped) {
    int picked = 0;
    QStringList handed;
    // Stands in for the picker: notes the pair it was handed and answers sub-family 7.
    Registry::instance().intercept("wselsfam", [&](Args& a) {
        ++picked;
        handed << a[0].str() + "/" + a[1].str();
        a[1] = Value(7);
    });
    record("rvxpxcxu");
    Driver d = Driver::launch("wvxpxcxu");
    auto view = test::View::of(d.ptr());
    view.fill("DFam", "4");
    // `retype` names no field; it types where `fill` left the focus, here HFam, giving families 4
    // to 8.
    view.retype("8");
    view.key(Qt::Key_Tab);
    // The families differ: F4 on the sub-family opens nothing.
    view.key(Qt::Key_F4);
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(view.text("DSFam").trimmed(), "1");
    // With both ends at 4 there is a single family to pick from, and F4 now opens the picker.
    view.fill("HFam", "4");
    view.key(Qt::Key_F4);
    EXPECT_EQ(picked, 1);
    // The picker is handed 0 as the sub-family although the field showed 1.
    EXPECT_EQ(handed, QStringList{"4/0"});
    EXPECT_EQ(view.text("DSFam").trimmed(), "7");
    EXPECT_EQ(d.value("DSFam").toInt(), 7);
    // Tab on to the check box and out of it: the report on screen.
    view.click("Op");
    view.key(Qt::Key_Tab);
    const auto calls = Registry::instance().calls("rvxpxcxu");
    ASSERT_EQ(calls.size(), 1);
    // Positions 2 and 6 are the lower family and sub-family, 9 the destination.
    EXPECT_EQ(calls[0].in[2].toInt(), 4);
    EXPECT_EQ(calls[0].in[6].toInt(), 7);
    EXPECT_EQ(calls[0].in[9].str(), "SCR");
}

TEST_F(ProductWidgets, TheTotalsTypedIntoTheDialogComeOutWithADecimalComma) {
    sales::docs::Header h;
    h.tip = "FCCR";
    h.emi = Date(2026, 11, 5);
    h.deudor = 30;
    h.moneda = 1;
    h.sucu = 1;
    h.dto1 = Num::fromRaw(0, 2);
    h.dto2 = Num::fromRaw(0, 2);
    QString error;
    // One unit at 1234.56 without discounts, so the amount reaches the report unchanged.
    ASSERT_TRUE(sales::docs::saveNew(*db, h,
                                     {{Num(1), Num(1), *Num::parse(QString("1234.56"), 5),
                                       Num::fromRaw(0, 2), Num::fromRaw(0, 2), 0}},
                                     &error))
        << error.toStdString();
    // Without a WHERE this sets every document to 0, the confirmed status.
    auto& confirm = db->prepare("t.confirm", "UPDATE DOCUME SET DocuStatus = 0");
    ASSERT_EQ(confirm.execute(), data::kRow) << confirm.lastError().toStdString();
    Registry::instance().intercept("wexpxls", [](Args& a) {
        a[0] = Value(Text(40, QStringLiteral("totales.txt")));
        a[1] = Value(Text(3, QStringLiteral("TXT")));
    });
    Driver d = Driver::launch("wtotvecl");
    auto view = test::View::of(d.ptr());
    EXPECT_EQ(view.text("DFch"), "01/11/2026");
    view.fill("DeCli", "30");
    // The focus has moved on to HaCli, so the range becomes 30 to 30.
    view.retype("30");
    view.press("Archivo");
    QFile f(dir.filePath("totales.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << svc.lastError().toStdString();
    const QString txt = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(txt.contains("1.234,56")) << txt.toStdString();
    // The heading shows that the range typed reached the report.
    EXPECT_TRUE(txt.contains("Clientes: 30 a 30")) << txt.toStdString();
    // The dialog itself keeps the usual form.
    EXPECT_EQ(view.text("HaCli").trimmed(), "30");
    EXPECT_EQ(numberFormat().point, QLatin1Char('.'));
}

}  // namespace
}  // namespace vuk::paramtest

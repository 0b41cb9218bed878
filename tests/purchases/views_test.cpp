// The views, histories, searches and prints the console and the viewer
// open, on real documents: the header and lines, the due dates and what a
// payment applied, an order's deliveries, the histories and the audit of an
// order, the explorer, the search and the option menu, the printed copy on
// the purchases printer, the payment order and the report by type.

#include <QPrinter>
#include <QTemporaryDir>

#include "framework/frames/record.h"
#include "framework/output/docform.h"
#include "framework/output/report.h"
#include "tests/print/app.h"
#include "tests/purchases/fixture.h"
#include "tests/support/console_cases.h"

namespace vuk::purchases::test {
namespace {

class ViewsTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    ViewsTest() { vuk::test::printApp(); }
    void arrange() override {
        exec(
            "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, ProdStkMed, Cod_famili, SFamCod) "
            "VALUES (1, 'TORNILLO', '', 0, 0, 0), (2, 'ARANDELA', '', 0, 0, 0)");
        // An order of 10 tornillos and 4 arandelas; an invoice against it
        // receives 6 and 4, an unconfirmed one 1 more; a payment pays 50.
        order = enter("ORDC", 7, {item(1, "10"), item(2, "4")});
        fc = enter("FCRE", 7, {item(1, "6"), item(2, "4")}, true, "ORDC", order.nro);
        draft = enter("FCRE", 7, {item(1, "1")}, false, "ORDC", order.nro);
        pago = enter("PAGO", 7, {line("1", "50", "0")}, true, "FCRE", fc.nro);
        setPrinterSetup([this](QPrinter& p, const QString& name) {
            printedOn.push_back(name);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(dir.filePath(QStringLiteral("p%1.pdf").arg(printedOn.size())));
        });
        docform::setPreviewHook([this](const docform::Form& f) { previewed.push_back(texts(f)); });
    }
    void TearDown() override {
        setPrinterSetup({});
        docform::setPreviewHook({});
        setPreviewHook({});
        PurchasesTest::TearDown();
    }
    static Line item(int prod, const char* qty) {
        return {Num(prod), n(qty, 4), n("10", 5), n("22", 2), n("0", 2), 0};
    }
    static QStringList texts(const docform::Form& f) {
        QStringList all;
        for (const docform::Page& p : docform::layout(f)) all << p.texts();
        return all;
    }
    static QStringList shownRows(const Driver& d) { return vuk::test::shownRows(d); }
    Driver openList(const char* program, const Key& k, Args more = {}) {
        Args a = keyArgsOf(k);
        for (const Value& v : more) a.push_back(v);
        run(program, a);
        return Driver::of(program);
    }
    // The report a history program shows, page texts joined.
    QString reportOf(const char* program, const Key& k, Args more = {}) {
        QStringList lines;
        setPreviewHook([&](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(80)) lines << page;
        });
        Args a = keyArgsOf(k);
        for (const Value& v : more) a.push_back(v);
        run(program, a);
        return lines.join('\n');
    }

    Key order, fc, draft, pago;
    QTemporaryDir dir;
    std::vector<QString> printedOn;
    std::vector<QStringList> previewed;
};

TEST_F(ViewsTest, LinesDueDatesApplicationsAndDeliveries) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver lines = openList("wcverlin", fc);
    ASSERT_TRUE(lines.open());
    EXPECT_EQ(lines.text("Nom_acreed"), "PROVEEDOR SIETE");
    EXPECT_EQ(shownRows(lines), QStringList({"1|1|TORNILLO|6.0000|10.00000|22.00|0.00",
                                             "2|2|ARANDELA|4.0000|10.00000|22.00|0.00"}));
    EXPECT_FALSE(lines.field("Tip").focusable());
    lines.close();

    // 100 + 22 = 122 due on the day, 50 of it paid.
    Driver dues = openList("wcvervenc", fc);
    EXPECT_EQ(shownRows(dues), QStringList({"27/12/2026|72.00"}));
    dues.close();
    Driver applied = openList("wcvervaf", pago);
    EXPECT_EQ(shownRows(applied), QStringList({QString("FCRE|%1|50.00").arg(fc.nro)}));
    applied.close();

    // Ordered, received on the confirmed documents that affect the order,
    // still to come; the fourth argument is the caller's 1.
    Driver deliveries = openList("wocentr", order, {1});
    EXPECT_EQ(shownRows(deliveries),
              QStringList({"1|TORNILLO|10.0000|6.0000|4.0000", "2|ARANDELA|4.0000|4.0000|0.0000"}));
    deliveries.close();
}

// The console's option "4" hands pverdoc2015 a purchase payment: no sales
// document of that type and number belongs to the supplier's number as a
// customer, so it shows the payment's purchase applications.
TEST_F(ViewsTest, ThePaymentDocumentViewShowsAPurchasePaymentsApplications) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A sales payment of the same type and number, of another customer.
    exec(
        "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
        "DocuPend, DocuStatus, DocuStatDG, DocuAfcTip, DocuAfcNro, DocuDto1, DocuDto2, "
        "DocuComent, CarpTipo, SucuCod, PediFch, PediNro, DocuNAsie) VALUES ('PAGO', ?, ?, 42, "
        "1, 10, 0, 0, 0, '', 0, 0, 0, '', '', 0, ?, 0, 0)",
        {pago.nro, kToday, Date()});
    run("pverdoc2015", {Value(Text(7, u"PAGO")),
                        Value(Text(14, QString::number(pago.nro).rightJustified(14))), 7});
    Driver d = Driver::of("pverdoc2015");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("Nom_deudor"), "PROVEEDOR SIETE");
    EXPECT_EQ(d.field("Cliente").label, "Proveedor");
    EXPECT_EQ(shownRows(d), QStringList({QString("FCRE|%1|27/12/2026|-50.00").arg(fc.nro)}));
    d.close();
    // Handed the sales customer, the sales payment's own applications: none.
    run("pverdoc2015", {Value(Text(7, u"PAGO")),
                        Value(Text(14, QString::number(pago.nro).rightJustified(14))), 42});
    Driver sales = Driver::of("pverdoc2015");
    EXPECT_EQ(sales.rows(), 0);
    EXPECT_EQ(sales.field("Cliente").label, "Cliente");
}

TEST_F(ViewsTest, TheHeaderOpensDisplayOnlyWithItsLines) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    host.script("wcvercab", [&](Driver& d) {
        seen << d.screen().mode() << d.text("Nom_acreed") << d.text("CDocuTotal")
             << d.text("CDocuAfcTi") << d.text("Simbolo_mo");
    });
    run("wcvercab", keyArgsOf(fc));
    EXPECT_EQ(seen, QStringList({"DSP", "PROVEEDOR SIETE", "122.00", "ORDC", "$"}));
}

TEST_F(ViewsTest, HistoriesAndTheAuditOfAnOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString history = reportOf("pochist", fc);
    EXPECT_TRUE(history.contains("Historia del Comprobante de Compra")) << history.toStdString();
    EXPECT_TRUE(history.contains(QString("Afecta a"))) << history.toStdString();
    EXPECT_TRUE(history.contains(QString("Afectado por"))) << history.toStdString();
    EXPECT_TRUE(history.contains("50.00")) << history.toStdString();
    EXPECT_TRUE(history.contains("72.00")) << history.toStdString();  // pending

    const QString paid = reportOf("rochist2", pago, {Value("SCR")});
    EXPECT_TRUE(paid.contains("Historia de Pagos de Compras")) << paid.toStdString();
    EXPECT_TRUE(paid.contains("Total Aplicado")) << paid.toStdString();
    EXPECT_TRUE(paid.contains("FCRE")) << paid.toStdString();
    EXPECT_TRUE(paid.contains("50.00")) << paid.toStdString();

    // A payment order: the document it orders to pay, with what is pending.
    const Key opag = enter("OPAG", 7, {line("1", "72", "0")}, true, "FCRE", fc.nro);
    const QString ordered = reportOf("rochist2", opag, {Value("SCR")});
    EXPECT_TRUE(ordered.contains("Documentos de la Orden de Pago")) << ordered.toStdString();
    EXPECT_TRUE(ordered.contains("72.00")) << ordered.toStdString();
    // A withholding: the document it applies to.
    addDoc({.tip = "RESG", .nro = 3, .afcTip = "FCRE", .afcNro = fc.nro});
    const QString resg = reportOf("rochist2", {"RESG", 3, 7}, {Value("SCR")});
    EXPECT_TRUE(resg.contains("Documento del Resguardo")) << resg.toStdString();
    EXPECT_TRUE(resg.contains("122.00")) << resg.toStdString();

    // The audit lines that name the order, and no other.
    Registry::instance().clearIntercepts();
    call("paudit", {Value(3), Value(QString("Ingresó ORDC %1 prov. 7").arg(order.nro))});
    call(
        "paudit",
        {Value(3), Value(QString("Ingresó FCRE 9 prov. 7 contra ORDC %1 prov. 7").arg(order.nro))});
    call("paudit", {Value(3), Value(QString("Ingresó ORDC %1 prov. 77").arg(order.nro))});
    Driver audit = openList("waudiordc", order);
    EXPECT_EQ(audit.rows(), 2);
    audit.close();
}

TEST_F(ViewsTest, TheExplorerShowsTheDocumentItsLinesAndItsRelations) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver e = openList("pcexplorar", fc);
    QStringList kinds;
    for (int r = 0; r < e.rows(); ++r) kinds << e.cell(r, "Clase") + " " + e.cell(r, "RelTip");
    // The unconfirmed invoice affects the order, not this one.
    EXPECT_EQ(kinds, QStringList({"Comprobante FCRE", "Línea ", "Línea ", "Afecta a ORDC",
                                  "Afectado por PAGO"}));
    EXPECT_EQ(e.cell(4, "Importe"), "50.00");
}

TEST_F(ViewsTest, TheSearchAndTheOptionMenuHandBackWhatIsChosen) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The search: types beginning "FC", from the number on, any supplier.
    addDoc({.tip = "FCRE", .nro = 900, .acreed = 8, .emi = Date(2026, 11, 3)});
    host.script("wcbuscar", [&](Driver& d) {
        EXPECT_EQ(d.rows(), 1);
        EXPECT_EQ(d.cell(0, "Nom_acreed"), "PROVEEDOR OCHO");
        d.enter();
    });
    Value tip = Value(Text(7, u"FC")), nro = Value(Num(3)), day = Value(kToday);
    call("wcbuscar", {tip, nro, day});
    EXPECT_EQ(tip.str(), "FCRE");
    EXPECT_EQ(nro, Value(900));
    EXPECT_EQ(day.date(), Date(2026, 11, 3));
    // Left without a choice: the three as they came; the invoice control's "ORDC".
    host.script("wcbuscar", [&](Driver& d) {
        EXPECT_EQ(d.rows(), 1);
        d.close();
    });
    tip = Value(Text(7, u"ORDC"));
    nro = Value(Num(0));
    call("wcbuscar", {tip, nro, day});
    EXPECT_EQ(tip.str(), "ORDC");
    EXPECT_EQ(nro, Value(0));

    // The option menu: the chosen code, blank when none is chosen.
    Value code = Value(Text(1));
    host.script("wcconsmc", [&](Driver& d) {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "OpCodigo") == "*") d.row(r);
        d.enter();
    });
    call("wcconsmc", {code});
    EXPECT_EQ(code.str(), "*");
    code = Value(Text(1));
    host.script("wcconsmc", [&](Driver& d) { d.close(); });
    call("wcconsmc", {code});
    EXPECT_EQ(code.str(), "");
}

TEST_F(ViewsTest, TheCopyGoesToThePurchasesPrinterAndThePreviewShowsTheSameForm) {
    VUK_SKIP_WITHOUT_ENGINE();
    // No purchases printer at the branch: the default one, after saying so.
    svc.printerList = {"PDF", "COMPRAS1"};
    Value st = Value(0);
    call("pcprint", {Value(Text(7, u"FCRE")), Value(fc.nro), Value(7), 5, st});
    ASSERT_EQ(printedOn.size(), 1u);
    EXPECT_EQ(printedOn[0], "PDF");
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text,
              "No hay impresora de Compras asignada a la sucursal 1: se "
              "imprime en la impresora predeterminada");
    EXPECT_EQ(st, Value(0));  // handed back as it came
    exec(
        "INSERT INTO IMPRES (ImprCod, ImprComCap, ImprNombre, ImprSerie, ImprFanfol, ImprEmulaX) "
        "VALUES (7, 'COMPRAS1', 'COMPRAS', '', 0, '')");
    exec(
        "INSERT INTO SISUC ([Global], SisCod, SucuCod, Cod_deposi, ImprCod) VALUES (0, 'COM', "
        "1, 1, 7)");
    run("pcprint", {Value(Text(7, u"FCRE")), fc.nro, 7, 5, 0});
    ASSERT_EQ(printedOn.size(), 2u);
    EXPECT_EQ(printedOn[1], "COMPRAS1");
    // The same form in the preview.
    run("pprucfmt", {Value(Text(7, u"FCRE")), fc.nro, 7, ""});
    ASSERT_EQ(previewed.size(), 1u);
    const QString form = previewed[0].join('|');
    EXPECT_TRUE(form.contains("FACTURA DE COMPRA")) << form.toStdString();
    EXPECT_TRUE(form.contains("TORNILLO")) << form.toStdString();
    EXPECT_TRUE(form.contains("122.00")) << form.toStdString();
    // The payment order with what it orders to pay.
    const Key opag = enter("OPAG", 7, {line("1", "72", "0")}, true, "FCRE", fc.nro);
    run("popag2", {Value(Text(7, u"OPAG")), opag.nro, 7, "PRN"});
    ASSERT_EQ(printedOn.size(), 3u);
    EXPECT_EQ(printedOn[2], "COMPRAS1");
}

TEST_F(ViewsTest, TheReportByTypeGroupsWithSubtotals) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList lines;
    setPreviewHook([&](Preview& p) {
        for (const QStringList& page : p.report().pageTexts(80)) lines << page;
    });
    run("rcrexti2", {Value(Text(7, u"FC")), 1, Value(Date(2026, 12, 1)), Value(Date(2026, 12, 31)),
                     "", "", "SCR"});
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("Comprobantes de Compra por Tipo")) << text.toStdString();
    EXPECT_TRUE(text.contains("134.20")) << text.toStdString();  // 122.00 + 12.20
    EXPECT_FALSE(text.contains("ORDC")) << text.toStdString();
    // The dialog dispatches to it with the type, the currency and the period.
    Registry::instance().intercept("rcrexti2", [](Args&) {});
    host.script("wcrexti2", [](Driver& d) {
        d.type("Tip", "NC").tab();
        d.click("Pantalla");
    });
    Registry::instance().clearLog();
    run("wcrexti2", {});
    ASSERT_EQ(Registry::instance().calls("rcrexti2").size(), 1u);
    EXPECT_EQ(Registry::instance().calls("rcrexti2")[0].in.at(0).str(), "NC");
    EXPECT_EQ(Registry::instance().calls("rcrexti2")[0].in.at(6).str(), "SCR");
}

}  // namespace
}  // namespace vuk::purchases::test

// The paper print programs over a stored document: what each form shows
// (export against common invoice, receipt, ticket), the printer the sales
// system has at the workstation's branch, and the PDF mailed to the customer.

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/register_all.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/docform.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "sales/cfe_print.h"
#include "sales/print.h"
#include "tests/cfe/smtp_server.h"
#include "tests/print/app.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

namespace vuk::sales::print {
namespace {

// The text of a PDF, by poppler's pdftotext; blank when it is not installed.
QString pdfText(const QString& path) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        vuk::test::printApp();
        DatabaseTest::SetUp();
        if (!db) return;
        ASSERT_EQ(vuk::test::openProgram(db, url, svc,
                                         vuk::test::seat(1, {}, {}, 3, {}, "EMPRESA DE LA SESION")),
                  QString());
        ASSERT_TRUE(dir.isValid());
        setExportDirectory(dir.path());
        setPrinterSetup([this](QPrinter& p, const QString& name) {
            printedOn.push_back(name);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(
                dir.filePath(QStringLiteral("printed%1.pdf").arg(printedOn.size())));
        });
        docform::setPreviewHook(
            [this](const docform::Form& f) { previewed.push_back(docform::layout(f)); });

        // The new database's seeds: the installation row, pesos and dollars.
        exec("UPDATE VUKINS SET InsEmpNom = 'EMPRESA INSTALADA' WHERE [Global] = 0");
        addCustomer(42, "CLIENTE DE PRUEBA", "cliente@example.com");
        addCustomer(43, "SIN CORREO", "");
        exec(
            "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, ProdStkMed, Cod_famili, SFamCod) "
            "VALUES (1001, 'TORNILLO', '', 0, 0, 0), (1002, 'ARANDELA', '', 0, 0, 0)");
        // An invoice of an export folder in dollars, with lines at 22% and 10%.
        addDoc("FC", 100, 42, 2, "CEXP", "1342.00");
        addLine("FC", 100, 1, 1001, "2", "500.00000", "22.00");
        addLine("FC", 100, 2, 1002, "1", "200.00000", "10.00");
    }
    void TearDown() override {
        setPrinterSetup({});
        docform::setPreviewHook({});
        vuk::test::closeProgram();
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    void addCustomer(int nro, const QString& name, const QString& mail) {
        exec(
            "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, Dir_deudor, Tel_fax_de, "
            "CateTip, PoliCod, PlazCod, DeudAbre, DeudCredxG, DeudWindow, DeudKey, HabiCod, "
            "DeudMail) VALUES (?, ?, '210000000011', 'RIVERA 1234', '', 0, 0, 0, '', '', 0, 0, "
            "0, ?)",
            {Value(nro), Value(name), Value(mail)});
    }
    void addDoc(const QString& tip, int nro, int deudor, int moneda, const QString& carp,
                const QString& total, const QString& afcTip = {}, int afcNro = 0) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuTotal, DocuPend, DocuStatus, DocuStatDG, DocuAfcTip, DocuAfcNro, DocuDto1, "
            "DocuDto2, DocuComent, CarpTipo, SucuCod, PediFch, PediNro, DocuNAsie) VALUES "
            "(?, ?, '2026-12-27', ?, ?, ?, ?, 0, 0, ?, ?, 0, 0, '', ?, 0, '1753-01-01', 0, 0)",
            {Value(tip), Value(nro), Value(deudor), Value(moneda), Value(total), Value(total),
             Value(afcTip), Value(afcNro), Value(carp)});
    }
    void addLine(const QString& tip, int nro, int lin, int prod, const QString& qty,
                 const QString& price, const QString& rate) {
        exec(
            "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
            "Por_iva, DocuBoniLi, DocuORDEN) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)",
            {Value(tip), Value(nro), Value(lin), Value(prod), Value(qty), Value(price),
             Value(rate)});
    }
    void salesPrinterAt(int branch, const QString& windowsName) {
        exec(
            "INSERT INTO IMPRES (ImprCod, ImprComCap, ImprNombre, ImprSerie, ImprFanfol, "
            "ImprEmulaX) VALUES (7, ?, 'CAJA', '', 0, '')",
            {Value(windowsName)});
        exec(
            "INSERT INTO SISUC ([Global], SisCod, SucuCod, Cod_deposi, ImprCod) VALUES "
            "(0, 'VEN', ?, 1, 7)",
            {Value(branch)});
    }
    static QStringList texts(const docform::Form& f) {
        QStringList all;
        for (const docform::Page& p : docform::layout(f)) all << p.texts();
        return all;
    }

    ScriptedServices svc;
    QTemporaryDir dir;
    std::vector<QString> printedOn;
    std::vector<std::vector<docform::Page>> previewed;
};

TEST_F(PrintTest, ExportFormShowsTheCurrencyWithoutVatAndTheCommonOneTheVatByRate) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString err;
    const auto exportForm = documentForm(*db, "FC", 100, kExportMode, &err);
    const auto common = documentForm(*db, "FC", 100, kCommonMode, &err);
    ASSERT_TRUE(exportForm && common) << err.toStdString();
    const QStringList ex = texts(*exportForm), co = texts(*common);
    for (const QStringList* t : {&ex, &co}) {
        EXPECT_TRUE(t->contains("EMPRESA INSTALADA"));
        EXPECT_TRUE(t->contains("Cliente: 42  CLIENTE DE PRUEBA"));
        EXPECT_TRUE(t->contains("TORNILLO"));
        EXPECT_TRUE(t->contains("1,000.00"));  // 2 x 500
        EXPECT_TRUE(t->contains("DOLARES"));
    }
    EXPECT_TRUE(ex.contains("FACTURA DE EXPORTACIÓN"));
    EXPECT_TRUE(ex.contains("Total U$S"));
    EXPECT_TRUE(ex.contains("1,200.00"));
    EXPECT_FALSE(ex.contains("IVA"));
    EXPECT_TRUE(ex.filter("IVA 2").isEmpty());
    EXPECT_EQ(ex.filter("operación exenta de IVA").size(), 1);
    EXPECT_TRUE(ex.filter("Importes expresados en DOLARES").size() == 1);

    EXPECT_TRUE(co.contains("FACTURA"));
    EXPECT_TRUE(co.contains("IVA"));  // the column
    EXPECT_TRUE(co.contains("22%"));
    EXPECT_TRUE(co.contains("IVA 22%"));
    EXPECT_TRUE(co.contains("220.00"));
    EXPECT_TRUE(co.contains("IVA 10%"));
    EXPECT_TRUE(co.contains("20.00"));
    EXPECT_TRUE(co.contains("1,440.00"));
    EXPECT_TRUE(co.filter("exenta").isEmpty());

    EXPECT_FALSE(documentForm(*db, "FC", 999, kCommonMode, &err));
    EXPECT_EQ(err, "No existe el comprobante FC 999");

    // The company the tax authority knows comes before the installation's.
    exec(
        "INSERT INTO CFEEMI (CEmiCod, CEmiRuc, CEmiRzn, CEmiSucDgi, CEmiDom, CEmiCiu, CEmiDep, "
        "CEmiRutRec) VALUES (1, '219999990019', 'EMISORA S.A.', 1, 'ZABALA 1500', "
        "'MONTEVIDEO', 'MONTEVIDEO', '')");
    const QStringList again = texts(*documentForm(*db, "FC", 100, kCommonMode, &err));
    EXPECT_TRUE(again.contains("EMISORA S.A."));
    EXPECT_TRUE(again.contains("RUC 219999990019"));

    // For a person to look at.
    EXPECT_TRUE(docform::renderPage(*common, 0, 110).save("factura.png"));
    EXPECT_TRUE(docform::renderPage(*exportForm, 0, 110).save("factura_exportacion.png"));
}

TEST_F(PrintTest, ALongInvoiceGoesOnWithTheHeaderAndTheTotalsAtItsEnd) {
    VUK_SKIP_WITHOUT_ENGINE();
    addDoc("FC", 300, 42, 1, "", "0.00");
    for (int i = 1; i <= 60; ++i) addLine("FC", 300, i, 1001, "1", "10.00000", "22.00");
    QString err;
    const auto f = documentForm(*db, "FC", 300, kCommonMode, &err);
    ASSERT_TRUE(f) << err.toStdString();
    const auto pages = docform::layout(*f);
    ASSERT_EQ(pages.size(), 2u);
    int cells = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QStringList t = pages[i].texts();
        EXPECT_TRUE(t.contains("Cliente: 42  CLIENTE DE PRUEBA"));
        EXPECT_TRUE(t.contains("Descripción"));
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de 2").arg(i + 1)));
        EXPECT_EQ(t.contains("Total $"), i == 1);
        cells += int(t.count("TORNILLO"));
        for (const docform::Placed& p : pages[i].items)  // nothing over the page's foot
            EXPECT_LE(p.rect.bottom(), 297 - 5) << p.text.toStdString();
    }
    EXPECT_EQ(cells, 60);
    EXPECT_TRUE(pages[1].texts().contains("732.00"));  // 600 and 22% VAT
    EXPECT_TRUE(docform::renderPage(*f, 1, 110).save("factura_pagina2.png"));
}

TEST_F(PrintTest, PvprintPrintsOnTheBranchSalesPrinterAndLeavesTheStatus) {
    VUK_SKIP_WITHOUT_ENGINE();
    svc.printerList = {"PDF", "CAJA-CENTRO"};
    salesPrinterAt(3, "CAJA-CENTRO");
    EXPECT_EQ(salesPrinter(*db, 3), "CAJA-CENTRO");
    EXPECT_EQ(salesPrinter(*db, 4), "");
    Value status{-1};
    call("pvprint", {"FC", 100, 4, status, ""});
    EXPECT_EQ(status.toInt(), -1);
    ASSERT_EQ(printedOn.size(), 1u);
    EXPECT_EQ(printedOn[0], "CAJA-CENTRO");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_TRUE(svc.boxes.empty());
    QFile pdf(dir.filePath("printed1.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // What the printer received is the mode's form.
    const QString printed = pdfText(pdf.fileName());
    if (!printed.isEmpty()) {
        EXPECT_TRUE(printed.contains(QStringLiteral("FACTURA DE EXPORTACIÓN")));
        EXPECT_FALSE(printed.contains(QStringLiteral("IVA 22%")));
    }

    // Another branch has none: the default printer, saying so.
    Session s = Context::instance().session();
    s.branch = 4;
    Context::instance().setSession(s);
    call("pvprint", {"FC", 100, 5, status, ""});
    ASSERT_EQ(printedOn.size(), 2u);
    const QString common = pdfText(dir.filePath("printed2.pdf"));
    if (!common.isEmpty()) {
        EXPECT_FALSE(common.contains(QStringLiteral("EXPORTACIÓN")));
        EXPECT_TRUE(common.contains(QStringLiteral("IVA 22%")));
    }
    const QString fallback = QPrinterInfo::defaultPrinterName().isEmpty()
                                 ? QStringLiteral("PDF")
                                 : QPrinterInfo::defaultPrinterName();
    EXPECT_EQ(printedOn[1], fallback);
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text,
              "No hay impresora de Ventas asignada a la sucursal 4: se imprime en la impresora "
              "predeterminada");

    // A missing document prints nothing and says so.
    call("pvprint", {"FC", 555, 5, status, ""});
    EXPECT_EQ(printedOn.size(), 2u);
    EXPECT_EQ(svc.lastError(), "No existe el comprobante FC 555");
}

TEST_F(PrintTest, ReceiptListsThePaidDocuments) {
    VUK_SKIP_WITHOUT_ENGINE();
    addDoc("FC", 101, 42, 1, "", "300.00");
    addDoc("PAGO", 30, 42, 1, "", "500.00");
    exec(
        "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, "
        "DocuMonto) VALUES ('FC', 100, '2027-01-10', 'PAGO', 30, 'APL', -150), "
        "('FC', 100, '2027-02-10', 'PAGO', 30, 'APL', -50), "
        "('FC', 101, '2027-01-10', 'PAGO', 30, 'APL', -250), "
        "('FC', 101, '2027-01-20', 'NC', 9, 'APL', -20)");
    call("rimpvpa", {"PAGO", 30, "SCR"});
    ASSERT_EQ(previewed.size(), 1u);
    const QStringList t = previewed[0][0].texts();
    EXPECT_TRUE(t.contains("RECIBO"));
    const int first = int(t.indexOf("100")), second = int(t.indexOf("101"));
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    EXPECT_EQ(t[first + 2], "200.00");   // two due dates of FC 100
    EXPECT_EQ(t[second + 2], "250.00");  // the credit note's part is not this receipt's
    EXPECT_TRUE(t.contains("Total recibido $"));
    EXPECT_TRUE(t.contains("500.00"));
    EXPECT_TRUE(t.contains("A cuenta"));
    EXPECT_TRUE(t.contains("50.00"));

    QString err;
    EXPECT_TRUE(
        docform::renderPage(*receiptForm(*db, "PAGO", 30, &err), 0, 110).save("recibo.png"));

    // ppruvfmt prints the receipt of a payment and the form of any other.
    call("ppruvfmt", {"PAGO", 30, ""});
    call("ppruvfmt", {"FC", 100, ""});
    EXPECT_EQ(printedOn.size(), 2u);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

TEST_F(PrintTest, TicketDocumentOnTheRoll) {
    VUK_SKIP_WITHOUT_ENGINE();
    addDoc("FCAEX", 102, 42, 1, "", "122.00", "TICKET", 77);
    addLine("FCAEX", 102, 1, 1001, "1", "100.00000", "22.00");
    QString err;
    const auto f = ticketForm(*db, "FCAEX", 102, &err);
    ASSERT_TRUE(f) << err.toStdString();
    EXPECT_TRUE(f->isTicket());
    const auto pages = docform::layout(*f);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_DOUBLE_EQ(pages[0].size.width(), 80);
    const QStringList t = pages[0].texts();
    EXPECT_TRUE(t.contains("Ticket 77"));
    EXPECT_TRUE(t.contains("TORNILLO"));
    EXPECT_TRUE(t.contains("IVA 22%"));
    EXPECT_TRUE(t.contains("122.00"));
    EXPECT_TRUE(docform::renderPage(*f, 0, 150).save("ticket.png"));
    call("pkimpr", {"FCAEX", 102});
    EXPECT_EQ(printedOn.size(), 1u);
}

TEST_F(PrintTest, SendPdfRefusesABlankAddressAndMailsThePdf) {
    VUK_SKIP_WITHOUT_ENGINE();
    addDoc("FCEFE", 7, 43, 1, "", "100.00");
    Value file{Text(200)}, error{0};
    // With the error slot the caller shows the line; without it, pvsendpdf.
    call("pvsendpdf", {"FCEFE", 7, 1, "SND", file, error});
    EXPECT_EQ(error.toInt(), kNoAddress);
    EXPECT_EQ(file.str(), "");
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(sendError(), "El destinatario no tiene dirección de correo");
    call("pvsendpdf", {"FCEFE", 7, 1, "SND", file});
    EXPECT_EQ(svc.lastError(), "El destinatario no tiene dirección de correo");

    call("pvsendpdf", {"FCEFE", 8, 1, "SND", file, error});
    EXPECT_EQ(error.toInt(), kNoDocument);
    EXPECT_EQ(sendError(), "No existe el comprobante FCEFE 8");

    vuk::test::SmtpServer smtp;
    qputenv("VUK_SMTP_SERVER", "127.0.0.1");
    qputenv("VUK_SMTP_PORT", QByteArray::number(smtp.port));
    qputenv("VUK_SMTP_SENDER", "ventas@example.com");
    qputenv("VUK_SMTP_SECURITY", "none");
    svc.errors.clear();
    call("pvsendpdf", {"FC", 100, 1, "SND", file, error});
    smtp.finish();
    for (const char* v :
         {"VUK_SMTP_SERVER", "VUK_SMTP_PORT", "VUK_SMTP_SENDER", "VUK_SMTP_SECURITY"})
        qunsetenv(v);
    EXPECT_EQ(error.toInt(), kSent) << sendError().toStdString();
    EXPECT_EQ(sendError(), "");
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(file.str(), dir.filePath("FC_100.pdf"));
    QFile pdf(file.str());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(smtp.transcript.contains("RCPT TO:<cliente@example.com>"));
    EXPECT_TRUE(smtp.transcript.contains("filename=\"FC_100.pdf\""));
    EXPECT_TRUE(smtp.transcript.contains(bytes.left(48).toBase64().left(40)));
}

TEST_F(PrintTest, SendPdfOfAnElectronicDocumentIsItsPrintedCfe) {
    VUK_SKIP_WITHOUT_ENGINE();
    addDoc("FCEFE", 9, 42, 1, "", "244.00");
    addLine("FCEFE", 9, 1, 1001, "2", "100.00000", "22.00");
    Registry::instance().intercept("pgete2", [](Args& a) { a[1] = Value(111); });
    vuk::test::SmtpServer smtp;
    qputenv("VUK_SMTP_SERVER", "127.0.0.1");
    qputenv("VUK_SMTP_PORT", QByteArray::number(smtp.port));
    qputenv("VUK_SMTP_SENDER", "ventas@example.com");
    qputenv("VUK_SMTP_SECURITY", "none");
    Value file{Text(200)}, error{0};
    call("pvsendpdf", {"FCEFE", 9, 1, "SND", file, error});
    smtp.finish();
    for (const char* v :
         {"VUK_SMTP_SERVER", "VUK_SMTP_PORT", "VUK_SMTP_SENDER", "VUK_SMTP_SECURITY"})
        qunsetenv(v);
    Registry::instance().clearIntercepts();
    EXPECT_EQ(error.toInt(), kSent) << sendError().toStdString();
    EXPECT_EQ(Registry::instance().calls("pgete2").size(), 1u);
    QString err;
    const QByteArray cfe = printedCfePdf(*db, "FCEFE", 9, &err);
    ASSERT_FALSE(cfe.isEmpty()) << err.toStdString();
    QFile expected(dir.filePath("cfe.pdf"));
    ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
    expected.write(cfe);
    expected.close();
    const QString sent = pdfText(file.str());
    if (!sent.isEmpty()) {
        EXPECT_EQ(sent, pdfText(expected.fileName()));
        EXPECT_FALSE(sent.contains(QStringLiteral("Cliente: 42")));  // not the paper form
    }
}

}  // namespace
}  // namespace vuk::sales::print

// The sales console's "<" and ">" through the real programs: the CFE number
// from its range, the signed envelope sent over SOAP to the stand-in on
// loopback, the answer setting the document's state, and the failures that
// change nothing.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "sales/cfe_print.h"
#include "sales/cfe_sign.h"
#include "sales/dgi.h"
#include "sales/entry.h"
#include "tests/cfe/cfe_fixture.h"
#include "tests/cfe/smtp_server.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

// GoogleTest finds this overload through the argument's own namespace, the global one, so it must
// stay outside the named namespaces. With it a failed comparison shows the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::cfe::test {
namespace {

using namespace vuk::ui;

// The console's closing line after an option, compared with lastLine(). A specific cause, when
// there is one, is reported before it.
const char* kMade = "Sobre Generado con éxito";
const char* kNotMade = "No se ha podido Generar el Sobre";

class CfeRoundTrip : public CertsSuite<vuk::test::DatabaseTest> {
  public:
    void SetUp() override {
        DatabaseTest::SetUp();
        // There may be no database here; each test then begins with VUK_SKIP_WITHOUT_ENGINE()
        // before it touches one.
        if (!db) return;
        ASSERT_TRUE(certs_->ok);
        ASSERT_EQ(vuk::test::openProgram(db, url, svc,
                                         vuk::test::seat(1, "SUPERVISOR", "CAJA1", 1, "CENTRO",
                                                         "EMPRESA DE PRUEBA SA"),
                                         [] { vuk::test::declareJoined(false); }),
                  QString());

        addIssuer();
        exec("INSERT INTO CFETDO (DocuTip, CTdoTipo) VALUES ('FCEFE', 111)");
        exec("INSERT INTO CFETDO (DocuTip, CTdoTipo) VALUES ('TCKEF', 101)");
        // Type 111, which FCEFE maps to, gets a range; type 101 gets none. The range expires after
        // the invoices' date of 27 December 2026.
        addRange(111, "A", 1, 3, Date(2027, 6, 30));
        exec(
            "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, Dir_deudor, DeudMail) VALUES "
            "(42, 'CLIENTE SA', '21.111111.0019', 'Rambla 1', '')");
        // The fixture's own tax codes and products, in place of any starter rows.
        for (const char* t : {"IVAS", "IVAS2", "PRODUC", "PRODPR"})
            exec(QString("DELETE FROM %1").arg(t));
        exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICA'), (2, 'MINIMA')");
        // The last column is what the CFE shows per line: code 1 becomes IndFact 3 and code 2
        // becomes IndFact 2. PRODPR below ties product 501 to code 1 and product 502 to code 2.
        exec(
            "INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa, IvaEqDGI) VALUES (1, '01', 0, 3), "
            "(2, '01', 0, 2)");
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (501, 'YERBA 1 KG'), (502, 'PAN')");
        exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (1, 501, 1), (1, 502, 2)");
        addInvoice("FCEFE", 103, 0);
        addInvoice("FCEFE", 104, 0);

        useCfeSettings(certs_->legacy, exchange.path());
    }
    // The settings are environment variables of the whole process, so they would reach the next
    // test if they were left.
    void TearDown() override {
        dropCfeSettings();
        vuk::test::closeProgram();
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    // The old row is deleted first, so this can be called again to restore an issuer that a case
    // has removed. The RUC given here is also part of the names of the exchanged files.
    void addIssuer() {
        exec("DELETE FROM CFEEMI");
        exec(
            "INSERT INTO CFEEMI (CEmiCod, CEmiRuc, CEmiRzn, CEmiSucDgi, CEmiDom, CEmiCiu, CEmiDep, "
            "CEmiRutRec) VALUES (1, '210000000018', 'EMPRESA DE PRUEBA SA', 3, 'Av. 18 de Julio "
            "1234', "
            "'Montevideo', 'Montevideo', '')");
    }
    // The last number used starts at 0, below any range. The first document still gets the range's
    // lower end: with 7 to 7 it is 7, not 1.
    void addRange(int type, const char* series, int from, int to, Date expiry) {
        exec(
            "INSERT INTO CFECAE (CCaeTipo, CCaeSerie, CCaeDesde, CCaeHasta, CAE_ID, CCaeVto, "
            "CCaeUlt) "
            "VALUES (?, ?, ?, ?, 90261234567, ?, 0)",
            {type, Text(2, QString::fromLatin1(series)), from, to, expiry});
    }
    // The state is passed in, and 0 means that nothing has been generated or sent yet. The stored
    // total must agree with the lines inserted below.
    void addInvoice(const QString& tip, int nro, int statDG) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
            "DocuPend, DocuStatus, DocuStatDG) VALUES (?, ?, ?, 42, 1, 128.30, 128.30, 0, ?)",
            {Text(7, tip), nro, Date(2026, 12, 27), statDG});
        exec(
            "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
            "Por_iva, "
            "DocuBoniLi, DocuORDEN) VALUES (?, ?, 1, 501, 2, 12.5, 22, 10, 0), (?, ?, 2, 502, 1, "
            "100, 10, 0, 0)",
            {Text(7, tip), nro, Text(7, tip), nro});
    }
    QString one(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        const QString v = st.fetchFirst() == data::kRow ? st.str(0) : QString("<none>");
        st.close();
        return v;
    }
    int stateOf(int nro) {
        return one("SELECT DocuStatDG FROM DOCUME WHERE DocuTip = 'FCEFE' AND DocuNro = ?", {nro})
            .toInt();
    }
    QStringList files() const { return QDir(exchange.path()).entryList(QDir::Files, QDir::Name); }

    // The console on today's documents, the option typed in a document's row.
    void walk(QChar option, int nro, Driver* keep = nullptr) {
        // A new console is launched each time. The ASSERT lines leave only this helper, not the
        // calling test, so callers check the outcome themselves.
        Driver d = Driver::launch("wvconsol");
        ASSERT_TRUE(d.open());
        d.tab();
        int row = -1;
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "DocuTip") == "FCEFE" && d.cell(r, "DocuNro") == QString::number(nro))
                row = r;
        ASSERT_GE(row, 0);
        // Cleared just before the option runs, so that lastLine() and the indexes counted from the
        // end refer to this walk alone.
        svc.errors.clear();
        d.option(row, option).enter();
        // Hands the open console to a caller that wants to read the grid afterwards.
        if (keep) *keep = d;
    }
    QString lastLine() const { return svc.errors.empty() ? QString() : svc.errors.back(); }

    ScriptedServices svc;
    ScriptedHost host;
    QTemporaryDir exchange;
};

TEST_F(CfeRoundTrip, SendAcceptedShowsTheNewStateAndKeepsTheFiles) {
    VUK_SKIP_WITHOUT_ENGINE();
    StandIn dgi;
    ASSERT_GT(dgi.port(), 0);
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());

    // An empty driver, filled by walk() below.
    Driver d{nullptr};
    walk('<', 103, &d);
    EXPECT_EQ(lastLine(), kMade);
    EXPECT_EQ(stateOf(103), dgi::kDgAccepted);
    // The console reloads its grid after the walk: the new state is shown.
    QString shown;
    for (int r = 0; r < d.rows(); ++r)
        if (d.cell(r, "DocuNro") == "103") shown = d.cell(r, "DocuStatDG");
    EXPECT_EQ(shown, "2");

    EXPECT_EQ(one("SELECT CDocSerie FROM CFEDOC WHERE DocuNro = 103"), "A");
    EXPECT_EQ(one("SELECT CDocNro FROM CFEDOC WHERE DocuNro = 103"), "1");
    // AS goes with an accepted document; the rejection test finds BS in the same column.
    EXPECT_EQ(one("SELECT CDocEstado FROM CFEDOC WHERE DocuNro = 103"), "AS");
    EXPECT_EQ(one("SELECT CCaeUlt FROM CFECAE WHERE CCaeTipo = 111"), "1");
    const QStringList f = files();
    // The CFE, its envelope and the answer, and nothing else. The names join issuer, type, series
    // and the number padded to seven digits; the envelope and the answer end in a further _1.
    ASSERT_EQ(f.size(), 3) << f.join(' ').toStdString();
    EXPECT_TRUE(f.contains("CFE_210000000018_111_A0000001.xml"));
    EXPECT_TRUE(f.contains("Respuesta_210000000018_111_A0000001_1.xml"));
    EXPECT_TRUE(f.contains("Sobre_210000000018_111_A0000001_1.xml"));

    // The signed CFE in the exchange directory is the document as sold.
    QFile cfe(exchange.filePath("CFE_210000000018_111_A0000001.xml"));
    ASSERT_TRUE(cfe.open(QIODevice::ReadOnly));
    const QByteArray x = cfe.readAll();
    EXPECT_TRUE(xmlsecVerifies(x, certs_->pem));
    // The net amounts are those of the two lines, 15.00 and 100.00, and the customer's RUC appears
    // without its dots. Each tag is looked up with its value, so a right amount under a wrong tag
    // fails.
    for (const char* s :
         {"<eFact>", "<TipoCFE>111</TipoCFE>", "<Serie>A</Serie>", "<Nro>1</Nro>",
          "<DocRecep>211111110019</DocRecep>", "<MntNetoIvaTasaMin>100.00</MntNetoIvaTasaMin>",
          "<MntNetoIVATasaBasica>15.00</MntNetoIVATasaBasica>", "<MntTotal>128.30</MntTotal>",
          "<IndFact>3</IndFact>", "<IndFact>2</IndFact>", "<NomItem>YERBA 1 KG</NomItem>",
          "<CAE_ID>90261234567</CAE_ID>", "<TpoMoneda>UYU</TpoMoneda>"})
        EXPECT_TRUE(x.contains(s)) << s;
    // The customer master keeps no locality: the receiver's city, which an
    // e-Factura must carry, is "-", its department left out; the issuer's
    // stay the issuer's.
    EXPECT_TRUE(x.contains("<DirRecep>Rambla 1</DirRecep><CiudadRecep>-</CiudadRecep></Receptor>"));
    EXPECT_FALSE(x.contains("<DeptoRecep>"));
    // Neighbouring elements are looked up as one string, which checks their order as well as their
    // values.
    EXPECT_TRUE(x.contains("<Ciudad>Montevideo</Ciudad><Departamento>Montevideo</Departamento>"));
    // The schemas may be absent from the machine; the checks above hold without them.
    if (!schemaDir().isEmpty()) {
        EXPECT_EQ(schemaErrors(x, "cfe_root.xsd"), QString());
    }

    // The number is the document's for good: a second document takes the next.
    walk('<', 104);
    EXPECT_EQ(lastLine(), kMade);
    EXPECT_EQ(one("SELECT CDocNro FROM CFEDOC WHERE DocuNro = 104"), "2");
    EXPECT_EQ(one("SELECT CDocNro FROM CFEDOC WHERE DocuNro = 103"), "1");
}

TEST_F(CfeRoundTrip, DiscountedInvoiceCarriesTheStoredTotalAndItsSecurityCode) {
    VUK_SKIP_WITHOUT_ENGINE();
    StandIn dgi;
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    exec("UPDATE DOCUME SET DocuDto1 = 10, DocuDto2 = 5 WHERE DocuNro = 103");
    QString err;
    // The total is recalculated and committed before the console runs, so that the CFE is built
    // from the stored figures.
    data::Transaction tx(*db);
    const Num total = sales::docs::retotal(*db, "FCEFE", 103, &err);
    ASSERT_TRUE(tx.commit());
    // 15.00 at 22 % and 100.00 at 10 %, each less 10 % and then 5 %.
    ASSERT_EQ(total.toString(), "109.70");
    walk('<', 103);
    EXPECT_EQ(lastLine(), kMade);
    QFile cfe(exchange.filePath("CFE_210000000018_111_A0000001.xml"));
    ASSERT_TRUE(cfe.open(QIODevice::ReadOnly));
    const QByteArray x = cfe.readAll();
    EXPECT_TRUE(xmlsecVerifies(x, certs_->pem));
    for (const char* s : {"<MntNetoIvaTasaMin>85.50</MntNetoIvaTasaMin>",
                          "<MntNetoIVATasaBasica>12.83</MntNetoIVATasaBasica>",
                          "<MntTotal>109.70</MntTotal>", "<MntPagar>109.70</MntPagar>",
                          "<DescuentoMonto>10.00</DescuentoMonto>", "<DscRcgGlobal>"})
        EXPECT_TRUE(x.contains(s)) << s;
    // The printed document's security code is kept with the CFE.
    const QString code = securityCode(x);
    EXPECT_EQ(code.size(), 6);
    EXPECT_EQ(one("SELECT CDocCodSeg FROM CFEDOC WHERE DocuNro = 103"), code);
}

TEST_F(CfeRoundTrip, RejectionKeepsTheDocumentRegenerable) {
    VUK_SKIP_WITHOUT_ENGINE();
    {
        StandIn dgi({"--reject", "E03 Tipo y Nº de CFE ya fue reportado"});
        qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
        walk('<', 103);
        // The cause is the last line but one; without this check the unsigned index below could
        // wrap around.
        ASSERT_GE(svc.errors.size(), 2u);
        EXPECT_EQ(svc.errors[svc.errors.size() - 2],
                  "DGI rechazó el sobre: E03 Tipo y Nº de CFE ya fue reportado");
        EXPECT_EQ(lastLine(), kNotMade);
        EXPECT_EQ(stateOf(103), dgi::kDgRejected);
        EXPECT_EQ(one("SELECT CDocEstado FROM CFEDOC WHERE DocuNro = 103"), "BS");
        closeAllScreens();
    }
    // ">" regenerates it with the same number; now accepted.
    StandIn dgi;
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    walk('>', 103);
    EXPECT_EQ(lastLine(), kMade);
    EXPECT_EQ(stateOf(103), dgi::kDgAccepted);
    // The second attempt keeps the CFE number, 1, and counts a new envelope, 2. A rejection
    // therefore uses up no further number of the range.
    EXPECT_EQ(one("SELECT CDocNro FROM CFEDOC WHERE DocuNro = 103"), "1");
    EXPECT_EQ(one("SELECT CDocSobre FROM CFEDOC WHERE DocuNro = 103"), "2");
    closeAllScreens();

    // Sent: ">" offers the resend to the customer, who has no address.
    svc.boxAnswers.push_back(kAnswerYes);
    walk('>', 103);
    ASSERT_FALSE(svc.boxes.empty());
    EXPECT_EQ(svc.boxes.back().text, "Reenviar Sobre al Cliente ? ");
    ASSERT_GE(svc.errors.size(), 2u);
    // The fixture leaves the customer's mail address empty, so a "yes" still ends in a refusal.
    EXPECT_EQ(svc.errors[svc.errors.size() - 2], "El destinatario no tiene dirección de correo");
    EXPECT_EQ(lastLine(), " No se pudo Reenviar ");
}

// The authority cannot be reached: the envelope is made and kept, the
// clerk is told why in Spanish before the console's own line, the cause
// stays with the document, and its screens say its state in words.
TEST_F(CfeRoundTrip, AnUnreachableAuthorityKeepsTheCauseInSpanish) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString cause = "No se pudo comunicar con DGI: el servidor no responde";
    qputenv("VUK_CFE_ENDPOINT", "http://127.0.0.1:9/ePrueba/ws_eprueba");  // nothing listens
    walk('<', 103);
    ASSERT_GE(svc.errors.size(), 2u);
    EXPECT_EQ(svc.errors[svc.errors.size() - 2], cause);
    EXPECT_EQ(lastLine(), kNotMade);
    // The envelope exists but has no answer, so the state is sent, not failed or rejected, and ">"
    // may send it again.
    EXPECT_EQ(stateOf(103), dgi::kDgSent);
    EXPECT_EQ(one("SELECT CDocMotivo FROM CFEDOC WHERE DocuNro = 103"), cause);
    EXPECT_EQ(files().filter("Sobre_").size(), 1);
    closeAllScreens();
    const QString unanswered = "Sin respuesta de DGI: " + cause;
    {
        // The screen is called with the document's key and then picked up with Driver::of, as it
        // is already open.
        call("wvvercab", {Value(Text(7, u"FCEFE")), Value(103)});
        Driver shown = Driver::of("wvvercab");
        ASSERT_TRUE(shown.open());
        EXPECT_EQ(shown.text("EstadoDGI"), unanswered);
        closeAllScreens();
    }
    {
        Driver d = Driver::launch("wvcmprbt");
        d.type("Tip", "FCEFE").tab();
        d.type("Mon", "1").tab();
        // The date lies before the invoice's, 27 December, so the document is in the list.
        d.type("Fecha", "01/12/2026").tab();
        int row = -1;
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "DocuNro") == "103") row = r;
        ASSERT_GE(row, 0);
        // The status line speaks of the current row, so the row has to be selected before it is
        // read.
        d.row(row);
        EXPECT_EQ(d.statusLine(), "DGI: " + unanswered);
        closeAllScreens();
    }
    // Reached again, ">" sends it: accepted, said so.
    StandIn dgi;
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    walk('>', 103);
    EXPECT_EQ(lastLine(), kMade);
    EXPECT_EQ(stateOf(103), dgi::kDgAccepted);
    closeAllScreens();
    call("wvvercab", {Value(Text(7, u"FCEFE")), Value(103)});
    Driver shown = Driver::of("wvvercab");
    ASSERT_TRUE(shown.open());
    EXPECT_EQ(shown.text("EstadoDGI"), "Aceptado por DGI");
}

TEST_F(CfeRoundTrip, ResendMailsTheSignedCfeAndItsPdf) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The PDF is laid out with fonts, as in the program.
    static int argc = 1;
    static char name[] = "cfe_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    StandIn dgi;
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    walk('<', 103);
    ASSERT_EQ(stateOf(103), dgi::kDgAccepted);
    closeAllScreens();
    // The address is added after the document was accepted, so the ">" below is a resend to the
    // customer and not a new envelope.
    exec("UPDATE DEUDOR SET DeudMail = 'compras@cliente.com.uy' WHERE Nro_deudor = 42");
    vuk::test::SmtpServer smtp;
    qputenv("VUK_SMTP_SERVER", "127.0.0.1");
    qputenv("VUK_SMTP_PORT", QByteArray::number(smtp.port));
    qputenv("VUK_SMTP_SENDER", "facturacion@empresa.com.uy");
    qputenv("VUK_SMTP_SECURITY", "none");
    svc.boxAnswers.push_back(kAnswerYes);
    walk('>', 103);
    smtp.finish();
    // Removed before the checks, since a failed ASSERT returns at once and would leave the mail
    // settings to later tests.
    for (const char* v :
         {"VUK_SMTP_SERVER", "VUK_SMTP_PORT", "VUK_SMTP_SENDER", "VUK_SMTP_SECURITY"})
        qunsetenv(v);
    EXPECT_EQ(lastLine(), "Sobre Reenviado");
    EXPECT_TRUE(smtp.transcript.contains("RCPT TO:<compras@cliente.com.uy>"));
    EXPECT_TRUE(smtp.transcript.contains("filename=\"CFE_210000000018_111_A0000001.xml\""));
    EXPECT_TRUE(smtp.transcript.contains("filename=\"CFE_210000000018_111_A0000001.pdf\""));
    EXPECT_TRUE(smtp.transcript.contains("JVBERi0"));  // the PDF, base64
    QFile cfe(exchange.filePath("CFE_210000000018_111_A0000001.xml"));
    ASSERT_TRUE(cfe.open(QIODevice::ReadOnly));
    const QByteArray b64 = cfe.readAll().toBase64();
    // Base64 in a mail is broken into lines of 76 characters, so only the start of the file, 57
    // bytes, can be looked up as one piece.
    EXPECT_TRUE(smtp.transcript.contains(b64.left(76)));
    EXPECT_EQ(stateOf(103), dgi::kDgAccepted);
}

TEST_F(CfeRoundTrip, DollarsCarryTheRateInForceOrFailRegenerably) {
    VUK_SKIP_WITHOUT_ENGINE();
    StandIn dgi;
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    exec("UPDATE DOCUME SET DocuMoneda = 2 WHERE DocuNro = 103");
    // Any rate already stored for this currency would hide the missing one.
    exec("DELETE FROM COTIZA WHERE Cod_moneda = 2");
    // No rate on or before the issue date: generation fails and the
    // document may be generated again.
    exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, 40.1)",
         {Date(2026, 12, 28)});
    walk('<', 103);
    EXPECT_EQ(lastLine(), kNotMade);
    EXPECT_EQ(stateOf(103), dgi::kDgFailed);
    EXPECT_EQ(one("SELECT CDocMotivo FROM CFEDOC WHERE DocuNro = 103"),
              "No hay cotización de la moneda 2 al 2026-12-27");
    closeAllScreens();
    // Two rates now precede the invoice. The latest of them applies, 39.512 of 26 December, not
    // 39.25 of the 1st nor the later 40.1, which is still stored.
    exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, 39.25), (2, ?, 39.512)",
         {Date(2026, 12, 1), Date(2026, 12, 26)});
    walk('>', 103);
    EXPECT_EQ(lastLine(), kMade);
    EXPECT_EQ(stateOf(103), dgi::kDgAccepted);
    QFile cfe(exchange.filePath("CFE_210000000018_111_A0000001.xml"));
    ASSERT_TRUE(cfe.open(QIODevice::ReadOnly));
    const QByteArray x = cfe.readAll();
    EXPECT_TRUE(x.contains("<TpoMoneda>USD</TpoMoneda><TpoCambio>39.512</TpoCambio>"));
}

TEST_F(CfeRoundTrip, FailuresBeforeSendingChangeNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    StandIn dgi;
    // The setup receives the fixture and spoils one thing in an otherwise complete configuration;
    // the reason is the text expected for it.
    struct Case {
        const char* name;
        std::function<void(CfeRoundTrip&)> setup;
        QString reason;
    };
    const Case cases[] = {
        {"no certificate",
         [](CfeRoundTrip& t) {
             qputenv("VUK_CFE_CERTIFICATE", t.exchange.filePath("x.p12").toUtf8());
         },
         kNoCertificate},
        {"wrong password", [](CfeRoundTrip&) { qputenv("VUK_CFE_PASSWORD", "otra"); },
         "No se pudo abrir el Certificado Digital (contraseña o formato)"},
        {"no endpoint", [](CfeRoundTrip&) { qunsetenv("VUK_CFE_ENDPOINT"); },
         "No se configuró el servicio de DGI"},
        {"no issuer data", [](CfeRoundTrip& t) { t.exec("DELETE FROM CFEEMI"); },
         "Faltan los datos del emisor electrónico"},
        {"no exchange directory",
         [](CfeRoundTrip& t) { qputenv("VUK_CFE_DIR", t.exchange.filePath("no").toUtf8()); },
         "No se encontró Directorio EFACTUR"},
        {"no valid range",
         [](CfeRoundTrip& t) { t.exec("UPDATE CFECAE SET CCaeVto = ?", {Date(2026, 12, 26)}); },
         "No hay rango de CAE vigente para el CFE 111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings, expiry and issuer are all restored before the next setup, so each case fails
        // for its own cause and not for one left by the case before.
        useCfeSettings(certs_->legacy, exchange.path(), dgi.url());
        exec("UPDATE CFECAE SET CCaeVto = ?", {Date(2027, 6, 30)});
        addIssuer();
        c.setup(*this);
        svc.errors.clear();
        walk('<', 103);
        EXPECT_EQ(lastLine(), kNotMade);
        // The cause may stand anywhere among the lines, as the closing line is the same for every
        // case.
        EXPECT_TRUE(std::find(svc.errors.begin(), svc.errors.end(), c.reason) != svc.errors.end())
            << svc.errors.front().toStdString();
        // No message shown to the clerk may contain the certificate's password.
        for (const QString& e : svc.errors) EXPECT_FALSE(e.contains(kPassword));
        EXPECT_EQ(stateOf(103), 0);
        EXPECT_EQ(files(), QStringList());
        // No number was taken, no CFE was recorded and the state is still 0, so the document can
        // be sent normally once the cause is removed.
        EXPECT_EQ(one("SELECT CCaeUlt FROM CFECAE"), "0");
        EXPECT_EQ(one("SELECT COUNT(*) FROM CFEDOC"), "0");
        closeAllScreens();
    }
}

TEST_F(CfeRoundTrip, RangeExhaustedAndExpired) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A range of one number: the first document takes it, the second finds
    // none; an expired range is never used.
    qputenv("VUK_CFE_ENDPOINT", "http://127.0.0.1:9/");
    exec("DELETE FROM CFECAE");
    addRange(111, "B", 7, 7, Date(2027, 1, 31));
    addRange(111, "C", 1, 100, Date(2026, 12, 1));
    Value t0 = Text(7, u"FCEFE"), n0 = Num(103);
    Registry::instance().call("pzerodgi", {t0, n0});
    EXPECT_EQ(one("SELECT CDocSerie FROM CFEDOC WHERE DocuNro = 103"), "B");
    EXPECT_EQ(one("SELECT CDocNro FROM CFEDOC WHERE DocuNro = 103"), "7");
    // The repeated call finds the number already assigned: the document keeps B 7 and the range
    // stays at 7.
    Registry::instance().call("pzerodgi", {t0, n0});  // once only
    EXPECT_EQ(one("SELECT CCaeUlt FROM CFECAE WHERE CCaeSerie = 'B'"), "7");
    svc.errors.clear();
    Value t = Text(7, u"FCEFE"), n = Num(104);
    // Range B ends at 7, which is taken, and range C expired on 1 December, before the invoice's
    // date. C has free numbers, but they don't count.
    Registry::instance().call("pzerodgi", {t, n});
    EXPECT_EQ(lastLine(), "No hay rango de CAE vigente para el CFE 111");
    EXPECT_EQ(one("SELECT COUNT(*) FROM CFEDOC WHERE DocuNro = 104"), "0");
    Value err = Value(0);
    // The result comes back through the third argument. It starts at 0, so a nonzero value was set
    // by the call; a document without a number can't be sent.
    Registry::instance().call("penviacfe", {t, n, err});
    EXPECT_NE(err.toInt(), 0);
}

}  // namespace
}  // namespace vuk::cfe::test

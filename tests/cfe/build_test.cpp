// CFEs of each kind from sample documents: totals by VAT rate, the schema's
// element order, and signatures that xmlsec1 accepts and a changed amount
// breaks.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QTimeZone>
#include <array>
#include <functional>
#include <iostream>

#include "sales/cfe.h"
#include "sales/cfe_sign.h"
#include "tests/cfe/cfe_fixture.h"

namespace vuk::cfe::test {
namespace {

// Follows sample documents through the whole path of a CFE: totals computes the figures, build
// writes the XML, sign adds the signature, and envelope packs signed CFEs that extractEnvelope
// takes out again. Tables of cases drive the tests, with literal figures, element names and
// Spanish messages as the expected values. Signatures are checked both by the program's own verify
// and by xmlsec1, so that an error shared by sign and verify would still show. The signing tests
// need the certificate files held in certs_.
TEST(CfeTotals, ByVatRate) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        // net basic, net minimum, exempt, VAT basic, VAT minimum, VAT other,
        // total, to pay
        std::array<const char*, 8> figures;
    };
    // The first case traced: 2 x 12.50 less 10% gives 22.50 with VAT of 4.95; 100.00 at 10% gives
    // 10.00; 4 x 2.25 gives 9.00 exempt; together 146.45. Lines with indicators 6 and 7 stay out
    // of the total and only move the amount to pay: 50.00 - 20.00 = 30.00. At 5%, 2 x 100.00 bears
    // 10.00 of other VAT, for a total of 210.00.
    const Case cases[] = {
        {"mixed rates, a discounted line",
         {line(1, "2", "12.50000", "22.00", 3, "10.00"), line(2, "1", "100.00000", "10.00", 2),
          line(3, "4", "2.25000", "0", 1)},
         {"22.50", "100.00", "9.00", "4.95", "10.00", "0.00", "146.45", "146.45"}},
        // 3 x 0.33335 = 1.00005: the amount rounds once, to 1.00.
        {"rounding of the line amount",
         {line(1, "3", "0.33335", "22.00", 3)},
         {"1.00", "0.00", "0.00", "0.22", "0.00", "0.00", "1.22", "1.22"}},
        {"not invoiced, positive and negative",
         {line(1, "1", "50.00000", "0", 6), line(2, "1", "20.00000", "0", 7)},
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "30.00"}},
        {"another rate",
         {line(1, "2", "100.00000", "5.00", 4)},
         {"0.00", "0.00", "0.00", "0.00", "0.00", "10.00", "210.00", "210.00"}},
        {"free delivery counts nothing",
         {line(1, "1", "80.00000", "22.00", 5)},
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the lines vary between cases; the rest of the document comes from the invoice
        // sample.
        Document d = sampleDocument(111);
        d.lines = c.lines;
        const Totals t = totals(d);
        EXPECT_EQ(t.netBasic, n(c.figures[0]));
        EXPECT_EQ(t.netMin, n(c.figures[1]));
        EXPECT_EQ(t.exempt, n(c.figures[2]));
        EXPECT_EQ(t.vatBasic, n(c.figures[3]));
        EXPECT_EQ(t.vatMin, n(c.figures[4]));
        EXPECT_EQ(t.vatOther, n(c.figures[5]));
        EXPECT_EQ(t.total, n(c.figures[6]));
        EXPECT_EQ(t.toPay, n(c.figures[7]));
        // Each line counts here whatever its indicator, so the free delivery gives one line
        // although all its figures are zero.
        EXPECT_EQ(t.lines, int(c.lines.size()));
    }
}

// What one kind of CFE must look like. The lists are compared whole and in order with the children
// found, so an extra, missing or swapped element fails the test. An element added to build for one
// kind has to be added here at the same position.
struct KindCase {
    int type;
    const char* element;
    QStringList idDoc;
    QStringList totals;
    QStringList item;
    const char* tamper;  // an element whose first value is changed after signing
};

// What a ticket and an invoice hold alike, element by element.
const QStringList kSaleIdDoc{"TipoCFE", "Serie", "Nro", "FchEmis", "FmaPago"};
// The names mix Iva and IVA (MntNetoIvaTasaMin, MntNetoIVATasaBasica). The comparison is
// case-sensitive, so they must not be made uniform.
const QStringList kSaleTotals{
    "TpoMoneda",  "MntNoGrv",      "MntNetoIvaTasaMin", "MntNetoIVATasaBasica",
    "IVATasaMin", "IVATasaBasica", "MntIVATasaMin",     "MntIVATasaBasica",
    "MntTotal",   "CantLinDet",    "MntPagar"};
// The two discount elements are expected in tickets and invoices; the items of the kinds with
// their own lists have none.
const QStringList kSaleItem{"NroLinDet",      "CodItem",  "IndFact",        "NomItem",
                            "Cantidad",       "UniMed",   "PrecioUnitario", "DescuentoPct",
                            "DescuentoMonto", "MontoItem"};

// Each row changes a different element after signing, so the tamper check reaches line amounts,
// totals, the amount to pay, quantities and withheld amounts. The remittance, 181, carries no
// money, which is why its quantity is the one changed.
const KindCase kKinds[] = {
    {101, "eTck", kSaleIdDoc, kSaleTotals, kSaleItem, "MontoItem"},
    {111, "eFact", kSaleIdDoc, kSaleTotals, kSaleItem, "MntTotal"},
    {121,
     "eFact_Exp",
     {"TipoCFE", "Serie", "Nro", "FchEmis", "FmaPago", "ClauVenta", "ViaTransp"},
     {"TpoMoneda", "TpoCambio", "MntExpoyAsim", "MntTotal", "CantLinDet", "MontoNF", "MntPagar"},
     {"NroLinDet", "CodItem", "IndFact", "NomItem", "Cantidad", "UniMed", "PrecioUnitario",
      "MontoItem"},
     "MntPagar"},
    {181,
     "eRem",
     {"TipoCFE", "Serie", "Nro", "FchEmis", "TipoTraslado"},
     {"CantLinDet"},
     {"NroLinDet", "CodItem", "NomItem", "Cantidad", "UniMed"},
     "Cantidad"},
    {182,
     "eResg",
     {"TipoCFE", "Serie", "Nro", "FchEmis"},
     {"TpoMoneda", "MntTotRetenido", "CantLinDet", "RetencPercep"},
     {"NroLinDet", "IndFact", "RetencPercep"},
     "MntTotRetenido"},
};

// Its tests begin by asserting certs_->ok, because without the generated certificate files every
// later signing step would fail for an unrelated reason.
class CfeSign : public CertsSuite<> {};

TEST_F(CfeSign, EachKindInSchemaOrderSignedAndVerified) {
    ASSERT_TRUE(certs_->ok) << "openssl could not make the test certificates";
    Certificate cert;
    QString err;
    ASSERT_TRUE(cert.load(certs_->p12, kPassword, &err)) << err.toStdString();
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.element);
        // Failure shows as an empty result with the reason in err, so each stage is asserted
        // before its output feeds the next.
        const QByteArray xml = build(sampleDocument(k.type), sampleIssuer(), kSigned, &err);
        ASSERT_FALSE(xml.isEmpty()) << err.toStdString();
        const QByteArray signedCfe = sign(xml, cert, &err);
        ASSERT_FALSE(signedCfe.isEmpty()) << err.toStdString();

        // The structure is read from the signed bytes, so the checks see what signing left behind
        // and not just what build wrote.
        XmlDoc doc(signedCfe);
        xmlNode* root = doc.root();
        ASSERT_TRUE(root);
        EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "CFE");
        EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href), kNamespace);
        // xmlGetProp returns a copy that the caller owns, hence the xmlFree below.
        xmlChar* version = xmlGetProp(root, BAD_CAST "version");
        EXPECT_STREQ(reinterpret_cast<const char*>(version), "1.0");
        xmlFree(version);
        // The signature is a sibling of the kind's element, directly under CFE, and comes after
        // it.
        EXPECT_EQ(childNames(root), QStringList({k.element, "Signature"}));
        xmlNode* sig = child(root, "Signature");
        // This must be an ASSERT, since the next line dereferences the namespace.
        ASSERT_TRUE(sig && sig->ns);
        EXPECT_STREQ(reinterpret_cast<const char*>(sig->ns->prefix), "ds");
        xmlNode* kind = child(root, k.element);
        EXPECT_EQ(childNames(kind), QStringList({"TmstFirma", "Encabezado", "Detalle", "CAEData"}));
        xmlNode* head = child(kind, "Encabezado");
        EXPECT_EQ(childNames(head), QStringList({"IdDoc", "Emisor", "Receptor", "Totales"}));
        EXPECT_EQ(childNames(child(head, "IdDoc")), k.idDoc);
        EXPECT_EQ(childNames(child(head, "Emisor")),
                  QStringList({"RUCEmisor", "RznSoc", "CdgDGISucur", "DomFiscal", "Ciudad",
                               "Departamento"}));
        EXPECT_EQ(childNames(child(head, "Totales")), k.totals);
        EXPECT_EQ(childNames(child(child(kind, "Detalle"), "Item")), k.item);
        EXPECT_EQ(childNames(child(kind, "CAEData")),
                  QStringList({"CAE_ID", "DNro", "HNro", "FecVenc"}));
        // The signature's algorithms and key reference.
        for (const char* s : {"http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
                              "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                              "http://www.w3.org/2000/09/xmldsig#sha1",
                              "http://www.w3.org/2000/09/xmldsig#enveloped-signature",
                              "<ds:X509IssuerSerial>", "<ds:X509SerialNumber>"})
            EXPECT_TRUE(signedCfe.contains(s)) << s;

        // xmlsec1 checks against the PEM file while verify gets the certificate's DER bytes; both
        // must accept the untouched CFE and, below, both must reject the changed one.
        EXPECT_TRUE(xmlsecVerifies(signedCfe, certs_->pem));
        EXPECT_TRUE(verify(signedCfe, cert.der(), &err)) << err.toStdString();
        // One changed digit of an amount breaks it.
        QByteArray changed = signedCfe;
        // The closing bracket is part of the search so that a longer element name with the same
        // beginning can't match.
        const QByteArray open = QByteArray("<") + k.tamper + ">";
        const qsizetype at = changed.indexOf(open);
        ASSERT_GE(at, 0);
        const qsizetype digit = at + open.size();
        // The replacement is again a digit: 9 becomes 8, and any other digit goes up by one, such
        // as 1 to 2. Length and XML form stay the same, so the rejection can only come from the
        // signed content.
        changed[digit] = changed[digit] == '9' ? '8' : char(changed[digit] + 1);
        EXPECT_FALSE(xmlsecVerifies(changed, certs_->pem));
        EXPECT_FALSE(verify(changed, cert.der(), &err));
    }
}

// The receiver's city and department are stated only when known: left out
// where the kind allows it, "-" where the kind requires them, never the
// issuer's. Each signed CFE validates against the authority's schemas when
// VUK_CFE_SCHEMAS names their directory.
TEST_F(CfeSign, TheReceiversPlaceIsNeverAGuess) {
    ASSERT_TRUE(certs_->ok);
    Certificate cert;
    QString err;
    ASSERT_TRUE(cert.load(certs_->p12, kPassword, &err)) << err.toStdString();
    // These four elements open the receiver for every kind in the table; what follows them depends
    // on the kind and on whether the place is known.
    const QStringList head{"TipoDocRecep", "CodPaisRecep", "DocRecep", "RznSocRecep"};
    struct Case {
        int type;
        bool known;
        QStringList after;  // the receiver's elements after the name
        const char* city;
        const char* department;
    };
    // A nullptr means that the element must be absent, while "-" means that it must be present
    // with a dash. With an unknown place, a ticket (101) omits both, an invoice (111) writes a
    // dash for the city and omits the department, and an export invoice (121) writes a dash for
    // both.
    const Case cases[] = {
        {101, false, {"DirRecep", "PaisRecep"}, nullptr, nullptr},
        {101, true, {"DirRecep", "CiudadRecep", "DeptoRecep", "PaisRecep"}, "Salto", "Salto"},
        {111, false, {"DirRecep", "CiudadRecep"}, "-", nullptr},
        {111, true, {"DirRecep", "CiudadRecep", "DeptoRecep"}, "Salto", "Salto"},
        {121, false, {"DirRecep", "CiudadRecep", "DeptoRecep", "PaisRecep"}, "-", "-"},
        {121, true, {"DirRecep", "CiudadRecep", "DeptoRecep", "PaisRecep"}, "Salto", "Salto"},
        {181, false, {"DirRecep", "CiudadRecep"}, "-", nullptr},
        {182, false, {"DirRecep"}, nullptr, nullptr},
        {182, true, {"DirRecep", "CiudadRecep", "DeptoRecep"}, "Salto", "Salto"},
    };
    // Without the schemas the test can still pass, so the notice keeps such a run from being read
    // as a schema validation.
    if (schemaDir().isEmpty())
        std::cout << "VUK_CFE_SCHEMAS is not set: the CFEs are not validated against the "
                     "authority's schemas\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.type).arg(c.known).toStdString());
        Document d = sampleDocument(c.type);
        d.receiver.city = c.known ? "Salto" : "";
        d.receiver.department = c.known ? "Salto" : "";
        const QByteArray signedCfe = sign(build(d, sampleIssuer(), kSigned, &err), cert, &err);
        ASSERT_FALSE(signedCfe.isEmpty()) << err.toStdString();
        XmlDoc doc(signedCfe);
        // The kind's element has a different name in each case, so it is found by position: the
        // first child of the root that is an element, past any text nodes.
        xmlNode* kind = doc.root() ? doc.root()->children : nullptr;
        while (kind && kind->type != XML_ELEMENT_NODE) kind = kind->next;
        xmlNode* receiver = child(child(kind, "Encabezado"), "Receptor");
        ASSERT_TRUE(receiver);
        EXPECT_EQ(childNames(receiver), head + c.after);
        const auto text = [&](const char* name) -> QString {
            xmlNode* n = child(receiver, name);
            if (!n) return QStringLiteral("<none>");
            xmlChar* t = xmlNodeGetContent(n);
            const QString out = QString::fromUtf8(reinterpret_cast<const char*>(t));
            xmlFree(t);
            return out;
        };
        EXPECT_EQ(text("CiudadRecep"), c.city ? QString::fromUtf8(c.city) : "<none>");
        EXPECT_EQ(text("DeptoRecep"), c.department ? QString::fromUtf8(c.department) : "<none>");
        EXPECT_FALSE(signedCfe.contains("<CiudadRecep>Montevideo")) << "the issuer's city";
        // An empty error text means that the CFE is valid; otherwise the comparison prints the
        // schema's complaints.
        if (!schemaDir().isEmpty()) {
            EXPECT_EQ(schemaErrors(signedCfe, "cfe_root.xsd"), QString());
        }
    }
}

TEST_F(CfeSign, CertificateFiles) {
    ASSERT_TRUE(certs_->ok);
    QString err;
    {
        Certificate c;  // RC2/3DES, through the legacy provider
        ASSERT_TRUE(c.load(certs_->legacy, kPassword, &err)) << err.toStdString();
        // Loading alone would not show that the key came through intact, so the older file format
        // is also taken as far as a signature that xmlsec1 accepts.
        const QByteArray s =
            sign(build(sampleDocument(111), sampleIssuer(), kSigned, &err), c, &err);
        EXPECT_TRUE(xmlsecVerifies(s, certs_->pem));
    }
    struct Case {
        QString path;
        QString password;
        QString message;
    };
    // Three kinds of failure have their own message: a file that can't be opened with the password
    // given, a path that leads to no file, and a file that is there but isn't PKCS#12, for which
    // the PEM certificate serves.
    const Case cases[] = {
        {certs_->p12, "no-es-la-clave",
         "No se pudo abrir el Certificado Digital (contraseña o formato)"},
        {certs_->legacy, "", "No se pudo abrir el Certificado Digital (contraseña o formato)"},
        {certs_->dir.filePath("falta.p12"), kPassword, kNoCertificate},
        {"", kPassword, kNoCertificate},
        {certs_->pem, kPassword, "El Certificado Digital no es un archivo PKCS#12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Certificate cert;
        // Cleared so that a message left by the previous case can't satisfy the comparison.
        err.clear();
        EXPECT_FALSE(cert.load(c.path, c.password, &err));
        EXPECT_EQ(err, c.message);
        // The message may reach a screen or a log, so it must not repeat the password.
        EXPECT_FALSE(err.contains(kPassword));
        // A certificate whose load failed must not sign: the result has to be empty.
        EXPECT_TRUE(sign("<CFE/>", cert, &err).isEmpty());
    }
}

TEST_F(CfeSign, EnvelopeHoldsSignedCfesThatVerifyOnTheirOwn) {
    ASSERT_TRUE(certs_->ok);
    Certificate cert;
    QString err;
    ASSERT_TRUE(cert.load(certs_->p12, kPassword, &err));
    std::vector<QByteArray> signedCfes;
    // The order matters further down: the ticket goes first, so it is out[0] after extraction.
    for (int type : {101, 111})
        signedCfes.push_back(
            sign(build(sampleDocument(type), sampleIssuer(), kSigned, &err), cert, &err));
    const QByteArray env = envelope(sampleIssuer(), 42, kSigned, cert.der(), signedCfes, &err);
    ASSERT_FALSE(env.isEmpty()) << err.toStdString();
    XmlDoc doc(env);
    ASSERT_TRUE(doc.root());
    EXPECT_EQ(childNames(doc.root()), QStringList({"Caratula", "CFE", "CFE"}));
    EXPECT_EQ(childNames(child(doc.root(), "Caratula")),
              QStringList(
                  {"RutReceptor", "RUCEmisor", "Idemisor", "CantCFE", "Fecha", "X509Certificate"}));

    std::vector<QByteArray> out;
    QByteArray der;
    ASSERT_TRUE(extractEnvelope(env, &out, &der, &err)) << err.toStdString();
    // An ASSERT, because out[0] is used later on.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(der, cert.der());
    for (const QByteArray& c : out) {
        // The key comes from the envelope itself, as a receiver would have it. The canonical form
        // named in these signatures takes in namespace declarations inherited from enclosing
        // elements, so extraction must return each CFE in a form that still canonicalizes as it
        // did when signed alone.
        EXPECT_TRUE(verify(c, der, &err)) << err.toStdString();
        EXPECT_TRUE(xmlsecVerifies(c, certs_->pem));
    }
    // A changed amount inside the envelope is caught after extraction.
    QByteArray changed = env;
    // Ten is the length of "<MntTotal>", so the index lands on the first digit of the first total,
    // which belongs to the ticket.
    const qsizetype at = changed.indexOf("<MntTotal>") + 10;
    changed[at] = changed[at] == '9' ? '8' : char(changed[at] + 1);
    // Emptied so that out[0] below can only come from the changed envelope.
    out.clear();
    // Extraction still succeeds on altered content: it doesn't check signatures, so a caller has
    // to run verify on each CFE it gets.
    ASSERT_TRUE(extractEnvelope(changed, &out, &der, &err));
    EXPECT_FALSE(verify(out[0], der, &err));

    // The number of CFEs has to lie between one and kMaxPerEnvelope: none and one too many are
    // refused, and exactly the maximum is accepted. The copies are all the same CFE, so repeats
    // are no ground for refusal.
    EXPECT_TRUE(envelope(sampleIssuer(), 1, kSigned, cert.der(), {}, &err).isEmpty());
    const std::vector<QByteArray> many(kMaxPerEnvelope + 1, signedCfes[0]);
    EXPECT_TRUE(envelope(sampleIssuer(), 1, kSigned, cert.der(), many, &err).isEmpty());
    const std::vector<QByteArray> full(kMaxPerEnvelope, signedCfes[0]);
    EXPECT_FALSE(envelope(sampleIssuer(), 1, kSigned, cert.der(), full, &err).isEmpty());
}

TEST(CfeBuild, Refusals) {
    struct Case {
        const char* name;
        int type;
        // Spoils one thing in an otherwise good sample, so the message expected can be put down to
        // that change alone.
        std::function<void(Document&)> change;
        QString message;
    };
    // Messages are compared in full, with the type, indicator and line number filled in. Indicator
    // 3 is fine on an invoice but refused for an export, so what is admitted depends on the kind.
    const Case cases[] = {
        {"unknown type", 999, [](Document&) {}, "Tipo de CFE no soportado: 999"},
        {"no lines", 111, [](Document& d) { d.lines.clear(); }, "El comprobante no tiene líneas"},
        {"invoice without RUC", 111, [](Document& d) { d.receiver.docType = 3; },
         "El cliente de una e-Factura debe tener RUT"},
        {"invoice without receiver", 111, [](Document& d) { d.receiver.docType = 0; },
         "El cliente no tiene RUT para una factura electrónica"},
        {"export line taxed", 121, [](Document& d) { d.lines[0].indFact = 3; },
         "Indicador de facturación 3 no admitido en la línea 1"},
        {"ticket line of a remittance", 101, [](Document& d) { d.lines[0].indFact = 8; },
         "Indicador de facturación 8 no admitido en la línea 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Type 999 has no sample of its own, so it borrows the invoice and has its type
        // overwritten on the next line.
        Document d = sampleDocument(c.type == 999 ? 111 : c.type);
        d.type = c.type;
        c.change(d);
        QString err;
        EXPECT_TRUE(build(d, sampleIssuer(), kSigned, &err).isEmpty());
        EXPECT_EQ(err, c.message);
    }
    // A ticket to an anonymous consumer has no receiver at all.
    Document t = sampleDocument(101);
    // The same docType 0 that makes an invoice fail above is accepted for a ticket, and the
    // Receptor element is then left out altogether.
    t.receiver.docType = 0;
    QString err;
    const QByteArray x = build(t, sampleIssuer(), kSigned, &err);
    EXPECT_FALSE(x.contains("<Receptor>"));
    // The signing time is written as local time with its offset: 10:30 at -03:00, which is 13:30
    // UTC.
    EXPECT_TRUE(x.contains("<TmstFirma>2026-12-27T10:30:00-03:00</TmstFirma>"));
}

}  // namespace
}  // namespace vuk::cfe::test

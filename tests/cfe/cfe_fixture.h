#pragma once
// Throw-away certificates made with the openssl command (one exported with
// -legacy, RC2/3DES), the stand-in of the authority on a free loopback port,
// and sample CFE documents.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "sales/cfe.h"

namespace vuk::cfe::test {

inline int run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000)) return -1;
    if (out) *out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline const char* kPassword = "clave-de-prueba";

// The same key and certificate as PEM, as a PKCS#12 of OpenSSL 3's default
// algorithms and as a legacy one.
struct Certs {
    QTemporaryDir dir;
    QString pem, p12, legacy;
    bool ok = false;

    Certs() {
        const QString key = dir.filePath("key.pem");
        pem = dir.filePath("cert.pem");
        p12 = dir.filePath("cert.p12");
        legacy = dir.filePath("legacy.p12");
        ok = run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                             "-out", pem, "-days", "30", "-subj",
                             "/CN=EMPRESA DE PRUEBA SA/serialNumber=RUC210000000018"}) == 0 &&
             run("openssl", {"pkcs12", "-export", "-inkey", key, "-in", pem, "-out", p12,
                             "-passout", QString("pass:") + kPassword}) == 0 &&
             run("openssl", {"pkcs12", "-export", "-legacy", "-inkey", key, "-in", pem, "-out",
                             legacy, "-passout", QString("pass:") + kPassword}) == 0;
    }
};

// An XML text parsed, freed with the object; no root when it does not parse.
struct XmlDoc {
    xmlDocPtr d;
    explicit XmlDoc(const QByteArray& x)
        : d(xmlReadMemory(x.constData(), int(x.size()), "t.xml", nullptr, XML_PARSE_NONET)) {}
    ~XmlDoc() {
        if (d) xmlFreeDoc(d);
    }
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;
    xmlNode* root() const { return d ? xmlDocGetRootElement(d) : nullptr; }
};

// A suite whose tests share one set of certificates, made before its first
// test and removed after its last.
template <class Base = ::testing::Test>
class CertsSuite : public Base {
  public:
    static void SetUpTestSuite() { certs_ = new Certs; }
    static void TearDownTestSuite() {
        delete certs_;
        certs_ = nullptr;
    }

  protected:
    static inline Certs* certs_ = nullptr;
};

// xmlsec1's own verdict on a signed CFE kept in a file of its own.
inline bool xmlsecVerifies(const QByteArray& signedCfe, const QString& certPem) {
    QTemporaryDir d;
    QFile f(d.filePath("cfe.xml"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(signedCfe);
    f.close();
    return run("xmlsec1", {"--verify", "--pubkey-cert-pem", certPem, f.fileName()}) == 0;
}

// The authority's schemas: cfe_root.xsd (one CFE) and EnvioCFE.xsd (an
// envelope), kept beside the tests; VUK_CFE_SCHEMAS names another copy.
inline QString schemaDir() {
    const QString dir = qEnvironmentVariable("VUK_CFE_SCHEMAS").trimmed();
    return dir.isEmpty() ? QStringLiteral(VUK_CFE_SCHEMA_DIR) : dir;
}

// The schema's verdict on a document: empty when it validates, else the
// validator's messages. `schema` is a file of schemaDir(), parsed once.
inline QString schemaErrors(const QByteArray& xml, const char* schema) {
    struct Parsed {
        xmlSchemaPtr s = nullptr;
        explicit Parsed(const QString& path) {
            xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(path.toLocal8Bit().constData());
            s = pc ? xmlSchemaParse(pc) : nullptr;
            if (pc) xmlSchemaFreeParserCtxt(pc);
        }
        ~Parsed() {
            if (s) xmlSchemaFree(s);
        }
    };
    static std::map<QString, std::unique_ptr<Parsed>> parsed;  // for the whole test program
    const QString path = QDir(schemaDir()).filePath(QString::fromLatin1(schema));
    std::unique_ptr<Parsed>& p = parsed[path];
    if (!p) p = std::make_unique<Parsed>(path);
    if (!p->s) return QStringLiteral("the schema %1 does not compile").arg(path);
    QString errors;
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(p->s);
    xmlSchemaSetValidStructuredErrors(
        vc,
        [](void* into, auto e) {  // the error is const from libxml2 2.12 on
            *static_cast<QString*>(into) += QString::fromUtf8(e->message);
        },
        &errors);
    XmlDoc doc(xml);
    const int r = doc.d ? xmlSchemaValidateDoc(vc, doc.d) : -1;
    xmlSchemaFreeValidCtxt(vc);
    if (r != 0 && errors.isEmpty()) errors = QStringLiteral("not valid (%1)").arg(r);
    return errors;
}

// The stand-in, started on a free port; stopped by its id when the test ends.
class StandIn {
  public:
    explicit StandIn(const QStringList& extra = {}) {
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.start(VUK_DGI_STANDIN, QStringList{"--port", "0"} + extra);
        if (!p_.waitForStarted(10000)) return;
        QByteArray line;
        while (!line.contains('\n') && p_.waitForReadyRead(10000))
            line += p_.readAllStandardOutput();
        if (line.startsWith("PORT ")) port_ = line.mid(5).trimmed().toInt();
    }
    ~StandIn() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(10000);
        }
    }
    int port() const { return port_; }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/ePrueba/ws_eprueba").arg(port_);
    }

  private:
    QProcess p_;
    int port_ = 0;
};

inline Issuer sampleIssuer() {
    Issuer e;
    e.ruc = "210000000018";
    e.name = "EMPRESA DE PRUEBA SA";
    e.branchCode = 3;
    e.address = "Av. 18 de Julio 1234";
    e.city = "Montevideo";
    e.department = "Montevideo";
    return e;
}

inline Num n(const char* s) {
    return *Num::parse(QString::fromLatin1(s));
}

inline Line line(int nr, const char* qty, const char* price, const char* rate, int ind,
                 const char* disc = "0") {
    Line l;
    l.number = nr;
    l.code = QString::number(1000 + nr);
    l.name = QStringLiteral("PRODUCTO %1").arg(nr);
    l.quantity = n(qty);
    l.price = n(price);
    l.vatRate = n(rate);
    l.indFact = ind;
    l.discount = n(disc);
    return l;
}

inline Document sampleDocument(int type) {
    Document d;
    d.type = type;
    d.series = "A";
    d.number = 17;
    d.issued = Date(2026, 12, 27);
    d.range = {"90261234567", 1, 1000, Date(2027, 12, 31)};
    d.receiver.docType = 2;
    d.receiver.doc = "211111110019";
    d.receiver.name = "CLIENTE SA";
    d.receiver.address = "Rambla 1";
    d.receiver.city = "Montevideo";
    d.receiver.department = "Montevideo";
    const auto k = kindOf(type);
    if (k == Kind::ExportInvoice) {
        d.currency = "USD";
        d.exchangeRate = n("39.512");
        d.lines = {line(1, "2", "100.00000", "0", 10), line(2, "1", "5.00000", "0", 6)};
    } else if (k == Kind::Remittance) {
        d.lines = {line(1, "3", "0", "0", 0), line(2, "1", "0", "0", 0)};
    } else if (k == Kind::Withholding) {
        d.lines = {line(1, "1", "1000.00000", "7", 9)};
    } else {
        d.lines = {line(1, "2", "12.50000", "22.00", 3, "10.00"),
                   line(2, "1", "100.00000", "10.00", 2), line(3, "4", "2.25000", "0", 1)};
    }
    return d;
}

// The signing settings a workstation's environment gives: this certificate
// with the tests' password, the exchange folder, and the tax authority's
// address (none: left unset); and all of them taken away again.
inline void useCfeSettings(const QString& certificate, const QString& dir,
                           const QString& endpoint = {}) {
    qputenv("VUK_CFE_CERTIFICATE", certificate.toUtf8());
    qputenv("VUK_CFE_PASSWORD", kPassword);
    qputenv("VUK_CFE_DIR", dir.toUtf8());
    if (endpoint.isEmpty())
        qunsetenv("VUK_CFE_ENDPOINT");
    else
        qputenv("VUK_CFE_ENDPOINT", endpoint.toUtf8());
}
inline void dropCfeSettings() {
    for (const char* v :
         {"VUK_CFE_CERTIFICATE", "VUK_CFE_PASSWORD", "VUK_CFE_DIR", "VUK_CFE_ENDPOINT"})
        qunsetenv(v);
}

// The first child element of that name, and the names of the child elements
// in their order.
inline xmlNode* child(xmlNode* n, const char* name) {
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST name) == 0) return c;
    return nullptr;
}
inline QStringList childNames(xmlNode* n) {
    QStringList out;
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            out << QString::fromUtf8(reinterpret_cast<const char*>(c->name));
    return out;
}
// When the CFEs of these tests are signed.
inline const QDateTime kSigned(QDate(2026, 12, 27), QTime(10, 30, 0), Qt::OffsetFromUTC, -3 * 3600);

}  // namespace vuk::cfe::test

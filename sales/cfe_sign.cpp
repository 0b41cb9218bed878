#include "sales/cfe_sign.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <QFile>

#include "sales/cfe.h"
#include "sales/dgi_xml.h"

namespace vuk::cfe {

namespace {

QString fail(QString* error, const QString& text) {
    if (error) *error = text;
    return text;
}

}  // namespace

Certificate::~Certificate() {
    if (key_) xmlSecKeyDestroy(static_cast<xmlSecKeyPtr>(key_));
}

bool Certificate::load(const QString& path, const QString& password, QString* error) {
    dgi::initXml();
    QFile f(path);
    if (path.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
        fail(error, QString::fromUtf8(kNoCertificate));
        return false;
    }
    const QByteArray bytes = f.readAll();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(bytes.size()));
    if (!p12) {
        fail(error, QStringLiteral("El Certificado Digital no es un archivo PKCS#12"));
        return false;
    }
    EVP_PKEY* pkey = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    QByteArray pw = password.toUtf8();
    const int ok = PKCS12_parse(p12, pw.constData(), &pkey, &cert, &chain);
    pw.fill('\0');
    PKCS12_free(p12);
    if (chain) sk_X509_pop_free(chain, X509_free);
    if (!ok || !pkey || !cert) {
        EVP_PKEY_free(pkey);
        X509_free(cert);
        fail(error,
             QStringLiteral("No se pudo abrir el Certificado Digital (contraseña o formato)"));
        return false;
    }
    unsigned char* der = nullptr;
    const int len = i2d_X509(cert, &der);
    der_ = QByteArray(reinterpret_cast<const char*>(der), len);
    OPENSSL_free(der);
    char name[512];
    X509_NAME_oneline(X509_get_subject_name(cert), name, sizeof name);
    subject_ = QString::fromUtf8(name);

    xmlSecKeyPtr key = xmlSecKeyCreate();
    xmlSecKeyDataPtr value = xmlSecOpenSSLEvpKeyAdopt(pkey);
    xmlSecKeyDataPtr x509 = xmlSecKeyDataCreate(xmlSecOpenSSLKeyDataX509Id);
    bool good = key && value && x509 && xmlSecKeySetValue(key, value) == 0;
    if (!good && value) xmlSecKeyDataDestroy(value);
    if (good) {
        X509* copy = X509_dup(cert);
        good = xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, cert) == 0 &&
               xmlSecOpenSSLKeyDataX509AdoptCert(x509, copy) == 0 &&
               xmlSecKeyAdoptData(key, x509) == 0;
        cert = nullptr;
        x509 = good ? nullptr : x509;
    }
    if (x509) xmlSecKeyDataDestroy(x509);
    X509_free(cert);
    if (!good) {
        if (key) xmlSecKeyDestroy(key);
        fail(error, QStringLiteral("No se pudo preparar la clave del Certificado Digital"));
        return false;
    }
    if (key_) xmlSecKeyDestroy(static_cast<xmlSecKeyPtr>(key_));
    key_ = key;
    return true;
}

QByteArray sign(const QByteArray& cfe, const Certificate& cert, QString* error) {
    dgi::initXml();
    if (!cert.loaded()) {
        fail(error, QString::fromUtf8(kNoCertificate));
        return {};
    }
    xmlDocPtr doc = nullptr;
    QString why;
    {
        dgi::XmlMessages messages;
        doc = xmlReadMemory(cfe.constData(), int(cfe.size()), "cfe.xml", nullptr, XML_PARSE_NONET);
        why = messages.first();
    }
    if (!doc || !xmlDocGetRootElement(doc)) {
        if (doc) xmlFreeDoc(doc);
        fail(error, why.isEmpty() ? QStringLiteral("CFE mal formado")
                                  : QStringLiteral("CFE mal formado (%1)").arg(why));
        return {};
    }
    QByteArray out;
    xmlNodePtr sig = xmlSecTmplSignatureCreateNsPref(
        doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr, BAD_CAST "ds");
    xmlSecDSigCtxPtr ctx = nullptr;
    bool ok = sig != nullptr;
    if (ok) {
        xmlAddChild(xmlDocGetRootElement(doc), sig);
        xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha1Id, nullptr,
                                                         BAD_CAST "", nullptr);
        ok = ref && xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId) &&
             xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
        xmlNodePtr ki = ok ? xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr) : nullptr;
        xmlNodePtr xd = ki ? xmlSecTmplKeyInfoAddX509Data(ki) : nullptr;
        ok = xd && xmlSecTmplX509DataAddIssuerSerial(xd);
    }
    if (ok) {
        ctx = xmlSecDSigCtxCreate(nullptr);
        ok = ctx != nullptr;
    }
    if (ok) {
        ctx->signKey = xmlSecKeyDuplicate(static_cast<xmlSecKeyPtr>(cert.key_));
        ok = ctx->signKey && xmlSecDSigCtxSign(ctx, sig) == 0;
    }
    if (ok)
        out = dgi::dump(doc);
    else
        fail(error, QStringLiteral("No se pudo firmar el CFE"));
    if (ctx) xmlSecDSigCtxDestroy(ctx);
    xmlFreeDoc(doc);
    return out;
}

bool verify(const QByteArray& signedCfe, const QByteArray& certificateDer, QString* error) {
    xmlDoc* doc = dgi::parseUntrusted(signedCfe, error);
    if (!doc) return false;
    bool ok = false;
    xmlNodePtr sig = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
    xmlSecDSigCtxPtr ctx = sig ? xmlSecDSigCtxCreate(nullptr) : nullptr;
    if (!sig) {
        fail(error, QStringLiteral("El CFE no está firmado"));
    } else if (ctx) {
        ctx->signKey = xmlSecCryptoAppKeyLoadMemory(
            reinterpret_cast<const xmlSecByte*>(certificateDer.constData()),
            static_cast<xmlSecSize>(certificateDer.size()), xmlSecKeyDataFormatCertDer, nullptr,
            nullptr, nullptr);
        if (!ctx->signKey)
            fail(error, QStringLiteral("Certificado del sobre ilegible"));
        else if (xmlSecDSigCtxVerify(ctx, sig) < 0 || ctx->status != xmlSecDSigStatusSucceeded)
            fail(error, QStringLiteral("Firma electrónica no es válida"));
        else
            ok = true;
    }
    if (ctx) xmlSecDSigCtxDestroy(ctx);
    xmlFreeDoc(doc);
    return ok;
}

bool extractEnvelope(const QByteArray& envelope, std::vector<QByteArray>* cfes,
                     QByteArray* certificateDer, QString* error) {
    xmlDoc* doc = dgi::parseUntrusted(envelope, error);
    if (!doc) return false;
    xmlNode* root = xmlDocGetRootElement(doc);
    bool ok = xmlStrcmp(root->name, BAD_CAST "EnvioCFE") == 0;
    if (!ok) fail(error, QStringLiteral("No es un sobre EnvioCFE"));
    if (ok && certificateDer)
        *certificateDer = QByteArray::fromBase64(
            dgi::textOf(dgi::findElement(root, "X509Certificate")).toLatin1());
    for (xmlNode* n = root->children; ok && n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, BAD_CAST "CFE") != 0) continue;
        xmlDocPtr one = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr copy = xmlDocCopyNode(n, one, 1);
        xmlDocSetRootElement(one, copy);
        cfes->push_back(dgi::dump(one));
        xmlFreeDoc(one);
    }
    xmlFreeDoc(doc);
    return ok;
}

}  // namespace vuk::cfe

#include "sales/dgi_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/provider.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <cstdlib>
#include <mutex>

namespace vuk::dgi {

void initXml() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Both: loading the legacy provider alone would hide the default one.
        static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
        std::atexit([] {
            if (legacy) OSSL_PROVIDER_unload(legacy);
            if (standard) OSSL_PROVIDER_unload(standard);
        });
        xmlInitParser();
        if (xmlSecInit() < 0) return;
        xmlSecCryptoAppInit(nullptr);
        xmlSecCryptoInit();
        // A failed check is reported through the caller's message only.
        xmlSecErrorsDefaultCallbackEnableOutput(0);
    });
}

xmlDoc* parseUntrusted(const QByteArray& xml, QString* error) {
    initXml();
    // No XML_PARSE_NOENT (entities stay references), no DTD loading, no net.
    xmlDoc* doc = xmlReadMemory(xml.constData(), int(xml.size()), "answer.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        if (error) *error = QStringLiteral("Respuesta XML mal formada");
        return nullptr;
    }
    if (doc->intSubset || doc->extSubset) {
        xmlFreeDoc(doc);
        if (error) *error = QStringLiteral("Respuesta XML con DOCTYPE rechazada");
        return nullptr;
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        if (error) *error = QStringLiteral("Respuesta XML vacía");
        return nullptr;
    }
    return doc;
}

// libxml2 caps the depth of what it parses, so the recursion is bounded.
xmlNode* findElement(xmlNode* n, const char* localName) {
    if (!n) return nullptr;
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST localName) == 0) return n;
    for (xmlNode* c = n->children; c; c = c->next)
        if (xmlNode* r = findElement(c, localName)) return r;
    return nullptr;
}

QString textOf(xmlNode* n) {
    if (!n) return {};
    xmlChar* c = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(c)).trimmed();
    xmlFree(c);
    return s;
}

QByteArray dump(xmlDoc* doc) {
    xmlChar* buf = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &buf, &size, "UTF-8");
    QByteArray out(reinterpret_cast<const char*>(buf), size);
    xmlFree(buf);
    return out;
}

}  // namespace vuk::dgi

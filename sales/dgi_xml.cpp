#include "sales/dgi_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/provider.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <cstdarg>
#include <cstdio>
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

namespace {

#if LIBXML_VERSION >= 21200
void structured(void* self, const xmlError* e) {
#else
void structured(void* self, xmlErrorPtr e) {
#endif
    if (e && e->level >= XML_ERR_ERROR)
        static_cast<XmlMessages*>(self)->take(QString::fromUtf8(e->message).trimmed(), e->line);
}

void generic(void* self, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char buf[256];
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    static_cast<XmlMessages*>(self)->take(QString::fromUtf8(buf).trimmed(), 0);
}

}  // namespace

XmlMessages::XmlMessages() {
    xmlSetStructuredErrorFunc(this, structured);
    xmlSetGenericErrorFunc(this, generic);
}

XmlMessages::~XmlMessages() {
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlSetGenericErrorFunc(nullptr, nullptr);
}

void XmlMessages::take(const QString& message, int line) {
    if (!first_.isEmpty() || message.isEmpty()) return;
    first_ = line > 0 ? QStringLiteral("línea %1: %2").arg(line).arg(message) : message;
}

xmlDoc* parseUntrusted(const QByteArray& xml, QString* error) {
    initXml();
    if (xml.size() > kMaxAnswerBytes) {
        if (error)
            *error = QStringLiteral("Respuesta XML de más de %1 MB: no se leyó")
                         .arg(kMaxAnswerBytes / (1024 * 1024));
        return nullptr;
    }
    // No XML_PARSE_NOENT (entities stay references), no DTD loading, no net.
    XmlMessages messages;
    xmlDoc* doc =
        xmlReadMemory(xml.constData(), int(xml.size()), "answer.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
        if (error)
            *error = messages.first().isEmpty()
                         ? QStringLiteral("Respuesta XML mal formada")
                         : QStringLiteral("Respuesta XML mal formada (%1)").arg(messages.first());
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

xmlNode* childPath(xmlNode* from, std::initializer_list<const char*> localNames) {
    xmlNode* at = from;
    for (const char* name : localNames) {
        xmlNode* next = nullptr;
        for (xmlNode* c = at ? at->children : nullptr; c && !next; c = c->next)
            if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST name) == 0) next = c;
        if (!next) return nullptr;
        at = next;
    }
    return at;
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

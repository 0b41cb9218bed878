#pragma once
// XML that comes from outside (the authority's answers, envelopes at the
// stand-in) is parsed with network access off, entities left unexpanded and
// any DOCTYPE refused.

#include <QByteArray>
#include <QString>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace vuk::dgi {

void initXml();  // libxml2, xmlsec and OpenSSL's providers, once per process

// The document, or null with *error. Free it with xmlFreeDoc.
xmlDoc* parseUntrusted(const QByteArray& xml, QString* error);

// The first descendant element (or the node itself) of that local name, any
// namespace; null when none.
xmlNode* findElement(xmlNode* from, const char* localName);
QString textOf(xmlNode* n);  // the element's text, trimmed; "" for null
QByteArray dump(xmlDoc* doc);

}  // namespace vuk::dgi

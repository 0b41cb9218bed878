#pragma once
// XML that comes from outside (the authority's answers, envelopes at the
// stand-in) is parsed with network access off, entities left unexpanded and
// any DOCTYPE refused.

#include <QByteArray>
#include <QString>
#include <initializer_list>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace vuk::dgi {

void initXml();  // libxml2, xmlsec and OpenSSL's providers, once per process

// The largest answer read: the authority's are a few kilobytes.
inline constexpr qsizetype kMaxAnswerBytes = 4 * 1024 * 1024;

// The document, or null with *error, which carries libxml's own message and
// line. Free it with xmlFreeDoc.
xmlDoc* parseUntrusted(const QByteArray& xml, QString* error);

// While one lives, what libxml has to say goes to first(), never to
// standard error.
class XmlMessages {
  public:
    XmlMessages();
    ~XmlMessages();
    XmlMessages(const XmlMessages&) = delete;
    XmlMessages& operator=(const XmlMessages&) = delete;
    // The first message, "línea N: ..." when it has a line; empty when none.
    const QString& first() const { return first_; }
    void take(const QString& message, int line);

  private:
    QString first_;
};

// The first descendant element (or the node itself) of that local name, any
// namespace; null when none.
xmlNode* findElement(xmlNode* from, const char* localName);
// The element reached from `from` through direct children of these local
// names, in order; null when the path is not there.
xmlNode* childPath(xmlNode* from, std::initializer_list<const char*> localNames);
QString textOf(xmlNode* n);  // the element's text, trimmed; "" for null
QByteArray dump(xmlDoc* doc);

}  // namespace vuk::dgi

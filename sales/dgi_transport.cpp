#include "sales/dgi_transport.h"

#include <curl/curl.h>
#include <libxml/tree.h>

#include <QXmlStreamWriter>

#include "sales/dgi_xml.h"

namespace vuk::dgi {

namespace {

const char* kSoapNs = "http://schemas.xmlsoap.org/soap/envelope/";
const char* kWsNs = "http://dgi.gub.uyWS";

// A SOAP envelope whose one operation carries `data` as xmlData text.
QByteArray soapWith(const char* operation, const QByteArray& data) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeNamespace(QLatin1String(kSoapNs), QStringLiteral("soapenv"));
    w.writeNamespace(QLatin1String(kWsNs), QStringLiteral("dgi"));
    w.writeStartElement(QLatin1String(kSoapNs), QStringLiteral("Envelope"));
    w.writeEmptyElement(QLatin1String(kSoapNs), QStringLiteral("Header"));
    w.writeStartElement(QLatin1String(kSoapNs), QStringLiteral("Body"));
    w.writeStartElement(QLatin1String(kWsNs), QLatin1String(operation));
    w.writeStartElement(QLatin1String(kWsNs), QStringLiteral("Datain"));
    w.writeTextElement(QLatin1String(kWsNs), QStringLiteral("xmlData"), QString::fromUtf8(data));
    w.writeEndDocument();
    return out;
}

// The first element child of a node.
xmlNode* firstElement(xmlNode* n) {
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return c;
    return nullptr;
}

// Envelope, Body, the operation, its data element and there xmlData: at its
// place, never an xmlData elsewhere in the answer.
QByteArray xmlDataOf(const QByteArray& soap, QString* error) {
    xmlDoc* doc = parseUntrusted(soap, error);
    if (!doc) return {};
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* data = childPath(firstElement(firstElement(childPath(root, {"Body"}))), {"xmlData"});
    QByteArray out;
    if (xmlStrcmp(root->name, BAD_CAST "Envelope") != 0 || !data) {
        if (error) *error = QStringLiteral("Respuesta SOAP sin datos");
    } else {
        xmlChar* c = xmlNodeGetContent(data);
        out = QByteArray(reinterpret_cast<const char*>(c));
        xmlFree(c);
        if (out.trimmed().isEmpty() && error) *error = QStringLiteral("Respuesta SOAP sin datos");
    }
    xmlFreeDoc(doc);
    return out.trimmed();
}

// The answer as it arrives, up to its cap: past it the transfer stops.
struct Collected {
    QByteArray* out;
    bool tooBig = false;
};

size_t collect(char* p, size_t size, size_t n, void* user) {
    auto* c = static_cast<Collected*>(user);
    if (c->out->size() + qsizetype(size * n) > kMaxAnswerBytes) {
        c->tooBig = true;
        return 0;
    }
    c->out->append(p, qsizetype(size * n));
    return size * n;
}

}  // namespace

QByteArray soapRequest(const QByteArray& envelope) {
    return soapWith("WS_eFactura.EFACRECEPCIONSOBRE", envelope);
}

QByteArray envelopeOfRequest(const QByteArray& soap, QString* error) {
    return xmlDataOf(soap, error);
}

namespace {

// An answer of the service: its Caratula (the envelope's id when there is
// one) and the Detalle with the state and the reasons of a rejection.
QByteArray ackOf(const char* root, const QString& issuerRuc, const QString* envelopeId,
                 const Answer& a) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeDefaultNamespace(QStringLiteral("http://cfe.dgi.gub.uy"));
    w.writeStartElement(QLatin1String(root));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("Caratula"));
    w.writeTextElement(QStringLiteral("RUCReceptor"), issuerRuc);
    if (envelopeId) w.writeTextElement(QStringLiteral("IDEmisor"), *envelopeId);
    w.writeTextElement(QStringLiteral("IDReceptor"), a.id);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Detalle"));
    w.writeTextElement(QStringLiteral("Estado"), a.state);
    if (!a.reason.isEmpty()) {
        w.writeStartElement(QStringLiteral("MotivosRechazo"));
        w.writeTextElement(QStringLiteral("Glosa"), a.reason);
        w.writeEndElement();
    }
    w.writeEndDocument();
    return out;
}

// Reads an answer whose root is `root` and whose state is one of the two.
bool parseAck(const QByteArray& soap, const char* root, const char* accepted, const char* rejected,
              const QString& noState, Answer* out, QString* error) {
    const QByteArray ack = xmlDataOf(soap, error);
    if (ack.isEmpty()) return false;
    xmlDoc* doc = parseUntrusted(ack, error);
    if (!doc) return false;
    xmlNode* top = xmlDocGetRootElement(doc);
    bool ok = xmlStrcmp(top->name, BAD_CAST root) == 0;
    if (ok) {
        // Each at its place in the answer, never the first of its name
        // anywhere (a reason's text could carry one).
        out->state = textOf(childPath(top, {"Detalle", "Estado"}));
        out->id = textOf(childPath(top, {"Caratula", "IDReceptor"}));
        xmlNode* why = childPath(top, {"Detalle", "MotivosRechazo"});
        QStringList reasons;
        for (xmlNode* n = why ? why->children : nullptr; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE) reasons << textOf(n);
        out->reason = reasons.join(' ').simplified().left(200);
        ok = out->state == QLatin1String(accepted) || out->state == QLatin1String(rejected);
    }
    if (!ok && error) *error = noState;
    xmlFreeDoc(doc);
    return ok;
}

}  // namespace

QByteArray ackSobre(const QString& issuerRuc, int envelopeId, const Answer& a) {
    const QString id = QString::number(envelopeId);
    return ackOf("ACKSobre", issuerRuc, &id, a);
}

QByteArray soapResponse(const QByteArray& ack) {
    return soapWith("WS_eFactura.EFACRECEPCIONSOBREResponse", ack);
}

bool parseAnswer(const QByteArray& soap, Answer* out, QString* error) {
    return parseAck(soap, "ACKSobre", "AS", "BS",
                    QStringLiteral("Respuesta de DGI sin estado del sobre"), out, error);
}

QByteArray soapReportRequest(const QByteArray& report) {
    return soapWith("WS_eFactura.EFACRECEPCIONREPORTE", report);
}

QString operationOfRequest(const QByteArray& soap) {
    QString error;
    xmlDoc* doc = parseUntrusted(soap, &error);
    if (!doc) return {};
    xmlNode* op = firstElement(childPath(xmlDocGetRootElement(doc), {"Body"}));
    const QString name =
        op ? QString::fromUtf8(reinterpret_cast<const char*>(op->name)) : QString();
    xmlFreeDoc(doc);
    return name;
}

QByteArray ackReport(const QString& issuerRuc, const Answer& a) {
    return ackOf("ACKRepDiario", issuerRuc, nullptr, a);
}

QByteArray soapReportResponse(const QByteArray& ack) {
    return soapWith("WS_eFactura.EFACRECEPCIONREPORTEResponse", ack);
}

bool parseReportAnswer(const QByteArray& soap, Answer* out, QString* error) {
    return parseAck(soap, "ACKRepDiario", "AR", "BR",
                    QStringLiteral("Respuesta de DGI sin estado del reporte"), out, error);
}

namespace {

// Why a request did not reach the service, as the clerk is told it.
QString cause(CURLcode rc) {
    switch (rc) {
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("el servidor no responde");
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("el servidor no respondió a tiempo");
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("no se encontró el servidor");
        case CURLE_COULDNT_RESOLVE_PROXY:
            return QStringLiteral("no se encontró el proxy");
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return QStringLiteral("el certificado del servidor no es válido");
        case CURLE_SSL_CONNECT_ERROR:
            return QStringLiteral("no se pudo establecer la conexión segura");
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return QStringLiteral("se cortó la conexión");
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return QStringLiteral("la dirección del servicio no es válida");
        default:
            return QStringLiteral("falla de comunicación (código %1)").arg(int(rc));
    }
}

}  // namespace

bool post(const QString& endpoint, const QByteArray& body, QByteArray* answer, QString* error,
          const char* soapAction) {
    static const bool init = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CURL* c = init ? curl_easy_init() : nullptr;
    if (!c) {
        if (error) *error = QStringLiteral("No se pudo iniciar la conexión con DGI");
        return false;
    }
    const QByteArray url = endpoint.trimmed().toUtf8();
    curl_slist* h = nullptr;
    h = curl_slist_append(h, "Content-Type: text/xml; charset=utf-8");
    h = curl_slist_append(h,
                          QByteArray("SOAPAction: \"").append(soapAction).append('"').constData());
    long code = 0;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
    Collected collected{answer};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxAnswerBytes));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    curl_slist_free_all(h);
    curl_easy_cleanup(c);
    if (collected.tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
        answer->clear();
        if (error)
            *error = QStringLiteral("La respuesta de DGI supera los %1 MB: no se leyó")
                         .arg(kMaxAnswerBytes / (1024 * 1024));
        return false;
    }
    if (rc != CURLE_OK) {
        if (error) *error = QStringLiteral("No se pudo comunicar con DGI: %1").arg(cause(rc));
        return false;
    }
    if (code != 200) {
        if (error) *error = QStringLiteral("DGI respondió con el código HTTP %1").arg(code);
        return false;
    }
    return true;
}

}  // namespace vuk::dgi

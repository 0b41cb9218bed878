#pragma once
// The authority's reception service: SOAP 1.1 over HTTP(S), operation
// EFACRECEPCIONSOBRE. The envelope travels as escaped text in xmlData; the
// answer is an ACKSobre with state "AS" (accepted) or "BS" (rejected) and the
// reasons of a rejection.

#include <QByteArray>
#include <QString>

namespace vuk::dgi {

inline constexpr const char* kSoapAction =
    "http://dgi.gub.uyaction/AWS_EFACTURA.EFACRECEPCIONSOBRE";

QByteArray soapRequest(const QByteArray& envelope);
// The envelope inside a request (the stand-in's side); empty with *error.
QByteArray envelopeOfRequest(const QByteArray& soap, QString* error);

struct Answer {
    QString state;   // "AS" or "BS"
    QString reason;  // of a rejection: code and text
    QString id;      // the authority's id of the envelope
};
QByteArray ackSobre(const QString& issuerRuc, int envelopeId, const Answer& a);
QByteArray soapResponse(const QByteArray& ack);
// Reads a SOAP answer of EFACRECEPCIONSOBRE; false with *error when it is no
// such answer. Parsed with network access and entity expansion off.
bool parseAnswer(const QByteArray& soap, Answer* out, QString* error);

// POSTs the request; HTTPS verifies the server's certificate and name.
bool post(const QString& endpoint, const QByteArray& body, QByteArray* answer, QString* error,
          const char* soapAction = kSoapAction);

// The daily report's reception, operation EFACRECEPCIONREPORTE of the same
// service: the signed report as xmlData, answered by an ACKRepDiario with
// state "AR" (accepted) or "BR" (rejected) and the reasons of a rejection.
inline constexpr const char* kReportAction =
    "http://dgi.gub.uyaction/AWS_EFACTURA.EFACRECEPCIONREPORTE";
QByteArray soapReportRequest(const QByteArray& report);
// The operation a request names ("WS_eFactura.EFACRECEPCIONSOBRE", ...).
QString operationOfRequest(const QByteArray& soap);
QByteArray ackReport(const QString& issuerRuc, const Answer& a);
QByteArray soapReportResponse(const QByteArray& ack);
bool parseReportAnswer(const QByteArray& soap, Answer* out, QString* error);

}  // namespace vuk::dgi

#pragma once
// The printed representation of electronic documents (rimpcfe, rimpcfe2,
// rimpcfe4) and the DGI code of a document type (pgete2).
//
// Setting ("VUK"/"vuk", group "cfe"; the environment first):
//   verificationUrl  VUK_CFE_QR_URL  the authority's consulting address that
//                    the printed QR and legend point to; the authority's
//                    published address by default; set blank, no QR is drawn
//                    and no legend printed.

#include <QByteArray>
#include <QString>

#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::cfe {

// The CFE codes a document type may have: 101-103 e-Ticket and its notes,
// 111-113 e-Factura, 121-124 export, 181 e-Remito, 182 e-Resguardo and their
// contingency codes 201-203, 211-213, 221-224, 281, 282.
bool isDgiCode(int code);
// "e-Factura", "Nota de Crédito de e-Ticket", ..., a contingency code with
// " (Contingencia)"; blank for any other code.
QString typeName(int code);

// The security code: the first 6 characters of the signature's
// DigestValue; blank when the document carries no signature.
QString securityCode(const QByteArray& signedCfe);

inline constexpr const char* kVerificationUrl = "https://www.efactura.dgi.gub.uy/consultaQR/cfe";
QString verificationUrl();
// The QR's text: the URL, then after "?" the issuer's RUC, CFE type,
// series, number, total, issue date (dd/mm/yyyy) and security code, each
// percent-encoded, separated by commas. Blank while the URL is.
QString qrPayload(const QString& url, const QString& ruc, int type, const QString& series,
                  int number, const Num& total, const Date& issued, const QString& code);

}  // namespace vuk::cfe

namespace vuk::sales {

// The printed CFE of a stored document as a PDF: the form that rimpcfe,
// rimpcfe2 or rimpcfe4 prints for its type. Empty, with *error, when the
// document does not exist or the PDF cannot be made.
QByteArray printedCfePdf(data::Database& d, const QString& tip, int nro, QString* error);

}  // namespace vuk::sales

#pragma once
// The paper forms of sales documents and the programs that print them:
// pvprint (a document in its printed form, mode 4 the export invoice, 5 the
// common one), ppruvfmt (the console's option "F": the same, or the receipt
// of a payment or cash cancellation), rimpvpa (a receipt to a destination),
// pkimpr (a document made from a point-of-sale ticket, on a roll) and
// pvsendpdf (the document as a PDF mailed to the customer).
//
// The forms are built apart from their printing so tests can read what goes
// where.

#include <QString>
#include <optional>

#include "documents/lookups.h"
#include "framework/output/docform.h"

namespace vuk::data {
class Database;
}

namespace vuk::sales::print {

inline constexpr int kExportMode = 4;
inline constexpr int kCommonMode = 5;

// The document's form: mode 4 amounts in the document's currency without
// VAT, with the export legend; any other mode the common invoice with its
// totals by VAT rate. nullopt with *error when the document does not exist.
std::optional<docform::Form> documentForm(data::Database& db, const QString& tip, int nro, int mode,
                                          QString* error);
// A payment's or cash cancellation's receipt: the documents it paid and how much.
std::optional<docform::Form> receiptForm(data::Database& db, const QString& tip, int nro,
                                         QString* error);
// A document made from a point-of-sale ticket, on an 80 mm roll.
std::optional<docform::Form> ticketForm(data::Database& db, const QString& tip, int nro,
                                        QString* error);

// The printer the installation gives the sales system ("VEN") at a branch
// (SISUC, IMPRES.ImprComCap); blank when none is set.
inline QString salesPrinter(data::Database& db, int branch) {
    return documents::systemPrinter(db, QStringLiteral("VEN"), branch);
}

// What pvsendpdf hands back as its error.
enum SendError { kSent = 0, kNoDocument = 1, kNoAddress = 2, kNoPdf = 3, kMailFailed = 4 };
// The line of the last pvsendpdf that failed ("El destinatario no tiene
// dirección de correo", the mail server's answer, ...); blank after a send.
QString sendError();

}  // namespace vuk::sales::print

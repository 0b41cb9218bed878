#pragma once
// Purchase documents as business operations: a new document with its number
// and lines, confirming it with its due date or its application to the
// document it affects, the adjustment to the supplier's paper, posting,
// deleting and dissociating. Each operation is one transaction that reads
// the stored header again under an update lock and tests its guard on what
// it finds, whatever the caller read at its last reload; a failure leaves
// nothing written and answers with its message.

#include <QString>
#include <functional>
#include <vector>

#include "data/database.h"
#include "documents/totals.h"
#include "purchases/document.h"

namespace vuk::purchases::docs {

using documents::Line;
using documents::Totals;

inline constexpr const char* kConfirmed = "No se puede modificar un Comprobante Confirmado";
inline constexpr const char* kNotConfirmed = "El Comprobante no ha sido confirmado";
inline constexpr const char* kPostKind =
    "No se permite generar asiento de este tipo de comprobante";
inline constexpr const char* kLockDate = "Feha de emisión menor que fecha de bloqueo de datos";
inline constexpr const char* kPosted = "La generación de asiento ya fue realizada";
inline constexpr const char* kHasEntry = "El comprobante tiene asiento contable";
inline constexpr const char* kConfirmedDelete = "No se puede Eliminar un Comprobante Confirmado";
inline constexpr const char* kOnlyPayments = "Solo se permite desasociar documentos de pago";
inline constexpr const char* kOnlyConfirmed = "Solo se permite desasociar documentos confirmados";
inline constexpr const char* kNothingApplied = "El comprobante no tiene aplicaciones";
inline constexpr const char* kOnlyInvoices = "Solo Facturas y Notas de Crédito";
// The referring table's title in "Eliminación no válida, hay información en %1".
inline constexpr const char* kDocumentsTitle = "Documentos de Compra";
// The largest difference pcajust keeps as an adjustment.
inline constexpr const char* kMaxAdjustment = "1.00";

struct Header {
    QString tip;
    int nro = 0;  // 0: drawn from the type's series when saved
    int acreed = 0;
    Date emi;
    int moneda = 1;
    QString coment;
    QString afcTip;
    int afcNro = 0;
    QString carpTipo;
    int carpNro = 0;
};

// Checks a new document would pass before it is written, in the caller's
// open transaction: the type has a row of its own or of its first four or
// two characters; the affected document, when named, is one of the same
// supplier (read under lock, so it is not deleted meanwhile); the folder,
// when named, exists and is not closed (read under lock).
bool knownType(data::Database& db, const QString& tip, QString* error);
bool affectedExists(data::Database& db, const Header& h, QString* error);
bool folderOpen(data::Database& db, const QString& carpTipo, int carpNro, QString* error);

// The next number of the type's own series, in the caller's open transaction
// (the series row is held until it commits); a number some document of the
// type already has, of any supplier, is passed over. 0 with *error when the
// series is held by another workstation or the type is unknown.
int drawNumber(data::Database& db, const QString& tip, QString* error);

// Saves a new document unconfirmed (-1) with its lines and total; a number
// 0 is drawn in the same transaction and handed back in h.nro.
bool saveNew(data::Database& db, Header& h, const std::vector<Line>& lines, QString* error);
// The total of a stored document from its stored lines, written in the
// caller's transaction; handed back.
Num retotal(data::Database& db, const Key& k, QString* error);

// Status 0. An invoice or debit note gets one due date on its issue date
// for its total; a payment ("PA", "CC") or a credit note that affects a
// document applies its total to that document's open due dates, oldest
// first.
bool confirm(data::Database& db, const Key& k, QString* error);
// The total the supplier's paper carries: a difference of at most 1.00 from
// the lines is kept as an adjustment line of its own, so the stored total is
// the paper's. Invoices and notes only, while unconfirmed; *adjustment gets
// what was kept.
bool adjust(data::Database& db, const Key& k, const Num& paper, Num* adjustment, QString* error);
// The accounting entry of a confirmed invoice, credit or debit note in
// pesos, journal type 5; its number is set on the document in the same
// transaction.
bool post(data::Database& db, const Key& k, QString* error);
// Deletes the document with its lines and due dates: at status -1 or -9,
// or a payment order at 0 or below; never once posted, nor while a document
// affects it.
bool remove(data::Database& db, const Key& k, QString* error);
// Deletes a purchase order whatever its status, while no document affects it.
bool removeOrder(data::Database& db, const Key& k, QString* error);
// Undoes every application a confirmed payment made.
bool dissociate(data::Database& db, const Key& k, QString* error);

// Tests: called at each step of the writers that may fail halfway;
// answering false makes the step fail, as a lost connection would.
void setWriteFault(std::function<bool(const QString& step)> fault);

}  // namespace vuk::purchases::docs

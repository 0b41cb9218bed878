#pragma once
// Sales documents as business operations: totals, saving a new document with
// its number, confirming it with its due dates, applying a payment or credit
// note to the document it affects and undoing it, posting and deleting. Each
// operation is one transaction that re-checks its guards on the stored row
// under lock; a failure leaves nothing written and answers with its message.

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "data/database.h"
#include "documents/totals.h"
#include "values/values.h"

namespace vuk::sales::docs {

// The lines, their totals by VAT rate and the type's stored form are what
// sales and purchase documents share (documents/totals.h).
using documents::Line;
using documents::RateTotal;
using documents::totals;
using documents::Totals;
using documents::type7;

struct Header {
    QString tip;  // up to 7 characters
    int nro = 0;  // drawn on saving
    Date emi;
    int deudor = 0;
    int moneda = 1;
    Num dto1 = Num::fromRaw(0, 2);
    Num dto2 = Num::fromRaw(0, 2);
    QString coment;
    QString afcTip;
    int afcNro = 0;
    int sucu = 0;
    QString carpTipo;  // the folder type of a document made for a folder
};

// The fifth character of the type is not blank.
bool isElectronic(const QString& tip);
// Whether a type gets due dates of its own when confirmed (invoices and
// debit notes), and whether it applies itself to the document it affects.
bool hasDueDates(const QString& tip);
bool applies(const QString& tip);
// The side of the customer's account a type stands on (documents/totals.h):
// the statements, the available amount and the credit reports share it.
using documents::AccountSide;
using documents::accountSide;
using documents::accountSideCondition;
// The types that only collections write: the collection orders ("OCOB"
// and a series), the arrears and surcharge notes ("DCDOT") and the notes of
// a renegotiation ("NCRF", "DCRE").
bool writtenByCollections(const QString& tip);

// Saves a new document unconfirmed (-1, or -8 for an electronic type) with
// its lines and totals, in one transaction with the number it draws from the
// series of its type and branch (drawNumber), handed back in h.nro.
bool saveNew(data::Database& db, Header& h, const std::vector<Line>& lines, QString* error);
// Replaces the lines and header values of an unconfirmed document.
bool update(data::Database& db, const Header& h, const std::vector<Line>& lines, QString* error);
// Status 0, the pending amount, its due dates from the customer's due-date
// profile; a payment-kind document with an affected one applies to it.
bool confirm(data::Database& db, const QString& tip, int nro, QString* error);
// Saves and confirms at once (a payment entered against a document).
bool saveConfirmed(data::Database& db, Header& h, const std::vector<Line>& lines, QString* error);
// Undoes every application of the document: the affected documents' pending
// amounts and due dates come back.
bool dissociate(data::Database& db, const QString& tip, int nro, QString* error);
// Deletes the document with its lines and due dates when its stored status
// allows it: -1, -8, or 0 for a collection order; a confirmed document of a
// type that collections write, unposted, when nothing has paid it. What a
// confirmed one paid is given back.
bool remove(data::Database& db, const QString& tip, int nro, QString* error);
// The accounting entry of a confirmed invoice, credit or debit note; the
// entry number is set on the document in the same transaction.
bool post(data::Database& db, const QString& tip, int nro, QString* error);

// The next number of the series of a type and branch, drawn in a short
// transaction of its own (Database::ownTransaction): never held while a
// clerk types the document. A number whose document an entry screen then
// abandons is given back while it is still the series' last; otherwise it
// stays a gap. 0, with *error, when none could be drawn.
int drawNumber(data::Database& db, const QString& tip, int sucu, QString* error);
// Writes the total of a stored document from its stored lines, in the
// caller's transaction; hands it back.
Num retotal(data::Database& db, const QString& tip, int nro, QString* error);

// The document's net and each of its lines' nets, from its stored lines
// and the discounts given, written in the caller's transaction; the totals
// they come from in *t. Every writer that stores a document's total or
// changes its lines calls it.
bool storeNets(data::Database& db, const QString& tip, int nro, const Num& dto1, const Num& dto2,
               QString* error = nullptr, Totals* t = nullptr);
// Once: the nets of the documents stored before they were kept.
void seedNets(data::Database& db);

// A new header as handed over, its number already drawn, with the status,
// total and pending amount given, in the caller's transaction; the insert's
// answer (kRow, kDuplicate or kFailed, with *error). Its lines, replacing
// any it had.
int insertHeader(data::Database& db, const Header& h, int status, const Num& total, const Num& pend,
                 QString* error = nullptr);
bool writeLines(data::Database& db, const QString& tip, int nro, const std::vector<Line>& lines,
                QString* error = nullptr);

// Tests: called at each step of a posting, and of the writers that
// collections call; answering false makes the step fail, as a lost
// connection would.
void setPostingFault(std::function<bool(const QString& step)> fault);
// Whether the step may go on (no fault injected for it).
bool stepAllowed(const char* step);

}  // namespace vuk::sales::docs

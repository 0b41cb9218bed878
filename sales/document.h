#pragma once
// A stored sales document as its readers see it: the header, the lines with
// their product's description, the customer and the exchange rate of a day.
// One statement each, so every program reads a document the same way.

#include <QString>
#include <vector>

#include "data/database.h"
#include "documents/lookups.h"
#include "sales/entry.h"
#include "values/values.h"

namespace vuk::sales::docs {

struct Stored {
    QString tip;  // trimmed
    int nro = 0;
    Date emi;
    int deudor = 0;
    int moneda = 0;
    Num total = Num::fromRaw(0, 2);
    Num pend = Num::fromRaw(0, 2);
    int status = 0;
    QString afcTip;
    int afcNro = 0;
    Num dto1 = Num::fromRaw(0, 2);
    Num dto2 = Num::fromRaw(0, 2);
    QString coment;
    int nasie = 0;
    int statDG = 0;
    QString carpTipo;
    int sucu = 0;
    Date pediFch;
    int pediNro = 0;
};

// How a stored header is read: without lock; under an update lock that a
// person's screen takes, answering kHeld at once; or under one that a
// business operation takes, waiting a moment for another workstation.
enum class Lock { None, AtOnce, Waiting };

// The stored header, under an update lock unless Lock::None (which opens
// the transaction). Returns the fetch status: kRow, kNoMoreRows, kHeld or
// kFailed; for any but kRow, *error (when given) gets the message to show.
int readStored(data::Database& db, const QString& tip, int nro, Lock lock, Stored* d,
               QString* error = nullptr);
// "No existe el comprobante TIP NRO".
QString noSuchDocument(const QString& tip, int nro);

struct StoredLine {
    int lin = 0;  // DocuNroLin
    Line line;
    QString name;  // the product's description, blank when it is not catalogued
};
// The lines in their order.
std::vector<StoredLine> storedLines(data::Database& db, const QString& tip, int nro);
// Only what the totals need.
std::vector<Line> linesOf(const std::vector<StoredLine>& lines);

struct Customer {
    bool found = false;
    QString name, ruc, address, mail;
    // The digits of his tax number; a RUT has twelve.
    QString taxDigits() const;
    bool hasRut() const { return taxDigits().size() == 12; }
};
Customer readCustomer(data::Database& db, int deudor);

// The rate of a currency in force on a day (documents/lookups.h).
using documents::rateOn;

// A VENCIM row is one of its document's own due dates (no associated
// document, or the document itself) or an application to one by another
// document: stored negative with the type 'APL' by the sales operations and
// the collection orders, positive with the due type it applied to by the
// collections' writer, so what it paid is its amount without the sign. The
// SQL of each, for a table alias ("" or "T1."):
QString ownDueRow(const QString& alias = {});      // a condition
QString appliedAmount(const QString& alias = {});  // what an application paid, above 0
// What the row adds to its due date's open amount: an own amount, less
// what was applied.
QString openPart(const QString& alias = {});
// The statements of the viewers, two parameters each (type, number): the
// due dates a document applied to, with the amount shown as paid (negative)
// in the columns AfcTip, AfcNro, DocuFchVto and DocuMonto; a document's own
// due dates with what is open on each, DocuFchVto and VencPend.
QString appliedByStatement();
QString openByDueDateStatement();
// The due type of a customer's ordinary due dates: two blanks and his
// payment class (the profile's payment mode's) when it is "P", "N" or "R",
// "  N" otherwise.
QString ordinaryDueType(data::Database& db, int deudor);

}  // namespace vuk::sales::docs

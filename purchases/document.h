#pragma once
// A stored purchase document as its readers and writers see it: the header,
// its lines, what is pending of it and its supplier's name. One statement
// each, so every program reads a document the same way.

#include <QString>
#include <vector>

#include "data/database.h"
#include "data/writer.h"
#include "documents/applications.h"
#include "documents/totals.h"
#include "framework/core/registry.h"
#include "values/values.h"

namespace vuk::purchases {

// Type, number and supplier: every program acting on one purchase document
// is handed these three, in this order.
struct Key {
    QString tip;  // trimmed
    int nro = 0;
    int acreed = 0;
};
Key keyOf(const Args& a);
// "FCRE 15 prov. 7": a document as messages and audit lines name it.
QString nameOf(const Key& k);
// The bound parameters of a key, for statements that take the three.
std::vector<Value> keyValues(const Key& k);

struct Stored {
    Key key;
    Date emi;
    int moneda = 1;
    Num total = Num::fromRaw(0, 2);
    int status = 0;
    QString coment;
    QString afcTip;  // trimmed
    int afcNro = 0;
    QString carpTipo;  // trimmed
    int carpNro = 0;
    int nasie = 0;  // C_NCRF_Nro
};

// How a stored header is read: without lock; under an update lock that a
// person's screen takes, answering kHeld at once; or under one that a
// writer takes, waiting a moment for another workstation.
enum class Lock { None, AtOnce, Waiting };

// The stored header, under an update lock unless Lock::None (which opens
// the transaction). Returns the fetch status: kRow, kNoMoreRows, kHeld or
// kFailed; for any but kRow, *error (when given) gets the message to show.
int readStored(data::Database& db, const Key& k, Lock lock, Stored* d, QString* error = nullptr);
// "No existe el comprobante FCRE 15 prov. 7".
QString noSuchDocument(const Key& k);

struct StoredLine {
    int lin = 0;
    documents::Line line;
    bool adjustment = false;
    QString name;  // the product's description, blank when it is not catalogued
};
std::vector<StoredLine> storedLines(data::Database& db, const Key& k);
std::vector<documents::Line> linesOf(const std::vector<StoredLine>& lines);

// The affected document and those this one applied to, then the documents
// naming this one as affected and those that applied to it: each once per
// kind, with what was applied between the two, in type and number order.
std::vector<documents::Relation> relations(data::Database& db, const Stored& d);

// What is pending of a document: the sum of its due-date rows.
Num pendingOf(data::Database& db, const Key& k);
// The supplier's name, blank when there is no such supplier.
QString supplierName(data::Database& db, int acreed);

// The type row a type's accounts and description come from: its own, else
// that of its first four characters, else that of its first two. The type
// of the row found, blank when none.
struct TypeRow {
    QString tip;
    QString des;
    Num payable = Num::fromRaw(0, 2);
    Num purchases = Num::fromRaw(0, 2);
    Num vat = Num::fromRaw(0, 2);
};
bool typeRow(data::Database& db, const QString& tip, TypeRow* row);

// Kinds by the type's first characters.
bool isOrder(const QString& tip);          // "ORDC"
bool isPaymentOrder(const QString& tip);   // "OPAG"
bool isPayment(const QString& tip);        // "PA", "CC"
bool isInvoiceOrNote(const QString& tip);  // "FC", "NC", "DC"
bool isCreditNote(const QString& tip);     // "NC"
bool hasOwnDueDate(const QString& tip);    // "FC", "DC"
// A confirmed document of such a type applies its total to the one it affects.
bool appliesToAffected(const QString& tip);  // "PA", "CC", "NC"

// The seven-character value of a type, as statements bind it.
using data::typeValue;

}  // namespace vuk::purchases

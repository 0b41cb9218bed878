#pragma once
// The sales figures that every sales report composes: which documents
// count and with which sign, the period's bounds, the conversion of a
// currency at the rate in force and the branch's sales depot. No report
// writes its own type test or sign.
//
// Confirmed documents only (status 0 or more). Sales, +1: types beginning
// "FC" and "DC" and the electronic sales types (CFETDO: the e-Ticket, the
// e-Factura, the export e-Factura and their debit notes, whatever they begin
// with); returns, -1: types beginning "NC" and the electronic credit notes.
// sign() knows the types by their beginning alone. The financial notes that
// collections write ("DCDOT", "DCRE" +1, "NCRF" -1) count only where a
// report asks for them. Everything else (payments, deposits, cash
// cancellations, collection orders, orders, quotes, delivery notes,
// withholding receipts) is no sale.

#include <QString>
#include <optional>
#include <utility>

#include "data/database.h"
#include "values/values.h"

namespace vuk::sales::figures {

enum class Financial { Without, With };

bool isFinancial(const QString& tip);
// +1 a sale, -1 a return, 0 no sale.
int sign(const QString& tip, Financial f = Financial::Without);

// The condition on a document row (its alias, "D" for "D.[DocuTip]"): the
// documents that count. Constants only: nothing of the caller's goes in.
QString counted(const QString& alias, Financial f = Financial::Without);
// The sign of a counted row as an expression: "(CASE WHEN ... THEN -1 ELSE 1 END)".
QString signOf(const QString& alias);
// A return: the part of counted() whose sign is -1.
QString isReturn(const QString& alias);
// An invoice: a type beginning "FC", an e-Ticket or an e-Factura (CFE 101,
// 111, 121 and their contingency forms).
QString isInvoice(const QString& alias);

// A blank start reads from the first document, a blank end to the last.
// The bounds bound to a statement's "DocuFchEmi >= ? AND DocuFchEmi <= ?".
std::pair<Date, Date> bounds(const Date& from, const Date& to);

// The message of a missing rate.
QString missingRate(int moneda, const Date& day);
// An amount of a day in currency `from` in currency `to`: times from's rate
// in force that day (currency 1 is 1), divided by to's, rounded once to
// cents. nullopt with *error when a rate is missing.
std::optional<Num> convert(data::Database& db, const Num& amount, int from, int to, const Date& day,
                           QString* error);

// The default sales depot of a branch (SISUC for "VEN", Global 0); 0 when
// the branch has none.
int salesDepot(data::Database& db, int branch);

// A classification code of a customer (branch of activity, department,
// locality, broker) within a range: 0, not set, passes a range starting at
// 0 or 1.
bool inRange(int code, int first, int last);
// The same as a condition on a column, with the range bound twice: "(col
// BETWEEN ? AND ? OR (col = 0 AND ? <= 1))" takes first, last, first.
QString rangeCondition(const QString& column);

}  // namespace vuk::sales::figures

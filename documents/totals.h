#pragma once
// What sales and purchase documents share, below both subsystems: the kinds
// their types tell, the exact totals of their lines by VAT rate, an amount
// applied to open due dates, the documents related to one, the exchange
// rate of a day and the printer an area prints on.

#include <QString>
#include <initializer_list>
#include <map>
#include <vector>

#include "values/values.h"

namespace vuk::documents {

// A type's kind is told by its first characters: "FCRE" is an invoice
// ("FC"), "ORDC 01" a purchase order ("ORDC").
bool beginsWith(const QString& tip, std::initializer_list<const char*> prefixes);

// The side of a customer's account a type stands on: invoices and debit
// notes are debits; payments, credit notes, deposits, cash cancellations
// and collection orders credits; any other type (orders, quotes, delivery
// notes) is not in the account.
enum class AccountSide { None, Debit, Credit };
AccountSide accountSide(const QString& tip);
// The same as a condition on a type column, for statements: "(col LIKE
// 'FC%' OR col LIKE 'DC%')".
QString accountSideCondition(AccountSide side, const QString& column = QStringLiteral("[DocuTip]"));

// The seven-character stored form of a type.
inline QString type7(const QString& tip) {
    return tip.left(7).leftJustified(7, QLatin1Char(' '));
}

struct Line {
    Num prod = Num::fromRaw(0, 0);
    Num qty = Num::fromRaw(0, 4);
    Num price = Num::fromRaw(0, 5);
    Num rate = Num::fromRaw(0, 2);   // VAT percent
    Num bonus = Num::fromRaw(0, 2);  // line discount, an amount
    int orden = 0;
};

struct RateTotal {
    Num base = Num::fromRaw(0, 2);
    Num vat = Num::fromRaw(0, 2);
};

struct Totals {
    Num net = Num::fromRaw(0, 2);  // after every discount, before VAT
    Num vat = Num::fromRaw(0, 2);
    Num total = Num::fromRaw(0, 2);
    std::map<Num, RateTotal> byRate;
    // Each line's net, in the order of the lines: its share of its rate's
    // base; the lines add up to `net`.
    std::vector<Num> lineNets;
};

// Each line is quantity x price rounded to cents, less its discount; the
// lines of one rate are summed, the document's two discounts applied one
// after the other to that sum and rounded once, and the VAT of the rate
// computed on that base. A rate's base is shared among its lines in
// proportion to their amounts, each share rounded to cents; the cents left
// over or short go one at a time to the largest lines, ties to the first;
// in a rate whose lines add up to 0 each line keeps its own amount.
Totals totals(const std::vector<Line>& lines, const Num& dto1 = Num::fromRaw(0, 2),
              const Num& dto2 = Num::fromRaw(0, 2));

// A line's amount before VAT: quantity x price to the cent, less its discount.
Num lineAmount(const Line& l);

}  // namespace vuk::documents

#pragma once
// The rules of a saleable product and of the price in force, fixed once for
// every listing and every price the system shows:
//   - saleable: a code of 1 or more whose sub-family row exists and is on
//     sale ("S"); the listing reads PRODUC T1 left-joined to SUBFAM T2 and
//     tests the flag in its WHERE clause;
//   - the price in force of a list, product and day: the latest FECHAP row on
//     or before the day among those with a PRODPR row, with its VAT code;
//   - the price with VAT: 0 without a price in force (pgetiva is not asked),
//     else the list price times (1 + percentage / 100), exact, rounded once
//     to two decimals, halves away from zero.
// Other subsystems reach the same through pgetprecio and pgetiva.

#include <QString>

#include "values/values.h"

namespace vuk::catalogue {

// A listing of saleable products: the columns (of T1 = PRODUC, T2 = SUBFAM),
// the listing's own conditions joined to the rule, ordered by product code.
QString saleableSelect(const QString& columns, const QString& conditions);

struct PriceInForce {
    bool found = false;
    Num price = Num::fromRaw(0, 4);  // Precio_lis
    int vatCode = 0;                 // Pcod_iva of its PRODPR row
};
PriceInForce priceInForce(int list, const Num& product, const Date& day);

// listPrice × (1 + percentage / 100) rounded once to two decimals.
Num withVat(const Num& listPrice, const Num& percentage);

// The price with VAT of the product in the list on the day.
Num priceWithVat(int list, const Num& product, const Date& day);

}  // namespace vuk::catalogue

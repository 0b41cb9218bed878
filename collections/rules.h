#pragma once
// The money and matching rules of collections, apart from any screen: the
// due-type pattern of a criterion, the arrears of a late due date, the
// arrears share of an amount collected and the allocation of a total.

#include <QString>

#include "framework/values/values.h"

namespace vuk::collections {

// The pattern of a criterion: " NP" for "X" (Ya Negociado), otherwise two
// blanks and the criterion's own character, so three blanks for "Todo".
QString duePattern(const QString& criterion);
// A due type matches a pattern when, at each of the three positions, the
// pattern holds a blank or the same character.
bool dueMatches(const QString& dueType, const QString& pattern);

// What is to be collected on a due date: its open amount and, when it fell
// due `days` days before the day of the collection, the arrears at the
// annual `rate` percent, each rounded to cents, with their VAT.
Num amountToCollect(const Num& open, const Num& rate, int days, const Num& vatFactor);

// A due date has arrears when what is to be collected exceeds what is
// pending on it.
inline bool hasArrears(const Num& pend, const Num& toCollect) {
    return toCollect > pend;
}
// The part of an amount collected that pays arrears, in the proportion the
// arrears have in what is to be collected: real x (1 - pend / toCollect),
// rounded to cents; 0 when nothing is to be collected.
Num arrearsShare(const Num& pend, const Num& toCollect, const Num& real);
// The verification's rule: an amount collected may exceed what is to be
// collected by what rounds away at one decimal.
bool exceedsToCollect(const Num& real, const Num& toCollect);

// One row of an allocation, and the allocation as it goes from row to row.
struct AllocRow {
    Num pend = Num::fromRaw(0, 2);
    Num toCollect = Num::fromRaw(0, 2);
    QString dueType;
    Num real = Num::fromRaw(0, 2);
};
struct Allocation {
    Num remaining = Num::fromRaw(0, 2);
    QString pattern;
    Num acum = Num::fromRaw(0, 2);
    Num arrears = Num::fromRaw(0, 2);
};
// Spreads what remains over a row whose amount is still 0 and that matches
// the pattern: what is to be collected when it fits, else the rest; the
// total and the arrears collected grow by the row.
void allocateRow(AllocRow& row, Allocation& a);

}  // namespace vuk::collections

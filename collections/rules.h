#pragma once
// The money and matching rules of collections, apart from any screen: the
// due-type pattern of a criterion, the arrears of a late due date, the
// arrears share of an amount collected and the allocation of a total.

#include <QString>
#include <vector>

#include "values/values.h"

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

// The financing surcharge of a renegotiation, due date by due date: each
// amount grows at the annual `rate` percent by (1 + rate/100)^(days/365),
// in long double; the surcharge is what they grew by, unrounded (nine
// decimals), and a due date on the day itself or before adds nothing.
long double grownAmount(const Num& amount, const Num& rate, int days);
struct Surcharge {
    long double principal = 0;
    long double grown = 0;
    int count = 0;  // the due dates that count
    void add(const Num& amount, const Num& rate, int days);
    Num value() const;
    // The surcharge over the due dates counted, unrounded; 0 with none.
    Num share() const;
};
// A long double as an exact decimal of nine places.
Num exact9(long double x);

// A renegotiation in instalments: `count` equal instalments from `first`,
// `every` days apart, the last taking what the others leave; the interest
// of each at the annual `rate` percent from `today`, rounded to cents.
struct Instalment {
    Date due;
    Num amount = Num::fromRaw(0, 2);
    Num interest = Num::fromRaw(0, 2);
};
std::vector<Instalment> planInstalments(const Num& amount, int count, const Date& today,
                                        const Date& first, int every, const Num& rate);

}  // namespace vuk::collections

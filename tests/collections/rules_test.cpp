// The money and matching rules of collections, as tables of cases.

#include "collections/rules.h"

#include <gtest/gtest.h>

namespace vuk::collections {
namespace {

// The parse result is dereferenced unchecked, so pass only literals that parse. The scale defaults
// to 2 for amounts; the tests below pass 3 for rates and 4 for the VAT factor.
Num n(const char* s, int decimals = 2) {
    return *Num::parse(QString::fromLatin1(s), decimals);
}

// Arguments are pending, to collect and really collected. What is to collect beyond the pending
// amount is arrears, and a payment carries it in proportion: 55.00 * (110.00 - 100.00) / 110.00 =
// 5.00. A zero or negative amount to collect gives 0.00, which also keeps the division from
// meeting a zero.
TEST(CollectionRules, TheArrearsShareOfAnAmountCollected) {
    struct Case {
        const char* pend;
        const char* toCollect;
        const char* real;
        const char* share;
    };
    for (const Case& c :
         {Case{"100.00", "110.00", "55.00", "5.00"}, Case{"100.00", "110.00", "33.33", "3.03"},
          Case{"100.00", "200.00", "0.05", "0.03"},   // 0.025, half away from zero
          Case{"100.00", "100.00", "80.00", "0.00"},  // no arrears
          Case{"0.00", "100.00", "40.00", "40.00"},   // all of it arrears
          Case{"10.00", "0.00", "5.00", "0.00"},      // nothing to collect
          Case{"10.00", "-5.00", "5.00", "0.00"}}) {
        SCOPED_TRACE(std::string(c.pend) + " " + c.toCollect + " " + c.real);
        EXPECT_EQ(arrearsShare(n(c.pend), n(c.toCollect), n(c.real)).toString(), c.share);
    }
    // Each share is rounded by itself: three of 0.025 make 0.09, not 0.08.
    Num sum = Num::fromRaw(0, 2);
    for (int i = 0; i < 3; ++i) sum += arrearsShare(n("100.00"), n("200.00"), n("0.05"));
    EXPECT_EQ(sum.toString(), "0.09");
}

TEST(CollectionRules, WhatALateDueDateIsToCollect) {
    struct Case {
        const char* open;
        const char* rate;
        int days;
        const char* toCollect;
    };
    // The factor multiplies the interest, not the principal. The expected values fit simple
    // interest over a 365-day year: 100.00 * 24% * 31 / 365 = 2.038, times 1.22 = 2.49, hence
    // 102.49.
    const Num vat = n("1.22", 4);
    for (const Case& c :
         {Case{"100.00", "24.000", 31, "102.49"}, Case{"1000.00", "12.000", 10, "1004.01"},
          Case{"50.00", "24.000", 1, "50.04"}, Case{"100.00", "29.930", 100, "110.00"},
          Case{"100.00", "24.000", 0, "100.00"},     // due on the day
          Case{"100.00", "24.000", -5, "100.00"},    // not due yet
          Case{"100.00", "0.000", 90, "100.00"}}) {  // no rate
        SCOPED_TRACE(std::string(c.open) + " " + c.rate + " " + std::to_string(c.days));
        EXPECT_EQ(amountToCollect(n(c.open), n(c.rate, 3), c.days, vat).toString(), c.toCollect);
    }
}

TEST(CollectionRules, AnAmountMayPassWhatIsToCollectByWhatRoundsAwayAtOneDecimal) {
    struct Case {
        const char* real;
        const char* toCollect;
        bool exceeds;
    };
    // An excess of 0.04 rounds to 0.0 and passes, while 0.05 rounds to 0.1 and counts. With 0.00
    // to collect there is no ceiling, so even 500.00 does not exceed.
    for (const Case& c : {Case{"100.04", "100.00", false}, Case{"100.05", "100.00", true},
                          Case{"100.06", "100.00", true}, Case{"99.00", "100.00", false},
                          Case{"500.00", "0.00", false}}) {
        SCOPED_TRACE(std::string(c.real) + " " + c.toCollect);
        EXPECT_EQ(exceedsToCollect(n(c.real), n(c.toCollect)), c.exceeds);
    }
}

TEST(CollectionRules, DueTypesMatchTheCriterionsPattern) {
    // Patterns are three characters wide with the criterion in the last place; X alone also fills
    // the middle one.
    EXPECT_EQ(duePattern("X"), " NP");
    EXPECT_EQ(duePattern(" "), "   ");
    EXPECT_EQ(duePattern(""), "   ");
    EXPECT_EQ(duePattern("P"), "  P");
    EXPECT_EQ(duePattern("$"), "  $");
    struct Case {
        const char* dueType;
        const char* matched;  // the criteria whose pattern it matches
    };
    // A blank in a pattern accepts any character there. So P accepts both " NP" and "  P", but X
    // needs the N as well and rejects "  P". Matches are gathered in the order of this string, and
    // the expected lists must follow it.
    const QString criteria = QStringLiteral(" PNRX$");
    for (const Case& c :
         {Case{" NP", " PX"}, Case{"F R", " R"}, Case{"E R", " R"}, Case{"M C", " "},
          Case{"  N", " N"}, Case{"  $", " $"}, Case{"  P", " P"}}) {
        SCOPED_TRACE(c.dueType);
        QString matched;
        for (QChar crit : criteria)
            if (dueMatches(QString::fromLatin1(c.dueType), duePattern(QString(crit))))
                matched += crit;
        EXPECT_EQ(matched, QString::fromLatin1(c.matched));
    }
}

TEST(CollectionRules, AnAllocationSpreadsOverTheRowsStillAtZero) {
    std::vector<AllocRow> rows{{n("100.00"), n("110.00"), "  N", n("0")},
                               {n("100.00"), n("110.00"), "  N", n("0")},
                               {n("50.00"), n("50.00"), "  N", n("0")}};
    // Rows are captured by reference, so amounts set by one run remain for the next, while the
    // Allocation starts afresh each time. The result reads: real amounts | accumulated, arrears.
    auto run = [&rows](const char* total, const char* pattern) {
        Allocation a;
        a.remaining = n(total);
        a.pattern = QString::fromLatin1(pattern);
        // Row order decides who is paid, since each call draws on what the earlier ones left in
        // the allocation.
        for (AllocRow& r : rows) allocateRow(r, a);
        QStringList reals;
        for (const AllocRow& r : rows) reals << r.real.toString();
        return reals.join(' ') + " | " + a.acum.toString() + " " + a.arrears.toString();
    };
    // The first row takes its full 110.00 and the second the last 40.00; their arrears are 10.00 +
    // 3.64.
    EXPECT_EQ(run("150", "   "), "110.00 40.00 0.00 | 150.00 13.64");
    // Again with 50: only the third row is still at 0.
    EXPECT_EQ(run("50", "   "), "110.00 40.00 50.00 | 200.00 0.00");
    // Nothing to spread: no row changes.
    EXPECT_EQ(run("0", "   "), "110.00 40.00 50.00 | 200.00 0.00");

    // The pattern passes rows over; a row with nothing to collect takes its
    // pending amount, or what is left.
    rows = {{n("30.00"), n("30.00"), "  P", n("0")},
            {n("20.00"), n("0.00"), "  N", n("0")},
            {n("40.00"), n("0.00"), "  N", n("0")}};
    EXPECT_EQ(run("50", "  N"), "0.00 20.00 30.00 | 50.00 0.00");
}

}  // namespace
}  // namespace vuk::collections

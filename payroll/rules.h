#pragma once
// The rules a payroll run is computed by. Every rate, bracket and amount the
// law sets is a dated row: the row in force at a date is the latest dated on
// or before it. The formula codes of the items are the meanings below; an
// item whose code is not one of them stops the computation.

#include <QString>
#include <vector>

#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::payroll {

inline constexpr const char* kNoParameters = "No hay parámetros vigentes al %1";

// The formula codes and what each computes.
enum Formula : int {
    kTyped = 0,           // the amount as typed or brought in
    kFixed = 1,           // the same: a fixed amount
    kHours = 2,           // hours x the hour's value x the factor
    kDays = 3,            // days x the day's value x the factor
    kWage = 4,            // the monthly wage, brought in by the fixed items
    kLeavePay = 5,        // the run's leave days x the day's value
    kHolidayBonus = 6,    // the net of the leave pay
    kThirteenth = 7,      // a twelfth of the semester's remuneration, less what was paid
    kSeniority = 8,       // the wage x the rate for the complete years of service
    kTickets = 9,         // an amount paid in food tickets, not through the bank
    kPieceWork = 10,      // the piece-work amounts of the run's period, integrated
    kContribution = 900,  // a rate of its base up to the ceiling
    kHealthFund = 902,    // the health-fund rate by the employee's situation
    kIncomeTax = 906,     // the income tax by brackets, less the credit for deductions
    kWithholding = 910,   // a rate of the net before withholdings, or the amount typed
    kAdvance = 920,       // an advance integrated from the advances paid
    kRounding = 930,      // what rounds the net up to a multiple of the rounding code
    kRoundingBack = 931,  // the roundings of earlier runs, given back
};
bool knownFormula(int code);
// One line each, for the formula view's help.
QString formulaMeaning(int code);

// The values no item owns.
struct General {
    Date from;
    Num bpc, hours, days, netAccount;
};
struct Contribution {
    Date from;
    Num rate, ceiling;  // a percentage; a ceiling in pesos, 0 for none
};
// The health fund's rates: by situation, at or below the threshold and
// above it. Situation: 0 no dependants, 1 children, 2 spouse, 3 both.
struct Health {
    Date from;
    Num threshold;  // in BPC
    Num below[4], above[4];
};
struct Bracket {
    Num from, to, rate;  // in BPC; `to` 0 has no upper bound
};
struct IncomeTax {
    Date from;
    Num threshold;          // in BPC: up to it the lower deduction rate
    Num lowRate, highRate;  // percentages applied to the deductions
    Num perChild;           // BPC a year for each child in charge
    std::vector<Bracket> brackets;
};

bool generalAt(data::Database& db, const Date& day, General* out);
bool contributionAt(data::Database& db, int item, const Date& day, Contribution* out);
bool healthAt(data::Database& db, int item, const Date& day, Health* out);
bool incomeTaxAt(data::Database& db, int item, const Date& day, IncomeTax* out);

// Why a scale of brackets cannot be used: empty when they run from 0 without
// gap or overlap and only the last is open.
QString bracketsProblem(const std::vector<Bracket>& sorted);
// The tax of `base` pesos by the brackets, exact.
Num bracketTax(const std::vector<Bracket>& sorted, const Num& bpc, const Num& base);

// Complete years from `from` to `to`.
int completeYears(const Date& from, const Date& to);

}  // namespace vuk::payroll

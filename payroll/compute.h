#pragma once
// The computation of a payroll run and the run's accounting entry.

#include <QString>

#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::payroll {

struct RunTotals {
    int employees = 0;
    Num earnings = Num::fromRaw(0, 2), deductions = Num::fromRaw(0, 2);
    int entry = 0;  // the entry written, 0 for none
};

// Computes the run in one transaction, judged again under the run's lock:
// its computed lines, the income-tax detail and its entry are replaced, the
// typed lines and those the other programs brought in are kept. False with
// *error and nothing written when a rule cannot be applied.
bool computeRun(data::Database& db, const QString& tipo, const Date& fecha, const Date& today,
                RunTotals* totals, QString* error);

// Takes the run's entry away, in one transaction under the run's lock.
bool removeRunEntry(data::Database& db, const QString& tipo, const Date& fecha, const Date& today,
                    QString* error);

// The journal type of the payroll's entries.
inline constexpr int kPayrollJournal = 6;

}  // namespace vuk::payroll

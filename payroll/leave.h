#pragma once
// The leave an employee generates in a year, as the leave provision counts it.

#include "values/values.h"

namespace vuk::payroll {

struct LeaveLine {
    bool employed = false;  // employed at some time in the year
    Num days = Num::fromRaw(0, 2);
    Num daily = Num::fromRaw(0, 2);
    Num amount = Num::fromRaw(0, 2);
};

// 20 days a whole year, one more for every four complete years of seniority
// at the year's end from the fifth; part of a year by its complete months.
LeaveLine leaveFor(int year, const Date& entry, const Date& leaving, const Num& monthly);

}  // namespace vuk::payroll

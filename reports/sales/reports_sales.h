#pragma once
// The sales journals and global sales reports: their dialogs and the
// report programs they call.

#include <QString>
#include <optional>
#include <vector>

#include "values/values.h"

namespace vuk {

void register_reports_sales();

namespace reports::sales {

// One bar of the daily sales graph: the day's net sales of the depots,
// in the currency (others converted at the day's rate when asked),
// divided by the divisor. Every day of the period has one.
struct Bar {
    Date day;
    Num value;
};
std::optional<std::vector<Bar>> depotBars(const Date& from, const Date& to, int moneda,
                                          int firstDepot, int lastDepot, int divisor, bool convert,
                                          QString* error);

}  // namespace reports::sales

}  // namespace vuk

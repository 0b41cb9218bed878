#pragma once
// The customer reports: the customer file and labels, a broker's
// customers, the comments of a period, the birthdays of a span of days and
// the records created in a period; their dialogs and report programs.

#include <QString>

namespace vuk {

void register_reports_customers();

namespace reports::customers {

// Whether a birthday (month, day) falls in the span from (month, day) to
// (month, day), compared as month × 100 + day; a span whose start comes
// after its end runs over the year's end, and 29 February also counts as
// 28 February.
bool inSpan(int month, int day, int fromMonth, int fromDay, int toMonth, int toDay);

}  // namespace reports::customers

}  // namespace vuk

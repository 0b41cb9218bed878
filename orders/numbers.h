#pragma once
// The order numbers of a branch and delivery date. A number is reserved when
// it is given: two workstations never share one, and an order never saved
// leaves a gap.

#include <QString>

namespace vuk::data {
class Database;
}

namespace vuk {
class Date;
}

namespace vuk::orders {

// The next number of the branch and date: its PEDNUM row read under lock
// (created on first use from the highest order number stored), incremented
// and committed at once, or with the caller's transaction when one is open.
// 0 with *error set when it could not be reserved.
int reserveOrderNumber(data::Database& db, int branch, const Date& day, QString* error);

}  // namespace vuk::orders

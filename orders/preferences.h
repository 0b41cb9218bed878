#pragma once
// The sales preferences: the one row of PREFVE, whose PrefCod is 0. Every
// reader runs the same statement for the one column it wants,
//   SELECT [PrefCod], [column] FROM [PREFVE] WITH (NOLOCK)
//   WHERE [PrefCod] = 0 ORDER BY [PrefCod]
// and takes the first row; with none the value is blank. No screen writes
// the table.

#include <QString>

namespace vuk::data {
class Database;
}

namespace vuk::orders {

// "PrefPediCo": "S" enters orders with tfrontp, anything else with tpedabr.
// "PrefCCteMs": the default message of the account statement.
QString salesPreference(data::Database& db, const QString& column);

}  // namespace vuk::orders

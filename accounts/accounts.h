#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace vuk {

// The journal types of the entry headers (CABAST.Tipo_diari). Each writer
// of entries writes its own; the table TDIARI holds them with their names
// for the readers.
inline constexpr int kCashJournal = 2;
inline constexpr int kSalesJournal = 3;
inline constexpr int kTransfersJournal = 4;
inline constexpr int kPurchasesJournal = 5;
const std::vector<std::pair<int, QString>>& journalTypes();

// Accounting: the chart of accounts, the tax codes' accounts and the
// accounting entries every journal writes.
void register_accounts();

}  // namespace vuk

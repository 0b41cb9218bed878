#pragma once

namespace vuk {

// Accounting: the chart of accounts, the tax codes' accounts and the
// accounting entries every journal writes.
void register_accounts();

}  // namespace vuk

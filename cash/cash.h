#pragma once

namespace vuk {

// Cash: cashiers' cash entries, the daily cash sheet and the cash flow.
void register_cash();

}  // namespace vuk

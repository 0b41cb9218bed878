#pragma once
// The sales reports by product and customer: their dialogs and the report
// programs they call.

namespace vuk {

void register_reports_products();

}  // namespace vuk

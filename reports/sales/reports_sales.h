#pragma once
// The sales journals and global sales reports: their dialogs and the
// report programs they call.

namespace vuk {

void register_reports_sales();

}  // namespace vuk

#pragma once

namespace vuk {

// The purchases subsystem: its tables (purchase documents, suppliers) and
// the supplier picker.
void register_purchases();

}  // namespace vuk

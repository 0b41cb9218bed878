#pragma once

namespace vuk {

// The purchases subsystem: its tables.
void register_purchases();

}  // namespace vuk

#pragma once

namespace vuk {

// Point of sale: its promotions, its report dialogs and report programs.
void register_pos();

}  // namespace vuk

#pragma once

namespace vuk {

// Orders, quotes and returns: the order book of a branch and delivery date,
// the quotes list and the customer picker of goods returns.
void register_orders();

}  // namespace vuk

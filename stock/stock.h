#pragma once

namespace vuk {

// Stock: transfers between depots with their lines, the stock they move and
// their posting, the transfer console and the product's stock enquiries.
void register_stock();

}  // namespace vuk

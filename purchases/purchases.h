#pragma once

namespace vuk {

// The purchases subsystem: purchase documents (headers, lines, due dates,
// types), suppliers and their picker, the purchase console, the viewer and
// every document program they call.
void register_purchases();

}  // namespace vuk

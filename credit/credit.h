#pragma once

namespace vuk {

// Credit control: the account statement, pending credits, documents by
// type and collection control, their dialogs and their reports.
void register_credit();

}  // namespace vuk

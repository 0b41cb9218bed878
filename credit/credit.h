#pragma once

namespace vuk {

// Credit control: the account statement, pending credits, documents by
// type, collection control, the collection sheet, the collection orders,
// the scheduled and negotiable collections and the instalment sales
// export, their dialogs and their reports.
void register_credit();

}  // namespace vuk

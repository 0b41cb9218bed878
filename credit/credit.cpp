/*
 * Registers the credit dialogs and reports by calling each part's function in turn.
 */
#include "credit/credit.h"

#include "credit/parts.h"

namespace vuk {

void register_credit() {
    credit::registerDialogs();
    credit::registerStatements();
    credit::registerReports();
    credit::registerCollectionDialogs();
    credit::registerCollectionReports();
}

}  // namespace vuk

#include "cash/cash.h"

#include "cash/parts.h"

namespace vuk {

void register_cash() {
    cash::registerPrompts();
    cash::registerWriters();
    cash::registerEditor();
    cash::registerEntryList();
    cash::registerMenuEntry();
    cash::registerEntryReports();
    cash::registerCashSheet();
    cash::registerCashFlow();
}

}  // namespace vuk

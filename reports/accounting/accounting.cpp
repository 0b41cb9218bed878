#include "reports/accounting/accounting.h"

#include "reports/accounting/parts.h"

namespace vuk {

void register_accounting_reports() {
    accounting::registerTables();
    accounting::registerVatReports();
    accounting::registerDialogs();
    accounting::registerDailyReport();
    accounting::registerUnposted();
    accounting::registerControlReports();
    accounting::registerSalesDialogs();
    accounting::registerFamilyReport();
    accounting::registerPositionReports();
    accounting::registerPositionDialogs();
    accounting::registerExtractions();
    accounting::registerAuditDialog();
    accounting::registerInventoryExtraction();
}

}  // namespace vuk

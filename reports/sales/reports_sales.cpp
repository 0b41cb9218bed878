#include "reports/sales/reports_sales.h"

#include "reports/sales/parts.h"

namespace vuk {

void register_reports_sales() {
    reports::sales::registerJournal();
    reports::sales::registerMonthly();
    reports::sales::registerDaily();
    reports::sales::registerDepartments();
    reports::sales::registerDifferentiated();
    reports::sales::registerCommission();
    reports::sales::registerDiscounts();
    reports::sales::registerDaySummary();
}

}  // namespace vuk

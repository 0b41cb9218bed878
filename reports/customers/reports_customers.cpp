#include "reports/customers/reports_customers.h"

#include "reports/customers/parts.h"

namespace vuk {

void register_reports_customers() {
    reports::customers::registerDialogs();
    reports::customers::registerPrograms();
}

}  // namespace vuk

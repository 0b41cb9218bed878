#include "reports/products/reports_products.h"

#include "reports/products/parts.h"

namespace vuk {

void register_reports_products() {
    reports::products::registerLineReports();
    reports::products::registerDocumentReports();
    reports::products::registerVisits();
    reports::products::registerDialogs();
}

}  // namespace vuk

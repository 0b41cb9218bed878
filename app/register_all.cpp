#include "app/register_all.h"

#include "accounts/accounts.h"
#include "admin/admin.h"
#include "agency/agency.h"
#include "appointments/appointments.h"
#include "cash/cash.h"
#include "catalogue/catalogue.h"
#include "clinic/clinic.h"
#include "collections/collections.h"
#include "credit/credit.h"
#include "customers/customers.h"
#include "folders/folders.h"
#include "framework/core/registry.h"
#include "framework/core/session.h"
#include "orders/orders.h"
#include "payroll/payroll.h"
#include "pos/pos.h"
#include "purchases/purchases.h"
#include "reference/reference.h"
#include "reports/accounting/accounting.h"
#include "reports/customers/reports_customers.h"
#include "reports/folders/reports_folders.h"
#include "reports/products/reports_products.h"
#include "reports/sales/reports_sales.h"
#include "sales/sales.h"
#include "salesref/salesref.h"
#include "settings/settings.h"
#include "stock/stock.h"
#include "tools/tools.h"

namespace vuk::app {

void registerAll() {
    // Declaring every screen takes a while; a second call (each test's
    // fixture makes one) finds them as the first left them unless a program
    // was added or replaced since.
    static uint64_t registered = 0;
    Registry& reg = Registry::instance();
    if (registered != 0 && reg.additions() == registered) return;
    registerFramework();
    register_tools();
    register_settings();
    register_reference();
    register_admin();
    register_customers();
    register_catalogue();
    register_salesref();
    register_sales();
    register_collections();
    register_credit();
    register_accounts();
    register_purchases();
    register_folders();
    register_agency();
    register_stock();
    register_payroll();
    register_clinic();
    register_appointments();
    register_orders();
    register_cash();
    register_pos();
    register_accounting_reports();
    register_reports_folders();
    register_reports_sales();
    register_reports_products();
    register_reports_customers();
    registered = reg.additions();
}

}  // namespace vuk::app

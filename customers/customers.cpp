#include "customers/customers.h"

#include "customers/parts.h"

namespace vuk {

void register_customers() {
    customers::registerTables();
    customers::registerPrograms();
    customers::registerSearch();
    customers::registerPickers();
    customers::registerCustomerList();
    customers::registerMemberList();
    customers::registerSubclientList();
    customers::registerRecords();
    customers::registerBalanceWizard();
    customers::registerReports();
    customers::registerEnquiries();
    customers::registerSubclientEnquiries();
}

}  // namespace vuk

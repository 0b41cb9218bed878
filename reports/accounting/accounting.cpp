/*
 * Registers the accounting reports group by group and defines three helpers that other accounting
 * code can share: an output check, a day format and a grouping by currency.
 */
#include "reports/accounting/accounting.h"

#include "framework/core/services.h"
#include "reports/accounting/parts.h"

namespace vuk {

namespace accounting {

// On false the caller just returns: a message, if the output carried one, has already been shown
// here.
bool outputUsable(const Output& out) {
    if (!out.isNone()) return true;
    if (!out.message.isEmpty()) services().error(out.message);
    return false;
}

QString dayText(const Date& d) {
    return d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Groups on the row value at index at and drops the grand total, since amounts in different
// currencies do not add up.
Report& byCurrency(Report& r, int at) {
    return r
        .group(
            {at},
            [at](const report::Row& v) {
                return QStringLiteral("Moneda %1").arg(v[size_t(at)].str());
            },
            [at](const report::Row& v) {
                return QStringLiteral("Total Moneda %1").arg(v[size_t(at)].str());
            })
        .noGrandTotal();
}

}  // namespace accounting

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

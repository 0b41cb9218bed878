#pragma once
// What the accounting reports' sources share.

#include "framework/core/args.h"
#include "framework/core/registry.h"
#include "framework/output/report.h"
#include "values/values.h"

namespace vuk::accounting {

// False when the trailing arguments name no output; the reason, if any, is
// shown.
bool outputUsable(const Output& out);

// "dd/mm/aaaa".
QString dayText(const Date& d);

// The last group of `r` by the currency in row position `at`: "Moneda N"
// and its totals, with no grand total (currencies are never added up).
Report& byCurrency(Report& r, int at);

void registerTables();
void registerVatReports();
void registerDialogs();
void registerDailyReport();
void registerUnposted();
void registerControlReports();
void registerSalesDialogs();
void registerFamilyReport();
void registerPositionReports();
void registerPositionDialogs();
void registerExtractions();
void registerAuditDialog();
void registerInventoryExtraction();

}  // namespace vuk::accounting

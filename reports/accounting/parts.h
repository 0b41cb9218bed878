#pragma once
// What the accounting reports' sources share.

#include "framework/core/registry.h"
#include "framework/values/values.h"

namespace vuk::accounting {

inline Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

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

#pragma once
// What the credit control's files share.

#include <QString>
#include <utility>
#include <vector>

#include "framework/core/args.h"
#include "framework/core/registry.h"
#include "values/utf8.h"
#include "values/values.h"

namespace vuk::credit {

void registerDialogs();
void registerStatements();
void registerReports();
void registerCollectionDialogs();
void registerCollectionReports();

// The account statement's text file name: the export file dialog's 40
// characters, its extension included.
inline constexpr int kStatementFileWidth = 40;

// The collectors the documents-by-type report selects by, in code order.
const std::vector<std::pair<int, const char*>>& collectorChoices();

inline Value text(int width, const char* s) {
    return Value(Text(width, u(s)));
}

inline bool yes(const Args& a, size_t i) {
    return arg(a, i).str().trimmed() == QLatin1String("S");
}

// A period as the header lines say it: an empty start is "el inicio", an
// empty end "el final".
QString periodText(const Date& from, const Date& to);

}  // namespace vuk::credit

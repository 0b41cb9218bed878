#pragma once
// The tax authority's invoicing indicator (IndFact) of a tax item, IVAS2's
// IvaEqDGI: the values 1 to 12 of the electronic invoice and 0 for none,
// each with its fixed text. One list, read by the tax-code screens and the
// electronic documents alike.

#include <QString>
#include <utility>
#include <vector>

namespace vuk {

// In the order the screens offer them: 1 to 12, then 0 "sin definir".
const std::vector<std::pair<int, QString>>& invoicingIndicators();
// The text of a value; blank for a value outside the list.
QString invoicingIndicatorText(int value);

}  // namespace vuk

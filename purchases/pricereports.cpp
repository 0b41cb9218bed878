// The price-list programs behind wctrbprc's report and update buttons.

#include "purchases/parts.h"

namespace vuk::purchases {

void registerPriceReports() {}

}  // namespace vuk::purchases

#include "reference/parts.h"

namespace vuk::reference {

void registerCurrencies() {}

}  // namespace vuk::reference

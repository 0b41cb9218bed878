#include "sales/sales.h"

namespace vuk {

void register_sales() {}

}  // namespace vuk

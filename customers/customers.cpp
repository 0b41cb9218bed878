#include "customers/customers.h"

namespace vuk {

void register_customers() {}

}  // namespace vuk

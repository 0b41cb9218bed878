#include "salesref/salesref.h"

namespace vuk {

void register_salesref() {}

}  // namespace vuk

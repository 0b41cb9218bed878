#include "sales/docparts.h"

namespace vuk::sales {

void registerDeliveryPrograms() {}

}  // namespace vuk::sales

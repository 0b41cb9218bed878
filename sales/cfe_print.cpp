#include "sales/parts.h"

namespace vuk::sales {

void registerCfePrint() {}

}  // namespace vuk::sales

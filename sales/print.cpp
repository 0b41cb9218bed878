#include "sales/parts.h"

namespace vuk::sales {

void registerPrintPrograms() {}

}  // namespace vuk::sales

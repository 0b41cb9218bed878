#include "sales/docparts.h"

namespace vuk::sales {

void registerMoreDocumentPrograms() {}

}  // namespace vuk::sales

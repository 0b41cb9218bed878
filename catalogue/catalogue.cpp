#include "catalogue/catalogue.h"

namespace vuk {

void register_catalogue() {}

}  // namespace vuk

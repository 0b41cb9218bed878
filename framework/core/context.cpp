#include "framework/core/context.h"

namespace vuk {

Context& Context::instance() {
    static Context c;
    return c;
}

}  // namespace vuk

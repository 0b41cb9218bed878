#include "app/register_all.h"

#include "admin/admin.h"
#include "framework/session.h"
#include "reference/reference.h"
#include "settings/settings.h"
#include "tools/tools.h"

namespace vuk::app {

void registerAll() {
    registerFramework();
    register_tools();
    register_settings();
    register_reference();
    register_admin();
}

}  // namespace vuk::app

#pragma once
// What a screen test holds in the context while it runs: its database and
// scripted services, no program intercepted nor call logged from an earlier
// test; and, when it ends, every screen closed, its open transaction rolled
// back and the context empty again.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace vuk::test {

inline void enterScreens(data::Database* db, Services& svc) {
    Context::instance().setDb(db);
    setServices(&svc);
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    reg.clearLog();
}

inline void leaveScreens(data::Database* db) {
    ui::closeAllScreens();
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    reg.clearLog();
    if (db && db->inTransaction()) db->rollback();
    Context::instance().setDb(nullptr);
    setServices(nullptr);
}

}  // namespace vuk::test

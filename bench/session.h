#pragma once
// The session a benchmark's screens run in: the supervisor at a workstation
// of branch 1, the registry keeping no call log, as in the program.

#include "framework/core/context.h"
#include "framework/core/registry.h"

namespace vuk::bench {

inline void startSession() {
    // As the program runs: no call log growing with every call.
    Registry::instance().setLogging(false);
    Session s;
    s.user = 1;
    s.userName = "BENCH";
    s.workstation = "CAJA1";
    s.branch = 1;
    s.branchName = "CENTRO";
    s.company = "EMPRESA";
    Context::instance().setSession(s);
}

}  // namespace vuk::bench

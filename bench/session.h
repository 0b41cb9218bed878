#pragma once
// The session a benchmark's screens run in: the supervisor at a workstation
// of branch 1.

#include "framework/core/context.h"

namespace vuk::bench {

inline void startSession() {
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

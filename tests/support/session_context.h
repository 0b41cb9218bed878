#pragma once
// The session context the screens' START asks puspusu for, as the tests'
// workstation answers it: user MARIA at CAJA1, branch CENTRO of "Empresa de
// Prueba", unless a fixture answers a session of its own.

#include <functional>

#include "framework/core/context.h"
#include "framework/core/registry.h"

namespace vuk::test {

// puspusu answers the session `now` gives at each call, so a test that
// changes its fixture's branch or company is answered the new one.
inline void answerSession(std::function<Session()> now) {
    Registry::instance().intercept("puspusu", [now = std::move(now)](Args& a) {
        const Session s = now();
        a[0] = s.user;
        a[1] = s.userName;
        a[2] = s.workstation;
        a[3] = s.branch;
        a[4] = s.branchName;
        a[5] = s.company;
    });
}

inline void interceptSessionContext(int user = 1, int branch = 1) {
    answerSession([user, branch] {
        return Session{user, "MARIA", "CAJA1", branch, "CENTRO", "Empresa de Prueba", {}};
    });
}

}  // namespace vuk::test

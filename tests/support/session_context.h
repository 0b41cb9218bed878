#pragma once
// The session context the screens' START asks puspusu for, as the tests'
// workstation answers it: user MARIA at CAJA1, branch CENTRO of "Empresa de
// Prueba".

#include "framework/core/registry.h"

namespace vuk::test {

inline void answerSessionContext(Args& a, int user, int branch) {
    a[0] = user;
    a[1] = "MARIA";
    a[2] = "CAJA1";
    a[3] = branch;
    a[4] = "CENTRO";
    a[5] = "Empresa de Prueba";
}

inline void interceptSessionContext(int user = 1, int branch = 1) {
    Registry::instance().intercept(
        "puspusu", [user, branch](Args& a) { answerSessionContext(a, user, branch); });
}

// The same where a test moves the workstation to another branch: the
// branch is read from `branch` each time the screen asks.
inline void interceptSessionContextAt(int user, const int* branch) {
    Registry::instance().intercept(
        "puspusu", [user, branch](Args& a) { answerSessionContext(a, user, *branch); });
}

}  // namespace vuk::test

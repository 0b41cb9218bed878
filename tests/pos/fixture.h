#pragma once
// A database with the whole schema, a session, scripted services and host,
// the programs the point of sale and the delivery tables call replaced by
// recorders where a test says so, and helpers that write their rows.

#include "tests/support/apptest.h"

namespace vuk::postest {

using namespace vuk::ui;

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

class PosTest : public vuk::test::AppTest {
  protected:
    Session seatedAt() const override { return supervisor(); }
    void clear() {
        Registry::instance().clearLog();
        svc.errors.clear();
    }
};

}  // namespace vuk::postest

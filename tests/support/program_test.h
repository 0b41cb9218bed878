#pragma once
// The base of a subsystem's fixture that opens the whole program itself:
// a fresh database with the schema, every program registered, scripted
// services and host, seated where `seatedAt()` says; closed again when the
// test ends. Its SetUp goes on with the fixture's own rows only while
// `opened()`.

#include <gtest/gtest.h>

#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

namespace vuk::test {

class ProgramTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (db) {
            ASSERT_EQ(openProgram(db, url, svc, seatedAt()), QString());
        }
    }
    void TearDown() override { closeProgram(); }
    bool opened() const { return db && !IsSkipped() && !HasFatalFailure(); }
    virtual Session seatedAt() const = 0;

    ScriptedServices svc;
    ui::ScriptedHost host;
};

}  // namespace vuk::test

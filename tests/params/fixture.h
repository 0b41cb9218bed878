#pragma once
// Scripted services and screens over the whole program's registry; the
// database only for the tests that read it.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/destination_dialogs.h"
#include "framework/frames/driver.h"
#include "framework/output/destination.h"
#include "tests/support/call_args.h"
#include "tests/support/testdb.h"
#include "values/utf8.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::paramtest {

// That a run called its program once with `expected`, or nothing at all
// when `expected` is empty.
inline void expectCalledOnce(const QList<QStringList>& calls, const QStringList& expected) {
    if (expected.isEmpty()) {
        EXPECT_TRUE(calls.isEmpty()) << calls.value(0).join(",").toStdString();
        return;
    }
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], expected);
}

class ParamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setServices(&svc);
        setExportDirectory(dir.path());
        auto& reg = Registry::instance();
        reg.clearIntercepts();
        reg.clearLog();
    }
    void TearDown() override {
        ui::closeAllScreens();
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
        setExportDirectory(QString());
        if (db) {
            Context::instance().setDb(nullptr);
            Context::instance().setSession(Session{});
        }
        setServices(nullptr);
    }
    // The whole program's tables and the supervisor's session.
    void withDatabase() {
        db = test::freshDatabase(&url);
        ASSERT_TRUE(db);
        app::registerAll();
        ASSERT_EQ(vuk::test::withSchema(db, url), QString());
        Context::instance().setDb(db.get());
        Session s = sessionFor(*db, 1, QStringLiteral("CAJA1"));
        Context::instance().setSession(s);
    }
    // The arguments of every call of a program, as texts.
    static QList<QStringList> callsOf(const QString& program, bool out = false) {
        return test::callArgs(program, out);
    }
    // That of `programs` only `program` was called, once, with `expected`;
    // none of them when `expected` is empty.
    static void expectOnlyCalled(const std::vector<const char*>& programs, const char* program,
                                 const QStringList& expected) {
        int called = 0;
        for (const char* p : programs) {
            const auto calls = callsOf(QString::fromUtf8(p));
            called += int(calls.size());
            if (QString::fromUtf8(p) == QString::fromUtf8(program)) {
                ASSERT_EQ(calls.size(), 1);
                EXPECT_EQ(calls[0], expected);
            }
        }
        EXPECT_EQ(called, expected.isEmpty() ? 0 : 1);
    }
    static void record(const QString& program) {
        Registry::instance().intercept(program, [](Args&) {});
    }

    ScriptedServices svc;
    ui::ScriptedHost host;
    QTemporaryDir dir;
    std::unique_ptr<data::Database> db;
    QString url;
};

}  // namespace vuk::paramtest

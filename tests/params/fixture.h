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
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::paramtest {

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
        QList<QStringList> all;
        for (const CallRecord& c : Registry::instance().calls(program)) {
            QStringList args;
            for (const Value& v : out ? c.out : c.in) args << v.str();
            all << args;
        }
        return all;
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

#pragma once
// A database with the whole program's tables and programs, scripted services
// and screens, the supervisor's session and an export directory of its own.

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
#include "framework/frames/driver.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "tests/framework/output/report/report_fixture.h"
#include "tests/support/call_args.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::outtest {

class OutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::reportApp();
        VUK_SKIP_WITHOUT_ENGINE();
        ASSERT_TRUE(dir.isValid());
        db = test::freshDatabase(&url);
        ASSERT_TRUE(db);
        ASSERT_EQ(test::openProgram(db, url, svc, Session{}), QString());
        exec("UPDATE VUKINS SET InsEmpNom = ? WHERE [Global] = 0",
             {Text(40, u"Comercial del Sur S.A.")});
        Context::instance().setSession(sessionFor(*db, 1, QStringLiteral("CAJA1")));
        setExportDirectory(dir.path());
        setPreviewHook({});
        setPrinterSetup({});
    }
    void TearDown() override {
        setPreviewHook({});
        setPrinterSetup({});
        setExportDirectory(QString());
        test::closeProgram();
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The arguments of every call of a program, as texts.
    QList<QStringList> callsOf(const QString& program, bool out = false) const {
        return vuk::test::callArgs(program, out);
    }

    ScriptedServices svc;
    ui::ScriptedHost host;
    QTemporaryDir dir;
    QString url;
    std::unique_ptr<data::Database> db;
};

}  // namespace vuk::outtest

#pragma once
// A database with the whole schema, a session, scripted services and host,
// the programs the point of sale and the delivery tables call replaced by
// recorders where a test says so, and helpers that write their rows.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::postest {

using namespace vuk::ui;

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

class PosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        setServices(&svc);
        db = test::freshDatabase(&url);
        ASSERT_TRUE(db);
        app::registerAll();
        ASSERT_EQ(data::ensureSchema(*db), QString());
        Context::instance().setDb(db.get());
        Session s;
        s.user = 1;
        s.userName = "SUPERVISOR";
        s.workstation = "CAJA1";
        s.branch = 1;
        s.branchName = "CASA CENTRAL";
        s.company = "Comercial del Sur";
        Context::instance().setSession(s);
        auto& reg = Registry::instance();
        reg.clearIntercepts();
        reg.clearLog();
        for (const QString& p : intercepted())
            reg.intercept(p, [this, p](Args& a) {
                if (auto it = answers.find(p); it != answers.end()) it->second(a);
            });
    }
    void TearDown() override {
        closeAllScreens();
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
        Context::instance().setDb(nullptr);
        Context::instance().setSession(Session{});
        setServices(nullptr);
    }
    // The programs a test replaces; the rest run as built.
    virtual QStringList intercepted() const { return {}; }

    void exec(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        EXPECT_EQ(st.execute(), data::kRow) << st.lastError().toStdString();
    }
    QStringList rows(const QString& sql) {
        auto& st = db->prepare(sql, sql);
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            QStringList cols;
            for (int c = 0; c < st.columnCount(); ++c) cols << st.str(c).trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        st.close();
        return out;
    }
    // The arguments of every call of a program, in order.
    std::vector<Args> argsOf(const QString& program) const {
        std::vector<Args> out;
        for (const auto& c : Registry::instance().calls(program)) out.push_back(c.in);
        return out;
    }
    // Every call of the programs named, as "name(arg, arg)", in order.
    QStringList called(const QStringList& programs) const {
        QStringList out;
        for (const auto& c : Registry::instance().log()) {
            if (!programs.contains(c.name)) continue;
            QStringList args;
            for (const Value& v : c.in) args << v.str().trimmed();
            out << c.name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        return out;
    }
    QStringList errors() const { return QStringList(svc.errors.begin(), svc.errors.end()); }
    void clear() {
        Registry::instance().clearLog();
        svc.errors.clear();
    }

    ScriptedServices svc;
    ScriptedHost host;
    QString url;
    std::unique_ptr<data::Database> db;
    // What an intercepted program does with its arguments.
    std::map<QString, std::function<void(Args&)>> answers;
};

}  // namespace vuk::postest

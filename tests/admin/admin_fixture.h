/*
 * Gives each test its own database with the program opened on it, and helpers to arrange data and
 * read back results. SetUp opens the database, then the program with an empty session, then
 * creates the host and enters as user 1; TearDown drops the host before it closes the program.
 * actAs changes the session in the middle of a test, so lists already open go on under another
 * user. The SQL helpers share the one database and turn a failing statement into a test failure
 * with its text.
 */
#pragma once
// A new database of the engine under test with every table, the starter
// rows and the starter menu; scripted services and host; the session of a
// chosen user.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/driver.h"
#include "framework/frames/wizard.h"
#include "tests/support/arranged.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

// The test library finds this by the namespace of its argument, so it stands outside vuk, next to
// QString. Failed comparisons then show the text itself.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::admintest {

inline const QString kStation = QStringLiteral("CAJA1");

class AdminTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        db = test::freshDatabase(&url);
        ASSERT_TRUE(db);
        // openProgram returns an error text, empty on success. An assertion that fails here leaves
        // host null, which the reset in TearDown accepts.
        ASSERT_EQ(test::openProgram(db, url, svc, Session{}), QString());
        host = std::make_unique<ui::ScriptedHost>();
        actAs(1);
    }
    void TearDown() override {
        host.reset();
        test::closeProgram();
    }

    void actAs(int user) { Context::instance().setSession(sessionFor(*db, user, kStation)); }

    // A failure is reported but does not stop the test; callers that go on after it get kFailed
    // back.
    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        const int r = st.execute();
        EXPECT_NE(r, data::kFailed) << sql.toStdString() << ": " << st.lastError().toStdString();
        return r;
    }
    // The first column of every row, as texts.
    QStringList column(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        QStringList out;
        int r = st.fetchFirst();
        // The loop also ends on an error, so the last code is checked: a list cut short by a
        // failure must not pass for a complete one.
        for (; r == data::kRow; r = st.fetchNext()) out << st.str(0);
        EXPECT_EQ(r, data::kNoMoreRows)
            << sql.toStdString() << ": " << st.lastError().toStdString();
        st.close();
        return out;
    }
    // The condition goes into the text as it is, with ? for the values in p. When the query gives
    // no row the answer is -1, which no real count can equal.
    int count(const QString& table, const QString& where = {}, const std::vector<Value>& p = {}) {
        const QString sql = QStringLiteral("SELECT count(*) FROM %1%2")
                                .arg(table, where.isEmpty() ? QString() : " WHERE " + where);
        const QStringList c = column(sql, p);
        return c.isEmpty() ? -1 : c.first().toInt();
    }

    void addUser(int code, const QString& name, Date deactivated = {}) {
        exec(QStringLiteral("INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaFecBaj, UsuaPwdFec, "
                            "UsuaNoLogi) VALUES (?, ?, ?, ?, ?)"),
             {code, Text(10, name), deactivated, Date(2026, 1, 15), Text(1)});
    }
    // Writes the row directly, so no check of the rights programs takes part.
    void grant(int user, int menu, int option) {
        exec(QStringLiteral("INSERT INTO RIGHTS (MenuCod, MenuOpt, UsuaCod, MenuTag) VALUES (?, "
                            "?, ?, 0)"),
             {menu, option, user});
    }
    // Expects exactly one row: a right stored twice does not count as held.
    bool holds(int user, int menu, int option) {
        return count(QStringLiteral("RIGHTS"),
                     QStringLiteral("UsuaCod = ? AND MenuCod = ? AND MenuOpt = ?"),
                     {user, menu, option}) == 1;
    }
    // Replaces a program by one that only records its call.
    void stub(std::initializer_list<const char*> programs) {
        // The arguments are left untouched, so a caller waiting for an answer finds its own value
        // again.
        for (const char* p : programs) Registry::instance().intercept(p, [](Args&) {});
    }
    std::vector<CallRecord> calls(const QString& program) const {
        return Registry::instance().calls(program);
    }

    // Members are destroyed in reverse order, so the services outlive the database and the host.
    ScriptedServices svc;
    QString url;
    std::unique_ptr<data::Database> db;
    std::unique_ptr<ui::ScriptedHost> host;
};

}  // namespace vuk::admintest

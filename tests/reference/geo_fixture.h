#pragma once
// A database with the whole schema and its starter rows (Uruguay and its
// departments), a session, scripted services and host, and the record
// screens and reports the geography lists call replaced by recorders.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "tests/support/arranged.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::reftest {

using namespace vuk::ui;

// Keeps the pages the help service was given.
class HelpServices : public ScriptedServices {
  public:
    struct Page {
        int context;
        QString topic, page;
    };
    std::vector<Page> pages;
    void help(int context, const QString& topic, const QString& page) override {
        ScriptedServices::help(context, topic, page);
        pages.push_back({context, topic, page});
    }
};

// The programs the lists call; none is built here.
inline const QStringList& calledPrograms() {
    static const QStringList p{"tppais",   "tpaises", "wrpaises", "tpdep",
                               "wrdepart", "tploc",   "tlocali",  "wrlocali"};
    return p;
}

class GeoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        db = test::freshDatabase(&url);
        ASSERT_TRUE(db);
        ASSERT_EQ(test::openProgram(db, url, svc,
                                    vuk::test::seat(1, "SUPERVISOR", "CAJA1", 1, "CASA CENTRAL",
                                                    "Comercial del Sur")),
                  QString());
        auto& reg = Registry::instance();
        for (const QString& p : calledPrograms())
            reg.intercept(p, [this, p](Args& a) {
                if (auto it = answers.find(p); it != answers.end()) it->second(a);
            });
    }
    void TearDown() override { test::closeProgram(); }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    void country(int code, const QString& name, int mtss = 0, const QString& suffix = {}) {
        exec("INSERT INTO PAISES (Cod_pais, Des_pais, PaiMTSS, PaisSufijo) VALUES (?, ?, ?, ?)",
             {code, Text(30, name), mtss, Text(2, suffix)});
    }
    void department(int code, const QString& name, int mtss = 0) {
        exec("INSERT INTO DEPART (Cod_dep, Des_dep, DepMTSS) VALUES (?, ?, ?)",
             {code, Text(30, name), mtss});
    }
    void locality(int code, const QString& name, int mtss = 0) {
        exec("INSERT INTO LOCALI (Cod_loc, Des_loc, LocMTSS) VALUES (?, ?, ?)",
             {code, Text(30, name), mtss});
    }

    // The arguments of every call of a program, in order.
    std::vector<Args> argsOf(const QString& program) const {
        std::vector<Args> out;
        for (const auto& c : Registry::instance().calls(program)) out.push_back(c.in);
        return out;
    }
    QStringList errors() const { return QStringList(svc.errors.begin(), svc.errors.end()); }

    // A button, key or menu command on row `row` of a list `open` shows,
    // after one more row was stored (`addRow` given how many it added
    // before): the one call it makes among `programs`, none where `program`
    // is null, no error, and whether the list reloads (0 no, 1 from the
    // first row, 2 keeping the row). Each list opens with every row stored:
    // `firstRows`, then one more each case.
    struct CommandCase {
        const char* what;
        std::function<void(Driver&)> act;
        const char* program;
        Args args;
        int reload;
    };
    void expectCommands(const std::function<Driver()>& open, int firstRows, int row,
                        const std::function<void(int)>& addRow, const QStringList& programs,
                        const std::vector<CommandCase>& cases) {
        int added = 0;
        for (const CommandCase& c : cases) {
            SCOPED_TRACE(c.what);
            Registry::instance().clearLog();
            Driver d = open();
            const int before = firstRows + added;
            ASSERT_EQ(d.rows(), before);
            d.row(row);
            addRow(added++);
            c.act(d);
            for (const QString& p : programs) {
                const auto calls = argsOf(p);
                if (c.program && p == c.program) {
                    ASSERT_EQ(calls.size(), 1u);
                    EXPECT_EQ(calls[0], c.args);
                } else {
                    EXPECT_TRUE(calls.empty()) << p.toStdString();
                }
            }
            EXPECT_EQ(d.rows(), c.reload ? before + 1 : before);
            EXPECT_EQ(d.cursor(), c.reload == 1 ? 0 : row);
            EXPECT_TRUE(errors().isEmpty());
            closeAllScreens();
        }
    }

    HelpServices svc;
    ScriptedHost host;
    QString url;
    std::unique_ptr<data::Database> db;
    // What an intercepted program does with its arguments.
    std::map<QString, std::function<void(Args&)>> answers;
};

// A table-driven filter case: the two filter texts and the codes listed.
struct FilterCase {
    const char* code;
    const char* name;
    QStringList codes;
};

}  // namespace vuk::reftest

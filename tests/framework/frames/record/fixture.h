#pragma once
// The installation tables with their starter rows, the record screens of
// the printers and the implemented systems, and a second workstation.

#include <gtest/gtest.h>

#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "settings/settings.h"
#include "tests/support/screen_tests.h"
#include "tests/support/session_context.h"
#include "tests/support/testdb.h"

namespace vuk::ui::test {

class RecordTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        register_settings();
        ASSERT_EQ(vuk::test::withSchema(db, url), QString());
        vuk::test::enterScreens(db.get(), svc);
        vuk::test::interceptSessionContext();
        svc.printerList = {"HP-LASER", "PDF"};
    }
    void TearDown() override { vuk::test::leaveScreens(db.get()); }

    // Runs a statement of the test's own on a connection (default: ours).
    int exec(const QString& sql, const std::vector<Value>& params = {},
             data::Database* on = nullptr) {
        data::Database& d = on ? *on : *db;
        auto& st = d.prepare("tst " + sql, sql);
        st.bindAll(params);
        const int r = st.execute();
        EXPECT_EQ(r, 0) << sql.toStdString() << ": " << st.lastError().toStdString();
        return r;
    }
    void printer(int code, const QString& name, const QString& windows = "HP-LASER") {
        exec(
            "INSERT INTO IMPRES (ImprCod, ImprComCap, ImprNombre, ImprSerie, ImprFanfol, "
            "ImprEmulaX) VALUES (?, ?, ?, ?, ?, ?)",
            {code, windows, name, "A", 100 + code, "PCL"});
    }
    // What another workstation sees, committed, of a query's first column.
    QStringList seen(const QString& sql, data::Database* on) {
        std::vector<QStringList> rows;
        EXPECT_TRUE(on->queryRaw(sql, &rows)) << on->lastError().toStdString();
        QStringList out;
        for (const auto& r : rows) out << r.value(0);
        return out;
    }
    // A lock held by another workstation on a printer until it commits.
    bool holdPrinter(data::Database& other, int code) {
        auto& st = other.prepare("hold",
                                 "SELECT [ImprCod] FROM [IMPRES] WITH (UPDLOCK) "
                                 "WHERE [ImprCod] = ? ");
        st.bind(0, code);
        return st.fetchFirst() == data::kRow;
    }
    std::vector<QString> errors() const { return svc.errors; }
    QString lastError() const { return svc.lastError(); }

    ScriptedServices svc;
    ScriptedHost host;
};

}  // namespace vuk::ui::test

#pragma once
// The reference and settings tables with their starter rows (currencies 1
// and 2), screens driven without a person, a second workstation.

#include <gtest/gtest.h>

#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "reference/reference.h"
#include "settings/settings.h"
#include "tests/support/screen_tests.h"
#include "tests/support/session_context.h"
#include "tests/support/testdb.h"

namespace vuk::ui::test {

class CurrencyTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        register_settings();
        register_reference();
        ASSERT_EQ(vuk::test::withSchema(db, url), QString());
        vuk::test::enterScreens(db.get(), svc);
        vuk::test::interceptSessionContext();
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
    }
    void TearDown() override {
        if (other && other->inTransaction()) other->rollback();
        vuk::test::leaveScreens(db.get());
    }
    void exec(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare("tst " + sql, sql);
        st.bindAll(params);
        ASSERT_EQ(st.execute(), 0) << sql.toStdString() << ": " << st.lastError().toStdString();
    }
    void currency(int code, const QString& name, const QString& kind = "C") {
        exec(
            "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MoneCotiza, Redondeo_m, "
            "Diferencia, ListaPreRe) VALUES (?, ?, ?, ?, 0, 0, 0)",
            {code, name, "X", kind});
    }
    // What another workstation sees, committed.
    QStringList seen(const QString& sql) {
        std::vector<QStringList> rows;
        EXPECT_TRUE(other->queryRaw(sql, &rows)) << other->lastError().toStdString();
        QStringList out;
        for (const auto& r : rows) out << r.join('|');
        return out;
    }
    void stub(const char* program) {
        Registry::instance().intercept(program, [](Args&) {});
    }

    ScriptedServices svc;
    ScriptedHost host;
    std::unique_ptr<data::Database> other;
};

}  // namespace vuk::ui::test

#pragma once
// A database with the whole schema, a session, scripted services and host,
// the programs the chart of accounts calls replaced by recorders where a
// test says so, and helpers that write groups, accounts, entries and tax
// codes.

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

namespace vuk::acctest {

using namespace vuk::ui;

inline Value amount(const char* s) {
    return Value(*Num::parse(QString::fromUtf8(s), 2));
}

class AccountsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        setServices(&svc);
        svc.fixedToday = QDate(2026, 3, 15);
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
        // Starter charts a seed may have written are not this fixture's.
        exec("DELETE FROM IMPUTA");
        exec("DELETE FROM RUBROS");
        exec("DELETE FROM IVAS2");
        exec("DELETE FROM IVAS");
        exec("DELETE FROM IVAPOR");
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

    void group(int code, const QString& name, int currency = 1, const QString& folder = {},
               const QString& aux = {}, const QString& structural = {}) {
        exec(
            "INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda, CarpTip, RubrCarpAb, "
            "RubCeCoEs) VALUES (?, ?, ?, ?, ?, ?)",
            {code, Text(30, name), currency, Text(4, folder), Text(1, aux), Text(1, structural)});
    }
    void account(const char* code, int group) {
        exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)", {amount(code), group});
    }
    void entry(int number, const Date& day, int journal, int branch) {
        exec(
            "INSERT INTO CABAST (Nro_asient, Tipo_diari, Fecha_asie, CSucuCod, AsieConcep) VALUES "
            "(?, ?, ?, ?, ?)",
            {number, journal, Value(day), branch,
             Text(40, QStringLiteral("ASIENTO %1").arg(number))});
    }
    void line(int number, int at, const char* account, const char* debit, const char* credit,
              const QString& folderType = {}, int folder = 0) {
        exec(
            "INSERT INTO LINAST (Nro_asient, LAsiLin, Cod_imputa, LAsiDebe, LAsiHaber, CarpTipo, "
            "CarpNro) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {number, at, amount(account), amount(debit), amount(credit), Text(4, folderType),
             folder});
    }
    void taxCode(int code, const QString& desc) {
        exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)", {code, Text(10, desc)});
    }
    void item(int code, const QString& item, const char* account, int indicator) {
        exec("INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa, IvaEqDGI) VALUES (?, ?, ?, ?)",
             {code, Text(2, item), amount(account), indicator});
    }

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

    ScriptedServices svc;
    ScriptedHost host;
    QString url;
    std::unique_ptr<data::Database> db;
    std::map<QString, std::function<void(Args&)>> answers;
};

}  // namespace vuk::acctest

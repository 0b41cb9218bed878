// On both engines: the record screens stamp the day a record is created
// and never change it, a customer added today shows among the records
// created, and the reports' statements read through their indexes.

#include "tests/custreports/fixture.h"

namespace vuk::custtest {
namespace {

using namespace ui;

QString stored(data::Database& db, const QString& sql) {
    auto& st = db.prepare(sql, sql);
    if (st.fetchFirst() != data::kRow) return QStringLiteral("<none>");
    const QString s = formatDate(st.date(0));
    st.close();
    return s;
}

TEST_F(CustomerReports, TheRecordScreensStampTheDayARecordIsCreated) {
    struct Case {
        const char* program;
        const char* key;
        const char* nameField;
        std::vector<std::pair<const char*, const char*>> more;  // further fields typed
        const char* read;
    };
    exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'ALMACEN')", {});
    exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDes) VALUES (1, 1, 'SECOS')", {});
    const Case cases[] = {
        {"tdeudor",
         "Nro_deudor",
         "Nom_deudor",
         {},
         "SELECT DeudFchAlt FROM DEUDOR WHERE Nro_deudor = 370"},
        {"tproduc",
         "Cod_prod",
         "Des_prod",
         {{"Cod_famili", "1"}, {"SFamCod", "1"}},
         "SELECT ProdFchAlt FROM PRODUC WHERE Cod_prod = 370"},
        {"tcacreed",
         "Nro_acreed",
         "Nom_acreed",
         {},
         "SELECT AcreFchAlt FROM ACREED WHERE Nro_acreed = 370"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        svc.errors.clear();
        svc.fixedToday = QDate(2026, 12, 28);
        {
            Driver r = Driver::launch(u(c.program), 0);
            ASSERT_TRUE(r.open());
            svc.errors.clear();
            r.type(u(c.key), "370").tab();
            EXPECT_EQ(r.screen().mode(), "INS");
            r.type(u(c.nameField), "NUEVO");
            for (const auto& [field, text] : c.more) r.type(u(field), u(text));
            r.click("Confirmar");
            r.close();
        }
        EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
        EXPECT_EQ(stored(*db, u(c.read)), "28/12/2026");
        // An update a week later leaves it.
        svc.fixedToday = QDate(2027, 1, 4);
        {
            Driver r = Driver::launch(u(c.program), 370);
            ASSERT_TRUE(r.open());
            EXPECT_EQ(r.screen().mode(), "UPD");
            r.type(u(c.nameField), "OTRO NOMBRE");
            r.click("Confirmar");
            r.close();
        }
        EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
        EXPECT_EQ(stored(*db, u(c.read)), "28/12/2026");
    }
    // The new customer shows among the records created in the last days.
    svc.fixedToday = QDate(2026, 12, 28);
    const QString text = issue("prepaltas", {d(2026, 11, 28), d(2026, 12, 28), t(1, "S"), t(1, "N"),
                                             t(1, "N"), t(40, ""), t(3, ""), t(3, "SCR")});
    EXPECT_TRUE(text.contains("OTRO NOMBRE")) << text.toStdString();
}

// The plan of a prepared statement with the values bound at its last run.
// On PostgreSQL sequential scans are turned off first, so the planner uses
// the indexes it has on a small table as it does on a large one.
QString planOf(data::Database& db, const QString& statement) {
    data::Statement* st = db.find(statement);
    EXPECT_NE(st, nullptr) << statement.toStdString();
    if (!st) return {};
    const bool pg = test::usingPg();
    if (pg) {
        EXPECT_TRUE(db.execRaw(QStringLiteral("SET enable_seqscan = off")));
    }
    const QString plan = st->plan().join('\n').toLower();
    if (pg) db.execRaw(QStringLiteral("SET enable_seqscan = on"));
    return plan;
}

TEST_F(CustomerReports, TheReportsReadThroughTheirIndexes) {
    const std::vector<Value> tail{t(40, ""), t(3, ""), t(3, "SCR")};
    const auto with = [&](std::vector<Value> a) {
        a.insert(a.end(), tail.begin(), tail.end());
        return a;
    };
    issue("precocli", with({d(2026, 11, 1), d(2026, 11, 30), 1, 999999}));
    issue("prepaltas", with({d(2026, 11, 1), d(2026, 12, 31), t(1, "S"), t(1, "S"), t(1, "S")}));
    issue("rcorcli", {7, 1, 999999, 0, 0, t(4, ""), t(1, "S"), t(3, "SCR")});
    struct Plan {
        const char* statement;
        const char* index;
    };
    for (const Plan& p :
         {Plan{"precocli.rows", "deucom_fch"}, Plan{"prepaltas.clientes", "deudor_alt"},
          Plan{"prepaltas.productos", "produc_fchalt"},
          Plan{"prepaltas.proveedores", "acreed_fchalt"}, Plan{"rcorcli.0001", "deudor_corr"},
          Plan{"rcorcli.0001", "docume_clifch"}}) {
        const QString plan = planOf(*db, u(p.statement));
        EXPECT_TRUE(plan.contains(u(p.index))) << p.statement << "\n" << plan.toStdString();
    }
}

}  // namespace
}  // namespace vuk::custtest

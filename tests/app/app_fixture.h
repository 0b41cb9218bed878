#pragma once
// A database with the schema and starter rows, scripted services, and a
// small menu: helpers shared by the start-up, menu and main-window tests.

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
#include "tests/support/program.h"
#include "tests/support/testdb.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::apptest {

inline int exec(data::Database& db, const QString& sql, const std::vector<Value>& params = {}) {
    auto& st = db.prepare(sql, sql);
    st.bindAll(params);
    return st.execute();
}

inline void addUser(data::Database& db, int code, const QString& name, Date deactivated = {}) {
    ASSERT_EQ(
        exec(db,
             QStringLiteral("INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaFecBaj) VALUES (?, ?, ?)"),
             {code, Text(10, name), deactivated}),
        data::kRow);
}

inline void addMenu(data::Database& db, int code, const QString& name) {
    ASSERT_EQ(exec(db, QStringLiteral("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (?, ?)"),
                   {code, Text(30, name)}),
              data::kRow);
}

inline void addOption(data::Database& db, int menu, int option, const QString& name,
                      const QString& program, const QString& help = {}) {
    ASSERT_EQ(exec(db,
                   QStringLiteral("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptNom, MenuOptPrg, "
                                  "MenuOptHlp, MenuOptIco) VALUES (?, ?, ?, ?, ?, ?)"),
                   {menu, option, Text(30, name), Text(10, program), Text(70, help), Text(40)}),
              data::kRow);
}

inline void grant(data::Database& db, int user, int menu, int option) {
    ASSERT_EQ(exec(db,
                   QStringLiteral("INSERT INTO RIGHTS (MenuCod, MenuOpt, UsuaCod, MenuTag) "
                                  "VALUES (?, ?, ?, 0)"),
                   {menu, option, user}),
              data::kRow);
}

// The menu every test here works on:
//   10 Referencias: 1 Paises (wpaises), 2 Monedas (wmonedas), 3 a blank program
//   20 Ventas: 1 Consola de ventas (wconven, not registered)
//   30 Vacio: no options
//   40 Separadores: only a blank program
//   976 and 1500: option menus of consoles
// User 5 (ANA) holds (10,1), (10,3), (20,1), (976,1), (1500,1); user 6 (LUIS)
// holds nothing; user 7 (BETO) is deactivated.
inline void addSampleMenu(data::Database& db) {
    // In place of the starter menu that a new database gets.
    for (const char* table : {"RIGHTS", "OPCION", "VUKMEN"})
        ASSERT_EQ(exec(db, QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table))),
                  data::kRow);
    addMenu(db, 10, QStringLiteral("Referencias"));
    addOption(db, 10, 1, QStringLiteral("Paises"), QStringLiteral("wpaises"),
              QStringLiteral("Trabajar con Paises"));
    addOption(db, 10, 2, QStringLiteral("Monedas"), QStringLiteral("wmonedas"));
    addOption(db, 10, 3, QStringLiteral("----------"), QString());
    addMenu(db, 20, QStringLiteral("Ventas"));
    addOption(db, 20, 1, QStringLiteral("Consola de ventas"), QStringLiteral("wconven"));
    addMenu(db, 30, QStringLiteral("Vacio"));
    addMenu(db, 40, QStringLiteral("Separadores"));
    addOption(db, 40, 1, QStringLiteral("----------"), QStringLiteral("   "));
    addMenu(db, 976, QStringLiteral("Operaciones de carpeta"));
    addOption(db, 976, 1, QStringLiteral("Cerrar carpeta"), QStringLiteral("pcierra"));
    addMenu(db, 1500, QStringLiteral("Operaciones de liquidacion"));
    addOption(db, 1500, 1, QStringLiteral("Recalcular"), QStringLiteral("precalc"));

    addUser(db, 5, QStringLiteral("ANA"));
    addUser(db, 6, QStringLiteral("LUIS"));
    addUser(db, 7, QStringLiteral("BETO"), Date(2025, 3, 1));
    for (auto [m, o] : {std::pair{10, 1}, {10, 3}, {20, 1}, {976, 1}, {1500, 1}})
        grant(db, 5, m, o);
}

// A user at the head office's first workstation.
inline void sessionOf(int user, const char* name) {
    Session s;
    s.user = user;
    s.userName = name;
    s.workstation = "CAJA1";
    s.branch = 1;
    s.branchName = "CENTRO";
    s.company = "EMPRESA";
    Context::instance().setSession(s);
}

// The supervisor there, the session the tests that walk every program work
// in.
inline void supervisorSession() {
    sessionOf(1, "SUPERVISOR");
}

// A fresh database of the engine under test with the schema and starter
// rows, in the context; scripted services.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        db = test::freshDatabase(&url);
        ASSERT_TRUE(db);
        ASSERT_EQ(test::openProgram(db, url, svc, Session{}), QString());
    }
    void TearDown() override { test::closeProgram(); }

    ScriptedServices svc;
    QString url;
    std::unique_ptr<data::Database> db;
};

}  // namespace vuk::apptest

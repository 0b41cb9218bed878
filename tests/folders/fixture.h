#pragma once
// Folders of every family, purchase orders and suppliers, the session of a
// workstation, and the programs the import folder console calls, each
// intercepted and logged where a test asks for it.

#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "tests/support/list_cases.h"
#include "tests/support/program.h"
#include "tests/support/screen_tests.h"
#include "tests/support/testdb.h"
#include "tests/support/workstations.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::folders::test {

using namespace vuk::ui;
using vuk::test::expectFiltered;
using vuk::test::FilterRow;
using vuk::test::Reload;

// The workstation's date of the scripted services.
inline const Date kToday{2026, 12, 27};
inline const char* kCompany = "Empresa de Prueba";

struct F {
    QString tipo;
    int nro = 0;
    QString des{};
    int stat = 0;
    int depo = 0;
    QString dTipo{};
    int dNro = 0;
    int dCuent = 0;
    Date fch1 = kToday;
    int cli = 0;
    const char* imputa = "0";
};

// Every program the console and its operations call.
inline const char* const kConsolePrograms[] = {
    "tcimp",     "tcarprub", "pcarprep",  "pcimpcierre", "pexpcarp", "wcimpreportes", "pdelcarpeta",
    "pcarpdocu", "tcfactu",  "pcimpflag", "wpidefch",    "pcassis",  "tjpagos",       "wselctipo"};

class FoldersTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        ASSERT_EQ(vuk::test::openProgram(
                      db, url, svc, vuk::test::seat(7, "MARIA", "CAJA1", 1, "CENTRO", kCompany)),
                  QString());
        Registry::instance().intercept("pconpref", [this](Args& a) { a[0] = lockDate; });
        if (!HasFatalFailure()) fill();
    }
    // What a fixture adds once the program is open; nothing by default.
    virtual void fill() {}
    void TearDown() override { vuk::test::closeProgram(); }

    // The session's user the supervisor, who holds every option of the
    // folders' menus.
    void asSupervisor() {
        Session s = session();
        s.user = 1;
        Context::instance().setSession(s);
    }
    // A second workstation's connection to the test's database.
    void openOther() {
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
    }
    // Runs `fn` as the other workstation: its connection is the session's.
    template <class Fn>
    auto asOther(Fn fn) {
        return vuk::test::asWorkstation(*other, *db, fn);
    }
    std::unique_ptr<data::Database> other;

    // The operations menu answers the option with that number.
    void choose(int wanted) {
        host.script("wjmenu", [wanted](Driver& d) {
            for (int r = 0; r < d.rows(); ++r)
                if (d.cell(r, "MenuOpt") == QString::number(wanted)) d.row(r).enter();
        });
    }
    // The console's programs answer nothing; wjmenu answers `option`.
    void interceptConsole() {
        auto& reg = Registry::instance();
        for (const char* p : kConsolePrograms) reg.intercept(p, [](Args&) {});
        reg.intercept("wjmenu", [this](Args& a) { a[1] = option; });
        reg.intercept("wpidefch", [this](Args& a) { a[2] = entryDate; });
        reg.intercept("pcassis", [](Args& a) { a[4] = Value(Num(a[4].toInt() + 41)); });
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    QString scalar(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::scalarOf(*db, sql, params, QStringLiteral("<none>"));
    }
    // The audit lines whose text is like `like`.
    int audits(const QString& like) {
        return scalar("SELECT count(*) FROM AUDITO WHERE AudiTexto LIKE ?", {Text::of(like)})
            .toInt();
    }
    void addType(const QString& code, const QString& desc = {}) {
        exec("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES (?, ?)",
             {Text(4, code), Text(30, desc.isEmpty() ? "TIPO " + code : desc)});
    }
    void addFolder(const F& f) {
        exec(
            "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpStat, CarpDepo, CarpDTipo, "
            "CarpDNro, CarpDCuent, CarpFch1, CarpCli, Carpimputa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?)",
            {Text(4, f.tipo), f.nro, Text(30, f.des), f.stat, f.depo, Text(7, f.dTipo), f.dNro,
             f.dCuent, f.fch1, f.cli, *Num::parse(QString::fromLatin1(f.imputa), 2)});
    }
    void addSupplier(int nro, const QString& name) {
        exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, ?)", {nro, Text(30, name)});
    }
    // A purchase document of supplier `acreed`, of no folder unless given.
    void addDocument(const QString& tip, int nro, int acreed, int status, const QString& total,
                     const QString& carpTipo = {}, int carpNro = 0, int moneda = 1) {
        exec(
            "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuMoned, "
            "CDocuTotal, CDocuStatu, CarpTipo, CarpNro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Text(7, tip), nro, acreed, kToday, moneda, *Num::parse(total), status,
             Text(4, carpTipo), carpNro});
    }
    // The folder's status, "<none>" when it is gone.
    QString statusOf(const QString& tipo, int nro) {
        return scalar("SELECT CarpStat FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?",
                      {Text(4, tipo), nro});
    }
    QString columnOf(const QString& column, const QString& tipo, int nro) {
        return scalar("SELECT " + column + " FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?",
                      {Text(4, tipo), nro});
    }

    // The grid's rows as "TYPE NUMBER", the type right-trimmed.
    static QStringList listed(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "CarpTipo") + " " + d.cell(r, "CarpNro");
        return out;
    }
    static int rowOf(const Driver& d, const QString& tipo, int nro) {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "CarpTipo") == tipo && d.cell(r, "CarpNro") == QString::number(nro))
                return r;
        return -1;
    }
    // Every call since the log was last cleared, "name(arg|arg|...)", the
    // START services left out.
    static QStringList calls() {
        static const QStringList session{"puspusu", "pconpref"};
        return vuk::test::callsExcept(session);
    }
    void clearLog() { vuk::test::forgetShown(svc); }
    // The boxes shown, "title: text".
    QStringList boxes() const {
        QStringList out;
        for (const auto& b : svc.boxes) out << b.title + ": " + b.text;
        return out;
    }
    QStringList errors() const { return QStringList(svc.errors.begin(), svc.errors.end()); }
    // The engine's plan for a prepared statement (tests/support/testdb.h).
    QString planOf(const QString& statement, const QStringList& values, const QStringList& pgOff) {
        return vuk::test::planOf(*db, statement, values, pgOff);
    }

    ScriptedServices svc;
    ScriptedHost host;
    Date lockDate{2026, 12, 1};
    int option = 0;    // what wjmenu answers
    Date entryDate{};  // what wpidefch answers
};

}  // namespace vuk::folders::test

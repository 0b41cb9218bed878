/*
 * Prepares a fresh cash database for a test and undoes the process-wide settings afterwards. SetUp
 * lets the base open the database, then replaces branches and accounts, adds the users and signs
 * ANA in; TearDown resets the hooks, the last cashier and the export directory before the base
 * closes down. In between, a test writes entries with entry and line, replaces programs with
 * record, and reads results with count, column, totals and callsOf. All of them work on the base's
 * db, so none may run when it did not open.
 */
#pragma once
// A database with two branches, three cashiers who can sign in (and two
// who cannot), the starter accounts in pesos and dollars, the lock date
// and the workstation CAJA1 of branch 1; scripted services and host; helpers
// to write entries and read them back.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "app/register_all.h"
#include "cash/entries.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/driver.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "tests/support/arranged.h"
#include "tests/support/call_args.h"
#include "tests/support/program.h"
#include "tests/support/program_test.h"
#include "tests/support/testdb.h"
#include "values/mask.h"

// In the global namespace because QString lives there and GoogleTest finds PrintTo by the
// argument's namespace. With it, a failed comparison shows the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::cashtest {

using ui::Driver;
using ui::Key;

inline const QString kStation = QStringLiteral("CAJA1");
// Other dates are counted from this one: the list's filter starts three days earlier, on 24/12,
// and today's entries carry it. Moving it means moving the seeded entries too.
inline const Date kToday{2026, 12, 27};  // the scripted services' today

// The cashiers: code, name, password.
struct Cashier {
    int code;
    // At most 10 characters, the width addUser stores.
    const char* name;
    const char* password;
};
inline const Cashier kAna{5, "ANA", "ana-clave"};
inline const Cashier kBeto{6, "BETO", "beto-clave"};
inline const Cashier kCeci{9, "CECI", "ceci-clave"};

// Serves amounts and account codes alike, as both are numbers with two decimals: "150.00" or
// "1111.01". The text must be a valid number.
inline Num n2(const char* s) {
    return *Num::parse(QString::fromLatin1(s), 2);
}

// The accounts the cash tests post to, each under a group of its own: cash
// in pesos and in dollars, the customers', sales and expenses.
inline void addAccounts(data::Database& d) {
    // In place of the starter chart a new database gets.
    for (const char* table : {"IMPUTA", "RUBROS"}) {
        // The table is part of the statement's name because the SQL differs with it. IMPUTA is
        // emptied first, since its rows refer to groups in RUBROS.
        auto& clear = d.prepare(QStringLiteral("cash_test_clear_%1").arg(table),
                                QStringLiteral("DELETE FROM %1").arg(table));
        EXPECT_EQ(clear.execute(), 0) << clear.lastError().toStdString();
    }
    struct Account {
        int group;
        const char* name;
        int currency;
        const char* account;
    };
    auto& group =
        d.prepare("cash_test_rubros",
                  "INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (?, ?, ?)");
    auto& account =
        d.prepare("cash_test_imputa", "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)");
    // The currency is stored on the group and not on the account, so 1111.01 in pesos and 1111.02
    // in dollars cannot share one.
    for (const Account& a : {Account{110101001, "CAJA MONEDA NACIONAL", 1, "1111.01"},
                             Account{110101002, "CAJA DOLARES", 2, "1111.02"},
                             Account{110201001, "DEUDORES POR VENTAS", 1, "1121.00"},
                             Account{210301001, "IVA VENTAS TASA MINIMA", 1, "2131.01"},
                             Account{210301002, "IVA VENTAS TASA BASICA", 1, "2131.02"},
                             Account{410101001, "VENTAS", 1, "4111.00"},
                             Account{510101001, "GASTOS GENERALES", 1, "5111.00"}}) {
        // The group goes in before the account that names it.
        group.bindAll(
            {Value(a.group), Value(Text(30, QString::fromUtf8(a.name))), Value(a.currency)});
        EXPECT_EQ(group.execute(), 0) << group.lastError().toStdString();
        account.bindAll({Value(*Num::parse(QString::fromLatin1(a.account), 2)), Value(a.group)});
        EXPECT_EQ(account.execute(), 0) << account.lastError().toStdString();
    }
}

class CashTest : public vuk::test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Without an open database there is nothing to fill, and the statements below would have
        // no db to run on.
        if (!opened()) return;
        Registry::instance().intercept("paudit", [](Args&) {});
        ASSERT_TRUE(dir.isValid());
        setExportDirectory(dir.path());
        exec("DELETE FROM SUCU");
        exec("DELETE FROM PUESUC");
        exec("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'CENTRO')");
        exec("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (2, 'PUERTO')");
        exec("INSERT INTO PUESUC (LogiWkSt, SucuCod) VALUES ('CAJA1', 1)");
        for (const Cashier& c : {kAna, kBeto, kCeci}) addUser(c.code, c.name, c.password);
        addUser(7, "CARLA", "carla-clave", Date(2026, 6, 1));  // deactivated
        addUser(8, "DANI", nullptr);                           // no password
        setLock(Date(2026, 12, 20));
        addAccounts(*db);
        // Comes after the users and the station's branch have been written, because the session is
        // made from the database for ANA's code at CAJA1.
        signInAs(kAna);
    }
    // These settings outlive the fixture object, so a value left behind would reach the next test;
    // a remembered cashier, for example.
    void TearDown() override {
        setPreviewHook({});
        cash::setEntryFault({});
        cash::setLastCashier(0);
        setExportDirectory(QString());
        ProgramTest::TearDown();
    }
    // The base gets an empty session, as ANA's user row is not there until this class's SetUp has
    // written it.
    Session seatedAt() const override { return Session{}; }

    void signInAs(const Cashier& c) {
        Context::instance().setSession(sessionFor(*db, c.code, kStation));
    }
    // An empty off date means an active user. A null password leaves the user without one, which
    // is how DANI is made.
    void addUser(int code, const char* name, const char* password, Date off = {}) {
        exec(
            "INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaFecBaj, UsuaPwdFec, UsuaNoLogi) VALUES "
            "(?, ?, ?, ?, ?)",
            {Value(code), Value(Text(10, QString::fromLatin1(name))), Value(off),
             Value(Date(2026, 1, 15)), Value(Text(1))});
        if (password) {
            ASSERT_TRUE(setPassword(*db, code, QString::fromLatin1(password)));
        }
    }
    void setLock(const Date& d) {
        // An update changes nothing if the row is absent, so the row with Global 0 must already
        // exist.
        exec("UPDATE VUKINS SET InsFecBlq = ? WHERE [Global] = 0", {Value(d)});
    }

    void exec(const char* sql, const std::vector<Value>& params = {},
              data::Database* on = nullptr) {
        data::Database& d = on ? *on : *db;
        // The SQL text doubles as the statement's name, so different texts cannot clash. The
        // ASSERT below leaves exec alone and not the calling test, which runs on with the failure
        // recorded.
        auto& st = d.prepare(QString::fromUtf8(sql), QString::fromUtf8(sql));
        st.bindAll(params);
        ASSERT_EQ(st.execute(), 0) << sql << ": " << st.lastError().toStdString();
    }
    // The first column of each row, as texts.
    QStringList column(const char* sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(QString::fromUtf8(sql), QString::fromUtf8(sql));
        st.bindAll(params);
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) out << st.str(0);
        st.close();
        return out;
    }
    // Reads the first column of the first row as an integer, so it also fetches single values such
    // as UsuaCod. With no row it gives -1, which keeps a missing row apart from a stored 0.
    int count(const char* sql, const std::vector<Value>& params = {}) {
        const QStringList c = column(sql, params);
        return c.isEmpty() ? -1 : c.first().toInt();
    }
    // The entry's totals as "debit credit".
    QString totals(int entry) {
        auto& st =
            db->prepare("t.totals", "SELECT Tmn_debe, Tmn_haber FROM CABAST WHERE Nro_asient = ?");
        st.bind(0, Value(entry));
        // Stays empty when the entry does not exist, which differs from an entry without amounts,
        // "0.00 0.00".
        QString out;
        if (st.fetchFirst() == data::kRow)
            out = st.num(0, 2).toString() + ' ' + st.num(1, 2).toString();
        st.close();
        return out;
    }
    int series() { return count("SELECT NAsiUlt FROM NUMASI WHERE NAsiSer = 1"); }

    // A header as another program would have written it.
    void entry(int nro, const Date& day, int branch, int cashier, int journal = 2,
               const char* memo = "") {
        // The number is given by the caller and NUMASI is left alone, so series() still reads 0
        // after five entries. The totals start at 0 until line brings them up to date.
        exec(
            "INSERT INTO CABAST (Nro_asient, Tipo_diari, Fecha_asie, CSucuCod, Tmn_debe, "
            "Tmn_haber, UsuaCod, AsieConcep) VALUES (?, ?, ?, ?, 0, 0, ?, ?)",
            {Value(nro), Value(journal), Value(day), Value(branch), Value(cashier),
             Value(Text(40, QString::fromUtf8(memo)))});
    }
    // A line, and the header's totals kept.
    void line(int nro, int lin, const char* account, const char* debit, const char* credit,
              const char* memo = "") {
        exec(
            "INSERT INTO LINAST (Nro_asient, LAsiLin, Cod_imputa, LAsiDebe, LAsiHaber, "
            "LAsiConcep, CarpTipo, CarpNro) VALUES (?, ?, ?, ?, ?, ?, '', 0)",
            {Value(nro), Value(lin), Value(n2(account)), Value(n2(debit)), Value(n2(credit)),
             Value(Text(40, QString::fromUtf8(memo)))});
        QString error;
        // Run after the insert so that the new line counts; the header must have been written by
        // entry beforehand.
        ASSERT_TRUE(cash::keepTotals(*db, nro, nullptr, nullptr, &error)) << error.toStdString();
    }

    // The arguments of every call of a program, as texts.
    static QList<QStringList> callsOf(const QString& program, bool out = false) {
        return vuk::test::callArgs(program, out);
    }
    static void record(std::initializer_list<const char*> programs) {
        // An empty body stands in for the program: it does not run and its arguments stay as they
        // were, but the call is logged for callsOf.
        for (const char* p : programs)
            Registry::instance().intercept(QString::fromLatin1(p), [](Args&) {});
    }

    // GoogleTest builds a new fixture object per test, so exports land in a directory of their
    // own, which goes away with the object after TearDown.
    QTemporaryDir dir;
};

}  // namespace vuk::cashtest

#pragma once
// Doctors with weekly consultations, reservations, a workstation's session
// and the programs the desk's screens call, intercepted where a test asks.

#include <gtest/gtest.h>

#include <QStringList>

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

namespace vuk::appointments::test {

using namespace vuk::ui;

// The scripted workstation's date: a Sunday; the next Monday is the 28th.
inline const Date kToday{2026, 12, 27};
inline const Date kMonday{2026, 12, 28};

class DeskTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        setServices(&svc);
        app::registerAll();
        ASSERT_EQ(data::ensureSchema(*db), QString());
        Context::instance().setDb(db.get());
        Session s;
        s.user = 7;
        s.userName = "maria";
        s.workstation = "CAJA1";
        s.branch = 1;
        s.branchName = "CENTRO";
        s.company = "Empresa de Prueba";
        Context::instance().setSession(s);
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
    }
    void TearDown() override {
        closeAllScreens();
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
        Context::instance().setDb(nullptr);
        Context::instance().setSession(Session());
        setServices(nullptr);
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        const int r = st.execute();
        EXPECT_EQ(r, 0) << st.lastError().toStdString() << "\n" << sql.toStdString();
        return r;
    }
    QString scalar(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        const QString out = st.fetchFirst() == data::kRow ? st.str(0) : QString("<none>");
        st.close();
        return out;
    }
    int count(const QString& where = "1 = 1") {
        return scalar("SELECT COUNT(*) FROM REHOME WHERE " + where).toInt();
    }
    void addDoctor(int cod, const QString& name, const QString& speciality = "CLINICA") {
        exec("INSERT INTO MEDICO (MediCod, MediNom, MediEspCod, MediEsp) VALUES (?, ?, 'C', ?)",
             {cod, Text(50, name), Text(30, speciality)});
    }
    // A weekday's consultation: first hour hh.mm, minutes per number.
    void addConsultation(int doctor, int weekday, const QString& first, int minutes, int numbers,
                         const QString& value = "500.00") {
        exec(
            "INSERT INTO MEDCONS (MediCod, MCoDia, MCoHora, MCoMinutos, MCoNumeros, MCoValor) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {doctor, weekday, *Num::parse(first, 2), minutes, numbers, *Num::parse(value, 2)});
    }
    void addReservation(const Date& day, const QString& hour, int doctor, int cedula, int place,
                        int status, const QString& surnames = "PEREZ", int number = 0,
                        int ticket = 0) {
        exec(
            "INSERT INTO REHOME (ReHMFecRes, ReHMHrsRes, MediCod, ReHMCedula, REHMNumero, "
            "ReHMTikNum, ReHMEstado, ReHMLugar, ReHMApell) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {day, *Num::parse(hour, 2), doctor, cedula, number, ticket, status, place,
             Text(33, surnames)});
    }
    static QStringList calls() {
        QStringList out;
        for (const CallRecord& c : Registry::instance().log()) {
            if (c.name == "puspusu" || c.name == "pgetnopa") continue;
            QStringList args;
            for (const Value& v : c.in) args << v.str();
            out << c.name + "(" + args.join('|') + ")";
        }
        return out;
    }
    QStringList errors() const { return QStringList(svc.errors.begin(), svc.errors.end()); }
    void clearLog() {
        Registry::instance().clearLog();
        svc.errors.clear();
        svc.boxes.clear();
        svc.statuses.clear();
    }
    static QStringList column(const Driver& d, const QString& var) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r) out << d.cell(r, var);
        return out;
    }

    ScriptedServices svc;
    ScriptedHost host;
};

}  // namespace vuk::appointments::test

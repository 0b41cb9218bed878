#pragma once
// Doctors with weekly consultations, reservations, a workstation's session
// and the programs the desk's screens call, intercepted where a test asks.

#include "tests/support/apptest.h"
#include "tests/support/arranged.h"

namespace vuk::appointments::test {

using namespace vuk::ui;

// The scripted workstation's date: a Sunday; the next Monday is the 28th.
inline const Date kToday{2026, 12, 27};
inline const Date kMonday{2026, 12, 28};

class DeskTest : public vuk::test::AppTest {
  protected:
    int count(const QString& where = "1 = 1") { return AppTest::count("REHOME", where); }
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
    static QStringList calls() { return callsSkipping({"puspusu", "pgetnopa"}); }
};

}  // namespace vuk::appointments::test

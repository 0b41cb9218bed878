#pragma once
// Doctors, annotations, cards, sub-clients, the session of a workstation and
// the programs the clinic's screens call, each intercepted and logged where a
// test asks for it.

#include "tests/support/apptest.h"
#include "tests/support/arranged.h"

namespace vuk::clinic::test {

using namespace vuk::ui;

// The workstation's date of the scripted services.
inline const Date kToday{2026, 12, 27};

class ClinicTest : public vuk::test::AppTest {
  protected:
    void addDoctor(int cod, const QString& name) {
        exec("INSERT INTO MEDICO (MediCod, MediNom) VALUES (?, ?)", {cod, Text(50, name)});
    }
    // A sub-client of account `account` with the cédula and status; the
    // account admits sub-clients unless told.
    void addSubClient(int account, int number, int ced, int status, const QString& name,
                      const QString& abre = "S") {
        if (count("DEUDOR", QStringLiteral("Nro_deudor = %1").arg(account)) == 0)
            exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeudAbre) VALUES (?, ?, ?)",
                 {account, Text(30, QStringLiteral("CUENTA %1").arg(account)), Text(1, abre)});
        exec(
            "INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed, SCliStatus) VALUES (?, "
            "?, ?, ?, ?)",
            {account, number, Text(30, name), ced, status});
    }
    void addCard(int patient, int doctor, const Date& issued, const Date& valid, int number = 0,
                 const QString& datum = "DATO") {
        exec(
            "INSERT INTO REPMED (RepPaci, MediCod, RepFchExp, RepUsua, RepDato, RepFchVig, "
            "RepCarnet) VALUES (?, ?, ?, 7, ?, ?, ?)",
            {patient, doctor, issued, Text(30, datum), valid, number});
    }
    void addMedication(int patient, int doctor, const Date& issued, int line, const QString& med) {
        exec(
            "INSERT INTO REPMEDLI (RepPaci, MediCod, RepFchExp, RepLin, RepMedic, RepDosis, "
            "RepCant) VALUES (?, ?, ?, ?, ?, ?, 2)",
            {patient, doctor, issued, line, Text(40, med), Text(40, QStringLiteral("1 DIARIA"))});
    }
    void addAnnotation(int patient, const Date& day, int doctor, const QString& text = "nota") {
        exec(
            "INSERT INTO HCLINI (HCliPaci, HCliFech, MediCod, HCliAutori, HCliTexto) VALUES (?, "
            "?, ?, 7, ?)",
            {patient, day, doctor, Value(text)});
    }
    // Every call since the log was last cleared, the session and audit
    // services left out, and the patient look-ups unless asked for.
    static QStringList calls(bool lookups = false) {
        QStringList skipped{"puspusu", "paudit"};
        if (!lookups) skipped << "pgetnopa";
        return callsSkipping(skipped);
    }
};

}  // namespace vuk::clinic::test

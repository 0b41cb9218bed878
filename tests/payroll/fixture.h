#pragma once
// Payroll runs, their movements, the items, the works and the employees, the
// session of a workstation, and the programs the payroll screens call, each
// intercepted and logged where a test asks for it.

#include "tests/support/apptest.h"

namespace vuk::payroll::test {

using namespace vuk::ui;

// The workstation's date of the scripted services.
inline const Date kToday{2026, 12, 27};
// The run most tests work with.
inline const Date kRun{2026, 11, 30};

class PayrollTest : public vuk::test::AppTest {
  protected:
    // The starter catalogue of items and their parameters is taken away
    // unless the test works with it: most tests name their own items.
    virtual bool keepsCatalogue() const { return false; }
    void SetUp() override {
        AppTest::SetUp();
        if (!db) return;
        if (!keepsCatalogue())
            for (const char* t : {"HYDAPO", "HABYDE", "LIQAPO", "LIQFON", "LIQIRF", "LIQIRT"})
                exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        if (!HasFatalFailure()) fill();
    }
    // What a fixture adds once the program is open; nothing by default.
    virtual void fill() {}
    void addRun(const QString& tipo, const Date& fecha, const Date& lock = Date(),
                const QString& detail = {}, const Date& pago = Date()) {
        exec(
            "INSERT INTO LITIFE (Liq_tipo, Fech_liq, FechaPago, LiqDetalle, LiTiFeBloq) VALUES "
            "(?, ?, ?, ?, ?)",
            {Text(3, tipo), fecha, pago, Text(50, detail), lock});
    }
    void addPerson(int cod, const QString& apellido, const QString& nombre = "ANA") {
        exec(
            "INSERT INTO PERSON (Cod_per, Cedula_per, Priape_per, Segape_per, Prinom_per, "
            "Segnom_per) VALUES (?, ?, ?, ?, ?, ?)",
            {cod, cod * 10 + 1, Text(16, apellido), Text(15), Text(15, nombre), Text(15)});
    }
    // An employee as the rules see him.
    void addEmployee(int cod, const QString& apellido, const char* wage, const Date& in,
                     int children = 0, bool spouse = false, const Date& out = Date()) {
        addPerson(cod, apellido);
        exec(
            "UPDATE PERSON SET PerSueldo = ?, PerFchIng = ?, PerFchEgr = ?, PerHijos = ?, "
            "PerConyu = ? WHERE Cod_per = ?",
            {*Num::parse(QString::fromLatin1(wage), 2), in, out, children,
             Text(1, spouse ? u"S" : u""), cod});
    }
    void addItem(int cod, const QString& des, const QString& tmo, const QString& kind = "V",
                 int formula = 0, const QString& tli = "LI", int pcal = 0) {
        exec(
            "INSERT INTO HABYDE (Cod_hade, Des_hade, Tmo_hade, Tli_hade, FioVar_had, Form_hade, "
            "Pcal_hade, Cod_imputa) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
            {cod, Text(25, des), Text(3, tmo), Text(3, tli), Text(1, kind), formula, pcal});
    }
    void addMovement(const QString& tipo, const Date& fecha, int per, int hade, const char* amount,
                     const char* quantity = "1") {
        exec(
            "INSERT INTO LIQMOV (Liq_tipo, Fech_liq, Cod_per, Cod_hade, LiqMovCan, LiqMovImp) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {Text(3, tipo), fecha, per, hade, *Num::parse(QString::fromLatin1(quantity), 2),
             *Num::parse(QString::fromLatin1(amount), 2)});
    }
    void addWork(int cod, const QString& name, const QString& estado = "A") {
        exec("INSERT INTO OBRAS (ObrCod, ObrNomIn, ObrEstado) VALUES (?, ?, ?)",
             {cod, Text(40, name), Text(1, estado)});
    }
    // Every call since the log was last cleared, the session and audit
    // services left out.
    static QStringList calls() { return callsSkipping({"puspusu", "paudit"}); }
};

}  // namespace vuk::payroll::test

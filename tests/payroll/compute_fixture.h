#pragma once
// A payroll under the starter rules of 2026: runs computed and their fixed
// items brought in through their dialogs, and the lines read back.

#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {

inline const Date kJanuary{2026, 1, 31};

class ComputeTest : public PayrollTest {
  protected:
    bool keepsCatalogue() const override { return true; }
    // The run computed through its dialog; the dialog's errors come back.
    QStringList liquidar(const QString& tipo, const Date& fecha) {
        svc.errors.clear();
        host.script("wliqui", [](Driver& d) {
            d.click("Confirmar");
            if (d.open()) d.close();
        });
        Value t(Text(3, tipo)), f(fecha), user(7);
        call("wliqui", {t, f, user});
        return errors();
    }
    void fixedItems(const QString& tipo, const Date& fecha, int leavers = 0) {
        host.script("wgemofi", [](Driver& d) {
            d.click("Confirmar");
            if (d.open()) d.close();
        });
        Value t(Text(3, tipo)), f(fecha), flag(leavers), user(7);
        call("wgemofi", {t, f, flag, user});
    }
    // One employee's lines: "item quantity amount [mark]".
    QStringList lines(const QString& tipo, const Date& fecha, int per, bool marks = false) {
        QStringList out;
        auto& st = db->prepare("compute_lines",
                               "SELECT Cod_hade, LiqMovCan, LiqMovImp, LiqMovCal FROM LIQMOV "
                               "WHERE Liq_tipo = ? AND Fech_liq = ? AND Cod_per = ? ORDER BY "
                               "Cod_hade");
        st.bindAll({Value(Text(3, tipo)), Value(fecha), Value(per)});
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QString("%1 %2 %3%4")
                       .arg(st.integer(0))
                       .arg(st.num(1, 2).toString(), st.num(2, 2).toString(),
                            marks ? " " + st.str(3) : QString());
        st.close();
        return out;
    }
    QString net(const QString& tipo, const Date& fecha, int per) {
        return scalar(
            "SELECT SUM(CASE WHEN H.Tmo_hade = 'HAB' THEN M.LiqMovImp ELSE -M.LiqMovImp END) "
            "FROM LIQMOV M JOIN HABYDE H ON H.Cod_hade = M.Cod_hade WHERE M.Liq_tipo = ? AND "
            "M.Fech_liq = ? AND M.Cod_per = ?",
            {Value(Text(3, tipo)), Value(fecha), Value(per)});
    }
    static QString money(const QString& s) {
        const auto n = Num::parse(s);
        return n ? n->rounded(2).toString() : QStringLiteral("<%1>").arg(s);
    }
    // Debits less credits of an entry, each summed exactly.
    QString balance(const QString& where) {
        const auto d = Num::parse(scalar("SELECT SUM(LAsiDebe) FROM LINAST WHERE " + where));
        const auto c = Num::parse(scalar("SELECT SUM(LAsiHaber) FROM LINAST WHERE " + where));
        return d && c ? (*d - *c).rounded(2).toString() : QStringLiteral("<none>");
    }
    // The whole run as stored, to compare two computations.
    QStringList stored(const QString& tipo, const Date& fecha) {
        QStringList out;
        for (int per = 1; per <= 9; ++per) out << lines(tipo, fecha, per, true);
        return out;
    }
    // Accounts the run's entry may post to, in the chart of accounts (the
    // starter chart may hold some already).
    void inChart(std::initializer_list<const char*> accounts) {
        for (const char* a : accounts) {
            const Num code = *Num::parse(QString::fromLatin1(a), 2);
            exec("DELETE FROM IMPUTA WHERE Cod_imputa = ?", {code});
            exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 0)", {code});
        }
    }
    void monthOfFour() {
        addRun("ME", kJanuary);
        addEmployee(1, "BAJO", "15000", Date(2025, 3, 1));
        addEmployee(2, "CASADO", "15000", Date(2025, 3, 1), 0, true);
        addEmployee(3, "HIJOS", "82368", Date(2025, 3, 1), 2);
        addEmployee(4, "ALTO", "800000", Date(2025, 3, 1));
        fixedItems("ME", kJanuary);
    }
};

}  // namespace vuk::payroll::test

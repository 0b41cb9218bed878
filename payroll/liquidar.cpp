// The programs that compute a run and undo its entry: wliqui, the dialog
// that computes the run it is handed and shows its totals; pdesastliq, which
// takes the run's entry away after a question; wgemofi, which brings in each
// employee's fixed items.

#include <QDate>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "payroll/compute.h"
#include "payroll/parts.h"
#include "payroll/rules.h"
#include "payroll/store.h"

namespace vuk::payroll {

using namespace ui;
using data::Database;
using data::kRow;

namespace {

// A dialog handed a run: its type and date read-only on top.
void runOnTop(DialogDef& d, QStringList more = {}) {
    d.arguments(QStringList{u("Liq_tipo"), u("Fech_liq")} + more);
    d.field(u("Liq_tipo"), txt(3), caps(3), u("Tipo")).readOnly();
    d.field(u("Fech_liq"), date(), Mask(u("99/99/9999")), u("Fecha")).readOnly();
}

bool noRunHanded(DialogScreen& s) {
    if (!runType(s[u("Liq_tipo")]).trimmed().isEmpty()) return false;
    s.error(u(kNoRun));
    s.close();
    return true;
}

void registerCompute() {
    DialogDef d(u("wliqui"), u("WLiqui"), u("Liquidar"), 262935);
    runOnTop(d, {u("LiqUsu")});
    d.declareVar(u("LiqUsu"), num());
    d.field(u("Funcionarios"), num(), Mask(u("99,999")), u("Funcionarios")).readOnly();
    d.field(u("Haberes"), num(2), Mask(u("999,999,999.99")), u("Haberes")).readOnly();
    d.field(u("Descuentos"), num(2), Mask(u("999,999,999.99")), u("Descuentos")).readOnly();
    d.field(u("Liquido"), num(2), Mask(u("999,999,999.99")), u("Líquido")).readOnly();
    d.field(u("Asiento"), num(), Mask(u("999999")), u("Asiento")).readOnly();
    d.on(u("START"), [](DialogScreen& s) {
        if (noRunHanded(s)) return;
        s.focusOn(u("Confirmar"));
    });
    d.on(u("ENTER"), [](DialogScreen& s) {
        if (!Context::instance().hasDb()) return;
        RunTotals t;
        QString error;
        if (!computeRun(db(), runType(s[u("Liq_tipo")]), s[u("Fech_liq")].date(), today(), &t,
                        &error)) {
            s.error(error);
            return;
        }
        s[u("Funcionarios")] = Value(t.employees);
        s[u("Haberes")] = Value(t.earnings);
        s[u("Descuentos")] = Value(t.deductions);
        s[u("Liquido")] = Value(t.earnings - t.deductions);
        s[u("Asiento")] = Value(t.entry);
        services().status(t.entry > 0 ? u("Liquidación calculada, asiento %1").arg(t.entry)
                                      : u("Liquidación calculada, sin asiento: falta la cuenta "
                                          "de líquidos a pagar en los parámetros"));
    });
    registerDialog(d);
}

// pdesastliq: type, date.
void removeEntryProgram(Args& a) {
    const QString tipo = runType(arg(a, 0));
    if (tipo.trimmed().isEmpty()) {
        services().error(u(kNoRun));
        return;
    }
    if (!Context::instance().hasDb()) return;
    if (services().messageBox(u("¿Elimina el asiento contable de la liquidación?"),
                              u("Asiento de Liquidación ") + auditKey(arg(a, 0), arg(a, 1)),
                              kMsgYesNoDefNo) != kAnswerYes)
        return;
    QString error;
    if (!removeRunEntry(db(), tipo, arg(a, 1).date(), today(), &error))
        services().error(error);
    else
        services().status(u("Asiento eliminado"));
}

// ---------------------------------------------------------------- wgemofi

// The days of the month from its first until the day he left, 30 at most:
// the wage of a leaver is paid for them.
int daysWorked(const Date& run, const Date& left) {
    if (left.isEmpty() || left.year() != run.year() || left.month() != run.month()) return 30;
    return std::min(left.day(), 30);
}

struct Fixed {
    int per = 0, hade = 0;
    Num qty, amt;
};

// The employees of the run: those employed in its month; in a leavers'
// run, only those who left in it.
std::vector<std::pair<int, Fixed>> employeesOf(Database& db, const Date& run, bool leavers) {
    const Date first(run.year(), run.month(), 1);
    const Date last(QDate(run.year(), run.month(), 1).addMonths(1).addDays(-1));
    std::vector<std::pair<int, Fixed>> out;
    auto& st = db.prepare(u("wgemofi_people"),
                          u("SELECT [Cod_per], [PerFchIng], [PerFchEgr], [PerSueldo] FROM "
                            "[PERSON] WITH (NOLOCK) ORDER BY [Cod_per] "));
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        const Date in = st.date(1), out_ = st.date(2);
        if (!in.isEmpty() && in > last) continue;
        if (!out_.isEmpty() && out_ < first) continue;
        const bool leftNow = !out_.isEmpty() && !(out_ > last);
        if (leavers != leftNow) continue;
        out.push_back({int(st.integer(0)),
                       {int(st.integer(0)), 0, Num(daysWorked(run, out_)), st.num(3, 2)}});
    }
    st.close();
    return out;
}

// wgemofi: type, date, departure flag, user code. Replaces the fixed lines
// it brought in before: each employee's fixed items of his previous run of
// the same type, or his monthly wage on the wage item for a first run; a
// leaver's wage for the days he worked.
bool bringFixed(Database& db, const QString& tipo, const Date& fecha, bool leavers, int* count,
                QString* error) {
    if (!holdRun(db, tipo, fecha, today(), true, error)) return false;
    const Value type(Text(3, tipo)), day(fecha);
    int wageItem = 0;
    auto& w = db.prepare(u("wgemofi_wage_item"),
                         u("SELECT [Cod_hade] FROM [HABYDE] WITH (NOLOCK) WHERE ([Form_hade] = ?) "
                           "AND ([FioVar_had] = 'F') ORDER BY [Cod_hade] "));
    w.bind(0, Value(int(kWage)));
    if (w.fetchFirst() == kRow) wageItem = int(w.integer(0));
    w.close();
    std::vector<Fixed> lines;
    auto& prev = db.prepare(
        u("wgemofi_previous"),
        u("SELECT M.[Cod_hade], M.[LiqMovCan], M.[LiqMovImp], H.[Form_hade] FROM [LIQMOV] M WITH "
          "(NOLOCK) JOIN [HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] WHERE "
          "(M.[Liq_tipo] = ?) AND (M.[Cod_per] = ?) AND (H.[FioVar_had] = 'F') AND "
          "(M.[LiqMovCal] <> 'S') AND (M.[Fech_liq] = (SELECT MAX(L.[Fech_liq]) FROM [LIQMOV] L "
          "WITH (NOLOCK) WHERE (L.[Liq_tipo] = ?) AND (L.[Cod_per] = ?) AND (L.[Fech_liq] < ?))) "
          "ORDER BY M.[Cod_hade] "));
    for (auto& [per, e] : employeesOf(db, fecha, leavers)) {
        prev.bindAll({type, Value(per), type, Value(per), day});
        bool any = false;
        for (int r = prev.fetchFirst(); r == kRow; r = prev.fetchNext()) {
            any = true;
            const bool wage = int(prev.integer(3)) == kWage;
            const Num amt = wage ? e.amt : prev.num(2, 2);
            lines.push_back({per, int(prev.integer(0)), prev.num(1, 2), amt});
        }
        prev.close();
        if (!any && wageItem > 0 && e.amt.sign() > 0)
            lines.push_back({per, wageItem, Num(30), e.amt});
        // A leaver's wage counts his days only.
        for (Fixed& l : lines)
            if (l.per == per && l.hade == wageItem && leavers) {
                l.qty = e.qty;
                l.amt = Num::divide(e.amt * e.qty, Num(30), 2);
            }
    }
    if (!writeStep(db, "wgemofi_clear",
                   "DELETE FROM [LIQMOV] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?) AND "
                   "([LiqMovCal] = 'F')",
                   {type, day}, error))
        return false;
    auto& typed = db.prepare(u("wgemofi_typed"),
                             u("SELECT COUNT(*) FROM [LIQMOV] WHERE ([Liq_tipo] = ?) AND "
                               "([Fech_liq] = ?) AND ([Cod_per] = ?) AND ([Cod_hade] = ?) "));
    *count = 0;
    for (const Fixed& l : lines) {
        // A line the clerk typed for the item stands.
        typed.bindAll({type, day, Value(l.per), Value(l.hade)});
        const bool stands = typed.fetchFirst() == kRow && typed.integer(0) > 0;
        typed.close();
        if (stands) continue;
        if (!writeStep(db, "wgemofi_line",
                       "INSERT INTO [LIQMOV] ([Liq_tipo], [Fech_liq], [Cod_per], [Cod_hade], "
                       "[LiqMovCan], [LiqMovImp], [LiqMovCal]) VALUES (?, ?, ?, ?, ?, ?, 'F')",
                       {type, day, Value(l.per), Value(l.hade), Value(l.qty.rounded(2)),
                        Value(l.amt.rounded(2))},
                       error))
            return false;
        ++*count;
    }
    return finishWrite(db, error);
}

void registerFixedItems() {
    DialogDef d(u("wgemofi"), u("WGeMoFi"), u("Movimientos Fijos"), 262935);
    runOnTop(d, {u("Egreso"), u("LiqUsu")});
    d.declareVar(u("Egreso"), num());
    d.declareVar(u("LiqUsu"), num());
    d.field(u("Lineas"), num(), Mask(u("99,999")), u("Movimientos generados")).readOnly();
    d.on(u("START"), [](DialogScreen& s) {
        if (noRunHanded(s)) return;
        s.focusOn(u("Confirmar"));
    });
    d.on(u("ENTER"), [](DialogScreen& s) {
        if (!Context::instance().hasDb()) return;
        int count = 0;
        QString error;
        if (!bringFixed(db(), runType(s[u("Liq_tipo")]), s[u("Fech_liq")].date(),
                        s[u("Egreso")].toInt() == 1, &count, &error)) {
            s.error(error);
            return;
        }
        s[u("Lineas")] = Value(count);
        services().status(u("Movimientos fijos generados: %1").arg(count));
    });
    registerDialog(d);
}

}  // namespace

void registerComputation() {
    registerCompute();
    registerFixedItems();
    Registry::instance().add(u("pdesastliq"), removeEntryProgram, u("PDesAstLiq"));
}

}  // namespace vuk::payroll

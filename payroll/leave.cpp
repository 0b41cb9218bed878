// The leave provision: the dialog wprovlic and its report pprovlic.

#include "payroll/leave.h"

#include <QDate>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "payroll/parts.h"

namespace vuk::payroll {

using namespace ui;

namespace {

// Whole months from `from` to the day after `to`.
int completeMonths(const QDate& from, const QDate& to) {
    const QDate end = to.addDays(1);
    int months = (end.year() - from.year()) * 12 + end.month() - from.month();
    if (end.day() < from.day()) --months;
    return months < 0 ? 0 : months;
}

}  // namespace

LeaveLine leaveFor(int year, const Date& entry, const Date& leaving, const Num& monthly) {
    LeaveLine l;
    const QDate first(year, 1, 1), last(year, 12, 31);
    const QDate in = entry.isEmpty() ? QDate() : entry.qdate();
    const QDate out = leaving.isEmpty() ? QDate() : leaving.qdate();
    if (year <= 0 || (in.isValid() && in > last) || (out.isValid() && out < first)) return l;
    l.employed = true;
    // Complete years of seniority at the year's end.
    // Every anniversary falls within its calendar year.
    const int years = in.isValid() ? year - in.year() : 0;
    const int whole = 20 + (years >= 5 ? (years - 1) / 4 : 0);
    const QDate from = in.isValid() && in > first ? in : first;
    const QDate to = out.isValid() && out < last ? out : last;
    const int months = completeMonths(from, to);
    l.days =
        months >= 12 ? Num::fromRaw(whole * 100, 2) : Num::divide(Num(whole * months), Num(12), 2);
    l.daily = Num::divide(monthly, Num(30), 2);
    l.amount = Num::multiply(l.days, l.daily, 2);
    return l;
}

namespace {

// pprovlic: year, file, format, destination.
void leaveProvision(Args& a) {
    const int year = int(a[0].toInt());
    std::vector<report::Row> rows;
    auto& st = db().prepare(
        u("pprovlic.rows"),
        u("SELECT [Cod_per], [Priape_per], [Segape_per], [Prinom_per], [Segnom_per], "
          "[Cedula_per], [PerFchIng], [PerFchEgr], [PerSueldo] FROM [PERSON] WITH (NOLOCK) "
          "ORDER BY [Cod_per] "));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        const LeaveLine l =
            leaveFor(year, st.value(6).date(), st.value(7).date(), st.value(8).num());
        if (!l.employed) continue;
        rows.push_back({st.value(0),
                        Value(pieceWorkName(st.str(1), st.str(2), st.str(3), st.str(4))),
                        st.value(5), st.value(6), Value(l.days), Value(l.daily), Value(l.amount)});
    }
    st.close();
    Report r(u("Provisión de Licencia"));
    r.param(u("Licencia generada en el año"), QString::number(year))
        .param(u("Criterio de la empresa: 20 días por año, uno más cada cuatro años de "
                 "antigüedad desde el quinto; jornal = sueldo base mensual / 30"))
        .rows(std::move(rows),
              {"Cod_per", "Nombre", "Cedula_per", "PerFchIng", "Dias", "Jornal", "Importe"})
        .column(u("Número"), 6, "999999", "Cod_per")
        .column("Nombre", 40, "", "Nombre")
        .column(u("Cédula"), 9, "9,999,999", "Cedula_per")
        .column("Ingreso", 10, "99/99/9999", "PerFchIng")
        .column(u("Días"), 7, "999.99", "Dias")
        .column("Jornal", 12, "9,999,999.99", "Jornal")
        .column("Importe", 14, "999,999,999.99", "Importe")
        .sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

void registerLeaveProvision() {
    ParamDef d("wprovlic", "WProvLic", u("Provisión de Licencia"), 264243);
    d.field("Ano", num(), Mask("9999"), u("Licencia Generada en el Año")).help("Ano");
    d.report("pprovlic", {"Ano"});
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.tooltip("Impresora", "Emitir por Impresora");
    d.tooltip("Archivo", "Exportar a Archivo");
    d.tooltip("Excel", "Enviar a Excel");
    d.tooltip("Elegir", "Seleccionar");
    d.disable({"Pantalla", "Impresora", "Elegir"});
    d.onStart([](DialogScreen& s) { s["Ano"] = Value(services().today().year() - 1); });
    registerParamDialog(d);
    Registry::instance().add("pprovlic", leaveProvision, "PProvLic");
}

}  // namespace vuk::payroll

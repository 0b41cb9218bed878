#include "payroll/rules.h"

#include "data/database.h"
#include "payroll/parts.h"

namespace vuk::payroll {

using namespace data;

bool knownFormula(int code) {
    switch (code) {
        case kTyped:
        case kFixed:
        case kHours:
        case kDays:
        case kWage:
        case kLeavePay:
        case kHolidayBonus:
        case kThirteenth:
        case kSeniority:
        case kTickets:
        case kPieceWork:
        case kContribution:
        case kHealthFund:
        case kIncomeTax:
        case kWithholding:
        case kAdvance:
        case kRounding:
        case kRoundingBack:
            return true;
        default:
            return false;
    }
}

QString formulaMeaning(int code) {
    switch (code) {
        case kTyped:
            return u("el importe tal como se ingresó");
        case kFixed:
            return u("un importe fijo");
        case kHours:
            return u(
                "horas x valor hora x factor (Parámetro de Cálculo / 100; 0 es 100); valor "
                "hora = sueldo mensual / horas del mes de los parámetros");
        case kDays:
            return u("días x valor día x factor; valor día = sueldo mensual / días del mes");
        case kWage:
            return u("el sueldo mensual del funcionario, traído por Movimientos Fijos");
        case kLeavePay:
            return u("días de licencia de la liquidación (Ingreso de Días) x valor día");
        case kHolidayBonus:
            return u("salario vacacional: la licencia menos los aportes personales que paga");
        case kThirteenth:
            return u(
                "aguinaldo: 1/12 de lo cobrado en el semestre (diciembre-mayo, "
                "junio-noviembre) por los conceptos asociados al aporte que indica el "
                "Parámetro de Cálculo, menos el aguinaldo ya pagado en él");
        case kSeniority:
            return u("sueldo mensual x tasa de antigüedad por años completos de servicio");
        case kTickets:
            return u("importe en tickets de alimentación: en la boleta, no en el banco");
        case kContribution:
            return u("tasa del aporte sobre los conceptos asociados, hasta el tope");
        case kHealthFund:
            return u("FONASA: tasa según ingresos en BPC, hijos y cónyuge a cargo");
        case kIncomeTax:
            return u(
                "IRPF: escala en BPC sobre los conceptos asociados, menos la tasa de "
                "deducción sobre los aportes personales y los hijos a cargo; nunca negativo");
        case kWithholding:
            return u(
                "retención: tasa (en cantidad) sobre el líquido antes de retenciones, o el "
                "importe ingresado");
        case kAdvance:
            return u("adelanto integrado de los adelantos pagados");
        case kPieceWork:
            return u("façon del período de la liquidación, integrado con las horas");
        case kRounding:
            return u(
                "redondeo: lo que lleva el líquido al múltiplo del código de redondeo "
                "(parámetro 14) siguiente");
        case kRoundingBack:
            return u("redondeos de liquidaciones anteriores, devueltos al integrar adelantos");
        default:
            return QString();
    }
}

namespace {

// The row in force: the latest dated on or before the day.
Statement& inForce(Database& db, const char* name, const char* sql, int item, const Date& day) {
    Statement& st = db.prepare(u(name), u(sql));
    if (item >= 0)
        st.bind(0, Value(item)).bind(1, Value(day));
    else
        st.bind(0, Value(day));
    return st;
}

}  // namespace

bool generalAt(Database& db, const Date& day, General* out) {
    Statement& st = inForce(db, "payroll_general_at",
                            "SELECT [ParFch], [ParBPC], [ParHoras], [ParDias], [ParCtaLiq] FROM "
                            "[LIQPARF] WITH (NOLOCK) WHERE ([ParFch] <= ?) ORDER BY [ParFch] DESC ",
                            -1, day);
    st.setRowLimit(1);
    const bool found = st.fetchFirst() == kRow;
    if (found) *out = {st.date(0), st.num(1, 2), st.num(2, 2), st.num(3, 2), st.num(4, 2)};
    st.close();
    return found;
}

bool contributionAt(Database& db, int item, const Date& day, Contribution* out) {
    Statement& st = inForce(db, "payroll_contribution_at",
                            "SELECT [LApoFch], [LApoPor], [LApoTope] FROM [LIQAPO] WITH (NOLOCK) "
                            "WHERE ([Cod_hade] = ?) AND ([LApoFch] <= ?) ORDER BY [LApoFch] DESC ",
                            item, day);
    st.setRowLimit(1);
    const bool found = st.fetchFirst() == kRow;
    if (found) *out = {st.date(0), st.num(1, 4), st.num(2, 2)};
    st.close();
    return found;
}

bool healthAt(Database& db, int item, const Date& day, Health* out) {
    Statement& st = inForce(db, "payroll_health_at",
                            "SELECT [FonFch], [FonTope], [FonB0], [FonBH], [FonBC], [FonBA], "
                            "[FonA0], [FonAH], [FonAC], [FonAA] FROM [LIQFON] WITH (NOLOCK) WHERE "
                            "([Cod_hade] = ?) AND ([FonFch] <= ?) ORDER BY [FonFch] DESC ",
                            item, day);
    st.setRowLimit(1);
    const bool found = st.fetchFirst() == kRow;
    if (found) {
        out->from = st.date(0);
        out->threshold = st.num(1, 2);
        for (int i = 0; i < 4; ++i) {
            out->below[i] = st.num(2 + i, 4);
            out->above[i] = st.num(6 + i, 4);
        }
    }
    st.close();
    return found;
}

bool incomeTaxAt(Database& db, int item, const Date& day, IncomeTax* out) {
    Statement& st = inForce(db, "payroll_income_tax_at",
                            "SELECT [IrfFch], [IrfTope], [IrfDedBaj], [IrfDedAlt], [IrfHijo] FROM "
                            "[LIQIRF] WITH (NOLOCK) WHERE ([Cod_hade] = ?) AND ([IrfFch] <= ?) "
                            "ORDER BY [IrfFch] DESC ",
                            item, day);
    st.setRowLimit(1);
    const bool found = st.fetchFirst() == kRow;
    if (found) *out = {st.date(0), st.num(1, 2), st.num(2, 4), st.num(3, 4), st.num(4, 2), {}};
    st.close();
    if (!found) return false;
    Statement& br = db.prepare(u("payroll_brackets_of"),
                               u("SELECT [IrtDesde], [IrtHasta], [IrtTasa] FROM [LIQIRT] WITH "
                                 "(NOLOCK) WHERE ([Cod_hade] = ?) AND ([IrfFch] = ?) ORDER BY "
                                 "[IrtDesde] "));
    br.bind(0, Value(item)).bind(1, Value(out->from));
    for (int r = br.fetchFirst(); r == kRow; r = br.fetchNext())
        out->brackets.push_back({br.num(0, 2), br.num(1, 2), br.num(2, 4)});
    br.close();
    return true;
}

QString bracketsProblem(const std::vector<Bracket>& b) {
    if (b.empty()) return u("la escala no tiene tramos");
    Num at = Num::fromRaw(0, 2);
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i].from != at)
            return b[i].from > at
                       ? u("la escala deja un hueco entre %1 y %2 BPC")
                             .arg(at.toString(), b[i].from.toString())
                       : u("los tramos se superponen desde %1 BPC").arg(b[i].from.toString());
        const bool last = i + 1 == b.size();
        if (b[i].to.isZero()) {
            if (!last) return u("solo el último tramo puede no tener límite");
            return QString();
        }
        at = b[i].to;
    }
    return u("el último tramo debe quedar sin límite (Hasta 0)");
}

Num bracketTax(const std::vector<Bracket>& b, const Num& bpc, const Num& base) {
    Num tax = Num::fromRaw(0, 2);
    for (const Bracket& br : b) {
        const Num low = br.from * bpc;
        if (!(base > low)) break;
        const Num high = br.to.isZero() ? base : std::min(base, br.to * bpc);
        tax = tax + Num::divide((high - low) * br.rate, Num(100), 6);
    }
    return tax;
}

int completeYears(const Date& from, const Date& to) {
    if (from.isEmpty() || to < from) return 0;
    int years = to.year() - from.year();
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day())) --years;
    return years < 0 ? 0 : years;
}

}  // namespace vuk::payroll

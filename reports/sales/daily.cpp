// The daily global sales: by branch (wvglbdi3, the older dialog, with
// rvglbdi3) and by depot (wvglbdia with rvglbdia and the bar chart pgrpvgi).
// A document's depot is its branch's sales depot.

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/docform.h"
#include "framework/output/report.h"
#include "reports/sales/parts.h"
#include "reports/sales/reports_sales.h"
#include "sales/figures.h"

namespace vuk::reports::sales {

using namespace ui;
namespace fig = vuk::sales::figures;

namespace {

// A day's sums in one currency: sales and returns (both positive) before
// VAT, and the signed total with VAT.
struct Day {
    Num sales = cents(), returns = cents(), total = cents();
    Num net() const { return (sales - returns).rounded(2); }
};

// The depot of a branch's documents, as SQL on the document's alias.
QString depotOf() {
    return u("ISNULL(S.[Cod_deposi], 0)");
}
QString depotJoin() {
    return u(
        " LEFT JOIN [SISUC] S WITH (NOLOCK) ON S.[Global] = 0 AND S.[SisCod] = 'VEN' AND "
        "S.[SucuCod] = D.[SucuCod]");
}

// The day's sums per (group, day, currency) of the counted documents of the
// period, read in date order through DOCUME_DIA. `byDepot` groups by the
// depot, else by the branch; `moneda` 0 takes every currency.
using DayKey = std::tuple<int, Date, int>;
std::optional<std::map<DayKey, Day>> daySums(const QString& name, const Date& from, const Date& to,
                                             bool byDepot, int first, int last, int moneda) {
    const QString key = byDepot ? depotOf() : u("D.[SucuCod]");
    QString sql = u("SELECT ") + key + u(", D.[DocuFchEmi], D.[DocuMoneda], ") +
                  fig::signOf(u("D")) +
                  u(", D.[DocuNeto], D.[DocuTotal] FROM [DOCUME] D WITH (NOLOCK)");
    if (byDepot) sql += depotJoin();
    sql += u(" WHERE (D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) AND (") + key +
           u(" >= ?) AND (") + key + u(" <= ?) AND ") + fig::counted(u("D"));
    const auto [a, b] = fig::bounds(from, to);
    std::vector<Value> ps{Value(a), Value(b), Value(first), Value(last)};
    if (moneda) {
        sql += u(" AND (D.[DocuMoneda] = ?)");
        ps.push_back(Value(moneda));
    }
    sql += u(" ORDER BY D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]");
    auto& st = db().prepare(name, sql);
    st.bindAll(ps);
    std::map<DayKey, Day> out;
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        Day& d = out[{int(st.integer(0)), st.date(1), int(st.integer(2))}];
        const Num net = st.num(4, 2), total = st.num(5, 2);
        if (st.integer(3) < 0) {
            d.returns += net;
            d.total -= total;
        } else {
            d.sales += net;
            d.total += total;
        }
    }
    st.close();
    if (r == data::kFailed) {
        services().error(st.lastError());
        return std::nullopt;
    }
    return out;
}

// One report for both: a group per branch or depot, a row per day.
void runDaily(Args& a, bool byDepot, int moneda, int first, int last, TailForm form) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const auto sums =
        daySums(byDepot ? u("rvglbdia") : u("rvglbdi3"), from, to, byDepot, first, last, moneda);
    if (!sums) return;
    std::vector<report::Row> rows;
    for (const auto& [k, d] : *sums) {
        const int code = std::get<0>(k);
        rows.push_back({Value(code), Value(byDepot ? depotName(code) : branchName(code)),
                        Value(std::get<1>(k)), Value(d.sales), Value(d.returns), Value(d.net()),
                        Value(d.total)});
    }
    Report r(byDepot ? u("Venta Global Diaria x Depósito") : u("Venta Global Diaria"));
    r.param(u("Período"), periodText(from, to));
    r.param(byDepot ? u("Depósitos") : u("Sucursales"), rangeText(first, last));
    r.param(u("Moneda"), currencyName(moneda));
    r.rows(std::move(rows));
    r.column(byDepot ? u("Depósito") : u("Sucursal"), 4, u("999"), 0).hidden();
    r.column(u("Nombre"), 25, QString(), 1).hidden();
    r.column(u("Fecha"), 10, u("99/99/9999"), 2);
    r.column(u("Ventas"), 15, u("-999,999,999.99"), 3).sum();
    r.column(u("Devoluciones"), 15, u("-999,999,999.99"), 4).sum();
    r.column(u("Neto"), 15, u("-999,999,999.99"), 5).sum();
    r.column(u("Total con IVA"), 15, u("-999,999,999.99"), 6).sum();
    const QString kind = byDepot ? u("Depósito ") : u("Sucursal ");
    r.group(
        {0},
        [kind](const report::Row& v) {
            return kind + QStringLiteral("%1 %2").arg(v[0].toInt()).arg(v[1].str());
        },
        [kind](const report::Row& v) {
            return u("Total ") + kind + QString::number(v[0].toInt());
        });
    r.run(outputFromArgs(a, form));
}

// rvglbdi3: from, to, first and last branch, currency, destination.
void rvglbdi3(Args& a) {
    runDaily(a, false, int(arg(a, 4).toInt()), int(arg(a, 2).toInt()), int(arg(a, 3).toInt()),
             TailForm::Dest);
}

// rvglbdia: from, to, currency, first and last depot, destination ("XLS"
// asks the export file dialog, "MSE" goes to Excel).
void rvglbdia(Args& a) {
    runDaily(a, true, int(arg(a, 2).toInt()), int(arg(a, 3).toInt()), int(arg(a, 4).toInt()),
             TailForm::Dest);
}

QString divisorName(int divisor) {
    switch (divisor) {
        case 100:
            return u("Cien");
        case 1000:
            return u("Mil");
        case 100000:
            return u("Cienmil");
        default:
            return QString();
    }
}

QString amountText(const Num& n) {
    return n.toString();
}

// pgrpvgi: from, to, currency, first and last depot, divisor, convert.
void pgrpvgi(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const int moneda = int(arg(a, 2).toInt());
    const int divisor = int(arg(a, 5).toInt());
    QString error;
    const auto bars = depotBars(from, to, moneda, int(arg(a, 3).toInt()), int(arg(a, 4).toInt()),
                                divisor, arg(a, 6).str() == QLatin1String("S"), &error);
    if (!bars) {
        if (!error.isEmpty()) services().error(error);
        return;
    }
    docform::Form f;
    f.landscape();
    QString title = u("Venta Neta Diaria x Depósito - ") + currencyName(moneda);
    if (!divisorName(divisor).isEmpty()) title += u(" - Importes en ") + divisorName(divisor);
    f.title(title);
    f.text(15, 10, 267, 8, title, {13, true, docform::Align::Center});
    f.text(15, 18, 267, 6, u("Período ") + periodText(from, to),
           {9, false, docform::Align::Center});
    const double left = 25, right = 285, top = 30, bottom = 185;
    f.box(left, top, right - left, bottom - top);
    Num high = Num(0), low = Num(0);
    for (const Bar& b : *bars) {
        if (b.value > high) high = b.value;
        if (b.value < low) low = b.value;
    }
    const double span = (high - low).toDouble() > 0 ? (high - low).toDouble() : 1;
    const double scale = (bottom - top - 10) / span;
    const double base = bottom - 5 + low.toDouble() * scale;
    f.line(left, base, right, base);
    const double width = bars->empty() ? 0 : (right - left) / double(bars->size());
    for (size_t i = 0; i < bars->size(); ++i) {
        const Bar& b = (*bars)[i];
        const double x = left + width * double(i);
        const double h = b.value.toDouble() * scale;
        if (h != 0)
            f.box(x + width * 0.15, h > 0 ? base - h : base, width * 0.7, h > 0 ? h : -h, 0.2,
                  true);
        f.text(x, bottom + 1, width, 4, QString::number(b.day.day()),
               {6, false, docform::Align::Center});
        if (width >= 8)
            f.text(x, (h > 0 ? base - h : base) - 4, width, 4, amountText(b.value),
                   {5, false, docform::Align::Center});
    }
    docform::issue(f, u("SCR"));
}

// wvglbdi3: the older dialog, screen or printer.
void wvglbdi3() {
    ParamDef d("wvglbdi3", "WvGlbDi3", "Venta Global Diaria", 262486, ParamKind::OldForm);
    d.period("DesdeF", "HastaF");
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    d.field("DSuc", num(), Mask("999"), "Sucursales").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").picker("wselsucu");
    d.field("Mon", num(), Mask(), "Moneda")
        .help("Mon")
        .choices({{"1", "Pesos"}, {"2", u("Dólares")}})
        .picker("wselmone")
        .handing(Value(1));
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", "Seleccionar Moneda o Sucursal");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.check([](DialogScreen& s) { return s["Mon"].toInt() < 1; }, "Debe Indicarse la Moneda");
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    d.report("rvglbdi3", {"DesdeF", "HastaF", "DSuc", "HSuc", "Mon"});
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 0;
        s["HSuc"] = 99;
        s["Mon"] = 1;
    });
    registerParamDialog(d);
}

// wvglbdia: by depot, to every destination and to the graph.
void wvglbdia() {
    ParamDef d("wvglbdia", "WvGlbDia", u("Venta Global Diaria x Depósito"), 262487);
    d.period("DesdeF", "HastaF", u("Período"));
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    d.field("DesdeD", num(), Mask("999"), u("Depósitos")).help("Desdedepo").picker("wseldepo");
    d.field("HastaD", num(), Mask("999"), "").help("Hastadepo").picker("wseldepo");
    d.field("Mon", num(), Mask("9"), "Moneda").help("Mon").picker("wselmone");
    d.field("dividi", num(), Mask(), "Dividir importes para graficar entre")
        .help("Dividir")
        .choices({{"1", "No"}, {"100", "Cien"}, {"1000", "Mil"}, {"100000", "Cienmil"}});
    d.field("Op", txt(1), Mask(), " Convertir Comprobantes Otras Monedas").help("Op").checkBox();
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", "Seleccionar Deposito o Moneda");
    d.checkRange("DesdeD", "HastaD", u("Error en el Rango de Depósitos"));
    d.check([](DialogScreen& s) { return s["Mon"].toInt() < 1; }, "Debe Indicarse la Moneda");
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    // "XLS" and "MSE" go to the report as they are: it asks for the file.
    d.report("rvglbdia", {"DesdeF", "HastaF", "Mon", "DesdeD", "HastaD"}, TailForm::Dest);
    d.onStart([](DialogScreen& s) {
        s["Mon"] = 1;
        s["DesdeD"] = 1;
        s["HastaD"] = 999;
        s["Op"] = Value(Text(1, u"S"));
        s["dividi"] = 1;
        for (const char* b : {"Archivo", "Excel"})
            if (Button* x = s.button(u(b))) x->enabled = false;
    });
    auto def = std::make_shared<ParamDef>(d);
    d.onQuiet("POSTENTER", [def](DialogScreen& s) {
        if (!paramChecksPass(s, *def)) return;
        if (s.code(QStringLiteral("out")) != QLatin1String("GRP")) return paramDispatch(s, *def);
        std::vector<Arg> args;
        for (const char* v : {"DesdeF", "HastaF", "Mon", "DesdeD", "HastaD", "dividi", "Op"})
            args.emplace_back(s[u(v)]);
        s.call(u("pgrpvgi"), std::move(args));
        s.notify(Repaint);
    });
    registerParamDialog(d);
}

}  // namespace

std::optional<std::vector<Bar>> depotBars(const Date& from, const Date& to, int moneda,
                                          int firstDepot, int lastDepot, int divisor, bool convert,
                                          QString* error) {
    const auto sums = daySums(convert ? u("pgrpvgi.1") : u("pgrpvgi.0"), from, to, true, firstDepot,
                              lastDepot, convert ? 0 : moneda);
    if (!sums) return std::nullopt;
    // Per day and currency, converted once, then added over the depots.
    std::map<std::pair<Date, int>, Num> perCurrency;
    for (const auto& [k, d] : *sums) {
        Num& n = perCurrency.try_emplace({std::get<1>(k), std::get<2>(k)}, cents()).first->second;
        n += d.net();
    }
    std::map<Date, Num> days;
    for (const auto& [k, n] : perCurrency) {
        const auto c = fig::convert(db(), n, k.second, moneda, k.first, error);
        if (!c) return std::nullopt;
        days.try_emplace(k.first, cents()).first->second += *c;
    }
    const auto [a, b] = fig::bounds(from, to);
    Date first = from.isEmpty() || !from.isValid() ? Date() : a;
    Date last = to.isEmpty() || !to.isValid() ? Date() : b;
    if (!days.empty()) {
        if (!first.isValid() || first.isEmpty()) first = days.begin()->first;
        if (!last.isValid() || last.isEmpty()) last = days.rbegin()->first;
    }
    std::vector<Bar> out;
    if (!first.isValid() || first.isEmpty() || !last.isValid() || last.isEmpty()) return out;
    const Num by(divisor > 0 ? divisor : 1);
    for (Date d = first; d <= last; d = d.addDays(1)) {
        const auto it = days.find(d);
        out.push_back({d, Num::divide(it == days.end() ? cents() : it->second, by, 2)});
    }
    return out;
}

void registerDaily() {
    auto& reg = Registry::instance();
    reg.add("rvglbdi3", rvglbdi3);
    reg.add("rvglbdia", rvglbdia);
    reg.add("pgrpvgi", pgrpvgi);
    wvglbdi3();
    wvglbdia();
}

}  // namespace vuk::reports::sales

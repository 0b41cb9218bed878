// "Flujo de Caja": the dialog wflucaj and the cash flow it hands its period
// and branches to: the cash journal's lines summed per account group, with
// a subtotal per currency and, by sub-group, one per sub-group too. Nothing
// is totalled across currencies.

#include "cash/parts.h"
#include "framework/core/registry.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "values/mask.h"

namespace vuk::cash {

using namespace ui;

namespace {

// A line whose account is missing from the chart still counts, under group
// 0 and currency 0, so the flow adds up to the journal's lines.
const char* const kFlowSql =
    "SELECT coalesce(r.[Cod_moneda], 0) AS Cod_moneda, m.[Nom_moneda], "
    "coalesce(i.[Cod_rubro], 0) AS Cod_rubro, r.[Nom_rubro], "
    "sum(l.[LAsiDebe]) AS Debe, sum(l.[LAsiHaber]) AS Haber "
    "FROM [CABAST] c WITH (NOLOCK) "
    "INNER JOIN [LINAST] l WITH (NOLOCK) ON l.[Nro_asient] = c.[Nro_asient] "
    "LEFT JOIN [IMPUTA] i WITH (NOLOCK) ON i.[Cod_imputa] = l.[Cod_imputa] "
    "LEFT JOIN [RUBROS] r WITH (NOLOCK) ON r.[Cod_rubro] = i.[Cod_rubro] "
    "LEFT JOIN [MONEDA] m WITH (NOLOCK) ON m.[Cod_moneda] = r.[Cod_moneda] "
    "WHERE (c.[Tipo_diari] = 2) AND (c.[Fecha_asie] BETWEEN ? AND ?) "
    "AND (c.[CSucuCod] BETWEEN ? AND ?) "
    "GROUP BY r.[Cod_moneda], m.[Nom_moneda], i.[Cod_rubro], r.[Nom_rubro] "
    "ORDER BY coalesce(r.[Cod_moneda], 0), coalesce(i.[Cod_rubro], 0) ";

const char* const kGroupMask = "9,9,99,99,999";

// A sub-group is the group code's first four segments: its first six of
// nine digits.
Value subGroup(const report::Row& row) {
    return Value(Num(row[2].toInt() / 1000));
}

QString currencyText(const report::Row& v) {
    return QStringLiteral("Moneda %1 %2").arg(v[0].toInt()).arg(v[1].str()).trimmed();
}

// from, to, first and last branch, then the tail in `form`.
void flow(Args& a, TailForm form, bool bySubGroup) {
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    Report r(u("Flujo de Caja"));
    r.param(u("Período"), QStringLiteral("%1 a %2")
                              .arg(from.isEmpty() ? u("el inicio") : formatDate(from))
                              .arg(formatDate(to)))
        .param(u("Sucursales"),
               QStringLiteral("%1 a %2").arg(arg(a, 2).toInt()).arg(arg(a, 3).toInt()))
        .query(
            u("rflucaj"), u(kFlowSql),
            {Value(from), Value(to), Value(Num(arg(a, 2).toInt())), Value(Num(arg(a, 3).toInt()))})
        .column(u("Moneda"), 2, "99", "Cod_moneda")
        .hidden()
        .column(u("Nombre de la moneda"), 15, "", "Nom_moneda")
        .hidden()
        .column(u("SubRubro"), 9, "9,9,99,99", subGroup)
        .hidden()
        .column(u("Rubro"), 13, kGroupMask, "Cod_rubro")
        .column(u("Nombre"), 30, "", "Nom_rubro")
        .column(u("Debe"), 15, "999,999,999.99", "Debe")
        .sum()
        .column(u("Haber"), 15, "999,999,999.99", "Haber")
        .sum()
        .column(
            u("Diferencia"), 16, "-999,999,999.99",
            [](const report::Row& row) { return Value((row[4].num() - row[5].num()).rounded(2)); })
        .sum()
        .group({0, 1}, currencyText,
               [](const report::Row& v) { return u("Total ") + currencyText(v); });
    if (bySubGroup) {
        r.group({2}, [](const report::Row& v) {
            return QStringLiteral("SubRubro %1").arg(Mask(u("9,9,99,99")).format(v[2]));
        });
    }
    r.noGrandTotal().carry(false);
    r.run(outputFromArgs(a, form));
}

void dialog() {
    const auto today = [](const QDate& d) { return std::pair<Date, Date>(Date(d), Date(d)); };
    ParamDef d("wflucaj", "WFluCaj", u("Flujo de Caja"), 262774);
    d.period("DFe", "HFe", u("Período"), today);
    for (const char* f : {"DFe", "HFe"}) {
        if (Field* x = d.findField(f)) {
            x->tooltip.clear();
            x->help = QString::fromLatin1(f).left(1) + QString::fromLatin1(f).mid(1).toLower();
        }
    }
    d.field("DSuc", num(), Mask("999"), "Sucursal").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").picker("wselsucu");
    d.field("Format", txt(1), Mask(), "Totales por SubRubro").help("Formato").checkBox();
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.tooltip("Elegir", "Seleccionar Sucursal");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.checkPeriod("DFe", "HFe", u("Verificar Período"));
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    const QStringList range{"DFe", "HFe", "DSuc", "HSuc"};
    d.reportBy([range](DialogScreen& s, const QString& out) {
        const bool paper = out == QLatin1String("SCR") || out == QLatin1String("PRN");
        if (s.str("Format") == QLatin1String("S"))
            return ParamRun{u("pflucar"), range, TailForm::FileFormatDest};
        if (paper) return ParamRun{u("rflucaj"), range, TailForm::Dest};
        return ParamRun{u("peflucaj"), range, TailForm::FileFormatDest};
    });
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 1;
        s["HSuc"] = 99;
        s["Format"] = Value(Text(1, u"N"));
    });
    registerParamDialog(d);
}

}  // namespace

void registerCashFlow() {
    dialog();
    Registry& r = Registry::instance();
    // rflucaj: from, to, first and last branch, destination ("SCR" or "PRN").
    r.add(u("rflucaj"), [](Args& a) { flow(a, TailForm::Dest, false); });
    // peflucaj and pflucar: the same four, file, format, destination.
    r.add(u("peflucaj"), [](Args& a) { flow(a, TailForm::FileFormatDest, false); });
    r.add(u("pflucar"), [](Args& a) { flow(a, TailForm::FileFormatDest, true); });
}

}  // namespace vuk::cash

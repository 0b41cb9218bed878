// "Planilla Diaria de Caja": the dialog wplacaj and the sheet it hands its
// ranges to. The sheet holds the cash entries of the period, branches and
// cashiers with their lines whose account's currency is in the range, by
// day, branch, cashier and currency; amounts add up within a currency only.

#include "cash/parts.h"
#include "framework/core/registry.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "values/mask.h"

namespace vuk::cash {

using namespace ui;

namespace {

// The cash lines the eight range arguments name; `select` and `tail` (its
// GROUP BY and ORDER BY) complete the statement. The entries come through
// CABAST_FECHA, the lines through their key.
const char* const kFrom =
    " FROM [CABAST] c WITH (NOLOCK) "
    "INNER JOIN [LINAST] l WITH (NOLOCK) ON l.[Nro_asient] = c.[Nro_asient] "
    "INNER JOIN [IMPUTA] i WITH (NOLOCK) ON i.[Cod_imputa] = l.[Cod_imputa] "
    "INNER JOIN [RUBROS] r WITH (NOLOCK) ON r.[Cod_rubro] = i.[Cod_rubro] "
    "LEFT JOIN [MONEDA] m WITH (NOLOCK) ON m.[Cod_moneda] = r.[Cod_moneda] "
    "LEFT JOIN [USUARI] s WITH (NOLOCK) ON s.[UsuaCod] = c.[UsuaCod] "
    "WHERE (c.[Tipo_diari] = 2) AND (c.[Fecha_asie] BETWEEN ? AND ?) "
    "AND (c.[CSucuCod] BETWEEN ? AND ?) AND (c.[UsuaCod] BETWEEN ? AND ?) "
    "AND (r.[Cod_moneda] BETWEEN ? AND ?) ";

const char* const kKeys =
    "c.[Fecha_asie], c.[CSucuCod], c.[UsuaCod], s.[UsuaNom], r.[Cod_moneda], m.[Nom_moneda]";

// The lines in the order the sheet heads them: day, branch, cashier,
// currency, entry.
const char* const kLineOrder =
    "ORDER BY c.[Fecha_asie], c.[CSucuCod], c.[UsuaCod], r.[Cod_moneda], c.[Nro_asient], "
    "l.[LAsiLin] ";

QString sql(const char* select, const char* tail) {
    return u("SELECT ") + u(kKeys) + u(", ") + u(select) + u(kFrom) + u(tail);
}

// Dates, branches, cashiers, currencies, as the statement binds them.
std::vector<Value> ranges(const Args& a) {
    return {Value(arg(a, 0).date()),       Value(arg(a, 1).date()),
            Value(Num(arg(a, 2).toInt())), Value(Num(arg(a, 3).toInt())),
            Value(Num(arg(a, 6).toInt())), Value(Num(arg(a, 7).toInt())),
            Value(Num(arg(a, 4).toInt())), Value(Num(arg(a, 5).toInt()))};
}

QString period(const Args& a) {
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const QString start = from.isEmpty() ? u("el inicio") : formatDate(from);
    return from == to ? formatDate(to) : QStringLiteral("%1 a %2").arg(start, formatDate(to));
}

QString span(const Args& a, size_t i) {
    return QStringLiteral("%1 a %2").arg(arg(a, i).toInt()).arg(arg(a, i + 1).toInt());
}

Report sheetReport(const Args& a) {
    Report r(u("Planilla Diaria de Caja"));
    r.param(u("Período"), period(a))
        .param(u("Sucursales"), span(a, 2))
        .param(u("Monedas"), span(a, 4))
        .param(u("Cajeros"), span(a, 6));
    return r;
}

// The keys' columns, hidden: they head the groups.
void keyColumns(Report& r) {
    r.column(u("Fecha"), 10, "99/99/9999", "Fecha_asie")
        .hidden()
        .column(u("Sucursal"), 3, "999", "CSucuCod")
        .hidden()
        .column(u("Cajero"), 3, "999", "UsuaCod")
        .hidden()
        .column(u("Nombre del cajero"), 10, "", "UsuaNom")
        .hidden()
        .column(u("Moneda"), 2, "99", "Cod_moneda")
        .hidden()
        .column(u("Nombre de la moneda"), 15, "", "Nom_moneda")
        .hidden();
}

QString currencyText(const report::Row& v) {
    return (QStringLiteral("Moneda ") + QString::number(v[4].toInt()) + QLatin1Char(' ') +
            v[5].str())
        .trimmed();
}

// Day, branch and cashier head their rows; nothing adds up across them.
void dayGroups(Report& r) {
    r.group({0}, [](const report::Row& v) { return u("Fecha ") + formatDate(v[0].date()); })
        .headerOnly()
        .group({1},
               [](const report::Row& v) {
                   return QStringLiteral("Sucursal ") + QString::number(v[1].toInt());
               })
        .headerOnly()
        .group({2, 3},
               [](const report::Row& v) {
                   return QStringLiteral("Cajero ") + QString::number(v[2].toInt()) +
                          QLatin1Char(' ') + v[3].str();
               })
        .headerOnly()
        .noGrandTotal()
        .carry(false);
}

// rplacaj and riplacaj: dates, branches, currencies, cashiers (each from
// and to), detail "S" (each entry with its lines and the totals) or "N"
// (the totals alone), destination.
void sheet(Args& a, bool twoColumns) {
    const bool detail = arg(a, 8).str().trimmed().toUpper() != QLatin1String("N");
    Report r = sheetReport(a);
    const QString name = QStringLiteral("riplacaj.%1").arg(detail ? 'S' : 'N');
    if (detail) {
        r.query(name,
                sql("c.[Nro_asient], c.[AsieConcep], l.[LAsiLin], l.[Cod_imputa], r.[Nom_rubro], "
                    "l.[LAsiConcep], l.[LAsiDebe], l.[LAsiHaber]",
                    kLineOrder),
                ranges(a));
        keyColumns(r);
        r.column(u("Asiento"), 6, "999999", "Nro_asient")
            .hidden()
            .column(u("Concepto del asiento"), 40, "", "AsieConcep")
            .hidden()
            .column(u("Renglón"), 4, "9999", "LAsiLin")
            .column(u("Cuenta"), 7, "9999.99", "Cod_imputa")
            .column(u("Nombre"), 30, "", "Nom_rubro")
            .column(u("Concepto"), 30, "", "LAsiConcep");
    } else {
        r.query(name,
                sql("sum(l.[LAsiDebe]) AS Debe, sum(l.[LAsiHaber]) AS Haber",
                    "GROUP BY c.[Fecha_asie], c.[CSucuCod], c.[UsuaCod], s.[UsuaNom], "
                    "r.[Cod_moneda], m.[Nom_moneda] "
                    "ORDER BY c.[Fecha_asie], c.[CSucuCod], c.[UsuaCod], r.[Cod_moneda] "),
                ranges(a));
        keyColumns(r);
        r.column(u("Moneda"), 2, "99", "Cod_moneda").column(u("Nombre"), 15, "", "Nom_moneda");
    }
    const char* debit = detail ? "LAsiDebe" : "Debe";
    const char* credit = detail ? "LAsiHaber" : "Haber";
    if (twoColumns) {
        r.column(u("Debe"), 15, "999,999,999.99", debit)
            .sum()
            .column(u("Haber"), 15, "999,999,999.99", credit)
            .sum();
    } else {
        const int at = detail ? 12 : 6;  // the statement's debit column
        r.column(u("Importe"), 16, "-999,999,999.99", [at](const report::Row& row) {
             return Value((row[size_t(at)].num() - row[size_t(at) + 1].num()).rounded(2));
         }).sum();
    }
    dayGroups(r);
    if (detail) {
        // Each currency of a cashier's day totals its lines; each entry
        // heads its own.
        r.group({4, 5}, currencyText,
                [](const report::Row& v) { return u("Total ") + currencyText(v); })
            .group({6, 7},
                   [](const report::Row& v) {
                       QString head = QStringLiteral("Asiento ") + QString::number(v[6].toInt());
                       if (!v[7].str().isEmpty()) head += QStringLiteral("  ") + v[7].str();
                       return head;
                   })
            .headerOnly();
    }
    r.run(outputFromArgs(a, TailForm::Dest));
}

// pexpcaj: the eight ranges, the cash lines "S" (a row per line) or "N" (a
// row per entry and currency), file, format, destination.
void exportSheet(Args& a) {
    const bool lines = arg(a, 8).str().trimmed().toUpper() != QLatin1String("N");
    Report r = sheetReport(a);
    const QString name = QStringLiteral("pexpcaj.%1").arg(lines ? 'S' : 'N');
    if (lines) {
        r.query(name,
                sql("c.[Nro_asient], l.[LAsiLin], l.[Cod_imputa], r.[Nom_rubro], l.[LAsiConcep], "
                    "l.[LAsiDebe] AS Debe, l.[LAsiHaber] AS Haber",
                    kLineOrder),
                ranges(a));
    } else {
        r.query(name,
                sql("c.[Nro_asient], c.[AsieConcep], sum(l.[LAsiDebe]) AS Debe, "
                    "sum(l.[LAsiHaber]) AS Haber",
                    "GROUP BY c.[Fecha_asie], c.[CSucuCod], c.[UsuaCod], s.[UsuaNom], "
                    "r.[Cod_moneda], m.[Nom_moneda], c.[Nro_asient], c.[AsieConcep] "
                    "ORDER BY c.[Fecha_asie], c.[CSucuCod], c.[UsuaCod], r.[Cod_moneda], "
                    "c.[Nro_asient] "),
                ranges(a));
    }
    r.column(u("Fecha"), 10, "99/99/9999", "Fecha_asie")
        .column(u("Sucursal"), 3, "999", "CSucuCod")
        .column(u("Cajero"), 3, "999", "UsuaCod")
        .column(u("Nombre del cajero"), 10, "", "UsuaNom")
        .column(u("Moneda"), 2, "99", "Cod_moneda")
        .column(u("Asiento"), 6, "999999", "Nro_asient");
    if (lines) {
        r.column(u("Renglón"), 4, "9999", "LAsiLin")
            .column(u("Cuenta"), 7, "9999.99", "Cod_imputa")
            .column(u("Nombre"), 30, "", "Nom_rubro")
            .column(u("Concepto"), 40, "", "LAsiConcep");
    } else {
        r.column(u("Concepto"), 40, "", "AsieConcep");
    }
    r.column(u("Debe"), 15, "999,999,999.99", "Debe")
        .column(u("Haber"), 15, "999,999,999.99", "Haber")
        .noGrandTotal()
        .carry(false);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void dialog() {
    const auto today = [](const QDate& d) { return std::pair<Date, Date>(Date(d), Date(d)); };
    ParamDef d("wplacaj", "WPlaCaj", u("Planilla Diaria de Caja"), 262841);
    d.period("DFe", "HFe", u("Período"), today);
    d.field("DSuc", num(), Mask("999"), "Sucursal").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").picker("wselsucu");
    d.field("DMon", num(), Mask("99"), "Moneda").help("Dmon").picker("wselmone");
    d.field("HMon", num(), Mask("99"), "-").help("Hmon").picker("wselmone");
    d.field("DUsua", num(), Mask("999"), "Cajeros").help("Dusua").picker("wselusua");
    d.field("HUsua", num(), Mask("999"), "-").help("Husua").picker("wselusua");
    d.field("DeDoc", txt(1), Mask(), "Detalle Documemtos")
        .help("Dedoc")
        .choices({{"S", "Detalle y Totales"}, {"N", u("Sólo Totales")}});
    d.field("FE", txt(1), Mask(), u("Formato de Emisión"))
        .help("Fe")
        .choices({{"S", "Una Columna"}, {"I", "Dos Columnas"}});
    d.field("IncCaj", txt(1), Mask(), u("Incluye Renglones de Caja"))
        .help("Inccaj")
        .checkBox()
        .note(u("(Sólo Exportación)"));
    d.helpTopics({{"DFe", "Dfe"}, {"HFe", "Hfe"}});
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.tooltip("Elegir", "Seleccionar Sucursal, Moneda y Usuario");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    // Confirmar shows in this dialog (the frame hides it elsewhere).
    if (Button* b = d.button("Confirmar")) b->shown = true;
    d.checkPeriod("DFe", "HFe", u("Verificar Período"));
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    d.checkRange("DMon", "HMon", "Verificar Rango de Monedas");
    d.checkRange("DUsua", "HUsua", "Verificar Rango de Cajeros");
    const QStringList range{"DFe", "HFe", "DSuc", "HSuc", "DMon", "HMon", "DUsua", "HUsua"};
    d.reportBy([range](DialogScreen& s, const QString& out) {
        if (out == QLatin1String("SCR") || out == QLatin1String("PRN")) {
            const bool one = s.str("FE") == QLatin1String("S");
            return ParamRun{one ? u("rplacaj") : u("riplacaj"), range + QStringList{"DeDoc"},
                            TailForm::Dest};
        }
        return ParamRun{u("pexpcaj"), range + QStringList{"IncCaj"}, TailForm::FileFormatDest};
    });
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 1;
        s["HSuc"] = 99;
        s["DMon"] = 1;
        s["HMon"] = 99;
        s["DUsua"] = 1;
        s["HUsua"] = 999;
        s["DeDoc"] = Value(Text(1, u"S"));
        s["FE"] = Value(Text(1, u"I"));
        s["IncCaj"] = Value(Text(1, u"S"));
    });
    registerParamDialog(d);
}

}  // namespace

void registerCashSheet() {
    dialog();
    Registry& r = Registry::instance();
    r.add(u("rplacaj"), [](Args& a) { sheet(a, false); });
    r.add(u("riplacaj"), [](Args& a) { sheet(a, true); });
    r.add(u("pexpcaj"), exportSheet);
}

}  // namespace vuk::cash

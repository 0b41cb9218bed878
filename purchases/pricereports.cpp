// The reports behind wctrbprc: the suppliers' price lists (wprelfa5 and
// its report rprelfa5), the products two or more suppliers' lists share
// (pcprocom) and the analysis of a list (ranalist). Each streams its rows
// from one statement.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "purchases/parts.h"

namespace vuk::purchases {

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

QString day(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(q("dd/MM/yyyy"));
}

// The price in force of T1 (a PRODPR row) on a day: the latest FECHAP row
// on or before it, joined as T3.
const char* kInForce =
    "LEFT JOIN [FECHAP] T3 WITH (NOLOCK) ON T3.[Cod_lista] = T1.[Cod_lista] AND T3.[Cod_prod] = "
    "T1.[Cod_prod] AND T3.[Fecha_prec] = (SELECT MAX(T4.[Fecha_prec]) FROM [FECHAP] T4 WITH "
    "(NOLOCK) WHERE T4.[Cod_lista] = T1.[Cod_lista] AND T4.[Cod_prod] = T1.[Cod_prod] AND "
    "T4.[Fecha_prec] <= ?) ";

// The lists that suppliers working with price lists name.
const char* kNamedLists =
    "(SELECT [ProvLst1] FROM [ACREED] WITH (NOLOCK) WHERE [ProvApLst] = 'S' UNION SELECT "
    "[ProvLst2] FROM [ACREED] WITH (NOLOCK) WHERE [ProvApLst] = 'S')";

// rprelfa5: list, price date, file, format, destination.
void listReport(Args& a) {
    if (!Context::instance().hasDb()) return;
    const int list = int(arg(a, 0).toInt());
    const Date on = arg(a, 1).date().isEmpty() ? Date(services().today()) : arg(a, 1).date();
    Report r(q("Listas de Precios de Proveedores"));
    r.param(q("Lista"), QString::number(list)).param(q("Precios al"), day(on));
    auto& sup = db().prepare(
        q("rprelfa5_proveedores"),
        q("SELECT [Nro_acreed], [Nom_acreed] FROM [ACREED] WITH (NOLOCK) WHERE ([ProvApLst] = "
          "'S') AND (([ProvLst1] = ?) OR ([ProvLst2] = ?)) ORDER BY [Nro_acreed] "));
    sup.bindAll({Value(list), Value(list)});
    for (int s = sup.fetchFirst(); s == data::kRow; s = sup.fetchNext())
        r.param(q("Proveedor"), q("%1 %2").arg(sup.integer(0)).arg(sup.str(1)));
    sup.close();
    r.query(q("rprelfa5.rows"),
            q("SELECT T1.[Cod_prod], T2.[Des_prod], T1.[Pcod_iva], T3.[Precio_lis], "
              "T3.[Fecha_prec] FROM [PRODPR] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH "
              "(NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] ") +
                q(kInForce) + q("WHERE (T1.[Cod_lista] = ?) ORDER BY T1.[Cod_prod] "),
            {Value(on), Value(list)})
        .column(q("Producto"), 15, q("999999999999999"), "Cod_prod")
        .column(q("Descripción"), 40, QString(), "Des_prod")
        .column(q("IVA"), 4, q("9999"), "Pcod_iva")
        .column(q("Precio"), 16, q("99,999,999.9999"), "Precio_lis")
        .column(q("Vigente desde"), 13, q("99/99/9999"), "Fecha_prec");
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// pcprocom: file, format, destination.
void sharedProducts(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date today(services().today());
    Report r(q("Productos Compartidos"));
    r.param(q("Precios al"), day(today));
    r.query(q("pcprocom.rows"),
            q("SELECT T1.[Cod_prod], T2.[Des_prod], T1.[Cod_lista], T5.[Nro_acreed], "
              "T5.[Nom_acreed], T3.[Precio_lis] FROM [PRODPR] T1 WITH (NOLOCK) LEFT JOIN "
              "[PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] ") +
                q(kInForce) +
                q("INNER JOIN [ACREED] T5 WITH (NOLOCK) ON T5.[ProvApLst] = 'S' AND "
                  "(T5.[ProvLst1] = T1.[Cod_lista] OR T5.[ProvLst2] = T1.[Cod_lista]) WHERE "
                  "(T1.[Cod_lista] IN ") +
                q(kNamedLists) +
                q(") AND (T1.[Cod_prod] IN (SELECT T6.[Cod_prod] FROM [PRODPR] T6 WITH (NOLOCK) "
                  "WHERE T6.[Cod_lista] IN ") +
                q(kNamedLists) +
                q(" GROUP BY T6.[Cod_prod] HAVING COUNT(*) >= 2)) ORDER BY T1.[Cod_prod], "
                  "T1.[Cod_lista], T5.[Nro_acreed] "),
            {Value(today)})
        .column(q("Producto"), 15, q("999999999999999"), "Cod_prod")
        .hidden()
        .column(q("Descripción"), 40, QString(), "Des_prod")
        .hidden()
        .column(q("Lista"), 6, q("999999"), "Cod_lista")
        .column(q("Proveedor"), 7, q("999,999"), "Nro_acreed")
        .column(q("Nombre"), 30, QString(), "Nom_acreed")
        .column(q("Precio"), 16, q("99,999,999.9999"), "Precio_lis")
        .group({0, 1});
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ranalist: list, destination, then the list code back.
void analysis(Args& a) {
    if (!Context::instance().hasDb()) return;
    const int list = int(arg(a, 0).toInt());
    const Date today(services().today());
    auto& none = db().prepare(
        q("ranalist_sin_precio"),
        q("SELECT COUNT(*) FROM [PRODPR] T1 WITH (NOLOCK) WHERE (T1.[Cod_lista] = ?) AND NOT "
          "EXISTS (SELECT T4.[Cod_prod] FROM [FECHAP] T4 WITH (NOLOCK) WHERE T4.[Cod_lista] = "
          "T1.[Cod_lista] AND T4.[Cod_prod] = T1.[Cod_prod] AND T4.[Fecha_prec] <= ?) "));
    none.bindAll({Value(list), Value(today)});
    int64_t without = 0;
    if (none.fetchFirst() == data::kRow) without = none.integer(0);
    none.close();
    Report r(q("Análisis de Lista de Precios"));
    r.param(q("Lista"), QString::number(list))
        .param(q("Precios al"), day(today))
        .param(q("Productos sin precio"), QString::number(without));
    r.query(q("ranalist.rows"),
            q("SELECT T1.[Cod_prod], T2.[Des_prod], T3.[Precio_lis], T3.[Fecha_prec], "
              "T7.[Precio_lis] AS [Precio_ant], T7.[Fecha_prec] AS [Fecha_ant] FROM [PRODPR] T1 "
              "WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
              "T1.[Cod_prod] ") +
                q(kInForce) +
                q("LEFT JOIN [FECHAP] T7 WITH (NOLOCK) ON T7.[Cod_lista] = T1.[Cod_lista] AND "
                  "T7.[Cod_prod] = T1.[Cod_prod] AND T7.[Fecha_prec] = (SELECT "
                  "MAX(T8.[Fecha_prec]) FROM [FECHAP] T8 WITH (NOLOCK) WHERE T8.[Cod_lista] = "
                  "T1.[Cod_lista] AND T8.[Cod_prod] = T1.[Cod_prod] AND T8.[Fecha_prec] < "
                  "T3.[Fecha_prec]) WHERE (T1.[Cod_lista] = ?) AND (T3.[Precio_lis] IS NOT "
                  "NULL) ORDER BY T1.[Cod_prod] "),
            {Value(today), Value(list)})
        .column(q("Producto"), 15, q("999999999999999"), "Cod_prod")
        .column(q("Descripción"), 40, QString(), "Des_prod")
        .column(q("Precio"), 16, q("99,999,999.9999"), "Precio_lis")
        .column(q("Desde"), 10, q("99/99/9999"), "Fecha_prec")
        // A product priced once has no previous price and no change: blank,
        // never a price of 0 and a change of 0 %.
        .column(q("Anterior"), 16, q("99,999,999.9999"),
                [](const report::Row& row) {
                    return row[5].date().isEmpty() ? Value(QString()) : row[4];
                })
        .column(q("Del"), 10, q("99/99/9999"), "Fecha_ant")
        .column(q("Variación %"), 11, q("-9999.99"), [](const report::Row& row) {
            const Num now = row[2].num(), before = row[4].num();
            if (row[5].date().isEmpty() || before.sign() == 0) return Value(QString());
            return Value(Num::divide((now - before) * Num(100), before, 2));
        });
    r.run(Output::screen());
}

void registerListDialog() {
    using namespace vuk::ui;
    ParamDef d(q("wprelfa5"), q("WPRelFa5"), q("Reporte de Listas de Precios de Proveedores"),
               263193);
    d.arguments({q("Lista")});
    d.field(q("Lista"), num(), Mask(q("999999")), q("Lista")).readOnly();
    d.field(q("Fecha"), date(), Mask(q("99/99/9999")), q("Precios al"));
    d.checkEmptyDate(q("Fecha"), q("Verificar fecha"));
    d.report(q("rprelfa5"), {q("Lista"), q("Fecha")});
    d.onStart([](DialogScreen& s) {
        s[q("Fecha")] = Value(Date(services().today()));
        for (Field& f : s.fields()) f.old = f.value;
    });
    registerParamDialog(d);
}

}  // namespace

void registerPriceReports() {
    Registry& r = Registry::instance();
    r.add(q("rprelfa5"), listReport, q("RPRelFa5"));
    r.add(q("pcprocom"), sharedProducts, q("PCProCom"));
    r.add(q("ranalist"), analysis, q("RAnaList"));
    registerListDialog();
}

}  // namespace vuk::purchases

// The reports behind wctrbprc: the suppliers' price lists (wprelfa5 and
// its report rprelfa5), the products two or more suppliers' lists share
// (pcprocom) and the analysis of a list (ranalist). Each streams its rows
// from one statement.

#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

namespace {

QString day(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(u("dd/MM/yyyy"));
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
    Report r(u("Listas de Precios de Proveedores"));
    r.param(u("Lista"), QString::number(list)).param(u("Precios al"), day(on));
    auto& sup = db().prepare(
        u("rprelfa5_proveedores"),
        u("SELECT [Nro_acreed], [Nom_acreed] FROM [ACREED] WITH (NOLOCK) WHERE ([ProvApLst] = "
          "'S') AND (([ProvLst1] = ?) OR ([ProvLst2] = ?)) ORDER BY [Nro_acreed] "));
    sup.bindAll({Value(list), Value(list)});
    for (int s = sup.fetchFirst(); s == data::kRow; s = sup.fetchNext())
        r.param(u("Proveedor"), u("%1 %2").arg(sup.integer(0)).arg(sup.str(1)));
    sup.close();
    r.query(u("rprelfa5.rows"),
            u("SELECT T1.[Cod_prod], T2.[Des_prod], T1.[Pcod_iva], T3.[Precio_lis], "
              "T3.[Fecha_prec] FROM [PRODPR] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH "
              "(NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] ") +
                u(kInForce) + u("WHERE (T1.[Cod_lista] = ?) ORDER BY T1.[Cod_prod] "),
            {Value(on), Value(list)})
        .column(u("Producto"), 15, u("999999999999999"), "Cod_prod")
        .column(u("Descripción"), 40, QString(), "Des_prod")
        .column(u("IVA"), 4, u("9999"), "Pcod_iva")
        .column(u("Precio"), 16, u("99,999,999.9999"), "Precio_lis")
        .column(u("Vigente desde"), 13, u("99/99/9999"), "Fecha_prec");
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// pcprocom: file, format, destination.
void sharedProducts(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date today(services().today());
    Report r(u("Productos Compartidos"));
    r.param(u("Precios al"), day(today));
    r.query(u("pcprocom.rows"),
            u("SELECT T1.[Cod_prod], T2.[Des_prod], T1.[Cod_lista], T5.[Nro_acreed], "
              "T5.[Nom_acreed], T3.[Precio_lis] FROM [PRODPR] T1 WITH (NOLOCK) LEFT JOIN "
              "[PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] ") +
                u(kInForce) +
                u("INNER JOIN [ACREED] T5 WITH (NOLOCK) ON T5.[ProvApLst] = 'S' AND "
                  "(T5.[ProvLst1] = T1.[Cod_lista] OR T5.[ProvLst2] = T1.[Cod_lista]) WHERE "
                  "(T1.[Cod_lista] IN ") +
                u(kNamedLists) +
                u(") AND (T1.[Cod_prod] IN (SELECT T6.[Cod_prod] FROM [PRODPR] T6 WITH (NOLOCK) "
                  "WHERE T6.[Cod_lista] IN ") +
                u(kNamedLists) +
                u(" GROUP BY T6.[Cod_prod] HAVING COUNT(*) >= 2)) ORDER BY T1.[Cod_prod], "
                  "T1.[Cod_lista], T5.[Nro_acreed] "),
            {Value(today)})
        .column(u("Producto"), 15, u("999999999999999"), "Cod_prod")
        .hidden()
        .column(u("Descripción"), 40, QString(), "Des_prod")
        .hidden()
        .column(u("Lista"), 6, u("999999"), "Cod_lista")
        .column(u("Proveedor"), 7, u("999,999"), "Nro_acreed")
        .column(u("Nombre"), 30, QString(), "Nom_acreed")
        .column(u("Precio"), 16, u("99,999,999.9999"), "Precio_lis")
        .group({0, 1});
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ranalist: list, destination, then the list code back.
void analysis(Args& a) {
    if (!Context::instance().hasDb()) return;
    const int list = int(arg(a, 0).toInt());
    const Date today(services().today());
    auto& none = db().prepare(
        u("ranalist_sin_precio"),
        u("SELECT COUNT(*) FROM [PRODPR] T1 WITH (NOLOCK) WHERE (T1.[Cod_lista] = ?) AND NOT "
          "EXISTS (SELECT T4.[Cod_prod] FROM [FECHAP] T4 WITH (NOLOCK) WHERE T4.[Cod_lista] = "
          "T1.[Cod_lista] AND T4.[Cod_prod] = T1.[Cod_prod] AND T4.[Fecha_prec] <= ?) "));
    none.bindAll({Value(list), Value(today)});
    int64_t without = 0;
    if (none.fetchFirst() == data::kRow) without = none.integer(0);
    none.close();
    Report r(u("Análisis de Lista de Precios"));
    r.param(u("Lista"), QString::number(list))
        .param(u("Precios al"), day(today))
        .param(u("Productos sin precio"), QString::number(without));
    r.query(u("ranalist.rows"),
            u("SELECT T1.[Cod_prod], T2.[Des_prod], T3.[Precio_lis], T3.[Fecha_prec], "
              "T7.[Precio_lis] AS [Precio_ant], T7.[Fecha_prec] AS [Fecha_ant] FROM [PRODPR] T1 "
              "WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
              "T1.[Cod_prod] ") +
                u(kInForce) +
                u("LEFT JOIN [FECHAP] T7 WITH (NOLOCK) ON T7.[Cod_lista] = T1.[Cod_lista] AND "
                  "T7.[Cod_prod] = T1.[Cod_prod] AND T7.[Fecha_prec] = (SELECT "
                  "MAX(T8.[Fecha_prec]) FROM [FECHAP] T8 WITH (NOLOCK) WHERE T8.[Cod_lista] = "
                  "T1.[Cod_lista] AND T8.[Cod_prod] = T1.[Cod_prod] AND T8.[Fecha_prec] < "
                  "T3.[Fecha_prec]) WHERE (T1.[Cod_lista] = ?) AND (T3.[Precio_lis] IS NOT "
                  "NULL) ORDER BY T1.[Cod_prod] "),
            {Value(today), Value(list)})
        .column(u("Producto"), 15, u("999999999999999"), "Cod_prod")
        .column(u("Descripción"), 40, QString(), "Des_prod")
        .column(u("Precio"), 16, u("99,999,999.9999"), "Precio_lis")
        .column(u("Desde"), 10, u("99/99/9999"), "Fecha_prec")
        // A product priced once has no previous price and no change: blank,
        // never a price of 0 and a change of 0 %.
        .column(u("Anterior"), 16, u("99,999,999.9999"),
                [](const report::Row& row) {
                    return row[5].date().isEmpty() ? Value(QString()) : row[4];
                })
        .column(u("Del"), 10, u("99/99/9999"), "Fecha_ant")
        .column(u("Variación %"), 11, u("-9999.99"), [](const report::Row& row) {
            const Num now = row[2].num(), before = row[4].num();
            if (row[5].date().isEmpty() || before.sign() == 0) return Value(QString());
            return Value(Num::divide((now - before) * Num(100), before, 2));
        });
    r.run(Output::screen());
}

void registerListDialog() {
    using namespace vuk::ui;
    ParamDef d(u("wprelfa5"), u("WPRelFa5"), u("Reporte de Listas de Precios de Proveedores"),
               263193);
    d.arguments({u("Lista")});
    d.field(u("Lista"), num(), Mask(u("999999")), u("Lista")).readOnly();
    d.field(u("Fecha"), date(), Mask(u("99/99/9999")), u("Precios al"));
    d.checkEmptyDate(u("Fecha"), u("Verificar fecha"));
    d.report(u("rprelfa5"), {u("Lista"), u("Fecha")});
    d.onStart([](DialogScreen& s) {
        s[u("Fecha")] = Value(Date(services().today()));
        for (Field& f : s.fields()) f.old = f.value;
    });
    registerParamDialog(d);
}

}  // namespace

void registerPriceReports() {
    addPrograms({{"RPRelFa5", listReport}, {"PCProCom", sharedProducts}, {"RAnaList", analysis}});
    registerListDialog();
}

}  // namespace vuk::purchases

// rlscoas and pexpasi: a range of entries of one journal, each heading its
// lines (account, its group's name, debit, credit) and totalled.

#include "cash/parts.h"
#include "framework/core/registry.h"
#include "framework/output/report.h"
#include "values/mask.h"

namespace vuk::cash {

namespace {

const char* const kEntriesSql =
    "SELECT c.[Nro_asient], c.[Fecha_asie], c.[CSucuCod], c.[UsuaCod], s.[UsuaNom], "
    "c.[AsieConcep], l.[LAsiLin], l.[Cod_imputa], r.[Nom_rubro], l.[LAsiConcep], l.[LAsiDebe], "
    "l.[LAsiHaber] "
    "FROM [CABAST] c WITH (NOLOCK) "
    "INNER JOIN [LINAST] l WITH (NOLOCK) ON l.[Nro_asient] = c.[Nro_asient] "
    "LEFT JOIN [IMPUTA] i WITH (NOLOCK) ON i.[Cod_imputa] = l.[Cod_imputa] "
    "LEFT JOIN [RUBROS] r WITH (NOLOCK) ON r.[Cod_rubro] = i.[Cod_rubro] "
    "LEFT JOIN [USUARI] s WITH (NOLOCK) ON s.[UsuaCod] = c.[UsuaCod] "
    "WHERE (c.[Nro_asient] BETWEEN ? AND ?) AND (c.[Tipo_diari] = ?) "
    "ORDER BY c.[Nro_asient], l.[LAsiLin] ";

// from, to, journal type, then the tail.
void entries(Args& a, TailForm form) {
    const int from = int(arg(a, 0).toInt()), to = int(arg(a, 1).toInt());
    Report r(u("Asiento Contable"));
    r.param(from == to ? QStringLiteral("Asiento %1").arg(from)
                       : QStringLiteral("Asientos %1 a %2").arg(from).arg(to))
        .param(u("Diario"), QString::number(arg(a, 2).toInt()))
        .query(u("rlscoas"), u(kEntriesSql),
               {Value(from), Value(to), Value(Num(arg(a, 2).toInt()))})
        .column(u("Asiento"), 6, "999999", "Nro_asient")
        .hidden()
        .column(u("Fecha"), 10, "99/99/9999", "Fecha_asie")
        .hidden()
        .column(u("Sucursal"), 3, "999", "CSucuCod")
        .hidden()
        .column(u("Cajero"), 10, "", "UsuaNom")
        .hidden()
        .column(u("Concepto del asiento"), 40, "", "AsieConcep")
        .hidden()
        .column(u("Renglón"), 4, "9999", "LAsiLin")
        .column(u("Cuenta"), 7, "9999.99", "Cod_imputa")
        .column(u("Nombre"), 30, "", "Nom_rubro")
        .column(u("Concepto"), 40, "", "LAsiConcep")
        .column(u("Debe"), 15, "999,999,999.99", "LAsiDebe")
        .sum()
        .column(u("Haber"), 15, "999,999,999.99", "LAsiHaber")
        .sum()
        .group(
            {0},
            [](const report::Row& v) {
                QString head = QStringLiteral("Asiento %1 del %2  Sucursal %3  Cajero %4")
                                   .arg(v[0].toInt())
                                   .arg(formatDate(v[1].date()))
                                   .arg(v[2].toInt())
                                   .arg(v[3].str());
                if (!v[4].str().isEmpty()) head += QStringLiteral("  ") + v[4].str();
                return head;
            },
            [](const report::Row& v) {
                return QStringLiteral("Total del Asiento %1").arg(v[0].toInt());
            })
        .noGrandTotal()
        .carry(false);
    r.run(outputFromArgs(a, form));
}

}  // namespace

void registerEntryReports() {
    Registry& r = Registry::instance();
    // rlscoas: from, to, journal type, destination ("SCR" or "PRN").
    r.add(u("rlscoas"), [](Args& a) { entries(a, TailForm::Dest); });
    // pexpasi: from, to, journal type, file, format, "FIL".
    r.add(u("pexpasi"), [](Args& a) { entries(a, TailForm::FileFormatDest); });
}

}  // namespace vuk::cash

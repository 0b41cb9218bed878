// pcvastocero: the confirmed purchase ("C") or sales ("V") invoices, credit
// and debit notes of a period that carry no accounting entry.

#include "framework/core/context.h"
#include "framework/output/report.h"
#include "reports/accounting/fold.h"
#include "reports/accounting/parts.h"

namespace vuk::accounting {

namespace {

// purchases or sales, from, to, then file, format, destination.
void unposted(Args& a) {
    if (!Context::instance().hasDb()) return;
    const bool purchases = arg(a, 0).str().trimmed().toUpper() != QLatin1String("V");
    const Date from = arg(a, 1).date(), to = arg(a, 2).date();
    const std::vector<Value> params{Value(from), Value(to.isEmpty() ? Date(9999, 12, 31) : to)};
    Report r(purchases ? QStringLiteral("Compras sin Asiento")
                       : QStringLiteral("Ventas sin Asiento"));
    r.param(QString::fromUtf8("Período"), periodText(from, to));
    if (purchases)
        r.query(QStringLiteral("pcvastocero.c"),
                QStringLiteral(
                    "SELECT T1.[CDocuMoned], T1.[CDocuFchEm], T1.[CDocuTip], T1.[CDocuNro], "
                    "T1.[Nro_acreed], T2.[Nom_acreed], T1.[CDocuTotal] FROM [CDOCUM] T1 WITH "
                    "(NOLOCK) LEFT JOIN [ACREED] T2 WITH (NOLOCK) ON T2.[Nro_acreed] = "
                    "T1.[Nro_acreed] WHERE T1.[CDocuFchEm] BETWEEN ? AND ? AND T1.[CDocuStatu] = "
                    "0 AND (T1.[CDocuTip] LIKE 'FC%' OR T1.[CDocuTip] LIKE 'NC%' OR "
                    "T1.[CDocuTip] LIKE 'DC%') AND T1.[C_NCRF_Nro] = 0 ORDER BY T1.[CDocuMoned], "
                    "T1.[CDocuFchEm], T1.[CDocuTip], T1.[CDocuNro]"),
                params);
    else
        r.query(QStringLiteral("pcvastocero.v"),
                QStringLiteral(
                    "SELECT T1.[DocuMoneda], T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro], "
                    "T1.[Nro_deudor], T2.[Nom_deudor], T1.[DocuTotal] FROM [DOCUME] T1 WITH "
                    "(NOLOCK) LEFT JOIN [DEUDOR] T2 WITH (NOLOCK) ON T2.[Nro_deudor] = "
                    "T1.[Nro_deudor] WHERE T1.[DocuFchEmi] BETWEEN ? AND ? AND T1.[DocuStatus] = "
                    "0 AND (T1.[DocuTip] LIKE 'FC%' OR T1.[DocuTip] LIKE 'NC%' OR "
                    "T1.[DocuTip] LIKE 'DC%') AND T1.[DocuNAsie] = 0 ORDER BY T1.[DocuMoneda], "
                    "T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro]"),
                params);
    r.column("Moneda", 6, "99", 0)
        .hidden()
        .column("Fecha", 10, "", 1)
        .column("Tipo", 7, "", 2)
        .column(QString::fromUtf8("Número"), 8, "9999999", 3)
        .count()
        .column(purchases ? QStringLiteral("Proveedor") : QStringLiteral("Cliente"), 9, "999999", 4)
        .column("Nombre", 30, "", 5)
        .column("Total", 15, "-999,999,999.99", 6)
        .sum();
    byCurrency(r, 0);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

void registerUnposted() {
    Registry::instance().add(QStringLiteral("pcvastocero"), unposted,
                             QStringLiteral("PCVAstoCero"));
}

}  // namespace vuk::accounting

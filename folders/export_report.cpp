// wcexpreportes: an export folder on paper, to the destination wmedio
// gives: the folder, its order's lines, its invoices, its purchase
// documents, what was assigned to its products and its result.

#include <map>

#include "data/database.h"
#include "folders/console.h"
#include "folders/exports.h"
#include "folders/families.h"
#include "folders/folder.h"
#include "folders/parts.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::folders {

namespace {

const char* kTitle = "Carpeta de Exportación";

QString money(const Num& n) {
    return Mask(QStringLiteral("-999,999,999.99")).format(Value(n)).trimmed();
}

report::Row row(const char* section, const QString& tip, const Num& nro, const QString& detail,
                const Date& day, const Num& amount) {
    return {Value(u(section)),       Value(Text(7, tip)), Value(nro),
            Value(Text(30, detail)), Value(day),          Value(amount)};
}

// The sales documents of the folder: those DOCCAR gives it and the credit
// invoices that affect its order.
void invoices(data::Database& db, const Folder& f, std::vector<report::Row>& rows) {
    auto& st = db.prepare(
        QStringLiteral("wcexpreportes_docs"),
        QStringLiteral("SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], T1.[DocuTotal] FROM "
                       "[DOCUME] T1 WITH (NOLOCK) JOIN [DOCCAR] T2 WITH (NOLOCK) ON T2.[DocuTip] "
                       "= T1.[DocuTip] AND T2.[DocuNro] = T1.[DocuNro] WHERE (T2.[CarpTipo] = ?) "
                       "AND (T2.[CarpNro] = ?) ORDER BY T1.[DocuTip], T1.[DocuNro] "));
    st.bind(0, Value(Text(4, f.tipo))).bind(1, Value(f.nro));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        rows.push_back(
            row("Facturas", st.str(0), Num(st.integer(1)), QString(), st.date(2), st.num(3, 2)));
    st.close();
    if (f.dNro == 0) return;
    auto& cr = db.prepare(
        QStringLiteral("wcexpreportes_credit"),
        QStringLiteral("SELECT [DocuTip], [DocuNro], [DocuFchEmi], [DocuTotal] FROM [DOCUME] WITH "
                       "(NOLOCK) WHERE ([DocuAfcTip] = ?) AND ([DocuAfcNro] = ?) ORDER BY "
                       "[DocuAfcTip], [DocuAfcNro] "));
    cr.bind(0, Value(Text(7, f.dTipo))).bind(1, Value(f.dNro));
    for (int r = cr.fetchFirst(); r == data::kRow; r = cr.fetchNext())
        if (cr.str(0).startsWith(QLatin1String("FC")))
            rows.push_back(row("Facturas", cr.str(0), Num(cr.integer(1)), u("Del pedido"),
                               cr.date(2), cr.num(3, 2)));
    cr.close();
}

void purchases(data::Database& db, const Folder& f, std::vector<report::Row>& rows) {
    auto& st = db.prepare(
        QStringLiteral("wcexpreportes_purchases"),
        QStringLiteral("SELECT T1.[CDocuTip], T1.[CDocuNro], coalesce(T2.[Nom_acreed], '') AS "
                       "[Nom_acreed], T1.[CDocuFchEm], T1.[CDocuTotal] FROM [CDOCUM] T1 WITH "
                       "(NOLOCK) LEFT JOIN [ACREED] T2 WITH (NOLOCK) ON T2.[Nro_acreed] = "
                       "T1.[Nro_acreed] WHERE (T1.[CarpTipo] = ?) AND (T1.[CarpNro] = ?) ORDER "
                       "BY T1.[CDocuFchEm], T1.[CDocuTip], T1.[CDocuNro] "));
    st.bind(0, Value(Text(4, f.tipo))).bind(1, Value(f.nro));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        rows.push_back(row("Documentos de compra", st.str(0), Num(st.integer(1)), st.str(2),
                           st.date(3), st.num(4, 2)));
    st.close();
}

Report exportReport(data::Database& db, const Folder& f) {
    Report r(u(kTitle) + QLatin1Char(' ') + name(f.tipo, f.nro));
    r.param(u("Descripción"), f.des)
        .param(QStringLiteral("Estado"),
               QStringLiteral("%1 %2").arg(f.stat).arg(exportStatusText(f.stat)).trimmed())
        .param(QStringLiteral("Inicio"), formatDate(f.fch1))
        .param(QStringLiteral("Embarque"), formatDate(f.fch2));
    if (!f.fchCie.isEmpty()) r.param(QStringLiteral("Cerrada el"), formatDate(f.fchCie));
    if (f.dNro != 0)
        r.param(
            QStringLiteral("Pedido"),
            QStringLiteral("%1 %2 cliente %3").arg(f.dTipo.trimmed()).arg(f.dNro).arg(f.dCuent));
    const ExportResult res = exportResult(db, f.tipo, f.nro);
    r.param(QStringLiteral("Ventas"), money(res.sales))
        .param(QStringLiteral("Costo"), money(res.cost))
        .param(QStringLiteral("Reintegro"), money(res.refund))
        .param(QStringLiteral("Resultado"), money(res.result()));
    std::vector<report::Row> rows;
    QString none;
    for (const ExportProduct& p : orderProducts(db, f.tipo, f.nro, &none))
        rows.push_back(row("Líneas del pedido", f.dTipo, p.prod,
                           QStringLiteral("Cantidad %1").arg(p.qty.toString()), Date(), p.sales));
    invoices(db, f, rows);
    purchases(db, f, rows);
    for (const ExportProduct& p : storedProducts(db, f.tipo, f.nro))
        rows.push_back(row("Productos", QStringLiteral("Costo"), p.prod,
                           QStringLiteral("Reintegro %1").arg(money(p.refund)), Date(), p.cost));
    r.rows(std::move(rows), {"Seccion", "Tipo", "Numero", "Detalle", "Fecha", "Importe"})
        .column(u("Sección"), 20, QString(), 0)
        .hidden()
        .column(QStringLiteral("Tipo"), 7, QString(), 1)
        .column(u("Número"), 15, QStringLiteral("999999999999999"), 2)
        .column(QStringLiteral("Detalle"), 30, QString(), 3)
        .column(QStringLiteral("Fecha"), 10, QStringLiteral("99/99/9999"), 4)
        .column(QStringLiteral("Importe"), 14, QStringLiteral("-99999999999.99"), 5)
        .sum()
        .group(
            {0}, [](const report::Row& v) { return v[0].str(); },
            [](const report::Row& v) { return QStringLiteral("Total %1").arg(v[0].str()); })
        .noGrandTotal();
    return r;
}

// wcexpreportes: type, number.
void issueExportReport(Args& a) {
    if (!Context::instance().hasDb()) return;
    Folder f;
    if (!reportedFolder(a.empty() ? QString() : a[0].str(), a.size() > 1 ? int(a[1].toInt()) : 0,
                        &f))
        return;
    static OutputChoice kept;
    issueReport(u(kTitle), true, kept, [&f] { return exportReport(db(), f); });
}

}  // namespace

void registerExportReport() {
    Registry::instance().add(QStringLiteral("wcexpreportes"), issueExportReport,
                             QStringLiteral("WCExpReportes"));
}

}  // namespace vuk::folders

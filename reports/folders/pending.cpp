// The pending folders, now (rcarpend) and as they stood at a date
// (rcarpenh), and the folders closed in a period (pcarcerr).

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "values/mask.h"
#include "reports/folders/common.h"
#include "reports/folders/parts.h"

namespace vuk::folderreports {

namespace {

QString select(const QString& where, const QString& order) {
    return QStringLiteral("SELECT ") + folderColumns(QStringLiteral("F")) +
           QStringLiteral(" FROM [FOLDER] F WITH (NOLOCK)") + folderJoins(QStringLiteral("F")) +
           QStringLiteral(" WHERE ") + typeCondition(QStringLiteral("F")) + where +
           QStringLiteral(" ORDER BY ") + order;
}

// A count per type and in all.
void countByType(Report& r) {
    r.group(
         {0}, [](const report::Row& v) { return QStringLiteral("Tipo %1").arg(v[0].str()); },
         [](const report::Row& v) { return QStringLiteral("Carpetas %1").arg(v[0].str()); })
        .grandTotal(QStringLiteral("Total de Carpetas"));
}

// The folder as the heading of its document's lines, which follow the
// folder's columns in each row.
void linesUnderFolders(Report& r) {
    folderReportColumns(r, {"inicio", "cierre", "documento"}, true);
    r.column(QStringLiteral("Producto"), 15, QStringLiteral("999999999999999"), kFolderColumns)
        .column(u("Descripción"), 40, QString(), kFolderColumns + 1)
        .column(QStringLiteral("Cantidad"), 14, QStringLiteral("-999,999,999.9999"),
                kFolderColumns + 2)
        .column(QStringLiteral("Precio"), 15, QStringLiteral("-99,999,999.99999"),
                kFolderColumns + 3)
        .column(QStringLiteral("Importe"), 15, QStringLiteral("-999,999,999.99"),
                kFolderColumns + 4);
    r.group({0, 1},
            [](const report::Row& v) {
                return QStringLiteral("%1 %2 %3  Inicio %4  Cierre %5  %6 %7")
                    .arg(v[0].str(), QString::number(v[1].toInt()), v[2].str().trimmed(),
                         formatDate(v[3].date()), formatDate(v[4].date()), v[5].str(), v[6].str())
                    .trimmed();
            })
        .headerOnly()
        .noGrandTotal();
}

// rcarpend: type, then file, format, destination. The folders below status
// 2 in type and number order.
void pendingNow(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 4) return;
    Output out;
    if (!outputOf(a, TailForm::FileFormatDest, &out)) return;
    const QString type = a[0].str();
    Report r(QStringLiteral("Carpetas Pendientes"));
    r.param(typeLine(type));
    streamRows(r, QStringLiteral("rcarpend_rows"),
               select(QStringLiteral(" AND (F.[CarpStat] < 2)"),
                      QStringLiteral("F.[CarpTipo], F.[CarpNro]")),
               typeRuns(type, Blank::ImportAndExport));
    folderReportColumns(r, {"contar", "estado", "inicio", "documento", "deposito", "embarque-exp"});
    countByType(r);
    r.run(out);
}

// rcarpenh: type, date, "S" to include the folders without a closing, then
// file, format, destination. The folders started on or before the date that
// were not closed on it: closed after it, or (with "S") not closed at all. A
// folder closed with no date recorded was closed before every date.
void pendingAt(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 6) return;
    Output out;
    if (!outputOf(a, TailForm::FileFormatDest, &out)) return;
    const QString type = a[0].str();
    const Date at = a[1].date();
    const bool open = a[2].str().trimmed().toUpper() == QLatin1String("S");
    Report r(QStringLiteral("Carpetas Pendientes a la Fecha"));
    r.param(typeLine(type))
        .param(QStringLiteral("A la fecha"), formatDate(at))
        .param(open ? u("Incluye las carpetas sin cierre") : u("Sin las carpetas sin cierre"));
    // Below this status a folder is open: 2 takes them in, -99 none.
    const Runs runs =
        typeRuns(type, Blank::ImportAndExport, {Value(at), Value(at), Value(open ? 2 : -99)});
    streamRows(r, QStringLiteral("rcarpenh_rows"),
               select(QStringLiteral(" AND (F.[CarpFch1] <= ?) AND (((F.[CarpStat] = 2) AND "
                                     "(F.[CarpFchCie] > ?)) OR ((F.[CarpStat] < 2) AND "
                                     "(F.[CarpStat] < ?)))"),
                      QStringLiteral("F.[CarpTipo], F.[CarpNro]")),
               runs);
    folderReportColumns(
        r, {"contar", "estado", "inicio", "documento", "deposito", "embarque-exp", "cierre"});
    countByType(r);
    r.run(out);
}

// pcarcerr: start, end, type, "S" for the lines of each folder's linked
// document, then file, format, destination. Status 2 with the closing day in
// the period, in type and closing-day order.
void closed(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 7) return;
    Output out;
    if (!outputOf(a, TailForm::FileFormatDest, &out)) return;
    const Date from = a[0].date(), to = a[1].date();
    const QString type = a[2].str();
    const bool lines = a[3].str().trimmed().toUpper() == QLatin1String("S");
    Report r(QStringLiteral("Carpetas Cerradas"));
    r.param(typeLine(type)).param(u("Período"), periodText(from, to));
    const Runs runs = typeRuns(type, Blank::ImportAndExport, {Value(from), Value(upperBound(to))});
    const QString sql =
        select(QStringLiteral(" AND (F.[CarpFchCie] >= ?) AND (F.[CarpFchCie] <= ?) AND "
                              "(F.[CarpStat] = 2)"),
               QStringLiteral("F.[CarpTipo], F.[CarpFchCie], F.[CarpNro]"));
    if (!lines) {
        streamRows(r, QStringLiteral("pcarcerr_rows"), sql, runs);
        folderReportColumns(r, {"contar", "inicio", "cierre", "documento"});
        countByType(r);
        r.run(out);
        return;
    }
    // Each folder heads the lines of its linked document: the purchase
    // order's for an import folder, the sales order's for any other.
    streamRows(r, QStringLiteral("pcarcerr_rows"), sql, runs,
               [](const report::Row& f, std::vector<report::Row>& shown) {
                   const QString dTipo = f[FDTipo].str();
                   const int dNro = int(f[FDNro].toInt());
                   std::vector<DocLine> got;
                   if (dNro != 0)
                       got = isImport(f[FTipo].str())
                                 ? purchaseLines(db(), dTipo, dNro, int(f[FDCuent].toInt()))
                                 : salesLines(db(), dTipo, dNro);
                   if (got.empty()) {
                       // The folder still heads a line of its own.
                       report::Row x = f;
                       x.insert(x.end(), {blank(), Value(Text(40, u("(sin líneas)"))), blank(),
                                          blank(), blank()});
                       shown.push_back(std::move(x));
                   }
                   for (const DocLine& l : got) {
                       report::Row x = f;
                       x.insert(x.end(), {Value(l.prod), Value(Text(40, l.desc)), Value(l.qty),
                                          Value(l.price), Value(l.amount)});
                       shown.push_back(std::move(x));
                   }
               });
    linesUnderFolders(r);
    r.run(out);
}

}  // namespace

void registerPending() {
    auto& reg = Registry::instance();
    reg.add(QStringLiteral("rcarpend"), pendingNow, QStringLiteral("RCarPend"));
    reg.add(QStringLiteral("rcarpenh"), pendingAt, QStringLiteral("RCarPenH"));
    reg.add(QStringLiteral("pcarcerr"), closed, QStringLiteral("PCarCerr"));
}

}  // namespace vuk::folderreports

// pvrextc, the folders of a type started in a period with their documents'
// totals, and pmovvcarpeta, the sales movements of one folder.

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "values/mask.h"
#include "reports/folders/common.h"
#include "reports/folders/parts.h"

namespace vuk::folderreports {

namespace {

const QString kMoney = QStringLiteral("-999,999,999.99");

// pvrextc: type, start, end, then destination, file, format (form 3). The
// sheet of an Excel run takes the name handed with it. A folder's sales are
// those DOCCAR gives it.
void byType(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 6) return;
    Output out;
    if (!outputOf(a, TailForm::DestFileFormat, &out)) return;
    const QString type = a[0].str();
    const Date from = a[1].date(), to = a[2].date();
    const QString title = out.kind == Output::Kind::Excel && !a[4].str().trimmed().isEmpty()
                              ? a[4].str().trimmed()
                              : QStringLiteral("Reporte por Tipo de Carpeta");
    Report r(title);
    r.param(typeLine(type)).param(u("Período"), periodText(from, to));
    const Runs runs = typeRuns(type, Blank::ImportAndExport, {Value(from), Value(upperBound(to))});
    const QString sql = QStringLiteral("SELECT ") + folderColumns(QStringLiteral("F")) +
                        QStringLiteral(" FROM [FOLDER] F WITH (NOLOCK)") +
                        folderJoins(QStringLiteral("F")) + QStringLiteral(" WHERE ") +
                        typeCondition(QStringLiteral("F")) +
                        QStringLiteral(
                            " AND (F.[CarpFch1] >= ?) AND (F.[CarpFch1] <= ?) ORDER "
                            "BY F.[CarpTipo], F.[CarpFch1], F.[CarpNro]");
    // One line per currency of the folder's documents; one with no currency
    // when it has none.
    streamRows(r, QStringLiteral("pvrextc_rows"), sql, runs,
               [](const report::Row& f, std::vector<report::Row>& shown) {
                   std::map<int, std::pair<Num, Num>> by;
                   for (const FolderDoc& d : folderSales(db(), f, Date(9999, 12, 31), false))
                       by[d.currency].first += d.total;
                   for (const FolderDoc& d : folderPurchases(db(), f))
                       by[d.currency].second += d.total;
                   if (by.empty()) {
                       report::Row x = f;
                       x.insert(x.end(), {blank(), blank(), blank()});
                       shown.push_back(std::move(x));
                   }
                   for (const auto& [currency, sums] : by) {
                       report::Row x = f;
                       x.insert(x.end(), {Value(currency), Value(sums.first.rounded(2)),
                                          Value(sums.second.rounded(2))});
                       shown.push_back(std::move(x));
                   }
               });
    folderReportColumns(r, {"estado", "inicio", "embarque", "cierre", "documento"});
    r.column(QStringLiteral("Mon"), 3, QStringLiteral("99"), kFolderColumns)
        .column(QStringLiteral("Ventas"), 15, kMoney, kFolderColumns + 1)
        .column(QStringLiteral("Compras"), 15, kMoney, kFolderColumns + 2)
        .noGrandTotal();
    r.run(out);
}

// pmovvcarpeta: as-at date, type, number, then file, format, destination.
void salesMovements(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 6) return;
    const Date upTo = a[0].date();
    const QString type = a[1].str();
    const int number = int(a[2].toInt());
    auto& st = db().prepare(QStringLiteral("pmovvcarpeta_folder"),
                            QStringLiteral("SELECT ") + folderColumns(QStringLiteral("F")) +
                                QStringLiteral(" FROM [FOLDER] F WITH (NOLOCK)") +
                                folderJoins(QStringLiteral("F")) +
                                QStringLiteral(" WHERE (F.[CarpTipo] = ?) AND (F.[CarpNro] = ?)"));
    st.bind(0, Value(Text(4, type))).bind(1, Value(number));
    const int found = st.fetchFirst();
    report::Row f;
    if (found == data::kRow) {
        f.resize(size_t(st.columnCount()));
        for (int c = 0; c < st.columnCount(); ++c) f[size_t(c)] = st.value(c);
    }
    const QString error = st.lastError();
    st.close();
    if (found != data::kRow) {
        services().error(
            found == data::kNoMoreRows
                ? QStringLiteral("No existe la carpeta %1 %2").arg(type.trimmed()).arg(number)
                : error);
        return;
    }
    Output out;
    if (!outputOf(a, TailForm::FileFormatDest, &out)) return;
    std::vector<report::Row> rows;
    std::map<int, Num> running;
    for (const FolderDoc& d : folderSales(db(), f, upTo)) {
        Num& sum = running[d.currency];
        sum += d.total;
        rows.push_back({Value(d.day), Value(Text(7, d.tip)), Value(Num(d.nro)),
                        Value(Text(30, d.name)), Value(d.currency), Value(d.total),
                        Value(d.pending), Value(sum.rounded(2))});
    }
    Report r(QStringLiteral("Movimientos de Ventas de la Carpeta"));
    r.param(QStringLiteral("Carpeta"),
            QStringLiteral("%1 %2 %3").arg(type.trimmed()).arg(number).arg(f[FDes].str()))
        .param(QStringLiteral("Estado"), statusOf(f))
        .param(QStringLiteral("A la fecha"), formatDate(upTo));
    r.rows(std::move(rows))
        .column(QStringLiteral("Fecha"), 10, QStringLiteral("99/99/9999"), 0)
        .column(QStringLiteral("Tipo"), 7, QString(), 1)
        .column(u("Número"), 9, QStringLiteral("999999999"), 2)
        .column(QStringLiteral("Cliente"), 30, QString(), 3)
        .column(QStringLiteral("Mon"), 3, QStringLiteral("99"), 4)
        .column(QStringLiteral("Total"), 15, kMoney, 5)
        .column(QStringLiteral("Pendiente"), 15, kMoney, 6)
        .column(QStringLiteral("Acumulado"), 15, kMoney, 7)
        .noGrandTotal();
    r.run(out);
}

}  // namespace

void registerByType() {
    auto& reg = Registry::instance();
    reg.add(QStringLiteral("pvrextc"), byType, QStringLiteral("PVReXTC"));
    reg.add(QStringLiteral("pmovvcarpeta"), salesMovements, QStringLiteral("PMovVCarpeta"));
}

}  // namespace vuk::folderreports

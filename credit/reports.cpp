// The credit-control reports: pending credits by area, documents by type
// (of one customer, or by collector) and collection control by branch.

#include "credit/parts.h"
#include "data/database.h"
#include "documents/lookups.h"
#include "documents/totals.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/services.h"
#include "framework/output/report.h"

namespace vuk::credit {

using documents::AccountSide;

QString periodText(const Date& from, const Date& to) {
    const auto day = [](const Date& d) { return d.qdate().toString(QStringLiteral("dd/MM/yyyy")); };
    return QStringLiteral("%1 a %2").arg(from.isEmpty() ? QStringLiteral("el inicio") : day(from),
                                         to.isEmpty() ? QStringLiteral("el final") : day(to));
}

namespace {

// The last day a period with an empty end runs to.
Value endOf(const Date& to) {
    return Value(to.isEmpty() ? Date(9999, 12, 31) : to);
}

const char* const kAmount = "-99,999,999.99";

QString statusText(int status) {
    return status >= 0 ? u("Confirmado") : u("No Confirmado");
}

// ---------------------------------------------------------------- pvcredpend

// pvcredpend: from, to, first and last area, threshold, then file, format,
// destination.
void pendingCredits(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const Num threshold = arg(a, 4).num().rounded(2);
    Report r(u("Créditos Pendientes Clientes"));
    r.param(u("Período"), periodText(from, to))
        .param("Areas", QStringLiteral("%1 a %2").arg(arg(a, 2).toInt()).arg(arg(a, 3).toInt()))
        .param("Despreciar <", threshold.toString())
        .query(QStringLiteral("pvcredpend"),
               QStringLiteral(
                   "SELECT d.[DocuMoneda], c.[DeudArea], d.[Nro_deudor], c.[Nom_deudor], "
                   "d.[DocuTip], d.[DocuNro], d.[DocuFchEmi], d.[DocuTotal], d.[DocuPend] FROM "
                   "[DOCUME] d WITH (NOLOCK) INNER JOIN [DEUDOR] c WITH (NOLOCK) ON "
                   "c.[Nro_deudor] = d.[Nro_deudor] WHERE d.[DocuFchEmi] BETWEEN ? AND ? AND "
                   "d.[DocuStatus] >= 0 AND %1 AND d.[DocuPend] >= ? AND d.[DocuPend] > 0 AND "
                   "c.[DeudArea] BETWEEN ? AND ? ORDER BY d.[DocuMoneda], c.[DeudArea], "
                   "d.[Nro_deudor], d.[DocuFchEmi], d.[DocuTip], d.[DocuNro] ")
                   .arg(documents::accountSideCondition(AccountSide::Credit,
                                                        QStringLiteral("d.[DocuTip]"))),
               {Value(from), endOf(to), Value(threshold), Value(int(arg(a, 2).toInt())),
                Value(int(arg(a, 3).toInt()))})
        .column("Moneda", 2, "99", "DocuMoneda")
        .hidden()
        .column("Area", 4, "9999", "DeudArea")
        .hidden()
        .column("Cliente", 6, "999999", "Nro_deudor")
        .hidden()
        .column("Nombre", 30, "", "Nom_deudor")
        .hidden()
        .column("Tipo", 7, "", "DocuTip")
        .column(u("Número"), 7, "9999999", "DocuNro")
        .column("Fecha", 10, "99/99/9999", "DocuFchEmi")
        .column("Total", 15, kAmount, "DocuTotal")
        .column("Pendiente", 15, kAmount, "DocuPend")
        .sum()
        // Amounts of different currencies never add up.
        .group({0})
        .newPage()
        .group({1})
        .group({2, 3})
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ---------------------------------------------------------------- rreporti, rrexti3

// rreporti: customer, type, from, to, destination.
void customerDocuments(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 2).date(), to = arg(a, 3).date();
    const QString tip = arg(a, 1).str().trimmed();
    Report r(u("Reporte por Tipos"));
    r.param("Cliente", QString::number(arg(a, 0).toInt()))
        .param("Tipo", tip)
        .param(u("Período"), periodText(from, to))
        .query(QStringLiteral("rreporti"),
               QStringLiteral("SELECT [DocuMoneda], [DocuFchEmi], [DocuNro], [DocuTotal], "
                              "[DocuPend], [DocuStatus] FROM [DOCUME] WITH (NOLOCK) WHERE "
                              "[Nro_deudor] = ? AND [DocuTip] = ? AND [DocuFchEmi] BETWEEN ? AND "
                              "? ORDER BY [Nro_deudor], [DocuMoneda], [DocuFchEmi], [DocuTip], "
                              "[DocuNro] "),
               {Value(int(arg(a, 0).toInt())), Value(Text(7, tip)), Value(from), endOf(to)})
        .column("Moneda", 2, "99", "DocuMoneda")
        .hidden()
        .column("Fecha", 10, "99/99/9999", "DocuFchEmi")
        .column(u("Número"), 7, "9999999", "DocuNro")
        .column("Mon", 3, "99", "DocuMoneda")
        .column("Total", 15, kAmount, "DocuTotal")
        .sum()
        .column("Pendiente", 15, kAmount, "DocuPend")
        .sum()
        .column("Estado", 13, "",
                [](const report::Row& row) { return Value(statusText(int(row[5].toInt()))); })
        .group({0})
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::Dest));
}

QString collectorName(int code) {
    for (const auto& [c, name] : collectorChoices())
        if (c == code) return u(name).trimmed();
    return QString::number(code);
}

// rrexti3: first and last type, from, to, collector (0 every customer),
// then destination, file, format.
void documentsByType(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 2).date(), to = arg(a, 3).date();
    const QString first = arg(a, 0).str().trimmed(), last = arg(a, 1).str().trimmed();
    const int collector = int(arg(a, 4).toInt());
    // One run per type stored in the range, each reading its period through
    // DOCUME_TIPFCH; the types in order keep the report's order.
    QStringList types;
    QString error;
    if (!documents::storedTypes(Context::instance().db(), first, last, true, &types, &error)) {
        services().error(error);
        return;
    }
    std::vector<std::vector<Value>> runs;
    for (const QString& tip : types)
        runs.push_back(
            {Value(Text(7, tip)), Value(from), endOf(to), Value(collector), Value(collector)});
    Report r(u("Reporte por Tipos"));
    r.param("Tipos", QStringLiteral("%1 a %2").arg(first, last))
        .param(u("Período"), periodText(from, to))
        .param("Cobrador", collectorName(collector))
        .queryRuns(QStringLiteral("rrexti3"),
                   QStringLiteral(
                       "SELECT d.[DocuTip], CASE WHEN d.[DocuStatus] >= 0 THEN 0 ELSE 1 END AS "
                       "[Estado], d.[DocuMoneda], d.[DocuFchEmi], d.[DocuNro], d.[Nro_deudor], "
                       "c.[Nom_deudor], d.[DocuTotal], d.[DocuPend] FROM [DOCUME] d WITH "
                       "(NOLOCK) INNER JOIN [DEUDOR] c WITH (NOLOCK) ON c.[Nro_deudor] = "
                       "d.[Nro_deudor] WHERE d.[DocuTip] = ? AND d.[DocuFchEmi] BETWEEN ? AND ? "
                       "AND (? = 0 OR c.[DeudCobr] = ?) ORDER BY d.[DocuTip], [Estado], "
                       "d.[DocuMoneda], d.[DocuFchEmi], d.[DocuNro] "),
                   std::move(runs))
        .column("Tipo", 7, "", "DocuTip")
        .hidden()
        .column("Estado", 13, "",
                [](const report::Row& row) {
                    return Value(row[1].toInt() == 0 ? u("Confirmado") : u("No Confirmado"));
                })
        .hidden()
        .column("Moneda", 2, "99", "DocuMoneda")
        .hidden()
        .column("Fecha", 10, "99/99/9999", "DocuFchEmi")
        .column(u("Número"), 7, "9999999", "DocuNro")
        .column("Cliente", 6, "999999", "Nro_deudor")
        .column("Nombre", 30, "", "Nom_deudor")
        .column("Total", 15, kAmount, "DocuTotal")
        .sum()
        .column("Pendiente", 15, kAmount, "DocuPend")
        .sum()
        // The type and status head their rows; only one currency adds up.
        .group({0})
        .headerOnly()
        .group({1})
        .headerOnly()
        .group({2})
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::DestFileFormat));
}

// ---------------------------------------------------------------- collection control

// rctrlcob, rctrcobd, pexctrco, pexctrcd: from, to, first and last branch,
// currency, confirmed, unconfirmed, [type,] the documents paid, then the
// destination alone (reports) or file, format, destination (exports).
void collectionControl(Args& a, bool typed, TailForm form) {
    if (!Context::instance().hasDb()) return;
    auto& db = Context::instance().db();
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const bool conf = yes(a, 5), noConf = yes(a, 6);
    const QString type = typed ? arg(a, 7).str().trimmed() : QString();
    const bool paid = yes(a, typed ? 8 : 7);
    QString status;
    if (conf && !noConf) status = QStringLiteral(" AND d.[DocuStatus] = 0");
    if (noConf && !conf) status = QStringLiteral(" AND d.[DocuStatus] IN (-1, -8)");
    if (!conf && !noConf) status = QStringLiteral(" AND 1 = 0");
    QString types;
    std::vector<Value> params{Value(from), endOf(to), Value(int(arg(a, 2).toInt())),
                              Value(int(arg(a, 3).toInt())), Value(int(arg(a, 4).toInt()))};
    if (type.isEmpty()) {
        types = QStringLiteral(
            "(d.[DocuTip] LIKE ? OR d.[DocuTip] LIKE ? OR d.[DocuTip] LIKE ? OR d.[DocuTip] LIKE "
            "? OR d.[DocuTip] LIKE ?)");
        for (const char* c : {"PAGO%", "SEÑA%", "NCRF%", "DEVO%", "CCDO%"})
            params.emplace_back(Text::of(u(c)));
    } else {
        types = QStringLiteral("d.[DocuTip] LIKE ?");
        params.emplace_back(Text::of(type + QLatin1Char('%')));
    }
    const QString name =
        QStringLiteral("rctrlcob.%1.%2%3").arg(type.isEmpty()).arg(conf).arg(noConf);
    // The branch as an expression: a range of branches (1 to 99 holds every
    // document) is never read through the branch-led order index
    // (DOCUME_PEDI) in place of the period's days (DOCUME_DIA).
    auto& main = db.prepare(
        name, QStringLiteral("SELECT d.[SucuCod], d.[DocuTip], d.[DocuFchEmi], d.[DocuNro], "
                             "d.[Nro_deudor], c.[Nom_deudor], d.[DocuTotal], d.[DocuStatus] FROM "
                             "[DOCUME] d WITH (NOLOCK) LEFT OUTER JOIN [DEUDOR] c WITH (NOLOCK) ON "
                             "c.[Nro_deudor] = d.[Nro_deudor] WHERE d.[DocuFchEmi] BETWEEN ? AND ? "
                             "AND d.[SucuCod] + 0 BETWEEN ? AND ? AND d.[DocuMoneda] = ? AND ") +
                  types + status +
                  QStringLiteral(" ORDER BY d.[SucuCod], d.[DocuTip], d.[DocuFchEmi], "
                                 "d.[DocuNro] "));
    // Each document's rows, then the documents it paid.
    struct Feed {
        data::Statement* main = nullptr;
        std::vector<Value> params;
        bool started = false;
        bool paid = false;
        std::vector<report::Row> queue;
    };
    auto feed = std::make_shared<Feed>();
    feed->main = &main;
    feed->params = params;
    feed->paid = paid;
    const auto next = [feed, &db](report::Row& row) {
        if (!feed->queue.empty()) {
            row = std::move(feed->queue.front());
            feed->queue.erase(feed->queue.begin());
            return true;
        }
        data::Statement& st = *feed->main;
        int r;
        if (!feed->started) {
            st.bindAll(feed->params);
            r = st.fetchFirst();
            feed->started = true;
        } else {
            r = st.fetchNext();
        }
        if (r != data::kRow) {
            st.close();
            return false;
        }
        const Value sucu(int(st.integer(0)));
        const QString tip = st.str(1);
        const int nro = int(st.integer(3));
        row = {sucu,
               Value(tip),
               Value(st.date(2)),
               Value(nro),
               Value(int(st.integer(4))),
               Value(st.str(5)),
               Value(st.num(6, 2)),
               Value(statusText(int(st.integer(7)))),
               Value(QString())};
        if (feed->paid) {
            auto& apl = db.prepare(
                QStringLiteral("rctrlcob.paid"),
                QStringLiteral("SELECT [DocuTip], [DocuNro], [DocuFchVto], [DocuMonto] FROM "
                               "[VENCIM] WITH (NOLOCK) WHERE [DocuAsoTip] = ? AND [DocuAsoNro] = "
                               "? AND NOT ([DocuAsoTip] = [DocuTip] AND [DocuAsoNro] = "
                               "[DocuNro]) ORDER BY [DocuAsoTip], [DocuAsoNro] "));
            apl.bindAll({Value(Text(7, tip)), Value(nro)});
            for (int k = apl.fetchFirst(); k == data::kRow; k = apl.fetchNext())
                feed->queue.push_back(
                    {sucu, Value(tip), Value(QString()), Value(QString()), Value(QString()),
                     Value(QString()), Value(QString()), Value(QString()),
                     Value(QStringLiteral("Aplicado a %1 %2 vto. %3 %4")
                               .arg(apl.str(0).trimmed())
                               .arg(apl.integer(1))
                               .arg(apl.date(2).qdate().toString(QStringLiteral("dd/MM/yyyy")),
                                    apl.num(3, 2).abs().toString()))});
            apl.close();
        }
        return true;
    };
    const auto rewind = [feed] {
        feed->main->close();
        feed->started = false;
        feed->queue.clear();
    };
    Report r(u("Control de Cobranza"));
    r.param(u("Período"), periodText(from, to))
        .param("Sucursales",
               QStringLiteral("%1 a %2").arg(arg(a, 2).toInt()).arg(arg(a, 3).toInt()))
        .param("Moneda", QString::number(arg(a, 4).toInt()))
        .param("Tipo", type.isEmpty() ? u("Todos") : type)
        .rows(next, rewind)
        .column("Sucursal", 3, "999", 0)
        .hidden()
        .column("Tipo", 7, "", 1)
        .hidden()
        .column("Fecha", 10, "99/99/9999", 2)
        .column(u("Número"), 7, "9999999", 3)
        .column("Cliente", 6, "999999", 4)
        .column("Nombre", 30, "", 5)
        .column("Total", 15, kAmount, 6)
        .sum()
        .column("Estado", 13, "", 7);
    if (paid) r.column("Detalle", 40, "", 8);
    r.group({0}).group({1});
    r.run(outputFromArgs(a, form));
}

}  // namespace

void registerReports() {
    Registry& r = Registry::instance();
    addPrograms({{"PVCredPend", pendingCredits},
                 {"RReporti", customerDocuments},
                 {"RReXTi3", documentsByType}});
    r.add(
        QStringLiteral("rctrlcob"), [](Args& a) { collectionControl(a, false, TailForm::Dest); },
        QStringLiteral("RCtrlCob"));
    r.add(
        QStringLiteral("rctrcobd"), [](Args& a) { collectionControl(a, true, TailForm::Dest); },
        QStringLiteral("RCtrCobD"));
    r.add(
        QStringLiteral("pexctrco"),
        [](Args& a) { collectionControl(a, false, TailForm::FileFormatDest); },
        QStringLiteral("PExCtrCo"));
    r.add(
        QStringLiteral("pexctrcd"),
        [](Args& a) { collectionControl(a, true, TailForm::FileFormatDest); },
        QStringLiteral("PExCtrCd"));
}

}  // namespace vuk::credit

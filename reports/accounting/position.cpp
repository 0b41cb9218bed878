// The financial position (peposfin): what is to be collected and paid per
// due date and currency; and the exchange differences of the customers'
// payments to documents in another currency (rdifcamb).

#include <climits>
#include <map>

#include "documents/lookups.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/report.h"
#include "reports/accounting/fold.h"
#include "reports/accounting/parts.h"

namespace vuk::accounting {

namespace {

const char* const kAmount = "-999,999,999.99";
const Num kZero = Num::fromRaw(0, 2);

Date orLast(const Date& d) {
    return d.isEmpty() ? Date(9999, 12, 31) : d;
}

// The confirmed sales due dates (to collect) and purchase due dates (to
// pay) of `where`, each a due date's rows summed, per currency.
QString dueDates(const QString& salesWhere, const QString& purchasesWhere, bool byDay) {
    const QString day = byDay ? QStringLiteral(", X.[Vto]") : QString();
    return QStringLiteral(
               "SELECT X.[Mon]%1, sum(X.[Cob]), sum(X.[Pag]) FROM (SELECT T1.[DocuMoneda] AS "
               "[Mon], T2.[DocuFchVto] AS [Vto], T2.[DocuMonto] AS [Cob], 0 AS [Pag] FROM "
               "[VENCIM] T2 WITH (NOLOCK) INNER JOIN [DOCUME] T1 WITH (NOLOCK) ON T1.[DocuTip] = "
               "T2.[DocuTip] AND T1.[DocuNro] = T2.[DocuNro] WHERE %2 AND T1.[DocuStatus] = 0 "
               "UNION ALL SELECT T3.[CDocuMoned], T4.[CVenFch], 0, T4.[CVenMonto] FROM [CVENCI] "
               "T4 WITH (NOLOCK) INNER JOIN [CDOCUM] T3 WITH (NOLOCK) ON T3.[CDocuTip] = "
               "T4.[CDocuTip] AND T3.[CDocuNro] = T4.[CDocuNro] AND T3.[Nro_acreed] = "
               "T4.[Nro_acreed] WHERE %3 AND T3.[CDocuStatu] = 0) X GROUP BY X.[Mon]%1 HAVING "
               "sum(X.[Cob]) <> 0 OR sum(X.[Pag]) <> 0 ORDER BY X.[Mon]%1")
        .arg(day, salesWhere, purchasesWhere);
}

// The running balance of the rows handed out, by currency.
struct Position {
    data::Statement* st = nullptr;
    std::map<int, std::pair<Num, Num>> opening;  // currency: to collect, to pay
    std::map<int, std::pair<Num, Num>>::const_iterator nextOpening;
    int status = 0;
    int currency = -1;
    Num balance = kZero;
    std::vector<Value> params;

    void start() {
        st->bindAll(params);
        status = st->fetchFirst();
        nextOpening = opening.begin();
        currency = -1;
    }
    // One row: currency, due date, to collect, to pay, difference, balance.
    bool next(report::Row& row) {
        const bool haveRow = status == data::kRow;
        const int m = haveRow ? int(st->integer(0)) : INT_MAX;
        if (nextOpening != opening.end() && nextOpening->first <= m) {
            const auto& [mon, v] = *nextOpening++;
            currency = mon;
            balance = v.first - v.second;
            row = {Value(mon),     Value(Text(14, QStringLiteral("Saldo Inicial"))),
                   Value(v.first), Value(v.second),
                   Value(balance), Value(balance)};
            return true;
        }
        if (!haveRow) {
            if (status != data::kFailed) st->close();
            return false;
        }
        if (m != currency) {
            currency = m;
            balance = kZero;
        }
        const Num in = st->num(2, 2), out = st->num(3, 2);
        balance += in - out;
        row = {Value(m),        Value(Text(14, dayText(st->date(1)))),
               Value(in),       Value(out),
               Value(in - out), Value(balance)};
        status = st->fetchNext();
        return true;
    }
};

// Vafech, HFch, opening balance ("S"), then file, format, destination.
void position(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const bool opening = arg(a, 2).str().trimmed().toUpper() == QLatin1String("S");
    const Output out = outputFromArgs(a, TailForm::FileFormatDest);
    if (!outputUsable(out)) return;
    auto pos = std::make_shared<Position>();
    if (opening && !from.isEmpty()) {
        auto& st = db.prepare(QStringLiteral("peposfin.opening"),
                              dueDates(QStringLiteral("T2.[DocuFchVto] < ?"),
                                       QStringLiteral("T4.[CVenFch] < ?"), false));
        st.bindAll({Value(from), Value(from)});
        int s = st.fetchFirst();
        for (; s == data::kRow; s = st.fetchNext())
            pos->opening[int(st.integer(0))] = {st.num(1, 2), st.num(2, 2)};
        const QString error = s == data::kFailed ? st.lastError() : QString();
        st.close();
        if (!error.isEmpty()) return services().error(error);
    }
    pos->st = &db.prepare(QStringLiteral("peposfin"),
                          dueDates(QStringLiteral("T2.[DocuFchVto] BETWEEN ? AND ?"),
                                   QStringLiteral("T4.[CVenFch] BETWEEN ? AND ?"), true));
    pos->st->setFetchSize(1000).setReadsToEnd();
    pos->params = {Value(from), Value(orLast(to)), Value(from), Value(orLast(to))};
    Report r(QString::fromUtf8("Posición Financiera"));
    r.param(QString::fromUtf8("Período"), periodText(from, to));
    if (opening) r.param(QStringLiteral("Incluye saldo inicial"));
    r.rows([pos](report::Row& row) { return pos->next(row); }, [pos] { pos->start(); })
        .column("Moneda", 6, "99", 0)
        .hidden()
        .column("Vencimiento", 14, "", 1)
        .column("A Cobrar", 15, kAmount, 2)
        .sum()
        .column("A Pagar", 15, kAmount, 3)
        .sum()
        .column("Diferencia", 15, kAmount, 4)
        .sum()
        .column("Saldo", 15, kAmount, 5);
    byCurrency(r, 0);
    pos->start();
    r.run(out);
    if (pos->status == data::kFailed) services().error(pos->st->lastError());
}

// rdifcamb: from, to, first and last customer, destination. Every
// application in the period of a payment or credit note to a document in
// another currency than pesos, valued at the two days' rates.
void exchangeDifferences(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const int first = int(arg(a, 2).toInt()), last = int(arg(a, 3).toInt());
    const Output out = outputFromArgs(a, TailForm::Dest);
    if (!outputUsable(out)) return;
    data::Statement& st = db.prepare(
        QStringLiteral("rdifcamb"),
        QStringLiteral(
            "SELECT T1.[Nro_deudor], T4.[Nom_deudor], T1.[DocuTip], T1.[DocuNro], "
            "T1.[DocuFchEmi], T1.[DocuMoneda], T2.[DocuAsoTip], T2.[DocuAsoNro], T3.[DocuFchEmi], "
            "sum(T2.[DocuMonto]) FROM [VENCIM] T2 WITH (NOLOCK) INNER JOIN [DOCUME] T1 WITH "
            "(NOLOCK) ON T1.[DocuTip] = T2.[DocuTip] AND T1.[DocuNro] = T2.[DocuNro] INNER JOIN "
            "[DOCUME] T3 WITH (NOLOCK) ON T3.[DocuTip] = T2.[DocuAsoTip] AND T3.[DocuNro] = "
            "T2.[DocuAsoNro] LEFT JOIN [DEUDOR] T4 WITH (NOLOCK) ON T4.[Nro_deudor] = "
            "T1.[Nro_deudor] WHERE T2.[DocuAsoTip] <> '' AND T1.[DocuMoneda] <> 1 AND "
            "T1.[Nro_deudor] BETWEEN ? AND ? AND T3.[DocuFchEmi] BETWEEN ? AND ? GROUP BY "
            "T1.[Nro_deudor], T4.[Nom_deudor], T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], "
            "T1.[DocuMoneda], T2.[DocuAsoTip], T2.[DocuAsoNro], T3.[DocuFchEmi] ORDER BY "
            "T1.[Nro_deudor], T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro], T3.[DocuFchEmi], "
            "T2.[DocuAsoTip], T2.[DocuAsoNro]"));
    st.setFetchSize(1000).setReadsToEnd();
    const std::vector<Value> params{Value(first), Value(last), Value(from), Value(orLast(to))};
    // Every rate the applications need, found before anything is shown.
    auto rates = std::make_shared<std::map<std::pair<int, Date>, Num>>();
    st.bindAll(params);
    int s = st.fetchFirst();
    for (; s == data::kRow; s = st.fetchNext()) {
        const int m = int(st.integer(5));
        for (const Date& day : {st.date(4), st.date(8)}) {
            if (rates->count({m, day})) continue;
            const Num r = documents::rateOn(db, m, day);
            if (r <= Num(0)) {
                st.close();
                return services().error(QStringLiteral("No hay cotización de la moneda %1 al %2")
                                            .arg(m)
                                            .arg(dayText(day)));
            }
            (*rates)[{m, day}] = r;
        }
    }
    const QString error = s == data::kFailed ? st.lastError() : QString();
    st.close();
    if (!error.isEmpty()) return services().error(error);
    auto status = std::make_shared<int>(0);
    data::Statement* p = &st;
    Report r(QStringLiteral("Diferencias de Cambio"));
    r.param(QString::fromUtf8("Período"), periodText(from, to))
        .param("Clientes", QStringLiteral("%1 a %2").arg(first).arg(last))
        .rows(
            [p, status, rates](report::Row& row) {
                if (*status != data::kRow) return false;
                const int m = int(p->integer(5));
                const Num applied = -p->num(9, 2);
                const Num docRate = rates->at({m, p->date(4)});
                const Num payRate = rates->at({m, p->date(8)});
                row = {Value(int(p->integer(0))),
                       Value(p->str(1)),
                       Value(p->str(2)),
                       Value(int(p->integer(3))),
                       Value(p->date(4)),
                       Value(p->str(6)),
                       Value(int(p->integer(7))),
                       Value(p->date(8)),
                       Value(m),
                       Value(applied),
                       Value(docRate),
                       Value(payRate),
                       Value((applied * (payRate - docRate)).rounded(2))};
                *status = p->fetchNext();
                if (*status != data::kRow) p->close();
                return true;
            },
            [p, status, params] {
                p->bindAll(params);
                *status = p->fetchFirst();
            })
        .column("Cliente", 7, "999999", 0)
        .hidden()
        .column("Nombre", 30, "", 1)
        .hidden()
        .column("Tipo", 7, "", 2)
        .column(QString::fromUtf8("Número"), 8, "9999999", 3)
        .column("Fecha", 10, "", 4)
        .column("Pago", 7, "", 5)
        .column(QString::fromUtf8("Número"), 8, "9999999", 6)
        .column("Fecha", 10, "", 7)
        .column("Mon.", 4, "99", 8)
        .column("Aplicado", 15, kAmount, 9)
        .column("Cotiz. Doc.", 11, "99,999.999", 10)
        .column("Cotiz. Pago", 11, "99,999.999", 11)
        .column("Diferencia", 15, kAmount, 12)
        .sum()
        .group(
            {0},
            [](const report::Row& v) {
                return QStringLiteral("Cliente %1 %2").arg(v[0].str(), v[1].str().trimmed());
            },
            [](const report::Row& v) {
                return QStringLiteral("Total Cliente %1").arg(v[0].str());
            });
    p->bindAll(params);
    *status = p->fetchFirst();
    r.run(out);
    if (*status == data::kFailed) services().error(p->lastError());
}

}  // namespace

void registerPositionReports() {
    Registry& r = Registry::instance();
    r.add(QStringLiteral("peposfin"), position, QStringLiteral("PEPosFin"));
    r.add(QStringLiteral("rdifcamb"), exchangeDifferences, QStringLiteral("RDifCamb"));
}

}  // namespace vuk::accounting

#include "collections/dues.h"

#include "values/mask.h"

namespace vuk::collections {

using data::kHeld;
using data::kRow;

namespace {

// A due date's own row names no associated document, or its document
// itself; any other row is an application to it: stored negative with the
// type 'APL' by the sales operations and the collection orders, positive
// with the due type applied to by the renegotiation, so what it paid is its
// amount without the sign.
QString own(const QString& a) {
    return QStringLiteral(
               "((%1[DocuAsoTip] = '') OR ((%1[DocuAsoTip] = %1[DocuTip]) AND "
               "(%1[DocuAsoNro] = %1[DocuNro])))")
        .arg(a);
}

QString applied(const QString& a) {
    return QStringLiteral("CASE WHEN %2 THEN 0 ELSE abs(%1[DocuMonto]) END").arg(a, own(a));
}

QString ownAmount(const QString& a) {
    return QStringLiteral("CASE WHEN %2 THEN %1[DocuMonto] ELSE 0 END").arg(a, own(a));
}

// Customer and last due date, with or without the currency.
QString openDuesText(bool oneCurrency) {
    const QString t2 = QStringLiteral("T2.");
    return QStringLiteral(
               "SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], T1.[DocuMoneda], "
               "T3.[Simbolo_mo], T1.[DocuAfcTip], T1.[DocuAfcNro], T1.[DocuComent], "
               "T2.[DocuFchVto], max(CASE WHEN %1 THEN T2.[VencTipo] ELSE '' END) AS [VencTipo], "
               "sum(%2) AS [VencPropio], sum(%3) AS [VencAplic] "
               "FROM [DOCUME] T1 WITH (NOLOCK) "
               "INNER JOIN [VENCIM] T2 WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND "
               "T2.[DocuNro] = T1.[DocuNro] "
               "LEFT JOIN [MONEDA] T3 WITH (NOLOCK) ON T3.[Cod_moneda] = T1.[DocuMoneda] "
               "WHERE (T1.[Nro_deudor] = ?) AND %4(T1.[DocuStatus] >= 0) AND "
               "(T2.[DocuFchVto] <= ?) "
               "GROUP BY T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], T1.[DocuMoneda], "
               "T3.[Simbolo_mo], T1.[DocuAfcTip], T1.[DocuAfcNro], T1.[DocuComent], "
               "T2.[DocuFchVto] "
               "HAVING sum(%2) - sum(%3) > 0 "
               "ORDER BY T2.[DocuFchVto], T1.[DocuTip], T1.[DocuNro] ")
        .arg(own(t2), ownAmount(t2), applied(t2),
             oneCurrency ? QStringLiteral("(T1.[DocuMoneda] = ?) AND ") : QString());
}

Value tv(const QString& tip) {
    return Value(Text(7, tip.trimmed()));
}

// The oldest open due date of the customer's confirmed documents: before a
// date in any currency, or on or before it in every currency but one.
// Grouped on the due date's key alone, so the engine hands back one date and
// never the customer's whole account. Asked for the first group in date
// order instead, the engine walks every customer's due dates by date. The
// other currencies as two ranges, so only their documents are read.
QString oldestOpenText(bool otherCurrencies) {
    const QString t2 = QStringLiteral("T2.");
    return QStringLiteral(
               "SELECT min(T4.[DocuFchVto]) FROM (SELECT T2.[DocuFchVto] AS [DocuFchVto] "
               "FROM [DOCUME] T1 WITH (NOLOCK) "
               "INNER JOIN [VENCIM] T2 WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND "
               "T2.[DocuNro] = T1.[DocuNro] "
               "WHERE (T1.[Nro_deudor] = ?) AND %3(T1.[DocuStatus] >= 0) AND "
               "(T2.[DocuFchVto] %4 ?) "
               "GROUP BY T2.[DocuTip], T2.[DocuNro], T2.[DocuFchVto] "
               "HAVING sum(%1) - sum(%2) > 0) T4 ")
        .arg(ownAmount(t2), applied(t2),
             otherCurrencies
                 ? QStringLiteral("((T1.[DocuMoneda] < ?) OR (T1.[DocuMoneda] > ?)) AND ")
                 : QString(),
             otherCurrencies ? QStringLiteral("<=") : QStringLiteral("<"));
}

std::optional<Date> oldestOpen(data::Statement& st, const std::vector<Value>& values,
                               QString* error) {
    st.bindAll(values);
    std::optional<Date> oldest;
    const int r = st.fetchFirst();
    if (r == kRow && !st.isNull(0)) oldest = st.date(0);
    if (r == data::kFailed && error) *error = st.lastError();
    st.close();
    return oldest;
}

// What the list read while a reload shares its reads: the first open due
// date of one currency up to a date, so the question that follows for the
// customer's oldest overdue one asks the engine only about the others.
struct SharedRead {
    const data::Database* db = nullptr;  // while shared
    bool listed = false;
    int deudor = 0;
    int moneda = 0;
    Date until;
    std::optional<Date> first;
};

SharedRead& shared() {
    static SharedRead s;
    return s;
}

// Block reads of an account, read to their end: planned for all their rows,
// not for the first (which walks every customer's due dates in the order of
// the due dates' index to find one customer's).
constexpr int kAccountBlock = 5000;

}  // namespace

const char* const kOpenDuesName = "pvcarga_dues";

QString openDuesSql() {
    return openDuesText(true);
}

std::vector<OpenDue> openDueDates(data::Database& db, int deudor, int moneda, const Date& until,
                                  QString* error) {
    std::vector<OpenDue> out;
    data::Statement& st =
        moneda != 0 ? db.prepare(QString::fromLatin1(kOpenDuesName), openDuesText(true))
                    : db.prepare(QStringLiteral("collections_dues_all"), openDuesText(false));
    if (moneda != 0)
        st.bindAll({Value(deudor), Value(moneda), Value(until)});
    else
        st.bindAll({Value(deudor), Value(until)});
    st.setFetchSize(kAccountBlock).setReadsToEnd();
    int r = st.fetchFirst();
    for (; r == kRow; r = st.fetchNext()) {
        OpenDue d;
        d.tip = st.str(0);
        d.nro = int(st.integer(1));
        d.emi = st.date(2);
        d.moneda = int(st.integer(3));
        d.symbol = st.str(4);
        d.afcTip = st.str(5);
        d.afcNro = int(st.integer(6));
        d.coment = st.str(7);
        d.due = st.date(8);
        d.dueType = st.text(9, 3).padded();
        d.own = st.num(10, 2);
        d.applied = st.num(11, 2);
        out.push_back(std::move(d));
    }
    if (r == data::kFailed && error) *error = st.lastError();
    st.close();
    SharedRead& s = shared();
    if (s.db == &db && moneda != 0 && r == data::kNoMoreRows) {
        s.listed = true;
        s.deudor = deudor;
        s.moneda = moneda;
        s.until = until;
        s.first = out.empty() ? std::nullopt : std::optional<Date>(out.front().due);
    }
    return out;
}

void shareDueReads(data::Database& db) {
    shared() = SharedRead();
    shared().db = &db;
}

void endSharedDueReads() {
    shared() = SharedRead{};
}

std::optional<Date> oldestOpenDueBefore(data::Database& db, int deudor, const Date& before,
                                        QString* error) {
    SharedRead& s = shared();
    if (s.db == &db && s.listed && s.deudor == deudor && s.until >= before.addDays(-1)) {
        s.listed = false;
        // Another currency counts only before the list's first due date.
        Date last = before.addDays(-1);
        const bool listedOverdue = s.first && *s.first <= last;
        if (listedOverdue) last = s.first->addDays(-1);
        const std::optional<Date> other = oldestOpenDueOutside(db, deudor, s.moneda, last, error);
        return other ? other : listedOverdue ? s.first : std::nullopt;
    }
    auto& st = db.prepare(QStringLiteral("collections_oldest_open"), oldestOpenText(false));
    return oldestOpen(st, {Value(deudor), Value(before)}, error);
}

std::optional<Date> oldestOpenDueOutside(data::Database& db, int deudor, int moneda,
                                         const Date& last, QString* error) {
    auto& st = db.prepare(QStringLiteral("collections_oldest_open_other"), oldestOpenText(true));
    return oldestOpen(st, {Value(deudor), Value(moneda), Value(moneda), Value(last)}, error);
}

QString recheckDueDates(data::Database& db, int deudor, int moneda,
                        const std::vector<LoadedDue>& dues) {
    auto& head = db.prepare(QStringLiteral("collections_recheck_head"),
                            QStringLiteral("SELECT [Nro_deudor], [DocuMoneda], [DocuStatus] FROM "
                                           "[DOCUME] WITH (UPDLOCK) WHERE ([DocuTip] = ?) AND "
                                           "([DocuNro] = ?) "));
    auto& due = db.prepare(QStringLiteral("collections_recheck_due"),
                           QStringLiteral("SELECT sum(%1), sum(%2) FROM [VENCIM] WITH (NOLOCK) "
                                          "WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) AND "
                                          "([DocuFchVto] = ?) ")
                               .arg(ownAmount(QString()), applied(QString())));
    for (const LoadedDue& d : dues) {
        const QString changed = QStringLiteral(
                                    "el vencimiento %1 %2 del %3 cambió; renueve la "
                                    "pantalla (F5)")
                                    .arg(d.tip.trimmed())
                                    .arg(d.nro)
                                    .arg(formatDate(d.due));
        head.bind(0, tv(d.tip)).bind(1, Value(d.nro));
        const int r = head.fetchFirst();
        const bool same = r == kRow && head.integer(0) == deudor && head.integer(1) == moneda &&
                          head.integer(2) >= 0;
        head.close();
        if (r == kHeld)
            return QStringLiteral("el comprobante %1 %2 está reservado por otro puesto")
                .arg(d.tip.trimmed())
                .arg(d.nro);
        if (r != kRow && r != data::kNoMoreRows) return head.lastError();
        if (!same) return changed;
        due.bind(0, tv(d.tip)).bind(1, Value(d.nro)).bind(2, Value(d.due));
        const int f = due.fetchFirst();
        const bool open = f == kRow && !due.isNull(0) &&
                          (due.num(0, 2) - due.num(1, 2)).rounded(2) == d.pend.rounded(2);
        due.close();
        if (f == data::kFailed) return due.lastError();
        if (!open) return changed;
    }
    return {};
}

Written writeRechecked(data::Database& db, int deudor, int moneda,
                       const std::vector<LoadedDue>& dues,
                       const std::function<bool(HeldErrors&)>& write) {
    HeldErrors held;
    data::Transaction tx(db);
    if (!db.inTransaction()) return {false, db.lastError()};
    const QString changed = recheckDueDates(db, deudor, moneda, dues);
    if (!changed.isEmpty()) return {false, changed};
    if (!write(held) || held.any()) return {false, held.first()};
    if (!tx.commit()) return {false, db.lastError()};
    return {true, {}};
}

}  // namespace vuk::collections

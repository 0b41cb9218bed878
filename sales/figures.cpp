#include "sales/figures.h"

#include <QStringList>

#include "documents/lookups.h"
#include "documents/totals.h"

namespace vuk::sales::figures {

namespace {

const char* const kFinancial[] = {"DCDOT", "DCRE", "NCRF"};

QString col(const QString& alias, const char* name) {
    return alias.isEmpty() ? QStringLiteral("[%1]").arg(QLatin1String(name))
                           : QStringLiteral("%1.[%2]").arg(alias, QLatin1String(name));
}

// The financial types as stored, seven characters each.
QString financialList() {
    QStringList out;
    for (const char* t : kFinancial)
        out << QLatin1Char('\'') + documents::type7(QString::fromLatin1(t)) + QLatin1Char('\'');
    return out.join(QStringLiteral(", "));
}

// The electronic sales documents by their CFE kind: the e-Ticket, the
// e-Factura and the export e-Factura with their debit and credit notes and
// their contingency forms. A type of these kinds counts whatever it begins
// with: the day's report to the tax authority counts them all.
const char* const kCfeSales =
    "101, 102, 103, 111, 112, 113, 121, 122, 123, 201, 202, 203, "
    "211, 212, 213, 221, 222, 223";
const char* const kCfeReturns = "102, 112, 122, 202, 212, 222";
const char* const kCfeInvoices = "101, 111, 121, 201, 211, 221";

QString electronic(const QString& alias, const char* kinds) {
    return QStringLiteral(
               "%1 IN (SELECT CFT.[DocuTip] FROM [CFETDO] CFT WITH (NOLOCK) WHERE "
               "CFT.[CTdoTipo] IN (%2))")
        .arg(col(alias, "DocuTip"), QLatin1String(kinds));
}

bool blank(const Date& d) {
    return !d.isValid() || d.isEmpty();
}

}  // namespace

bool isFinancial(const QString& tip) {
    const QString t = documents::type7(tip).trimmed();
    for (const char* f : kFinancial)
        if (t == QLatin1String(f)) return true;
    return false;
}

int sign(const QString& tip, Financial f) {
    if (f == Financial::Without && isFinancial(tip)) return 0;
    if (documents::beginsWith(tip, {"FC", "DC"})) return 1;
    if (documents::beginsWith(tip, {"NC"})) return -1;
    return 0;
}

QString counted(const QString& alias, Financial f) {
    const QString tip = col(alias, "DocuTip");
    QString c =
        QStringLiteral("(%1 >= 0 AND (%2 LIKE 'FC%' OR %2 LIKE 'DC%' OR %2 LIKE 'NC%' OR %3)")
            .arg(col(alias, "DocuStatus"), tip, electronic(alias, kCfeSales));
    if (f == Financial::Without)
        c += QStringLiteral(" AND %1 NOT IN (%2)").arg(tip, financialList());
    return c + QLatin1Char(')');
}

QString signOf(const QString& alias) {
    return QStringLiteral("(CASE WHEN %1 THEN -1 ELSE 1 END)").arg(isReturn(alias));
}

QString isReturn(const QString& alias) {
    return QStringLiteral("(%1 LIKE 'NC%' OR %2)")
        .arg(col(alias, "DocuTip"), electronic(alias, kCfeReturns));
}

QString isInvoice(const QString& alias) {
    return QStringLiteral("(%1 LIKE 'FC%' OR %2)")
        .arg(col(alias, "DocuTip"), electronic(alias, kCfeInvoices));
}

std::pair<Date, Date> bounds(const Date& from, const Date& to) {
    return {blank(from) ? Date::empty() : from, blank(to) ? Date(9999, 12, 31) : to};
}

QString missingRate(int moneda, const Date& day) {
    return QStringLiteral("No hay cotización de la moneda %1 al %2")
        .arg(moneda)
        .arg(day.qdate().toString(QStringLiteral("dd/MM/yyyy")));
}

std::optional<Num> convert(data::Database& db, const Num& amount, int from, int to, const Date& day,
                           QString* error) {
    if (from == to) return amount.rounded(2);
    auto rate = [&](int moneda) -> std::optional<Num> {
        if (moneda == 1) return Num(1);
        const Num r = documents::rateOn(db, moneda, day);
        if (r.sign() <= 0) {
            if (error) *error = missingRate(moneda, day);
            return std::nullopt;
        }
        return r;
    };
    const auto rf = rate(from);
    if (!rf) return std::nullopt;
    const auto rt = rate(to);
    if (!rt) return std::nullopt;
    return Num::divide(amount * *rf, *rt, 2);
}

int salesDepot(data::Database& db, int branch) {
    auto& st = db.prepare(QStringLiteral("figures_depot"),
                          QStringLiteral("SELECT [Cod_deposi] FROM [SISUC] WITH (NOLOCK) WHERE "
                                         "([Global] = 0) AND ([SisCod] = 'VEN') AND ([SucuCod] = "
                                         "?) "));
    st.bind(0, Value(branch));
    int depot = 0;
    if (st.fetchFirst() == data::kRow) depot = int(st.integer(0));
    st.close();
    return depot;
}

bool inRange(int code, int first, int last) {
    if (code == 0) return first <= 1;
    return code >= first && code <= last;
}

QString rangeCondition(const QString& column) {
    return QStringLiteral("((%1 >= ? AND %1 <= ?) OR (%1 = 0 AND ? <= 1))").arg(column);
}

}  // namespace vuk::sales::figures

#include "data/database.h"
#include "data/keyread.h"
#include "framework/core/context.h"
#include "reports/sales/parts.h"

namespace vuk::reports::sales {

QString periodText(const Date& from, const Date& to) {
    const auto shown = [](const Date& d, const char* blank) {
        return d.isEmpty() || !d.isValid() ? u(blank)
                                           : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    return QStringLiteral("%1 a %2").arg(shown(from, "el inicio"), shown(to, "el final"));
}

// Asked for every group of a report: kept while the report runs.
QString currencyName(int moneda) {
    if (!Context::instance().hasDb()) return QString::number(moneda);
    static data::KeyRead read(
        QStringLiteral("sales_reports_moneda"),
        data::KeySql::table(QStringLiteral("MONEDA"), {QStringLiteral("Cod_moneda")},
                            {QStringLiteral("Nom_moneda")}));
    const data::Row* row = read.find(db(), Value(moneda));
    return row ? QStringLiteral("%1 %2").arg(moneda).arg(row->front().str())
               : QString::number(moneda);
}

QString rangeText(int first, int last) {
    return QStringLiteral("%1 a %2").arg(first).arg(last);
}

QString nameOf(const char* statement, const char* sql, int code) {
    if (!Context::instance().hasDb()) return QString();
    auto& st = db().prepare(u(statement), u(sql));
    st.bind(0, Value(code));
    QString name;
    if (st.fetchFirst() == data::kRow) name = st.str(0).trimmed();
    st.close();
    return name;
}

namespace {

// A name by its code, asked for every group of a report: kept while the
// report runs.
QString named(data::KeyRead& read, int code) {
    if (!Context::instance().hasDb()) return QString();
    const data::Row* row = read.find(db(), Value(code));
    return row ? row->front().str() : QString();
}

}  // namespace

QString branchName(int code) {
    static data::KeyRead read(
        QStringLiteral("sales_reports_sucu"),
        data::KeySql::table(QStringLiteral("SUCU"), {QStringLiteral("SucuCod")},
                            {QStringLiteral("SucuNom")}));
    return named(read, code);
}

QString depotName(int code) {
    static data::KeyRead read(
        QStringLiteral("sales_reports_depo"),
        data::KeySql::table(QStringLiteral("DEPOSI"), {QStringLiteral("Cod_deposi")},
                            {QStringLiteral("Des_deposi")}));
    return named(read, code);
}

void groupByCurrency(Report& r, int column) {
    r.group(
        {column},
        [column](const report::Row& v) { return u("Moneda: ") + currencyName(v[column].toInt()); },
        [column](const report::Row& v) {
            return u("Total Moneda ") + currencyName(v[column].toInt());
        });
    r.noGrandTotal();
}

void checkCurrency(ui::ParamDef& d, const char* message) {
    d.check(
        [](ui::DialogScreen& s) {
            const int m = int(s[QStringLiteral("Mon")].toInt());
            return m < 1 || m > 2;
        },
        u(message));
}

}  // namespace vuk::reports::sales

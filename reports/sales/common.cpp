#include "data/database.h"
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

QString currencyName(int moneda) {
    if (!Context::instance().hasDb()) return QString::number(moneda);
    auto& st = db().prepare(QStringLiteral("sales_reports_moneda"),
                            QStringLiteral("SELECT [Nom_moneda] FROM [MONEDA] WITH (NOLOCK) WHERE "
                                           "([Cod_moneda] = ?) "));
    st.bind(0, Value(moneda));
    QString name = QString::number(moneda);
    if (st.fetchFirst() == data::kRow)
        name = QStringLiteral("%1 %2").arg(moneda).arg(st.str(0).trimmed());
    st.close();
    return name;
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

QString branchName(int code) {
    return nameOf("sales_reports_sucu",
                  "SELECT [SucuNom] FROM [SUCU] WITH (NOLOCK) WHERE ([SucuCod] = ?) ", code);
}

QString depotName(int code) {
    return nameOf("sales_reports_depo",
                  "SELECT [Des_deposi] FROM [DEPOSI] WITH (NOLOCK) WHERE ([Cod_deposi] = ?) ",
                  code);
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

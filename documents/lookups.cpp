#include "documents/lookups.h"

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/docform.h"

namespace vuk::documents {

Num rateOn(data::Database& db, int moneda, const Date& day) {
    auto& st = db.prepare(QStringLiteral("documents_cotiza"),
                          QStringLiteral("SELECT [CotValor] FROM [COTIZA] WITH (NOLOCK) WHERE "
                                         "([Cod_moneda] = ?) AND ([CotFecha] <= ?) ORDER BY "
                                         "[Cod_moneda], [CotFecha] DESC"));
    st.setRowLimit(1);
    st.bind(0, Value(moneda)).bind(1, Value(day));
    Num rate;
    if (st.fetchFirst() == data::kRow) rate = st.num(0, 4);  // as COTIZA keeps it
    st.close();
    return rate;
}

bool storedTypes(data::Database& db, const QString& low, const QString& high, bool highIncluded,
                 QStringList* out, QString* error) {
    const QString upTo = highIncluded ? QStringLiteral("<=") : QStringLiteral("<");
    const auto seek = [&](const char* from) {
        return QStringLiteral(
                   "SELECT TOP 1 [DocuTip] FROM [DOCUME] WITH (NOLOCK) WHERE ([DocuTip] "
                   "%1 ?) AND ([DocuTip] %2 ?) ORDER BY [DocuTip] ")
            .arg(QLatin1String(from), upTo);
    };
    auto& first =
        db.prepare(QStringLiteral("documents_first_type%1").arg(highIncluded), seek(">="));
    auto& next = db.prepare(QStringLiteral("documents_next_type%1").arg(highIncluded), seek(">"));
    const Value last(Text(7, high));
    data::Statement* st = &first;
    Value from(Text(7, low));
    for (;;) {
        st->bindAll({from, last});
        const int r = st->fetchFirst();
        const QString tip = r == data::kRow ? st->str(0) : QString();
        st->close();
        if (r == data::kFailed) {
            if (error) *error = st->lastError();
            return false;
        }
        if (r != data::kRow) return true;
        *out << tip;
        from = Value(Text(7, tip));
        st = &next;
    }
}

QString systemPrinter(data::Database& db, const QString& system, int branch) {
    auto& s =
        db.prepare(QStringLiteral("documents_sisuc"),
                   QStringLiteral("SELECT i.[ImprComCap] FROM [SISUC] s WITH (NOLOCK) "
                                  "JOIN [IMPRES] i WITH (NOLOCK) ON i.[ImprCod] = s.[ImprCod] "
                                  "WHERE (s.[Global] = 0) AND (s.[SisCod] = ?) AND "
                                  "(s.[SucuCod] = ?) "));
    s.bind(0, Value(Text(3, system))).bind(1, Value(branch));
    QString name;
    if (s.fetchFirst() == data::kRow) name = s.str(0);
    s.close();
    return name;
}

void printOnSystemPrinter(const docform::Form& f, const QString& system, const QString& area) {
    const int branch = Context::instance().session().branch;
    const QString name = systemPrinter(db(), system, branch);
    if (name.isEmpty()) {
        services().messageBox(QStringLiteral("No hay impresora de %1 asignada a la sucursal %2: se "
                                             "imprime en la impresora predeterminada")
                                  .arg(area)
                                  .arg(branch),
                              f.docTitle(), kMsgInfo);
    }
    docform::issue(f, Output::toPrinter(name));
}

}  // namespace vuk::documents

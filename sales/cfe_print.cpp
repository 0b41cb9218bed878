// pgete2, the DGI code of a document type, and what the printed CFE shows
// of the authority's data: the kind's name, the security code, the QR text.

#include "sales/cfe_print.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include "data/database.h"
#include "data/schema.h"
#include "framework/context.h"
#include "framework/registry.h"
#include "framework/services.h"
#include "sales/dgi.h"
#include "sales/entry.h"
#include "sales/parts.h"

namespace vuk::cfe {

bool isDgiCode(int c) {
    switch (c) {
        case 101:
        case 102:
        case 103:
        case 111:
        case 112:
        case 113:
        case 121:
        case 122:
        case 123:
        case 124:
        case 181:
        case 182:
        case 201:
        case 202:
        case 203:
        case 211:
        case 212:
        case 213:
        case 221:
        case 222:
        case 223:
        case 224:
        case 281:
        case 282:
            return true;
        default:
            return false;
    }
}

QString typeName(int c) {
    if (!isDgiCode(c)) return {};
    const int base = c >= 200 ? c - 100 : c;
    QString name;
    switch (base) {
        case 101:
            name = QStringLiteral("e-Ticket");
            break;
        case 102:
            name = QStringLiteral("Nota de Crédito de e-Ticket");
            break;
        case 103:
            name = QStringLiteral("Nota de Débito de e-Ticket");
            break;
        case 111:
            name = QStringLiteral("e-Factura");
            break;
        case 112:
            name = QStringLiteral("Nota de Crédito de e-Factura");
            break;
        case 113:
            name = QStringLiteral("Nota de Débito de e-Factura");
            break;
        case 121:
            name = QStringLiteral("e-Factura de Exportación");
            break;
        case 122:
            name = QStringLiteral("Nota de Crédito de e-Factura de Exportación");
            break;
        case 123:
            name = QStringLiteral("Nota de Débito de e-Factura de Exportación");
            break;
        case 124:
            name = QStringLiteral("e-Remito de Exportación");
            break;
        case 181:
            name = QStringLiteral("e-Remito");
            break;
        case 182:
            name = QStringLiteral("e-Resguardo");
            break;
    }
    return c >= 200 ? name + QStringLiteral(" (Contingencia)") : name;
}

QString securityCode(const QByteArray& signedCfe) {
    static const QRegularExpression digest(
        QStringLiteral("<(?:[A-Za-z0-9_]+:)?DigestValue>\\s*([^<\\s]+)"));
    const auto m = digest.match(QString::fromUtf8(signedCfe));
    return m.hasMatch() ? m.captured(1).left(6) : QString();
}

QString verificationUrl() {
    const QByteArray e = qgetenv("VUK_CFE_QR_URL");
    if (!e.isEmpty()) return QString::fromUtf8(e).trimmed();
    QSettings st(QStringLiteral("VUK"), QStringLiteral("vuk"));
    return st.value(QStringLiteral("cfe/verificationUrl")).toString().trimmed();
}

QString qrPayload(const QString& url, const QString& ruc, int type, const QString& series,
                  int number, const Num& total, const Date& issued, const QString& code) {
    const QString base = url.trimmed();
    if (base.isEmpty()) return {};
    const QString sep = base.endsWith(QLatin1Char('?')) ? QString() : QStringLiteral("?");
    return base + sep +
           QStringList{ruc.trimmed(),
                       QString::number(type),
                       series.trimmed(),
                       QString::number(number),
                       total.rounded(2).toString(),
                       issued.qdate().toString(QStringLiteral("dd/MM/yyyy")),
                       code.trimmed()}
               .join(QLatin1Char(','));
}

}  // namespace vuk::cfe

namespace vuk::sales {

namespace {

Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

// The installation's table of its electronic types; a paper type (fifth
// character blank) and a type not in the table are 0.
int dgiCodeOf(const QString& type) {
    const QString tip = docs::type7(type);
    if (!docs::isElectronic(tip) || !Context::instance().hasDb()) return 0;
    auto& st = db().prepare(QStringLiteral("cfep_cfetdo"),
                            QStringLiteral("SELECT [CTdoTipo] FROM [CFETDO] WITH (NOLOCK) "
                                           "WHERE ([DocuTip] = ?) "));
    st.bind(0, Value(Text(7, tip)));
    int code = 0;
    if (st.fetchFirst() == data::kRow) code = int(st.integer(0));
    st.close();
    return cfe::isDgiCode(code) ? code : 0;
}

// pgete2: type, DGI code.
void getDgiCode(Args& a) {
    if (a.size() < 2) return;
    a[1] = Value(dgiCodeOf(arg(a, 0).text().padded()));
}

// The e-Resguardo type that the print rule names; the other electronic
// types are the installation's own and go in the same table.
void seedCfeTypes(data::Database& d) {
    auto& st = d.prepare(QStringLiteral("cfep_seed_cfetdo"),
                         QStringLiteral("INSERT INTO [CFETDO] ([DocuTip], [CTdoTipo]) "
                                        "VALUES (?, ?)"));
    st.bindAll({Value(Text(7, u"ERESG")), Value(182)});
    st.execute();
}

}  // namespace

void registerCfePrint() {
    Registry& r = Registry::instance();
    r.add(QStringLiteral("pgete2"), getDgiCode, QStringLiteral("PGetE2"));
    data::Catalogue::instance().addSeed(QStringLiteral("cfe_types"), seedCfeTypes);
}

}  // namespace vuk::sales

// pgete2, the DGI code of a document type; rimpcfe, rimpcfe2 and rimpcfe4,
// the printed representation of an electronic document: issuer, the CFE's
// kind, series and number, the receiver, the lines, the totals by VAT rate,
// the CAE range, the security code and the QR of the authority's check.

#include "sales/cfe_print.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/docform.h"
#include "sales/dgi.h"
#include "sales/document.h"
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
    // Set but blank, in the environment or the settings, turns the QR off.
    if (qEnvironmentVariableIsSet("VUK_CFE_QR_URL"))
        return QString::fromUtf8(qgetenv("VUK_CFE_QR_URL")).trimmed();
    QSettings st(QStringLiteral("VUK"), QStringLiteral("vuk"));
    return st.value(QStringLiteral("cfe/verificationUrl"), QString::fromLatin1(kVerificationUrl))
        .toString()
        .trimmed();
}

QString qrPayload(const QString& url, const QString& ruc, int type, const QString& series,
                  int number, const Num& total, const Date& issued, const QString& code) {
    const QString base = url.trimmed();
    if (base.isEmpty()) return {};
    const QString sep = base.endsWith(QLatin1Char('?')) ? QString() : QStringLiteral("?");
    // Each value percent-encoded: the security code is base64, whose "+"
    // and "/" a reader of the query would take for a blank and a path.
    QStringList values;
    for (const QString& v : {ruc.trimmed(), QString::number(type), series.trimmed(),
                             QString::number(number), total.rounded(2).toString(),
                             issued.qdate().toString(QStringLiteral("dd/MM/yyyy")), code.trimmed()})
        values << QString::fromLatin1(QUrl::toPercentEncoding(v));
    return base + sep + values.join(QLatin1Char(','));
}

}  // namespace vuk::cfe

namespace vuk::sales {

namespace {

using docform::Align;
using docform::Style;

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

enum class Variant { Standard, Export, Withholding };

struct PrintLine {
    QString code, name;
    Num qty, price, bonus, rate, amount;
};

struct Printed {
    // The document.
    QString tip;
    int nro = 0;
    Date issued;
    int currency = 1;
    Num total, dto1, dto2;
    QString comment;
    QString afcTip;
    int afcNro = 0;
    std::vector<PrintLine> lines;
    docs::Totals totals;
    Num exchangeRate;
    // The issuer and the receiver.
    QString ruc, issuerName, issuerAddress, issuerCity, issuerDept;
    int customer = 0;
    QString customerName, customerDoc, customerAddress;
    // The CFE, when signed.
    bool hasCfe = false;
    int type = 0;
    QString series;
    int number = 0;
    QString caeId;
    int from = 0, to = 0;
    Date expiry;
    QString code;
};

QString money(const Num& n) {
    return n.rounded(2).toString();
}

QString dmy(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The currency's ISO code, or its number when it has none.
QString isoCurrency(int code) {
    const QString iso = dgi::isoCurrency(code);
    return iso.isEmpty() ? QString::number(code) : iso;
}

// The security code of a CFE signed before it was kept in CFEDOC: from the
// signed file in the exchange directory.
QString codeFromFile(const QString& file) {
    const QString dir = dgi::config().exchangeDir;
    if (dir.isEmpty() || file.trimmed().isEmpty()) return {};
    // The name was written by the sending programs; a path in it is refused.
    if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))) return {};
    QFile f(QDir(dir).filePath(file.trimmed()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return cfe::securityCode(f.readAll());
}

bool gather(data::Database& d, const QString& tip, int nro, Printed* p) {
    p->tip = tip.trimmed();
    p->nro = nro;
    docs::Stored h;
    if (docs::readStored(d, tip, nro, docs::Lock::None, &h) != data::kRow) return false;
    p->issued = h.emi;
    p->customer = h.deudor;
    p->currency = h.moneda;
    p->total = h.total;
    p->dto1 = h.dto1;
    p->dto2 = h.dto2;
    p->comment = h.coment;
    p->afcTip = h.afcTip;
    p->afcNro = h.afcNro;
    const std::vector<docs::StoredLine> lines = docs::storedLines(d, tip, nro);
    for (const docs::StoredLine& sl : lines) {
        PrintLine l;
        l.code = sl.line.prod.toString();
        l.qty = sl.line.qty;
        l.price = sl.line.price;
        l.rate = sl.line.rate;
        l.bonus = sl.line.bonus;
        l.name = sl.name;
        l.amount = Num::multiply(l.qty, l.price, 2) - l.bonus;
        p->lines.push_back(l);
    }
    p->totals = docs::totals(docs::linesOf(lines), p->dto1, p->dto2);
    {
        auto& st = d.prepare(QStringLiteral("cfep_cfeemi"),
                             QStringLiteral("SELECT [CEmiRuc], [CEmiRzn], [CEmiDom], [CEmiCiu], "
                                            "[CEmiDep] FROM [CFEEMI] WITH (NOLOCK) WHERE "
                                            "([CEmiCod] = 1) "));
        if (st.fetchFirst() == data::kRow) {
            p->ruc = st.str(0);
            p->issuerName = st.str(1);
            p->issuerAddress = st.str(2);
            p->issuerCity = st.str(3);
            p->issuerDept = st.str(4);
        }
        st.close();
        if (p->issuerName.isEmpty()) p->issuerName = Context::instance().session().company;
    }
    if (p->customer != 0) {
        const docs::Customer c = docs::readCustomer(d, p->customer);
        p->customerName = c.name;
        p->customerDoc = c.ruc;
        p->customerAddress = c.address;
    }
    if (p->currency != 1)  // printed as the CFE states it, at three decimals
        p->exchangeRate = docs::rateOn(d, p->currency, p->issued).rounded(3);
    if (const dgi::CfeRow row = dgi::readCfe(d, Value(Text(7, tip)), Value(nro)); row.found) {
        p->hasCfe = true;
        p->type = row.type;
        p->series = row.series;
        p->number = row.number;
        p->caeId = row.range.caeId;
        p->from = row.range.from;
        p->to = row.range.to;
        p->expiry = row.range.expiry;
        p->code = row.code.isEmpty() ? codeFromFile(row.file) : row.code;
    }
    if (p->type == 0) p->type = dgiCodeOf(tip);
    return true;
}

docform::Form cfeForm(const Printed& p, Variant v) {
    docform::Form f;
    const QString kind = cfe::typeName(p.type).isEmpty()
                             ? QStringLiteral("Comprobante %1").arg(p.tip)
                             : cfe::typeName(p.type);
    const QString number = p.hasCfe ? QStringLiteral("Serie %1 Nro. %2")
                                          .arg(p.series.trimmed())
                                          .arg(p.number, 7, 10, QLatin1Char('0'))
                                    : QStringLiteral("%1 %2").arg(p.tip).arg(p.nro);
    f.title(QStringLiteral("%1 %2").arg(kind, number));

    // The issuer, and the box of the CFE's identity.
    f.text(10, 10, 110, 7, p.issuerName, Style(13, true));
    f.text(10, 18, 110, 5, QStringLiteral("RUC %1").arg(p.ruc));
    f.text(10, 23, 110, 5, p.issuerAddress);
    f.text(10, 28, 110, 5,
           p.issuerDept.isEmpty() || p.issuerDept == p.issuerCity
               ? p.issuerCity
               : QStringLiteral("%1 - %2").arg(p.issuerCity, p.issuerDept));
    f.box(125, 8, 75, 36, 0.4);
    const Style centered(10, false, Align::Center);
    f.text(127, 10, 71, 5, QStringLiteral("RUC EMISOR %1").arg(p.ruc), centered);
    f.text(127, 16, 71, 7, kind, Style(11, true, Align::Center));
    f.text(127, 24, 71, 5, number, Style(10, true, Align::Center));
    f.text(127, 30, 71, 5, QStringLiteral("Fecha %1").arg(dmy(p.issued)), centered);
    QString currency = QStringLiteral("Moneda %1").arg(isoCurrency(p.currency));
    if (p.exchangeRate != Num(0))
        currency += QStringLiteral("  T/C %1").arg(p.exchangeRate.rounded(3).toString());
    f.text(127, 36, 71, 5, currency, centered);

    // The receiver.
    f.box(10, 48, 190, 20);
    if (p.customer == 0 || p.customerName.isEmpty()) {
        f.text(12, 50, 186, 5, QStringLiteral("Consumidor Final"), Style(9, true));
    } else {
        QString doc = p.customerDoc;
        doc.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const QString label = v == Variant::Export ? QStringLiteral("Documento")
                              : doc.size() == 12   ? QStringLiteral("RUT COMPRADOR")
                                                   : QStringLiteral("C.I.");
        f.text(12, 50, 186, 5, QStringLiteral("%1 %2").arg(label, doc), Style(9, true));
        f.text(12, 55, 186, 5,
               QStringLiteral("%1 (Cliente %2)").arg(p.customerName).arg(p.customer));
        f.text(12, 60, 186, 5, p.customerAddress);
    }

    // The lines.
    auto& t = f.table(10, 72, 190, 140);
    const Style cells(8);
    t.bodyStyle(cells);
    if (v == Variant::Withholding) {
        t.column(QStringLiteral("Código"), 25)
            .column(QStringLiteral("Concepto"), 75)
            .column(QStringLiteral("Tasa %"), 20, Align::Right)
            .column(QStringLiteral("Monto sujeto"), 35, Align::Right)
            .column(QStringLiteral("Retenido"), 35, Align::Right);
        for (const PrintLine& l : p.lines)
            t.row({l.code, l.name, l.rate.rounded(2).toString(), money(l.amount),
                   money(Num::divide(Num::multiply(l.amount, l.rate, 6), Num(100), 2))});
    } else {
        t.column(QStringLiteral("Código"), 22)
            .column(QStringLiteral("Descripción"), 68)
            .column(QStringLiteral("Cantidad"), 20, Align::Right)
            .column(QStringLiteral("Precio"), 24, Align::Right)
            .column(QStringLiteral("IVA %"), 14, Align::Right)
            .column(QStringLiteral("Bonif."), 18, Align::Right)
            .column(QStringLiteral("Importe"), 24, Align::Right);
        for (const PrintLine& l : p.lines)
            t.row({l.code, l.name, l.qty.rounded(3).toString(), l.price.rounded(2).toString(),
                   l.rate.rounded(2).toString(), money(l.bonus), money(l.amount)});
    }

    // Totals, below the lines.
    double y = 4;
    const Style right(9, false, Align::Right);
    const Style rightBold(10, true, Align::Right);
    const auto total = [&](const QString& label, const QString& value, const Style& s) {
        f.text(110, y, 60, 5, label, right).after();
        f.text(170, y, 30, 5, value, s).after();
        y += 5;
    };
    // The total the CFE states: what was withheld, on an e-Resguardo.
    Num stated = p.totals.total;
    if (v == Variant::Withholding) {
        Num withheld = Num::fromRaw(0, 2);
        for (const PrintLine& l : p.lines)
            withheld += Num::divide(Num::multiply(l.amount, l.rate, 6), Num(100), 2);
        stated = withheld;
        total(QStringLiteral("Total retenido %1").arg(isoCurrency(p.currency)), money(withheld),
              rightBold);
    } else {
        if (p.dto1 != Num(0) || p.dto2 != Num(0)) {
            QString d = QStringLiteral("Descuentos del documento");
            if (p.dto1 != Num(0)) d += QStringLiteral(" %1%").arg(p.dto1.rounded(2).toString());
            if (p.dto2 != Num(0)) d += QStringLiteral(" %1%").arg(p.dto2.rounded(2).toString());
            f.text(10, y, 95, 5, d).after();
        }
        for (const auto& [rate, r] : p.totals.byRate) {
            if (rate == Num(0)) {
                total(v == Variant::Export ? QStringLiteral("Exportación y asimiladas")
                                           : QStringLiteral("Exento de IVA"),
                      money(r.base), right);
                continue;
            }
            total(QStringLiteral("Neto IVA %1%").arg(rate.rounded(2).toString()), money(r.base),
                  right);
            total(QStringLiteral("IVA %1%").arg(rate.rounded(2).toString()), money(r.vat), right);
        }
        total(QStringLiteral("TOTAL %1").arg(isoCurrency(p.currency)), money(p.totals.total),
              rightBold);
    }
    if (v == Variant::Export) {
        f.text(10, y + 2, 100, 5, QStringLiteral("Cláusula de venta: FOB")).after();
        f.text(10, y + 7, 100, 5, QStringLiteral("Vía de transporte: Marítimo")).after();
        f.text(10, y + 12, 190, 5,
               QStringLiteral("Exportación exenta de IVA; importes en %1")
                   .arg(isoCurrency(p.currency)))
            .after();
    }
    // A note names the document it corrects.
    if (!p.afcTip.isEmpty() && p.afcNro != 0)
        f.text(10, y + 24, 190, 5, QStringLiteral("Referencia: %1 %2").arg(p.afcTip).arg(p.afcNro))
            .after();
    if (!p.comment.isEmpty()) {
        Style italic;
        italic.italic = true;
        f.text(10, y + 18, 190, 5, p.comment, italic).after();
    }

    // The authority's block, at the foot of the last page.
    f.line(10, 230, 200, 230).last();
    if (!p.hasCfe) {
        f.text(10, 240, 190, 10, QStringLiteral("Comprobante no firmado"),
               Style(16, true, Align::Center))
            .last();
        return f;
    }
    const QString url = cfe::verificationUrl();
    const QString payload =
        cfe::qrPayload(url, p.ruc, p.type, p.series, p.number, stated, p.issued, p.code);
    const double x = payload.isEmpty() ? 10 : 48;
    if (!payload.isEmpty()) f.qr(10, 233, 34, payload).last();
    f.text(x, 234, 150, 5, QStringLiteral("CAE Nro. %1").arg(p.caeId), Style(9, true)).last();
    f.text(x, 239, 150, 5,
           QStringLiteral("Rango autorizado: Serie %1 del %2 al %3")
               .arg(p.series.trimmed())
               .arg(p.from)
               .arg(p.to))
        .last();
    f.text(x, 244, 150, 5, QStringLiteral("Fecha de vencimiento %1").arg(dmy(p.expiry))).last();
    f.text(x, 249, 150, 5, QStringLiteral("Código de seguridad: %1").arg(p.code), Style(9, true))
        .last();
    if (!url.isEmpty())
        f.text(x, 256, 150, 5,
               QStringLiteral("Puede verificar comprobante en %1")
                   .arg(url.endsWith(QLatin1Char('?')) ? url.chopped(1) : url))
            .last();
    f.text(150, 285, 50, 5, QStringLiteral("Página {page} de {pages}"), right);
    return f;
}

// rimpcfe (type, number [, copies, destination]), rimpcfe2 and rimpcfe4
// (type, number): the destination is the preview unless given.
void printCfe(Args& a, Variant v) {
    if (!Context::instance().hasDb()) return;
    const QString tip = arg(a, 0).str();
    const int nro = int(arg(a, 1).toInt());
    Printed p;
    if (!gather(db(), tip, nro, &p)) {
        services().error(QStringLiteral("No existe el Comprobante %1 %2").arg(tip).arg(nro));
        return;
    }
    const QString dest = a.size() > 3 ? a[3].str() : QString();
    docform::issue(cfeForm(p, v), dest.isEmpty() ? QStringLiteral("SCR") : dest);
}

}  // namespace

QByteArray printedCfePdf(data::Database& d, const QString& tip, int nro, QString* error) {
    Printed p;
    if (!gather(d, tip, nro, &p)) {
        if (error) *error = QStringLiteral("No existe el Comprobante %1 %2").arg(tip).arg(nro);
        return {};
    }
    // The print rule's choice among the three forms.
    Variant v = Variant::Standard;
    if (p.type == 121 || p.type == 122 || p.type == 123 || p.type == 124 || p.type == 221 ||
        p.type == 224)
        v = Variant::Export;
    else if (p.tip.startsWith(QLatin1String("ER")))
        v = Variant::Withholding;
    return docform::pdf(cfeForm(p, v), error);
}

void registerCfePrint() {
    Registry& r = Registry::instance();
    r.add(QStringLiteral("pgete2"), getDgiCode, QStringLiteral("PGetE2"));
    r.add(
        QStringLiteral("rimpcfe"), [](Args& a) { printCfe(a, Variant::Standard); },
        QStringLiteral("RImpCFE"));
    r.add(
        QStringLiteral("rimpcfe2"), [](Args& a) { printCfe(a, Variant::Export); },
        QStringLiteral("RImpCFE2"));
    r.add(
        QStringLiteral("rimpcfe4"), [](Args& a) { printCfe(a, Variant::Withholding); },
        QStringLiteral("RImpCFE4"));
    data::Catalogue::instance().addSeed(QStringLiteral("cfe_types"), seedCfeTypes);
}

}  // namespace vuk::sales

#include "sales/cfe.h"

#include <QXmlStreamWriter>
#include <map>

namespace vuk::cfe {

namespace {

const Num kZero = Num::fromRaw(0, 2);
const Num kHundred = Num(100);

QString amount(const Num& n) {
    return n.rounded(2).toString();
}

QString qty(const Num& n) {
    return n.rounded(3).toString();
}

Num percentOf(const Num& base, const Num& rate) {
    return Num::divide(Num::multiply(base, rate, 6), kHundred, 2);
}

class Writer {
  public:
    explicit Writer(QByteArray* out) : w_(out) {}
    void open(const char* name) { w_.writeStartElement(QLatin1String(name)); }
    void close() { w_.writeEndElement(); }
    void el(const char* name, const QString& v) { w_.writeTextElement(QLatin1String(name), v); }
    void el(const char* name, int v) { el(name, QString::number(v)); }
    void opt(const char* name, const QString& v) {
        if (!v.trimmed().isEmpty()) el(name, v.trimmed());
    }
    void optAmount(const char* name, const Num& v) {
        if (v != kZero) el(name, amount(v));
    }
    QXmlStreamWriter& raw() { return w_; }

  private:
    QXmlStreamWriter w_;
};

void writeIdDoc(Writer& w, const Document& d, Kind k) {
    w.open("IdDoc");
    w.el("TipoCFE", d.type);
    w.el("Serie", d.series.trimmed());
    w.el("Nro", d.number);
    w.el("FchEmis", d.issued.toIso());
    switch (k) {
        case Kind::Ticket:
        case Kind::Invoice:
            w.el("FmaPago", d.payment);
            break;
        case Kind::ExportInvoice:
            w.el("FmaPago", d.payment);
            w.el("ClauVenta", QStringLiteral("FOB"));
            w.el("ViaTransp", 1);
            break;
        case Kind::Remittance:
            w.el("TipoTraslado", 1);  // a sale
            break;
        case Kind::Withholding:
            break;
    }
    w.close();
}

void writeIssuer(Writer& w, const Issuer& e) {
    w.open("Emisor");
    w.el("RUCEmisor", e.ruc.trimmed());
    w.el("RznSoc", e.name.trimmed());
    w.el("CdgDGISucur", e.branchCode);
    w.el("DomFiscal", e.address.trimmed());
    w.el("Ciudad", e.city.trimmed());
    w.el("Departamento", e.department.trimmed());
    w.close();
}

bool writeReceiver(Writer& w, const Document& d, Kind k, QString* error) {
    const Receiver& r = d.receiver;
    if (r.docType == 0) {
        if (k == Kind::Invoice || k == Kind::ExportInvoice) {
            *error = QStringLiteral("El cliente no tiene RUT para una factura electrónica");
            return false;
        }
        return true;
    }
    if (k == Kind::Invoice && r.docType != 2) {
        *error = QStringLiteral("El cliente de una e-Factura debe tener RUT");
        return false;
    }
    w.open("Receptor");
    w.el("TipoDocRecep", r.docType);
    w.el("CodPaisRecep", r.country);
    if (r.docType == 4 && r.country != QLatin1String("UY"))
        w.el("DocRecepExt", r.doc.trimmed());
    else
        w.el("DocRecep", r.doc.trimmed());
    w.el("RznSocRecep", r.name.trimmed());
    const bool addressRequired = k != Kind::Ticket && k != Kind::Withholding;
    if (addressRequired || !r.address.trimmed().isEmpty()) w.el("DirRecep", r.address.trimmed());
    // Never a guess: an unknown city or department is left out where the
    // kind allows it, and where the kind requires it says "-", as an unknown
    // address does.
    const bool cityRequired = k != Kind::Ticket && k != Kind::Withholding;
    const bool departmentRequired = k == Kind::ExportInvoice;
    const QString unknown = QStringLiteral("-");
    if (cityRequired || !r.city.trimmed().isEmpty())
        w.el("CiudadRecep", r.city.trimmed().isEmpty() ? unknown : r.city.trimmed());
    if (departmentRequired || !r.department.trimmed().isEmpty())
        w.el("DeptoRecep", r.department.trimmed().isEmpty() ? unknown : r.department.trimmed());
    if (k == Kind::ExportInvoice || k == Kind::Ticket) w.el("PaisRecep", r.countryName);
    w.close();
    return true;
}

void writeTotals(Writer& w, const Document& d, Kind k, const Totals& t) {
    w.open("Totales");
    if (k == Kind::Remittance) {
        w.el("CantLinDet", t.lines);
        w.close();
        return;
    }
    w.el("TpoMoneda", d.currency);
    if (d.exchangeRate) w.el("TpoCambio", d.exchangeRate->rounded(3).toString());
    if (k == Kind::Withholding) {
        w.el("MntTotRetenido", amount(t.total));
        w.el("CantLinDet", t.lines);
        for (const Line& l : d.lines) {
            w.open("RetencPercep");
            w.el("CodRet", l.code.trimmed());
            w.el("ValRetPerc", amount(percentOf(lineAmount(l), l.vatRate)));
            w.close();
        }
        w.close();
        return;
    }
    if (k == Kind::ExportInvoice) {
        w.el("MntExpoyAsim", amount(t.exports));
        w.el("MntTotal", amount(t.total));
        w.el("CantLinDet", t.lines);
        w.optAmount("MontoNF", t.notInvoiced);
        w.el("MntPagar", amount(t.toPay));
        w.close();
        return;
    }
    w.optAmount("MntNoGrv", t.exempt);
    w.optAmount("MntExpoyAsim", t.exports);
    w.optAmount("MntImpuestoPerc", t.perceived);
    w.optAmount("MntIVaenSusp", t.suspended);
    w.optAmount("MntNetoIvaTasaMin", t.netMin);
    w.optAmount("MntNetoIVATasaBasica", t.netBasic);
    w.optAmount("MntNetoIVAOtra", t.netOther);
    w.el("IVATasaMin", amount(t.rateMin));
    w.el("IVATasaBasica", amount(t.rateBasic));
    w.optAmount("MntIVATasaMin", t.vatMin);
    w.optAmount("MntIVATasaBasica", t.vatBasic);
    w.optAmount("MntIVAOtra", t.vatOther);
    w.el("MntTotal", amount(t.total));
    w.el("CantLinDet", t.lines);
    w.optAmount("MontoNF", t.notInvoiced);
    w.el("MntPagar", amount(t.toPay));
    w.close();
}

// The indicators each kind admits on its lines.
bool indicatorAllowed(Kind k, int ind) {
    switch (k) {
        case Kind::ExportInvoice:
            return ind == 5 || ind == 6 || ind == 7 || ind == 10;
        case Kind::Remittance:
            return ind == 0 || ind == 8;
        case Kind::Withholding:
            return ind == 0 || ind == 9;
        case Kind::Ticket:
        case Kind::Invoice:
            return ind >= 1 && ind <= 12 && ind != 8 && ind != 9;
    }
    return false;
}

void writeItem(Writer& w, const Line& l, Kind k) {
    w.open("Item");
    w.el("NroLinDet", l.number);
    if (k == Kind::Withholding) {
        w.el("IndFact", 9);
        w.open("RetencPercep");
        w.el("CodRet", l.code.trimmed());
        w.el("Tasa", amount(l.vatRate));
        w.el("MntSujetoaRet", amount(lineAmount(l)));
        w.el("ValRetPerc", amount(percentOf(lineAmount(l), l.vatRate)));
        w.close();
        w.close();
        return;
    }
    if (!l.code.trimmed().isEmpty()) {
        w.open("CodItem");
        w.el("TpoCod", QStringLiteral("INT1"));
        w.el("Cod", l.code.trimmed());
        w.close();
    }
    if (k != Kind::Remittance || l.indFact != 0) w.el("IndFact", l.indFact);
    w.el("NomItem", l.name.trimmed().isEmpty() ? l.code.trimmed() : l.name.trimmed());
    w.el("Cantidad", qty(l.quantity));
    w.el("UniMed", QStringLiteral("N/A"));
    if (k == Kind::Remittance) {
        w.close();
        return;
    }
    w.el("PrecioUnitario", l.price.rounded(6).toString());
    if (l.discount != Num(0)) w.el("DescuentoPct", amount(l.discount));
    if (l.discount != Num(0) || l.discountAmount != Num(0))
        w.el("DescuentoMonto", amount(Num::multiply(l.quantity, l.price, 2) - lineAmount(l)));
    w.el("MontoItem", amount(lineAmount(l)));
    w.close();
}

QString percentText(const Num& p) {
    return p.rounded(2).toString() + QLatin1Char('%');
}

// One line per indicator, as an amount: the Totales are made of those very
// amounts, so the authority's sum of the items less these lines agrees with
// them to the cent.
void writeGlobalDiscounts(Writer& w, const Document& d, const Totals& t) {
    if (t.globalDiscounts.empty()) return;
    QString gloss = QStringLiteral("Descuento ");
    if (d.discount1 != Num(0)) gloss += percentText(d.discount1);
    if (d.discount1 != Num(0) && d.discount2 != Num(0)) gloss += QStringLiteral(" y ");
    if (d.discount2 != Num(0)) gloss += percentText(d.discount2);
    w.open("DscRcgGlobal");
    int nr = 0;
    for (const auto& [ind, off] : t.globalDiscounts) {
        w.open("DRG_Item");
        w.el("NroLinDR", ++nr);
        w.el("TpoMovDR", off.sign() < 0 ? QStringLiteral("R") : QStringLiteral("D"));
        w.el("TpoDR", 1);  // an amount
        w.el("GlosaDR", gloss.left(50));
        w.el("ValorDR", amount(off.abs()));
        w.el("IndFactDR", ind);
        w.close();
    }
    w.close();
}

}  // namespace

std::optional<Kind> kindOf(int t) {
    switch (t) {
        case 101:
        case 102:
        case 103:
        case 201:
        case 202:
        case 203:
            return Kind::Ticket;
        case 111:
        case 112:
        case 113:
        case 211:
        case 212:
        case 213:
            return Kind::Invoice;
        case 121:
        case 122:
        case 123:
        case 221:
        case 222:
        case 223:
            return Kind::ExportInvoice;
        case 181:
        case 281:
            return Kind::Remittance;
        case 182:
        case 282:
            return Kind::Withholding;
        default:
            return std::nullopt;
    }
}

QString elementOf(Kind k) {
    switch (k) {
        case Kind::Ticket:
            return QStringLiteral("eTck");
        case Kind::Invoice:
            return QStringLiteral("eFact");
        case Kind::ExportInvoice:
            return QStringLiteral("eFact_Exp");
        case Kind::Remittance:
            return QStringLiteral("eRem");
        case Kind::Withholding:
            return QStringLiteral("eResg");
    }
    return {};
}

Num lineAmount(const Line& l) {
    Num a = Num::multiply(l.quantity, l.price, 2);
    if (l.discount != Num(0)) {
        const Num gross = Num::multiply(l.quantity, l.price, 6);
        a = (gross - Num::divide(Num::multiply(gross, l.discount, 8), kHundred, 6)).rounded(2);
    }
    return (a - l.discountAmount.rounded(2)).rounded(2);
}

bool takesGlobalDiscounts(Kind k) {
    return k == Kind::Ticket || k == Kind::Invoice || k == Kind::ExportInvoice;
}

Totals totals(const Document& d) {
    Totals t;
    const auto k = kindOf(d.type);
    const bool discounted =
        k && takesGlobalDiscounts(*k) && (d.discount1 != Num(0) || d.discount2 != Num(0));
    const Num f1 = kHundred - d.discount1.rounded(2);
    const Num f2 = kHundred - d.discount2.rounded(2);
    // The lines of one indicator and rate are summed before the document's
    // discounts round, as the stored document's totals do per rate.
    std::map<std::pair<int, Num>, Num> sums;
    bool minSeen = false, basicSeen = false;
    for (const Line& l : d.lines) {
        const Num a = lineAmount(l);
        ++t.lines;
        switch (l.indFact) {
            case 2:
                if (!minSeen) t.rateMin = l.vatRate.rounded(2);
                minSeen = true;
                break;
            case 3:
                if (!basicSeen) t.rateBasic = l.vatRate.rounded(2);
                basicSeen = true;
                break;
            case 9:
                t.total += percentOf(a, l.vatRate);  // withheld
                continue;
            case 1:
            case 4:
            case 6:
            case 7:
            case 10:
            case 11:
            case 12:
                break;
            default:
                continue;  // free deliveries and remittance lines carry no amount
        }
        const auto key = std::make_pair(l.indFact, l.vatRate.rounded(2));
        auto it = sums.find(key);
        if (it == sums.end()) it = sums.emplace(key, kZero).first;
        it->second += a;
    }
    std::map<int, Num> off;
    for (const auto& [key, sum] : sums) {
        const auto& [ind, rate] = key;
        Num base = sum;
        if (discounted) {
            base = Num::divide(sum * f1 * f2, Num(10000), 2);
            auto o = off.find(ind);
            if (o == off.end()) o = off.emplace(ind, kZero).first;
            o->second += sum - base;
        }
        switch (ind) {
            case 1:
                t.exempt += base;
                break;
            case 2:
                t.netMin += base;
                break;
            case 3:
                t.netBasic += base;
                break;
            case 4:
                t.netOther += base;
                t.vatOther += percentOf(base, rate);
                break;
            case 6:
                t.notInvoiced += base;
                break;
            case 7:
                t.notInvoiced -= base;
                break;
            case 10:
                t.exports += base;
                break;
            case 11:
                t.perceived += base;
                break;
            case 12:
                t.suspended += base;
                break;
            default:
                break;
        }
    }
    for (const auto& [ind, amount] : off)
        if (amount != kZero) t.globalDiscounts.emplace_back(ind, amount);
    t.vatMin = percentOf(t.netMin, t.rateMin);
    t.vatBasic = percentOf(t.netBasic, t.rateBasic);
    t.total += t.exempt + t.exports + t.perceived + t.suspended + t.netMin + t.netBasic +
               t.netOther + t.vatMin + t.vatBasic + t.vatOther;
    t.toPay = t.total + t.notInvoiced;
    return t;
}

QByteArray build(const Document& d0, const Issuer& issuer, const QDateTime& signedAt,
                 QString* error) {
    QString dummy;
    if (!error) error = &dummy;
    const auto k = kindOf(d0.type);
    if (!k) {
        *error = QStringLiteral("Tipo de CFE no soportado: %1").arg(d0.type);
        return {};
    }
    Document d = d0;
    if (d.lines.empty()) {
        *error = QStringLiteral("El comprobante no tiene líneas");
        return {};
    }
    for (Line& l : d.lines) {
        if (*k == Kind::Withholding) l.indFact = 9;
        if (!indicatorAllowed(*k, l.indFact)) {
            *error = QStringLiteral("Indicador de facturación %1 no admitido en la línea %2")
                         .arg(l.indFact)
                         .arg(l.number);
            return {};
        }
    }
    const Totals t = totals(d);
    QByteArray out;
    Writer w(&out);
    w.raw().writeStartDocument(QStringLiteral("1.0"));
    w.raw().writeDefaultNamespace(QLatin1String(kNamespace));
    w.open("CFE");
    w.raw().writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    w.raw().writeStartElement(elementOf(*k));
    w.el("TmstFirma", signedAt.toOffsetFromUtc(signedAt.offsetFromUtc()).toString(Qt::ISODate));
    w.open("Encabezado");
    writeIdDoc(w, d, *k);
    writeIssuer(w, issuer);
    if (!writeReceiver(w, d, *k, error)) return {};
    writeTotals(w, d, *k, t);
    w.close();
    w.open("Detalle");
    for (const Line& l : d.lines) writeItem(w, l, *k);
    w.close();
    if (takesGlobalDiscounts(*k)) writeGlobalDiscounts(w, d, t);
    w.open("CAEData");
    w.el("CAE_ID", d.range.caeId.trimmed());
    w.el("DNro", d.range.from);
    w.el("HNro", d.range.to);
    w.el("FecVenc", d.range.expiry.toIso());
    w.close();
    w.close();  // kind
    w.close();  // CFE
    w.raw().writeEndDocument();
    return out;
}

QByteArray envelope(const Issuer& issuer, int id, const QDateTime& at,
                    const QByteArray& certificateDer, const std::vector<QByteArray>& cfes,
                    QString* error) {
    if (cfes.empty() || int(cfes.size()) > kMaxPerEnvelope) {
        if (error) *error = QStringLiteral("Un sobre lleva de 1 a 250 comprobantes");
        return {};
    }
    QByteArray head;
    {
        QXmlStreamWriter w(&head);
        w.writeStartDocument(QStringLiteral("1.0"));
        w.writeDefaultNamespace(QLatin1String(kNamespace));
        w.writeStartElement(QStringLiteral("EnvioCFE"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        w.writeStartElement(QStringLiteral("Caratula"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        w.writeTextElement(QStringLiteral("RutReceptor"), issuer.receiverRut.trimmed());
        w.writeTextElement(QStringLiteral("RUCEmisor"), issuer.ruc.trimmed());
        w.writeTextElement(QStringLiteral("Idemisor"), QString::number(id));
        w.writeTextElement(QStringLiteral("CantCFE"), QString::number(cfes.size()));
        w.writeTextElement(QStringLiteral("Fecha"), at.toString(Qt::ISODate));
        w.writeTextElement(QStringLiteral("X509Certificate"),
                           QString::fromLatin1(certificateDer.toBase64()));
        w.writeEndElement();
        // The signed CFEs go in as they are, byte for byte.
        w.writeComment(QStringLiteral("CFE"));
        w.writeEndElement();
        w.writeEndDocument();
    }
    QByteArray body;
    for (QByteArray c : cfes) {
        if (c.startsWith("<?xml")) c = c.mid(c.indexOf("?>") + 2);
        body += c.trimmed();
    }
    return head.replace("<!--CFE-->", body);
}

}  // namespace vuk::cfe

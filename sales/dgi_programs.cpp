// pzerodgi, penviacfe, psobre1 and penviacfe3: a document's CFE number from
// its CAE range, the signed CFE and its envelope, the exchange with the
// authority's service, and the mail of the signed CFE to the customer.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <map>
#include <set>

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/secrets.h"
#include "framework/core/services.h"
#include "framework/output/mail.h"
#include "sales/cfe.h"
#include "sales/cfe_print.h"
#include "sales/cfe_sign.h"
#include "sales/dgi.h"
#include "sales/dgi_transport.h"
#include "sales/document.h"
#include "sales/parts.h"

namespace vuk::dgi {

Config config() {
    QSettings st(QStringLiteral("VUK"), QStringLiteral("vuk"));
    const auto get = [&st](const char* env, const char* key) {
        const QByteArray e = qgetenv(env);
        return e.isEmpty() ? st.value(QStringLiteral("cfe/") + QLatin1String(key)).toString()
                           : QString::fromUtf8(e);
    };
    Config c;
    c.certificate = get("VUK_CFE_CERTIFICATE", "certificate").trimmed();
    // Taken out of the environment at the first read and kept for the run.
    if (std::optional<QString> pw = keptSecret("VUK_CFE_PASSWORD"); pw && !pw->isEmpty())
        c.password = *pw;
    else
        c.password = st.value(QStringLiteral("cfe/certificatePassword")).toString();
    c.endpoint = get("VUK_CFE_ENDPOINT", "endpoint").trimmed();
    c.exchangeDir = get("VUK_CFE_DIR", "exchangeDir").trimmed();
    return c;
}

CfeRow readCfe(data::Database& d, const Value& tip, const Value& nro) {
    auto& st = d.prepare(
        QStringLiteral("dgi_cfedoc"),
        QStringLiteral("SELECT [CDocTipo], [CDocSerie], [CDocNro], [CAE_ID], [CCaeDesde], "
                       "[CCaeHasta], [CCaeVto], [CDocSobre], [CDocArch], [CDocCodSeg] FROM "
                       "[CFEDOC] WITH (NOLOCK) WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) "));
    st.bind(0, tip).bind(1, nro);
    CfeRow r;
    if (st.fetchFirst() == data::kRow) {
        r.found = true;
        r.type = int(st.integer(0));
        r.series = st.str(1);
        r.number = int(st.integer(2));
        r.range.caeId = st.num(3, 0).toString();
        r.range.from = int(st.integer(4));
        r.range.to = int(st.integer(5));
        r.range.expiry = st.date(6);
        r.envelope = int(st.integer(7));
        r.file = st.str(8);
        r.code = st.str(9);
    }
    st.close();
    return r;
}

QString isoCurrency(int code) {
    switch (code) {
        case 1:
            return QStringLiteral("UYU");
        case 2:
            return QStringLiteral("USD");
        default:
            return {};
    }
}

QString stateOf(data::Database& d, const QString& tip, int nro, int statDG) {
    if (!sales::docs::isElectronic(sales::docs::type7(tip))) return {};
    auto& st = d.prepare(QStringLiteral("dgi_cause"),
                         QStringLiteral("SELECT [CDocMotivo] FROM [CFEDOC] WITH (NOLOCK) WHERE "
                                        "([DocuTip] = ?) AND ([DocuNro] = ?) "));
    st.bind(0, Value(Text(7, tip.trimmed()))).bind(1, Value(nro));
    const QString cause = st.fetchFirst() == data::kRow ? st.str(0) : QString();
    st.close();
    return stateText(statDG, statDG == kDgAccepted || statDG == kDgNotSent ? QString() : cause);
}

}  // namespace vuk::dgi

namespace vuk::sales {

namespace {

using namespace vuk::dgi;

void put(Args& a, size_t i, const Value& v) {
    if (i < a.size()) a[i] = v;
}

Value tipOf(const Args& a) {
    return Value(Text(7, arg(a, 0).str()));
}

Value nroOf(const Args& a) {
    return Value(Num(arg(a, 1).toInt()));
}

int failWith(int code, const QString& line) {
    if (!line.isEmpty()) services().error(line);
    return code;
}

// The document's stored header; false when there is none.
bool readHeader(data::Database& d, const Value& tip, const Value& nro, docs::Stored* h) {
    return docs::readStored(d, tip.str(), int(nro.toInt()), docs::Lock::None, h) == data::kRow;
}

}  // namespace

}  // namespace vuk::sales

namespace vuk::dgi {

int cfeTypeOf(data::Database& d, const QString& tip) {
    auto& st = d.prepare(QStringLiteral("dgi_cfetdo"),
                         QStringLiteral("SELECT [CTdoTipo] FROM [CFETDO] WITH (NOLOCK) "
                                        "WHERE ([DocuTip] = ?) "));
    st.bind(0, Value(Text(7, tip.trimmed())));
    int t = 0;
    const bool row = st.fetchFirst() == data::kRow;
    if (row) t = int(st.integer(0));
    st.close();
    if (row) return t;
    if (Registry::instance().has(QStringLiteral("pgete2"))) {
        Value type = Value(Text(7, tip.trimmed())), code = Value(0);
        call(QStringLiteral("pgete2"), {type, code});
        return int(code.toInt());
    }
    return 0;
}

std::vector<IssuedType> issuedTypes(data::Database& d, const Date& day) {
    std::vector<IssuedType> out;
    auto& issuer = d.prepare(QStringLiteral("dgi_issuer_ruc"),
                             QStringLiteral("SELECT [CEmiRuc] FROM [CFEEMI] WITH (NOLOCK) WHERE "
                                            "([CEmiCod] = 1) "));
    const bool issues = issuer.fetchFirst() == data::kRow && !issuer.str(0).isEmpty();
    issuer.close();
    if (!issues) return out;
    std::set<int> ranged;
    auto& ranges = d.prepare(QStringLiteral("dgi_ranges_in_force"),
                             QStringLiteral("SELECT [CCaeTipo] FROM [CFECAE] WITH (NOLOCK) WHERE "
                                            "([CCaeVto] >= ?) AND ([CCaeUlt] < [CCaeHasta]) "));
    ranges.bind(0, Value(day));
    for (int r = ranges.fetchFirst(); r == data::kRow; r = ranges.fetchNext())
        ranged.insert(int(ranges.integer(0)));
    ranges.close();
    auto& types = d.prepare(QStringLiteral("dgi_types"),
                            QStringLiteral("SELECT [DocuTip], [CTdoTipo] FROM [CFETDO] WITH "
                                           "(NOLOCK) ORDER BY [DocuTip] "));
    for (int r = types.fetchFirst(); r == data::kRow; r = types.fetchNext())
        if (ranged.count(int(types.integer(1))))
            out.push_back({types.str(0), int(types.integer(1))});
    types.close();
    return out;
}

QString stateText(int statDG, const QString& cause) {
    QString text;
    switch (statDG) {
        case kDgNotSent:
            return QStringLiteral("No enviado a DGI");
        case kDgSent:
            text = QStringLiteral("Sin respuesta de DGI");
            break;
        case kDgAccepted:
            return QStringLiteral("Aceptado por DGI");
        case kDgRejected:
            text = QStringLiteral("Rechazado por DGI");
            break;
        case kDgFailed:
            text = QStringLiteral("No se pudo generar el sobre");
            break;
        default:
            return QStringLiteral("Estado DGI %1").arg(statDG);
    }
    return cause.trimmed().isEmpty() ? text : text + QStringLiteral(": ") + cause.trimmed();
}

}  // namespace vuk::dgi

namespace vuk::sales {

namespace {

using namespace vuk::dgi;

// Draws the document's number from a valid range once; a document that has
// one keeps it. One transaction: the range row is locked while drawing.
int assignNumber(const Value& tip, const Value& nro) {
    data::Database& d = db();
    docs::Stored h;
    if (!readHeader(d, tip, nro, &h))
        return failWith(
            kNoDocument,
            QStringLiteral("No existe el Comprobante %1 %2").arg(tip.str()).arg(nro.toInt()));
    if (readCfe(d, tip, nro).found) return kOk;
    const int type = cfeTypeOf(d, tip.str());
    if (type == 0 || !cfe::kindOf(type))
        return failWith(
            kNotElectronic,
            QStringLiteral("El tipo %1 no es un comprobante electrónico").arg(tip.str()));
    data::Transaction tx(d);
    auto& range =
        d.prepare(
             QStringLiteral("dgi_cae_lock"),
             QStringLiteral("SELECT [CCaeSerie], [CCaeDesde], [CCaeHasta], [CAE_ID], [CCaeVto], "
                            "[CCaeUlt] FROM [CFECAE] WITH (UPDLOCK) WHERE ([CCaeTipo] = ?) AND "
                            "([CCaeVto] >= ?) AND ([CCaeUlt] < [CCaeHasta]) "
                            "ORDER BY [CCaeVto], [CCaeSerie], [CCaeDesde]"))
            .waitForLock();
    range.bind(0, Value(type)).bind(1, Value(Date(services().today())));
    const int status = range.fetchFirst();
    if (status != data::kRow) {
        range.close();
        return failWith(kNoRange, status == data::kHeld     ? QString::fromUtf8(data::kHeldMessage)
                                  : status == data::kFailed ? range.lastError()
                                                            : QStringLiteral("No hay rango de CAE "
                                                                             "vigente para el "
                                                                             "CFE %1")
                                                                  .arg(type));
    }
    CfeRow r;
    r.type = type;
    r.series = range.str(0);
    r.range.from = int(range.integer(1));
    r.range.to = int(range.integer(2));
    const Num caeId = range.num(3, 0);
    r.range.expiry = range.date(4);
    r.number = std::max(int(range.integer(5)) + 1, r.range.from);
    range.close();
    auto& draw = d.prepare(QStringLiteral("dgi_cae_draw"),
                           QStringLiteral("UPDATE [CFECAE] SET [CCaeUlt] = ? WHERE ([CCaeTipo] = "
                                          "?) AND ([CCaeSerie] = ?) AND ([CCaeDesde] = ?) "));
    draw.bind(0, Value(r.number))
        .bind(1, Value(type))
        .bind(2, Value(Text(2, r.series)))
        .bind(3, Value(r.range.from));
    auto& add = d.prepare(
        QStringLiteral("dgi_cfedoc_add"),
        QStringLiteral("INSERT INTO [CFEDOC] ([DocuTip], [DocuNro], [CDocTipo], [CDocSerie], "
                       "[CDocNro], [CAE_ID], [CCaeDesde], [CCaeHasta], [CCaeVto], [CDocSobre], "
                       "[CDocEstado], [CDocMotivo], [CDocArch]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, 0, '', '', '')"));
    add.bindAll({tip, nro, Value(type), Value(Text(2, r.series)), Value(r.number), Value(caeId),
                 Value(r.range.from), Value(r.range.to), Value(r.range.expiry)});
    if (draw.execute() != data::kRow || add.execute() != data::kRow || !tx.commit())
        return failWith(
            kNoRange, QStringLiteral("No se pudo asignar el número de CFE: %1").arg(d.lastError()));
    return kOk;
}

bool readIssuer(data::Database& d, cfe::Issuer* e) {
    auto& st = d.prepare(QStringLiteral("dgi_cfeemi"),
                         QStringLiteral("SELECT [CEmiRuc], [CEmiRzn], [CEmiSucDgi], [CEmiDom], "
                                        "[CEmiCiu], [CEmiDep], [CEmiRutRec] FROM [CFEEMI] WITH "
                                        "(NOLOCK) WHERE ([CEmiCod] = 1) "));
    const bool ok = st.fetchFirst() == data::kRow;
    if (ok) {
        e->ruc = st.str(0);
        e->name = st.str(1);
        e->branchCode = int(st.integer(2));
        e->address = st.str(3);
        e->city = st.str(4);
        e->department = st.str(5);
        if (!st.str(6).isEmpty()) e->receiverRut = st.str(6);
    }
    st.close();
    return ok && !e->ruc.isEmpty();
}

// The document's CFE data from DOCUME, DOCULI, DEUDOR, the product's VAT
// code (price list 1) and its DGI indicator.
bool assemble(data::Database& d, const Value& tip, const Value& nro, const docs::Stored& h,
              const CfeRow& row, cfe::Document* doc, QString* error) {
    doc->type = row.type;
    doc->series = row.series;
    doc->number = row.number;
    doc->range = row.range;
    doc->issued = h.emi;
    doc->discount1 = h.dto1;
    doc->discount2 = h.dto2;
    doc->currency = isoCurrency(h.moneda);
    if (doc->currency.isEmpty()) {
        *error = QStringLiteral("La moneda %1 no tiene código para DGI").arg(h.moneda);
        return false;
    }
    if (h.moneda != 1) {
        const Num rate = docs::rateOn(d, h.moneda, h.emi);
        if (rate <= Num(0)) {
            *error = QStringLiteral("No hay cotización de la moneda %1 al %2")
                         .arg(h.moneda)
                         .arg(h.emi.toIso());
            return false;
        }
        doc->exchangeRate = rate.rounded(3);  // the CFE's exchange rate has three decimals
    }
    if (h.deudor != 0) {
        const docs::Customer c = docs::readCustomer(d, h.deudor);
        if (c.found) {
            const QString docNo = c.taxDigits();
            cfe::Receiver& r = doc->receiver;
            r.docType = c.hasRut() ? 2 : (docNo.isEmpty() ? 0 : 3);
            r.doc = docNo;
            r.name = c.name;
            r.address = c.address.isEmpty() ? QStringLiteral("-") : c.address;
            // The customer master keeps no locality: the receiver's city and
            // department stay unknown rather than the issuer's.
        }
    }
    auto& ln = d.prepare(
        QStringLiteral("dgi_doculi"),
        QStringLiteral("SELECT T1.[DocuNroLin], T1.[Cod_prod], T1.[DocuCantid], T1.[Precio], "
                       "T1.[Por_iva], T1.[DocuBoniLi], T2.[Des_prod], T3.[Pcod_iva] FROM [DOCULI] "
                       "T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
                       "T1.[Cod_prod] LEFT JOIN [PRODPR] T3 WITH (NOLOCK) ON T3.[Cod_lista] = 1 "
                       "AND T3.[Cod_prod] = T1.[Cod_prod] WHERE (T1.[DocuTip] = ?) AND "
                       "(T1.[DocuNro] = ?) ORDER BY T1.[DocuNroLin]"));
    ln.bind(0, tip).bind(1, nro);
    std::vector<int> vatCodes;
    for (int s = ln.fetchFirst(); s == data::kRow; s = ln.fetchNext()) {
        cfe::Line l;
        l.number = int(doc->lines.size()) + 1;
        l.code = ln.num(1, 0).toString();
        l.quantity = ln.num(2, 4);
        l.price = ln.num(3, 5);
        l.vatRate = ln.num(4, 2);
        l.discountAmount = ln.num(5, 2);  // DocuBoniLi is an amount
        l.name = ln.str(6);
        vatCodes.push_back(ln.isNull(7) ? -1 : int(ln.integer(7)));
        doc->lines.push_back(l);
    }
    const bool failed = ln.status() == data::kFailed;
    if (failed) *error = ln.lastError();
    ln.close();
    if (failed) return false;
    auto& eq = d.prepare(QStringLiteral("dgi_ivas2"),
                         QStringLiteral("SELECT [IvaEqDGI] FROM [IVAS2] WITH (NOLOCK) WHERE "
                                        "([Cod_iva] = ?) ORDER BY [ItemIVA]"));
    std::map<int, int> indicator;
    for (size_t i = 0; i < doc->lines.size(); ++i) {
        const int code = vatCodes[i];
        if (!indicator.count(code)) {
            int ind = 0;
            if (code >= 0) {
                eq.bind(0, Value(code));
                if (eq.fetchFirst() == data::kRow) ind = int(eq.integer(0));
                eq.close();
            }
            indicator[code] = ind;
        }
        doc->lines[i].indFact = indicator[code];
        const auto k = cfe::kindOf(doc->type);
        if (doc->lines[i].indFact == 0 && k != cfe::Kind::Remittance &&
            k != cfe::Kind::Withholding) {
            *error = QStringLiteral("El producto %1 no tiene indicador de facturación DGI")
                         .arg(doc->lines[i].code);
            return false;
        }
    }
    return true;
}

bool setState(data::Database& d, const Value& tip, const Value& nro, int state) {
    auto& st = d.prepare(QStringLiteral("dgi_setstate"),
                         QStringLiteral("UPDATE [DOCUME] SET [DocuStatDG] = ? WHERE ([DocuTip] = "
                                        "?) AND ([DocuNro] = ?) "));
    st.bind(0, Value(state)).bind(1, tip).bind(2, nro);
    return st.execute() == data::kRow;
}

void recordCfe(data::Database& d, const Value& tip, const Value& nro, int envelope,
               const QString& state, const QString& reason, const QString& file) {
    auto& st = d.prepare(
        QStringLiteral("dgi_cfedoc_set"),
        QStringLiteral("UPDATE [CFEDOC] SET [CDocSobre] = ?, [CDocEstado] = ?, [CDocMotivo] = "
                       "?, [CDocArch] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) "));
    st.bindAll({Value(envelope), Value(Text(2, state)), Value(Text(200, reason)),
                Value(Text(200, file)), tip, nro});
    st.execute();
}

int nextEnvelope(data::Database& d) {
    data::Transaction tx(d);
    auto& rd = d.prepare(QStringLiteral("dgi_sob_lock"),
                         QStringLiteral("SELECT [CSobUlt] FROM [CFESOB] WITH (UPDLOCK) WHERE "
                                        "([CSobCod] = 1) "))
                   .waitForLock();
    const int s = rd.fetchFirst();
    if (s != data::kRow && s != data::kNoMoreRows) return 0;
    const int next = s == data::kRow ? int(rd.integer(0)) + 1 : 1;
    rd.close();
    auto& wr = d.prepare(
        s == data::kRow ? QStringLiteral("dgi_sob_upd") : QStringLiteral("dgi_sob_ins"),
        s == data::kRow
            ? QStringLiteral("UPDATE [CFESOB] SET [CSobUlt] = ? WHERE ([CSobCod] = 1) ")
            : QStringLiteral("INSERT INTO [CFESOB] ([CSobCod], [CSobUlt]) VALUES (1, ?)"));
    wr.bind(0, Value(next));
    if (wr.execute() != data::kRow || !tx.commit()) return 0;
    return next;
}

bool writeFile(const QString& path, const QByteArray& data) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
}

// Names made of the issuer's digits and the document's numbers only, so
// nothing from outside picks the path inside the exchange directory.
QString safe(const QString& s) {
    QString out = s.trimmed();
    out.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return out;
}

// The settings and the issuer's data that a send needs; `quiet` leaves the
// message to the program that reports it.
int checkSetup(data::Database& d, const Config& cfg, cfe::Certificate* cert, cfe::Issuer* issuer,
               bool quiet) {
    QString err;
    const auto stop = [quiet](int code, const QString& line) {
        return failWith(code, quiet ? QString() : line);
    };
    if (!cert->load(cfg.certificate, cfg.password, &err)) return stop(kNoCertificate, err);
    if (cfg.endpoint.isEmpty())
        return stop(kNoEndpoint, QStringLiteral("No se configuró el servicio de DGI"));
    if (cfg.exchangeDir.isEmpty() || !QDir(cfg.exchangeDir).exists())
        return stop(kNoDirectory, QStringLiteral("No se encontró Directorio EFACTUR"));
    if (!readIssuer(d, issuer))
        return stop(kNoIssuer, QStringLiteral("Faltan los datos del emisor electrónico"));
    return kOk;
}

// Generates, signs and sends the document's envelope. The guards on the
// settings and the document come first and change nothing.
int generateAndSend(const Value& tip, const Value& nro, bool regenerate) {
    if (!Context::instance().hasDb()) return kNoDocument;
    data::Database& d = db();
    const Config cfg = config();
    cfe::Certificate cert;
    cfe::Issuer issuer;
    QString err;
    if (const int r = checkSetup(d, cfg, &cert, &issuer, false); r != kOk) return r;
    docs::Stored h;
    if (!readHeader(d, tip, nro, &h))
        return failWith(
            kNoDocument,
            QStringLiteral("No existe el Comprobante %1 %2").arg(tip.str()).arg(nro.toInt()));
    CfeRow row = readCfe(d, tip, nro);
    if (!row.found && regenerate) {
        const int r = assignNumber(tip, nro);
        if (r != kOk) return r;
        row = readCfe(d, tip, nro);
    }
    if (!row.found)
        return failWith(kNoRange, QStringLiteral("El Comprobante no tiene número de CFE"));

    // From here on the document's state tells what happened.
    cfe::Document doc;
    QByteArray signedCfe, env;
    const QDateTime now = services().now();
    const int envelopeId = nextEnvelope(d);
    if (envelopeId == 0) err = QStringLiteral("No se pudo numerar el sobre");
    if (envelopeId != 0 && assemble(d, tip, nro, h, row, &doc, &err)) {
        const QByteArray xml = cfe::build(doc, issuer, now, &err);
        if (!xml.isEmpty()) signedCfe = cfe::sign(xml, cert, &err);
        if (!signedCfe.isEmpty())
            env = cfe::envelope(issuer, envelopeId, now, cert.der(), {signedCfe}, &err);
    }
    const QDir dir(cfg.exchangeDir);
    const QString base = QStringLiteral("%1_%2_%3%4")
                             .arg(safe(issuer.ruc))
                             .arg(row.type)
                             .arg(safe(row.series))
                             .arg(row.number, 7, 10, QChar('0'));
    const QString cfeName = QStringLiteral("CFE_%1.xml").arg(base);
    const QString envName = QStringLiteral("Sobre_%1_%2.xml").arg(base).arg(envelopeId);
    if (!env.isEmpty() &&
        (!writeFile(dir.filePath(cfeName), signedCfe) || !writeFile(dir.filePath(envName), env))) {
        err = QStringLiteral("No se pudo escribir en el Directorio EFACTUR");
        env.clear();
    }
    if (env.isEmpty()) {
        setState(d, tip, nro, kDgFailed);
        recordCfe(d, tip, nro, row.envelope, {}, err, row.file);
        return failWith(kBuildFailed, err);
    }
    setState(d, tip, nro, kDgSent);
    recordCfe(d, tip, nro, envelopeId, {}, {}, cfeName);
    {
        auto& st = d.prepare(QStringLiteral("dgi_cfedoc_code"),
                             QStringLiteral("UPDATE [CFEDOC] SET [CDocCodSeg] = ? WHERE "
                                            "([DocuTip] = ?) AND ([DocuNro] = ?) "));
        st.bindAll({Value(Text(6, cfe::securityCode(signedCfe))), tip, nro});
        st.execute();
    }

    // The envelope was made: a send that does not get its answer keeps why
    // with the document, which ">" sends again.
    const auto unanswered = [&] {
        recordCfe(d, tip, nro, envelopeId, {}, err, cfeName);
        return failWith(kSendFailed, err);
    };
    QByteArray answer;
    if (!post(cfg.endpoint, soapRequest(env), &answer, &err)) return unanswered();
    writeFile(dir.filePath(QStringLiteral("Respuesta_%1_%2.xml").arg(base).arg(envelopeId)),
              answer);
    Answer a;
    if (!parseAnswer(answer, &a, &err)) return unanswered();
    const bool accepted = a.state == QLatin1String("AS");
    setState(d, tip, nro, accepted ? kDgAccepted : kDgRejected);
    recordCfe(d, tip, nro, envelopeId, a.state, a.reason, cfeName);
    if (accepted) return kOk;
    return failWith(kRejected, QStringLiteral("DGI rechazó el sobre: %1").arg(a.reason));
}

// pzerodgi: type, number. Nothing is drawn while the send that follows
// could not run; penviacfe then tells why.
void zeroDgi(Args& a) {
    if (!Context::instance().hasDb()) return;
    cfe::Certificate cert;
    cfe::Issuer issuer;
    if (checkSetup(db(), config(), &cert, &issuer, true) != kOk) return;
    assignNumber(tipOf(a), nroOf(a));
}

// penviacfe and psobre1: type, number, Error.
void sendCfe(Args& a) {
    put(a, 2, Value(generateAndSend(tipOf(a), nroOf(a), false)));
}

void resendCfe(Args& a) {
    put(a, 2, Value(generateAndSend(tipOf(a), nroOf(a), true)));
}

// penviacfe3: type, number, result. Mails the signed CFE of an accepted
// document, with its PDF, to the customer's address.
int mailCfe(const Value& tip, const Value& nro) {
    if (!Context::instance().hasDb()) return kNoDocument;
    data::Database& d = db();
    docs::Stored h;
    const bool found = readHeader(d, tip, nro, &h);
    const CfeRow row = readCfe(d, tip, nro);
    if (!found || !row.found || row.file.isEmpty())
        return failWith(kNotSent, QStringLiteral("El Comprobante no tiene CFE generado"));
    const Config cfg = config();
    QFile f(QDir(cfg.exchangeDir).filePath(row.file));
    if (cfg.exchangeDir.isEmpty() || !f.open(QIODevice::ReadOnly))
        return failWith(kNoDirectory, QStringLiteral("No se encontró el CFE en el Directorio "
                                                     "EFACTUR"));
    const QByteArray signedCfe = f.readAll();
    const QString address = docs::readCustomer(d, h.deudor).mail;
    if (address.isEmpty()) return failWith(kNoAddress, QString::fromUtf8(mail::kNoAddress));
    cfe::Issuer issuer;
    readIssuer(d, &issuer);
    QString err;
    mail::Message m;
    m.to = address;
    m.subject = QStringLiteral("Comprobante electrónico %1 %2").arg(row.series).arg(row.number);
    m.body = QStringLiteral("Adjuntamos el comprobante fiscal electrónico %1 %2 de %3.")
                 .arg(row.series)
                 .arg(row.number)
                 .arg(issuer.name);
    m.attachments.push_back({row.file, QStringLiteral("application/xml"), signedCfe});
    // Laying out the PDF needs the program's fonts; a run without a GUI
    // (a batch) sends the signed CFE alone.
    // The PDF is the printed CFE, as rimpcfe shows it.
    if (QGuiApplication::instance()) {
        const QByteArray pdf = printedCfePdf(d, tip.str(), int(nro.toInt()), &err);
        if (!pdf.isEmpty())
            m.attachments.push_back(
                {QString(row.file).replace(QLatin1String(".xml"), QLatin1String(".pdf")),
                 QStringLiteral("application/pdf"), pdf});
    }
    if (!mail::send(m, &err)) return failWith(kMailFailed, err);
    return kOk;
}

void mailCfeProgram(Args& a) {
    put(a, 2, Value(mailCfe(tipOf(a), nroOf(a))));
}

}  // namespace

void registerElectronicDocuments() {
    Registry& r = Registry::instance();
    r.add("pzerodgi", zeroDgi, "PZeroDgi");
    r.add("penviacfe", sendCfe, "PEnviaCFE");
    r.add("psobre1", resendCfe, "PSobre1");
    r.add("penviacfe3", mailCfeProgram, "PEnviaCFE3");
}

}  // namespace vuk::sales

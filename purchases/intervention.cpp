// The supplier invoice control wcintcpr: an invoice typed field by field,
// each checked as it is left, compared with its purchase order, then
// recorded and printed by pccintcpr; and the look-ups it asks by name
// (pcprefes, pgetcndo, pgetsim, pvalccom, pvalocom).

#include <QDateTime>

#include "data/database.h"
#include "documents/lookups.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/docform.h"
#include "framework/output/output.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

bool haveDb() {
    return Context::instance().hasDb();
}

const char* kIntervened = "El documento ya fue intervenido";
const char* kNotConfirmable = "El comprobante no puede ser confirmado";

// The order check's messages by code; 5 is a warning.
QString orderMessage(int code) {
    switch (code) {
        case 1:
            return u("No existe la orden de compra");
        case 2:
            return u("La orden de compra es otro proveedor");
        case 3:
            return u("La orden esta satisfecha");
        case 4:
            return u("La moneda de la orden no se corresponde con la factura");
        case 5:
            return u("El total de la orden de compra es menor que lo facturado");
        case 6:
            return u("La fecha de la factura es anterior a la orden de compra");
        default:
            return {};
    }
}

// ---------------------------------------------------------------- look-ups

QString typeDescription(const QString& typed) {
    if (!haveDb()) return {};
    auto& st =
        db().prepare(u("pgetcndo_read"),
                     u("SELECT [CTipDes] FROM [CTIPDO] WITH (NOLOCK) WHERE ([CDocuTip] = ?) "));
    const QString t = typed.trimmed().toUpper();
    for (const QString& tip : {t, t.left(4), t.left(2)}) {
        if (tip.isEmpty()) continue;
        st.bindAll({Value(Text(7, tip))});
        const bool hit = st.fetchFirst() == data::kRow;
        const QString des = hit ? st.str(0) : QString();
        st.close();
        if (hit) return des;
    }
    return {};
}

QString currencySymbol(int currency) {
    if (!haveDb()) return {};
    auto& st = db().prepare(
        u("pgetsim_read"),
        u("SELECT [Simbolo_mo] FROM [MONEDA] WITH (NOLOCK) WHERE ([Cod_moneda] = ?) "));
    st.bindAll({Value(currency)});
    QString sym;
    if (st.fetchFirst() == data::kRow) sym = st.str(0);
    st.close();
    return sym;
}

struct InvoiceKey {
    QString tip;
    int nro = 0;
    int acreed = 0;
};

bool intervened(data::Database& d, const InvoiceKey& k) {
    auto& st = d.prepare(u("pvalccom_intervencion"),
                         u("SELECT [CDocuNro] FROM [CINTCP] WITH (NOLOCK) WHERE ([CDocuTip] = ?) "
                           "AND ([CDocuNro] = ?) AND ([Nro_acreed] = ?) "));
    st.bindAll({Value(Text(7, k.tip)), Value(k.nro), Value(k.acreed)});
    const bool hit = st.fetchFirst() == data::kRow;
    st.close();
    return hit;
}

// 0 no such purchase document, 1 recorded and not intervened, 2 intervened.
int documentState(data::Database& d, const InvoiceKey& k) {
    if (intervened(d, k)) return 2;
    auto& st = d.prepare(u("pvalccom_documento"),
                         u("SELECT [CDocuNro] FROM [CDOCUM] WITH (NOLOCK) WHERE ([CDocuTip] = ?) "
                           "AND ([CDocuNro] = ?) AND ([Nro_acreed] = ?) "));
    st.bindAll({Value(Text(7, k.tip)), Value(k.nro), Value(k.acreed)});
    const bool hit = st.fetchFirst() == data::kRow;
    st.close();
    return hit ? 1 : 0;
}

struct OrderCheck {
    int code = 0;
    Num orderTotal = Num::fromRaw(0, 2);
};

// The purchase order of that number (a type beginning with the prefix)
// against the invoice. The invoices so far are those already intervened
// against the same order of the supplier.
OrderCheck checkOrder(data::Database& d, const QString& prefix, int order, int acreed, int currency,
                      const Num& total, const Date& issued) {
    OrderCheck r;
    auto& st = d.prepare(
        u("pvalocom_orden"),
        u("SELECT [Nro_acreed], [CDocuMoned], [CDocuTotal], [CDocuFchEm] FROM [CDOCUM] WITH "
          "(NOLOCK) WHERE ([CDocuTip] LIKE ?) AND ([CDocuNro] = ?) ORDER BY [Nro_acreed] "));
    st.bindAll({Value(Text::of(prefix.trimmed() + u("%"))), Value(order)});
    bool any = false, mine = false;
    int moned = 0;
    Date fchem;
    for (int s = st.fetchFirst(); s == data::kRow; s = st.fetchNext()) {
        any = true;
        if (int(st.integer(0)) != acreed) continue;
        mine = true;
        moned = int(st.integer(1));
        r.orderTotal = st.num(2, 2);
        fchem = st.date(3);
        break;
    }
    st.close();
    if (!any) return r.code = 1, r;
    if (!mine) return r.code = 2, r;
    auto& so = d.prepare(u("pvalocom_facturado"),
                         u("SELECT SUM([CDocuTotal]) FROM [CINTCP] WITH (NOLOCK) WHERE "
                           "([Nro_acreed] = ?) AND ([CIntOrdNr] = ?) "));
    so.bindAll({Value(acreed), Value(order)});
    Num sofar = Num::fromRaw(0, 2);
    if (so.fetchFirst() == data::kRow && !so.isNull(0)) sofar = so.num(0, 2);
    so.close();
    if (sofar >= r.orderTotal) return r.code = 3, r;
    if (moned != currency) return r.code = 4, r;
    if (issued < fchem) return r.code = 6, r;
    if (sofar + total > r.orderTotal) return r.code = 5, r;
    return r;
}

Date lockDate() {
    Value lock = Value(Date());
    Value branch = Value(Num(Context::instance().session().branch));
    call(u("pconpref"), {lock, branch, " "});
    return lock.date();
}

// pcprefes: fourteen arguments; back in (1) the preference number, (4) the
// branch, (5) the lock date, (14) a blank.
void preferences(Args& a) {
    if (a.size() < 14) return;
    Num pref(0);
    if (haveDb()) {
        auto& st =
            db().prepare(u("pcprefes_read"),
                         u("SELECT [CPrePref] FROM [CPREFE] WITH (NOLOCK) WHERE ([CPreCod] = 0) "));
        if (st.fetchFirst() == data::kRow) pref = Num(st.integer(0));
        st.close();
    }
    a[0] = Value(pref);
    a[3] = Value(Num(Context::instance().session().branch));
    a[4] = Value(lockDate());
    a[13] = Value(Text(1));
}

// ---------------------------------------------------------------- the recording

struct Intervention {
    InvoiceKey key;
    QString des, name, symbol;
    Date issued;
    int currency = 0;
    Num total, orderTotal;
    int order = 0, pref = 0, branch = 0;
};

// What the field checks and the order check test, again: the message of
// the first that fails, empty when all pass.
QString refusal(data::Database& d, Intervention& in, const Date& today) {
    if (!in.key.tip.startsWith(u("FC"))) return u("Verificar tipo de comprobante");
    if (in.key.nro <= 0) return u("Verificar número de comprobante");
    const Date lock = lockDate();
    if (in.issued.isEmpty() || in.issued > today || (!lock.isEmpty() && in.issued < lock))
        return u("Verificar fecha de emisión");
    Value name = Value(Text(30));
    call(u("pgetacrnom"), {in.key.acreed, name});
    if (name.str().isEmpty()) return u("Verificar número de proveedor");
    if (intervened(d, in.key)) return u(kIntervened);
    if (currencySymbol(in.currency).isEmpty()) return u("Verificar código de moneda");
    if (in.total.sign() <= 0) return u("Verifcar el importe total");
    if (in.order < 0) return u("Verificar número de orden de compra");
    if (in.order > 0) {
        const OrderCheck c =
            checkOrder(d, u("ORDC"), in.order, in.key.acreed, in.currency, in.total, in.issued);
        in.orderTotal = c.orderTotal;
        if (c.code != 0 && c.code != 5) return orderMessage(c.code);
    } else {
        in.orderTotal = Num::fromRaw(0, 2);
    }
    return {};
}

QString money(const Num& n) {
    return n.rounded(2).toString();
}

docform::Form interventionForm(const Intervention& in, const QString& user, const QString& when) {
    docform::Form f;
    f.title(u("Intervención de Factura de Compras"));
    f.text(10, 10, 190, 8, u("INTERVENCIÓN DE FACTURA DE COMPRAS"), {12, true});
    double y = 24;
    const auto line = [&](const QString& label, const QString& value) {
        f.text(10, y, 55, 6, label);
        f.text(65, y, 135, 6, value);
        y += 6;
    };
    line(u("Comprobante"), u("%1 %2 %3").arg(in.key.tip, QString::number(in.key.nro), in.des));
    line(u("Emisión"), in.issued.qdate().toString(u("dd/MM/yyyy")));
    line(u("Proveedor"), u("%1 %2").arg(in.key.acreed).arg(in.name));
    line(u("Importe total"), u("%1 %2").arg(in.symbol, money(in.total)));
    if (in.order > 0) {
        line(u("Orden de compra"), QString::number(in.order));
        line(u("Total de la orden"), u("%1 %2").arg(in.symbol, money(in.orderTotal)));
        line(u("Diferencia"), u("%1 %2").arg(in.symbol, money(in.orderTotal - in.total)));
    } else {
        line(u("Orden de compra"), u("Sin orden"));
    }
    line(u("Intervino"), u("%1  %2").arg(user, when));
    return f;
}

// pccintcpr: type, description, number, issue date, supplier, name,
// currency, symbol, total, order, preference number, branch, order total,
// destination.
void recordIntervention(Args& a) {
    if (a.size() < 14 || !haveDb()) return;
    Intervention in;
    in.key = {arg(a, 0).str().toUpper(), int(arg(a, 2).toInt()), int(arg(a, 4).toInt())};
    in.des = arg(a, 1).str();
    in.issued = arg(a, 3).date();
    in.name = arg(a, 5).str();
    in.currency = int(arg(a, 6).toInt());
    in.symbol = arg(a, 7).str();
    in.total = arg(a, 8).num().rounded(2);
    in.order = int(arg(a, 9).toInt());
    in.pref = int(arg(a, 10).toInt());
    in.branch = int(arg(a, 11).toInt());
    const Session& who = Context::instance().session();
    const QString when = services().now().toString(u("yyyy-MM-dd HH:mm:ss"));
    data::Database& d = db();
    {
        data::Transaction tx(d);
        const QString why = refusal(d, in, Date(services().today()));
        if (!why.isEmpty()) {
            services().error(why);
            return;
        }
        auto& ins = d.prepare(
            u("pccintcpr_insert"),
            u("INSERT INTO [CINTCP] ([CDocuTip], [CDocuNro], [Nro_acreed], [CIntDes], "
              "[CDocuFchEm], [CDocuMoned], [CDocuTotal], [CIntOrdNr], [CIntOrdTot], [CIntPref], "
              "[CIntSucu], [CIntUsua], [CIntCuand]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?)"));
        ins.bindAll({Value(Text(7, in.key.tip)), Value(in.key.nro), Value(in.key.acreed),
                     Value(Text(20, in.des)), Value(in.issued), Value(in.currency), Value(in.total),
                     Value(in.order), Value(in.orderTotal.rounded(2)), Value(in.pref),
                     Value(in.branch), Value(who.user), Value(Text(19, when))});
        const int st = ins.execute();
        if (st == data::kDuplicate) {
            // Another workstation intervened it meanwhile: it wins.
            services().error(u(kIntervened));
            return;
        }
        if (st != data::kRow || !tx.commit()) {
            services().error(u("No se pudo grabar la intervención: %1")
                                 .arg(ins.lastError().isEmpty() ? d.lastError() : ins.lastError()));
            return;
        }
    }
    a[12] = Value(in.orderTotal.rounded(2));
    const docform::Form f = interventionForm(in, who.userName, when);
    const QString printer = documents::systemPrinter(d, u("COM"), who.branch);
    const QString dest = arg(a, 13).str();
    const docform::Outcome o = dest == QLatin1String("PRN") || dest.isEmpty()
                                   ? docform::issue(f, Output::toPrinter(printer))
                                   : docform::issue(f, dest);
    if (!o.ok)
        services().error(
            u("La intervención quedó grabada pero no se pudo imprimir: %1").arg(o.error));
}

// ---------------------------------------------------------------- the dialog

const QString kTip = u("Kdocutip"), kDes = u("Kdocudes"), kNro = u("Kdocunro"),
              kEmi = u("Kdocufchem"), kAcr = u("Knroacreed"), kNom = u("Knomacreed"),
              kMon = u("Kdocumone"), kSim = u("Ksinbolomo"), kTot = u("Kdocutotal"),
              kOrd = u("Cdocuafcnr"), kOp = u("Op");

bool refuseTo(Screen& s, const QString& message, const QString& focus = {}) {
    s.error(message);
    if (!focus.isEmpty()) static_cast<DialogScreen&>(s).focusOn(focus);
    s.notify(Repaint);
    return false;
}

void describeType(Screen& s) {
    Value des = Value(Text(20));
    s.call(u("pgetcndo"), {s[kTip], des});
    s[kDes] = des;
}

void nameSupplier(Screen& s) {
    s[kNom] = Value(Text(30));
    s.call(u("pgetacrnom"), {s[kAcr], s[kNom]});
}

void symbolOf(Screen& s) {
    s[kSim] = Value(Text(5));
    s.call(u("pgetsim"), {s[kMon], s[kSim]});
}

// The start values, at START and after every confirm.
void reset(DialogScreen& s) {
    s[kTip] = Value(Text(7, u("FCRE")));
    s[kDes] = Value(Text(20));
    s[kNro] = Value(Num(0));
    s[kEmi] = s[u("Hoy")];
    s[kAcr] = Value(Num(0));
    s[kNom] = Value(Text(30));
    s[kMon] = Value(Num(1));
    s[kSim] = Value(Text(5));
    s[kTot] = Value(Num::fromRaw(0, 2));
    s[kOrd] = Value(Num(0));
    s[u("OrdTot")] = Value(Num::fromRaw(0, 2));
    s[u("Resul")] = Value(Num(9));
    s[kOp] = Value(Text(1, u("N")));
    for (Field& f : s.fields()) f.old = f.value;
}

void confirm(DialogScreen& s) {
    if (s.str(kOp) == QLatin1String("S")) {
        if (s[u("Resul")].toInt() == 0) {
            s.call(u("pccintcpr"),
                   {s[kTip], s[kDes], s[kNro], s[kEmi], s[kAcr], s[kNom], s[kMon], s[kSim], s[kTot],
                    s[kOrd], s[u("Pref")], s[u("Sucu")], s[u("OrdTot")], "PRN"});
        } else {
            s.error(u(kNotConfirmable));
        }
    }
    s.status(QString());
    reset(s);
    s.notify(Repaint);
    s.focusOn(kTip);
    s.keepFocus();
}

void pickUnderCursor(DialogScreen& s) {
    const Focus& f = s.focus();
    if (f.kind != Focus::Field) return;
    const QString name = s.fields()[size_t(f.index)].name;
    if (name == kTip) {
        s[kTip] = Value(Text(7));
        s.call(u("wcseltdo"), {s[kTip]});
        describeType(s);
    } else if (name == kAcr) {
        s[kAcr] = Value(Num(0));
        s.call(u("wselacre"), {s[kAcr]});
        nameSupplier(s);
    } else if (name == kMon) {
        s[kMon] = Value(Num(0));
        s.call(u("wselmone"), {s[kMon]});
        symbolOf(s);
    } else if (name == kOrd) {
        s.call(u("wcbuscar"), {"ORDC", s[kOrd], s[u("OrdFch")]});
    }
    s.notify(Repaint);
}

void declareChecks(ParamDef& d) {
    d.findField(kTip)->check = [](Screen& s) {
        s[kTip] = Value(Text(7, s.str(kTip).toUpper()));
        if (!s.str(kTip).startsWith(u("FC")))
            return refuseTo(s, u("Verificar tipo de comprobante"));
        describeType(s);
        s.notify(Repaint);
        return true;
    };
    d.findField(kNro)->check = [](Screen& s) {
        if (s[kNro].num().sign() <= 0) return refuseTo(s, u("Verificar número de comprobante"));
        return true;
    };
    d.findField(kEmi)->check = [](Screen& s) {
        const Date day = s[kEmi].date();
        const Date lock = s[u("FBloq")].date();
        if (day.isEmpty() || day > s[u("Hoy")].date() || (!lock.isEmpty() && day < lock))
            return refuseTo(s, u("Verificar fecha de emisión"));
        return true;
    };
    d.findField(kAcr)->check = [](Screen& s) {
        nameSupplier(s);
        if (s.str(kNom).isEmpty()) return refuseTo(s, u("Verificar número de proveedor"));
        Value result = Value(Num(0));
        s.call(u("pvalccom"), {s[kTip], s[kNro], s[kAcr], result});
        if (result.toInt() > 1) return refuseTo(s, u(kIntervened), kNro);
        s.notify(Repaint);
        return true;
    };
    d.findField(kMon)->check = [](Screen& s) {
        symbolOf(s);
        if (s.str(kSim).isEmpty()) return refuseTo(s, u("Verificar código de moneda"));
        s.notify(Repaint);
        return true;
    };
    d.findField(kTot)->check = [](Screen& s) {
        if (s[kTot].num().sign() <= 0) return refuseTo(s, u("Verifcar el importe total"));
        return true;
    };
    d.findField(kOrd)->check = [](Screen& s) {
        const int64_t order = s[kOrd].toInt();
        if (order < 0) return refuseTo(s, u("Verificar número de orden de compra"));
        if (order == 0) {
            s[u("Resul")] = Value(Num(0));
            return true;
        }
        s[u("OrdTot")] = Value(Num::fromRaw(0, 2));
        Value result = Value(Num(0));
        s.call(u("pvalocom"),
               {"ORDC", s[kOrd], s[kAcr], s[kMon], s[kTot], s[kEmi], s[u("OrdTot")], result});
        const int code = int(result.toInt());
        s[u("Resul")] = Value(Num(code == 5 ? 0 : code));
        const QString message = orderMessage(code);
        if (!message.isEmpty()) s.error(message);
        s.notify(Repaint);
        return code == 0 || code == 5;
    };
}

// The fields that offer a picker show their text in green.
constexpr int kPickerGreen = 0x008000;

void registerDialog() {
    ParamDef d(u("wcintcpr"), u("WCIntCpr"), u("Intervenir Factura de Compras"), 264051,
               ParamKind::Tool);
    d.field(kTip, txt(7), caps(7), u("Comprobante"))
        .upper()
        .picker(u("wcseltdo"))
        .textColour(kPickerGreen);
    d.field(kDes, txt(20), chars(20)).readOnly();
    d.field(kNro, num(), Mask(u("9999999")), u("Número"));
    d.field(kEmi, date(), Mask(u("99/99/9999")), u("Emisión"));
    d.field(kAcr, num(), Mask(u("999,999")), u("Proveedor"))
        .picker(u("wselacre"))
        .textColour(kPickerGreen);
    d.field(kNom, txt(30), caps(30)).readOnly().upper();
    d.field(kMon, num(), Mask(u("99")), u("Moneda")).picker(u("wselmone")).textColour(kPickerGreen);
    d.field(kSim, txt(5), chars(5)).readOnly();
    d.field(kTot, num(2), Mask(u("999999999.99")), u("Importe total"));
    d.field(kOrd, num(), Mask(u("9999999")), u("Número de orden de compra asociada"))
        .picker(u("wcbuscar"),
                {PickArg::lit(Value("ORDC")), PickArg::self(), PickArg::of(u("OrdFch"))})
        .textColour(kPickerGreen);
    d.field(kOp, txt(1), Mask(), u("Intervenir ---->"))
        .choices({{u("S"), u("Si")}, {u("N"), u("No")}});
    for (const char* v : {"Hoy", "FBloq", "OrdFch"}) d.declareVar(u(v), date());
    d.declareVar(u("OrdTot"), num(2));
    d.declareVar(u("Resul"), num());
    d.declareVar(u("Pref"), num());
    d.declareVar(u("Sucu"), num());
    d.declareVar(u("Pcar"), txt(1));
    declareChecks(d);
    d.tooltip(u("Confirmar"), u("Confirmar"));
    d.tooltip(u("Salir"), u("Vuelve al Diálogo Anterior"));
    d.tooltip(u("Ayuda"), u("Ayuda sobre este Diálogo"));
    d.tooltip(u("Elegir"), u("Seleccionar"));
    d.onStart([](DialogScreen& s) {
        s[u("Hoy")] = Value(Date(services().today()));
        s[u("OrdFch")] = Value(Date());
        Value pref = Value(Num(0)), branch = Value(Num(0)), lock = Value(Date());
        s.call(u("pcprefes"),
               {pref, "", 0, branch, lock, "", "", "", "", "", "", "", "", s[u("Pcar")]});
        s[u("Pref")] = pref;
        s[u("Sucu")] = branch;
        s[u("FBloq")] = lock;
        reset(s);
        s.focusOn(kTip);
    });
    d.on("ENTER", confirm);
    d.on("ELEGIR", pickUnderCursor);
    registerParamDialog(d);
}

}  // namespace

void registerIntervention() {
    Registry& r = Registry::instance();
    r.add(u("pcprefes"), preferences, u("PCPrefes"));
    r.add(
        u("pgetcndo"),
        [](Args& a) {
            if (a.size() < 2) return;
            a[0] = Value(Text(7, arg(a, 0).str().toUpper()));
            a[1] = Value(Text(20, typeDescription(arg(a, 0).str())));
        },
        u("PGetCnDo"));
    r.add(
        u("pgetsim"),
        [](Args& a) {
            if (a.size() < 2) return;
            a[1] = Value(Text(5, currencySymbol(int(arg(a, 0).toInt()))));
        },
        u("PGetSim"));
    r.add(
        u("pvalccom"),
        [](Args& a) {
            if (a.size() < 4 || !haveDb()) return;
            a[3] = Value(Num(documentState(db(), {arg(a, 0).str().toUpper(), int(arg(a, 1).toInt()),
                                                  int(arg(a, 2).toInt())})));
        },
        u("PValCCom"));
    r.add(
        u("pvalocom"),
        [](Args& a) {
            if (a.size() < 8 || !haveDb()) return;
            const OrderCheck c =
                checkOrder(db(), arg(a, 0).str(), int(arg(a, 1).toInt()), int(arg(a, 2).toInt()),
                           int(arg(a, 3).toInt()), arg(a, 4).num(), arg(a, 5).date());
            a[6] = Value(c.orderTotal);
            a[7] = Value(Num(c.code));
        },
        u("PValOCom"));
    r.add(u("pccintcpr"), recordIntervention, u("PCCIntCpr"));
    registerDialog();
}

}  // namespace vuk::purchases

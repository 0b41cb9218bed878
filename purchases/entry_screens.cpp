// Entering purchase documents: the record screen tcfactu (a header over
// CDOCUM, its lines over CDOCLI), the programs that open it (pcafecta,
// pceditar), the adjustment to the supplier's paper (pcajust) and the
// document's own due dates (tkcvenci).

#include "data/database.h"
#include "documents/dues.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "purchases/entry.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

bool haveDb() {
    return Context::instance().hasDb();
}

// The document of the screen's key variables.
Key screenKey(Screen& s) {
    return {s.str(u("CDocuTip")).trimmed(), int(s.integer(u("CDocuNro"))),
            int(s.integer(u("Nro_acreed")))};
}

void audit(const Value& user, const QString& line) {
    call(u("paudit"), {Value(Num(user.toInt())), Value(line)});
}

// Re-reads the screen's document under lock; refused, the message is shown.
bool storedUnderLock(RecordScreen& s, Stored* d) {
    QString error;
    if (readStored(db(), screenKey(s), Lock::AtOnce, d, &error) == data::kRow) return true;
    s.error(error);
    return false;
}

bool inserting(RecordScreen& s) {
    return s.sectionMode(s.currentSection()) == QLatin1String("INS");
}

// ---------------------------------------------------------------- tcfactu

docs::Header headerOf(RecordScreen& s) {
    docs::Header h;
    h.tip = s.str(u("CDocuTip")).trimmed();
    h.nro = int(s.integer(u("CDocuNro")));
    h.acreed = int(s.integer(u("Nro_acreed")));
    h.afcTip = s.str(u("CDocuAfcTi")).trimmed();
    h.afcNro = int(s.integer(u("CDocuAfcNr")));
    h.carpTipo = s.str(u("CarpTipo")).trimmed();
    h.carpNro = int(s.integer(u("CarpNro")));
    return h;
}

// A new document takes what its caller handed: the affected document and
// the folder, and the issue date of today.
void newDefaults(RecordScreen& s) {
    if (s[u("CDocuFchEm")].date().isEmpty()) s[u("CDocuFchEm")] = Value(Date(services().today()));
    if (s.str(u("CDocuAfcTi")).isEmpty() && !s.str(u("ArgAfcTip")).isEmpty()) {
        s[u("CDocuAfcTi")] = Value(Text(7, s.str(u("ArgAfcTip"))));
        s[u("CDocuAfcNr")] = s[u("ArgAfcNro")];
    }
    if (s.str(u("CarpTipo")).isEmpty() && !s.str(u("ArgCarpTip")).isEmpty()) {
        s[u("CarpTipo")] = Value(Text(4, s.str(u("ArgCarpTip"))));
        s[u("CarpNro")] = s[u("ArgCarpNro")];
    }
    s[u("CDocuStatu")] = Value(-1);
}

bool typeKnown(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    if (!haveDb()) return true;
    QString error;
    if (docs::knownType(db(), s.str(u("CDocuTip")), &error)) return true;
    s.error(error);
    return false;
}

bool supplierKnown(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    if (s.integer(u("Nro_acreed")) == 0) {
        s.error(u("Debe ingresar el proveedor"));
        return false;
    }
    return s.lookup(u("Nom_acreed")) || s.missing(u("Proveedor"));
}

bool dateAllowed(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    const Date day = s[u("CDocuFchEm")].date();
    if (day.isEmpty()) {
        s.error(u("Debe ingresar la fecha de emisión"));
        return false;
    }
    if (day < s[u("FPiso")].date()) {
        s.error(u(docs::kLockDate));
        return false;
    }
    return true;
}

bool currencyKnown(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    return s.lookup(u("Simbolo_mo")) || s.missing(u("Moneda"));
}

bool affectedKnown(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    if (!haveDb()) return true;
    const docs::Header h = headerOf(s);
    if (h.afcTip.isEmpty() && h.afcNro == 0) return true;
    Stored other;
    if (readStored(db(), {h.afcTip, h.afcNro, h.acreed}, Lock::None, &other) == data::kRow)
        return true;
    s.error(QStringLiteral("El proveedor %1 no tiene el comprobante %2 %3")
                .arg(h.acreed)
                .arg(h.afcTip)
                .arg(h.afcNro));
    return false;
}

// The header is written as typed, unconfirmed; a new one's folder and
// affected document are first read again under lock, in a short
// transaction of their own that holds neither while the clerk types the
// lines, and its number is drawn from the type's series, committed at once.
bool headerWritable(RecordScreen& s) {
    if (!inserting(s)) {
        Stored d;
        if (!storedUnderLock(s, &d)) return false;
        if (d.status >= 0) {
            s.error(u(docs::kConfirmed));
            return false;
        }
        return affectedKnown(s);
    }
    newDefaults(s);
    if (!typeKnown(s) || !dateAllowed(s)) return false;
    const docs::Header h = headerOf(s);
    QString error;
    if (!db().ownTransaction([&](data::Database& on) {
            return docs::affectedExists(on, h, &error) &&
                   docs::folderOpen(on, h.carpTipo, h.carpNro, &error);
        })) {
        s.error(error.isEmpty() ? db().lastError() : error);
        return false;
    }
    if (h.nro == 0) {
        const int n = docs::drawNumber(db(), h.tip, &error);
        if (n == 0) {
            s.error(error);
            return false;
        }
        s[u("CDocuNro")] = Value(n);
    }
    s[u("CDocuTotal")] = Value(Num::fromRaw(0, 2));
    return true;
}

documents::Line lineOf(RecordScreen& s) {
    return {s[u("Cod_prod")].num().rounded(0), s[u("CLinCant")].num().rounded(4),
            s[u("CLinPrec")].num().rounded(5), s[u("CLinIva")].num().rounded(2),
            s[u("CLinBoni")].num().rounded(2), 0};
}

// A line is written only while the document, read again under lock, is
// unconfirmed; the total follows the lines as they will be once it is.
bool lineWritable(RecordScreen& s) {
    Stored d;
    if (!storedUnderLock(s, &d)) return false;
    if (d.status >= 0) {
        s.error(u(docs::kConfirmed));
        return false;
    }
    const int mine = int(s.integer(u("CLinNro")));
    std::vector<documents::Line> lines;
    for (const StoredLine& l : storedLines(db(), d.key))
        if (l.lin != mine) lines.push_back(l.line);
    if (s.sectionMode(s.currentSection()) != QLatin1String("DLT")) lines.push_back(lineOf(s));
    const Num total = documents::totals(lines).total;
    auto& st = db().prepare(u("tcfactu_total"),
                            u("UPDATE [CDOCUM] SET [CDocuTotal] = ? WHERE ([CDocuTip] = ?) AND "
                              "([CDocuNro] = ?) AND ([Nro_acreed] = ?) "));
    st.bindAll({Value(total), typeValue(d.key.tip), Value(d.key.nro), Value(d.key.acreed)});
    if (st.execute() != data::kRow) {
        s.error(st.lastError());
        return false;
    }
    s[u("CDocuTotal")] = Value(total);
    return true;
}

// A product typed on a new line brings its price in force in the supplier's
// first list on the document's date, and the VAT percentage of its code.
bool productChosen(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    if (!s[u("CLinPrec")].num().isZero() || !haveDb()) return true;
    int list = 0;
    auto& st = db().prepare(u("tcfactu_list"), u("SELECT [ProvLst1] FROM [ACREED] WITH (NOLOCK) "
                                                 "WHERE ([Nro_acreed] = ?) "));
    st.bind(0, s[u("Nro_acreed")]);
    if (st.fetchFirst() == data::kRow) list = int(st.integer(0));
    st.close();
    if (list == 0) return true;
    Value price = Value(Num::fromRaw(0, 5)), code = Value(0), found = Value(0);
    const Value day = Value(s[u("CDocuFchEm")].date().isEmpty() ? Date(services().today())
                                                                : s[u("CDocuFchEm")].date());
    call(u("pgetprecio"), {list, s[u("Cod_prod")], day, price, code, found});
    if (found.toInt() == 0) return true;
    Value pct = Value(Num::fromRaw(0, 2));
    call(u("pgetiva"), {code, day, day, pct});
    s[u("CLinPrec")] = Value(price.num().rounded(5));
    s[u("CLinIva")] = Value(pct.num().rounded(2));
    return true;
}

void registerDocumentScreen() {
    RecordDef d(u("tcfactu"), u("TCFactu"), u("Comprobantes de Compra"), 1011);
    // Type, number, supplier, affected type and number, folder type and
    // number: blank and zeros for a new document.
    d.args({u("CDocuTip"), u("CDocuNro"), u("Nro_acreed"), u("ArgAfcTip"), u("ArgAfcNro"),
            u("ArgCarpTip"), u("ArgCarpNro")});
    d.newWhenBlank().openOnKey();
    d.var(u("ArgAfcTip"), txt(7))
        .var(u("ArgAfcNro"), num())
        .var(u("ArgCarpTip"), txt(4))
        .var(u("ArgCarpNro"), num())
        .var(u("FPiso"), date())
        .var(u("CDocuStatu"), Value(-1))
        .var(u("C_NCRF_Nro"), num())
        .var(u("CLinAjus"), txt(1));

    d.section(10111, u("CDOCUM"))
        .title(u(" Comprobante de Compra "))
        .notNavigable()
        .lookup(u("ACREED"), u("Nro_acreed"), u("Nro_acreed"), u("Nom_acreed"), u("Nom_acreed"))
        .lookup(u("MONEDA"), u("Cod_moneda"), u("CDocuMoned"), u("Simbolo_mo"), u("Simbolo_mo"))
        // The supplier is the key's last part, checked when the key is read;
        // the type before it when the header is written.
        .keyRule([](RecordScreen& s) {
            // A new document opens with nothing typed yet.
            const bool blank = s.str(u("CDocuTip")).isEmpty() && s.integer(u("Nro_acreed")) == 0;
            if (!blank && !supplierKnown(s)) return false;
            if (inserting(s)) {
                newDefaults(s);
                s.lookup(u("Simbolo_mo"));
                return true;
            }
            if (s.integer(u("CDocuStatu")) >= 0) s.status(u(docs::kConfirmed));
            return true;
        })
        .confirmRule(headerWritable);
    d.field(u("CDocuTip"), txt(7), caps(7), u("Tipo")).picker(u("wcseltdo")).handCurrent();
    d.field(u("CDocuNro"), num(), Mask(u("9999999")), u("Número"));
    d.key(u("Nro_acreed"), num(), Mask(u("999999")), u("Proveedor"))
        .picker(u("wselacre"))
        .handCurrent();
    d.readout(u("Nom_acreed"), txt(30), chars(30));
    d.header();
    d.field(u("CDocuFchEm"), date(), Mask(u("99/99/9999")), u("Fecha")).check(dateAllowed);
    d.field(u("CDocuMoned"), num(), Mask(u("99")), u("Moneda"))
        .start(Value(1))
        .picker(u("wselmone"))
        .handCurrent()
        .check(currencyKnown);
    d.readout(u("Simbolo_mo"), txt(5), chars(5));
    d.field(u("CDocuAfcTi"), txt(7), caps(7), u("Afecta a"));
    d.beside(u("CDocuAfcNr"), num(), Mask(u("9999999")), u("Número")).check(affectedKnown);
    d.field(u("CDocuComen"), txt(60), chars(60), u("Comentario"));
    d.field(u("CarpTipo"), txt(4), caps(4), u("Carpeta")).readOnly();
    d.beside(u("CarpNro"), num(), Mask(u("999999999")), u("Número")).readOnly();
    d.field(u("CDocuTotal"), num(2), Mask(u("999999999.99")), u("Total")).readOnly();
    d.confirmField();

    d.section(10112, u("CDOCLI"))
        .title(u(" Líneas "))
        .heading(u("Líneas del Comprobante"))
        .confirmRule(lineWritable);
    lineFields(d, productChosen);

    d.addButton(u("Confirmar Comprobante"), u("Confirma"), u("Confirmar Comprobante"),
                u("CONFIRMAR COMPROBANTE"));
    d.accessKey(u("Confirmar Comprobante"), u'P');
    d.on(u("START"), [](RecordScreen& s) {
        s.call(u("pfecbloq"), {s[u("FPiso")]});
        // An invoice of a folder, when the folder console names no type.
        if (s.str(u("CDocuTip")).isEmpty() && !s.str(u("ArgCarpTip")).isEmpty())
            s[u("CDocuTip")] = Value(Text(7, u"FCRE"));
        const Key k = screenKey(s);
        Stored d;
        if (haveDb() && k.nro != 0 && readStored(db(), k, Lock::None, &d) == data::kRow &&
            d.status >= 0)
            s.setDisplayOnly();
    });
    // Confirming commits what is on screen first, so the stored document is
    // the one confirmed.
    d.on(u("CONFIRMAR COMPROBANTE"), [](RecordScreen& s) {
        const Key k = screenKey(s);
        if (k.nro == 0) {
            s.error(u("Debe seleccionar un comprobante"));
            return;
        }
        if (!s.commitWrites()) return;
        QString error;
        if (!docs::confirm(db(), k, &error)) {
            s.error(error);
            return;
        }
        s[u("CDocuStatu")] = Value(0);
        s.setDisplayOnly();
        s.status(u("Comprobante confirmado"));
    });
    registerRecord(d);
}

// ---------------------------------------------------------------- pcafecta, pceditar

// Whatever the entry screen left uncommitted when it was released without
// its closing commit is undone, so an abandoned document never half-exists.
void endEntry() {
    if (haveDb() && db().inTransaction()) db().rollback();
}

// The type a document entered against another is proposed: an invoice
// against an order, a payment against an invoice, a debit note or a payment
// order.
QString proposedType(const QString& affected) {
    if (isOrder(affected)) return u("FCRE");
    if (hasOwnDueDate(affected) || isPaymentOrder(affected)) return u("PAGO");
    return {};
}

// pcafecta: type, number, supplier, mode, user code, user name. "A" enters
// new documents, "D" one that affects the given document.
void affect(Args& a) {
    const QString mode = arg(a, 3).str().trimmed().toUpper();
    const Value user = arg(a, 4);
    Key against;
    Stored affected;
    if (mode == QLatin1String("D")) {
        against = keyOf(a);
        QString error;
        if (!haveDb() || readStored(db(), against, Lock::None, &affected, &error) != data::kRow) {
            if (haveDb()) services().error(error);
            return;
        }
    } else if (mode != QLatin1String("A")) {
        services().error(QStringLiteral("Modo desconocido: %1").arg(mode));
        return;
    }
    const bool affecting = mode == QLatin1String("D");
    Value tip = Value(Text(7, affecting ? proposedType(against.tip) : QString()));
    Value nro = Value(Num(0));
    Value acreed = Value(Num(affecting ? against.acreed : 0));
    call(u("tcfactu"), {tip, nro, acreed, Value(Text(7, affecting ? against.tip : QString())),
                        Value(Num(affecting ? against.nro : 0)),
                        Value(Text(4, affecting ? affected.carpTipo : QString())),
                        Value(Num(affecting ? affected.carpNro : 0))});
    endEntry();
    const Key made{tip.str().trimmed(), int(nro.toInt()), int(acreed.toInt())};
    Stored d;
    if (made.nro == 0 || !haveDb() || readStored(db(), made, Lock::None, &d) != data::kRow) return;
    QString line = QStringLiteral("Ingresó %1").arg(nameOf(made));
    if (!d.afcTip.isEmpty())
        line += QStringLiteral(" contra %1").arg(nameOf({d.afcTip, d.afcNro, made.acreed}));
    audit(user, line);
}

// pceditar: type, number, supplier, affected type, affected number; the five
// come back as the document has them after editing.
void edit(Args& a) {
    const Key k = keyOf(a);
    if (k.nro == 0) {
        services().error(u("Debe seleccionar un comprobante"));
        return;
    }
    Value tip = Value(Text(7, k.tip)), nro = Value(Num(k.nro)), acreed = Value(Num(k.acreed));
    call(u("tcfactu"),
         {tip, nro, acreed, Value(Text(7)), Value(Num(0)), Value(Text(4)), Value(Num(0))});
    endEntry();
    const Key now{tip.str().trimmed(), int(nro.toInt()), int(acreed.toInt())};
    Stored d;
    if (a.size() > 0) a[0] = tip;
    if (a.size() > 1) a[1] = nro;
    if (a.size() > 2) a[2] = acreed;
    if (haveDb() && now.nro != 0 && readStored(db(), now, Lock::None, &d) == data::kRow) {
        if (a.size() > 3) a[3] = Value(Text(7, d.afcTip));
        if (a.size() > 4) a[4] = Value(Num(d.afcNro));
    }
}

// ---------------------------------------------------------------- pcajust

// pcajust: type, number, supplier, then the paper's total, the adjustment
// kept, net, VAT, total, pending and status as they are afterwards (handed
// in as zeros). The seven change only when the adjustment was written.
void registerAdjustment() {
    DialogDef d(u("pcajust"), u("PCAjust"), u("Ajuste al Comprobante del Proveedor"), 1016);
    d.arguments({u("CDocuTip"), u("CDocuNro"), u("Nro_acreed"), u("AjPapel"), u("AjDif"),
                 u("AjNeto"), u("AjIva"), u("AjTotal"), u("AjPend"), u("AjStat")});
    d.field(u("CDocuTip"), txt(7), caps(7), u("Tipo")).readOnly();
    d.field(u("CDocuNro"), num(), Mask(u("9999999")), u("Número")).readOnly();
    d.field(u("Nro_acreed"), num(), Mask(u("999999")), u("Proveedor")).readOnly();
    d.field(u("Nom_acreed"), txt(30), chars(30), u("Nombre")).readOnly();
    d.field(u("LinTotal"), num(2), Mask(u("-999999999.99")), u("Total de las Líneas")).readOnly();
    d.field(u("Papel"), num(2), Mask(u("999999999.99")), u("Total del Proveedor"));
    for (const char* v : {"AjPapel", "AjDif", "AjNeto", "AjIva", "AjTotal", "AjPend"})
        d.declareVar(u(v), num(2));
    d.declareVar(u("AjStat"), num());
    d.on(u("START"), [](DialogScreen& s) {
        const Key k = screenKey(s);
        if (!isInvoiceOrNote(k.tip)) {
            s.error(u(docs::kOnlyInvoices));
            s.close();
            return;
        }
        if (!haveDb()) {
            s.close();
            return;
        }
        Stored d;
        QString error;
        if (readStored(db(), k, Lock::None, &d, &error) != data::kRow) {
            s.error(error);
            s.close();
            return;
        }
        if (d.status >= 0) {
            s.error(u(docs::kConfirmed));
            s.close();
            return;
        }
        std::vector<documents::Line> lines;
        for (const StoredLine& l : storedLines(db(), k))
            if (!l.adjustment) lines.push_back(l.line);
        s[u("Nom_acreed")] = Value(Text(30, supplierName(db(), k.acreed)));
        s[u("LinTotal")] = Value(documents::totals(lines).total);
        s[u("Papel")] = Value(d.total);
        s.focusOn(u("Papel"));
    });
    d.on(u("ENTER"), [](DialogScreen& s) {
        const Key k = screenKey(s);
        Num kept;
        QString error;
        if (!docs::adjust(db(), k, s[u("Papel")].num(), &kept, &error)) {
            s.error(error);
            return;
        }
        Stored d;
        readStored(db(), k, Lock::None, &d);
        const documents::Totals t = documents::totals(linesOf(storedLines(db(), k)));
        s[u("AjPapel")] = Value(s[u("Papel")].num().rounded(2));
        s[u("AjDif")] = Value(kept);
        s[u("AjNeto")] = Value(t.net);
        s[u("AjIva")] = Value(t.vat);
        s[u("AjTotal")] = Value(d.total);
        s[u("AjPend")] = Value(pendingOf(db(), k));
        s[u("AjStat")] = Value(d.status);
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- tkcvenci

void showSum(RecordScreen& s) {
    if (!haveDb()) return;
    s[u("VencSuma")] = Value(pendingOf(db(), screenKey(s)));
}

bool existing(RecordScreen& s) {
    if (!inserting(s)) return true;
    s.error(noSuchDocument(screenKey(s)));
    return false;
}

void registerDueDates() {
    RecordDef d(u("tkcvenci"), u("TKCVenci"), u("Vencimientos del Comprobante de Compra"), 1012);
    d.args({u("CDocuTip"), u("CDocuNro"), u("Nro_acreed")}).openOnKey();
    d.var(u("VencSuma"), num(2)).var(u("VencCambio"), num()).var(u("VencAntes"), num(2));
    documents::DueDatesScreen<Stored> w;
    w.header = 10121;
    w.headerTable = "CDOCUM";
    w.headerTitle = " Comprobante de Compra ";
    w.party = "ACREED";
    w.partyKey = "Nro_acreed";
    w.partyName = "Nom_acreed";
    w.sumCaption = "Pendiente";
    // The document's own due dates: no associated document.
    w.lines = 10122;
    w.linesTable = "CVENCI";
    w.dayColumn = "CVenFch";
    w.amountColumn = "CVenMonto";
    w.buttonPicture = "Venci";
    w.existing = existing;
    w.take = storedUnderLock;
    w.showSum = showSum;
    w.fields = [](RecordDef& def) {
        def.field(u("CDocuTip"), txt(7), caps(7), u("Tipo")).readOnly();
        def.field(u("CDocuNro"), num(), Mask(u("9999999")), u("Número")).readOnly();
        def.key(u("Nro_acreed"), num(), Mask(u("999999")), u("Proveedor"));
        def.readout(u("Nom_acreed"), txt(30), chars(30));
        def.header();
        def.field(u("CDocuFchEm"), date(), Mask(u("99/99/9999")), u("Fecha")).readOnly();
        def.field(u("CDocuTotal"), num(2), Mask(u("999999999.99")), u("Total")).readOnly();
    };
    // What is pending of the document is read under lock before the first
    // change; the due dates must add up to it afterwards.
    w.kept = [](RecordScreen& s, const Stored& doc, bool) {
        if (s.integer(u("VencCambio")) == 0) s[u("VencAntes")] = Value(pendingOf(db(), doc.key));
    };
    w.sums = [](RecordScreen& s, const Stored& doc) {
        return std::pair{pendingOf(db(), doc.key), s[u("VencAntes")].num()};
    };
    w.seeDues = [](RecordScreen& s) {
        s.call(u("wcvervenc"),
               {Value(Text(7, s.str(u("CDocuTip")))), s[u("CDocuNro")], s[u("Nro_acreed")]});
    };
    documents::dueDatesScreen(d, w);
    registerRecord(d);
}

}  // namespace

void registerEntry() {
    registerDocumentScreen();
    registerAdjustment();
    registerDueDates();
    Registry& r = Registry::instance();
    r.add(u("pcafecta"), affect, u("PCAfecta"));
    r.add(u("pceditar"), edit, u("PCEditar"));
}

}  // namespace vuk::purchases

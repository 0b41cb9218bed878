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

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

bool haveDb() {
    return Context::instance().hasDb();
}

// The document of the screen's key variables.
Key screenKey(Screen& s) {
    return {s.str(q("CDocuTip")).trimmed(), int(s.integer(q("CDocuNro"))),
            int(s.integer(q("Nro_acreed")))};
}

void audit(const Value& user, const QString& line) {
    call(q("paudit"), {Value(Num(user.toInt())), Value(line)});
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
    h.tip = s.str(q("CDocuTip")).trimmed();
    h.nro = int(s.integer(q("CDocuNro")));
    h.acreed = int(s.integer(q("Nro_acreed")));
    h.afcTip = s.str(q("CDocuAfcTi")).trimmed();
    h.afcNro = int(s.integer(q("CDocuAfcNr")));
    h.carpTipo = s.str(q("CarpTipo")).trimmed();
    h.carpNro = int(s.integer(q("CarpNro")));
    return h;
}

// A new document takes what its caller handed: the affected document and
// the folder, and the issue date of today.
void newDefaults(RecordScreen& s) {
    if (s[q("CDocuFchEm")].date().isEmpty()) s[q("CDocuFchEm")] = Value(Date(services().today()));
    if (s.str(q("CDocuAfcTi")).isEmpty() && !s.str(q("ArgAfcTip")).isEmpty()) {
        s[q("CDocuAfcTi")] = Value(Text(7, s.str(q("ArgAfcTip"))));
        s[q("CDocuAfcNr")] = s[q("ArgAfcNro")];
    }
    if (s.str(q("CarpTipo")).isEmpty() && !s.str(q("ArgCarpTip")).isEmpty()) {
        s[q("CarpTipo")] = Value(Text(4, s.str(q("ArgCarpTip"))));
        s[q("CarpNro")] = s[q("ArgCarpNro")];
    }
    s[q("CDocuStatu")] = Value(-1);
}

bool typeKnown(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    if (!haveDb()) return true;
    QString error;
    if (docs::knownType(db(), s.str(q("CDocuTip")), &error)) return true;
    s.error(error);
    return false;
}

bool supplierKnown(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    if (s.integer(q("Nro_acreed")) == 0) {
        s.error(q("Debe ingresar el proveedor"));
        return false;
    }
    return s.lookup(q("Nom_acreed")) || s.missing(q("Proveedor"));
}

bool dateAllowed(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    const Date day = s[q("CDocuFchEm")].date();
    if (day.isEmpty()) {
        s.error(q("Debe ingresar la fecha de emisión"));
        return false;
    }
    if (day < s[q("FPiso")].date()) {
        s.error(q(docs::kLockDate));
        return false;
    }
    return true;
}

bool currencyKnown(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    return s.lookup(q("Simbolo_mo")) || s.missing(q("Moneda"));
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
            s.error(q(docs::kConfirmed));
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
        s[q("CDocuNro")] = Value(n);
    }
    s[q("CDocuTotal")] = Value(Num::fromRaw(0, 2));
    return true;
}

documents::Line lineOf(RecordScreen& s) {
    return {s[q("Cod_prod")].num().rounded(0), s[q("CLinCant")].num().rounded(4),
            s[q("CLinPrec")].num().rounded(5), s[q("CLinIva")].num().rounded(2),
            s[q("CLinBoni")].num().rounded(2), 0};
}

// A line is written only while the document, read again under lock, is
// unconfirmed; the total follows the lines as they will be once it is.
bool lineWritable(RecordScreen& s) {
    Stored d;
    if (!storedUnderLock(s, &d)) return false;
    if (d.status >= 0) {
        s.error(q(docs::kConfirmed));
        return false;
    }
    const int mine = int(s.integer(q("CLinNro")));
    std::vector<documents::Line> lines;
    for (const StoredLine& l : storedLines(db(), d.key))
        if (l.lin != mine) lines.push_back(l.line);
    if (s.sectionMode(s.currentSection()) != QLatin1String("DLT")) lines.push_back(lineOf(s));
    const Num total = documents::totals(lines).total;
    auto& st = db().prepare(q("tcfactu_total"),
                            q("UPDATE [CDOCUM] SET [CDocuTotal] = ? WHERE ([CDocuTip] = ?) AND "
                              "([CDocuNro] = ?) AND ([Nro_acreed] = ?) "));
    st.bindAll({Value(total), typeValue(d.key.tip), Value(d.key.nro), Value(d.key.acreed)});
    if (st.execute() != data::kRow) {
        s.error(st.lastError());
        return false;
    }
    s[q("CDocuTotal")] = Value(total);
    return true;
}

// A product typed on a new line brings its price in force in the supplier's
// first list on the document's date, and the VAT percentage of its code.
bool productChosen(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    if (!s[q("CLinPrec")].num().isZero() || !haveDb()) return true;
    int list = 0;
    auto& st = db().prepare(q("tcfactu_list"), q("SELECT [ProvLst1] FROM [ACREED] WITH (NOLOCK) "
                                                 "WHERE ([Nro_acreed] = ?) "));
    st.bind(0, s[q("Nro_acreed")]);
    if (st.fetchFirst() == data::kRow) list = int(st.integer(0));
    st.close();
    if (list == 0) return true;
    Value price = Value(Num::fromRaw(0, 5)), code = Value(0), found = Value(0);
    const Value day = Value(s[q("CDocuFchEm")].date().isEmpty() ? Date(services().today())
                                                                : s[q("CDocuFchEm")].date());
    call(q("pgetprecio"), {list, s[q("Cod_prod")], day, price, code, found});
    if (found.toInt() == 0) return true;
    Value pct = Value(Num::fromRaw(0, 2));
    call(q("pgetiva"), {code, day, day, pct});
    s[q("CLinPrec")] = Value(price.num().rounded(5));
    s[q("CLinIva")] = Value(pct.num().rounded(2));
    return true;
}

void registerDocumentScreen() {
    RecordDef d(q("tcfactu"), q("TCFactu"), q("Comprobantes de Compra"), 1011);
    // Type, number, supplier, affected type and number, folder type and
    // number: blank and zeros for a new document.
    d.args({q("CDocuTip"), q("CDocuNro"), q("Nro_acreed"), q("ArgAfcTip"), q("ArgAfcNro"),
            q("ArgCarpTip"), q("ArgCarpNro")});
    d.newWhenBlank().openOnKey();
    d.var(q("ArgAfcTip"), txt(7))
        .var(q("ArgAfcNro"), num())
        .var(q("ArgCarpTip"), txt(4))
        .var(q("ArgCarpNro"), num())
        .var(q("FPiso"), date())
        .var(q("CDocuStatu"), Value(-1))
        .var(q("C_NCRF_Nro"), num())
        .var(q("CLinAjus"), txt(1));

    d.section(10111, q("CDOCUM"))
        .title(q(" Comprobante de Compra "))
        .notNavigable()
        .lookup(q("ACREED"), q("Nro_acreed"), q("Nro_acreed"), q("Nom_acreed"), q("Nom_acreed"))
        .lookup(q("MONEDA"), q("Cod_moneda"), q("CDocuMoned"), q("Simbolo_mo"), q("Simbolo_mo"))
        // The supplier is the key's last part, checked when the key is read;
        // the type before it when the header is written.
        .keyRule([](RecordScreen& s) {
            // A new document opens with nothing typed yet.
            const bool blank = s.str(q("CDocuTip")).isEmpty() && s.integer(q("Nro_acreed")) == 0;
            if (!blank && !supplierKnown(s)) return false;
            if (inserting(s)) {
                newDefaults(s);
                s.lookup(q("Simbolo_mo"));
                return true;
            }
            if (s.integer(q("CDocuStatu")) >= 0) s.status(q(docs::kConfirmed));
            return true;
        })
        .confirmRule(headerWritable);
    d.field(q("CDocuTip"), txt(7), caps(7), q("Tipo")).picker(q("wcseltdo")).handCurrent();
    d.field(q("CDocuNro"), num(), Mask(q("9999999")), q("Número"));
    d.key(q("Nro_acreed"), num(), Mask(q("999999")), q("Proveedor"))
        .picker(q("wselacre"))
        .handCurrent();
    d.readout(q("Nom_acreed"), txt(30), chars(30));
    d.header();
    d.field(q("CDocuFchEm"), date(), Mask(q("99/99/9999")), q("Fecha")).check(dateAllowed);
    d.field(q("CDocuMoned"), num(), Mask(q("99")), q("Moneda"))
        .start(Value(1))
        .picker(q("wselmone"))
        .handCurrent()
        .check(currencyKnown);
    d.readout(q("Simbolo_mo"), txt(5), chars(5));
    d.field(q("CDocuAfcTi"), txt(7), caps(7), q("Afecta a"));
    d.beside(q("CDocuAfcNr"), num(), Mask(q("9999999")), q("Número")).check(affectedKnown);
    d.field(q("CDocuComen"), txt(60), chars(60), q("Comentario"));
    d.field(q("CarpTipo"), txt(4), caps(4), q("Carpeta")).readOnly();
    d.beside(q("CarpNro"), num(), Mask(q("999999999")), q("Número")).readOnly();
    d.field(q("CDocuTotal"), num(2), Mask(q("999999999.99")), q("Total")).readOnly();
    d.confirmField();

    d.section(10112, q("CDOCLI"))
        .title(q(" Líneas "))
        .heading(q("Líneas del Comprobante"))
        .confirmRule(lineWritable);
    lineFields(d, productChosen);

    d.addButton(q("Confirmar Comprobante"), q("Confirma"), q("Confirmar Comprobante"),
                q("CONFIRMAR COMPROBANTE"));
    d.accessKey(q("Confirmar Comprobante"), u'P');
    d.on(q("START"), [](RecordScreen& s) {
        s.call(q("pfecbloq"), {s[q("FPiso")]});
        // An invoice of a folder, when the folder console names no type.
        if (s.str(q("CDocuTip")).isEmpty() && !s.str(q("ArgCarpTip")).isEmpty())
            s[q("CDocuTip")] = Value(Text(7, u"FCRE"));
        const Key k = screenKey(s);
        Stored d;
        if (haveDb() && k.nro != 0 && readStored(db(), k, Lock::None, &d) == data::kRow &&
            d.status >= 0)
            s.setDisplayOnly();
    });
    // Confirming commits what is on screen first, so the stored document is
    // the one confirmed.
    d.on(q("CONFIRMAR COMPROBANTE"), [](RecordScreen& s) {
        const Key k = screenKey(s);
        if (k.nro == 0) {
            s.error(q("Debe seleccionar un comprobante"));
            return;
        }
        if (!s.commitWrites()) return;
        QString error;
        if (!docs::confirm(db(), k, &error)) {
            s.error(error);
            return;
        }
        s[q("CDocuStatu")] = Value(0);
        s.setDisplayOnly();
        s.status(q("Comprobante confirmado"));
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
    if (isOrder(affected)) return q("FCRE");
    if (hasOwnDueDate(affected) || isPaymentOrder(affected)) return q("PAGO");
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
    call(q("tcfactu"), {tip, nro, acreed, Value(Text(7, affecting ? against.tip : QString())),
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
        services().error(q("Debe seleccionar un comprobante"));
        return;
    }
    Value tip = Value(Text(7, k.tip)), nro = Value(Num(k.nro)), acreed = Value(Num(k.acreed));
    call(q("tcfactu"),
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
    DialogDef d(q("pcajust"), q("PCAjust"), q("Ajuste al Comprobante del Proveedor"), 1016);
    d.arguments({q("CDocuTip"), q("CDocuNro"), q("Nro_acreed"), q("AjPapel"), q("AjDif"),
                 q("AjNeto"), q("AjIva"), q("AjTotal"), q("AjPend"), q("AjStat")});
    d.field(q("CDocuTip"), txt(7), caps(7), q("Tipo")).readOnly();
    d.field(q("CDocuNro"), num(), Mask(q("9999999")), q("Número")).readOnly();
    d.field(q("Nro_acreed"), num(), Mask(q("999999")), q("Proveedor")).readOnly();
    d.field(q("Nom_acreed"), txt(30), chars(30), q("Nombre")).readOnly();
    d.field(q("LinTotal"), num(2), Mask(q("-999999999.99")), q("Total de las Líneas")).readOnly();
    d.field(q("Papel"), num(2), Mask(q("999999999.99")), q("Total del Proveedor"));
    for (const char* v : {"AjPapel", "AjDif", "AjNeto", "AjIva", "AjTotal", "AjPend"})
        d.declareVar(q(v), num(2));
    d.declareVar(q("AjStat"), num());
    d.on(q("START"), [](DialogScreen& s) {
        const Key k = screenKey(s);
        if (!isInvoiceOrNote(k.tip)) {
            s.error(q(docs::kOnlyInvoices));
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
            s.error(q(docs::kConfirmed));
            s.close();
            return;
        }
        std::vector<documents::Line> lines;
        for (const StoredLine& l : storedLines(db(), k))
            if (!l.adjustment) lines.push_back(l.line);
        s[q("Nom_acreed")] = Value(Text(30, supplierName(db(), k.acreed)));
        s[q("LinTotal")] = Value(documents::totals(lines).total);
        s[q("Papel")] = Value(d.total);
        s.focusOn(q("Papel"));
    });
    d.on(q("ENTER"), [](DialogScreen& s) {
        const Key k = screenKey(s);
        Num kept;
        QString error;
        if (!docs::adjust(db(), k, s[q("Papel")].num(), &kept, &error)) {
            s.error(error);
            return;
        }
        Stored d;
        readStored(db(), k, Lock::None, &d);
        const documents::Totals t = documents::totals(linesOf(storedLines(db(), k)));
        s[q("AjPapel")] = Value(s[q("Papel")].num().rounded(2));
        s[q("AjDif")] = Value(kept);
        s[q("AjNeto")] = Value(t.net);
        s[q("AjIva")] = Value(t.vat);
        s[q("AjTotal")] = Value(d.total);
        s[q("AjPend")] = Value(pendingOf(db(), k));
        s[q("AjStat")] = Value(d.status);
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- tkcvenci

void showSum(RecordScreen& s) {
    if (!haveDb()) return;
    s[q("VencSuma")] = Value(pendingOf(db(), screenKey(s)));
}

bool existing(RecordScreen& s) {
    if (!inserting(s)) return true;
    s.error(noSuchDocument(screenKey(s)));
    return false;
}

// The due dates are kept only when what is pending of the document, read
// under lock before the first change, is what they add up to afterwards.
bool duesBalance(RecordScreen& s) {
    if (s.integer(q("VencCambio")) == 0) return true;
    auto done = [&] {
        s[q("VencCambio")] = Value(0);
        showSum(s);
        return true;
    };
    Stored d;
    if (!storedUnderLock(s, &d)) {
        db().rollback();
        return done();
    }
    const Num sum = pendingOf(db(), d.key);
    const Num before = s[q("VencAntes")].num();
    if (sum == before) return done();
    s.error(QStringLiteral("La suma de los vencimientos (%1) no coincide con el pendiente del "
                           "comprobante (%2)")
                .arg(sum.toString(), before.toString()));
    if (services().messageBox(q(kDiscard), s.caption(), kMsgYesNo) != kAnswerYes) return false;
    db().rollback();
    return done();
}

void registerDueDates() {
    RecordDef d(q("tkcvenci"), q("TKCVenci"), q("Vencimientos del Comprobante de Compra"), 1012);
    d.args({q("CDocuTip"), q("CDocuNro"), q("Nro_acreed")}).openOnKey();
    d.var(q("VencSuma"), num(2)).var(q("VencCambio"), num()).var(q("VencAntes"), num(2));
    d.section(10121, q("CDOCUM"))
        .title(q(" Comprobante de Compra "))
        .notNavigable()
        .lookup(q("ACREED"), q("Nro_acreed"), q("Nro_acreed"), q("Nom_acreed"), q("Nom_acreed"))
        .keyRule(existing)
        .loaded(showSum)
        .confirmRule([](RecordScreen& s) {
            Stored d;
            return existing(s) && storedUnderLock(s, &d);
        });
    d.field(q("CDocuTip"), txt(7), caps(7), q("Tipo")).readOnly();
    d.field(q("CDocuNro"), num(), Mask(q("9999999")), q("Número")).readOnly();
    d.key(q("Nro_acreed"), num(), Mask(q("999999")), q("Proveedor"));
    d.readout(q("Nom_acreed"), txt(30), chars(30));
    d.header();
    d.field(q("CDocuFchEm"), date(), Mask(q("99/99/9999")), q("Fecha")).readOnly();
    d.field(q("CDocuTotal"), num(2), Mask(q("999999999.99")), q("Total")).readOnly();
    d.field(q("VencSuma"), num(2), Mask(q("-999999999.99")), q("Pendiente")).readOnly();
    d.confirmField();

    // The document's own due dates: no associated document.
    d.section(10122, q("CVENCI"))
        .title(q(" Vencimientos "))
        .heading(q("Vencimientos del Comprobante"))
        .notNavigable()
        .confirmRule([](RecordScreen& s) {
            Stored d;
            if (!storedUnderLock(s, &d)) return false;
            if (s.sectionMode(s.currentSection()) != QLatin1String("DLT")) {
                const QString why =
                    documents::dueLineRefusal(s[q("CVenFch")].date(), s[q("CVenMonto")].num());
                if (!why.isEmpty()) {
                    s.error(why);
                    return false;
                }
            }
            if (s.integer(q("VencCambio")) == 0) {
                s[q("VencAntes")] = Value(pendingOf(db(), d.key));
                s[q("VencCambio")] = Value(1);
            }
            return true;
        })
        .leaveRule(duesBalance);
    documents::dueLineFields(d, "CVenFch", "CVenMonto", "Venci");
    d.on(q("VER VENCIMIENTOS"), [](RecordScreen& s) {
        s.call(q("wcvervenc"),
               {Value(Text(7, s.str(q("CDocuTip")))), s[q("CDocuNro")], s[q("Nro_acreed")]});
    });
    registerRecord(d);
}

}  // namespace

void registerEntry() {
    registerDocumentScreen();
    registerAdjustment();
    registerDueDates();
    Registry& r = Registry::instance();
    r.add(q("pcafecta"), affect, q("PCAfecta"));
    r.add(q("pceditar"), edit, q("PCEditar"));
}

}  // namespace vuk::purchases

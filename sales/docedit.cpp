// The screens that change a stored document in part: its due dates
// (tkvencim), the date and comment of a payment (tmodpafe), the lines of an
// order (tvlines), its two discounts (pajust) and its notes (wvmemo). Each
// re-reads the document under lock in the transaction that writes, tests its
// guard on what is stored, and writes all of its change or none of it.

#include "data/database.h"
#include "data/schema.h"
#include "data/writer.h"
#include "documents/dues.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "sales/docmore.h"
#include "sales/docparts.h"
#include "sales/entry.h"

namespace vuk::sales::more {

using data::typeValue;

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

const char* const kConfirmed = "No se puede modificar un Comprobante Confirmado";
const char* const kLockDate = "Feha de emisión menor que fecha de bloqueo de datos";
const char* const kPosted = "El comprobante tiene asiento contable";

bool beginsWith(const QString& tip, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (tip.startsWith(QString::fromUtf8(p))) return true;
    return false;
}

Date lockDate() {
    Value lock = Value(Date());
    call(q("pfecbloq"), {lock});
    return lock.date();
}

// Re-reads the screen's document under lock and puts what is stored into
// the screen's variables, except the columns the screen edits: the row the
// frame writes back is then the stored one with those changes only.
bool takeStored(RecordScreen& s, docs::Stored* d, const QStringList& edited = {}) {
    const QString tip = s.str(q("DocuTip"));
    const int nro = int(s.integer(q("DocuNro")));
    QString error;
    if (docs::readStored(db(), tip, nro, docs::Lock::AtOnce, d, &error) != data::kRow) {
        s.error(error);
        return false;
    }
    const std::pair<const char*, Value> values[] = {
        {"DocuFchEmi", Value(d->emi)},
        {"Nro_deudor", Value(d->deudor)},
        {"DocuMoneda", Value(d->moneda)},
        {"DocuTotal", Value(d->total)},
        {"DocuPend", Value(d->pend)},
        {"DocuStatus", Value(d->status)},
        {"DocuStatDG", Value(d->statDG)},
        {"DocuAfcTip", Value(Text::of(d->afcTip))},
        {"DocuAfcNro", Value(d->afcNro)},
        {"DocuDto1", Value(d->dto1)},
        {"DocuDto2", Value(d->dto2)},
        {"DocuComent", Value(Text::of(d->coment))},
        {"CarpTipo", Value(Text::of(d->carpTipo))},
        {"SucuCod", Value(d->sucu)},
        {"PediFch", Value(d->pediFch)},
        {"PediNro", Value(d->pediNro)},
        {"DocuNAsie", Value(d->nasie)},
    };
    for (const auto& [name, v] : values)
        if (!edited.contains(q(name), Qt::CaseInsensitive)) s[q(name)].receive(v);
    return true;
}

// A screen opened on one document refuses a number that has none.
bool existing(RecordScreen& s) {
    if (s.sectionMode(s.currentSection()) != QLatin1String("INS")) return true;
    s.error(QStringLiteral("No existe el comprobante %1 %2")
                .arg(s.str(q("DocuTip")))
                .arg(s.integer(q("DocuNro"))));
    return false;
}

// The document's header, shown and never typed.
// A screen that writes the total itself shows it in a variable of its own,
// so the header's columns stay as read and no discard question follows.
void headerReadouts(RecordDef& d, const QString& total = q("DocuTotal")) {
    d.field(q("DocuFchEmi"), date(), Mask(q("99/99/9999")), q("Fecha")).readOnly();
    d.field(q("Nro_deudor"), num(), Mask(q("999999")), q("Cliente")).readOnly();
    d.readout(q("Nom_deudor"), txt(30), chars(30));
    d.field(total, num(2), Mask(q("999999999.99")), q("Total")).readOnly();
    d.beside(q("DocuPend"), num(2), Mask(q("999999999.99")), q("Pendiente")).readOnly();
    d.field(q("DocuStatus"), num(), Mask(q("-9")), q("Estado")).readOnly();
}

void documentVars(RecordDef& d) {
    d.args({q("DocuTip"), q("DocuNro")}).openOnKey();
    d.var(q("DocuTip"), txt(7));
}

// ---------------------------------------------------------------- tkvencim

Num dueSum(data::Database& d, const QString& tip, int nro) {
    auto& st = d.prepare(q("tkvencim_sum"),
                         QStringLiteral("SELECT sum(%1) FROM [VENCIM] WITH (NOLOCK) WHERE "
                                        "([DocuTip] = ?) AND ([DocuNro] = ?) ")
                             .arg(docs::openPart()));
    st.bind(0, typeValue(tip)).bind(1, Value(nro));
    Num sum = Num::fromRaw(0, 2);
    if (st.fetchFirst() == data::kRow && !st.isNull(0)) sum = st.num(0, 2);
    st.close();
    return sum;
}

void showSum(RecordScreen& s) {
    if (!Context::instance().hasDb()) return;
    s[q("VencSuma")] = Value(dueSum(db(), s.str(q("DocuTip")), int(s.integer(q("DocuNro")))));
}

// What is still open of the document's due dates, its own less what was
// applied to them, must be its pending amount before anything is kept.
bool duesBalance(RecordScreen& s) {
    if (s.integer(q("VencCambio")) == 0) return true;
    auto done = [&] {
        s[q("VencCambio")] = Value(0);
        showSum(s);
        return true;
    };
    docs::Stored d;
    if (!takeStored(s, &d)) {
        db().rollback();
        return done();
    }
    const Num sum = dueSum(db(), d.tip, d.nro);
    if (sum == d.pend) return done();
    s.error(QStringLiteral("La suma de los vencimientos (%1) no coincide con el pendiente del "
                           "comprobante (%2)")
                .arg(sum.toString(), d.pend.toString()));
    if (services().messageBox(q(kDiscard), s.caption(), kMsgYesNo) != kAnswerYes) return false;
    db().rollback();
    return done();
}

void registerDueDates() {
    RecordDef d(q("tkvencim"), q("TKVencim"), q("Vencimientos del Comprobante"), 5661);
    documentVars(d);
    d.var(q("VencSuma"), num(2)).var(q("VencCambio"), num());
    // A due date of the document's own: no associated document; its due
    // type the customer's ordinary one.
    d.var(q("VencTipo"), txt(3));
    d.section(56611, q("DOCUME"))
        .title(q(" Comprobante "))
        .notNavigable()
        .lookup(q("DEUDOR"), q("Nro_deudor"), q("Nro_deudor"), q("Nom_deudor"), q("Nom_deudor"))
        .keyRule(existing)
        .loaded(showSum)
        .confirmRule([](RecordScreen& s) {
            docs::Stored doc;
            return existing(s) && takeStored(s, &doc);
        });
    d.key(q("DocuNro"), num(), Mask(q("9999999")), q("Número"));
    d.header();
    headerReadouts(d);
    d.field(q("VencSuma"), num(2), Mask(q("-999999999.99")), q("Suma de Vencimientos")).readOnly();
    d.confirmField();

    d.section(56612, q("VENCIM"))
        .title(q(" Vencimientos "))
        .heading(q("Vencimientos del Comprobante"))
        .notNavigable()
        .confirmRule([](RecordScreen& s) {
            docs::Stored doc;
            if (!takeStored(s, &doc)) return false;
            if (s.sectionMode(s.currentSection()) != QLatin1String("DLT")) {
                const QString why =
                    documents::dueLineRefusal(s[q("DocuFchVto")].date(), s[q("DocuMonto")].num());
                if (!why.isEmpty()) {
                    s.error(why);
                    return false;
                }
                if (s.str(q("VencTipo")).isEmpty())
                    s[q("VencTipo")] = Value(Text(3, docs::ordinaryDueType(db(), doc.deudor)));
            }
            s[q("VencCambio")] = Value(1);
            return true;
        })
        .leaveRule(duesBalance);
    documents::dueLineFields(d, "DocuFchVto", "DocuMonto", "Vencimientos");
    d.on(q("VER VENCIMIENTOS"), [](RecordScreen& s) {
        s.call(q("wvervenc"), {Value(Text(7, s.str(q("DocuTip")))), s[q("DocuNro")]});
    });
    registerRecord(d);
}

// ---------------------------------------------------------------- tmodpafe

bool payment(const QString& tip) {
    return beginsWith(tip, {"PAGO", "CCDO", "DEVO"});
}

void registerPaymentDate() {
    RecordDef d(q("tmodpafe"), q("TModPaFe"), q("Modificación de Pagos"), 5662);
    documentVars(d);
    d.section(56621, q("DOCUME"))
        .title(q(" Comprobante "))
        .notNavigable()
        .lookup(q("DEUDOR"), q("Nro_deudor"), q("Nro_deudor"), q("Nom_deudor"), q("Nom_deudor"))
        .keyRule(existing)
        .confirmRule([](RecordScreen& s) {
            if (!existing(s)) return false;
            if (!payment(s.str(q("DocuTip")))) {
                s.error(q("Solo Pagos, Cancelaciones Contado y DEVOs"));
                return false;
            }
            // Only the date and the comment change; the amounts stay as stored.
            docs::Stored doc;
            if (!takeStored(s, &doc, {q("DocuFchEmi"), q("DocuComent")})) return false;
            if (doc.nasie != 0) {
                s.error(q(kPosted));
                return false;
            }
            const Date day = s[q("DocuFchEmi")].date();
            if (day.isEmpty()) {
                s.error(q("Debe ingresar la fecha de emisión"));
                return false;
            }
            const Date lock = lockDate();
            if (day < lock || doc.emi < lock) {
                s.error(q(kLockDate));
                return false;
            }
            return true;
        });
    d.key(q("DocuNro"), num(), Mask(q("9999999")), q("Número"));
    d.header();
    d.field(q("DocuFchEmi"), date(), Mask(q("99/99/9999")), q("Fecha"));
    d.field(q("DocuComent"), txt(60), chars(60), q("Comentario"));
    d.field(q("Nro_deudor"), num(), Mask(q("999999")), q("Cliente")).readOnly();
    d.readout(q("Nom_deudor"), txt(30), chars(30));
    d.field(q("DocuTotal"), num(2), Mask(q("999999999.99")), q("Total")).readOnly();
    d.field(q("DocuNAsie"), num(), Mask(q("999999")), q("Asiento")).readOnly();
    d.confirmField();
    d.on(q("START"), [](RecordScreen& s) {
        if (payment(s.str(q("DocuTip")))) return;
        s.error(q("Solo Pagos, Cancelaciones Contado y DEVOs"));
        s.release();
    });
    registerRecord(d);
}

// ---------------------------------------------------------------- tvlines

bool order(const QString& tip) {
    return tip.startsWith(QLatin1String("PEDI"));
}

// An order's lines change while it is not confirmed, by what is stored.
bool openOrder(RecordScreen& s, docs::Stored* doc) {
    if (!takeStored(s, doc)) return false;
    if (doc->status >= 0) {
        s.error(q(kConfirmed));
        return false;
    }
    return true;
}

// Before the lines are kept, the total follows them: computed from the
// lines as stored in this transaction, written in it.
bool linesTotal(RecordScreen& s) {
    if (s.integer(q("LinCambio")) == 0) return true;
    s[q("LinCambio")] = Value(0);
    docs::Stored doc;
    if (!openOrder(s, &doc)) {
        db().rollback();
        return true;
    }
    docs::Totals t;
    QString error;
    if (!docs::storeNets(db(), doc.tip, doc.nro, doc.dto1, doc.dto2, &error, &t)) {
        s.error(QStringLiteral("No se pudo grabar el total del pedido: %1").arg(error));
        db().rollback();
        return true;
    }
    const Num total = t.total;
    auto& st = db().prepare(q("tvlines_total"),
                            q("UPDATE [DOCUME] SET [DocuTotal] = ? WHERE ([DocuTip] = ?) AND "
                              "([DocuNro] = ?) "));
    st.bindAll({Value(total), typeValue(doc.tip), Value(doc.nro)});
    if (st.execute() != data::kRow) {
        s.error(QStringLiteral("No se pudo grabar el total del pedido: %1").arg(st.lastError()));
        db().rollback();
        return true;
    }
    s[q("PediTotal")] = Value(total);
    return true;
}

void registerOrderLines() {
    RecordDef d(q("tvlines"), q("TVLines"), q("Líneas del Pedido"), 5663);
    documentVars(d);
    d.var(q("LinCambio"), num()).var(q("PediTotal"), num(2));
    d.section(56631, q("DOCUME"))
        .title(q(" Pedido "))
        .notNavigable()
        .lookup(q("DEUDOR"), q("Nro_deudor"), q("Nro_deudor"), q("Nom_deudor"), q("Nom_deudor"))
        .keyRule(existing)
        .loaded([](RecordScreen& s) { s[q("PediTotal")] = s[q("DocuTotal")]; })
        .confirmRule([](RecordScreen& s) {
            docs::Stored doc;
            return existing(s) && openOrder(s, &doc);
        });
    d.key(q("DocuNro"), num(), Mask(q("9999999")), q("Número"));
    d.header();
    headerReadouts(d, q("PediTotal"));
    d.confirmField();

    d.section(56632, q("DOCULI"))
        .title(q(" Líneas "))
        .heading(q("Líneas del Pedido"))
        .confirmRule([](RecordScreen& s) {
            docs::Stored doc;
            if (!openOrder(s, &doc)) return false;
            if (s.sectionMode(s.currentSection()) != QLatin1String("DLT") &&
                s[q("DocuCantid")].num().sign() <= 0) {
                s.error(q("La cantidad debe ser mayor que cero"));
                return false;
            }
            s[q("LinCambio")] = Value(1);
            return true;
        })
        .leaveRule(linesTotal);
    lineFields(d);
    d.on(q("START"), [](RecordScreen& s) {
        if (order(s.str(q("DocuTip")))) return;
        s.error(q("Solo Pedidos"));
        s.release();
    });
    registerRecord(d);
}

// ---------------------------------------------------------------- pajust

bool unconfirmed(int status) {
    return status == -1 || status == -8;
}

// pajust: type, number, first and second discount, then net, VAT, total
// and pending as they are after the adjustment. The discounts come back
// changed only when the adjustment was written.
void registerAdjustment() {
    DialogDef d(q("pajust"), q("PAjust"), q("Ajuste de Descuentos"), 5664);
    d.arguments({q("DocuTip"), q("DocuNro"), q("DocuDto1"), q("DocuDto2"), q("AjNeto"), q("AjIva"),
                 q("AjTotal"), q("AjPend")});
    d.field(q("DocuTip"), txt(7), caps(7), q("Tipo")).readOnly();
    d.field(q("DocuNro"), num(), Mask(q("9999999")), q("Número")).readOnly();
    d.field(q("DocuTotal"), num(2), Mask(q("999999999.99")), q("Total")).readOnly();
    d.field(q("Dto1"), num(2), Mask(q("99.99")), q("Descuento 1"));
    d.field(q("Dto2"), num(2), Mask(q("99.99")), q("Descuento 2"));
    for (const char* v : {"DocuDto1", "DocuDto2", "AjNeto", "AjIva", "AjTotal", "AjPend"})
        d.declareVar(q(v), num(2));
    d.on(q("START"), [](DialogScreen& s) {
        if (!Context::instance().hasDb()) {
            s.close();
            return;
        }
        docs::Stored doc;
        const QString tip = s.str(q("DocuTip"));
        const int nro = int(s.integer(q("DocuNro")));
        QString error;
        if (docs::readStored(db(), tip, nro, docs::Lock::None, &doc, &error) != data::kRow) {
            s.error(error);
            s.close();
            return;
        }
        if (!unconfirmed(doc.status)) {
            s.error(q(kConfirmed));
            s.close();
            return;
        }
        s[q("Dto1")] = Value(doc.dto1);
        s[q("Dto2")] = Value(doc.dto2);
        s[q("DocuTotal")] = Value(doc.total);
        s.focusOn(q("Dto1"));
    });
    d.on(q("ENTER"), [](DialogScreen& s) {
        const Num d1 = s[q("Dto1")].num().rounded(2), d2 = s[q("Dto2")].num().rounded(2);
        for (const auto& [name, v] : {std::pair{"Descuento 1", d1}, std::pair{"Descuento 2", d2}})
            if (v.sign() < 0 || v >= Num(100)) {
                s.error(QStringLiteral("Campo %1 fuera de rango").arg(q(name)));
                return;
            }
        data::Transaction tx(db());
        docs::Stored doc;
        QString error;
        if (docs::readStored(db(), s.str(q("DocuTip")), int(s.integer(q("DocuNro"))),
                             docs::Lock::Waiting, &doc, &error) != data::kRow) {
            s.error(error);
            return;
        }
        if (!unconfirmed(doc.status)) {
            s.error(q(kConfirmed));
            return;
        }
        docs::Totals t;
        if (!docs::storeNets(db(), doc.tip, doc.nro, d1, d2, &error, &t)) {
            s.error(QStringLiteral("No se pudo grabar el ajuste: %1").arg(error));
            return;
        }
        auto& st = db().prepare(q("pajust_set"),
                                q("UPDATE [DOCUME] SET [DocuDto1] = ?, [DocuDto2] = ?, "
                                  "[DocuTotal] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) "));
        st.bindAll({Value(d1), Value(d2), Value(t.total), typeValue(doc.tip), Value(doc.nro)});
        if (st.execute() != data::kRow || !tx.commit()) {
            s.error(QStringLiteral("No se pudo grabar el ajuste: %1").arg(db().lastError()));
            return;
        }
        s[q("DocuDto1")] = Value(d1);
        s[q("DocuDto2")] = Value(d2);
        s[q("DocuTotal")] = Value(t.total);
        s[q("AjNeto")] = Value(t.net);
        s[q("AjIva")] = Value(t.vat);
        s[q("AjTotal")] = Value(t.total);
        s[q("AjPend")] = Value(doc.pend);
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- wvmemo

constexpr int kNoteWidth = 4000;

// wvmemo: type, number, handed back as they came. The notes are kept in
// DOCMEM: the document's comment column is one line of 60 characters.
void registerNotes() {
    DialogDef d(q("wvmemo"), q("WVMemo"), q("Notas del Comprobante"), 5665);
    d.arguments({q("DocuTip"), q("DocuNro")});
    d.field(q("DocuTip"), txt(7), caps(7), q("Tipo")).readOnly();
    d.field(q("DocuNro"), num(), Mask(q("9999999")), q("Número")).readOnly();
    d.field(q("Notas"), txt(kNoteWidth), {}, q("Notas")).field().kind = FieldKind::Memo;
    d.on(q("START"), [](DialogScreen& s) {
        const QString tip = s.str(q("DocuTip"));
        const int nro = int(s.integer(q("DocuNro")));
        if (nro == 0) {
            s.error(q("Debe seleccionar un comprobante"));
            s.close();
            return;
        }
        if (!Context::instance().hasDb()) {
            s.close();
            return;
        }
        docs::Stored doc;
        QString error;
        if (docs::readStored(db(), tip, nro, docs::Lock::None, &doc, &error) != data::kRow) {
            s.error(error);
            s.close();
            return;
        }
        auto& st =
            db().prepare(q("wvmemo_read"), q("SELECT [DocuMemo] FROM [DOCMEM] WITH (NOLOCK) WHERE "
                                             "([DocuTip] = ?) AND ([DocuNro] = ?) "));
        st.bind(0, typeValue(tip)).bind(1, Value(nro));
        if (st.fetchFirst() == data::kRow) s[q("Notas")] = Value(Text(kNoteWidth, st.str(0)));
        st.close();
        s.focusOn(q("Notas"));
    });
    d.on(q("ENTER"), [](DialogScreen& s) {
        const QString tip = s.str(q("DocuTip"));
        const int nro = int(s.integer(q("DocuNro")));
        const QString text = s.str(q("Notas"));
        data::Transaction tx(db());
        docs::Stored doc;
        QString error;
        if (docs::readStored(db(), tip, nro, docs::Lock::Waiting, &doc, &error) != data::kRow) {
            s.error(error);
            return;
        }
        auto& del = db().prepare(
            q("wvmemo_del"), q("DELETE FROM [DOCMEM] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) "));
        del.bind(0, typeValue(tip)).bind(1, Value(nro));
        bool ok = del.execute() == data::kRow;
        if (ok && !text.isEmpty()) {
            auto& add = db().prepare(
                q("wvmemo_add"),
                q("INSERT INTO [DOCMEM] ([DocuTip], [DocuNro], [DocuMemo]) VALUES (?, ?, ?)"));
            add.bindAll({typeValue(tip), Value(nro), Value(Text::of(text))});
            ok = add.execute() == data::kRow;
        }
        if (!ok || !tx.commit()) {
            s.error(QStringLiteral("No se pudieron grabar las notas: %1").arg(db().lastError()));
            return;
        }
        s.close();
    });
    registerDialog(d);
}

}  // namespace

void registerEditors() {
    // The notes of a document, in a table of their own.
    data::Catalogue::instance().add(data::table(
        q("DOCMEM"),
        {data::text(q("DocuTip"), 7), data::integer(q("DocuNro"), 7), data::memo(q("DocuMemo"))},
        {q("DocuTip"), q("DocuNro")}));
    registerDueDates();
    registerPaymentDate();
    registerOrderLines();
    registerAdjustment();
    registerNotes();
}

}  // namespace vuk::sales::more

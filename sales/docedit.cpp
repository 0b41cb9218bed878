// The screens that change a stored document in part: its due dates
// (tkvencim), the date and comment of a payment (tmodpafe), the lines of an
// order (tvlines), its two discounts (pajust) and its notes (wvmemo). Each
// re-reads the document under lock in the transaction that writes, tests its
// guard on what is stored, and writes all of its change or none of it.

#include "data/database.h"
#include "data/schema.h"
#include "data/writer.h"
#include "documents/dues.h"
#include "documents/totals.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/dialog.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "sales/docmore.h"
#include "sales/docparts.h"
#include "sales/entry.h"
#include "values/utf8.h"

namespace vuk::sales::more {

using data::typeValue;

using namespace vuk::ui;
using documents::beginsWith;

namespace {

const char* const kConfirmed = "No se puede modificar un Comprobante Confirmado";
const char* const kLockDate = "Feha de emisión menor que fecha de bloqueo de datos";
const char* const kPosted = "El comprobante tiene asiento contable";

// Re-reads the screen's document under lock and puts what is stored into
// the screen's variables, except the columns the screen edits: the row the
// frame writes back is then the stored one with those changes only.
bool takeStored(RecordScreen& s, docs::Stored* d, const QStringList& edited = {}) {
    // The key comes from the screen. On any result but a row the reason is shown and the screen's
    // other variables stay as they were.
    const QString tip = s.str(u("DocuTip"));
    const int nro = int(s.integer(u("DocuNro")));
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
    // The caller's d holds every stored value, also those of the edited columns, so typed and
    // stored can be compared: tmodpafe keeps the typed date on the screen and finds the old one in
    // doc.emi. Column names are matched without regard to case.
    for (const auto& [name, v] : values)
        if (!edited.contains(u(name), Qt::CaseInsensitive)) s[u(name)].receive(v);
    return true;
}

// A screen opened on one document refuses a number that has none.
bool existing(RecordScreen& s) {
    // Mode "INS" means that the key typed or passed in found no row, so going on would create a
    // document instead of changing one.
    if (s.sectionMode(s.currentSection()) != QLatin1String("INS")) return true;
    s.error(QStringLiteral("No existe el comprobante %1 %2")
                .arg(s.str(u("DocuTip")))
                .arg(s.integer(u("DocuNro"))));
    return false;
}

// The document's header, shown and never typed.
// A screen that writes the total itself shows it in a variable of its own,
// so the header's columns stay as read and no discard question follows.
void headerReadouts(RecordDef& d, const QString& total = u("DocuTotal")) {
    // The total's variable is a parameter because tvlines passes PediTotal, while tkvencim keeps
    // the default DocuTotal.
    d.field(u("DocuFchEmi"), date(), Mask(u("99/99/9999")), u("Fecha")).readOnly();
    d.field(u("Nro_deudor"), num(), Mask(u("999999")), u("Cliente")).readOnly();
    d.readout(u("Nom_deudor"), txt(30), chars(30));
    d.field(total, num(2), Mask(u("999999999.99")), u("Total")).readOnly();
    d.beside(u("DocuPend"), num(2), Mask(u("999999999.99")), u("Pendiente")).readOnly();
    d.field(u("DocuStatus"), num(), Mask(u("-9")), u("Estado")).readOnly();
}

// Shared by the three record screens: the caller passes type and number, and the screen opens
// straight on that document.
void documentVars(RecordDef& d) {
    d.args({u("DocuTip"), u("DocuNro")}).openOnKey();
    d.var(u("DocuTip"), txt(7));
}

// ---------------------------------------------------------------- tkvencim

Num dueSum(data::Database& d, const QString& tip, int nro) {
    // Adds up the open part of each due date of one document. The expression comes from openPart,
    // so what counts as open is defined in one place.
    auto& st = d.prepare(u("tkvencim_sum"),
                         QStringLiteral("SELECT sum(%1) FROM [VENCIM] WITH (NOLOCK) WHERE "
                                        "([DocuTip] = ?) AND ([DocuNro] = ?) ")
                             .arg(docs::openPart()));
    st.bind(0, typeValue(tip)).bind(1, Value(nro));
    Num sum = Num::fromRaw(0, 2);
    // A sum over no rows still returns one row, holding NULL. The test for it leaves the result at
    // zero for a document without due dates.
    if (st.fetchFirst() == data::kRow && !st.isNull(0)) sum = st.num(0, 2);
    st.close();
    return sum;
}

// Refreshes the sum shown on the screen from what the table holds. Without a database the variable
// is left alone.
void showSum(RecordScreen& s) {
    if (!Context::instance().hasDb()) return;
    s[u("VencSuma")] = Value(dueSum(db(), s.str(u("DocuTip")), int(s.integer(u("DocuNro")))));
}

// Describes the due dates of a sales document to the shared dueDatesScreen: tables, columns and
// captions as data, and the steps that differ as functions. The description has to be complete
// before that call, which builds the screen from it.
void registerDueDates() {
    RecordDef d(u("tkvencim"), u("TKVencim"), u("Vencimientos del Comprobante"), 5661);
    documentVars(d);
    d.var(u("VencSuma"), num(2)).var(u("VencCambio"), num());
    // A due date of the document's own: no associated document; its due
    // type the customer's ordinary one.
    d.var(u("VencTipo"), txt(3));
    documents::DueDatesScreen<docs::Stored> w;
    w.header = 56611;
    w.headerTable = "DOCUME";
    w.headerTitle = " Comprobante ";
    w.party = "DEUDOR";
    w.partyKey = "Nro_deudor";
    w.partyName = "Nom_deudor";
    w.sumCaption = "Suma de Vencimientos";
    w.lines = 56612;
    w.linesTable = "VENCIM";
    w.dayColumn = "DocuFchVto";
    w.amountColumn = "DocuMonto";
    w.buttonPicture = "Vencimientos";
    w.existing = existing;
    // No edited columns are named, so every header value on the screen is replaced by the stored
    // one. The user changes due dates here, never the document itself.
    w.take = [](RecordScreen& s, docs::Stored* doc) { return takeStored(s, doc); };
    w.showSum = showSum;
    w.fields = [](RecordDef& def) {
        def.key(u("DocuNro"), num(), Mask(u("9999999")), u("Número"));
        def.header();
        headerReadouts(def);
    };
    // Fills the due type only when a line is kept, not deleted, and has none yet; a type already
    // present is respected. The customer is taken from the stored document, not from the screen.
    w.kept = [](RecordScreen& s, const docs::Stored& doc, bool deleting) {
        if (!deleting && s.str(u("VencTipo")).isEmpty())
            s[u("VencTipo")] = Value(Text(3, docs::ordinaryDueType(db(), doc.deudor)));
    };
    // What is still open of the document's due dates, its own less what was
    // applied to them, must be its pending amount before anything is kept.
    w.sums = [](RecordScreen&, const docs::Stored& doc) {
        return std::pair{dueSum(db(), doc.tip, doc.nro), doc.pend};
    };
    w.seeDues = [](RecordScreen& s) {
        s.call(u("wvervenc"), {Value(Text(7, s.str(u("DocuTip")))), s[u("DocuNro")]});
    };
    documents::dueDatesScreen(d, w);
    registerRecord(d);
}

// ---------------------------------------------------------------- tmodpafe

bool payment(const QString& tip) {
    // A match on the first four letters, so every type that starts with one of these counts,
    // whatever follows.
    return beginsWith(tip, {"PAGO", "CCDO", "DEVO"});
}

// Changes the date and comment of a payment. The confirm rule runs from the cheap tests to the
// locked read, and only then judges posting and dates, because those must be tested on stored
// values.
void registerPaymentDate() {
    RecordDef d(u("tmodpafe"), u("TModPaFe"), u("Modificación de Pagos"), 5662);
    documentVars(d);
    d.section(56621, u("DOCUME"))
        .title(u(" Comprobante "))
        .notNavigable()
        .lookup(u("DEUDOR"), u("Nro_deudor"), u("Nro_deudor"), u("Nom_deudor"), u("Nom_deudor"))
        .keyRule(existing)
        .confirmRule([](RecordScreen& s) {
            if (!existing(s)) return false;
            if (!payment(s.str(u("DocuTip")))) {
                s.error(u("Solo Pagos, Cancelaciones Contado y DEVOs"));
                return false;
            }
            // Only the date and the comment change; the amounts stay as stored.
            docs::Stored doc;
            // The two edited columns are named so that the re-read does not overwrite what the
            // user typed; all others go back to their stored values.
            if (!takeStored(s, &doc, {u("DocuFchEmi"), u("DocuComent")})) return false;
            // Any entry number but 0 means the document is already in the accounts, where a new
            // date would no longer agree with its entry.
            if (doc.nasie != 0) {
                s.error(u(kPosted));
                return false;
            }
            const Date day = s[u("DocuFchEmi")].date();
            // An empty date is refused before the lock date comparison, so the user gets the
            // message that fits.
            if (day.isEmpty()) {
                s.error(u("Debe ingresar la fecha de emisión"));
                return false;
            }
            const Date lock = lockDate();
            // Both the new and the stored date must be on or after the lock date, so a payment can
            // move neither into nor out of the locked period. With the lock on day 10, a change
            // from 8 to 12 is refused, from 12 to 8 as well, and from 12 to 10 is accepted.
            if (day < lock || doc.emi < lock) {
                s.error(u(kLockDate));
                return false;
            }
            return true;
        });
    d.key(u("DocuNro"), num(), Mask(u("9999999")), u("Número"));
    d.header();
    d.field(u("DocuFchEmi"), date(), Mask(u("99/99/9999")), u("Fecha"));
    d.field(u("DocuComent"), txt(60), chars(60), u("Comentario"));
    d.field(u("Nro_deudor"), num(), Mask(u("999999")), u("Cliente")).readOnly();
    d.readout(u("Nom_deudor"), txt(30), chars(30));
    d.field(u("DocuTotal"), num(2), Mask(u("999999999.99")), u("Total")).readOnly();
    d.field(u("DocuNAsie"), num(), Mask(u("999999")), u("Asiento")).readOnly();
    d.confirmField();
    // Refuses a wrong type as soon as the screen starts and releases it; the confirm rule repeats
    // the test before a write.
    d.on(u("START"), [](RecordScreen& s) {
        if (payment(s.str(u("DocuTip")))) return;
        s.error(u("Solo Pagos, Cancelaciones Contado y DEVOs"));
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
    // Also refreshes the header variables from the stored row. DocuCantid is not among them, so a
    // quantity being typed survives the call.
    if (!takeStored(s, doc)) return false;
    // Zero and above count as confirmed, and every negative status leaves the order open.
    if (doc->status >= 0) {
        s.error(u(kConfirmed));
        return false;
    }
    return true;
}

// Before the lines are kept, the total follows them: computed from the
// lines as stored in this transaction, written in it.
bool linesTotal(RecordScreen& s) {
    // LinCambio is set by the line section's confirm rule, so leaving without a kept line costs no
    // query. It is cleared before the work starts, and a second leave does not repeat it.
    if (s.integer(u("LinCambio")) == 0) return true;
    s[u("LinCambio")] = Value(0);
    docs::Stored doc;
    // The order is read again, since the discounts used below must be the stored ones. If it can
    // no longer be changed, the rollback drops the line changes too.
    if (!openOrder(s, &doc)) {
        db().rollback();
        return true;
    }
    docs::Totals t;
    QString error;
    // Recomputes the lines with the stored discounts and returns the totals in t. A failure here
    // or in the UPDATE below rolls back, so lines and total are never stored apart. The function
    // returns true on every path: the rollback undoes the change, not the return value.
    if (!docs::storeNets(db(), doc.tip, doc.nro, doc.dto1, doc.dto2, &error, &t)) {
        s.error(QStringLiteral("No se pudo grabar el total del pedido: %1").arg(error));
        db().rollback();
        return true;
    }
    const Num total = t.total;
    auto& st = db().prepare(u("tvlines_total"),
                            u("UPDATE [DOCUME] SET [DocuTotal] = ? WHERE ([DocuTip] = ?) AND "
                              "([DocuNro] = ?) "));
    st.bindAll({Value(total), typeValue(doc.tip), Value(doc.nro)});
    if (st.execute() != data::kRow) {
        s.error(QStringLiteral("No se pudo grabar el total del pedido: %1").arg(st.lastError()));
        db().rollback();
        return true;
    }
    // The new total reaches the screen only after the UPDATE has succeeded. It goes to PediTotal,
    // leaving DocuTotal as it was read.
    s[u("PediTotal")] = Value(total);
    return true;
}

// Two sections work together: the order's header, shown only, and its lines. Each kept line raises
// LinCambio, and leaving the lines runs linesTotal to bring the header's total in step.
void registerOrderLines() {
    RecordDef d(u("tvlines"), u("TVLines"), u("Líneas del Pedido"), 5663);
    documentVars(d);
    d.var(u("LinCambio"), num()).var(u("PediTotal"), num(2));
    d.section(56631, u("DOCUME"))
        .title(u(" Pedido "))
        .notNavigable()
        .lookup(u("DEUDOR"), u("Nro_deudor"), u("Nro_deudor"), u("Nom_deudor"), u("Nom_deudor"))
        .keyRule(existing)
        .loaded([](RecordScreen& s) { s[u("PediTotal")] = s[u("DocuTotal")]; })
        .confirmRule([](RecordScreen& s) {
            docs::Stored doc;
            return existing(s) && openOrder(s, &doc);
        });
    d.key(u("DocuNro"), num(), Mask(u("9999999")), u("Número"));
    d.header();
    headerReadouts(d, u("PediTotal"));
    d.confirmField();

    d.section(56632, u("DOCULI"))
        .title(u(" Líneas "))
        .heading(u("Líneas del Pedido"))
        .confirmRule([](RecordScreen& s) {
            // The order is tested for every line, deletions included, because another session may
            // have confirmed it since the screen opened.
            docs::Stored doc;
            if (!openOrder(s, &doc)) return false;
            // A line being deleted may hold any quantity; one being added or changed needs more
            // than zero.
            if (s.sectionMode(s.currentSection()) != QLatin1String("DLT") &&
                s[u("DocuCantid")].num().sign() <= 0) {
                s.error(u("La cantidad debe ser mayor que cero"));
                return false;
            }
            s[u("LinCambio")] = Value(1);
            return true;
        })
        .leaveRule(linesTotal);
    lineFields(d);
    d.on(u("START"), [](RecordScreen& s) {
        if (order(s.str(u("DocuTip")))) return;
        s.error(u("Solo Pedidos"));
        s.release();
    });
    registerRecord(d);
}

// ---------------------------------------------------------------- pajust

bool unconfirmed(int status) {
    // Narrower than openOrder, which takes any negative status: -3 would pass there and is refused
    // here.
    return status == -1 || status == -8;
}

// pajust: type, number, first and second discount, then net, VAT, total
// and pending as they are after the adjustment. The discounts come back
// changed only when the adjustment was written.
void registerAdjustment() {
    DialogDef d(u("pajust"), u("PAjust"), u("Ajuste de Descuentos"), 5664);
    // DocuDto1 and DocuDto2 go back to the caller, while the user types into Dto1 and Dto2.
    // Keeping them apart means that a dialog closed without writing returns the discounts it was
    // given.
    d.arguments({u("DocuTip"), u("DocuNro"), u("DocuDto1"), u("DocuDto2"), u("AjNeto"), u("AjIva"),
                 u("AjTotal"), u("AjPend")});
    d.field(u("DocuTip"), txt(7), caps(7), u("Tipo")).readOnly();
    d.field(u("DocuNro"), num(), Mask(u("9999999")), u("Número")).readOnly();
    d.field(u("DocuTotal"), num(2), Mask(u("999999999.99")), u("Total")).readOnly();
    d.field(u("Dto1"), num(2), Mask(u("99.99")), u("Descuento 1"));
    d.field(u("Dto2"), num(2), Mask(u("99.99")), u("Descuento 2"));
    for (const char* v : {"DocuDto1", "DocuDto2", "AjNeto", "AjIva", "AjTotal", "AjPend"})
        d.declareVar(u(v), num(2));
    d.on(u("START"), [](DialogScreen& s) {
        if (!Context::instance().hasDb()) {
            s.close();
            return;
        }
        docs::Stored doc;
        const QString tip = s.str(u("DocuTip"));
        const int nro = int(s.integer(u("DocuNro")));
        QString error;
        // Read without a lock, as this only fills the screen and the user may take long to answer.
        // ENTER reads and tests the document again.
        if (docs::readStored(db(), tip, nro, docs::Lock::None, &doc, &error) != data::kRow) {
            s.error(error);
            s.close();
            return;
        }
        if (!unconfirmed(doc.status)) {
            s.error(u(kConfirmed));
            s.close();
            return;
        }
        s[u("Dto1")] = Value(doc.dto1);
        s[u("Dto2")] = Value(doc.dto2);
        s[u("DocuTotal")] = Value(doc.total);
        s.focusOn(u("Dto1"));
    });
    d.on(u("ENTER"), [](DialogScreen& s) {
        // Rounding comes before the range test, so the value tested is the value stored: 99.996
        // becomes 100.00 and is refused, while 99.99 passes. Zero is allowed and removes a
        // discount.
        const Num d1 = s[u("Dto1")].num().rounded(2), d2 = s[u("Dto2")].num().rounded(2);
        for (const auto& [name, v] : {std::pair{"Descuento 1", d1}, std::pair{"Descuento 2", d2}})
            if (v.sign() < 0 || v >= Num(100)) {
                s.error(QStringLiteral("Campo %1 fuera de rango").arg(u(name)));
                return;
            }
        // Opened only after the input is found good, so no lock is held for a typing error. Each
        // return before the commit leaves the transaction uncommitted.
        data::Transaction tx(db());
        docs::Stored doc;
        QString error;
        if (docs::readStored(db(), s.str(u("DocuTip")), int(s.integer(u("DocuNro"))),
                             docs::Lock::Waiting, &doc, &error) != data::kRow) {
            s.error(error);
            return;
        }
        if (!unconfirmed(doc.status)) {
            s.error(u(kConfirmed));
            return;
        }
        docs::Totals t;
        // The lines are recomputed first because the header's new total comes from them. Both
        // writes share the transaction, so discounts, lines and total change together.
        if (!docs::storeNets(db(), doc.tip, doc.nro, d1, d2, &error, &t)) {
            s.error(QStringLiteral("No se pudo grabar el ajuste: %1").arg(error));
            return;
        }
        auto& st = db().prepare(u("pajust_set"),
                                u("UPDATE [DOCUME] SET [DocuDto1] = ?, [DocuDto2] = ?, "
                                  "[DocuTotal] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) "));
        st.bindAll({Value(d1), Value(d2), Value(t.total), typeValue(doc.tip), Value(doc.nro)});
        if (st.execute() != data::kRow || !tx.commit()) {
            s.error(QStringLiteral("No se pudo grabar el ajuste: %1").arg(db().lastError()));
            return;
        }
        // Results are handed back only once the commit has succeeded, so the caller never sees
        // discounts that were not stored.
        s[u("DocuDto1")] = Value(d1);
        s[u("DocuDto2")] = Value(d2);
        s[u("DocuTotal")] = Value(t.total);
        s[u("AjNeto")] = Value(t.net);
        s[u("AjIva")] = Value(t.vat);
        s[u("AjTotal")] = Value(t.total);
        s[u("AjPend")] = Value(doc.pend);
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- wvmemo

constexpr int kNoteWidth = 4000;

// wvmemo: type, number, handed back as they came. The notes are kept in
// DOCMEM: the document's comment column is one line of 60 characters.
void registerNotes() {
    DialogDef d(u("wvmemo"), u("WVMemo"), u("Notas del Comprobante"), 5665);
    d.arguments({u("DocuTip"), u("DocuNro")});
    d.field(u("DocuTip"), txt(7), caps(7), u("Tipo")).readOnly();
    d.field(u("DocuNro"), num(), Mask(u("9999999")), u("Número")).readOnly();
    // The field and the value read into it share kNoteWidth, so both must be widened together.
    d.field(u("Notas"), txt(kNoteWidth), {}, u("Notas")).field().kind = FieldKind::Memo;
    d.on(u("START"), [](DialogScreen& s) {
        const QString tip = s.str(u("DocuTip"));
        const int nro = int(s.integer(u("DocuNro")));
        // Number 0 means that no document was chosen, which gets its own message instead of a
        // failed read.
        if (nro == 0) {
            s.error(u("Debe seleccionar un comprobante"));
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
            db().prepare(u("wvmemo_read"), u("SELECT [DocuMemo] FROM [DOCMEM] WITH (NOLOCK) WHERE "
                                             "([DocuTip] = ?) AND ([DocuNro] = ?) "));
        st.bind(0, typeValue(tip)).bind(1, Value(nro));
        // A document without notes has no row in DOCMEM, and the field then simply stays empty.
        if (st.fetchFirst() == data::kRow) s[u("Notas")] = Value(Text(kNoteWidth, st.str(0)));
        st.close();
        s.focusOn(u("Notas"));
    });
    d.on(u("ENTER"), [](DialogScreen& s) {
        const QString tip = s.str(u("DocuTip"));
        const int nro = int(s.integer(u("DocuNro")));
        const QString text = s.str(u("Notas"));
        // The document is read under lock before its notes are touched, which also proves that it
        // still exists. Its status is not tested, so a confirmed document can have its notes
        // changed.
        data::Transaction tx(db());
        docs::Stored doc;
        QString error;
        if (docs::readStored(db(), tip, nro, docs::Lock::Waiting, &doc, &error) != data::kRow) {
            s.error(error);
            return;
        }
        auto& del = db().prepare(
            u("wvmemo_del"), u("DELETE FROM [DOCMEM] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) "));
        del.bind(0, typeValue(tip)).bind(1, Value(nro));
        bool ok = del.execute() == data::kRow;
        // Notes are replaced by deleting the old row and inserting a new one. Empty text skips the
        // insert, so clearing the notes leaves no row behind. Both steps share one transaction, so
        // a failed insert is not committed with the old text gone.
        if (ok && !text.isEmpty()) {
            auto& add = db().prepare(
                u("wvmemo_add"),
                u("INSERT INTO [DOCMEM] ([DocuTip], [DocuNro], [DocuMemo]) VALUES (?, ?, ?)"));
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

// Type and number form the key of DOCMEM, one row for each document, which is what lets wvmemo
// replace the notes by that key alone.
void registerEditors() {
    // The notes of a document, in a table of their own.
    data::Catalogue::instance().add(data::table(
        u("DOCMEM"),
        {data::text(u("DocuTip"), 7), data::integer(u("DocuNro"), 7), data::memo(u("DocuMemo"))},
        {u("DocuTip"), u("DocuNro")}));
    registerDueDates();
    registerPaymentDate();
    registerOrderLines();
    registerAdjustment();
    registerNotes();
}

}  // namespace vuk::sales::more

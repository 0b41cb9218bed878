#pragma once
// A document's due dates as the sales and purchase due-date screens both
// take them: the line's rule and the fields that end the section.

#include <QString>
#include <functional>
#include <utility>

#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "values/utf8.h"

namespace vuk::documents {

// Why a due date line may not be written, empty when it may (a deleted
// line is not asked).
inline QString dueLineRefusal(const Date& day, const Num& amount) {
    if (day.isEmpty()) return u("Debe ingresar la fecha de vencimiento");
    if (amount.sign() <= 0) return u("El importe del vencimiento debe ser mayor que cero");
    return {};
}

// The due date key and its amount, the confirm field, and the button whose
// event "VER VENCIMIENTOS" shows the document's dues and what is pending.
inline void dueLineFields(ui::RecordDef& d, const char* dayColumn, const char* amountColumn,
                          const char* buttonPicture) {
    d.key(u(dayColumn), ui::date(), Mask(u("99/99/9999")), u("Vencimiento"));
    d.field(u(amountColumn), ui::num(2), Mask(u("999999999.99")), u("Importe"));
    d.confirmField();
    d.addButton(u("Ver Vencimientos"), u(buttonPicture), u("Ver los Vencimientos y lo Pendiente"),
                u("VER VENCIMIENTOS"));
}

// A document's due-date screen, the room's particulars: the document's
// section with its party's lookup, the due lines' section and what the
// room does around them. The screen's own variables (VencSuma, VencCambio
// and the room's) are declared by the room before.
template <class Doc>
struct DueDatesScreen {
    int header = 0;
    const char* headerTable = nullptr;
    const char* headerTitle = nullptr;
    const char* party = nullptr;     // the party's table, key and name
    const char* partyKey = nullptr;  // columns, named alike on the screen
    const char* partyName = nullptr;
    const char* sumCaption = nullptr;  // VencSuma's caption
    int lines = 0;
    const char* linesTable = nullptr;
    const char* dayColumn = nullptr;
    const char* amountColumn = nullptr;
    const char* buttonPicture = nullptr;
    ui::RecordCheck existing;                           // the key names a document
    std::function<bool(ui::RecordScreen&, Doc*)> take;  // reads it under lock
    ui::RecordFn showSum;                               // into VencSuma
    std::function<void(ui::RecordDef&)> fields;         // the document's, shown
    // After a line passed its checks: the room's part (`deleting` for a
    // deleted line).
    std::function<void(ui::RecordScreen&, const Doc&, bool deleting)> kept;
    // What the due dates add up to and what the document had pending.
    std::function<std::pair<Num, Num>(ui::RecordScreen&, const Doc&)> sums;
    ui::RecordFn seeDues;  // "VER VENCIMIENTOS"
};

// Leaving the due lines: kept when nothing changed or when what they add up
// to is what the document had pending; otherwise the clerk is told and may
// discard the changes (rolled back) or stay on them. A document that can no
// longer be read discards them.
template <class Doc>
bool duesBalance(ui::RecordScreen& s, const DueDatesScreen<Doc>& w) {
    if (s.integer(u("VencCambio")) == 0) return true;
    auto done = [&] {
        s[u("VencCambio")] = Value(0);
        w.showSum(s);
        return true;
    };
    Doc d;
    if (!w.take(s, &d)) {
        db().rollback();
        return done();
    }
    const auto [sum, pending] = w.sums(s, d);
    if (sum == pending) return done();
    s.error(QStringLiteral("La suma de los vencimientos (%1) no coincide con el pendiente del "
                           "comprobante (%2)")
                .arg(sum.toString(), pending.toString()));
    if (services().messageBox(u(ui::kDiscard), s.caption(), kMsgYesNo) != kAnswerYes) return false;
    db().rollback();
    return done();
}

// Declares the due-date screen on `d`: the document, read only but for its
// key, with what its due dates add up to, then its due lines.
template <class Doc>
void dueDatesScreen(ui::RecordDef& d, const DueDatesScreen<Doc>& w) {
    d.section(w.header, u(w.headerTable))
        .title(u(w.headerTitle))
        .notNavigable()
        .lookup(u(w.party), u(w.partyKey), u(w.partyKey), u(w.partyName), u(w.partyName))
        .keyRule(w.existing)
        .loaded(w.showSum)
        .confirmRule([w](ui::RecordScreen& s) {
            Doc doc;
            return w.existing(s) && w.take(s, &doc);
        });
    w.fields(d);
    d.field(u("VencSuma"), ui::num(2), Mask(u("-999999999.99")), u(w.sumCaption)).readOnly();
    d.confirmField();

    d.section(w.lines, u(w.linesTable))
        .title(u(" Vencimientos "))
        .heading(u("Vencimientos del Comprobante"))
        .notNavigable()
        .confirmRule([w](ui::RecordScreen& s) {
            Doc doc;
            if (!w.take(s, &doc)) return false;
            const bool deleting = s.sectionMode(s.currentSection()) == QLatin1String("DLT");
            if (!deleting) {
                const QString why =
                    dueLineRefusal(s[u(w.dayColumn)].date(), s[u(w.amountColumn)].num());
                if (!why.isEmpty()) {
                    s.error(why);
                    return false;
                }
            }
            w.kept(s, doc, deleting);
            s[u("VencCambio")] = Value(1);
            return true;
        })
        .leaveRule([w](ui::RecordScreen& s) { return duesBalance(s, w); });
    dueLineFields(d, w.dayColumn, w.amountColumn, w.buttonPicture);
    d.on(u("VER VENCIMIENTOS"), w.seeDues);
}

}  // namespace vuk::documents

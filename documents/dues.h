#pragma once
// A document's due dates as the sales and purchase due-date screens both
// take them: the line's rule and the fields that end the section.

#include <QString>

#include "framework/frames/field.h"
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

}  // namespace vuk::documents

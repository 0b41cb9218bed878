// Row actions the customer and member list screens share.

#include <QString>

#include "customers/parts.h"
#include "framework/frames/list.h"

namespace vuk::customers {

using ui::ListScreen;

bool selected(ListScreen& s) {
    if (s["Nro_deudor"].toInt() != 0) return true;
    s.error(QString::fromUtf8(kSelectCustomer));
    return false;
}

bool imputationAllowed(ListScreen& s) {
    Value& result = s.declare("Permiso", ui::num());
    result = Value(Num(0));
    s.call("ptienepermiso", {98, 4, result});
    if (result.toInt() != 0) return true;
    s.error(QString::fromUtf8(kNoImputationRight));
    return false;
}

void customerFile(ListScreen& s) {
    Value& dest = s.declare("Medio", ui::txt(3));
    dest = Value(Text(3));
    s.call("wmedio", {"Ficha de Cliente", "N", dest});
    if (dest.str().isEmpty()) {
        s.error(QString::fromUtf8(kChooseOutput));
        return;
    }
    s.call("rficli", {s["Nro_deudor"], s["Nro_deudor"], dest});
}

void refreshAvailable(ListScreen& s) {
    if (s.str("MPagClase") != QLatin1String("X")) {
        s.error(QString::fromUtf8(kPrepaidOnly));
        return;
    }
    Value& amount = s.declare("Disponible", ui::num(2));
    amount = Value(Num::fromRaw(0, 2));
    s.call("pgetdisp", {1, s["Nro_deudor"], amount});
    if (amount.num().sign() > 0) s.call("pupdwind", {s["Nro_deudor"], amount});
}

Num leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && t.at(n).isDigit() && t.at(n).unicode() < 128) ++n;
    if (n == 0) return Num(0);
    return Num::parse(QStringView(t).left(std::min(n, 18)), 0).value_or(Num(0));
}

QString amount12(const Num& amount) {
    return amount.rounded(2).toString().rightJustified(12, QLatin1Char(' '));
}

}  // namespace vuk::customers

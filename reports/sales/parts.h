#pragma once
// What the sales reports' files share.

#include <QString>

#include "framework/core/registry.h"
#include "framework/frames/param.h"

namespace vuk::reports::sales {

void registerJournal();
void registerMonthly();

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}
inline Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}
// The Confirmar button, which report dialogs hide, shown.
inline void showConfirm(ui::ParamDef& d) {
    if (ui::Button* b = d.button(QStringLiteral("Confirmar"))) b->shown = true;
}

}  // namespace vuk::reports::sales

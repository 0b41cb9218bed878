#pragma once
// What the customer reports' files share.

#include <QString>

#include "framework/core/registry.h"
#include "values/values.h"

namespace vuk::reports::customers {

void registerDialogs();
void registerPrograms();

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}
inline Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

}  // namespace vuk::reports::customers

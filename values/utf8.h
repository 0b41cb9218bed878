#pragma once
// The program's literal texts are UTF-8 ("Código", "Año"): u() makes one a
// QString where a statement, message or caption takes it.

#include <QString>

namespace vuk {

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace vuk

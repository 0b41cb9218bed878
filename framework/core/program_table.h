#pragma once
// A room's programs registered from one table: each by its mixed-case name
// as the program name field shows it (PGetSuDe), found by any case.

#include <initializer_list>
#include <utility>

#include "framework/core/registry.h"

namespace vuk {

inline void addPrograms(std::initializer_list<std::pair<const char*, ProgramFn>> programs) {
    Registry& r = Registry::instance();
    for (const auto& [display, fn] : programs) {
        const QString name = QString::fromUtf8(display);
        r.add(name.toLower(), fn, name);
    }
}

}  // namespace vuk

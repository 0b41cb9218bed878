#pragma once
// A program's arguments as its body reads them.

#include <cstddef>

#include "framework/core/registry.h"

namespace vuk {

// Argument i, or nothing when the caller gave fewer.
inline Value arg(const Args& a, std::size_t i) {
    return i < a.size() ? a[i] : Value();
}

}  // namespace vuk

#pragma once

#include <QStringView>
#include <cstdint>
#include <cstring>

namespace vuk {

// The text without its blanks on the right, looked at four at a time: most
// stored texts are mostly the blanks that pad them.
inline QStringView chopBlanks(QStringView s) {
    const char16_t* p = s.utf16();
    qsizetype n = s.size();
    constexpr uint64_t kFourBlanks = 0x0020002000200020ull;
    while (n >= 4) {
        uint64_t w;
        std::memcpy(&w, p + n - 4, sizeof w);
        if (w != kFourBlanks) break;
        n -= 4;
    }
    while (n > 0 && p[n - 1] == u' ') --n;
    return s.left(n);
}

}  // namespace vuk

#pragma once
// Filling a benchmark table straight through the engine, so the setup costs
// nothing that is measured.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace vuk::bench {

// Rows (code, name) with codes from `first`; `name(code)` gives a code's
// name as a std::string.
template <class NameOf>
void fillCodeAndNameOf(sqlite3* raw, const char* insert, int rows, int64_t first, NameOf name) {
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(raw, insert, -1, &ins, nullptr);
    for (int k = 0; k < rows; ++k) {
        const int64_t code = first + k;
        const std::string n = name(code);
        sqlite3_bind_int64(ins, 1, code);
        sqlite3_bind_text(ins, 2, n.data(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
}

// The same with a printf format that takes the code as a long long.
inline void fillCodeAndName(sqlite3* raw, const char* insert, int rows, int64_t first,
                            const char* nameFormat) {
    fillCodeAndNameOf(raw, insert, rows, first, [nameFormat](int64_t code) {
        char name[64];
        std::snprintf(name, sizeof name, nameFormat, static_cast<long long>(code));
        return std::string(name);
    });
}

}  // namespace vuk::bench

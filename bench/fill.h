#pragma once
// Filling a benchmark table straight through the engine, so the setup costs
// nothing that is measured.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>

namespace vuk::bench {

// Rows (code, name) with codes from `first`; `nameFormat` takes the code as
// a long long and gives a name of exactly 30 characters.
inline void fillCodeAndName(sqlite3* raw, const char* insert, int rows, int64_t first,
                            const char* nameFormat) {
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(raw, insert, -1, &ins, nullptr);
    for (int k = 0; k < rows; ++k) {
        const int64_t code = first + k;
        char name[31];
        std::snprintf(name, sizeof name, nameFormat, static_cast<long long>(code));
        sqlite3_bind_int64(ins, 1, code);
        sqlite3_bind_text(ins, 2, name, 30, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace vuk::bench

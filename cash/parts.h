#pragma once
// The cash subsystem's parts, each registering its programs, and the two
// small helpers they share.

#include <QString>

#include "framework/core/registry.h"

namespace vuk::cash {

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A program's argument i, or nothing when the caller gave fewer.
inline Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

void registerPrompts();       // wrelogin, wpidefch
void registerWriters();       // pgrcaas, pcassis, presras, pbscoco
void registerEditor();        // tasicaj and its openers wjconsol, wcaja, tjpagos; wasver
void registerEntryList();     // wjtrabas
void registerMenuEntry();     // pcajamin
void registerEntryReports();  // rlscoas, pexpasi
void registerCashSheet();     // wplacaj, rplacaj, riplacaj, pexpcaj
void registerCashFlow();      // wflucaj, rflucaj, peflucaj, pflucar

}  // namespace vuk::cash

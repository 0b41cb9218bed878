#pragma once
// The stock library's registrations, one per concern, and what its screens
// share.

#include <QString>

#include "framework/frames/list.h"

namespace vuk::stock {

void registerTransferPrograms();  // pgetsude, ptafecta, pdelrasi, pasistok, psprint, ...
void registerTransferEntry();     // trasieg, tasigna, wrvercab, ttrascarp
void registerTransferConsole();   // wtconsol
void registerTransferViews();     // wverlitr, wwprod1, wwprod2, wcamdatr, wsbuscar

// The audit text of a deleted transfer.
QString deleteAuditText(const QString& tip, int64_t nro);

// The argument a program was launched with, while its screen starts.
Value launchArg(const ui::Screen& s, size_t i);
// The argument of a program body, or an empty value.
inline Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

}  // namespace vuk::stock

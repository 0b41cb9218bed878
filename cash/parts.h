#pragma once
// The cash subsystem's parts, each registering its programs, and the two
// small helpers they share.

#include <QString>

#include "framework/core/args.h"
#include "framework/core/registry.h"
#include "values/utf8.h"

namespace vuk::cash {

void registerPrompts();       // wrelogin, wpidefch
void registerWriters();       // pgrcaas, pcassis, presras, pbscoco
void registerEditor();        // tasicaj and its openers wjconsol, wcaja, tjpagos; wasver
void registerEntryList();     // wjtrabas
void registerMenuEntry();     // pcajamin
void registerEntryReports();  // rlscoas, pexpasi
void registerCashSheet();     // wplacaj, rplacaj, riplacaj, pexpcaj
void registerCashFlow();      // wflucaj, rflucaj, peflucaj, pflucar

}  // namespace vuk::cash

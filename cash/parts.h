#pragma once
// The cash subsystem's parts, each registering its programs.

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

#pragma once
// Currencies, their exchange rates and the zones: the list screens, the
// record screens they start, the pickers and the reports.

namespace vuk::reference {

void declareCurrencyTables();
void registerCurrencyLists();     // wmonedas, wzonas, wcotizax
void registerCurrencyRecords();   // tpmoned, tdaycot, tzonas
void registerCurrencyReports();   // wrepomon, rzonas
void registerCurrencyPickers();   // wselmone, wselzona
void registerGeographyRecords();  // tppais, tpaises, tpdep, tploc, tlocali

}  // namespace vuk::reference

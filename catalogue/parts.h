#pragma once
// The catalogue's programs, by concern; register_catalogue() adds them all.

namespace vuk::catalogue {

void registerEnquiry();          // wwprod7
void registerEnquiryPrograms();  // wverprec, wwprod4, wprodobs, wwprfoto, wingcbar
void registerProducts();         // wprodalt and its record screen
void registerFamilies();         // wfamilia, tfamili, wsubfam, tsubfam, wmrepfam
void registerGroups();           // wgrupos, tprodgr, wprogrup, wrepgrup
void registerModels();           // wmodelos, tmodelo, wpromode, tpromod, pemimode
void registerMeasures();         // wtramedi, wtraelab, wtraempa, their records and reports

}  // namespace vuk::catalogue

#pragma once
// The parts of the sales subsystem, registered by register_sales().

namespace vuk::sales {

void registerTables();               // DOCUME, DOCULI, SPED
void registerSalesConsole();         // wvconsol
void registerCfeTables();            // issuer, CAE ranges, each document's CFE
void registerElectronicDocuments();  // pzerodgi, penviacfe, psobre1, penviacfe3
void registerCfePrint();             // pgete2, rimpcfe, rimpcfe2, rimpcfe4
void registerPrintPrograms();        // pvprint, ppruvfmt, rimpvpa, pkimpr, pvsendpdf
void registerViewer();               // wvcmprbt and the programs it calls

}  // namespace vuk::sales

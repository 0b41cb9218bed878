#pragma once
// The parts of the purchases subsystem, registered by register_purchases().

#include <functional>

namespace vuk::ui {
class Screen;
struct ListDef;
struct RecordDef;
}  // namespace vuk::ui

namespace vuk::purchases {

void registerTables();        // lines, due dates, types, settings; wcseltdo
void registerSettings();      // tctipdo, tcprefe, pordcescala
void registerEntry();         // tcfactu, pcafecta, pceditar, pcajust, tkcvenci
void registerWriters();       // pasicom2, wdelcdoc, wdelordc, pcdescom
void registerViews();         // wcvercab, wcverlin, wcvervenc, wcvervaf, wocentr, ...
void registerHistory();       // pochist, rochist2, waudiordc, pcexplorar
void registerPrints();        // pcprint, popag2, pprucfmt, wcrexti2
void registerConsole();       // wcconsol, wcconsmc, wcbuscar
void registerViewer();        // wccmprbt
void registerSuppliers();     // LISTA, CINTCP, tcacreed, tclista, pgetacrnom, wsellist
void registerPriceLists();    // wctrbprc
void registerIncrease();      // wcincrem, pcincrem, pcincre2, pmanpre
void registerPriceReports();  // wprelfa5, pcprocom, ranalist
void registerListPrices();    // wlista
void registerIntervention();  // wcintcpr and the programs it calls

// The fields of a document's line, keyed by its number, closed by the
// confirm field: the same on every screen that shows or enters lines.
void lineFields(ui::RecordDef& d, std::function<bool(ui::Screen&)> productCheck = {});
// The head of the small lists over one document: its type, number,
// supplier and the supplier's name, read-only, taken from the launcher's
// three arguments; the list is a display list.
void documentHead(ui::ListDef& d);

}  // namespace vuk::purchases

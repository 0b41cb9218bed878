#pragma once

namespace vuk {

// Product catalogue: tables, screens and programs.
void register_catalogue();
// The price in force and the VAT percentages (pgetprecio, pgetiva).
void register_prices();
// wselprod, wselfami, wselsfam, wselmark
void register_catalogue_pickers();

}  // namespace vuk

#pragma once
// The orders library's registration, by concern.

namespace vuk::orders {

void registerTables();         // PREFVE, PEDNUM
void registerPrograms();       // pestasucu, pgetpedi
void registerOrderBook();      // wfrontp
void registerQuotes();         // wpresup
void registerQuotePrograms();  // wdelpres, pchgstat, wverremi
void registerReturns();        // wjdevolu

}  // namespace vuk::orders

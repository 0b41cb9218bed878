#pragma once

namespace vuk::reference {

void registerGeography();  // countries, departments, localities
void registerCurrencies();  // currencies, exchange rates, zones
void registerGeographyReports();  // wrpaises, wrdepart, wrlocali

}  // namespace vuk::reference

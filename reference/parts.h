#pragma once

namespace vuk::reference {

void registerGeography();  // countries, departments, localities
void registerCurrencies();  // currencies, exchange rates, zones

}  // namespace vuk::reference

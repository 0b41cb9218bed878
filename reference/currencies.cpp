// The currency table shared by the whole system, the exchange rates of each
// currency by date, and the zones.

#include "data/database.h"
#include "data/schema.h"
#include "reference/currency_screens.h"
#include "reference/parts.h"

namespace vuk::reference {

namespace {

void seedCurrencies(data::Database& db) {
    auto& st = db.prepare("seed_moneda",
                          "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MoneCotiza, "
                          "Redondeo_m, Diferencia, ListaPreRe) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const Num zero = Num::fromRaw(0, 3);
    st.bindAll({1, Text(15, u"PESOS"), Text(5, u"$"), Text(1, u"C"), zero, zero, zero}).execute();
    st.bindAll({2, Text(15, u"DOLARES"), Text(5, u"U$S"), Text(1, u"C"), zero, zero, zero})
        .execute();
}

}  // namespace

void declareCurrencyTables() {
    using namespace data;
    auto& cat = Catalogue::instance();
    cat.add(table("MONEDA",
                  {smallint("Cod_moneda", 2), text("Nom_moneda", 15, true), text("Simbolo_mo", 5),
                   text("MoneCotiza", 1), numeric("Redondeo_m", 6, 3), numeric("Diferencia", 6, 3),
                   numeric("ListaPreRe", 6, 3)},
                  {"Cod_moneda"}));
    // A currency's rate for a date: how many pesos one unit is worth.
    cat.add(table("COTIZA",
                  {smallint("Cod_moneda", 2), date("CotFecha"), numeric("CotValor", 12, 4)},
                  {"Cod_moneda", "CotFecha"}));
    cat.add(table("ZONAS", {text("ZonaCod", 4), text("ZonaDesc", 20, true)}, {"ZonaCod"}));
    for (const auto& [name, seed] : cat.seeds())
        if (name == QLatin1String("currencies")) return;
    cat.addSeed("currencies", &seedCurrencies);
}

void registerCurrencies() {
    declareCurrencyTables();
    registerCurrencyLists();
    registerCurrencyRecords();
    registerCurrencyReports();
    registerCurrencyPickers();
    registerGeographyRecords();
}

}  // namespace vuk::reference

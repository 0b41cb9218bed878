// wrepomon, the currencies report, and rzonas, the zones report.

#include "framework/core/services.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "reference/currency_screens.h"

namespace vuk::reference {

namespace {

Report currenciesReport() {
    Report r("Monedas");
    // The query has no parameters: the report prints the whole table, whatever filters are typed
    // in wmonedas.
    r.query("wrepomon.rows",
            "SELECT [Cod_moneda], [Nom_moneda], [Simbolo_mo], [MoneCotiza], [Redondeo_m], "
            "[Diferencia], [ListaPreRe] FROM [MONEDA] WITH (NOLOCK) ORDER BY [Cod_moneda]")
        .column("Código", 6, "99", "Cod_moneda")
        .column("Descripción", 15, "", "Nom_moneda")
        .column("Símbolo", 7, "", "Simbolo_mo")
        .column("Tipo", 13, "",
                [](const report::Row& row) {
                    // This column reads its value by position, counted from 0 in the SELECT:
                    // Cod_moneda is 0, Nom_moneda 1, Simbolo_mo 2 and MoneCotiza 3. Reordering the
                    // SELECT would break it, while the columns bound by name would still work.
                    const QString k = row.at(3).str();
                    // A letter outside the three known types is printed as stored: A gives
                    // Arbitraje, X gives X.
                    return Value(k == "C"   ? "Cotización"
                                 : k == "A" ? "Arbitraje"
                                 : k == "I" ? "Indice o Tasa"
                                            : k);
                })
        .column("Redondeo", 9, "99.999", "Redondeo_m")
        .column("Tolerancia", 10, "99.999", "Diferencia")
        .column("L.Precio Redondeo", 17, "99.999", "ListaPreRe")
        .count()
        .noGrandTotal();
    return r;
}

Report zonesReport() {
    Report r("Zonas");
    // Prints all zones by code. wzonas passes just the destination, so its filters don't narrow
    // the report.
    r.query("rzonas.rows",
            "SELECT [ZonaCod], [ZonaDesc] FROM [ZONAS] WITH (NOLOCK) ORDER BY [ZonaCod]")
        .column("Código", 6, "", "ZonaCod")
        .column("Descripción", 20, "", "ZonaDesc")
        .count();
    r.grandTotal("Zonas");
    return r;
}

}  // namespace

void registerCurrencyReports() {
    auto& reg = Registry::instance();
    // The currencies report asks its destination itself, files included.
    reg.add(
        "wrepomon",
        [](Args&) {
            // A fresh choice is created for each run, so nothing chosen for an earlier print
            // carries over. The report is passed as a function for issueReport to build, not as a
            // finished object.
            OutputChoice c;
            issueReport("Monedas", true, c, currenciesReport);
        },
        "WRepoMon");
    // The zones report is handed its destination.
    reg.add(
        "rzonas",
        [](Args& a) {
            const Output out = outputFromArgs(a, TailForm::Dest);
            // Without a destination the program must leave before run. A message, if there is one,
            // tells why; with no message it ends quietly.
            if (out.isNone()) {
                if (!out.message.isEmpty()) services().error(out.message);
                return;
            }
            zonesReport().run(out);
        },
        "RZonas");
}

}  // namespace vuk::reference

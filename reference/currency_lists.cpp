// wmonedas, wzonas and wcotizax: the currencies, the zones and one
// currency's exchange rates as list screens.

#include "framework/frames/list.h"
#include "framework/output/destination.h"
#include "reference/currency_screens.h"

namespace vuk::reference {

using namespace ui;

namespace {

// Currency 1 is the local one, and 90 to 95 take no exchange rates.
bool ratesAllowed(ListScreen& s) {
    // Rates are kept in pesos per unit, so a rate for currency 1 itself would have no meaning.
    // Both rate actions of wmonedas pass through this test before they start another screen.
    const int64_t code = s["Cod_moneda"].toInt();
    if (code == 1) {
        s.error(QStringLiteral("No Permite cotización moneda uno"));
        return false;
    }
    // Both ends belong to the refused range: 90 and 95 are turned away, 89 and 96 pass.
    if (code >= 90 && code <= 95) {
        s.error(QStringLiteral("No Permite cotización rango de monedas 90 a 95"));
        return false;
    }
    return true;
}

// Serves option 2 and the COTIZACIóN button alike, so both refuse the same currencies. Nothing is
// done on a refusal because ratesAllowed has already shown the message.
void rates(ListScreen& s) {
    if (ratesAllowed(s)) s.call("wcotizax", {s["Cod_moneda"]});
}

// tdaycot takes the currency first and the date second. Passing today's date opens the rate of the
// day without going through the wcotizax list.
void rateOfDay(ListScreen& s) {
    if (ratesAllowed(s)) s.call("tdaycot", {s["Cod_moneda"], s["Today"]});
}

ListDef currencies() {
    ListDef d("wmonedas", "WMonedas", "Trabajar con Monedas", 262561);
    d.argument();
    d.companyCaps = true;
    d.filter("Codmon", num(), Mask("99"), "Código >=").help("Codmoned");
    d.filter("Nommon", txt(15), caps(15), "Nombre : :").help("Nommoned");
    // The placeholders are filled in the order of the parameter list, Codmon first and Nommon
    // second. Codmon is a lower bound: with 5 typed, currency 5 and those above it are listed,
    // while 1 and 2 drop out.
    d.statement(
        "SELECT [ListaPreRe], [Diferencia], [Redondeo_m], [Nom_moneda], [MoneCotiza], "
        "[Simbolo_mo], [Cod_moneda] FROM [MONEDA] WITH (NOLOCK) WHERE ([Cod_moneda] >= ?) "
        "AND ([Nom_moneda] like ?) ORDER BY [Cod_moneda]",
        {Param::field("Codmon"), Param::prefix("Nommon", 15)});
    d.optionColumn(" Op. ");
    d.column(" Cód. ", "Cod_moneda", num(), Mask("99")).helpContext(327729);
    d.column(" Símbolo ", "Simbolo_mo", txt(5), chars(5)).helpContext(327748);
    d.column(" Tipo ", "MoneCotiza", txt(1))
        .choices({{"C", "Cotización"}, {"A", "Arbitraje"}, {"I", "Indice o Tasa"}})
        .width(13);
    d.column(" Descripción ", "Nom_moneda", txt(15), chars(15)).upper();
    d.column(" Redondeo ", "Redondeo_m", num(3), Mask("99.999")).helpContext(327800);
    d.column(" Tolerancia ", "Diferencia", num(3), Mask("99.999")).helpContext(327801);
    d.column(" L.Precio Redondeo ", "ListaPreRe", num(3), Mask("99.999")).width(19);
    d.pattern(Pattern::Classic);
    d.tooltip("Imprimir", "F3=Emite Reportes").picture("Imprimir", "reportes");
    d.hide({"Visualizar", "Eliminar", "Elegir"});
    // The fourth argument is the event name, and the handler further down is bound to the same
    // literal. It mixes capitals with a lower-case ó, so change both places together. The 2 and 3
    // in the tooltips are the option codes bound below.
    d.addButton("Cotización", "verCot", "2=Trabajar con Cotizaciones de una Moneda",
                QStringLiteral("COTIZACIóN"), true);
    d.addButton("Cot. Hoy", "cotiza", "3=Cotización del Dia", "COT. HOY", true);
    // The typed options are cleared after the walk, and the walk itself asks for no reload of the
    // grid.
    d.walkWith({QString(), true, WalkReload::None});
    d.option(
        '1', [](ListScreen& s) { s.call("tpmoned", {s["Cod_moneda"]}); }, 1);
    d.option('2', rates);
    d.option('3', rateOfDay);
    // Code 0 makes tpmoned open on a new currency. The reload is requested after the call returns,
    // so that the new row can be read.
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tpmoned", {0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        s.call("tpmoned", {s["Cod_moneda"]});
        s.setReload(1);
    });
    d.on(QStringLiteral("COTIZACIóN"), rates);
    d.on("COT. HOY", rateOfDay);
    // wrepomon ignores its arguments, so the 0 has no effect on the report.
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wrepomon", {0}); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("VISUALIZAR", nothing);
    d.on("ELEGIR", nothing);
    return d;
}

ListDef zones() {
    ListDef d("wzonas", "WZonas", "Trabajar con Zonas", 262676);
    d.argument();
    d.filter("Codzon", txt(4), caps(4), "Código=").help("Codzona");
    d.filter("Nomzon", txt(20), caps(20), "Nombre=").help("Nomzona");
    // Codzon is a starting point and not an exact match: with 0010 typed, zones 0010 and 0020 are
    // listed and 0005 is not.
    d.statement(
        "SELECT [ZonaDesc], [ZonaCod] FROM [ZONAS] WITH (NOLOCK) WHERE ([ZonaCod] >= ?) "
        "AND ([ZonaDesc] like ?) ORDER BY [ZonaCod]",
        {Param::field("Codzon"), Param::prefix("Nomzon", 20)});
    d.optionColumn(" Op. ");
    d.column(" Código ", "ZonaCod", txt(4), chars(4)).upper().helpContext(327691);
    d.column(" Descripción ", "ZonaDesc", txt(20), chars(20)).upper();
    d.tooltip("Agregar", "Ingresar Zonas -> F6")
        .tooltip("Eliminar", "Eliminar Información")
        .tooltip("Editar", "Editar")
        .tooltip("Visualizar", "Ver Información")
        .tooltip("Elegir", "Elegir")
        .tooltip("Confirmar", "Confirmar")
        .tooltip("Salir", "Vuelve al Diálogo Anterior")
        .tooltip("Renovar", "Refrescar Pantalla")
        .tooltip("Imprimir", "Reporte de Zonas ->F3")
        .tooltip("Ayuda", "Ayuda sobre este Diálogo");
    d.disable({"Confirmar", "Visualizar", "Eliminar", "Editar"});
    // Enter, a double click and Confirmar close the list at once.
    d.on("ENTER", [](ListScreen& s) { s.release(); });
    // tzonas declares no arguments and is fixed in insert mode, so the 0 selects no zone. It can
    // take several zones in one visit, and one reload afterwards covers them.
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tzonas", {0});
        s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        // Out is a reference to a screen variable, which wmedio fills with the chosen destination.
        // It is blanked before the call so that a choice left from an earlier print can't be taken
        // for a new one. If it is still empty afterwards, the error is shown and rzonas is not
        // started.
        Value& out = s.declare("Out", txt(3));
        out = Value(Text(3));
        s.call("wmedio", {"Zonas", "N", out});
        if (out.str().isEmpty())
            s.error(QString::fromUtf8(kNoDestination));
        else
            s.call("rzonas", {out});
    });
    d.on("EDITAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", nothing);
    d.on("VISUALIZAR", nothing);
    return d;
}

// One currency's rates, the latest first.
ListDef currencyRates() {
    ListDef d("wcotizax", "WCotizaX", "Cotizaciones de una Moneda", 262561);
    d.argument();
    // Read-only keeps the list on the currency it was opened for. The ban on currency 1 and on 90
    // to 95 is tested in wmonedas before the call, not here, so another caller would have to test
    // it too.
    d.filter("Codmon", num(), Mask("99"), "Moneda").readOnly();
    d.filter("Desde", date(), Mask("99/99/9999"), "Desde");
    // Desde is included in the range: with 01/03/2020 the rate of that day is listed and the one
    // of 29/02/2020 is not.
    d.statement(
        "SELECT [CotFecha], [CotValor], [Cod_moneda] FROM [COTIZA] WITH (NOLOCK) "
        "WHERE ([Cod_moneda] = ?) AND ([CotFecha] >= ?) ORDER BY [CotFecha] DESC",
        {Param::field("Codmon"), Param::field("Desde")});
    d.optionColumn(" Op. ");
    d.column(" Fecha ", "CotFecha", date(), Mask("99/99/9999"));
    d.column(" Cotización ", "CotValor", num(4), Mask("9999999.9999"));
    // The currency is not shown as a column, but option 1 and EDITAR read it from the row to give
    // tdaycot its full key.
    d.keep("Cod_moneda", num());
    d.pattern(Pattern::Classic);
    d.hide({"Visualizar", "Elegir", "Imprimir", "Eliminar"});
    d.walkWith({QString(), true, WalkReload::None});
    d.option(
        '1',
        [](ListScreen& s) {
            s.call("tdaycot", {s["Cod_moneda"], s["CotFecha"]});
        },
        2);
    // The statement's first placeholder reads Codmon, so the argument has to be put there for the
    // list to find its rows.
    d.on("START", [](ListScreen& s) { s["Codmon"].receive(s.argument()); });
    d.on("AGREGAR", [](ListScreen& s) {
        // tdaycot hands its date back to the caller. The local copy takes that value, so choosing
        // another day there leaves the screen's Today as it was.
        Value day = s["Today"];
        s.call("tdaycot", {s["Codmon"], day});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        s.call("tdaycot", {s["Cod_moneda"], s["CotFecha"]});
        s.setReload(2);
    });
    d.on("ELEGIR", nothing);
    return d;
}

}  // namespace

void registerCurrencyLists() {
    registerList(currencies());
    registerList(zones());
    registerList(currencyRates());
}

}  // namespace vuk::reference

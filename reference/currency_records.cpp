// The record screens of currencies, exchange rates and zones: tpmoned,
// tdaycot and tzonas.

#include "framework/frames/record.h"
#include "reference/currency_screens.h"

namespace vuk::reference {

using namespace ui;

namespace {

// Builds a key rule for numeric and text codes alike. The returned function keeps the two pointers
// and not the characters, so pass string literals or other text that outlives the screen
// definition.
RecordCheck required(const char* var, const char* message) {
    return [var, message](RecordScreen& s) {
        const Value& v = s[QString::fromUtf8(var)];
        // The value's type picks the test: a number fails at 0 and a text fails when empty. A zone
        // code of "0" therefore passes, while a currency code of 0 does not.
        if (v.isText() ? !v.str().isEmpty() : v.toInt() != 0) return true;
        s.error(QString::fromUtf8(message));
        return false;
    };
}

bool filled(Screen& s, const char* var, const char* message) {
    if (!s[QString::fromUtf8(var)].str().isEmpty()) return true;
    s.error(QString::fromUtf8(message));
    return false;
}

// A rate above zero passes at once. Zero or less goes to outOfRange, whose answer becomes the
// result of the check. The cast holds only for a RecordScreen, so use this from record fields
// alone.
bool positive(Screen& s, const char* var) {
    return s[QString::fromUtf8(var)].num().sign() > 0 ||
           static_cast<RecordScreen&>(s).outOfRange(QString::fromUtf8(var));
}

// tpmoned: a currency, given its code; 0 enters a new one.
void currency() {
    RecordDef d("tpmoned", "TPMoned", "Monedas", 2201);
    d.args({"Cod_moneda"}).newWhenBlank();
    // COTIZA is named because its rows hang on a currency through Cod_moneda. The two columns in
    // braces are that table's whole key.
    d.section(1, "MONEDA")
        .check("COTIZA", "Cod_moneda", {"Cod_moneda", "CotFecha"}, " Cotizaciones ")
        .keyRule(required("Cod_moneda", "El Código de Moneda no Puede ser Nulo"));
    d.key("Cod_moneda", num(), Mask("99"), "Código de Moneda").helpContext(327729);
    d.header();
    d.field("Nom_moneda", txt(15), caps(15), "Descripción").upper().check([](Screen& s) {
        return filled(s, "Nom_moneda", "Debe Indicarse la Descripción");
    });
    d.field("Simbolo_mo", txt(5), chars(5), "Símbolo").helpContext(327748);
    // The table stores the letter and not the label. The same three letters are spelled out again
    // in the wmonedas list and in the currencies report, so a new type has to be added in all
    // three.
    d.field("MoneCotiza", txt(1), chars(1), "Tipo de Cotización")
        .choices({{"C", "Cotización"}, {"A", "Arbitraje"}, {"I", "Indice o Tasa"}});
    d.field("Redondeo_m", num(3), Mask("99.999"), "Redondeo").helpContext(327800);
    d.field("Diferencia", num(3), Mask("99.999"), "Tolerancia").helpContext(327801);
    d.field("ListaPreRe", num(3), Mask("99.999"), "L.Precio Redondeo");
    d.confirmField();
    registerRecord(d);
}

// tdaycot: a currency's rate for one date, both handed in and back.
void rateOfDay() {
    RecordDef d("tdaycot", "TDayCot", "Cotización del Día", 2202);
    // The order is a contract with the callers in the lists, which pass the currency and then the
    // date.
    d.args({"Cod_moneda", "CotFecha"}).openOnKey();
    d.section(1, "COTIZA").lookup("MONEDA", "Cod_moneda", "Cod_moneda", "Nom_moneda", "Nom_moneda");
    // The currency is half of the COTIZA key, yet it is a read-only field here. The date is the
    // part the user can change, so the screen stays on the currency it was given.
    d.field("Cod_moneda", num(), Mask("99"), "Moneda").readOnly();
    d.readout("Nom_moneda", txt(15), caps(15));
    d.key("CotFecha", date(), Mask("99/99/9999"), "Fecha").field().title = QStringLiteral("Fecha");
    d.header();
    d.field("CotValor", num(4), Mask("9999999.9999"), "Cotización").check([](Screen& s) {
        return positive(s, "CotValor");
    });
    d.confirmField();
    // The currency arrives as an argument and can't be typed, so its name is fetched at START to
    // fill the readout beside it.
    RecordFn named = [](RecordScreen& s) { s.lookup(QStringLiteral("Nom_moneda")); };
    d.on("START", named);
    registerRecord(d);
}

// tzonas: new zones, one after the other.
void zone() {
    RecordDef d("tzonas", "TZonas", "Zonas", 2203);
    // With the mode fixed to insert, this program adds zones and offers no way to change or delete
    // one.
    d.fixedMode("INS");
    d.section(1, "ZONAS").keyRule(required("ZonaCod", "El Código de Zona no Puede ser Nulo"));
    d.key("ZonaCod", txt(4), caps(4), "Código de Zona").upper().helpContext(327691);
    d.header();
    d.field("ZonaDesc", txt(20), caps(20), "Descripción").upper().check([](Screen& s) {
        return filled(s, "ZonaDesc", "Debe Indicarse la Descripción");
    });
    d.confirmField();
    registerRecord(d);
}

}  // namespace

// The lists start these screens by the names given in the definitions, so renaming one means
// changing the calls in the lists as well.
void registerCurrencyRecords() {
    currency();
    rateOfDay();
    zone();
}

}  // namespace vuk::reference

// The purchases settings: the purchase document types with the accounts
// their posting uses (tctipdo), the settings row (tcprefe) and the order
// scale code the console reads at START (pordcescala).

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/record.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

void registerTypes() {
    RecordDef d(u("tctipdo"), u("TCTipDo"), u("Tipos de Comprobante de Compra"), 1014);
    d.argument();
    d.section(10141, u("CTIPDO"))
        .keyPicker(u("wcseltdo"))
        .title(u(" Tipos de Comprobante de Compra "))
        .check(u("CDOCUM"), u("CDocuTip"), {u("CDocuTip")}, u(" Documentos de Compra "));
    d.key(u("CDocuTip"), txt(7), caps(7), u("Tipo"));
    d.header();
    d.field(u("CTipDes"), txt(20), chars(20), u("Descripción"));
    d.field(u("CTipCtaPro"), num(2), Mask(u("9999.99")), u("Cuenta Proveedores"));
    d.field(u("CTipCtaCom"), num(2), Mask(u("9999.99")), u("Cuenta Compras"));
    d.field(u("CTipCtaIva"), num(2), Mask(u("9999.99")), u("Cuenta IVA Compras"));
    d.field(u("CTipUlt"), num(), Mask(u("9999999")), u("Último Número"));
    d.confirmField();
    registerRecord(d);
}

void registerSettingsRow() {
    RecordDef d(u("tcprefe"), u("TCPrefe"), u("Preferencias de Compras"), 1015);
    d.argument();
    d.section(10151, u("CPREFE")).title(u(" Preferencias de Compras "));
    d.fixedKey(u("CPreCod"), Value(0));
    d.header();
    d.field(u("CPreEsca"), num(), Mask(u("999999")), u("Escala de Órdenes de Compra"));
    d.field(u("CPrePref"), num(), Mask(u("999999")), u("Número de Preferencia"));
    d.confirmField();
    registerRecord(d);
}

// pordcescala: a number; the order scale code comes back in it, 0 when the
// settings row has none.
void orderScale(Args& a) {
    if (a.empty()) return;
    Num scale(0);
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(u("pordcescala_read"),
                                u("SELECT [CPreEsca] FROM [CPREFE] WITH (NOLOCK) WHERE "
                                  "([CPreCod] = 0) "));
        if (st.fetchFirst() == data::kRow) scale = Num(st.integer(0));
        st.close();
    }
    a[0] = Value(scale);
}

}  // namespace

void registerSettings() {
    registerTypes();
    registerSettingsRow();
    Registry::instance().add(u("pordcescala"), orderScale, u("POrdcEscala"));
}

}  // namespace vuk::purchases

// The purchases settings: the purchase document types with the accounts
// their posting uses (tctipdo), the settings row (tcprefe) and the order
// scale code the console reads at START (pordcescala).

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/record.h"
#include "purchases/parts.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

void registerTypes() {
    RecordDef d(q("tctipdo"), q("TCTipDo"), q("Tipos de Comprobante de Compra"), 1014);
    d.argument();
    d.section(10141, q("CTIPDO"))
        .keyPicker(q("wcseltdo"))
        .title(q(" Tipos de Comprobante de Compra "))
        .check(q("CDOCUM"), q("CDocuTip"), {q("CDocuTip")}, q(" Documentos de Compra "));
    d.key(q("CDocuTip"), txt(7), caps(7), q("Tipo"));
    d.header();
    d.field(q("CTipDes"), txt(20), chars(20), q("Descripción"));
    d.field(q("CTipCtaPro"), num(2), Mask(q("9999.99")), q("Cuenta Proveedores"));
    d.field(q("CTipCtaCom"), num(2), Mask(q("9999.99")), q("Cuenta Compras"));
    d.field(q("CTipCtaIva"), num(2), Mask(q("9999.99")), q("Cuenta IVA Compras"));
    d.field(q("CTipUlt"), num(), Mask(q("9999999")), q("Último Número"));
    d.confirmField();
    registerRecord(d);
}

void registerSettingsRow() {
    RecordDef d(q("tcprefe"), q("TCPrefe"), q("Preferencias de Compras"), 1015);
    d.argument();
    d.section(10151, q("CPREFE")).title(q(" Preferencias de Compras "));
    d.fixedKey(q("CPreCod"), Value(0));
    d.header();
    d.field(q("CPreEsca"), num(), Mask(q("999999")), q("Escala de Órdenes de Compra"));
    d.field(q("CPrePref"), num(), Mask(q("999999")), q("Número de Preferencia"));
    d.confirmField();
    registerRecord(d);
}

// pordcescala: a number; the order scale code comes back in it, 0 when the
// settings row has none.
void orderScale(Args& a) {
    if (a.empty()) return;
    Num scale(0);
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(q("pordcescala_read"),
                                q("SELECT [CPreEsca] FROM [CPREFE] WITH (NOLOCK) WHERE "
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
    Registry::instance().add(q("pordcescala"), orderScale, q("POrdcEscala"));
}

}  // namespace vuk::purchases

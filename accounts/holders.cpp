// tauxrub: kind, holder, currency. The account of a holder in each currency
// ("DXV", a customer: his receivables), one row per currency; 0 opens on
// the holder's first currency.

#include "accounts/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/frames/record.h"

namespace vuk::accounts {

using namespace ui;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

RecordDef holderAccounts() {
    RecordDef d("tauxrub", "TAuxRub", u8("Imputación por Moneda"), 262330);
    d.number = 12107;
    d.args({"AuxTipo", "AuxCodigo", "Cod_moneda"});
    d.section(121071, "AUXRUB")
        .title(u8(" Imputaciones por Moneda "))
        .heading(u8("Imputación por Moneda"))
        .lookup("MONEDA", "Cod_moneda", "Cod_moneda", "Nom_moneda", "Nom_moneda")
        .lookup("IMPUTA", "Cod_imputa", "Cod_imputa", "Cod_rubro", "Rubro_aux")
        .lookup("RUBROS", "Cod_rubro", "Rubro_aux", "Nom_rubro", "Nom_rubro")
        .keyRule([](RecordScreen& s) { return s.lookup("Nom_moneda") || s.missing("Moneda"); });
    d.var("Rubro_aux", num());
    d.key("Cod_moneda", num(), Mask("99"), "Moneda").picker("wselmone").handCurrent();
    d.header();
    d.readout("Nom_moneda", txt(15), chars(15));
    d.readout("Nom_titular", txt(30), chars(30)).upper();
    d.field("Cod_imputa", accountShape(), Mask(kAccountMask), u8("Imputación"))
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            r["Nom_rubro"] = Value(Text(30));
            if (!r.lookup("Rubro_aux")) return r.missing(u8("Imputación"));
            r.lookup("Nom_rubro");
            return true;
        });
    d.readout("Nom_rubro", txt(30), chars(30)).upper();
    d.confirmField();
    // The holder's name above his accounts: a customer's from the master.
    d.on("START", [](RecordScreen& s) {
        if (!Context::instance().hasDb() || s["AuxTipo"].str() != QLatin1String("DXV")) return;
        auto& st = db().prepare(QStringLiteral("tauxrub_deudor"),
                                QStringLiteral("SELECT [Nom_deudor] FROM [DEUDOR] WITH (NOLOCK) "
                                               "WHERE ([Nro_deudor] = ?) "));
        st.bind(0, Value(Num(s["AuxCodigo"].toInt())));
        if (st.fetchFirst() == data::kRow) s["Nom_titular"] = Value(Text(30, st.str(0)));
        st.close();
    });
    return d;
}

}  // namespace

void registerHolderAccounts() {
    registerRecord(holderAccounts());
}

}  // namespace vuk::accounts

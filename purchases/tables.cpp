// The tables of purchase documents besides their headers: the lines, the
// due dates with the applications made to them, the types with their
// accounts and number series, and the purchases settings row.

#include "data/database.h"
#include "data/schema.h"
#include "framework/frames/picker.h"
#include "purchases/parts.h"

namespace vuk::purchases {

using namespace data;

namespace {

// The purchase kinds, each with the accounts its posting uses: suppliers'
// payables, purchases and the VAT of purchases. Only invoices and notes post.
void seedTypes(Database& d) {
    struct Type {
        const char* tip;
        const char* name;
        bool posts;
    };
    const Type types[] = {
        {"ORDC", "Orden de Compra", false},   {"OPAG", "Orden de Pago", false},
        {"FCRE", "Factura de Compra", true},  {"NC", "Nota de Crédito", true},
        {"DC", "Nota de Débito", true},       {"PA", "Pago", false},
        {"CC", "Cancelación Contado", false}, {"PAGO", "Pago a Proveedor", false},
    };
    auto& st = d.prepare(
        QStringLiteral("purchases_seed_types"),
        QStringLiteral("INSERT INTO [CTIPDO] ([CDocuTip], [CTipDes], [CTipCtaPro], [CTipCtaCom], "
                       "[CTipCtaIva], [CTipUlt]) VALUES (?, ?, ?, ?, ?, 0)"));
    for (const Type& t : types) {
        const auto account = [&](const char* a) {
            return Value(t.posts ? *Num::parse(QString::fromLatin1(a), 2) : Num::fromRaw(0, 2));
        };
        st.bindAll({Value(Text(7, QString::fromLatin1(t.tip))),
                    Value(Text(20, QString::fromUtf8(t.name))), account("2111.00"),
                    account("5111.00"), account("1141.00")});
        st.execute();
    }
}

void seedSettings(Database& d) {
    auto& st = d.prepare(QStringLiteral("purchases_seed_settings"),
                         QStringLiteral("INSERT INTO [CPREFE] ([CPreCod], [CPreEsca], [CPrePref]) "
                                        "VALUES (0, 0, 0)"));
    st.execute();
}

}  // namespace

void registerTables() {
    Catalogue& cat = Catalogue::instance();
    // A document's lines, numbered within it; the adjustment of pcajust is a
    // line of its own (CLinAjus "S").
    cat.add(table("CDOCLI",
                  {text("CDocuTip", 7), integer("CDocuNro", 7), integer("Nro_acreed", 6),
                   smallint("CLinNro", 4), numeric("Cod_prod", 15, 0), numeric("CLinCant", 14, 4),
                   numeric("CLinPrec", 15, 5), numeric("CLinIva", 5, 2), numeric("CLinBoni", 11, 2),
                   text("CLinAjus", 1)},
                  {"CDocuTip", "CDocuNro", "Nro_acreed", "CLinNro"}));
    // Due dates: a document's own (no associated document) and what another
    // document of the same supplier applied to them (negative, associated
    // with it). What is pending of a document is the sum of its rows. The key
    // ends with the date, so a document's own due dates are one run of it.
    cat.add(table("CVENCI",
                  {text("CDocuTip", 7), integer("CDocuNro", 7), integer("Nro_acreed", 6),
                   text("CVenAsoTi", 7), integer("CVenAsoNr", 7), date("CVenFch"),
                   numeric("CVenMonto", 11, 2)},
                  {"CDocuTip", "CDocuNro", "Nro_acreed", "CVenAsoTi", "CVenAsoNr", "CVenFch"},
                  {Index{"CVENCI_ASO", {"Nro_acreed", "CVenAsoTi", "CVenAsoNr"}},
                   // The financial position reads the due dates of a period.
                   Index{"CVENCI_VTO", {"CVenFch"}}}));
    // Purchase document types: the accounts of the posting and the last
    // number the type's own series gave.
    cat.add(table("CTIPDO",
                  {text("CDocuTip", 7), text("CTipDes", 20, true), numeric("CTipCtaPro", 7, 2),
                   numeric("CTipCtaCom", 7, 2), numeric("CTipCtaIva", 7, 2), integer("CTipUlt", 7)},
                  {"CDocuTip"}));
    // The purchases settings, one row: the order scale code and the
    // preference number.
    cat.add(table("CPREFE",
                  {smallint("CPreCod", 2), integer("CPreEsca", 6), integer("CPrePref", 6)},
                  {"CPreCod"}));
    cat.addSeed(QStringLiteral("purchases_types"), seedTypes);
    cat.addSeed(QStringLiteral("purchases_settings"), seedSettings);

    ui::PickerDef types(QStringLiteral("wcseltdo"), QStringLiteral("WCSelTDo"),
                        QStringLiteral("Seleccionar Tipo de Comprobante de Compra"));
    types.over(QStringLiteral("CTIPDO"))
        .code(QStringLiteral("CDocuTip"), ui::txt(7), ui::caps(7), QStringLiteral(" Tipo "))
        .name(QStringLiteral("CTipDes"), 20);
    ui::registerPicker(types);
}

}  // namespace vuk::purchases

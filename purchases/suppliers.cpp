// The suppliers and price lists: LISTA with its starter list 1, the
// interventions of supplier invoices, the readers others call
// (pgetacrnom) and the two record screens, tcacreed for suppliers and
// tclista for price lists.

#include "data/database.h"
#include "data/keyread.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/picker.h"
#include "framework/frames/record.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

void seedLists(data::Database& d) {
    d.prepare(u("purchases_seed_lists"),
              u("INSERT INTO [LISTA] ([Cod_lista], [Cod_moneda], [Des_lista]) "
                "VALUES (1, 1, 'VENTAS')"))
        .execute();
}

// Whether a row answers the one-parameter statement.
bool found(const QString& name, const QString& sql, const Value& v) {
    if (!Context::instance().hasDb()) return false;
    auto& st = db().prepare(name, sql);
    st.bindAll({v});
    const bool hit = st.fetchFirst() == data::kRow;
    st.close();
    return hit;
}

// A supplier's list slot: 0 (none) or a list of LISTA.
bool listSlotOk(Screen& s, const char* var) {
    const Value& v = s[u(var)];
    if (v.toInt() == 0) return true;
    if (found(u("tcacreed_list"),
              u("SELECT [Cod_lista] FROM [LISTA] WITH (NOLOCK) WHERE ([Cod_lista] = ?) "), v))
        return true;
    s.error(u("No existe la lista de precios"));
    return false;
}

void supplierRecord() {
    RecordDef d(u("tcacreed"), u("TCAcreed"), u("Proveedores"), 1031);
    d.args({u("Nro_acreed")}).newWhenBlank();
    d.section(10311, u("ACREED"))
        .keyPicker(u("wselacre"))
        .title(u(" Proveedores "))
        .stampsCreation(u("AcreFchAlt"))
        .check(u("CDOCUM"), u("Nro_acreed"), {u("CDocuTip"), u("CDocuNro"), u("Nro_acreed")},
               u(" Documentos de Compra "))
        .check(u("FOLDER"), u("CarpAcr"), {u("CarpTipo"), u("CarpNro")}, u(" Carpetas "));
    d.key(u("Nro_acreed"), num(), Mask(u("999,999")), u("Proveedor"));
    d.header();
    d.field(u("Nom_acreed"), txt(30), caps(30), u("Nombre")).upper().check([](Screen& s) {
        if (!s.str(u("Nom_acreed")).trimmed().isEmpty()) return true;
        s.error(u("Debe Indicarse el Nombre"));
        return false;
    });
    d.field(u("ProvApLst"), txt(1), chars(1), u("Trabaja con listas de precios"))
        .choices({{u("S"), u("Si")}, {u("N"), u("No")}});
    d.field(u("ProvLst1"), num(), Mask(u("999999")), u("Primera lista"))
        .picker(u("wsellist"))
        .check([](Screen& s) { return listSlotOk(s, "ProvLst1"); });
    d.field(u("ProvLst2"), num(), Mask(u("999999")), u("Segunda lista"))
        .picker(u("wsellist"))
        .check([](Screen& s) { return listSlotOk(s, "ProvLst2"); });
    d.confirmField();
    registerRecord(d);
}

// tclista: a price list by code; 0 opens a new one.
void listRecord() {
    RecordDef d(u("tclista"), u("TCLista"), u("Listas de Precios"), 1032);
    d.args({u("Cod_lista")}).newWhenBlank();
    d.section(10321, u("LISTA"))
        .keyPicker(u("wsellist"))
        .title(u(" Listas de Precios "))
        .check(u("PRODPR"), u("Cod_lista"), {u("Cod_lista"), u("Cod_prod")},
               u(" Productos por Lista "))
        .check(u("FECHAP"), u("Cod_lista"), {u("Cod_lista"), u("Cod_prod"), u("Fecha_prec")},
               u(" Precios por Fecha "))
        .check(u("ACREED"), u("ProvLst1"), {u("Nro_acreed")}, u(" Proveedores "))
        .check(u("ACREED"), u("ProvLst2"), {u("Nro_acreed")}, u(" Proveedores "));
    d.key(u("Cod_lista"), num(), Mask(u("999999")), u("Lista"));
    d.header();
    d.field(u("Des_lista"), txt(10), caps(10), u("Descripción")).upper();
    // -8 keeps a list out of the suppliers' lists.
    d.field(u("Cod_moneda"), num(), Mask(u("99")), u("Moneda"))
        .negative()
        .picker(u("wselmone"))
        .check([](Screen& s) {
            const Value& v = s[u("Cod_moneda")];
            if (v.toInt() == -8 ||
                found(
                    u("tclista_currency"),
                    u("SELECT [Cod_moneda] FROM [MONEDA] WITH (NOLOCK) WHERE ([Cod_moneda] = ?) "),
                    v))
                return true;
            s.error(u("Verificar código de moneda"));
            return false;
        });
    d.confirmField();
    registerRecord(d);
}

// pgetacrnom: supplier number, name (30): the name back, blank when none.
void supplierName(Args& a) {
    if (a.size() < 2) return;
    Text name(30);
    if (Context::instance().hasDb()) {
        // Read for every row of some lists: a page of rows reads its
        // suppliers at once.
        static data::KeyRead read(
            QStringLiteral("pgetacrnom_read"),
            data::KeySql::table(QStringLiteral("ACREED"), {QStringLiteral("Nro_acreed")},
                                {QStringLiteral("Nom_acreed")}));
        if (const data::Row* row = read.find(db(), Value(Num(a[0].toInt()))))
            name = Text(30, row->front().str());
    }
    a[1] = Value(std::move(name));
}

}  // namespace

void registerSuppliers() {
    using namespace data;
    Catalogue& cat = Catalogue::instance();
    cat.add(table("LISTA",
                  {integer("Cod_lista", 6), smallint("Cod_moneda", 2), text("Des_lista", 10, true)},
                  {"Cod_lista"}));
    cat.addSeed(u("purchases_lists"), seedLists);
    // The interventions of supplier invoices, one per invoice: its key makes
    // a second one impossible.
    cat.add(table(
        "CINTCP",
        {text("CDocuTip", 7), integer("CDocuNro", 7), integer("Nro_acreed", 6), text("CIntDes", 20),
         date("CDocuFchEm"), smallint("CDocuMoned", 2), numeric("CDocuTotal", 15, 2),
         integer("CIntOrdNr", 7), numeric("CIntOrdTot", 15, 2), integer("CIntPref", 6),
         smallint("CIntSucu", 3), smallint("CIntUsua", 3), text("CIntCuand", 19)},
        {"CDocuTip", "CDocuNro", "Nro_acreed"}));
    ui::PickerDef lists(u("wsellist"), u("WSelList"), u("Seleccionar Lista de Precios"));
    lists.over(u("LISTA"))
        .code(u("Cod_lista"), num(), Mask(u("999999")), u(" Lista "))
        .name(u("Des_lista"), 10);
    ui::registerPicker(lists);
    Registry::instance().add(u("pgetacrnom"), supplierName, u("PGetAcrNom"));
    supplierRecord();
    listRecord();
}

}  // namespace vuk::purchases

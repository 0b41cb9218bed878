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

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

void seedLists(data::Database& d) {
    d.prepare(q("purchases_seed_lists"),
              q("INSERT INTO [LISTA] ([Cod_lista], [Cod_moneda], [Des_lista]) "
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
    const Value& v = s[q(var)];
    if (v.toInt() == 0) return true;
    if (found(q("tcacreed_list"),
              q("SELECT [Cod_lista] FROM [LISTA] WITH (NOLOCK) WHERE ([Cod_lista] = ?) "), v))
        return true;
    s.error(q("No existe la lista de precios"));
    return false;
}

void supplierRecord() {
    RecordDef d(q("tcacreed"), q("TCAcreed"), q("Proveedores"), 1031);
    d.args({q("Nro_acreed")}).newWhenBlank();
    d.section(10311, q("ACREED"))
        .keyPicker(q("wselacre"))
        .title(q(" Proveedores "))
        .stampsCreation(q("AcreFchAlt"))
        .check(q("CDOCUM"), q("Nro_acreed"), {q("CDocuTip"), q("CDocuNro"), q("Nro_acreed")},
               q(" Documentos de Compra "))
        .check(q("FOLDER"), q("CarpAcr"), {q("CarpTipo"), q("CarpNro")}, q(" Carpetas "));
    d.key(q("Nro_acreed"), num(), Mask(q("999,999")), q("Proveedor"));
    d.header();
    d.field(q("Nom_acreed"), txt(30), caps(30), q("Nombre")).upper().check([](Screen& s) {
        if (!s.str(q("Nom_acreed")).trimmed().isEmpty()) return true;
        s.error(q("Debe Indicarse el Nombre"));
        return false;
    });
    d.field(q("ProvApLst"), txt(1), chars(1), q("Trabaja con listas de precios"))
        .choices({{q("S"), q("Si")}, {q("N"), q("No")}});
    d.field(q("ProvLst1"), num(), Mask(q("999999")), q("Primera lista"))
        .picker(q("wsellist"))
        .check([](Screen& s) { return listSlotOk(s, "ProvLst1"); });
    d.field(q("ProvLst2"), num(), Mask(q("999999")), q("Segunda lista"))
        .picker(q("wsellist"))
        .check([](Screen& s) { return listSlotOk(s, "ProvLst2"); });
    d.confirmField();
    registerRecord(d);
}

// tclista: a price list by code; 0 opens a new one.
void listRecord() {
    RecordDef d(q("tclista"), q("TCLista"), q("Listas de Precios"), 1032);
    d.args({q("Cod_lista")}).newWhenBlank();
    d.section(10321, q("LISTA"))
        .keyPicker(q("wsellist"))
        .title(q(" Listas de Precios "))
        .check(q("PRODPR"), q("Cod_lista"), {q("Cod_lista"), q("Cod_prod")},
               q(" Productos por Lista "))
        .check(q("FECHAP"), q("Cod_lista"), {q("Cod_lista"), q("Cod_prod"), q("Fecha_prec")},
               q(" Precios por Fecha "))
        .check(q("ACREED"), q("ProvLst1"), {q("Nro_acreed")}, q(" Proveedores "))
        .check(q("ACREED"), q("ProvLst2"), {q("Nro_acreed")}, q(" Proveedores "));
    d.key(q("Cod_lista"), num(), Mask(q("999999")), q("Lista"));
    d.header();
    d.field(q("Des_lista"), txt(10), caps(10), q("Descripción")).upper();
    // -8 keeps a list out of the suppliers' lists.
    d.field(q("Cod_moneda"), num(), Mask(q("99")), q("Moneda"))
        .negative()
        .picker(q("wselmone"))
        .check([](Screen& s) {
            const Value& v = s[q("Cod_moneda")];
            if (v.toInt() == -8 ||
                found(
                    q("tclista_currency"),
                    q("SELECT [Cod_moneda] FROM [MONEDA] WITH (NOLOCK) WHERE ([Cod_moneda] = ?) "),
                    v))
                return true;
            s.error(q("Verificar código de moneda"));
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
    cat.addSeed(q("purchases_lists"), seedLists);
    // The interventions of supplier invoices, one per invoice: its key makes
    // a second one impossible.
    cat.add(table(
        "CINTCP",
        {text("CDocuTip", 7), integer("CDocuNro", 7), integer("Nro_acreed", 6), text("CIntDes", 20),
         date("CDocuFchEm"), smallint("CDocuMoned", 2), numeric("CDocuTotal", 15, 2),
         integer("CIntOrdNr", 7), numeric("CIntOrdTot", 15, 2), integer("CIntPref", 6),
         smallint("CIntSucu", 3), smallint("CIntUsua", 3), text("CIntCuand", 19)},
        {"CDocuTip", "CDocuNro", "Nro_acreed"}));
    ui::PickerDef lists(q("wsellist"), q("WSelList"), q("Seleccionar Lista de Precios"));
    lists.over(q("LISTA"))
        .code(q("Cod_lista"), num(), Mask(q("999999")), q(" Lista "))
        .name(q("Des_lista"), 10);
    ui::registerPicker(lists);
    Registry::instance().add(q("pgetacrnom"), supplierName, q("PGetAcrNom"));
    supplierRecord();
    listRecord();
}

}  // namespace vuk::purchases

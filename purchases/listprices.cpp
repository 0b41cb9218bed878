// wlista: a price list's products with the price in force on a date, where
// the clerk types the new prices of that date and confirms them together,
// and adds products to the list.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

const char* kRowsSql =
    "SELECT T1.[Cod_prod], T2.[Des_prod], T1.[Pcod_iva], T3.[Precio_lis], T3.[Fecha_prec] FROM "
    "[PRODPR] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
    "T1.[Cod_prod] LEFT JOIN [FECHAP] T3 WITH (NOLOCK) ON T3.[Cod_lista] = T1.[Cod_lista] AND "
    "T3.[Cod_prod] = T1.[Cod_prod] AND T3.[Fecha_prec] = (SELECT MAX(T4.[Fecha_prec]) FROM "
    "[FECHAP] T4 WITH (NOLOCK) WHERE T4.[Cod_lista] = T1.[Cod_lista] AND T4.[Cod_prod] = "
    "T1.[Cod_prod] AND T4.[Fecha_prec] <= ?) WHERE (T1.[Cod_lista] = ?) ORDER BY T1.[Cod_prod] ";

bool exists(const char* name, const char* sql, const Value& key) {
    auto& st = db().prepare(u(name), u(sql));
    st.bindAll({key});
    const bool hit = st.fetchFirst() == data::kRow;
    st.close();
    return hit;
}

// Confirmar: every new price above 0 becomes the price of the screen's date,
// all in one transaction.
void confirm(ListScreen& s) {
    s.saveTemp();
    const int list = int(s.argument().toInt());
    const Date day = s[u("Fecha")].date();
    if (day.isEmpty()) {
        s.error(u("Debe indicar la fecha de los precios"));
        return;
    }
    const int prodAt = s.rowVarIndex(u("Cod_prod")), newAt = s.rowVarIndex(u("Nuevo"));
    std::vector<std::pair<Value, Num>> prices;
    for (int r = 0; r < s.rowCount(); ++r)
        if (s.cell(r, newAt).num().sign() > 0)
            prices.emplace_back(s.cell(r, prodAt), s.cell(r, newAt).num());
    if (prices.empty()) {
        s.status(u("No hay precios nuevos para grabar"));
        return;
    }
    data::Transaction tx(db());
    auto& drop = db().prepare(u("wlista_borra"),
                              u("DELETE FROM [FECHAP] WHERE [Cod_lista] = ? AND [Cod_prod] = ? "
                                "AND [Fecha_prec] = ?"));
    auto& add = db().prepare(u("wlista_graba"),
                             u("INSERT INTO [FECHAP] ([Cod_lista], [Cod_prod], [Fecha_prec], "
                               "[Precio_lis]) VALUES (?, ?, ?, ?)"));
    for (const auto& [product, price] : prices) {
        drop.bindAll({Value(list), product, Value(day)});
        add.bindAll({Value(list), product, Value(day), Value(price.rounded(4))});
        if (drop.execute() < 0 || add.execute() != data::kRow) {
            s.error(u("No se grabaron los precios: %1").arg(db().lastError()));
            return;
        }
    }
    if (!tx.commit()) {
        s.error(u("No se grabaron los precios: %1").arg(db().lastError()));
        return;
    }
    s.status(u("%1 precios grabados").arg(prices.size()));
    s.setReload(2);
}

// Agregar: the product and VAT code typed above the grid join the list.
void addProduct(ListScreen& s) {
    const Value product = s[u("Producto")];
    const Value vat = s[u("Iva")];
    if (product.num().sign() <= 0 ||
        !exists("wlista_producto",
                "SELECT [Cod_prod] FROM [PRODUC] WITH (NOLOCK) WHERE [Cod_prod] = ?", product)) {
        s.error(u("Debe indicar un producto existente"));
        s.focusField(u("Producto"));
        return;
    }
    if (!exists("wlista_iva", "SELECT [Cod_iva] FROM [IVAS] WITH (NOLOCK) WHERE [Cod_iva] = ?",
                vat)) {
        s.error(u("Código de IVA inexistente"));
        s.focusField(u("Iva"));
        return;
    }
    auto& st = db().prepare(
        u("wlista_agrega"),
        u("INSERT INTO [PRODPR] ([Cod_lista], [Cod_prod], [Pcod_iva]) VALUES (?, ?, ?)"));
    st.bindAll({Value(int(s.argument().toInt())), product, vat});
    const int r = st.execute();
    if (r == data::kDuplicate) {
        s.error(u("El producto ya está en la lista"));
        return;
    }
    if (r != data::kRow) {
        s.error(st.lastError());
        return;
    }
    s[u("Producto")] = Value(Num(0));
    s.setReload(2);
}

}  // namespace

void registerListPrices() {
    ListDef d("wlista", "WLista", u("Actualizar precios de lista"), 0);
    d.argument();
    d.field("Lista", num(), Mask(u("999999")), u("Lista")).readOnly();
    d.field("Des_lista", txt(10), caps(10)).readOnly();
    d.filter("Fecha", date(), Mask(u("99/99/9999")), u("Precios al")).check([](Screen& s) {
        s.setReload(1);
        return true;
    });
    d.field("Producto", num(), Mask(u("999999999999999")), u("Agregar producto"))
        .picker(u("wselprod"), {PickArg::self(), PickArg::lit(Value(Text(3, u"VEN")))});
    d.field("Iva", num(), Mask(u("999")), u("IVA"));
    d.statement(u(kRowsSql), {Param::field("Fecha"), Param::of([](ListScreen& s) {
                                  return Value(int(s.argument().toInt()));
                              })});
    d.column(u(" Producto "), "Cod_prod", num(), Mask(u("999999999999999")));
    d.column(u(" Descripción "), "Des_prod", txt(40), chars(30));
    d.column(u(" IVA "), "Pcod_iva", num(), Mask(u("999")));
    d.column(u(" Precio "), "Precio_lis", num(4), Mask(u("99,999,999.9999")));
    d.column(u(" Desde "), "Fecha_prec", date(), Mask(u("99/99/9999")));
    d.column(u(" Nuevo Precio "), "Nuevo", num(4), Mask(u("99,999,999.9999")))
        .editable()
        .enterStores();
    // Each row starts with no new price, after a confirm too.
    d.onLoad([](ListScreen& s) {
        s[u("Nuevo")] = Value(Num::fromRaw(0, 4));
        return s.append();
    });
    d.pattern(Pattern::None);
    d.hide({"Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.tooltip("Agregar", u("Agregar producto a la lista"));
    d.tooltip("Confirmar", u("Grabar los precios nuevos"));
    d.on("START", [](ListScreen& s) {
        const int list = int(s.argument().toInt());
        s[u("Lista")] = Value(Num(list));
        auto& st =
            db().prepare(u("wlista_lista"),
                         u("SELECT [Des_lista] FROM [LISTA] WITH (NOLOCK) WHERE [Cod_lista] = ?"));
        st.bindAll({Value(list)});
        if (st.fetchFirst() == data::kRow) s[u("Des_lista")] = Value(st.text(0, 10));
        st.close();
        s[u("Fecha")] = Value(Date(services().today()));
        for (Field& f : s.fields()) f.old = f.value;
    });
    d.on("ENTER", confirm);
    d.on("AGREGAR", addProduct);
    registerList(d);
}

}  // namespace vuk::purchases

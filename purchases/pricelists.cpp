// The supplier price-list screen wctrbprc: one row per usable list that a
// supplier working with price lists names in either slot, and the programs
// its buttons hand the current list to. The screen only reads.

#include "data/database.h"
#include "data/keyread.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

const char* kSuppliersSql =
    "SELECT [ProvLst2], [ProvLst1], [ProvApLst], [Nom_acreed], [Nro_acreed] FROM [ACREED] WITH "
    "(NOLOCK) WHERE ([Nro_acreed] >= ?) AND ([ProvApLst] = 'S') AND ([Nro_acreed] <= ?) ORDER BY "
    "[Nro_acreed] ";

// The screen's own colour, on which the supplier choice and field show
// their value in white while they cannot be changed.
constexpr int kScreen = 0x52667a;
constexpr int kWhite = 0xffffff;

bool pinned(ListScreen& s) {
    return s.argument().toInt() != 0;
}

// 'VALIDAR': the supplier range from the supplier choice, and whether the
// supplier field can be typed into.
void validate(ListScreen& s) {
    const QString choice = s.str(u("Opcion"));
    Field* f = s.field(u("Acreedor"));
    if (choice == QLatin1String("T")) {
        f->value = f->old = Value(Num(0));
        s[u("maximo")] = Value(Num(999999));
    } else if (choice == QLatin1String("U")) {
        s[u("maximo")] = Value(Num(f->value.toInt()));
    } else {
        s[u("maximo")] = Value(Num(999999));
    }
    f->readOnly = choice == QLatin1String("T") || pinned(s);
    s.notify(Repaint);
}

// LOAD: the supplier's two slots in order, each a single-row look-up.
int loadSupplier(ListScreen& s) {
    static const QString slotNames[] = {u("ProvLst1"), u("ProvLst2")};
    const int codeAt = s.rowVarIndex(u("Cod_lista"));
    const int currencyAt = s.rowVarIndex(u("Cod_moneda"));
    const int nameAt = s.rowVarIndex(u("Des_lista"));
    bool added = false, full = false;
    // A page of suppliers reads its lists at once.
    static data::KeyRead read(u("wctrbprc_lista"),
                              {u("[LISTA] WITH (NOLOCK)"),
                               {u("[Cod_lista]")},
                               {u("[Cod_lista]"), u("[Cod_moneda]"), u("[Des_lista]")},
                               u("[Cod_moneda] <> -8"),
                               {}});
    for (const QString& slot : slotNames) {
        const data::Row* row = read.find(db(), Value(Num(s[slot].toInt())));
        if (!row) continue;
        s.rowVarAt(codeAt) = Value(Num((*row)[0].toInt()));
        s.rowVarAt(currencyAt) = Value(Num((*row)[1].toInt()));
        s.rowVarAt(nameAt) = Value(Text(10, (*row)[2].str()));
        if (s.append() == 2)
            full = true;
        else
            added = true;
        offerCancel();
    }
    return full ? 2 : added ? 1 : 0;
}

// The events that need a list show the message box and call nothing
// without one.
ListFn needsList(const char* program) {
    return [program](ListScreen& s) {
        if (s[u("Cod_lista")].toInt() == 0) {
            services().messageBox(u("No hay ninguna lista seleccionada"), s.str(u("Tit")),
                                  kMsgInfo);
            return;
        }
        s.call(u(program), {s[u("Cod_lista")]});
    };
}

void increase(ListScreen& s) {
    if (s[u("Cod_lista")].toInt() == 0) return;
    s[u("quemod")] = Value(Text(1, u("C")));
    s.call(u("wcincrem"), {s[u("fecha")], s[u("coef")], s[u("quemod")]});
    const Num coef = s[u("coef")].num();
    if (coef.sign() == 0) {
        s.error(u("El Porcentaje no puede ser Cero"));
        return;
    }
    const bool sales = s.str(u("quemod")) == QLatin1String("V");
    if (sales && coef <= Num(-100)) {
        s.error(u("El Porcentaje tiene que ser mayor que -100"));
        return;
    }
    if (!sales && coef.sign() < 0) {
        s.error(u("El Porcentaje tiene que ser mayor que Cero"));
        return;
    }
    s.call(u(sales ? "pcincre2" : "pcincrem"), {s[u("Cod_lista")], s[u("fecha")], s[u("coef")]});
    s.release();
}

void shared(ListScreen& s) {
    Value& out = s[u("out")];
    out = Value(Text(3));
    s.call(u("wmedio"), {"Productos Compartidos", "S", out});
    const QString dest = out.str();
    if (dest.isEmpty()) {
        s.error(u("Debe Seleccionar Medio de Emisión"));
        return;
    }
    if (dest == QLatin1String("MSE")) {
        s.call(u("pcprocom"), {"", "MSE", "FIL"});
    } else if (dest == QLatin1String("XLS")) {
        s.call(u("wexpxls"), {s[u("arc")], s[u("fmt")]});
        if (s.str(u("arc")).isEmpty()) return;
        s.call(u("pcprocom"), {s[u("arc")], s[u("fmt")], "FIL"});
    } else {
        s.call(u("pcprocom"), {"", "", out});
    }
}

}  // namespace

void registerPriceLists() {
    ListDef d("wctrbprc", "WcTrbPrc", u("Trb. con listas de prov."), 263191);
    d.argument();
    d.field("Opcion", txt(1), Mask(), u("Ver listas"))
        .choices({{"T", u("de cualquier proveedor")},
                  {"U", u("del proveedor número")},
                  {"M", u("de proveedores con nro. >=")}})
        .onChoose("VALIDAR")
        .lockedColours(kWhite)
        .help("Opcion");
    d.filter("Acreedor", num(), Mask(u("999,999")), QString())
        .lockedColours(kWhite)
        .help("Acreedor")
        .check([](Screen& s) {
            s.setReload(1);
            return true;
        });
    d.statement(u(kSuppliersSql), {Param::field("Acreedor"), Param::field("maximo")});
    d.keep("ProvLst2", num());
    d.keep("ProvLst1", num());
    d.keep("ProvApLst", txt(1));
    d.column(u(" Lista "), "Cod_lista", num(), Mask(u("999999"))).onRightClick([](ListScreen& s) {
        // A second right-click reverses the order.
        Value& down = s[u("sortDown")];
        s.sortRows(u("Cod_lista"), down.toBool());
        down = Value(!down.toBool());
    });
    d.column(u(" Descripción "), "Des_lista", txt(10), caps(10)).upper();
    d.column(u(" Moneda "), "Cod_moneda", num(), Mask(u("99")));
    d.column(u(" Proveedor "), "Nro_acreed", num(), Mask(u("999,999")));
    d.column(u(" Nombre "), "Nom_acreed", txt(30), caps(30)).upper();
    d.systemColours = true;
    d.background = kScreen;
    d.onLoad(loadSupplier);

    d.pattern(Pattern::None);
    d.tooltip("Agregar", u("Agregar ->F6"));
    d.tooltip("Eliminar", u("\\<Eliminar"));
    d.picture("Eliminar", u("limpiar"));
    d.tooltip("Editar", u("Editar"));
    d.tooltip("Visualizar", u("Ver Información (2)"));
    d.tooltip("Elegir", u("Seleccionar ->F4"));
    d.tooltip("Confirmar", u("Confirmar"));
    d.tooltip("Salir", u("Vuelve al diálogo anterior"));
    d.tooltip("Renovar", u("Refrescar pantalla"));
    d.tooltip("Imprimir", u("Reportes de listas de proveedores -> F5"));
    d.tooltip("Ayuda", u("Ayuda sobre este diálogo"));
    d.addButton("Analizar", "analisis", "Analizar", "ANALIZAR", true);
    d.addButton("Emitir", "Emitir", u("Reporte de Productos Compartidos -> F3"), "EMITIR", true);
    d.addButton(u("Actualizar precios de lista"), "precios", u("Actualizar precios de lista"),
                "ACTUALIZAR PRECIOS DE LISTA", true);
    d.addButton(u("Modificación"), "incrprec",
                u("Incremento de precios de la listas de ventas no de compras"),
                "AUMENTO DE PRECIOS", true);
    d.row({"Analizar", "Emitir", u("Actualizar precios de lista"), u("Modificación")});
    d.hide({"Visualizar", "Elegir"});
    d.key(Key::F3, "EMITIR");
    d.key(Key::F4, KeyAction::none());
    d.key(Key::F5, "IMPRIMIR");
    d.key(Key::F6, "AGREGAR");
    d.menuOrder = {"AGREGAR",
                   "ELIMINAR",
                   "EDITAR",
                   "VISUALIZAR",
                   "ELEGIR",
                   "IMPRIMIR",
                   "ANALIZAR",
                   "EMITIR",
                   "ACTUALIZAR PRECIOS DE LISTA",
                   "AUMENTO DE PRECIOS",
                   "PANEL ID ON/OFF"};

    d.on("START", [](ListScreen& s) {
        s.setCaption(u("Trabajar con listas de precios de proveedores"));
        s.declare(u("maximo"), num());
        s.declare(u("fecha"), date());
        s.declare(u("coef"), num(4));
        s.declare(u("quemod"), txt(1));
        s.declare(u("out"), txt(3));
        s.declare(u("arc"), txt(40));
        s.declare(u("fmt"), txt(3));
        s.declare(u("sortDown"), Value(false));
        Field* choice = s.field(u("Opcion"));
        Field* supplier = s.field(u("Acreedor"));
        if (pinned(s)) {
            choice->value = choice->old = Value(Text(1, u("U")));
            supplier->value = supplier->old = Value(Num(s.argument().toInt()));
            choice->readOnly = supplier->readOnly = true;
        } else {
            choice->value = choice->old = Value(Text(1, u("T")));
        }
    });
    d.on("REFRESH", [](ListScreen& s) { s.runEvent(u("VALIDAR")); });
    d.onQuiet("VALIDAR", validate);
    d.on("ENTER", [](ListScreen& s) { s.call(u("tclista"), {s[u("Cod_lista")]}); });
    d.on("AGREGAR", [](ListScreen& s) { s.call(u("tclista"), {0}); });
    d.on("ELIMINAR", [](ListScreen& s) { s.call(u("pmanpre"), {s[u("Cod_lista")]}); });
    d.on("EDITAR", needsList("tclista"));
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELEGIR", [](ListScreen&) {});
    d.on("IMPRIMIR", [](ListScreen& s) { s.call(u("wprelfa5"), {s[u("Cod_lista")]}); });
    d.on("ANALIZAR", [](ListScreen& s) { s.call(u("ranalist"), {s[u("Cod_lista")], "SCR"}); });
    d.on("EMITIR", shared);
    d.on("ACTUALIZAR PRECIOS DE LISTA", needsList("wlista"));
    d.on("AUMENTO DE PRECIOS", increase);
    registerList(d);
}

}  // namespace vuk::purchases

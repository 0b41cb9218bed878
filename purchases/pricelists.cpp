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

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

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
    const QString choice = s.str(q("Opcion"));
    Field* f = s.field(q("Acreedor"));
    if (choice == QLatin1String("T")) {
        f->value = f->old = Value(Num(0));
        s[q("maximo")] = Value(Num(999999));
    } else if (choice == QLatin1String("U")) {
        s[q("maximo")] = Value(Num(f->value.toInt()));
    } else {
        s[q("maximo")] = Value(Num(999999));
    }
    f->readOnly = choice == QLatin1String("T") || pinned(s);
    s.notify(Repaint);
}

// LOAD: the supplier's two slots in order, each a single-row look-up.
int loadSupplier(ListScreen& s) {
    static const QString slotNames[] = {q("ProvLst1"), q("ProvLst2")};
    const int codeAt = s.rowVarIndex(q("Cod_lista"));
    const int currencyAt = s.rowVarIndex(q("Cod_moneda"));
    const int nameAt = s.rowVarIndex(q("Des_lista"));
    bool added = false, full = false;
    // A page of suppliers reads its lists at once.
    static data::KeyRead read(q("wctrbprc_lista"),
                              {q("[LISTA] WITH (NOLOCK)"),
                               {q("[Cod_lista]")},
                               {q("[Cod_lista]"), q("[Cod_moneda]"), q("[Des_lista]")},
                               q("[Cod_moneda] <> -8"),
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
        if (s[q("Cod_lista")].toInt() == 0) {
            services().messageBox(q("No hay ninguna lista seleccionada"), s.str(q("Tit")),
                                  kMsgInfo);
            return;
        }
        s.call(q(program), {s[q("Cod_lista")]});
    };
}

void increase(ListScreen& s) {
    if (s[q("Cod_lista")].toInt() == 0) return;
    s[q("quemod")] = Value(Text(1, q("C")));
    s.call(q("wcincrem"), {s[q("fecha")], s[q("coef")], s[q("quemod")]});
    const Num coef = s[q("coef")].num();
    if (coef.sign() == 0) {
        s.error(q("El Porcentaje no puede ser Cero"));
        return;
    }
    const bool sales = s.str(q("quemod")) == QLatin1String("V");
    if (sales && coef <= Num(-100)) {
        s.error(q("El Porcentaje tiene que ser mayor que -100"));
        return;
    }
    if (!sales && coef.sign() < 0) {
        s.error(q("El Porcentaje tiene que ser mayor que Cero"));
        return;
    }
    s.call(q(sales ? "pcincre2" : "pcincrem"), {s[q("Cod_lista")], s[q("fecha")], s[q("coef")]});
    s.release();
}

void shared(ListScreen& s) {
    Value& out = s[q("out")];
    out = Value(Text(3));
    s.call(q("wmedio"), {"Productos Compartidos", "S", out});
    const QString dest = out.str();
    if (dest.isEmpty()) {
        s.error(q("Debe Seleccionar Medio de Emisión"));
        return;
    }
    if (dest == QLatin1String("MSE")) {
        s.call(q("pcprocom"), {"", "MSE", "FIL"});
    } else if (dest == QLatin1String("XLS")) {
        s.call(q("wexpxls"), {s[q("arc")], s[q("fmt")]});
        if (s.str(q("arc")).isEmpty()) return;
        s.call(q("pcprocom"), {s[q("arc")], s[q("fmt")], "FIL"});
    } else {
        s.call(q("pcprocom"), {"", "", out});
    }
}

}  // namespace

void registerPriceLists() {
    ListDef d("wctrbprc", "WcTrbPrc", q("Trb. con listas de prov."), 263191);
    d.argument();
    d.field("Opcion", txt(1), Mask(), q("Ver listas"))
        .choices({{"T", q("de cualquier proveedor")},
                  {"U", q("del proveedor número")},
                  {"M", q("de proveedores con nro. >=")}})
        .onChoose("VALIDAR")
        .lockedColours(kWhite)
        .help("Opcion");
    d.filter("Acreedor", num(), Mask(q("999,999")), QString())
        .lockedColours(kWhite)
        .help("Acreedor")
        .check([](Screen& s) {
            s.setReload(1);
            return true;
        });
    d.statement(q(kSuppliersSql), {Param::field("Acreedor"), Param::field("maximo")});
    d.keep("ProvLst2", num());
    d.keep("ProvLst1", num());
    d.keep("ProvApLst", txt(1));
    d.column(q(" Lista "), "Cod_lista", num(), Mask(q("999999"))).onRightClick([](ListScreen& s) {
        // A second right-click reverses the order.
        Value& down = s[q("sortDown")];
        s.sortRows(q("Cod_lista"), down.toBool());
        down = Value(!down.toBool());
    });
    d.column(q(" Descripción "), "Des_lista", txt(10), caps(10)).upper();
    d.column(q(" Moneda "), "Cod_moneda", num(), Mask(q("99")));
    d.column(q(" Proveedor "), "Nro_acreed", num(), Mask(q("999,999")));
    d.column(q(" Nombre "), "Nom_acreed", txt(30), caps(30)).upper();
    d.systemColours = true;
    d.background = kScreen;
    d.onLoad(loadSupplier);

    d.pattern(Pattern::None);
    d.tooltip("Agregar", q("Agregar ->F6"));
    d.tooltip("Eliminar", q("\\<Eliminar"));
    d.picture("Eliminar", q("limpiar"));
    d.tooltip("Editar", q("Editar"));
    d.tooltip("Visualizar", q("Ver Información (2)"));
    d.tooltip("Elegir", q("Seleccionar ->F4"));
    d.tooltip("Confirmar", q("Confirmar"));
    d.tooltip("Salir", q("Vuelve al diálogo anterior"));
    d.tooltip("Renovar", q("Refrescar pantalla"));
    d.tooltip("Imprimir", q("Reportes de listas de proveedores -> F5"));
    d.tooltip("Ayuda", q("Ayuda sobre este diálogo"));
    d.addButton("Analizar", "analisis", "Analizar", "ANALIZAR", true);
    d.addButton("Emitir", "Emitir", q("Reporte de Productos Compartidos -> F3"), "EMITIR", true);
    d.addButton(q("Actualizar precios de lista"), "precios", q("Actualizar precios de lista"),
                "ACTUALIZAR PRECIOS DE LISTA", true);
    d.addButton(q("Modificación"), "incrprec",
                q("Incremento de precios de la listas de ventas no de compras"),
                "AUMENTO DE PRECIOS", true);
    d.row({"Analizar", "Emitir", q("Actualizar precios de lista"), q("Modificación")});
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
        s.setCaption(q("Trabajar con listas de precios de proveedores"));
        s.declare(q("maximo"), num());
        s.declare(q("fecha"), date());
        s.declare(q("coef"), num(4));
        s.declare(q("quemod"), txt(1));
        s.declare(q("out"), txt(3));
        s.declare(q("arc"), txt(40));
        s.declare(q("fmt"), txt(3));
        s.declare(q("sortDown"), Value(false));
        Field* choice = s.field(q("Opcion"));
        Field* supplier = s.field(q("Acreedor"));
        if (pinned(s)) {
            choice->value = choice->old = Value(Text(1, q("U")));
            supplier->value = supplier->old = Value(Num(s.argument().toInt()));
            choice->readOnly = supplier->readOnly = true;
        } else {
            choice->value = choice->old = Value(Text(1, q("T")));
        }
    });
    d.on("REFRESH", [](ListScreen& s) { s.runEvent(q("VALIDAR")); });
    d.onQuiet("VALIDAR", validate);
    d.on("ENTER", [](ListScreen& s) { s.call(q("tclista"), {s[q("Cod_lista")]}); });
    d.on("AGREGAR", [](ListScreen& s) { s.call(q("tclista"), {0}); });
    d.on("ELIMINAR", [](ListScreen& s) { s.call(q("pmanpre"), {s[q("Cod_lista")]}); });
    d.on("EDITAR", needsList("tclista"));
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELEGIR", [](ListScreen&) {});
    d.on("IMPRIMIR", [](ListScreen& s) { s.call(q("wprelfa5"), {s[q("Cod_lista")]}); });
    d.on("ANALIZAR", [](ListScreen& s) { s.call(q("ranalist"), {s[q("Cod_lista")], "SCR"}); });
    d.on("EMITIR", shared);
    d.on("ACTUALIZAR PRECIOS DE LISTA", needsList("wlista"));
    d.on("AUMENTO DE PRECIOS", increase);
    registerList(d);
}

}  // namespace vuk::purchases

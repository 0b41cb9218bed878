// The menus list and the rights held on one menu.

#include "admin/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/frames/list.h"
#include "framework/output/destination.h"

namespace vuk::admin {

using namespace ui;

namespace {

void declareWmenus() {
    ListDef d(QStringLiteral("wmenus"), QStringLiteral("WMenus"),
              QStringLiteral("Trabajar con Menus"), 262560);
    d.argument();
    d.companyCaps = true;
    d.filter(QStringLiteral("CodMenu"), num(), Mask(QStringLiteral("9999")),
             QStringLiteral("Código >="))
        .help(QStringLiteral("Codmenu"));
    d.filter(QStringLiteral("NomMenu"), txt(30), chars(30), QStringLiteral("Nombre : :"))
        .help(QStringLiteral("Nommenu"));
    d.statement(
        QStringLiteral("SELECT [MenuNom], [MenuCod] FROM [VUKMEN] WITH (NOLOCK) WHERE "
                       "([MenuCod] >= ?) AND ([MenuNom] like ?) ORDER BY [MenuCod]"),
        {Param::field(QStringLiteral("CodMenu")), Param::prefix(QStringLiteral("NomMenu"), 30)});
    d.optionColumn(QStringLiteral(" Op. "));
    d.column(QStringLiteral(" Menú "), QStringLiteral("MenuCod"), num(),
             Mask(QStringLiteral("9999")));
    d.column(QStringLiteral(" Nombre de Menú "), QStringLiteral("MenuNom"), txt(30), chars(30));

    d.pattern(Pattern::Classic);
    d.tooltip(QStringLiteral("Visualizar"), QStringLiteral("2=Ver Derechos"));
    d.tooltip(QStringLiteral("Confirmar"), QStringLiteral("Confirmar"));
    d.tooltip(QStringLiteral("Imprimir"), QStringLiteral("Emite Reportes ->F3"));
    d.hide({QStringLiteral("Eliminar"), QStringLiteral("Elegir")});

    declareMasterEvents(d, {"MenuCod", "tmenus3", "wrights2", "tmenus2", "Menus", "rmenus"});
    registerList(d);
}

// Who holds which option of one menu; display only.
void declareWrights2() {
    ListDef d(QStringLiteral("wrights2"), QStringLiteral("WRights2"),
              QStringLiteral("Derechos sobre el Menú"), 0);
    d.argument();
    d.field(QStringLiteral("Menu"), num(), Mask(QStringLiteral("9999")), QStringLiteral("Menú"))
        .readOnly();
    d.field(QStringLiteral("NomMen"), txt(30), chars(30)).readOnly();
    d.statement(
        QStringLiteral("SELECT r.MenuOpt, o.MenuOptNom, r.UsuaCod, u.UsuaNom FROM RIGHTS r WITH "
                       "(NOLOCK) LEFT JOIN OPCION o WITH (NOLOCK) ON o.MenuCod = r.MenuCod AND "
                       "o.MenuOpt = r.MenuOpt LEFT JOIN USUARI u WITH (NOLOCK) ON u.UsuaCod = "
                       "r.UsuaCod WHERE r.MenuCod = ? ORDER BY r.MenuOpt, r.UsuaCod"),
        {Param::of([](ListScreen& s) { return Value(s.argument().toInt()); })});
    d.column(QStringLiteral(" Opción "), QStringLiteral("MenuOpt"), num(),
             Mask(QStringLiteral("99")));
    d.column(QStringLiteral(" Descripción "), QStringLiteral("MenuOptNom"), txt(30), chars(30));
    d.column(QStringLiteral(" Usuario "), QStringLiteral("UsuaCod"), num(),
             Mask(QStringLiteral("999")));
    d.column(QStringLiteral(" Nombre "), QStringLiteral("UsuaNom"), txt(10), chars(10)).upper();
    d.pattern(Pattern::Classic);
    d.without({QStringLiteral("Agregar"), QStringLiteral("Eliminar"), QStringLiteral("Editar"),
               QStringLiteral("Visualizar"), QStringLiteral("Elegir"), QStringLiteral("Confirmar"),
               QStringLiteral("Imprimir")});
    d.key(Key::F3, KeyAction::none());
    d.key(Key::F6, KeyAction::none());
    d.noEnter();
    d.on(QStringLiteral("START"), [](ListScreen& s) {
        s.field(QStringLiteral("Menu"))->value.receive(s.argument());
        auto& st = db().prepare(
            QStringLiteral("wrights2_menu"),
            QStringLiteral("SELECT [MenuNom] FROM [VUKMEN] WITH (NOLOCK) WHERE [MenuCod] = ?"));
        st.bind(0, Value(s.argument().toInt()));
        if (st.fetchFirst() == data::kRow)
            s.field(QStringLiteral("NomMen"))->value = Value(st.text(0, 30));
        st.close();
    });
    registerList(d);
}

}  // namespace

void registerMenus() {
    declareWmenus();
    declareWrights2();
}

}  // namespace vuk::admin

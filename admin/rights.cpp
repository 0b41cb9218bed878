// One user's rights (granted and removed by the supervisor only), one
// user's favourites, the propagation of rights and the option menus that
// consoles show.

#include "admin/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/list.h"

namespace vuk::admin {

using namespace ui;

namespace {

const QString kMark = QStringLiteral("Marca");  // the check column: "S" or "N"
const QString kWas = QStringLiteral("Tenia");   // what the row held when it was read

void userFields(ListDef& d) {
    d.field(QStringLiteral("Usuario"), num(), Mask(QStringLiteral("999")),
            QStringLiteral("Usuario"))
        .readOnly();
    d.field(QStringLiteral("NomUsuario"), txt(10), chars(10)).readOnly().upper();
}

void showUser(ListScreen& s) {
    s.field(QStringLiteral("Usuario"))->value.receive(s.argument());
    auto& st = db().prepare(
        QStringLiteral("admin_user_name"),
        QStringLiteral("SELECT [UsuaNom] FROM [USUARI] WITH (NOLOCK) WHERE [UsuaCod] = ?"));
    st.bind(0, Value(s.argument().toInt()));
    if (st.fetchFirst() == data::kRow)
        s.field(QStringLiteral("NomUsuario"))->value = Value(st.text(0, 10));
    st.close();
}

// The rows whose mark changed since they were read, as (menu, option, on).
struct Change {
    int menu, option;
    bool on;
};
std::vector<Change> changes(ListScreen& s) {
    std::vector<Change> out;
    const int mark = s.rowVarIndex(kMark), was = s.rowVarIndex(kWas);
    const int menu = s.rowVarIndex(QStringLiteral("MenuCod"));
    const int option = s.rowVarIndex(QStringLiteral("MenuOpt"));
    for (int r = 0; r < s.rowCount(); ++r) {
        const bool on = s.cell(r, mark).str() == QLatin1String("S");
        const bool had = s.cell(r, was).str() == QLatin1String("S");
        if (on != had)
            out.push_back({int(s.cell(r, menu).toInt()), int(s.cell(r, option).toInt()), on});
    }
    return out;
}

// The rights screen in its two forms: the supervisor's, where the "Permiso"
// column is typed into and Confirmar writes, and everyone else's, display
// only. The supervisor's own rights are all held and only shown.
std::shared_ptr<const ListDef> rightsDef(bool editable) {
    ListDef d(QStringLiteral("wrights"), QStringLiteral("WRights"),
              QStringLiteral("Trabajar con Permisos"), 0);
    d.argument();
    userFields(d);
    d.statement(
        QStringLiteral("SELECT o.MenuCod, m.MenuNom, o.MenuOpt, o.MenuOptNom, o.MenuOptPrg, "
                       "r.UsuaCod FROM OPCION o WITH (NOLOCK) LEFT JOIN VUKMEN m WITH (NOLOCK) ON "
                       "m.MenuCod = o.MenuCod LEFT JOIN RIGHTS r WITH (NOLOCK) ON r.MenuCod = "
                       "o.MenuCod AND r.MenuOpt = o.MenuOpt AND r.UsuaCod = ? ORDER BY o.MenuCod, "
                       "o.MenuOpt"),
        {Param::of([](ListScreen& s) { return Value(s.argument().toInt()); })});
    d.column(QStringLiteral(" Menú "), QStringLiteral("MenuCod"), num(),
             Mask(QStringLiteral("9999")));
    d.column(QStringLiteral(" Nombre de Menú "), QStringLiteral("MenuNom"), txt(30), chars(24));
    d.column(QStringLiteral(" Op. "), QStringLiteral("MenuOpt"), num(), Mask(QStringLiteral("99")));
    d.column(QStringLiteral(" Opción "), QStringLiteral("MenuOptNom"), txt(30), chars(30));
    d.column(QStringLiteral(" Programa "), QStringLiteral("MenuOptPrg"), txt(10), chars(10));
    d.column(QStringLiteral(" Permiso "), kMark, txt(1), Mask(QStringLiteral("!")))
        .editable(editable)
        .choices({{QStringLiteral("S"), QStringLiteral("Si")},
                  {QStringLiteral("N"), QStringLiteral("No")}});
    d.keep(QStringLiteral("UsuaCod"), num());
    d.keep(kWas, txt(1));
    // Letters typed into the grid seek the next option by its name.
    d.typeAheadOnwards(QStringLiteral("MenuOptNom"));
    d.onLoad([](ListScreen& s) {
        const bool holds =
            s[QStringLiteral("UsuaCod")].toInt() != 0 || s.argument().toInt() == kSupervisor;
        const Value mark = Value(Text(1, holds ? u"S" : u"N"));
        s[kMark] = mark;
        s[kWas] = mark;
        return s.append();
    });
    d.pattern(Pattern::Classic);
    QStringList absent{QStringLiteral("Agregar"), QStringLiteral("Eliminar"),
                       QStringLiteral("Editar"),  QStringLiteral("Visualizar"),
                       QStringLiteral("Elegir"),  QStringLiteral("Imprimir")};
    if (!editable) absent << QStringLiteral("Confirmar");
    d.without(absent);
    d.tooltip(QStringLiteral("Confirmar"), QStringLiteral("Graba los Permisos"));
    d.key(Key::F3, KeyAction::none());
    d.key(Key::F6, KeyAction::none());
    d.on(QStringLiteral("START"), [editable](ListScreen& s) {
        showUser(s);
        if (!editable) s.status(QStringLiteral("Sólo el supervisor otorga o quita permisos"));
    });
    if (!editable) {
        d.noEnter();
        return std::make_shared<const ListDef>(d);
    }
    d.on(QStringLiteral("ENTER"), [](ListScreen& s) {
        s.saveTemp();
        const int user = int(s.argument().toInt());
        // Checked again here: nothing but the supervisor writes rights.
        if (!isSupervisor() || user == kSupervisor) {
            s.error(QStringLiteral("No está autorizado para modificar permisos de los usuarios"));
            return;
        }
        const std::vector<Change> todo = changes(s);
        if (todo.empty()) return;
        data::Transaction tx(db());
        auto& grant = db().prepare(
            QStringLiteral("wrights_grant"),
            QStringLiteral("INSERT INTO [RIGHTS] ([MenuCod], [MenuOpt], [UsuaCod], [MenuTag]) "
                           "VALUES (?, ?, ?, convert(int, 0))"));
        auto& revoke = db().prepare(
            QStringLiteral("wrights_revoke"),
            QStringLiteral("DELETE FROM [RIGHTS] WHERE [MenuCod] = ? AND [MenuOpt] = ? AND "
                           "[UsuaCod] = ?"));
        int granted = 0, removed = 0;
        for (const Change& c : todo) {
            data::Statement& st = c.on ? grant : revoke;
            st.bind(0, Value(c.menu)).bind(1, Value(c.option)).bind(2, Value(user));
            const int r = st.execute();
            if (r == data::kDuplicate) continue;  // granted meanwhile elsewhere
            if (r != data::kRow) {
                s.error(st.lastError());
                return;
            }
            ++(c.on ? granted : removed);
        }
        audit(QStringLiteral("Permisos del usuario %1: %2 otorgados, %3 quitados")
                  .arg(user)
                  .arg(granted)
                  .arg(removed));
        if (!tx.commit()) {
            s.error(db().lastError());
            return;
        }
        s.setReload(2);
    });
    return std::make_shared<const ListDef>(d);
}

// wfavman: the options a user holds that he keeps as favourites.
std::shared_ptr<const ListDef> favouritesDef() {
    ListDef d(QStringLiteral("wfavman"), QStringLiteral("WFavMan"),
              QStringLiteral("Opciones Favoritas"), 0);
    d.argument();
    userFields(d);
    d.statement(QStringLiteral(
                    "SELECT o.MenuCod, m.MenuNom, o.MenuOpt, o.MenuOptNom, f.UsuaCod FROM OPCION "
                    "o WITH (NOLOCK) LEFT JOIN VUKMEN m WITH (NOLOCK) ON m.MenuCod = o.MenuCod "
                    "LEFT JOIN VUKFAV f WITH (NOLOCK) ON f.MenuCod = o.MenuCod AND f.MenuOpt = "
                    "o.MenuOpt AND f.UsuaCod = ? WHERE o.MenuOptPrg <> '' ORDER BY o.MenuCod, "
                    "o.MenuOpt"),
                {Param::of([](ListScreen& s) { return Value(s.argument().toInt()); })});
    d.column(QStringLiteral(" Menú "), QStringLiteral("MenuCod"), num(),
             Mask(QStringLiteral("9999")));
    d.column(QStringLiteral(" Nombre de Menú "), QStringLiteral("MenuNom"), txt(30), chars(24));
    d.column(QStringLiteral(" Op. "), QStringLiteral("MenuOpt"), num(), Mask(QStringLiteral("99")));
    d.column(QStringLiteral(" Opción "), QStringLiteral("MenuOptNom"), txt(30), chars(30));
    d.column(QStringLiteral(" Favorito "), kMark, txt(1), Mask(QStringLiteral("!")))
        .editable()
        .choices({{QStringLiteral("S"), QStringLiteral("Si")},
                  {QStringLiteral("N"), QStringLiteral("No")}});
    d.keep(QStringLiteral("UsuaCod"), num());
    d.keep(kWas, txt(1));
    d.typeAheadOnwards(QStringLiteral("MenuOptNom"));
    // Only the options the user may start.
    d.filterRows([](ListScreen& s) {
        return holdsRight(db(), int(s.argument().toInt()),
                          int(s[QStringLiteral("MenuCod")].toInt()),
                          int(s[QStringLiteral("MenuOpt")].toInt()));
    });
    d.onLoad([](ListScreen& s) {
        const Value mark = Value(Text(1, s[QStringLiteral("UsuaCod")].toInt() != 0 ? u"S" : u"N"));
        s[kMark] = mark;
        s[kWas] = mark;
        return s.append();
    });
    d.pattern(Pattern::Classic);
    d.without({QStringLiteral("Agregar"), QStringLiteral("Eliminar"), QStringLiteral("Editar"),
               QStringLiteral("Visualizar"), QStringLiteral("Elegir"), QStringLiteral("Imprimir")});
    d.tooltip(QStringLiteral("Confirmar"), QStringLiteral("Graba los Favoritos"));
    d.key(Key::F3, KeyAction::none());
    d.key(Key::F6, KeyAction::none());
    d.on(QStringLiteral("START"), [](ListScreen& s) {
        const int user = int(s.argument().toInt());
        if (user != currentUser() && !isSupervisor()) {
            s.error(QStringLiteral("No está Autorizado a ver los Favoritos de Otros Usuarios"));
            s.release();
            return;
        }
        showUser(s);
    });
    d.on(QStringLiteral("ENTER"), [](ListScreen& s) {
        s.saveTemp();
        const int user = int(s.argument().toInt());
        const std::vector<Change> todo = changes(s);
        if (todo.empty()) return;
        data::Transaction tx(db());
        auto& add = db().prepare(
            QStringLiteral("wfavman_add"),
            QStringLiteral(
                "INSERT INTO [VUKFAV] ([UsuaCod], [MenuCod], [MenuOpt]) VALUES (?, ?, ?)"));
        auto& drop = db().prepare(
            QStringLiteral("wfavman_drop"),
            QStringLiteral(
                "DELETE FROM [VUKFAV] WHERE [UsuaCod] = ? AND [MenuCod] = ? AND [MenuOpt] = ?"));
        for (const Change& c : todo) {
            data::Statement& st = c.on ? add : drop;
            st.bind(0, Value(user)).bind(1, Value(c.menu)).bind(2, Value(c.option));
            const int r = st.execute();
            if (r != data::kRow && r != data::kDuplicate) {
                s.error(st.lastError());
                return;
            }
        }
        if (!tx.commit()) {
            s.error(db().lastError());
            return;
        }
        s.setReload(2);
    });
    return std::make_shared<const ListDef>(d);
}

// ppropaga(Men1..Men4, Opt1..Opt4, Ok): every user who holds (Men1, Opt1)
// gets the target options that exist; pairs left 0 and 0 are passed over,
// rights already held are skipped. All of it or nothing; Ok "S" on success.
void ppropaga(Args& a) {
    if (a.size() < 9) return;
    auto done = [&](bool ok) { a[8] = Value(Text(1, ok ? u"S" : u"N")); };
    done(false);
    if (!Context::instance().hasDb()) return;
    data::Database& d = db();
    auto exists = [&](int menu, int option) {
        auto& st = d.prepare(QStringLiteral("ppropaga_option"),
                             QStringLiteral("SELECT [MenuCod] FROM [OPCION] WITH (NOLOCK) WHERE "
                                            "[MenuCod] = ? AND [MenuOpt] = ?"));
        st.bind(0, Value(menu)).bind(1, Value(option));
        const bool found = st.fetchFirst() == data::kRow;
        st.close();
        return found;
    };
    const int fromMenu = int(a[0].toInt()), fromOption = int(a[4].toInt());
    if (!exists(fromMenu, fromOption)) return;
    std::vector<std::pair<int, int>> targets;
    for (int k = 1; k <= 3; ++k) {
        const int menu = int(a[size_t(k)].toInt()), option = int(a[size_t(k + 4)].toInt());
        if (menu == 0 && option == 0) continue;
        if (!exists(menu, option)) return;
        targets.emplace_back(menu, option);
    }
    std::vector<int> holders;
    auto& who = d.prepare(QStringLiteral("ppropaga_holders"),
                          QStringLiteral("SELECT [UsuaCod] FROM [RIGHTS] WITH (NOLOCK) WHERE "
                                         "[MenuCod] = ? AND [MenuOpt] = ? ORDER BY [UsuaCod]"));
    who.bind(0, Value(fromMenu)).bind(1, Value(fromOption));
    int s = who.fetchFirst();
    for (; s == data::kRow; s = who.fetchNext()) holders.push_back(int(who.integer(0)));
    who.close();
    if (s != data::kNoMoreRows) return;

    data::Transaction tx(d);
    auto& grant = d.prepare(
        QStringLiteral("ppropaga_grant"),
        QStringLiteral("INSERT INTO [RIGHTS] ([MenuCod], [MenuOpt], [UsuaCod], [MenuTag]) VALUES "
                       "(?, ?, ?, convert(int, 0))"));
    int added = 0;
    for (int user : holders) {
        for (const auto& [menu, option] : targets) {
            grant.bind(0, Value(menu)).bind(1, Value(option)).bind(2, Value(user));
            const int r = grant.execute();
            if (r == data::kDuplicate) continue;
            if (r != data::kRow) return;
            ++added;
        }
    }
    audit(QStringLiteral("Propagación de permisos de %1/%2: %3 permisos")
              .arg(fromMenu)
              .arg(fromOption)
              .arg(added));
    if (!tx.commit()) return;
    done(true);
}

// The option menus of the consoles: (menu code, option by reference, user
// code, user name). Lists the menu's options the user holds a right on;
// Enter, a double click or Confirmar gives back the chosen number, leaving
// gives back 0.
class OptionMenuScreen : public ListScreen {
  public:
    OptionMenuScreen(std::shared_ptr<const ListDef> def, const Args& handed)
        : ListScreen(std::move(def)) {
        declare(QStringLiteral("Menu"), num()) = Value(handed.empty() ? 0 : handed[0].toInt());
        declare(QStringLiteral("Quien"), num()) =
            Value(handed.size() > 2 ? handed[2].toInt() : currentUser());
        declare(QStringLiteral("Elegida"), num()) = Value(0);
    }

  protected:
    void unload() override {
        ListScreen::unload();
        if (launcherArgs_ && launcherArgs_->size() > 1)
            (*launcherArgs_)[1] = var(QStringLiteral("Elegida"));
    }
};

void registerOptionMenu(const QString& program, const QString& display) {
    ListDef d(program, display, QStringLiteral("Opciones"), 0);
    d.header = Header::None;
    d.statement(
        QStringLiteral("SELECT [MenuOpt], [MenuOptNom], [MenuOptHlp] FROM [OPCION] WITH "
                       "(NOLOCK) WHERE [MenuCod] = ? ORDER BY [MenuOpt]"),
        {Param::of([](ListScreen& s) { return Value(s[QStringLiteral("Menu")].toInt()); })});
    d.column(QStringLiteral(" Opción "), QStringLiteral("MenuOpt"), num(),
             Mask(QStringLiteral("99")));
    d.column(QStringLiteral(" Descripción "), QStringLiteral("MenuOptNom"), txt(30), chars(30));
    d.column(QStringLiteral(" Ayuda "), QStringLiteral("MenuOptHlp"), txt(70), chars(40));
    d.filterRows([](ListScreen& s) {
        return holdsRight(db(), int(s[QStringLiteral("Quien")].toInt()),
                          int(s[QStringLiteral("Menu")].toInt()),
                          int(s[QStringLiteral("MenuOpt")].toInt()));
    });
    d.pattern(Pattern::Classic);
    d.without({QStringLiteral("Agregar"), QStringLiteral("Eliminar"), QStringLiteral("Editar"),
               QStringLiteral("Visualizar"), QStringLiteral("Elegir"), QStringLiteral("Imprimir"),
               QStringLiteral("Renovar")});
    d.tooltip(QStringLiteral("Confirmar"), QStringLiteral("Elegir la Opción"));
    d.key(Key::F3, KeyAction::none());
    d.key(Key::F6, KeyAction::none());
    d.on(QStringLiteral("START"), [](ListScreen& s) {
        auto& st = db().prepare(
            QStringLiteral("admin_option_menu_name"),
            QStringLiteral("SELECT [MenuNom] FROM [VUKMEN] WITH (NOLOCK) WHERE [MenuCod] = ?"));
        st.bind(0, Value(s[QStringLiteral("Menu")].toInt()));
        if (st.fetchFirst() == data::kRow) s.setCaption(st.str(0));
        st.close();
    });
    d.on(QStringLiteral("ENTER"), [](ListScreen& s) {
        if (s.cursor() < 0) return;
        s[QStringLiteral("Elegida")] = Value(s.cell(s.cursor(), QStringLiteral("MenuOpt")).toInt());
        s.release();
    });
    auto def = std::make_shared<const ListDef>(d);
    Registry::instance().add(
        program,
        [def](Args& args) {
            Screen::launch(def->program, args,
                           [def, &args] { return std::make_shared<OptionMenuScreen>(def, args); });
        },
        display);
}

}  // namespace

void registerRights() {
    auto editable = rightsDef(true);
    auto display = rightsDef(false);
    Registry::instance().add(
        QStringLiteral("wrights"),
        [editable, display](Args& args) {
            const bool edit = isSupervisor() && !args.empty() && args[0].toInt() != kSupervisor;
            Screen::launch(QStringLiteral("wrights"), args,
                           [&] { return std::make_shared<ListScreen>(edit ? editable : display); });
        },
        QStringLiteral("WRights"));
    registerList(favouritesDef());
    Registry::instance().add(QStringLiteral("ppropaga"), &ppropaga, QStringLiteral("PPropaga"));
    registerOptionMenu(QStringLiteral("wjmenu"), QStringLiteral("WJMenu"));
    registerOptionMenu(QStringLiteral("wolimenu"), QStringLiteral("WOliMenu"));
    registerOptionMenu(QStringLiteral("wrlimenu"), QStringLiteral("WRliMenu"));
    registerOptionMenu(QStringLiteral("wgmenu"), QStringLiteral("WGMenu"));
}

}  // namespace vuk::admin

#include "app/menutree.h"

#include <map>

#include "data/database.h"

namespace vuk::app {

bool isOptionMenu(int menuCode) {
    switch (menuCode) {
        case 976:
        case 977:
        case 1500:
        case 1510:
        case 2310:
            return true;
        default:
            return false;
    }
}

std::vector<Menu> menuTree(data::Database& db, int user, QString* error) {
    auto fail = [&](const data::Statement& st) {
        if (error) *error = st.lastError();
        return std::vector<Menu>{};
    };

    std::map<int, Menu> menus;
    auto& names = db.prepare(QStringLiteral("app_menu_names"),
                             QStringLiteral("SELECT MenuCod, MenuNom FROM VUKMEN WITH (NOLOCK) "
                                            "ORDER BY MenuCod"));
    int s = names.fetchFirst();
    for (; s == data::kRow; s = names.fetchNext()) {
        const int code = int(names.integer(0));
        menus[code] = Menu{code, names.str(1), {}};
    }
    names.close();
    if (s != data::kNoMoreRows) return fail(names);

    // The supervisor holds every right, so his options need no join.
    data::Statement* opts = nullptr;
    if (user == 1) {
        opts = &db.prepare(
            QStringLiteral("app_menu_all_options"),
            QStringLiteral("SELECT MenuCod, MenuOpt, MenuOptNom, MenuOptPrg, MenuOptHlp "
                           "FROM OPCION WITH (NOLOCK) ORDER BY MenuCod, MenuOpt"));
    } else {
        opts = &db.prepare(
            QStringLiteral("app_menu_user_options"),
            QStringLiteral("SELECT o.MenuCod, o.MenuOpt, o.MenuOptNom, o.MenuOptPrg, o.MenuOptHlp "
                           "FROM OPCION o WITH (NOLOCK) INNER JOIN RIGHTS r WITH (NOLOCK) "
                           "ON r.MenuCod = o.MenuCod AND r.MenuOpt = o.MenuOpt "
                           "WHERE r.UsuaCod = ? ORDER BY o.MenuCod, o.MenuOpt"));
        opts->bind(0, Value(user));
    }
    s = opts->fetchFirst();
    for (; s == data::kRow; s = opts->fetchNext()) {
        MenuOption o;
        o.menu = int(opts->integer(0));
        o.option = int(opts->integer(1));
        o.name = opts->str(2);
        o.program = opts->str(3).trimmed();
        o.help = opts->str(4);
        if (isOptionMenu(o.menu) || o.program.isEmpty()) continue;
        auto it = menus.find(o.menu);
        if (it == menus.end()) {
            it = menus.emplace(o.menu, Menu{o.menu, QStringLiteral("Menú %1").arg(o.menu), {}})
                     .first;
        }
        it->second.options.push_back(std::move(o));
    }
    opts->close();
    if (s != data::kNoMoreRows) return fail(*opts);

    std::vector<Menu> out;
    for (auto& [code, m] : menus) {
        if (!m.options.empty()) out.push_back(std::move(m));
    }
    if (error) error->clear();
    return out;
}

}  // namespace vuk::app

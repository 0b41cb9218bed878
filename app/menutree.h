#pragma once
// What the main menu shows a user: the menus of VUKMEN with the options of
// OPCION that he holds a right on (the supervisor holds them all).

#include <QString>
#include <vector>

namespace vuk::data {
class Database;
}

namespace vuk::app {

struct MenuOption {
    int menu = 0;
    int option = 0;
    QString name;     // right-trimmed
    QString program;  // right-trimmed, as stored
    QString help;
};

struct Menu {
    int code = 0;
    QString name;
    std::vector<MenuOption> options;  // by option number
};

// Menus that consoles show inside their own work; the main menu leaves them
// out.
bool isOptionMenu(int menuCode);

// The menus by code, each with its visible options; options without a program
// and menus left with no option are left out. An option whose menu has no
// VUKMEN row still shows, under "Menú <code>". On a read failure the result is
// empty and `error` says why.
std::vector<Menu> menuTree(data::Database& db, int user, QString* error = nullptr);

}  // namespace vuk::app

// 'OPERACIONES' of the export folder console: menu 977 on the current row.
// The guards judge the status and order the grid loaded; the programs
// called judge the stored row again under their own locks.

#include "folders/console.h"
#include "folders/exports.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::folders {

using ui::ListScreen;

namespace {}  // namespace

// An empty string means that the option may go on. For a folder with status 0 and no order, option
// 1 passes and 2 is refused; with status 1, options 4, 7 and 8 pass while 1, 2, 3 and 6 are
// refused. Option 5 and a menu left at 0 are not judged here.
QString exportOperationRefusal(int option, int status, int orderNumber) {
    switch (option) {
        case 1:
            return orderNumber == 0 && status < 1 ? QString() : u(kExportHasOrder);
        case 2:
            return orderNumber > 0 && status < 1
                       ? QString()
                       : u("La carpeta debe estar asociada a un PEDI y no puede estar embarcada");
        case 3:
            return status < 1 ? QString() : u(kShipped);
        case 4:
            return status < 2 ? QString() : u("No puede estar cerrada");
        case 6:
            return status < 1 ? QString() : u(kNotShippable);
        case 7:
        case 8:
            return status == 1 ? QString() : u(kNotClosable);
        default:
            return {};
    }
}

void exportOperations(ListScreen& s) {
    Value& option = s["Opcion"];
    // Cleared before the menu is called, so an option chosen on an earlier call cannot be taken
    // for a new choice.
    option = Value(0);
    // Asked for at the start, so that the early returns below leave with the same reload as a
    // completed operation.
    s.setReload(2);
    if (s["CarpTipo"].text().isBlank()) {
        services().messageBox(u(kNoFolder), s["Tit"].str(), kMsgInfo);
        return;
    }
    s.call(QStringLiteral("wjmenu"), {kExportMenu, option, s["Ucod"], s["Usuanom"]});
    const int chosen = int(option.toInt());
    const QString refused =
        exportOperationRefusal(chosen, int(s["CarpStat"].toInt()), int(s["CarpDNro"].toInt()));
    if (!refused.isEmpty()) {
        services().messageBox(refused, s["Tit"].str(), kMsgInfo);
        return;
    }
    Value& type = s["CarpTipo"];
    Value& number = s["CarpNro"];
    switch (chosen) {
        case 1:
            // folderOrder() reads the type and number from its third and fourth arguments; the
            // first two only hold their places.
            s.call(QStringLiteral("ppedabr"), {Value(Text(1)), 0, type, number});
            break;
        case 2:
            s.call(QStringLiteral("peditar"), {"FCRE", 0, 0, s["CarpDTipo"], s["CarpDNro"]});
            break;
        case 3:
            s.call(QStringLiteral("tfacexp"),
                   {Value(Text(1)), 0, 0, Value(Text(1)), 0, type, number});
            break;
        case 4:
            s.call(QStringLiteral("tcfactu"),
                   {Value(Text(1)), 0, 0, Value(Text(1)), 0, type, number});
            break;
        case 5:
            manualCashEntry(s);
            break;
        case 6:
            s.call(QStringLiteral("pcexpconf"), {type, number});
            break;
        case 7:
            // The "T" makes closeFolder() go on to close the folder after showing its result. The
            // last argument, when it is "S", adds the counted documents to that box.
            s.call(QStringLiteral("pcexpcierre"), {type, number, "T", s["Debug"]});
            break;
        case 8:
            s.call(QStringLiteral("pcarpaspr"), {type, number, "P"});
            break;
        default:
            break;
    }
    s.setReload(2);
}

}  // namespace vuk::folders

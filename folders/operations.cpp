// 'OPERACIONES' of the import folder console: menu 976 on the current row.
// The guards judge the status the grid loaded; the programs called judge the
// stored row again under their own locks.

#include "data/database.h"
#include "folders/console.h"
#include "folders/folder.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::folders {

using ui::ListScreen;

namespace {

bool linkedAndOpen(int status) {
    return status >= 0 && status < 2;
}

void tell(ListScreen& s, const QString& text) {
    services().messageBox(text, s["Tit"].str(), kMsgInfo);
}

}  // namespace

void manualCashEntry(ListScreen& s) {
    Value& day = s["FAsiento"];
    day = Value(Date());
    s.call(QStringLiteral("wpidefch"), {s["Today"], "del Asiento", day});
    const Date d = day.date();
    if (d.isEmpty()) return;
    if (d > s["Today"].date() || d < s["FBloqueo"].date()) {
        tell(s, u(kBadEntryDate));
        return;
    }
    Value& entry = s["NAsiento"];
    s.call(QStringLiteral("pcassis"),
           {"CYF", "S", day, s["Scod"], entry, Value(Text(1)), s["Ucod"]});
    s.call(QStringLiteral("tjpagos"), {day, entry, Value(Text(1)), 0, "INS"});
}

QString importOperationRefusal(int option, int status) {
    switch (option) {
        case 1:
            return status < 0 ? QString() : u(kHasOrder);
        case 2:
        case 3:
            return linkedAndOpen(status) ? QString() : u(kNotInvoiceable);
        case 4:
            return status == 2 ? u(kClosedFolder) : QString();
        case 5:
        case 6:
        case 7:
            return linkedAndOpen(status) ? QString() : u(kNotOpen);
        default:
            return {};
    }
}

void importOperations(ListScreen& s) {
    Value& option = s["Opcion"];
    option = Value(0);
    s.setReload(2);
    if (s["CarpTipo"].text().isBlank()) {
        tell(s, u(kNoFolder));
        return;
    }
    s.call(QStringLiteral("wjmenu"), {kImportMenu, option, s["Ucod"], s["Usuanom"]});
    const int chosen = int(option.toInt());
    const QString refused = importOperationRefusal(chosen, int(s["CarpStat"].toInt()));
    if (!refused.isEmpty()) {
        tell(s, refused);
        return;
    }
    Value& type = s["CarpTipo"];
    Value& number = s["CarpNro"];
    switch (chosen) {
        case 1:
            s.call(QStringLiteral("pcarpdocu"), {type, number});
            break;
        case 2: {
            Value& orderType = s["OTipo"];
            orderType = Value(Text(4, s["CarpDTipo"].text().padded().left(4)));
            s.call(QStringLiteral("tcfactu"),
                   {Value(Text(7)), 0, s["CarpDCuent"], orderType, s["CarpDNro"], type, number});
            break;
        }
        case 3:
            s.call(QStringLiteral("tcfactu"),
                   {Value(Text(7)), 0, 0, Value(Text(4)), 0, type, number});
            break;
        case 4:
            manualCashEntry(s);
            break;
        case 5:
        case 6:
            s.call(QStringLiteral("pcimpcierre"),
                   {type, number, chosen == 5 ? "P" : "T", "S", s["Debug"]});
            break;
        case 7:
            s.call(QStringLiteral("pcimpflag"), {type, number});
            break;
        default:
            break;
    }
    s.setReload(2);
}

}  // namespace vuk::folders

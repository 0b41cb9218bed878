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

Value& v(ListScreen& s, const char* name) {
    return s[QString::fromLatin1(name)];
}

bool linkedAndOpen(int status) {
    return status >= 0 && status < 2;
}

void tell(ListScreen& s, const QString& text) {
    services().messageBox(text, v(s, "Tit").str(), kMsgInfo);
}

}  // namespace

void manualCashEntry(ListScreen& s) {
    Value& day = v(s, "FAsiento");
    day = Value(Date());
    s.call(QStringLiteral("wpidefch"), {v(s, "Today"), "del Asiento", day});
    const Date d = day.date();
    if (d.isEmpty()) return;
    if (d > v(s, "Today").date() || d < v(s, "FBloqueo").date()) {
        tell(s, u(kBadEntryDate));
        return;
    }
    Value& entry = v(s, "NAsiento");
    s.call(QStringLiteral("pcassis"),
           {"CYF", "S", day, v(s, "Scod"), entry, Value(Text(1)), v(s, "Ucod")});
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
    Value& option = v(s, "Opcion");
    option = Value(0);
    s.setReload(2);
    if (v(s, "CarpTipo").text().isBlank()) {
        tell(s, u(kNoFolder));
        return;
    }
    s.call(QStringLiteral("wjmenu"), {kImportMenu, option, v(s, "Ucod"), v(s, "Usuanom")});
    const int chosen = int(option.toInt());
    const QString refused = importOperationRefusal(chosen, int(v(s, "CarpStat").toInt()));
    if (!refused.isEmpty()) {
        tell(s, refused);
        return;
    }
    Value& type = v(s, "CarpTipo");
    Value& number = v(s, "CarpNro");
    switch (chosen) {
        case 1:
            s.call(QStringLiteral("pcarpdocu"), {type, number});
            break;
        case 2: {
            Value& orderType = v(s, "OTipo");
            orderType = Value(Text(4, v(s, "CarpDTipo").text().padded().left(4)));
            s.call(QStringLiteral("tcfactu"), {Value(Text(7)), 0, v(s, "CarpDCuent"), orderType,
                                               v(s, "CarpDNro"), type, number});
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
                   {type, number, chosen == 5 ? "P" : "T", "S", v(s, "Debug")});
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

// What the console and the two agency lists do alike with a folder row: the
// row handed to a program, the account, the delete question, and the events
// on the current row.

#include "agency/parts.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"

namespace vuk::agency {

using namespace ui;

bool noFolder(ListScreen& s) {
    return s["CarpTipo"].text().isBlank();
}

void onFolder(ListScreen& s, const char* program, std::vector<Arg> more) {
    std::vector<Arg> args{s["CarpTipo"], s["CarpNro"]};
    for (auto& a : more) args.push_back(std::move(a));
    s.call(QString::fromLatin1(program), std::move(args));
}

void account(ListScreen& s) {
    s.call(QStringLiteral("wctagest"), {s["CarpCli"], s["CarpTipo"], s["CarpNro"]});
}

void askDelete(ListScreen& s) {
    if (services().messageBox(u(kDeleteQuestion), s.caption(), kMsgYesNoDefNo) != kAnswerYes)
        return;
    onFolder(s, "pgvifurc", {"DLT"});
    s.setReload(2);
}

void folderRowEvents(ListDef& d, const char* editEvent) {
    d.on(QString::fromLatin1(editEvent), [](ListScreen& s) {
        if (noFolder(s)) {
            s.error(u(kNoDocument));
            return;
        }
        onFolder(s, "pgvifurc", {"UPD"});
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (noFolder(s))
            s.error(u(kNoType));
        else
            onFolder(s, "pgvifurc", {"VER"});
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (noFolder(s))
            s.error(u(kNoType));
        else
            askDelete(s);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (!noFolder(s)) onFolder(s, "wcgesreport");
    });
}

}  // namespace vuk::agency

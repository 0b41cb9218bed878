// The export folder console wcexp: the export folders by type, number,
// description and status, their option codes, the buttons on the current
// row, the operations menu 977 and the delete. It writes nothing itself:
// every change is a program's, which judges the stored folder again.

#include "data/database.h"
#include "folders/console.h"
#include "folders/exports.h"
#include "folders/families.h"
#include "folders/parts.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

const char* kCaption = "Carpetas de Exportaciones";

int status(ListScreen& s) {
    return int(s["CarpStat"].toInt());
}

const ConsoleDecl kDecl{kCaption, "tcexp", "wcexpreportes", 1, 2, kExport, "W11524"};

void declareGrid(ListDef& d) {
    folderConsoleGrid(d, "W11523", "[CarpFch2], [CarpDCuent], [CarpDNro], [CarpDTipo], [CarpTipo]",
                      kExport, exportStatuses());
    d.keep("CarpFch2", date());
}

// "*" and "+" act on a shipped or closed folder only.
ListFn onShipped(void (*act)(ListScreen&)) {
    return [act](ListScreen& s) {
        if (status(s) < 1) {
            s.error(u(kNotShipped));
            s.notActed();
            return;
        }
        act(s);
    };
}

void declareOptions(ListDef& d) {
    folderConsoleOptions(d, kDecl, u("Cierre parcial de la carpeta"), [](ListScreen& s) {
        if (status(s) >= 2) {
            s.notActed();
            return;
        }
        s.call(QStringLiteral("pcexpcierre"), {s["CarpTipo"], s["CarpNro"], "P", s["Debug"]});
    });
    d.option('*', u("Asigna el costo de la carpeta"), onShipped([](ListScreen& s) {
                 s.call(QStringLiteral("pcexpascv"),
                        {s["CarpTipo"], s["CarpNro"], s["CarpFch2"], s["Debug"]});
             }));
    d.option('+', u("Asigna el reintegro de la carpeta"), onShipped([](ListScreen& s) {
                 s.call(QStringLiteral("pcexpasre"), {s["CarpTipo"], s["CarpNro"], "R"});
             }));
}

void declareButtons(ListDef& d) {
    folderConsoleButtons(d, true);
    d.menuOrder = {"AGREGAR",  "ELIMINAR",    "EDITAR", "VISUALIZAR", "ELEGIR",          "IMPRIMIR",
                   "EXPLORAR", "OPERACIONES", "GASTOS", "REPLICAR",   "PANEL ID ON/OFF", "DEBUG"};
}

}  // namespace

void registerExportConsole() {
    ListDef d("wcexp", "Wcexp", u(kCaption), 263523);
    declareGrid(d);
    declareOptions(d);
    folderConsoleEvents(d, kDecl);
    d.on("OPERACIONES", exportOperations);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::folders

// The import folder console wcimp: the folders of the import family by type,
// number, description and status, their option codes, the buttons on the
// current row and the operations menu (folders/operations.cpp). It writes
// nothing itself: every change is a program's.

#include "data/database.h"
#include "folders/console.h"
#include "folders/families.h"
#include "folders/parts.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

const char* kCaption = "Carpetas de Importaciones";

const ConsoleDecl kDecl{kCaption, "tcimp", "wcimpreportes", 4, 0, kImport, "W11583"};

void declareGrid(ListDef& d) {
    folderConsoleGrid(d, "W11582", "[CarpDCuent], [CarpDNro], [CarpDTipo], [CarpTipo], [CarpDepo]",
                      kImport, importStatuses());
    d.column(u(" Depósito "), "CarpDepo", num(), Mask("999"));
}

void declareOptions(ListDef& d) {
    folderConsoleOptions(d, kDecl, u("Cierra la carpeta"), [](ListScreen& s) {
        if (s["CarpStat"].toInt() >= 2) {
            s.notActed();
            return;
        }
        s.call(QStringLiteral("pcimpcierre"), {s["CarpTipo"], s["CarpNro"], "P", "N", s["Debug"]});
    });
}

void declareButtons(ListDef& d) {
    folderConsoleButtons(d, false);
    d.menuOrder = {"PANEL ID ON/OFF", "ELEGIR",   "AGREGAR",  "DEBUG",
                   "EDITAR",          "GASTOS",   "REPLICAR", "OPERACIONES",
                   "IMPRIMIR",        "ELIMINAR", "EXPLORAR", "VISUALIZAR"};
}

}  // namespace

void registerImportConsole() {
    ListDef d("wcimp", "Wcimp", u(kCaption), 263302);
    declareGrid(d);
    declareOptions(d);
    folderConsoleEvents(d, kDecl);
    d.on("OPERACIONES", importOperations);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::folders

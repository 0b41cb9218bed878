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

namespace vuk::folders {

using namespace ui;

namespace {

const char* kCaption = "Carpetas de Importaciones";

QString u(const char* s) {
    return QString::fromUtf8(s);
}

Value& v(ListScreen& s, const char* name) {
    return s[QString::fromLatin1(name)];
}

QString statement() {
    return QStringLiteral(
               "SELECT [CarpDCuent], [CarpDNro], [CarpDTipo], [CarpTipo], [CarpDepo], [CarpStat], "
               "[CarpDes1], [CarpNro] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpNro] >= ? and "
               "[CarpTipo] >= ? and [CarpDes1] like ? and [CarpStat] = ?) AND ") +
           familyCondition(QString::fromLatin1(kImport)) +
           QStringLiteral(" ORDER BY [CarpTipo], [CarpNro] ");
}

void declareGrid(ListDef& d) {
    d.filter("CarpT", txt(4), caps(4), "Tipo >=").upper().picker("wselctipo");
    d.filter("C675", num(), Mask("999999999"), "Nro >=");
    d.filter("C677", txt(30), caps(30), "Desc ::").upper();
    d.filter("Stat", num(), Mask(), "Status").choices(importStatuses()).start(Value(0));
    d.field("DebugMode", txt(1), Mask(), "Debug mode").labelOnly().hidden();
    d.statement("W11582", statement(),
                {Param::field("C675"), Param::field("CarpT"), Param::prefix("C677", 30),
                 Param::field("Stat")});
    d.loadOnDemand();
    d.optionColumn(" Op ");
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30)).upper();
    d.column(" Estado ", "CarpStat", num(), Mask("99")).helpContext(328361);
    d.column(u(" Depósito "), "CarpDepo", num(), Mask("999"));
    d.keep("CarpTipo", txt(4)).keep("CarpDTipo", txt(7)).keep("CarpDNro", num());
    d.keep("CarpDCuent", num());
}

void declareOptions(ListDef& d) {
    // Every code is cleared after its row, an unknown one without a word,
    // and the grid is read again from the first row once.
    d.walkWith({QString(), /*clear*/ true, WalkReload::OnceTop});
    d.option('1', u("Edita la carpeta"), [](ListScreen& s) { callFolder(s, "tcimp"); });
    d.option('G', u("Gastos de la carpeta"), folderExpenses);
    d.option('C', u("Crea una carpeta a partir de esta"),
             [](ListScreen& s) { callFolder(s, "pcarprep"); });
    d.option('A', u("Cierra la carpeta"), [](ListScreen& s) {
        if (v(s, "CarpStat").toInt() >= 2) {
            s.notActed();
            return;
        }
        s.call(QStringLiteral("pcimpcierre"),
               {v(s, "CarpTipo"), v(s, "CarpNro"), "P", "N", v(s, "Debug")});
    });
    d.option('E', u("Explora la carpeta"), [](ListScreen& s) { callFolder(s, "pexpcarp"); });
    d.option('R', u("Reportes de la carpeta"),
             [](ListScreen& s) { callFolder(s, "wcimpreportes"); });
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
    folderConsoleEvents(d, {kCaption, "tcimp", "wcimpreportes", 4, 0, kImport, "W11583"});
    d.on("OPERACIONES", importOperations);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::folders

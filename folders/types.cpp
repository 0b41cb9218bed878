// The folder types: the list wtracart and the record screen tcarpti over
// CARPTI. A type stays while any folder, document, transfer or account
// group still carries it.

#include "folders/parts.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

const char* kPickType = "Debe seleccionar un tipo";
const char* kTypeRequired = "El Tipo de Carpeta no Puede ser Nulo";

// tcarpti on a stored type: the row's type by reference, the mode given.
ListFn onType(const char* mode) {
    return [mode](ListScreen& s) {
        s.call(QStringLiteral("tcarpti"), {s[QStringLiteral("CarpTipo")], mode});
        s.setReload(2);
    };
}

ListFn currentType(const char* mode) {
    return [mode](ListScreen& s) {
        if (s[QStringLiteral("CarpTipo")].text().isBlank()) {
            s.error(u(kPickType));
            return;
        }
        onType(mode)(s);
    };
}

void registerWtracart() {
    ListDef d("wtracart", "WTraCarT", "Trabajar con Tipos de Carpetas", 263751);
    d.filter("Tipo", txt(4), caps(4), "Tipo >=").upper();
    d.filter("Des", txt(30), caps(30), u("Descripción ::")).upper();
    d.statement("W11751",
                "SELECT [CarpTipoDe], [CarpTipo] FROM [CARPTI] WITH (NOLOCK) WHERE ([CarpTipo] >= "
                "?) AND ([CarpTipoDe] like ?) ORDER BY [CarpTipo] ",
                {Param::field("Tipo"), Param::prefix("Des", 30)});
    d.optionColumn(" Op ");
    d.column(" Tipo de Carpeta ", "CarpTipo", txt(4), chars(4));
    d.column(u(" Descripción "), "CarpTipoDe", txt(30), chars(30));
    d.pattern(Pattern::Newer).hide({"Visualizar", "Eliminar", "Elegir"});
    d.tooltip("Confirmar", u("Modifica el Item Seleccionado (1)"));
    d.tooltip("Editar", u("Editar"));
    // Unknown codes pass in silence, every code is cleared, and the grid is
    // read again keeping the row once some row called tcarpti.
    d.walkWith({QString(), /*clear*/ true, WalkReload::ActedKeep});
    d.option('1', u("Modifica el tipo"), onType("UPD"));
    d.option('2', u("Ver el tipo"), [](ListScreen& s) { s.notActed(); });
    d.option('6', u("Elimina el tipo"), onType("DLT"));
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("tcarpti"), {Value(QString()), "INS"});
        s.setReload(2);
    });
    d.on("EDITAR", currentType("UPD"));
    d.on("ELIMINAR", currentType("DLT"));
    d.on("VISUALIZAR", nothing);
    d.on("ELEGIR", nothing);
    d.on("IMPRIMIR", nothing);
    d.key(Key::F3, "IMPRIMIR");
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "VISUALIZAR", "ELIMINAR",
                   "IMPRIMIR",        "ELEGIR",  "EDITAR"};
    registerList(d);
}

// Opened for a new type, the clerk types the code yet.
bool typeGiven(RecordScreen& s) {
    if (!s[QStringLiteral("CarpTipo")].text().isBlank() || s.focus().kind == Focus::None)
        return true;
    s.error(u(kTypeRequired));
    return false;
}

void registerTcarpti() {
    RecordDef d("tcarpti", "TCarpTi", "Tipos de Carpetas", 263751);
    d.number = 7201;
    d.args({"CarpTipo"}, 1).openOnKey().newWhenBlank();
    d.section(72011, "CARPTI")
        .title(" Tipos de Carpetas ")
        .keyRule(typeGiven)
        .check("FOLDER", "CarpTipo", {"CarpTipo"}, " Carpetas ")
        .check("DOCUME", "CarpTipo", {"DocuTip"}, " Documentos de Venta ")
        .check("CDOCUM", "CarpTipo", {"CDocuTip"}, " Documentos de Compra ")
        .check("TRASIE", "CarpTipo", {"RasiTip"}, " Trasiegos ")
        .check("RUBROS", "CarpTip", {"Cod_rubro"}, " Rubros ");
    d.key("CarpTipo", txt(4), caps(4), "Tipo de Carpeta").upper();
    d.header();
    d.field("CarpTipoDe", txt(30), caps(30), u("Descripción")).upper();
    d.confirmField();
    registerRecord(d);
}

}  // namespace

void registerFolderTypes() {
    registerWtracart();
    registerTcarpti();
}

}  // namespace vuk::folders

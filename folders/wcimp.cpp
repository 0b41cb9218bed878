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
const char* kNoDocument = "Debe seleccionar un documento";
const char* kDeleteQuestion = "¿Realmente desea eliminar la carpeta seleccionada?";

QString u(const char* s) {
    return QString::fromUtf8(s);
}

Value& v(ListScreen& s, const char* name) {
    return s[QString::fromLatin1(name)];
}

bool noFolder(ListScreen& s) {
    return v(s, "CarpTipo").text().isBlank();
}

// Type and number of the row by reference: what comes back goes into the row.
void callTN(ListScreen& s, const char* program) {
    s.call(QString::fromLatin1(program), {v(s, "CarpTipo"), v(s, "CarpNro")});
}

void expenses(ListScreen& s) {
    s.call(QStringLiteral("tcarprub"), {v(s, "CarpTipo"), v(s, "CarpNro"), "CEX"});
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
    d.option('1', u("Edita la carpeta"), [](ListScreen& s) { callTN(s, "tcimp"); });
    d.option('G', u("Gastos de la carpeta"), expenses);
    d.option('C', u("Crea una carpeta a partir de esta"),
             [](ListScreen& s) { callTN(s, "pcarprep"); });
    d.option('A', u("Cierra la carpeta"), [](ListScreen& s) {
        if (v(s, "CarpStat").toInt() >= 2) {
            s.notActed();
            return;
        }
        s.call(QStringLiteral("pcimpcierre"),
               {v(s, "CarpTipo"), v(s, "CarpNro"), "P", "N", v(s, "Debug")});
    });
    d.option('E', u("Explora la carpeta"), [](ListScreen& s) { callTN(s, "pexpcarp"); });
    d.option('R', u("Reportes de la carpeta"), [](ListScreen& s) { callTN(s, "wcimpreportes"); });
}

void declareEvents(ListDef& d) {
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("tcimp"), {Value(Text(4)), 0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (noFolder(s)) return;
        callTN(s, "tcimp");
        s.setReload(2);
    });
    d.on("GASTOS", [](ListScreen& s) {
        if (!noFolder(s)) expenses(s);
    });
    d.on("REPLICAR", [](ListScreen& s) {
        if (noFolder(s)) return;
        callTN(s, "pcarprep");
        s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (!noFolder(s)) callTN(s, "wcimpreportes");
    });
    d.on("EXPLORAR", [](ListScreen& s) {
        if (v(s, "CarpNro").toInt() == 0)
            s.error(u(kNoDocument));
        else
            callTN(s, "pexpcarp");
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (noFolder(s)) {
            services().messageBox(u(kNoFolder), v(s, "Tit").str(), kMsgInfo);
            return;
        }
        if (services().messageBox(u(kDeleteQuestion), u(kCaption), kMsgYesNoDefNo) != kAnswerYes)
            return;
        s.call(QStringLiteral("pdelcarpeta"), {v(s, "CarpTipo"), v(s, "CarpNro"), v(s, "Result")});
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("DEBUG", [](ListScreen& s) {
        Value& flag = v(s, "Debug");
        const bool on = flag.str() == QLatin1String("N");
        flag = Value(Text(1, on ? u"S" : u"N"));
        if (Field* f = s.field(QStringLiteral("DebugMode"))) f->visible = on;
    });
    d.on("OPERACIONES", importOperations);
    d.on("START", [](ListScreen& s) {
        s.declare("Debug", txt(1)) = Value(Text(1, u"N"));
        s.declare("Result", num());
        s.declare("Opcion", num());
        s.declare("OTipo", txt(4));
        s.declare("FAsiento", date());
        s.declare("NAsiento", num());
        if (Field* f = s.field(QStringLiteral("DebugMode"))) f->visible = false;
        if (Context::instance().hasDb()) {
            Field* type = s.field(QStringLiteral("CarpT"));
            type->value = Value(Text(4, firstTypeOfFamily(db(), QStringLiteral("W11583"),
                                                          QString::fromLatin1(kImport))));
            type->old = type->value;
            // A cancel ends that search only: the grid still loads.
            setUserCancel(false);
        }
        Value& lock = s.declare("FBloqueo", date());
        lock = Value(Date(services().today()));
        s.call(QStringLiteral("pconpref"), {lock, 0, " "});
    });
}

void declareButtons(ListDef& d) {
    d.tooltip("Confirmar", u("Modifica el Item Seleccionado ( 1)"));
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", u("Refrescar Pantalla ( F5)"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo ( F1)"));
    d.tooltip("Agregar", u("Ingresar Datos ( F6)"));
    d.tooltip("Eliminar", u("Elimina la carpeta seleccionada"));
    d.tooltip("Editar", u("Editar"));
    d.tooltip("Visualizar", u("Ver Información (2)"));
    d.tooltip("Elegir", u("Elegir"));
    d.tooltip("Imprimir", u("Emite Reportes ( R)"));
    d.picture("Imprimir", "reporte");
    d.hide({"Visualizar"});
    d.addButton("Explorar", "explorar", u("Explorar (E)"), "EXPLORAR");
    d.addButton("operaciones", "Opera", u("operaciones"), "OPERACIONES");
    d.addButton("Gastos", "gastos", u("Definición de los gastos de la carpeta ( G)"), "GASTOS");
    d.addButton("Replicar", "Replicar", u("Crear una carpeta a partir de otra ( C)"), "REPLICAR");
    d.key(Key::F3, "OPERACIONES").key(Key::F12, "DEBUG");
    d.menuOrder = {"PANEL ID ON/OFF", "ELEGIR",   "AGREGAR",  "DEBUG",
                   "EDITAR",          "GASTOS",   "REPLICAR", "OPERACIONES",
                   "IMPRIMIR",        "ELIMINAR", "EXPLORAR", "VISUALIZAR"};
}

}  // namespace

void registerImportConsole() {
    ListDef d("wcimp", "Wcimp", u(kCaption), 263302);
    declareGrid(d);
    declareOptions(d);
    declareEvents(d);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::folders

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

namespace vuk::folders {

using namespace ui;

namespace {

const char* kCaption = "Carpetas de Exportaciones";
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

int status(ListScreen& s) {
    return int(v(s, "CarpStat").toInt());
}

// Type and number of the row by reference: what comes back goes into the row.
void callTN(ListScreen& s, const char* program) {
    s.call(QString::fromLatin1(program), {v(s, "CarpTipo"), v(s, "CarpNro")});
}

void expenses(ListScreen& s) {
    s.call(QStringLiteral("tcarprub"), {v(s, "CarpTipo"), v(s, "CarpNro"), "CEX"});
}

void tell(ListScreen& s, const QString& text) {
    services().messageBox(text, v(s, "Tit").str(), kMsgInfo);
}

QString statement() {
    return QStringLiteral(
               "SELECT [CarpFch2], [CarpDCuent], [CarpDNro], [CarpDTipo], [CarpTipo], [CarpStat], "
               "[CarpDes1], [CarpNro] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpNro] >= ? and "
               "[CarpTipo] >= ? and [CarpDes1] like ? and [CarpStat] = ?) AND ") +
           familyCondition(QString::fromLatin1(kExport)) +
           QStringLiteral(" ORDER BY [CarpTipo], [CarpNro] ");
}

void declareGrid(ListDef& d) {
    d.filter("CarpT", txt(4), caps(4), "Tipo >=").upper().picker("wselctipo");
    d.filter("C675", num(), Mask("999999999"), "Nro >=");
    d.filter("C677", txt(30), caps(30), "Desc ::").upper();
    d.filter("Stat", num(), Mask(), "Status").choices(exportStatuses()).start(Value(0));
    d.field("DebugMode", txt(1), Mask(), "Debug mode").labelOnly().hidden();
    d.statement("W11523", statement(),
                {Param::field("C675"), Param::field("CarpT"), Param::prefix("C677", 30),
                 Param::field("Stat")});
    d.loadOnDemand();
    d.optionColumn(" Op ");
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30)).upper();
    d.column(" Estado ", "CarpStat", num(), Mask("99")).helpContext(328361);
    d.keep("CarpTipo", txt(4)).keep("CarpDTipo", txt(7)).keep("CarpDNro", num());
    d.keep("CarpDCuent", num()).keep("CarpFch2", date());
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
    // Every code is cleared after its row, an unknown one without a word,
    // and the grid is read again from the first row once.
    d.walkWith({QString(), /*clear*/ true, WalkReload::OnceTop});
    d.option('1', u("Edita la carpeta"), [](ListScreen& s) { callTN(s, "tcexp"); });
    d.option('G', u("Gastos de la carpeta"), expenses);
    d.option('C', u("Crea una carpeta a partir de esta"),
             [](ListScreen& s) { callTN(s, "pcarprep"); });
    d.option('A', u("Cierre parcial de la carpeta"), [](ListScreen& s) {
        if (status(s) >= 2) {
            s.notActed();
            return;
        }
        s.call(QStringLiteral("pcexpcierre"),
               {v(s, "CarpTipo"), v(s, "CarpNro"), "P", v(s, "Debug")});
    });
    d.option('E', u("Explora la carpeta"), [](ListScreen& s) { callTN(s, "pexpcarp"); });
    d.option('R', u("Reportes de la carpeta"), [](ListScreen& s) { callTN(s, "wcexpreportes"); });
    d.option('*', u("Asigna el costo de la carpeta"), onShipped([](ListScreen& s) {
                 s.call(QStringLiteral("pcexpascv"),
                        {v(s, "CarpTipo"), v(s, "CarpNro"), v(s, "CarpFch2"), v(s, "Debug")});
             }));
    d.option('+', u("Asigna el reintegro de la carpeta"), onShipped([](ListScreen& s) {
                 s.call(QStringLiteral("pcexpasre"), {v(s, "CarpTipo"), v(s, "CarpNro"), "R"});
             }));
}

void declareEvents(ListDef& d) {
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("tcexp"), {Value(Text(1)), 0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (noFolder(s)) return;
        callTN(s, "tcexp");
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
        if (!noFolder(s)) callTN(s, "wcexpreportes");
    });
    d.on("EXPLORAR", [](ListScreen& s) {
        if (v(s, "CarpNro").toInt() == 0)
            s.error(u(kNoDocument));
        else
            callTN(s, "pexpcarp");
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (noFolder(s)) {
            tell(s, u(kNoFolder));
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
    d.on("OPERACIONES", exportOperations);
    d.on("START", [](ListScreen& s) {
        s.declare("Debug", txt(1)) = Value(Text(1, u"N"));
        s.declare("Result", num(2));
        s.declare("Opcion", num());
        s.declare("FAsiento", date());
        s.declare("NAsiento", num());
        if (Field* f = s.field(QStringLiteral("DebugMode"))) f->visible = false;
        if (Context::instance().hasDb()) {
            Field* type = s.field(QStringLiteral("CarpT"));
            type->value = Value(Text(4, firstTypeOfFamily(db(), QStringLiteral("W11524"),
                                                          QString::fromLatin1(kExport))));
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
    // The three under the grid.
    d.addButton("operaciones", "Opera", u("operaciones"), "OPERACIONES", true);
    d.addButton("Gastos", "gastos", u("Definición de los gastos de la carpeta ( G)"), "GASTOS",
                true);
    d.addButton("Replicar", "Replicar", u("Crear una carpeta a partir de otra ( C)"), "REPLICAR",
                true);
    d.key(Key::F3, "OPERACIONES").key(Key::F12, "DEBUG");
    d.menuOrder = {"AGREGAR",  "ELIMINAR",    "EDITAR", "VISUALIZAR", "ELEGIR",          "IMPRIMIR",
                   "EXPLORAR", "OPERACIONES", "GASTOS", "REPLICAR",   "PANEL ID ON/OFF", "DEBUG"};
}

}  // namespace

void registerExportConsole() {
    ListDef d("wcexp", "Wcexp", u(kCaption), 263523);
    declareGrid(d);
    declareOptions(d);
    declareEvents(d);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::folders

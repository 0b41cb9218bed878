// What the import and export folder consoles share: the buttons on the
// current row, the delete, the debug flag and the steps of START.

#include "data/database.h"
#include "folders/console.h"
#include "folders/families.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

const char* kNoDocument = "Debe seleccionar un documento";
const char* kDeleteQuestion = "¿Realmente desea eliminar la carpeta seleccionada?";

bool noFolder(ListScreen& s) {
    return s["CarpTipo"].text().isBlank();
}

}  // namespace

void callFolder(ListScreen& s, const char* program) {
    s.call(QString::fromLatin1(program), {s["CarpTipo"], s["CarpNro"]});
}

void folderExpenses(ListScreen& s) {
    s.call(QStringLiteral("tcarprub"), {s["CarpTipo"], s["CarpNro"], "CEX"});
}

void folderConsoleGrid(ListDef& d, const char* id, const char* columns, const char* family,
                       const std::vector<std::pair<QString, QString>>& statuses) {
    const QString sql =
        u("SELECT ") + u(columns) +
        u(", [CarpStat], [CarpDes1], [CarpNro] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpNro] >= ? "
          "and [CarpTipo] >= ? and [CarpDes1] like ? and [CarpStat] = ?) AND ") +
        familyCondition(u(family)) + u(" ORDER BY [CarpTipo], [CarpNro] ");
    d.filter("CarpT", txt(4), caps(4), "Tipo >=").upper().picker("wselctipo");
    d.filter("C675", num(), Mask("999999999"), "Nro >=");
    d.filter("C677", txt(30), caps(30), "Desc ::").upper();
    d.filter("Stat", num(), Mask(), "Status").choices(statuses).start(Value(0));
    d.field("DebugMode", txt(1), Mask(), "Debug mode").labelOnly().hidden();
    d.statement(id, sql,
                {Param::field("C675"), Param::field("CarpT"), Param::prefix("C677", 30),
                 Param::field("Stat")});
    d.loadOnDemand();
    d.optionColumn(" Op ");
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30)).upper();
    d.column(" Estado ", "CarpStat", num(), Mask("99")).helpContext(328361);
    d.keep("CarpTipo", txt(4)).keep("CarpDTipo", txt(7)).keep("CarpDNro", num());
    d.keep("CarpDCuent", num());
}

void folderConsoleOptions(ListDef& d, const ConsoleDecl& c, const QString& closeText,
                          ListFn close) {
    d.walkWith({QString(), /*clear*/ true, WalkReload::OnceTop});
    d.option('1', u("Edita la carpeta"), [c](ListScreen& s) { callFolder(s, c.record); });
    d.option('G', u("Gastos de la carpeta"), folderExpenses);
    d.option('C', u("Crea una carpeta a partir de esta"),
             [](ListScreen& s) { callFolder(s, "pcarprep"); });
    d.option('A', closeText, std::move(close));
    d.option('E', u("Explora la carpeta"), [](ListScreen& s) { callFolder(s, "pexpcarp"); });
    d.option('R', u("Reportes de la carpeta"), [c](ListScreen& s) { callFolder(s, c.reports); });
}

void folderConsoleEvents(ListDef& d, const ConsoleDecl& c) {
    d.on("AGREGAR", [c](ListScreen& s) {
        s.call(QString::fromLatin1(c.record), {Value(Text(c.newTypeWidth)), 0});
        s.setReload(1);
    });
    d.on("EDITAR", [c](ListScreen& s) {
        if (noFolder(s)) return;
        callFolder(s, c.record);
        s.setReload(2);
    });
    d.on("GASTOS", [](ListScreen& s) {
        if (!noFolder(s)) folderExpenses(s);
    });
    d.on("REPLICAR", [](ListScreen& s) {
        if (noFolder(s)) return;
        callFolder(s, "pcarprep");
        s.setReload(1);
    });
    d.on("IMPRIMIR", [c](ListScreen& s) {
        if (!noFolder(s)) callFolder(s, c.reports);
    });
    d.on("EXPLORAR", [](ListScreen& s) {
        if (s["CarpNro"].toInt() == 0)
            s.error(u(kNoDocument));
        else
            callFolder(s, "pexpcarp");
    });
    d.on("ELIMINAR", [c](ListScreen& s) {
        if (noFolder(s)) {
            services().messageBox(u(kNoFolder), s["Tit"].str(), kMsgInfo);
            return;
        }
        if (services().messageBox(u(kDeleteQuestion), u(c.caption), kMsgYesNoDefNo) != kAnswerYes)
            return;
        s.call(QStringLiteral("pdelcarpeta"), {s["CarpTipo"], s["CarpNro"], s["Result"]});
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("DEBUG", [](ListScreen& s) {
        Value& flag = s["Debug"];
        const bool on = flag.str() == QLatin1String("N");
        flag = Value(Text(1, on ? u"S" : u"N"));
        if (Field* f = s.field(QStringLiteral("DebugMode"))) f->visible = on;
    });
    d.on("START", [c](ListScreen& s) {
        s.declare("Debug", txt(1)) = Value(Text(1, u"N"));
        s.declare("Result", num(c.resultDecimals));
        s.declare("Opcion", num());
        s.declare("OTipo", txt(4));
        s.declare("FAsiento", date());
        s.declare("NAsiento", num());
        if (Field* f = s.field(QStringLiteral("DebugMode"))) f->visible = false;
        if (Context::instance().hasDb()) {
            Field* type = s.field(QStringLiteral("CarpT"));
            type->value =
                Value(Text(4, firstTypeOfFamily(db(), QString::fromLatin1(c.typeStatement),
                                                QString::fromLatin1(c.family))));
            type->old = type->value;
            // A cancel ends that search only: the grid still loads.
            setUserCancel(false);
        }
        Value& lock = s.declare("FBloqueo", date());
        lock = Value(Date(services().today()));
        s.call(QStringLiteral("pconpref"), {lock, 0, " "});
    });
}

void folderConsoleButtons(ListDef& d, bool rowBelow) {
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
    d.addButton("operaciones", "Opera", u("operaciones"), "OPERACIONES", rowBelow);
    d.addButton("Gastos", "gastos", u("Definición de los gastos de la carpeta ( G)"), "GASTOS",
                rowBelow);
    d.addButton("Replicar", "Replicar", u("Crear una carpeta a partir de otra ( C)"), "REPLICAR",
                rowBelow);
    d.key(Key::F3, "OPERACIONES").key(Key::F12, "DEBUG");
}

}  // namespace vuk::folders

// The folder query wwcarp, "Consultas de Carpetas": folders of every family
// by type, number, description, start date and status query code; four
// links open the current folder's explorer, its family's viewer, its
// expense items and its family's reports. It changes no data.

#include "folders/console.h"
#include "folders/families.h"
#include "folders/parts.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

constexpr int kHelp = 264064;
constexpr int kEstadoHelp = 328361;
constexpr int kStartedWithin = 180;  // days before the workstation's date

// The program a link opens for a type: the whole codes first, then the
// family of the first two characters; the last case takes every other type.
QString viewerOf(const QString& type) {
    switch (kindOf(type)) {
        case FolderKind::Ordp:
        case FolderKind::Pint:
            return QStringLiteral("wverordp");
        case FolderKind::Agency:
            return QStringLiteral("pgvifurc");
        case FolderKind::Import:
            return QStringLiteral("wvercimp");
        case FolderKind::Export:
            return QStringLiteral("wvercexp");
        case FolderKind::Ordt:
            return QStringLiteral("wverordt");
        case FolderKind::Quote:
            return QStringLiteral("wverpres");
        default:
            return QStringLiteral("wverccca");
    }
}

QString reportsOf(const QString& type) {
    switch (kindOf(type)) {
        case FolderKind::Ordp:
            return QStringLiteral("wrordp");
        case FolderKind::Agency:
            return QStringLiteral("wcgesreport");
        case FolderKind::Import:
            return QStringLiteral("wcimpreportes");
        case FolderKind::Export:
            return QStringLiteral("wcexpreportes");
        case FolderKind::Ordt:
            return QStringLiteral("wcarpdaot");
        default:
            return QStringLiteral("wcccareportes");
    }
}

// A link acts on the current row's folder; number 0 (no row) names none.
ListFn onFolder(std::function<void(ListScreen&, Value& type, Value& number)> act) {
    return [act = std::move(act)](ListScreen& s) {
        Value& number = s[QStringLiteral("CarpNro")];
        if (number.toInt() == 0) {
            s.error(u(kNoFolder));
            return;
        }
        act(s, s[QStringLiteral("CarpTipo")], number);
    };
}

void explore(ListScreen& s, Value& type, Value& number) {
    s.call(QStringLiteral("pexpcarp"), {type, number});
}

void view(ListScreen& s, Value& type, Value& number) {
    const QString program = viewerOf(type.str());
    if (kindOf(type.str()) == FolderKind::Agency)
        s.call(program, {type, number, "VER"});
    else
        s.call(program, {type, number});
}

void expenses(ListScreen& s, Value& type, Value& number) {
    s.call(QStringLiteral("wverrubc"), {type, number});
}

void reports(ListScreen& s, Value& type, Value& number) {
    const QString program = reportsOf(type.str());
    if (kindOf(type.str()) == FolderKind::Ordp)
        s.call(program, {number});
    else
        s.call(program, {type, number});
}

// The statement admits a status through the one alternative of its code.
// It reads in key order and stops at the row limit, so the description
// filters the rows read rather than leading the read: in parentheses, it
// is not made a range of its own index.
const char* kStatement =
    "SELECT [CarpStat], [CarpFch1], [CarpDes1], [CarpNro], [CarpTipo] FROM [FOLDER] WITH "
    "(NOLOCK) WHERE ([CarpTipo] >= ? and [CarpNro] >= ? and ([CarpDes1]) like ? and [CarpFch1] "
    ">= ?) AND ((? = 'S' and [CarpStat] = -1) or (? = 'C' and [CarpStat] > -1 and [CarpStat] < "
    "2) or (? = 'K' and [CarpStat] = 2) or (? = 'T')) ORDER BY [CarpTipo], [CarpNro] ";

void declareGrid(ListDef& d) {
    d.header = Header::None;
    d.filter("Carpt", txt(4), caps(4), "Carpeta >=").upper().picker("wselctipo");
    d.filter("Carpn", num(), Mask("999999999"), "Nro >=");
    d.filter("Carpd", txt(30), caps(30), u("Descripción ::")).upper();
    // Named apart from the grid's CarpFch1: screen variables ignore case.
    d.filter("Fch1", date(), Mask("99/99/99"), "Iniciadas >=").help("Carpfch1");
    d.filter("Carps", txt(1), Mask(), "Status =").choices(statusQueryCodes());
    const Param code = Param::field("Carps");
    d.statement("W19202", u(kStatement),
                {Param::field("Carpt"), Param::field("Carpn"), Param::prefix("Carpd", 30),
                 Param::field("Fch1"), code, code, code, code});
    d.loadOnDemand();
    d.column(" Tipo ", "CarpTipo", txt(4), chars(4));
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30));
    d.column(" Inicio ", "CarpFch1", date(), Mask("99/99/99"));
    d.column(" Estado ", "Estado", txt(14), chars(14)).helpContext(kEstadoHelp);
    d.keep("CarpStat", num());
    // The grid keeps the Estado text of each row's status.
    d.onLoad([](ListScreen& s) {
        static RowVars<2> row({"CarpStat", "Estado"});
        if (row.bind(s)) row[1] = Value(Text(14, estadoText(int(row[0].toInt()))));
        return s.append();
    });
    d.noEnter();
}

void declareActions(ListDef& d) {
    d.link("Explorar", QString(), "EXPLORAR");
    d.link("Visualizar", QString(), "VISUALIZAR CARPETA");
    d.link("Gastos o Rubros", QString(), "GASTOS O RUBROS");
    d.link("Reportes", QString(), "REPORTES");
    d.onQuiet("EXPLORAR", onFolder(explore));
    d.onQuiet("VISUALIZAR CARPETA", onFolder(view));
    d.onQuiet("GASTOS O RUBROS", onFolder(expenses));
    d.onQuiet("REPORTES", onFolder(reports));

    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Confirmar", "Imprimir"});
    d.row({"Salir", "Elegir", "Renovar", "Ayuda"});
    d.tooltip("Salir", u("\\<Salir "));
    d.tooltip("Elegir", u("Elegir carpeta -> F4"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Ayuda", u("Ayuda sobre este diálogo"));
    for (Key k : {Key::F3, Key::F6, Key::F9, Key::F10, Key::F11, Key::F12})
        d.key(k, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "ELEGIR"};
    d.menuPads({"Elegir"});
    d.on("START", [](ListScreen& s) {
        if (Field* f = s.field(QStringLiteral("Pgmname"))) f->visible = false;
        Field* from = s.field(QStringLiteral("Fch1"));
        from->value = Value(Date(services().today()).addDays(-kStartedWithin));
        from->old = from->value;
        Field* status = s.field(QStringLiteral("Carps"));
        status->value = Value(Text(1, u"T"));
        status->old = status->value;
    });
}

}  // namespace

void registerFolderQuery() {
    ListDef d("wwcarp", "Wwcarp", u("Consultas de Carpetas"), kHelp);
    declareGrid(d);
    declareActions(d);
    registerList(d);
}

}  // namespace vuk::folders

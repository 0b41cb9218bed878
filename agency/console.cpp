// The agency console wgconsol: the folders of one gestoria type from a
// starting number, with each customer's name, the row options, the buttons
// on the current row and the operations of menu 2310. It writes nothing
// itself: every change is a called program's.

#include "framework/frames/console.h"

#include "agency/parts.h"
#include "framework/core/services.h"

namespace vuk::agency {

using namespace ui;

namespace {

const char* kCaption = "Consola de Gestoria";
inline constexpr int kOperationsMenu = 2310;
const char* kFolderError =
    "Se ha encontrado un error en la carpeta indicada. Deberá corregirla manualmente.";
const char* kNoInvoicing = "El Status de la Cuenta impide Facturar";
const char* kNotAllowed = "Opción no permitida";

bool noNumber(ListScreen& s) {
    return s["CarpNro"].toInt() == 0;
}

// The folder check; false when it found an error.
bool check(ListScreen& s) {
    Value& error = s["ErrCod"];
    onFolder(s, "pfixgestor", {"N", "", 0, 0, error});
    if (error.toInt() == 0) return true;
    s.error(u(kFolderError));
    return false;
}

// A button event that needs a folder number other than 0.
ListFn withNumber(std::function<void(ListScreen&)> fn) {
    return [fn = std::move(fn)](ListScreen& s) {
        if (noNumber(s))
            s.error(u(kNoDocument));
        else
            fn(s);
    };
}

void invoice(ListScreen& s) {
    Value& flag = s["Facturar"];
    flag = Value(Text(1, u"N"));
    s.call(QStringLiteral("psitcli"), {s["CarpCli"], s["StatCta"], flag});
    if (flag.str() == QLatin1String("S"))
        onFolder(s, "wgesfact");
    else
        s.error(u(kNoInvoicing));
}

void operations(ListScreen& s) {
    Value& option = s["Opcion"];
    s.call(QStringLiteral("wgmenu"), {kOperationsMenu, option, s["Ucod"], s["Usuanom"]});
    Value& type = s["Tip"];
    const bool hasType = !type.text().isBlank();
    const bool hasRow = !noNumber(s);
    auto ofType = [&](const char* program) {
        if (hasType) s.call(QString::fromLatin1(program), {type});
    };
    auto ofRow = [&](const char* program) {
        if (hasRow) onFolder(s, program);
    };
    switch (option.toInt()) {
        case 1:
            s.call(QStringLiteral("pgvifurc"), {type, 0, "VOL"});
            break;
        case 2:
            ofType("wgesahpre");
            break;
        case 5:
            ofRow("wgesncge");
            break;
        case 7:
            ofRow("wgesncfc");
            break;
        case 9:
            ofRow("wgesncre");
            break;
        case 10:
            if (hasRow) invoice(s);
            break;
        case 11:
            ofRow("wgescanc");
            break;
        case 12:
            if (hasRow) onFolder(s, "wgescanr", {s["Ucod"]});
            break;
        case 13:
            s.call(QStringLiteral("pgvifurc"), {type, 0, "CNF"});
            break;
        case 20:
            ofType("wgescafp");
            break;
        case 25:
            ofType("wgescapr");
            break;
        case 30:
            if (hasRow) onFolder(s, "tgesaut", {s["CarpNro4"]});
            break;
        case 40:
            ofType("wgeslstprv");
            break;
        case 60:
            s.call(QStringLiteral("wmantges"), {type});
            break;
        default:
            s.error(u(kNotAllowed));
            break;
    }
}

void declareGrid(ConsoleDef& d) {
    d.filter("Tip", txt(4), Mask(), "Tipo =")
        .choices(gestoriaTypes())
        .start(Value(Text(4, u"GESA")));
    d.filter("Nro", num(), Mask("999999999"), u("Número >="));
    d.statement(
        "SELECT [CarpNro4], [CarpTipo], [CarpSiPa], [CarpNro1], [CarpAcr], [CarpCli], [CarpNro] "
        "FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpTipo] = ? and [CarpNro] >= ?) ORDER BY "
        "[CarpTipo], [CarpNro] ",
        {Param::field("Tip"), Param::field("Nro")});
    d.optionColumn(" Op ").upper();
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(" Cliente ", "CarpCli", num(), Mask("999999"));
    d.column(" Nombre ", "Nom", txt(30), chars(30)).upper();
    d.column(" Proveedor ", "CarpAcr", num(), Mask("999999"));
    d.column(u(" Nro.Gestión "), "CarpNro1", txt(15), chars(15)).upper();
    d.column(" Pago ", "CarpSiPa", txt(1), chars(1)).upper();
    d.keep("CarpTipo", txt(4)).keep("CarpNro4", txt(10));
    d.onLoad([](ListScreen& s) {
        s.call(QStringLiteral("pgetclin"), {s["CarpCli"], s["Nom"]});
        return s.append();
    });
}

// The option walk: each row's code acted on and cleared, in grid order; a
// failed check ends the walk on its row, which keeps its code.
void declareWalk(ConsoleDef& d) {
    d.walkWith({kUnknownOption, /*clear*/ true, WalkReload::None});
    d.option(
        '1', [](ListScreen& s) { onFolder(s, "pgvifurc", {"UPD"}); }, 2);
    d.option('2', [](ListScreen& s) { onFolder(s, "pgvifurc", {"VER"}); });
    d.option('3', [](ListScreen& s) { onFolder(s, "wcgesreport"); });
    d.option('4', [](ListScreen& s) { onFolder(s, "wtragesp"); });
    d.option('5', [](ListScreen& s) { onFolder(s, "tgesobs"); });
    d.option('6', askDelete);
    d.option('C', account);
    d.option('E', [](ListScreen& s) { onFolder(s, "pexpcarp"); });
    d.option('X', [](ListScreen& s) {
        if (!check(s)) s.endWalk();
    });
}

void declareEvents(ConsoleDef& d) {
    d.on("START", [](ListScreen& s) {
        s.declare("Opcion", num());
        s.declare("ErrCod", num());
        s.declare("StatCta", txt(25));
        s.declare("Facturar", txt(1));
    });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("pgvifurc"), {s["Tip"], 0, "INS"});
        s.setReload(2);
    });
    folderRowEvents(d, "MODIFICAR");
    d.on("OPERACIONES", operations);
    d.on("BUSCAR", [](ListScreen& s) {
        s.call(QStringLiteral("wgbuscar"), {s["Tip"], s["Nro"]});
        s.setReload(1);
    });
    d.on("PAGOS", withNumber([](ListScreen& s) { onFolder(s, "wtragesp"); }));
    d.on("OBSERVACIONES", withNumber([](ListScreen& s) { onFolder(s, "tgesobs"); }));
    d.on("EXPLORAR", withNumber([](ListScreen& s) { onFolder(s, "pexpcarp"); }));
    d.on("CUENTA", withNumber(account));
    d.on("HISTORIA", withNumber([](ListScreen& s) { onFolder(s, "thisfol"); }));
}

void declareButtons(ConsoleDef& d) {
    d.without({"Confirmar"});
    d.addButton("Agregar", "Agregar", "Ingresar Datos - F6", "AGREGAR");
    d.addButton("Modificar", "Modifica", "Modifica el Item Seleccionado (1)", "MODIFICAR");
    d.addButton("Visualizar", "Ver", u("Ver Información (2)"), "VISUALIZAR");
    d.addButton("Eliminar", "Eliminar", u("Elimina Información (6)"), "ELIMINAR");
    d.addButton("Imprimir", "reportes", "Emite Reportes (3)", "IMPRIMIR");
    d.addButton("Explorar", "explorar", "Explorar (E)", "EXPLORAR");
    d.addButton("Historia", "Historia", "Historia", "HISTORIA");
    d.addButton("Buscar", "Buscar", "Buscar Comprobante -> F4", "BUSCAR");
    d.addButton("Pagos", "pagar", "Pagos de Gestoria (4)", "PAGOS");
    d.addButton("Observaciones", "Observas", "Observaciones (5)", "OBSERVACIONES");
    d.addButton("Cuenta", "Cuenta", "Cuenta de la Carpeta (C)", "CUENTA");
    d.addButton("Operaciones", "Opera", "Operaciones ->F3", "OPERACIONES");
    d.arrange({"Agregar", "Modificar", "Visualizar", "Eliminar", "Salir", "Renovar", "Imprimir",
               "Explorar", "Historia", "Ayuda", "Buscar", "Pagos", "Observaciones", "Cuenta",
               "Operaciones"});
    d.key(Key::F3, "OPERACIONES")
        .key(Key::F4, "BUSCAR")
        .key(Key::F6, "AGREGAR")
        .key(Key::F7, KeyAction::previous())
        .key(Key::F8, KeyAction::next());
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",     "VISUALIZAR", "ELIMINAR", "MODIFICAR",
                   "IMPRIMIR",        "OPERACIONES", "BUSCAR",     "PAGOS",    "OBSERVACIONES",
                   "EXPLORAR",        "CUENTA",      "HISTORIA"};
}

}  // namespace

void registerConsole() {
    ConsoleDef d("wgconsol", "Wgconsol", u(kCaption), 263756);
    declareGrid(d);
    declareWalk(d);
    declareEvents(d);
    declareButtons(d);
    ui::registerConsole(d);
}

}  // namespace vuk::agency

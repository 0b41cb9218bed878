// The agency folders of one customer (wtragecl) and of one supplier
// (wtragepr): one declaration, the points in which they differ given by
// `Side`. They make no branch check and load at once.

#include "agency/parts.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"

namespace vuk::agency {

using namespace ui;

namespace {

struct Side {
    const char* program;
    const char* display;
    const char* caption;
    int help;
    const char* key;     // the key field
    const char* column;  // the column it filters
    const char* keyLabel;
    const char* keyHelp;
    const char* picker;
    bool account;  // the customer list's Cuenta and "C"
    const char* brokerHeader;
};

const Side kCustomer{"wtragecl",
                     "WTraGeCl",
                     "Trabajar con Clientes Gestoría",
                     263801,
                     "Cliente",
                     "CarpCli",
                     "Cliente =",
                     "Carpcli",
                     "wseldeud",
                     true,
                     " Nombre del Corredor "};
const Side kSupplier{"wtragepr",    "WTraGePr",  "Trabajar con Proveedores Gest.",
                     263802,        "Proveedor", "CarpAcr",
                     "Proveedor =", "Carpprov",  "wselacre",
                     false,         " Nombre "};

void declareGrid(ListDef& d, const Side& side) {
    const bool byCustomer = side.account;
    const QString key = QString::fromLatin1(side.key);
    d.filter(key, num(), Mask("999999"), u(side.keyLabel))
        .help(QString::fromLatin1(side.keyHelp))
        .picker(QString::fromLatin1(side.picker))
        .handing(Value(0));
    const QString column = QString::fromLatin1(side.column);
    const QString other = byCustomer ? QStringLiteral("CarpAcr") : QStringLiteral("CarpCli");
    d.statement(QStringLiteral("SELECT [CarpCor], [CarpFch1], [CarpFchIni], [%2], [CarpNro], "
                               "[CarpTipo], [%1] FROM [FOLDER] WITH (NOLOCK) WHERE ([%1] = ? and "
                               "[CarpTipo] >= 'GE  ') AND ([CarpTipo] <= 'GEZZ') ORDER BY [%1], "
                               "[CarpTipo], [CarpNro] ")
                    .arg(column, other),
                {Param::field(key)});
    d.optionColumn(" Op ");
    auto customer = [&] {
        d.column(" Cliente ", "CarpCli", num(), Mask("999999"));
        d.column(" Nombre ", "NomCli", txt(30), chars(30)).upper();
    };
    auto supplier = [&] {
        d.column(" Proveedor ", "CarpAcr", num(), Mask("999999"));
        d.column(" Nombre ", "NomAcr", txt(30), chars(30)).upper();
    };
    byCustomer ? customer() : supplier();
    d.column(" Tipo ", "CarpTipo", txt(4), caps(4)).upper();
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    byCustomer ? supplier() : customer();
    d.column(" Apertura ", "CarpFchIni", date(), Mask("99/99/9999"));
    d.column(" Cancelada ", "CarpFch1", date(), Mask("99/99/99"));
    d.column(" Corredor ", "CarpCor", num(), Mask("999")).helpContext(330577);
    d.column(u(side.brokerHeader), "NomCor", txt(30), chars(30)).upper().helpContext(330578);
    // The list's own side's name first, then the other's, then the broker's.
    d.onLoad([byCustomer](ListScreen& s) {
        static RowVars<6> row({"CarpCli", "NomCli", "CarpAcr", "NomAcr", "CarpCor", "NomCor"});
        static const Program programs[] = {Program("pgetclin"), Program("pgetacrnom"),
                                           Program("pgetcorn")};
        static constexpr size_t orders[2][3] = {{0, 1, 2}, {1, 0, 2}};
        row.bind(s);
        for (size_t k : orders[byCustomer ? 0 : 1])
            s.call(programs[k], {row[2 * k], row[2 * k + 1]});
        return s.append();
    });
}

void declareActions(ListDef& d, const Side& side) {
    // Codes outside the table are cleared without a word.
    d.walkWith({QString(), /*clear*/ true, WalkReload::None});
    d.option(
        '1', [](ListScreen& s) { onFolder(s, "pgvifurc", {"UPD"}); }, 2);
    d.option('2', [](ListScreen& s) { onFolder(s, "pgvifurc", {"VER"}); });
    d.option('3', [](ListScreen& s) { onFolder(s, "wcgesreport"); });
    d.option('4', [](ListScreen& s) { onFolder(s, "wtragesp"); });
    d.option('6', askDelete);
    if (side.account) d.option('C', account);

    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("pgvifurc"), {"", 0, "INS"});
        s.setReload(2);
    });
    folderRowEvents(d, "EDITAR");
    if (side.account)
        d.on("CUENTA", [](ListScreen& s) {
            if (s["CarpCli"].toInt() == 0)
                s.error(u("Debe Seleccionar un Cliente"));
            else
                account(s);
        });
}

void declareButtons(ListDef& d, const Side& side) {
    d.pattern(Pattern::Newer);
    d.tooltip("Agregar", "Ingresar Carpeta ->F6");
    d.tooltip("Eliminar", u("Eliminar Información (6)"));
    d.tooltip("Editar", "Modifica el Item Seleccionado (1)");
    d.tooltip("Visualizar", u("Ver Información (2)"));
    d.tooltip("Elegir", "Seleccionar ->F4");
    d.tooltip("Confirmar", "Modifica el Item Seleccionado (1)");
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Imprimir", "Emite Reportes (3)");
    d.picture("Imprimir", "reportes");
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    if (side.account) {
        d.addButton("Cuenta", "Cuenta", "Cuenta de la Carpeta (C)", "CUENTA");
        d.arrange({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Salir",
                   "Renovar", "Imprimir", "Cuenta", "Ayuda"});
    }
    d.keys.erase(Key::F3);
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",  "ELIMINAR", "EDITAR",
                   "VISUALIZAR",      "IMPRIMIR", "ELEGIR"};
    if (side.account) d.menuOrder << "CUENTA";
}

void registerSide(const Side& side) {
    ListDef d(QString::fromLatin1(side.program), QString::fromLatin1(side.display), u(side.caption),
              side.help);
    declareGrid(d, side);
    declareActions(d, side);
    declareButtons(d, side);
    registerList(d);
}

}  // namespace

void registerLists() {
    registerSide(kCustomer);
    registerSide(kSupplier);
}

}  // namespace vuk::agency

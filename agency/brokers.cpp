// The agency folders of one broker, worked through the agency folder's own
// screens: the folder record, its report and its payments.

#include "agency/parts.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::agency {

using namespace ui;

namespace {

const char* const kCaption = "Trabajar con Corredores Gestor";

// The row's folder key, as every action hands it.
std::vector<Arg> folderKey(ListScreen& s) {
    return {s["CarpTipo"], s["CarpNro"]};
}

bool noFolder(ListScreen& s) {
    return s.str(QStringLiteral("CarpTipo")).trimmed().isEmpty();
}

void folder(ListScreen& s, const char* mode) {
    std::vector<Arg> a = folderKey(s);
    a.emplace_back(Arg::byValue(Value(Text(3, u(mode)))));
    s.call(QStringLiteral("pgvifurc"), std::move(a));
}

// The delete question; on Yes the folder's screen deletes it.
void deleteAsked(ListScreen& s) {
    const int answer = services().messageBox(
        u("¿Realmente desea eliminar la carpeta seleccionada?"), u(kCaption), 292);
    if (answer != kAnswerYes) return;
    folder(s, "DLT");
    s.setReload(2);
}

void wtrageco() {
    ListDef d("wtrageco", "WTraGeCo", u(kCaption), 263803);
    d.filter("CarpCor", num(), Mask("999"), "Corredor =").picker("wselcorr");
    // The row's broker is a column of its own: the filter keeps its name.
    d.statement(QStringLiteral("SELECT [CarpFch1], [CarpFchIni], [CarpAcr], [CarpCli], [CarpNro], "
                               "[CarpTipo], [CarpCor] AS [Corredor] FROM [FOLDER] WITH (NOLOCK) "
                               "WHERE ([CarpCor] = ?) AND ([CarpTipo] >= 'GE  ') AND ([CarpTipo] "
                               "<= 'GEZZ') ORDER BY [CarpCor], [CarpTipo], [CarpNro]"),
                {Param::of([](ListScreen& s) {
                    return Value(int(s.field(QStringLiteral("CarpCor"))->value.toInt()));
                })});
    d.optionColumn(" Op ").upper();
    d.column(" Corredor ", "Corredor", num(), Mask("999")).helpContext(330577);
    d.column(" Nombre ", "NomCorr", txt(30), chars(30)).upper().helpContext(330578);
    d.column(" Tipo ", "CarpTipo", txt(4), chars(4)).upper();
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(" Cliente ", "CarpCli", num(), Mask("999999"));
    d.column(" Nombre ", "NomCli", txt(30), chars(30)).upper();
    d.column(" Proveedor ", "CarpAcr", num(), Mask("999999"));
    d.column(" Nombre ", "NomAcr", txt(30), chars(30)).upper();
    d.column(" Apertura ", "CarpFchIni", date(), Mask("99/99/9999"));
    d.column(" Cancelada ", "CarpFch1", date(), Mask("99/99/99"));

    // Three look-ups a row, each handed the code and 30 blanks; what comes
    // back stands in the row, the code included.
    d.onLoad([](ListScreen& s) {
        static RowVars<6> row({"Corredor", "NomCorr", "CarpCli", "NomCli", "CarpAcr", "NomAcr"});
        static const Program programs[] = {Program("pgetcorn"), Program("pgetclin"),
                                           Program("pgetacrnom")};
        static const Value blanks = Value(Text(30));
        row.bind(s);
        for (size_t k = 0; k < 3; ++k) {
            row[2 * k + 1] = blanks;
            s.call(programs[k], {row[2 * k], row[2 * k + 1]});
        }
        return s.append();
    });

    d.walkWith(Walk{QString(), true, WalkReload::None});
    d.option(
        '1', [](ListScreen& s) { folder(s, "UPD"); }, 2);
    d.option('2', [](ListScreen& s) { folder(s, "VER"); });
    d.option('3', [](ListScreen& s) { s.call(QStringLiteral("wcgesreport"), folderKey(s)); });
    d.option('4', [](ListScreen& s) { s.call(QStringLiteral("wtragesp"), folderKey(s)); });
    d.option('6', deleteAsked);

    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("pgvifurc"),
               {Arg::byValue(Value(Text::of(QString()))), Arg::byValue(Value(0)),
                Arg::byValue(Value(Text(3, QStringLiteral("INS"))))});
        s.setReload(2);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (noFolder(s)) return s.error(u("Debe seleccionar un documento"));
        folder(s, "UPD");
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (noFolder(s)) return s.error(u("Debe seleccionar un tipo"));
        folder(s, "VER");
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (noFolder(s)) return s.error(u("Debe seleccionar un tipo"));
        deleteAsked(s);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (noFolder(s)) return;
        s.call(QStringLiteral("wcgesreport"), folderKey(s));
    });

    d.tooltip("Agregar", u("Ingresar Carpeta ->F6"));
    d.tooltip("Eliminar", u("Eliminar Información (6)"));
    d.tooltip("Editar", u("Modifica el Item Seleccionado (1)"));
    d.tooltip("Visualizar", u("Ver Información (2)"));
    d.tooltip("Elegir", u("Seleccionar ->F4"));
    d.tooltip("Confirmar", u("Modifica el Item Seleccionado (1)"));
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Imprimir", u("Emite Reportes (3)"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.picture("Imprimir", QStringLiteral("reportes"));
    d.key(Key::F3, KeyAction::none());
    for (Key k : {Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k, KeyAction::none());
    registerList(d);
}

}  // namespace

void registerBrokerFolders() {
    wtrageco();
}

}  // namespace vuk::agency

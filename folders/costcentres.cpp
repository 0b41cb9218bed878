// Folders as cost centres: the list wcarpet, "Trabajar con Carpetas", over
// the folders of one type with their imputation; pnuevacarpeta, which adds a
// folder of a type; tcarpet, a folder's record screen; tcarpimpu and
// pcarpimpu, which change and give a folder's imputation. Every change of
// imputation made from the list is audited.

#include <algorithm>

#include "data/database.h"
#include "folders/console.h"
#include "folders/families.h"
#include "folders/folder.h"
#include "folders/parts.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

constexpr int kHelp = 263171;
constexpr int kEstadoHelp = 328361;
const char* kNoType = "Debe Seleccionar un tipo de carpeta";
const char* kUnknownType = "No existe el tipo de carpeta";
const QString kKeptType = QStringLiteral("KTipo");
const Num kMaxImputation = Num::fromRaw(999999, 2);

Num zero() {
    return Num::fromRaw(0, 2);
}

QString amount7(const Num& n) {
    return n.rounded(2).toString().rightJustified(7, QLatin1Char(' '));
}

// "La imputación de AB          15 -   10.00 por   12.50": the type in four
// positions, the number right-aligned in nine, each amount in seven.
QString imputationAuditText(const QString& type, int number, const Num& before, const Num& after) {
    return u("La imputación de ") + type.leftJustified(4, QLatin1Char(' ')).left(4) +
           QLatin1Char(' ') + QString::number(number).rightJustified(9, QLatin1Char(' ')) +
           QStringLiteral(" - ") + amount7(before) + QStringLiteral(" por ") + amount7(after);
}

// ---------------------------------------------------------------- wcarpet

void declareList(ListDef& d) {
    d.field("Centro", txt(1), Mask(), "Centro de costo").labelOnly();
    d.filter("CarpT", txt(4), caps(4), "Tipo =").upper().picker("wselctipo");
    d.filter("Carpn", num(), Mask("999999999"), "Nro >=");
    d.filter("Carpd", txt(30), caps(30), "Desc ::").upper();
    d.statement("W10272",
                QStringLiteral("SELECT [CarpTipo], [Carpimputa], [CarpStat], [CarpDes1], "
                               "[CarpNro] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpTipo] = ? and "
                               "[CarpNro] >= ?) AND ([CarpDes1] like ?) ORDER BY [CarpTipo], "
                               "[CarpNro] "),
                {Param::field("CarpT"), Param::field("Carpn"), Param::prefix("Carpd", 30)});
    d.loadOnDemand();
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30)).upper();
    d.column(" Estado ", "CarpStat", num(), Mask("99")).helpContext(kEstadoHelp);
    d.column(" Imputacion ", "Carpimputa", num(2), Mask("9999.99"));
    d.keep("CarpTipo", txt(4));
    // The current row's type is the last loaded row's: a load that finds
    // nothing keeps the one before.
    d.onLoad([](ListScreen& s) {
        static RowVars<1> row({"CarpTipo"});
        if (row.bind(s)) s[kKeptType] = row[0];
        return s.append();
    });
}

bool typeChosen(ListScreen& s) {
    if (!s[kKeptType].text().isBlank()) return true;
    s.error(u(kNoType));
    return false;
}

void imputation(ListScreen& s) {
    Value& number = s[QStringLiteral("CarpNro")];
    if (number.toInt() == 0) {
        s.error(u(kNoFolder));
        return;
    }
    Value& type = s[kKeptType];
    Value& before = s[QStringLiteral("ImpAnt")];
    Value& after = s[QStringLiteral("ImpNue")];
    before = Value(zero());
    s.call(QStringLiteral("pcarpimpu"), {type, number, before});
    s.call(QStringLiteral("tcarpimpu"), {type, number});
    after = Value(zero());
    s.call(QStringLiteral("pcarpimpu"), {type, number, after});
    if ((after.num() - before.num()).sign() == 0) return;
    s.call(QStringLiteral("paudit"),
           {s[QStringLiteral("Ucod")],
            Value(imputationAuditText(type.text().padded(), int(number.toInt()), before.num(),
                                      after.num()))});
}

void declareEvents(ListDef& d) {
    d.on("START", [](ListScreen& s) {
        s.declare(kKeptType, txt(4));
        s.declare(QStringLiteral("ImpAnt"), num(2));
        s.declare(QStringLiteral("ImpNue"), num(2));
    });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("pnuevacarpeta"), {s[QStringLiteral("CarpT")]});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (!typeChosen(s)) return;
        s.call(QStringLiteral("tcarpet"), {s[kKeptType], s[QStringLiteral("CarpNro")]});
        s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (typeChosen(s))
            s.call(QStringLiteral("wbalcarp"), {s[kKeptType], s[QStringLiteral("CarpNro")]});
    });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("IMPUTACION", imputation);
    // Confirmar, Enter in the grid and a double click only refresh.
    d.on("ENTER", [](ListScreen&) {});
}

void declareButtons(ListDef& d) {
    d.tooltip("Agregar", u("Ingresar Datos"));
    d.tooltip("Eliminar", u("Eliminar Información"));
    d.tooltip("Editar", u("Editar"));
    d.tooltip("Visualizar", u("Ver Información"));
    d.tooltip("Elegir", u("Elegir"));
    d.tooltip("Confirmar", u("Modifica el Item Seleccionado"));
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Imprimir", u("Emite Reportes"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.picture("Imprimir", "reporte");
    d.hide({"Eliminar", "Visualizar"});
    d.addButton("Imputacion", "Imputacion", u("Imputación de la Carpeta"), "IMPUTACION");
    // Imputacion stands above Ayuda, the column's last.
    auto help = std::find_if(d.buttons.begin(), d.buttons.end(),
                             [](const Button& b) { return b.name == QLatin1String("Ayuda"); });
    if (help != d.buttons.end()) std::rotate(help, help + 1, d.buttons.end());
    d.menuOrder = {"PANEL ID ON/OFF", "ELEGIR",     "AGREGAR",  "EDITAR",
                   "IMPRIMIR",        "VISUALIZAR", "ELIMINAR", "IMPUTACION"};
}

void registerWcarpet() {
    ListDef d("wcarpet", "WCarpet", "Trabajar con Carpetas", kHelp);
    declareList(d);
    declareEvents(d);
    declareButtons(d);
    registerList(d);
}

// ---------------------------------------------------------------- pnuevacarpeta

// Adds the folder; the dialog stays open on a refusal, with what was typed.
void addFolder(DialogScreen& s) {
    if (!Context::instance().hasDb()) return;
    const QString type = s[QStringLiteral("CarpTipo")].text().padded();
    if (type.trimmed().isEmpty()) {
        s.error(u(kNoType));
        s.focusOn(QStringLiteral("CarpTipo"));
        return;
    }
    if (!folderTypeExists(type)) {
        s.error(u(kUnknownType));
        s.focusOn(QStringLiteral("CarpTipo"));
        return;
    }
    Folder f;
    f.tipo = type;
    f.des = s[QStringLiteral("CarpDes1")].str();
    f.stat = initialStatus(type);
    f.fch1 = Date(services().today());
    QString error;
    if (!create(db(), f, &error)) {
        s.error(error);
        return;
    }
    s[QStringLiteral("Tipo")] = Value(Text(4, f.tipo));
    s.close();
}

// pnuevacarpeta: the type (blank: asked here). The added folder's type comes
// back, or the type as it was given when nothing was added.
void registerPnuevacarpeta() {
    DialogDef d("pnuevacarpeta", "PNuevaCarpeta", "Nueva Carpeta", kHelp);
    d.arguments({"Tipo"});
    d.declareVar("Tipo", txt(4));
    d.field("CarpTipo", txt(4), caps(4), "Tipo de Carpeta").upper().picker("wselctipo");
    d.field("CarpDes1", txt(30), caps(30), u("Descripción")).upper();
    d.on("START", [](DialogScreen& s) {
        Field* type = s.field(QStringLiteral("CarpTipo"));
        type->value = Value(Text(4, s[QStringLiteral("Tipo")].text().padded()));
        // A type handed in is the folder's; only a blank one is asked.
        type->readOnly = !type->value.text().isBlank();
        s.focusOn(type->readOnly ? QStringLiteral("CarpDes1") : QStringLiteral("CarpTipo"));
    });
    d.on("ENTER", addFolder);
    registerDialog(d);
}

// ---------------------------------------------------------------- tcarpet, tcarpimpu, pcarpimpu

void showStatus(RecordScreen& s) {
    s[QStringLiteral("EstadoTx")] =
        Value(Text(14, statusTextOf(s[QStringLiteral("CarpTipo")].text().padded(),
                                    int(s[QStringLiteral("CarpStat")].toInt()))));
}

// tcarpet: type, number. A folder of any type; its status is its writers'
// and its imputation tcarpimpu's, which audits it.
void registerTcarpet() {
    RecordDef d("tcarpet", "TCarpet", "Carpeta", kHelp);
    d.number = 7501;
    d.args({"CarpTipo", "CarpNro"});
    d.section(75011, "FOLDER")
        .title(" Carpetas ")
        .keyRule(storedFolder)
        .loaded(showStatus)
        .confirmRule(deleteAsTheConsoles);
    folderNumberKey(d, true);
    d.header();
    d.field("CarpDes1", txt(30), chars(30), u("Descripción")).upper();
    d.field("CarpFch1", date(), Mask("99/99/9999"), "Inicio");
    d.field("CarpStat", num(), Mask("-9"), "Estado").readOnly();
    d.readout("EstadoTx", txt(14), chars(14));
    d.field("Carpimputa", num(2), Mask("9999.99"), u("Imputación")).readOnly();
    d.confirmField();
    registerRecord(d);
}

// tcarpimpu: type, number. The imputation alone, from 0.00 to 9999.99, so
// the audit line's seven positions always hold it.
void registerTcarpimpu() {
    RecordDef d("tcarpimpu", "TCarpImpu", u("Imputación de la Carpeta"), kHelp);
    d.number = 7502;
    d.args({"CarpTipo", "CarpNro"}).openOnKey();
    d.section(75021, "FOLDER").notNavigable().title(" Carpetas ").keyRule(storedFolder);
    folderNumberKey(d, false);
    d.header();
    d.readout("CarpDes1", txt(30), chars(30));
    d.field("Carpimputa", num(2), Mask("9999.99"), u("Imputación")).check([](Screen& s) {
        const Num v = s[QStringLiteral("Carpimputa")].num();
        if (v.sign() >= 0 && (kMaxImputation - v).sign() >= 0) return true;
        return static_cast<RecordScreen&>(s).outOfRange(QStringLiteral("Carpimputa"));
    });
    d.confirmField();
    registerRecord(d);
}

// pcarpimpu: type, number, result. The stored imputation, 0.00 for a
// folder that does not exist.
void readImputation(Args& a) {
    if (a.size() < 3) return;
    Num value = zero();
    Folder f;
    if (Context::instance().hasDb() &&
        read(db(), a[0].text().padded(), int(a[1].toInt()), false, &f) == data::kRow)
        value = f.imputa;
    a[2] = Value(value);
}

}  // namespace

void registerCostCentres() {
    registerWcarpet();
    registerPnuevacarpeta();
    registerTcarpet();
    registerTcarpimpu();
    Registry::instance().add(QStringLiteral("pcarpimpu"), readImputation,
                             QStringLiteral("PCarpImpu"));
}

}  // namespace vuk::folders

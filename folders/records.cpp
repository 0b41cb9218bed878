// The record screens of an import folder: tcimp, the folder itself, and
// tcarprub, its foreseen expenses by item.

#include "data/database.h"
#include "folders/families.h"
#include "folders/folder.h"
#include "folders/parts.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/record.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

QString typeOf(Screen& s) {
    return s[QStringLiteral("CarpTipo")].text().padded();
}

int numberOf(Screen& s) {
    return int(s[QStringLiteral("CarpNro")].toInt());
}

bool isNew(RecordScreen& s) {
    return s.sectionMode(s.currentSection()) == QLatin1String("INS");
}

void showStatus(Screen& s) {
    s[QStringLiteral("EstadoTx")] =
        Value(Text(10, importStatusText(int(s[QStringLiteral("CarpStat")].toInt()))));
}

// A code field that names a row of another table: 0 names none.
bool knownOrNone(RecordScreen& s, const char* code, const char* display, const char* entity) {
    if (s[QString::fromLatin1(code)].toInt() == 0) {
        s[QString::fromLatin1(display)] = blankOf(s[QString::fromLatin1(display)]);
        return true;
    }
    return s.lookup(QString::fromLatin1(display)) || s.missing(u(entity));
}

// The folder's type and number: a new folder takes an import type, typed
// (or the first of CARPTI), and is numbered when it is first written.
void folderKey(RecordDef& d) {
    d.key("CarpTipo", txt(4), caps(4), "Tipo")
        .upper()
        .picker("wselctipo")
        .handCurrent()
        .field()
        .enterable = [](Screen& s) { return numberOf(s) == 0; };
    d.prompt("CarpTipo");
    d.beside("CarpNro", num(), Mask("999999999"), u("Número")).readOnly();
}

bool folderKeyRule(RecordScreen& s) {
    const QString type = typeOf(s);
    // Opened for a new folder with no import type to offer: the clerk types one.
    const bool opening = s.focus().kind == Focus::None;
    if (!(opening && isNew(s) && type.trimmed().isEmpty()) && kindOf(type) != FolderKind::Import) {
        s.error(u(kOnlyImport));
        return false;
    }
    if (isNew(s)) {
        s[QStringLiteral("CarpNro")] = Value(0);
        s[QStringLiteral("CarpStat")] = Value(-2);
        s[QStringLiteral("CarpFch1")] = Value(Date(services().today()));
    }
    showStatus(s);
    return true;
}

bool drawNumber(RecordScreen& s) {
    QString error;
    const int n = nextNumber(db(), typeOf(s), &error);
    if (n == 0) {
        s.error(error);
        return false;
    }
    s[QStringLiteral("CarpNro")] = Value(n);
    return true;
}

void registerTcimp() {
    RecordDef d("tcimp", "TCImp", u("Carpeta de Importación"), 263302);
    d.number = 7302;
    d.args({"CarpTipo", "CarpNro"}).openOnKey().newWhenBlank();
    d.section(73021, "FOLDER")
        .notNavigable()
        .title(" Carpetas ")
        .lookup("DEPOSI", "Cod_deposi", "CarpDepo", "Des_deposi", "Des_deposi")
        .lookup("ACREED", "Nro_acreed", "CarpDCuent", "Nom_acreed", "Nom_acreed")
        .keyRule(folderKeyRule)
        .newKey(drawNumber)
        .loaded(showStatus)
        .confirmRule(deleteAsTheConsoles);
    folderKey(d);
    d.header();
    d.field("CarpDes1", txt(30), chars(30), u("Descripción")).upper();
    d.field("CarpDepo", num(), Mask("999"), u("Depósito"))
        .picker("wseldepo")
        .handCurrent()
        .check([](Screen& s) {
            return knownOrNone(static_cast<RecordScreen&>(s), "CarpDepo", "Des_deposi", "Depósito");
        });
    d.prompt("CarpDepo");
    d.readout("Des_deposi", txt(30), chars(30));
    d.field("CarpFch1", date(), Mask("99/99/9999"), "Inicio");
    d.field("CarpStat", num(), Mask("-9"), "Estado").readOnly();
    d.readout("EstadoTx", txt(10), chars(10));
    d.field("CarpDTipo", txt(7), chars(7), "Orden de Compra").readOnly();
    d.beside("CarpDNro", num(), Mask("9999999")).readOnly();
    d.field("CarpDCuent", num(), Mask("999,999"), "Proveedor").readOnly();
    d.readout("Nom_acreed", txt(30), chars(30));
    d.confirmField();
    d.on("START", [](RecordScreen& s) {
        if (!typeOf(s).trimmed().isEmpty() || !Context::instance().hasDb()) return;
        s[QStringLiteral("CarpTipo")] =
            Value(Text(4, firstTypeOfFamily(db(), QStringLiteral("tcimp_first_type"),
                                            QString::fromLatin1(kImport))));
    });
    registerRecord(d);
}

// The item must serve the kind of expense the screen was opened for, or
// every kind.
bool knownItem(RecordScreen& s) {
    auto& st = db().prepare(QStringLiteral("tcarprub_item"),
                            QStringLiteral("SELECT [CRubDesc], [CRubSis] FROM [PRRUBR] WITH "
                                           "(NOLOCK) WHERE ([CRubCod] = ?) "));
    st.bind(0, Value(s[QStringLiteral("CRubCod")].toInt()));
    const bool found = st.fetchFirst() == data::kRow;
    const QString desc = found ? st.str(0) : QString();
    const QString sis = found ? st.str(1) : QString();
    st.close();
    if (!found || (!sis.isEmpty() && sis != s[QStringLiteral("CRubSis")].str()))
        return s.missing(QStringLiteral("Gasto"));
    s[QStringLiteral("CRubDesc")] = Value(Text(30, desc));
    return true;
}

void registerTcarprub() {
    RecordDef d("tcarprub", "TCarpRub", "Gastos de la Carpeta", 263302);
    d.number = 7303;
    d.args({"CarpTipo", "CarpNro", "CRubSis"}).openOnKey();
    d.var("CRubSis", txt(3));
    d.section(73031, "FOLDER").notNavigable().title(" Carpetas ").keyRule(storedFolder);
    folderNumberKey(d, false);
    d.header();
    d.readout("CarpDes1", txt(30), chars(30));
    d.confirmField();
    d.section(73032, "CARRUB")
        .title(" Gastos de la Carpeta ")
        .heading("Gastos")
        .lookup("PRRUBR", "CRubCod", "CRubCod", "CRubDesc", "CRubDesc")
        .lookup("MONEDA", "Cod_moneda", "CRubMone", "Nom_moneda", "Nom_moneda")
        .keyRule(knownItem);
    d.key("CRubCod", num(), Mask("999999"), "Gasto")
        .picker("wselgimp", {PickArg::self(), PickArg::of("CRubSis")})
        .handCurrent();
    d.prompt("CRubCod");
    d.readout("CRubDesc", txt(30), chars(30));
    d.field("CRubImpo", num(2), Mask("999,999,999.99"), "Importe Previsto");
    d.field("CRubMone", num(), Mask("99"), "Moneda")
        .picker("wselmone")
        .handCurrent()
        .check([](Screen& s) {
            return knownOrNone(static_cast<RecordScreen&>(s), "CRubMone", "Nom_moneda", "Moneda");
        });
    d.prompt("CRubMone");
    d.readout("Nom_moneda", txt(15), chars(15));
    registerRecord(d);
}

}  // namespace

bool deleteAsTheConsoles(RecordScreen& s) {
    if (s.sectionMode(s.currentSection()) != QLatin1String("DLT")) return true;
    QString error;
    if (clearForDelete(db(), typeOf(s), numberOf(s), &error)) return true;
    s.error(error);
    return false;
}

void folderNumberKey(RecordDef& d, bool typed) {
    d.key("CarpNro", num(), Mask("999999999"), "Carpeta").readOnly(!typed);
    d.beside("CarpTipo", txt(4), caps(4)).readOnly();
}

bool storedFolder(RecordScreen& s) {
    return !isNew(s) || s.missing(QStringLiteral("Carpeta"));
}

void registerFolderRecords() {
    registerTcimp();
    registerTcarprub();
}

}  // namespace vuk::folders

// The programs only the export folder console calls: the folder's record
// screen tcexp, its order (ppedabr), the confirmation of its shipment, its
// closings, the assignment of its cost and refund, and its suppliers. The
// writers judge the stored folder under lock, whatever the console loaded.

#include "data/database.h"
#include "folders/exports.h"
#include "folders/families.h"
#include "folders/folder.h"
#include "folders/parts.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

// Brings the type to exactly four positions, so "AB" becomes "AB" and two blanks, and anything
// longer is cut.
QString typeOf(const Args& a) {
    return arg(a, 0).text().padded().leftJustified(4, QLatin1Char(' ')).left(4);
}

int numberOf(const Args& a) {
    return int(arg(a, 1).toInt());
}

Date today() {
    return Date(services().today());
}

// The console's own refusals come as its message boxes; a held row or a
// failure goes to the error window.
void refuse(const QString& why) {
    // A refusal is recognised by its exact text. A writer that adds a detail to one of these
    // messages, or a new rule not entered here, ends in the error window in place of the message
    // box.
    static const char* const rules[] = {kNotShippable, kNotClosable, kExportHasOrder, kShipped};
    for (const char* r : rules)
        if (why == u(r)) {
            services().messageBox(why, session().company, kMsgInfo);
            return;
        }
    services().error(why);
}

// The trim drops the blanks the mask puts before a short amount, so the texts can place it right
// after a label.
QString money(const Num& n) {
    return Mask(QStringLiteral("-999,999,999.99")).format(Value(n)).trimmed();
}

// ---------------------------------------------------------------- tcexp

QString typeOfScreen(Screen& s) {
    return s[QStringLiteral("CarpTipo")].text().padded();
}

bool isNew(RecordScreen& s) {
    return s.sectionMode(s.currentSection()) == QLatin1String("INS");
}

// The family is checked first and needs no database; only an export type is then looked up.
// Without a database the answer is false, which exportKeyRule() treats as a refusal.
bool knownExportType(const QString& type) {
    if (kindOf(type) != FolderKind::Export || !Context::instance().hasDb()) return false;
    return folderTypeExists(type);
}

void showExportStatus(Screen& s) {
    s[QStringLiteral("EstadoTx")] =
        Value(Text(10, exportStatusText(int(s[QStringLiteral("CarpStat")].toInt()))));
}

// Judges the type, gives a new folder its first values and refreshes the status text. The number
// is not drawn here but in drawExportNumber(), the section's newKey step.
bool exportKeyRule(RecordScreen& s) {
    const QString type = typeOfScreen(s);
    const bool opening = s.focus().kind == Focus::None;
    // Just one case escapes the check: a new folder at opening, with no field in focus yet and its
    // type still blank. From then on a blank type is refused like one of another family.
    if (!(opening && isNew(s) && type.trimmed().isEmpty()) && !knownExportType(type)) {
        s.error(u(kOnlyExport));
        return false;
    }
    // The 0 in CarpNro does more than start the number: the type field can be entered only while
    // it is 0.
    if (isNew(s)) {
        s[QStringLiteral("CarpNro")] = Value(0);
        s[QStringLiteral("CarpStat")] = Value(0);
        s[QStringLiteral("CarpFch1")] = Value(today());
    }
    showExportStatus(s);
    return true;
}

// nextNumber() answers 0 when it has no number to give, with the reason in error. CarpNro is
// written only on success, so after a failure it stays 0 and the type can still be changed.
bool drawExportNumber(RecordScreen& s) {
    QString error;
    const int n = nextNumber(db(), typeOfScreen(s), &error);
    if (n == 0) {
        s.error(error);
        return false;
    }
    s[QStringLiteral("CarpNro")] = Value(n);
    return true;
}

void registerTcexp() {
    RecordDef d("tcexp", "TCExp", u("Carpeta de Exportación"), 263523);
    d.number = 7304;
    d.args({"CarpTipo", "CarpNro"}).openOnKey().newWhenBlank();
    d.section(73041, "FOLDER")
        .notNavigable()
        .title(" Carpetas ")
        .keyRule(exportKeyRule)
        .newKey(drawExportNumber)
        .loaded(showExportStatus)
        .confirmRule(deleteAsTheConsoles);
    // The number is drawn for the type on the screen, so the type is closed to entry as soon as
    // the folder has a number.
    d.key("CarpTipo", txt(4), caps(4), "Tipo")
        .upper()
        .picker("wselctipo")
        .handCurrent()
        .field()
        .enterable = [](Screen& s) { return s[QStringLiteral("CarpNro")].toInt() == 0; };
    d.prompt("CarpTipo");
    d.beside("CarpNro", num(), Mask("999999999"), u("Número")).readOnly();
    d.header();
    d.field("CarpDes1", txt(30), chars(30), u("Descripción")).upper();
    d.field("CarpFch1", date(), Mask("99/99/9999"), "Inicio");
    // The shipment date may be corrected until the folder is closed.
    d.field("CarpFch2", date(), Mask("99/99/9999"), "Embarque").field().enterable = [](Screen& s) {
        return s[QStringLiteral("CarpStat")].toInt() < 2;
    };
    // The status is shown but not typed, since shipment and closing go through their own writers,
    // confirmShipment() and closeExport(), which judge the folder first.
    d.field("CarpStat", num(), Mask("-9"), "Estado").readOnly();
    d.readout("EstadoTx", txt(10), chars(10));
    d.field("CarpDTipo", txt(7), chars(7), "Pedido").readOnly();
    d.beside("CarpDNro", num(), Mask("9999999")).readOnly();
    d.confirmField();
    // A type handed in is kept; only a blank one is replaced, by the first type of the export
    // family, so that a new folder opens with a type proposed.
    d.on("START", [](RecordScreen& s) {
        if (!typeOfScreen(s).trimmed().isEmpty() || !Context::instance().hasDb()) return;
        s[QStringLiteral("CarpTipo")] =
            Value(Text(4, firstTypeOfFamily(db(), QStringLiteral("tcexp_first_type"),
                                            QString::fromLatin1(kExport))));
    });
    registerRecord(d);
}

// ---------------------------------------------------------------- writers

// ppedabr: "", 0, type, number. An order key drawn for the session's branch
// and the workstation's date, then the order entry with the folder.
void folderOrder(Args& a) {
    // Branch and day are taken once and kept in variables, so the number drawn and the order entry
    // work with the same pair even if the date changes in between.
    Value branch = Value(Num(session().branch));
    Value day = Value(today());
    Value number = Value(0);
    call(QStringLiteral("pgetpedi"), {branch, day, "READ", number});
    // The number comes back through the variable passed above. Still 0, it means that no key was
    // drawn, and the order entry is not opened.
    if (number.toInt() == 0) return;
    Value tipo = Value(Text(4, arg(a, 2).str()));
    Value nro = Value(arg(a, 3).toInt());
    call(QStringLiteral("tpedabr"), {branch, day, number, tipo, nro});
}

// pcexpconf: type, number.
void confirmFolder(Args& a) {
    // The status is not examined here: confirmShipment() decides on the stored folder, and
    // refuse() picks the window for its reason.
    if (!Context::instance().hasDb()) return;
    QString error;
    if (!confirmShipment(db(), typeOf(a), numberOf(a), today(), session().user, &error))
        refuse(error);
}

// The result as the closing shows it; with the debug flag, every document
// the cost counts.
QString resultText(const QString& tipo, int nro, bool debug) {
    // Only reads, so it can be called for the result alone as well as before a closing.
    const ExportResult r = exportResult(db(), tipo, nro);
    QStringList lines{QStringLiteral("Carpeta %1").arg(name(tipo, nro)),
                      QStringLiteral("Ventas: %1").arg(money(r.sales)),
                      QStringLiteral("Costo: %1").arg(money(r.cost)),
                      QStringLiteral("Reintegro: %1").arg(money(r.refund)),
                      QStringLiteral("Resultado: %1").arg(money(r.result()))};
    // The folder is read for its fch2, which folderCost() needs as the date of the cost. The
    // documents are added only if both calls succeed; otherwise the five lines above are shown
    // without them.
    if (debug) {
        Folder f;
        Num cost;
        QStringList counted;
        QString error;
        if (read(db(), tipo, nro, false, &f) == data::kRow &&
            folderCost(db(), tipo, nro, f.fch2, &cost, &counted, &error))
            lines << counted;
    }
    return lines.join(QLatin1Char('\n'));
}

// pcexpcierre: type, number, "P" (the result only) or "T" (then closed),
// debug flag.
void closeFolder(Args& a) {
    if (!Context::instance().hasDb()) return;
    const QString tipo = typeOf(a);
    const int nro = numberOf(a);
    Folder f;
    // Read first so that a missing folder gets its own message and not a box of figures. The row
    // serves only for this check, and closeExport() judges the folder by itself.
    const int r = read(db(), tipo, nro, false, &f);
    if (r != data::kRow) {
        services().error(r == data::kNoMoreRows ? u(kFolderGone) : db().lastError());
        return;
    }
    // The result is shown before anything is written. The box only informs and asks nothing: with
    // "T" the closing follows as soon as it returns.
    services().messageBox(resultText(tipo, nro, arg(a, 3).str() == QLatin1String("S")),
                          session().company, kMsgInfo);
    // Any letter but "T", such as the "P" for the result only, ends here with the folder
    // unchanged.
    if (arg(a, 2).str() != QLatin1String("T")) return;
    QString error;
    if (!closeExport(db(), tipo, nro, today(), session().user, &error)) refuse(error);
}

// pcexpascv: type, number, shipment date, debug flag. With the flag the
// assignment is shown first and written only when the clerk goes on.
void assignFolderCost(Args& a) {
    if (!Context::instance().hasDb()) return;
    const QString tipo = typeOf(a);
    const int nro = numberOf(a);
    const Date day = arg(a, 2).date();
    QString error;
    if (arg(a, 3).str() == QLatin1String("S")) {
        std::vector<ExportProduct> rows;
        // Works out the assignment for display only. The rows are not handed on: assignCost()
        // below gets the same folder and date and does its own work.
        if (!costAssignment(db(), tipo, nro, day, &rows, &error)) {
            services().error(error);
            return;
        }
        QStringList lines{QStringLiteral("Costo de la carpeta %1").arg(name(tipo, nro))};
        for (const ExportProduct& p : rows)
            lines << QStringLiteral("%1: venta %2, costo %3")
                         .arg(p.prod.toString(), money(p.sales), money(p.cost));
        lines << u("¿Graba la asignación?");
        // The question has No as its default, and anything but an explicit yes leaves without
        // writing.
        if (services().messageBox(lines.join(QLatin1Char('\n')), session().company,
                                  kMsgYesNoDefNo) != kAnswerYes)
            return;
    }
    // Reached directly when the flag is not "S", so without it the cost is written with no
    // question asked.
    if (!assignCost(db(), tipo, nro, day, session().user, &error)) services().error(error);
}

// pcexpasre: type, number, "R". The percentage in a one-field dialog.
void registerRefundDialog() {
    // The three arguments arrive in the declared variables, in this order. The type and number
    // name the folder when ENTER is handled, and the percentage is the one value the clerk types.
    DialogDef d("pcexpasre", "PCExpAsRe", "Reintegro de la Carpeta", 263523);
    d.arguments({"ArgTipo", "ArgNro", "ArgLetra"});
    d.declareVar("ArgTipo", txt(4)).declareVar("ArgNro", num()).declareVar("ArgLetra", txt(1));
    d.field("Porcentaje", num(2), Mask("999.99"), "Porcentaje de Reintegro");
    d.on("ENTER", [](DialogScreen& s) {
        const Num percent = s[QStringLiteral("Porcentaje")].num();
        // The mask lets values up to 999.99 through, so the range is checked here, both ends
        // included: 100.00 is accepted and 100.01 refused. After a refusal the dialog stays open
        // with what was typed.
        if (percent.sign() < 0 || percent > Num(100)) {
            s.error(u("El porcentaje debe estar entre 0 y 100"));
            return;
        }
        QString error;
        if (Context::instance().hasDb() &&
            !assignRefund(db(), s[QStringLiteral("ArgTipo")].text().padded(),
                          int(s[QStringLiteral("ArgNro")].toInt()), percent, session().user,
                          &error)) {
            s.error(error);
            return;
        }
        s.close();
    });
    registerDialog(d);
}

// pcarpaspr: type, number, "P". The shipped folder's suppliers.
void registerSuppliers() {
    // Adding and removing act straight on CARPRV, the table that ties suppliers to folders; there
    // is no record screen in between. The type and number are read-only filters, and all three
    // statements use them to stay within this folder.
    ListDef d("pcarpaspr", "PCarpAsPr", "Proveedores de la Carpeta", 263523);
    d.header = Header::None;
    d.without({"Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.pattern(Pattern::Classic);
    d.filter("FTipo", txt(4), caps(4), "Carpeta").readOnly();
    d.filter("FNro", num(), Mask("999999999"), u("Número")).readOnly();
    d.statement(QStringLiteral("SELECT T1.[Nro_acreed], coalesce(T2.[Nom_acreed], '') AS "
                               "[Nom_acreed] FROM [CARPRV] T1 WITH (NOLOCK) LEFT JOIN [ACREED] T2 "
                               "WITH (NOLOCK) ON T2.[Nro_acreed] = T1.[Nro_acreed] WHERE "
                               "(T1.[CarpTipo] = ?) AND (T1.[CarpNro] = ?) ORDER BY "
                               "T1.[CarpTipo], T1.[CarpNro], T1.[Nro_acreed] "),
                {Param::field("FTipo"), Param::field("FNro")});
    d.optionColumn(" Op ");
    d.column(" Proveedor ", "Nro_acreed", num(), Mask("999,999"));
    d.column(" Nombre ", "Nom_acreed", txt(30), chars(30));
    d.walkWith({QString(), /*clear*/ true, WalkReload::OnceTop});
    d.option('6', u("Quita el proveedor de la carpeta"), [](ListScreen& s) {
        auto& st = db().prepare(QStringLiteral("pcarpaspr_del"),
                                QStringLiteral("DELETE FROM [CARPRV] WHERE ([CarpTipo] = ?) AND "
                                               "([CarpNro] = ?) AND ([Nro_acreed] = ?) "));
        // Binds the folder and the supplier of the row the option was given on, in the order of
        // the placeholders. Only the tie to the folder is deleted; the supplier's own row in
        // ACREED is not touched.
        st.bindAll({s[QStringLiteral("FTipo")], s[QStringLiteral("FNro")],
                    s[QStringLiteral("Nro_acreed")]});
        if (st.execute() != data::kRow) s.error(st.lastError());
    });
    d.on("AGREGAR", [](ListScreen& s) {
        // Starts at 0, so a selection left without choosing a supplier still reads 0 and nothing
        // is inserted.
        Value chosen = Value(0);
        s.call(QStringLiteral("wselacre"), {chosen});
        if (chosen.toInt() == 0) return;
        auto& st = db().prepare(QStringLiteral("pcarpaspr_add"),
                                QStringLiteral("INSERT INTO [CARPRV] ([CarpTipo], [CarpNro], "
                                               "[Nro_acreed]) VALUES (?, ?, ?)"));
        st.bindAll({s[QStringLiteral("FTipo")], s[QStringLiteral("FNro")], chosen});
        const int r = st.execute();
        // A supplier already listed stays listed once.
        if (r != data::kRow && r != data::kDuplicate) s.error(st.lastError());
        // Has the list loaded again, so that the supplier just added appears in its place by
        // number.
        s.setReload(1);
    });
    d.on("START", folderFromLauncher);
    registerList(d);
}

}  // namespace

// The record, dialog and list register themselves through their definitions, while the four plain
// functions go in by this table. The console's menu calls three of them, as ppedabr, pcexpconf and
// pcexpcierre, so a name changed here must be changed there too.
void registerExportPrograms() {
    registerTcexp();
    registerRefundDialog();
    registerSuppliers();
    addPrograms({{"PPedAbr", folderOrder},
                 {"PCExpConf", confirmFolder},
                 {"PCExpCierre", closeFolder},
                 {"PCExpAsCV", assignFolderCost}});
}

}  // namespace vuk::folders

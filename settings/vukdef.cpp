// VUKDEF: the fields from which the print formats of sales vouchers are made,
// and "Campos para Formato", the record screen that maintains them.

#include "settings/vukdef.h"

#include "data/schema.h"
#include "framework/frames/record.h"

namespace vuk {

using namespace data;

void registerVukdef() {
    Catalogue::instance().add(
        table("VUKDEF",
              {smallint("codigo", 3), text("referencia", 35), text("code_block", 200),
               smallint("largo", 2), text("may_hide", 1)},
              {"codigo"}));

    using namespace ui;
    RecordDef d("tkvukdef", "TKVukDef", "Campos para Formato", 304);
    // Modeless, with a data session of its own: a commit of another screen
    // never commits its pending write nor frees the row it holds.
    d.modeless = true;
    d.ownConnection = true;
    d.without({"|<", "<", ">", ">|", "Seleccionar"});
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    // Only F5, F7 and F8: no prompt, no panel id, no Alt+C.
    for (Key k : {Key::F2, Key::F4, Key::AltC}) d.keys.erase(k);
    d.pads.front().entries = {"Confirmar", "Cerrar", "Eliminar"};
    // Any refused insert says why; a duplicate code says "Ya existe el registro".
    d.section(304, "VUKDEF").insertReason();
    d.key("codigo", ui::num(), Mask("999"), QStringLiteral("codigo")).help("codigo");
    d.header();
    d.field("referencia", txt(35), chars(35), QStringLiteral("referencia"));
    d.field("code_block", txt(200), chars(200), QStringLiteral("code block"));
    d.field("largo", ui::num(), Mask("99"), QStringLiteral("largo"));
    d.field("may_hide", txt(1), chars(1), QStringLiteral("may hide"));
    for (auto& f : d.fields)
        if (!f.header) f.helpContext = 304;
    registerRecord(d);
}

QString printFieldOf(const QString& codeBlock) {
    static const QStringList tables{"DOCUME", "DOCULI", "DEUDOR", "SUBCLI", "SUCU", "VUKINS"};
    const QString block = codeBlock.trimmed();
    const int dot = block.indexOf(QLatin1Char('.'));
    const QString table = dot < 0 ? QString() : block.left(dot);
    const QString name = dot < 0 ? block : block.mid(dot + 1);
    if (name.isEmpty()) return {};
    for (const QString& t : tables) {
        if (!table.isEmpty() && t.compare(table, Qt::CaseInsensitive) != 0) continue;
        const Table* declared = Catalogue::instance().table(t);
        if (!declared) continue;
        if (const Column* c = declared->column(name)) return declared->name + '.' + c->name;
    }
    return {};
}

}  // namespace vuk

#include "folders/parts.h"
#include "framework/frames/list.h"

namespace vuk::folders {

using namespace ui;

void readOnlyList(ListDef& d) {
    d.header = Header::None;
    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.pattern(Pattern::Classic);
    d.key(Key::F3, KeyAction::none()).key(Key::F6, KeyAction::none());
}

void folderFromLauncher(ListScreen& s) {
    if (Field* f = s.field(QStringLiteral("Pgmname"))) f->visible = false;
    const Args* a = s.launcherArguments();
    if (!a) return;
    s[QStringLiteral("FTipo")] = Value(Text(4, a->empty() ? QString() : (*a)[0].str()));
    s[QStringLiteral("FNro")] = Value(a->size() > 1 ? (*a)[1].toInt() : 0);
}

void oneFolderList(ListDef& d) {
    readOnlyList(d);
    d.filter("FTipo", txt(4), caps(4), "Carpeta").readOnly();
    d.filter("FNro", num(), Mask("999999999"), QString::fromUtf8("Número")).readOnly();
    d.on("START", folderFromLauncher);
}

}  // namespace vuk::folders

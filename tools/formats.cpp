// The print-format chooser wxedit, "Panel Pre Editor de Formatos": a format
// name and its kind, handed with the kind's field dictionary (CHQDEF, VUKDEF
// or VUKBYV) to the format editor xeditfmt.

#include "framework/core/registry.h"
#include "framework/frames/param.h"
#include "tools/parts.h"
#include "values/utf8.h"

namespace vuk::tools {

using namespace ui;

namespace {

QString dictionaryOf(const QString& kind) {
    const QString k = kind.trimmed();
    if (k == QLatin1String("2")) return QStringLiteral("VUKDEF");
    if (k == QLatin1String("4")) return QStringLiteral("VUKBYV");
    return QStringLiteral("CHQDEF");
}

}  // namespace

void registerFormats() {
    ParamDef d("wxedit", "WxEdit", u("Panel Pre Editor de Formatos"), 262590, ParamKind::Tool);
    d.field("Fmt", txt(8), caps(8), u("Archivo a Editar")).upper().help("Fmt");
    d.field("Op", txt(1), Mask(), u("Tipo "))
        .help("Op")
        .choices({{"1", "Cheques"}, {"2", "Comprob. de Venta"}, {"4", "Comprob. de Bolsa"}});
    d.declareVar("Dbf", txt(6));
    d.tooltip("Salir", u("Vuelve al Dialogo Anterior"));
    d.tooltip("Ayuda", u("Ayuda sobre este Dialogo"));
    d.key(Key::F4, KeyAction::none());
    d.onStart([](DialogScreen& s) { s["Op"] = Value(Text(1, QStringLiteral("1"))); });
    d.on("ENTER", [](DialogScreen& s) {
        if (s["Fmt"].text().isBlank()) {
            s.error(u("Debe Indicarse Archivo a Editar"));
            return;
        }
        s["Dbf"] = Value(Text(6, dictionaryOf(s["Op"].str())));
        s.call(QStringLiteral("xeditfmt"), {s["Fmt"], s["Dbf"]});
        s.close();
    });
    registerParamDialog(d);
}

}  // namespace vuk::tools

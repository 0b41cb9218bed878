#include "framework/frames/destination_dialogs.h"

#include <QDir>
#include <QFileInfo>

#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/output/destination.h"
#include "framework/output/mail.h"

namespace vuk {

using namespace ui;

namespace {

QString code(const Value& v) {
    return v.str().trimmed().toUpper();
}

Value text(int width, const QString& s) {
    return Value(Text(width, s));
}

// ---------------------------------------------------------------- wmedio

const QString kTitle = QStringLiteral("Titulo");
const QString kFlag = QStringLiteral("Flag");
const QString kDest = QStringLiteral("Dest");

// The dialog's buttons in their row: the destinations, then Salir and Ayuda.
void destinationButtons(DialogDef& d) {
    const std::vector<Button> closing = [&] {
        std::vector<Button> out;
        for (const Button& b : d.buttons)
            if (b.name != QLatin1String("Confirmar")) out.push_back(b);
        return out;
    }();
    d.without({"Salir", "Ayuda"});
    d.addButton("Pantalla", "Pantalla", "Emitir por Pantalla", "PANTALLA");
    d.addButton("Impresora", "Impresor", "Emitir por Impresora", "IMPRESORA");
    d.addButton("Archivo", "Drive", "Exportar a Archivo", "ARCHIVO");
    d.addButton("Excel", "excel", "Enviar a Excel", "EXCEL");
    for (const Button& b : closing) d.buttons.push_back(b);
    // Confirmar stays for Alt+C and the confirm command: it previews.
    d.hide({"Confirmar"});
}

bool offersFiles(DialogScreen& s) {
    return code(s[kFlag]) == QLatin1String("S");
}

void choose(DialogScreen& s, const char* dest) {
    s[kDest] = text(3, QString::fromLatin1(dest));
    s.close();
}

DialogDef wmedioDef() {
    DialogDef d("wmedio", "WMedio", QString::fromUtf8("Medio de Emisión"), 0);
    d.arguments({kTitle, kFlag, kDest});
    d.field(kTitle, txt(40), chars(40), QStringLiteral("Emitir"))
        .readOnly()
        .tooltip(QStringLiteral("Lo que se emite"));
    d.declareVar(kFlag, txt(1));
    d.declareVar(kDest, txt(3));
    destinationButtons(d);
    d.on("START", [](DialogScreen& s) {
        // Nothing is chosen until a button says so: closing gives blanks.
        s[kDest] = text(3, QString());
        if (!offersFiles(s)) {
            for (const char* b : {"Archivo", "Excel"})
                if (Button* btn = s.button(QString::fromLatin1(b))) btn->shown = false;
        }
        s.focusOn(QStringLiteral("Pantalla"));
    });
    d.on("ENTER", [](DialogScreen& s) { choose(s, "SCR"); });
    d.on("PANTALLA", [](DialogScreen& s) { choose(s, "SCR"); });
    d.on("IMPRESORA", [](DialogScreen& s) { choose(s, "PRN"); });
    // Without the "S" the caller cannot take a file or Excel: their menu
    // entries do nothing then.
    d.on("ARCHIVO", [](DialogScreen& s) {
        if (offersFiles(s)) choose(s, "XLS");
    });
    d.on("EXCEL", [](DialogScreen& s) {
        if (offersFiles(s)) choose(s, "MSE");
    });
    return d;
}

// ---------------------------------------------------------------- wexpxls

const QString kArc = QStringLiteral("Arc");
const QString kFmt = QStringLiteral("Fmt");
const QString kDir = QStringLiteral("Carpeta");
const QString kFixed = QStringLiteral("Fijo");

const char* const kExportTitle = "Exportar a Archivo";

std::optional<OutputFormat> formatOfName(const QString& name) {
    const QString ext = QFileInfo(name.trimmed()).suffix();
    if (ext.isEmpty()) return std::nullopt;
    return formatFromCode(ext);
}

QString filterOf(OutputFormat f) {
    switch (f) {
        case OutputFormat::Xlsx:
            return QStringLiteral("Excel (*.xlsx *.xls)");
        case OutputFormat::Csv:
            return QStringLiteral("CSV (*.csv)");
        case OutputFormat::Txt:
            return QStringLiteral("Texto (*.txt)");
        case OutputFormat::Rtf:
            return QStringLiteral("Texto enriquecido (*.rtf)");
        case OutputFormat::Pdf:
            return QStringLiteral("PDF (*.pdf)");
    }
    return {};
}

bool fixedFormat(DialogScreen& s) {
    return s[kFixed].str() == QLatin1String("S");
}

// A path the person chose, as the dialog keeps it: inside the export
// directory relative to it, elsewhere whole.
QString keptName(const QString& path) {
    const QString base = QDir::cleanPath(QDir(exportDirectory()).absolutePath());
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (clean.startsWith(base + QLatin1Char('/'))) return clean.mid(base.size() + 1);
    return QDir::toNativeSeparators(clean);
}

QString tooLong(const QString& name) {
    return QStringLiteral(
               "El nombre %1 pasa de %2 caracteres: elija un nombre más corto o un "
               "archivo de la carpeta de exportación")
        .arg(name)
        .arg(kExportNameWidth);
}

void browse(DialogScreen& s) {
    const QString name = s[kArc].str();
    const auto f = formatFromCode(s[kFmt].str());
    QStringList filters;
    if (fixedFormat(s) && f) {
        filters << filterOf(*f);
    } else {
        if (f) filters << filterOf(*f);
        for (OutputFormat o : {OutputFormat::Xlsx, OutputFormat::Csv, OutputFormat::Txt,
                               OutputFormat::Rtf, OutputFormat::Pdf})
            if (!f || o != *f) filters << filterOf(o);
    }
    const QString suggested =
        name.isEmpty() ? exportDirectory() : QDir(exportDirectory()).absoluteFilePath(name);
    const QString path =
        services().saveFile(QString::fromUtf8(kExportTitle), suggested, filters.join(";;"));
    if (path.trimmed().isEmpty()) return;
    const QString kept = keptName(path.trimmed());
    // Never cut: a name that does not fit would name another file.
    if (kept.size() > kExportNameWidth) {
        s.error(tooLong(kept));
        return;
    }
    s[kArc] = text(kExportNameWidth, kept);
    if (!fixedFormat(s)) {
        if (const auto g = formatOfName(kept)) s[kFmt] = text(3, formatCode(*g));
    }
    s.focusOn(kArc);
}

// Checks the choice and completes the name; false (after a message) keeps
// the dialog open.
bool accept(DialogScreen& s) {
    QString name = s[kArc].str();
    if (name.isEmpty()) {
        s.error(QStringLiteral("Debe Ingresar el Nombre del Archivo"));
        s.focusOn(kArc);
        return false;
    }
    const auto f = formatFromCode(s[kFmt].str());
    if (!f) {
        s.error(QStringLiteral("Debe Seleccionar el Formato del Archivo"));
        s.focusOn(kFmt);
        return false;
    }
    if (const auto g = formatOfName(name)) {
        if (*g != *f) {
            s.error(QStringLiteral("La extensión de %1 no corresponde al formato %2")
                        .arg(name, formatCode(*f)));
            s.focusOn(kArc);
            return false;
        }
    } else {
        // The name comes back with its extension, so that it names the file
        // the export writes.
        name += QLatin1Char('.') + formatExtension(*f);
        if (name.size() > kExportNameWidth) {
            s.error(tooLong(name));
            s.focusOn(kArc);
            return false;
        }
    }
    QString err;
    const QString path = resolveExportPath(name, *f, &err);
    if (path.isEmpty()) {
        s.error(err);
        s.focusOn(kArc);
        return false;
    }
    if (QFileInfo::exists(path) &&
        services().messageBox(QStringLiteral("El archivo %1 ya existe. ¿Lo reemplaza?").arg(name),
                              QString::fromUtf8(kExportTitle), kMsgYesNoDefNo) != kAnswerYes) {
        s.focusOn(kArc);
        return false;
    }
    s[kArc] = text(kExportNameWidth, name);
    return true;
}

DialogDef wexpxlsDef() {
    DialogDef d("wexpxls", "WExpXls", QString::fromUtf8(kExportTitle), 0);
    d.arguments({kArc, kFmt});
    d.field(kArc, txt(kExportNameWidth), chars(kExportNameWidth), QStringLiteral("Archivo"))
        .tooltip(QStringLiteral("Nombre del archivo en la carpeta de exportación ->F4 Buscar"));
    d.field(kFmt, txt(3), Mask(), QStringLiteral("Formato"))
        .choices({{"XLS", "Excel (XLSX)"},
                  {"CSV", "CSV, separado por punto y coma"},
                  {"TXT", "Texto en columnas"},
                  {"RTF", "Texto enriquecido (RTF)"},
                  {"PDF", "PDF"}})
        .tooltip(QStringLiteral("Formato del archivo"));
    d.field(kDir, txt(120), chars(120), QStringLiteral("Carpeta"))
        .readOnly()
        .tooltip(QStringLiteral("Carpeta de exportación de la instalación"));
    d.declareVar(kFixed, txt(1));
    d.tooltip("Confirmar", "Exportar");
    d.addButton("Buscar", "elegir", "Buscar Archivo ->F4", "ELEGIR");
    // Buscar before the closing buttons.
    std::stable_partition(d.buttons.begin(), d.buttons.end(),
                          [](const Button& b) { return b.name == QLatin1String("Buscar"); });
    d.on("START", [](DialogScreen& s) {
        loadExportDirectory();
        s[kDir] = text(120, QDir::toNativeSeparators(exportDirectory()));
        // A format of the literal forms is the caller's own: shown, not
        // offered. Otherwise the one handed in, or the name's, or Excel.
        const QString given = code(s[kFmt]);
        Field* fmt = s.field(kFmt);
        if (isFixedFormatCode(given)) {
            s[kFixed] = text(1, "S");
            if (fmt) fmt->readOnly = true;
        } else if (!formatFromCode(given)) {
            const auto g = formatOfName(s[kArc].str());
            s[kFmt] = text(3, formatCode(g ? *g : OutputFormat::Xlsx));
        } else {
            s[kFmt] = text(3, formatCode(*formatFromCode(given)));
        }
        s.focusOn(kArc);
    });
    d.on("ELEGIR", [](DialogScreen& s) { browse(s); });
    d.on("ENTER", [](DialogScreen& s) {
        if (accept(s)) s.close();
    });
    // Closed without exporting: a blank name (and format) tells the caller.
    d.leaveCheck = [](DialogScreen& s) {
        s[kArc] = text(kExportNameWidth, QString());
        if (!fixedFormat(s)) s[kFmt] = text(3, QString());
        return true;
    };
    return d;
}

// ---------------------------------------------------------------- wcorreo

const QString kTo = QStringLiteral("Para");

// The recipient of a report going by mail: the address, checked as the mail
// layer checks it; left without Confirmar, a blank address.
DialogDef wcorreoDef() {
    DialogDef d(QString::fromLatin1(kMailDialog), "WCorreo", QStringLiteral("Enviar por Correo"),
                0);
    d.arguments({kTitle, kTo});
    d.field(kTitle, txt(40), chars(40), QStringLiteral("Enviar"))
        .readOnly()
        .tooltip(QStringLiteral("Lo que se envía"));
    d.field(kTo, txt(mail::kAddressWidth), chars(mail::kAddressWidth), QStringLiteral("Para"))
        .tooltip(QStringLiteral("Dirección de correo del destinatario"));
    d.tooltip("Confirmar", "Enviar");
    d.on("START", [](DialogScreen& s) { s.focusOn(kTo); });
    d.on("ENTER", [](DialogScreen& s) {
        QString err;
        if (!mail::checkAddress(s[kTo].str(), &err)) {
            s.error(err);
            s.focusOn(kTo);
            return;
        }
        s[kTo] = text(mail::kAddressWidth, s[kTo].str().trimmed());
        s.close();
    });
    d.leaveCheck = [](DialogScreen& s) {
        s[kTo] = text(mail::kAddressWidth, QString());
        return true;
    };
    return d;
}

}  // namespace

void registerDestinationDialogs() {
    registerDialog(wmedioDef());
    registerDialog(wexpxlsDef());
    registerDialog(wcorreoDef());
}

}  // namespace vuk

#include "framework/output/output.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "framework/core/services.h"

namespace vuk {

namespace {

QString code(const QString& s) {
    return s.trimmed().toUpper();
}

QString& exportDir() {
    static QString dir;
    return dir;
}

// A file destination once the name and format are known; a blank name is
// the user's cancel and runs nothing, silently.
Output fileOf(const QString& name, const QString& format) {
    if (name.trimmed().isEmpty()) return Output::none();
    // No format: the name's extension tells, else the spreadsheet.
    const QString given = format.trimmed().isEmpty() ? QFileInfo(name.trimmed()).suffix() : format;
    const auto f = given.isEmpty() ? std::optional(OutputFormat::Xlsx) : formatFromCode(given);
    if (!f)
        return Output::none(QStringLiteral("Formato de archivo desconocido: %1").arg(code(format)));
    return Output::toFile(name.trimmed(), *f);
}

}  // namespace

std::optional<OutputFormat> formatFromCode(const QString& c) {
    const QString k = code(c);
    if (k == "XLS" || k == "XLSX") return OutputFormat::Xlsx;
    if (k == "CSV") return OutputFormat::Csv;
    if (k == "TXT") return OutputFormat::Txt;
    if (k == "RTF") return OutputFormat::Rtf;
    if (k == "PDF") return OutputFormat::Pdf;
    return std::nullopt;
}

QString formatCode(OutputFormat f) {
    switch (f) {
        case OutputFormat::Xlsx:
            return QStringLiteral("XLS");
        case OutputFormat::Csv:
            return QStringLiteral("CSV");
        case OutputFormat::Txt:
            return QStringLiteral("TXT");
        case OutputFormat::Rtf:
            return QStringLiteral("RTF");
        case OutputFormat::Pdf:
            return QStringLiteral("PDF");
    }
    return {};
}

QString formatExtension(OutputFormat f) {
    return f == OutputFormat::Xlsx ? QStringLiteral("xlsx") : formatCode(f).toLower();
}

Output Output::toPrinter(const QString& name) {
    Output o(Kind::Printer);
    o.printer = name.trimmed();
    return o;
}

Output Output::toFile(const QString& name, OutputFormat f) {
    Output o(Kind::File, f);
    o.file = name;
    return o;
}

Output Output::mail(const QString& to, const QString& subject) {
    Output o(Kind::Mail, OutputFormat::Pdf);
    o.mailTo = to.trimmed();
    o.mailSubject = subject;
    return o;
}

Output Output::none(const QString& message) {
    Output o;
    o.message = message;
    return o;
}

Output Output::fromCode(const QString& dest) {
    const QString k = code(dest);
    if (k.isEmpty()) return none(QStringLiteral("Debe Seleccionar Medio de Emisión"));
    if (k == "SCR") return screen();
    if (k == "PRN") return toPrinter();
    if (k == "MSE" || k == "EXC") return excel();
    if (k == "SND") return mail({});
    // The file codes of the dialogs' Archivo buttons: the name comes from the
    // export file dialog, asked by the engine.
    if (k == "XLS" || k == "FIL" || k == "EXP" || k == "ARC") return Output(Kind::AskFile);
    if (k == "TXT" || k == "RTF" || k == "CSV" || k == "PDF") {
        Output o(Kind::AskFile, *formatFromCode(k));
        o.formatFixed = true;
        return o;
    }
    return none(QStringLiteral("Destino de salida no disponible: %1").arg(k));
}

Output Output::fromTail(const QString& file, const QString& format, const QString& dest) {
    if (code(dest) != "FIL") return fromCode(dest);
    if (code(format) == "MSE") return excel();
    return fileOf(file, format);
}

Output Output::fromDestinationFirst(const QString& dest, const QString& file,
                                    const QString& format) {
    if (code(dest) != "FIL") return fromCode(dest);
    // Excel in this form carries a title text where the name would be.
    if (code(format) == "MSE") return excel();
    return fileOf(file, format);
}

Output Output::fromFileFormat(const QString& file, const QString& format) {
    if (code(format) == "MSE") return excel();
    // A destination code in the format's place: a name with it means nothing.
    if (code(format) == "SCR") return screen();
    if (code(format) == "PRN") return toPrinter();
    return fileOf(file, format);
}

Output Output::fromFileDest(const QString& file, const QString& dest) {
    if (code(dest) != "FIL") return fromCode(dest);
    if (file.trimmed().isEmpty()) return none();
    return toFile(file.trimmed(), OutputFormat::Rtf);
}

int tailLength(TailForm form) {
    switch (form) {
        case TailForm::FileFormatDest:
        case TailForm::DestFileFormat:
            return 3;
        case TailForm::Dest:
            return 1;
        case TailForm::FileFormat:
        case TailForm::FileDest:
            return 2;
    }
    return 0;
}

Output outputFromArgs(const std::vector<Value>& args, TailForm form) {
    const int n = tailLength(form);
    if (int(args.size()) < n) return Output::none(QStringLiteral("Faltan argumentos de salida"));
    const auto at = [&](int i) { return args[args.size() - n + i].str(); };
    switch (form) {
        case TailForm::FileFormatDest:
            return Output::fromTail(at(0), at(1), at(2));
        case TailForm::Dest:
            return Output::fromCode(at(0));
        case TailForm::DestFileFormat:
            return Output::fromDestinationFirst(at(0), at(1), at(2));
        case TailForm::FileFormat:
            return Output::fromFileFormat(at(0), at(1));
        case TailForm::FileDest:
            return Output::fromFileDest(at(0), at(1));
    }
    return Output::none();
}

std::vector<Value> tailArgs(const Output& out, TailForm form) {
    const auto t = [](int w, const QString& s) { return Value(Text(w, s)); };
    const QString fmt = formatCode(out.format);
    QString dest;
    switch (out.kind) {
        case Output::Kind::Screen:
            dest = QStringLiteral("SCR");
            break;
        case Output::Kind::Printer:
            dest = QStringLiteral("PRN");
            break;
        case Output::Kind::Excel:
            dest = QStringLiteral("MSE");
            break;
        case Output::Kind::Mail:
            dest = QStringLiteral("SND");
            break;
        case Output::Kind::File:
        case Output::Kind::AskFile:
            dest = out.formatFixed ? fmt : QStringLiteral("XLS");
            break;
        case Output::Kind::None:
            break;
    }
    const bool file = out.kind == Output::Kind::File;
    const bool excel = out.kind == Output::Kind::Excel;
    switch (form) {
        case TailForm::FileFormatDest:
            if (excel) return {t(40, ""), t(3, "MSE"), t(3, "FIL")};
            if (file) return {t(40, out.file), t(3, fmt), t(3, "FIL")};
            return {t(40, ""), t(3, ""), t(3, dest)};
        case TailForm::Dest:
            return {t(3, dest)};
        case TailForm::DestFileFormat:
            if (excel) return {t(3, "FIL"), t(40, out.file), t(3, "MSE")};
            if (file) return {t(3, "FIL"), t(40, out.file), t(3, fmt)};
            return {t(3, dest), t(40, ""), t(3, "")};
        case TailForm::FileFormat:
            if (excel) return {t(40, ""), t(3, "MSE")};
            if (file) return {t(40, out.file), t(3, fmt)};
            return {t(40, ""), t(3, "")};
        case TailForm::FileDest:
            if (file) return {t(40, out.file), t(3, "FIL")};
            return {t(40, ""), t(3, dest)};
    }
    return {};
}

QString fileNameOf(const QString& title, const QString& fallback) {
    static const QRegularExpression other(QStringLiteral("[^\\w.-]+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QString base = title.trimmed();
    base.replace(other, QStringLiteral("_"));
    return base.isEmpty() ? fallback : base;
}

void setExportDirectory(const QString& dir) {
    exportDir() = dir;
}

QString exportedLine(const QString& path) {
    return QStringLiteral("Archivo generado: %1").arg(QDir::toNativeSeparators(path));
}

QString exportDirectory() {
    return exportDir().isEmpty() ? QDir::currentPath() : exportDir();
}

QString resolveExportPath(const QString& name, OutputFormat f, QString* error) {
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        if (error) *error = QStringLiteral("Debe Seleccionar un Archivo");
        return {};
    }
    QString path;
    if (QDir::isAbsolutePath(n)) {
        path = QDir::cleanPath(n);
    } else {
        const QString base = QDir::cleanPath(QDir(exportDirectory()).absolutePath());
        path = QDir::cleanPath(base + QLatin1Char('/') + n);
        if (!path.startsWith(base + QLatin1Char('/'))) {
            if (error) *error = QStringLiteral("Nombre de archivo no válido: %1").arg(n);
            return {};
        }
    }
    const QFileInfo fi(path);
    const QString ext = formatExtension(f);
    const QString suffix = fi.suffix().toLower();
    if (suffix.isEmpty()) {
        path += QLatin1Char('.') + ext;
    } else if (f == OutputFormat::Xlsx && suffix == "xls") {
        path += QLatin1Char('x');
    }
    return path;
}

QString printerToUse(const QString& name, const QString& title, QString* why) {
    why->clear();
    const QString wanted = name.trimmed();
    const QStringList known = services().printers();
    for (const QString& p : known)
        if (!wanted.isEmpty() && p.compare(wanted, Qt::CaseInsensitive) == 0) return p;
    QStringList installed = known;
    installed.removeAll(QString::fromUtf8(kPdfFilePrinter));
    QString use = QPrinterInfo::defaultPrinterName();
    if (use.isEmpty() && !installed.isEmpty()) use = installed.first();
    if (use.isEmpty()) {
        // No printer of its own: the clerk chooses what the desktop offers.
        if (known.isEmpty()) {
            *why = QStringLiteral("No hay impresoras instaladas en este equipo");
            return {};
        }
        return services().choosePrinter(wanted).trimmed();
    }
    if (!wanted.isEmpty())
        services().messageBox(
            QStringLiteral("No se encuentra la impresora %1. Se imprime en %2").arg(wanted, use),
            title, kMsgInfo);
    return use;
}

}  // namespace vuk

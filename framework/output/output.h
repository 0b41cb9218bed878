#pragma once
// Output destinations: where a report or an export goes. Report programs
// receive their destination as trailing arguments in one of four forms; the
// helpers here read each form into one Output, so no report parses codes.
//
//   form 1  file, format, destination      "", "", "SCR" | "", "MSE", "FIL" | name, fmt, "FIL"
//   form 2  destination alone              "SCR", "PRN", or any code a dialog passes on
//   form 3  destination, file, format      "SCR", ... | "FIL", name, fmt | "FIL", title, "MSE"
//   form 4  file, format                   "", "MSE" | name, fmt | any, "SCR" | any, "PRN"
//   form 5  file, destination              "", "SCR" | "", "PRN" | name, "FIL" (always rich text)

#include <QString>
#include <optional>
#include <vector>

#include "values/values.h"

namespace vuk {

// File formats of the export file dialog. "XLS" is the code of the
// spreadsheet format, written as XLSX.
enum class OutputFormat { Xlsx, Csv, Txt, Rtf, Pdf };

std::optional<OutputFormat> formatFromCode(const QString& code);  // "XLS", "XLSX", "CSV", ...
QString formatCode(OutputFormat f);       // "XLS", "CSV", "TXT", "RTF", "PDF"
QString formatExtension(OutputFormat f);  // "xlsx", "csv", ...

struct Output {
    enum class Kind {
        None,     // nothing to do: see message (blank when the user cancelled)
        Screen,   // "SCR": the preview
        Printer,  // "PRN": printer by name (blank: the default printer)
        File,     // a file of `format` named `file`
        AskFile,  // a file whose name (and format, unless fixed) the export file dialog gives
        Excel,    // "MSE": an XLSX opened in the desktop's spreadsheet program
        Mail,     // "SND": a PDF mailed to `mailTo` (reports ask for a blank one)
    };

    Output() = default;
    explicit Output(Kind k, OutputFormat f = OutputFormat::Xlsx) : kind(k), format(f) {}

    Kind kind = Kind::None;
    OutputFormat format = OutputFormat::Xlsx;
    bool formatFixed = false;  // AskFile: only the name is asked ("TXT", "RTF")
    QString file;
    QString printer;
    QString message;  // Kind::None: the line to show, if any
    QString mailTo;   // Kind::Mail: the receiver's address, set by the caller
    QString mailSubject;

    static Output mail(const QString& to, const QString& subject = {});

    static Output screen() { return Output(Kind::Screen); }
    static Output toPrinter(const QString& name = {});
    static Output toFile(const QString& name, OutputFormat f);
    static Output excel() { return Output(Kind::Excel); }
    static Output none(const QString& message = {});

    // Form 2, and the code part of the others. Blank gives "Debe Seleccionar
    // Medio de Emisión"; a code no writer serves ("GRP") is refused;
    // "SND" gives a mail whose address the caller fills in (or, for a
    // report, the mail dialog asks).
    static Output fromCode(const QString& code);
    static Output fromTail(const QString& file, const QString& format, const QString& dest);
    static Output fromDestinationFirst(const QString& dest, const QString& file,
                                       const QString& format);
    static Output fromFileFormat(const QString& file, const QString& format);
    static Output fromFileDest(const QString& file, const QString& dest);

    bool isNone() const { return kind == Kind::None; }
};

// The trailing-argument forms, read from the end of a report program's
// arguments. Too few arguments give Kind::None with a message.
enum class TailForm {
    FileFormatDest,  // form 1
    Dest,            // form 2
    DestFileFormat,  // form 3
    FileFormat,      // form 4
    FileDest,        // form 5
};
int tailLength(TailForm form);
Output outputFromArgs(const std::vector<Value>& args, TailForm form);
// The trailing arguments a caller passes for an output, in the given form:
// what parameter dialogs and list screens hand to report programs.
std::vector<Value> tailArgs(const Output& out, TailForm form);

// A file name made from a title: its letters (accents and "ñ" included),
// digits, "-" and "." kept, every other run of characters one "_"; the
// fallback when nothing is left.
QString fileNameOf(const QString& title, const QString& fallback);

// Export files named without a directory land in the export directory (a
// setting; the working directory until one is set).
void setExportDirectory(const QString& dir);
QString exportDirectory();

// What the status line says once an export is written.
QString exportedLine(const QString& path);

// The path a file destination writes: a relative name is taken inside the
// export directory and may not leave it; a name without an extension gets
// the format's, and ".xls" becomes ".xlsx". Empty with *error set when the
// name is refused.
QString resolveExportPath(const QString& name, OutputFormat f, QString* error);

// The printer a document sent to `name` goes to: that one when the
// workstation knows it, else its default printer (saying so when a name was
// given), else the one the clerk chooses among those offered, the PDF-file
// printer among them. Blank when there is none (`why` says so) or the clerk
// chose none (`why` blank).
QString printerToUse(const QString& name, const QString& title, QString* why);

}  // namespace vuk

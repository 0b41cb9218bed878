#pragma once
// The caller's side of the destination dialog `wmedio` and the export file
// dialog `wexpxls` (framework/frames/destination_dialogs.h): what a screen keeps between its runs
// of a report, and the trailing arguments it hands a report program, so no caller assembles them by
// hand.
//
//   // a list screen that prints with wmedio "N": the destination alone
//   OutputChoice c;
//   if (askDestination("Menus", false, c)) runReport("rmenus", {}, c, TailForm::Dest);
//
//   // a dialog's file, format, destination tail ('ARCHIVO' sets "XLS")
//   c.out = Value(Text(3, "XLS"));
//   runReport("rventas", {s["DFec"], s["HFec"]}, c, TailForm::FileFormatDest);
//
//   // a report declared in-process, to whatever wmedio "S" gives
//   issueReport("Paises", true, c, [] { return countriesReport(); });

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "framework/core/registry.h"
#include "framework/output/output.h"

namespace vuk {

class Report;

inline constexpr const char* kNoDestination = "Debe Seleccionar Medio de Emisión";
inline constexpr const char* kNoFile = "Debe Seleccionar un Archivo";
inline constexpr int kExportNameWidth = 40;

// The export file dialog's literal forms "TXT" and "RTF": it asks the name
// alone, the format being the caller's own.
bool isFixedFormatCode(const QString& code);

// Takes the export directory from the installation's settings
// (VUKINS.InsDirExp); a blank setting leaves the one in force. A relative
// setting is taken from the working directory.
void loadExportDirectory();

// What a screen keeps for its reports: the destination of the current run
// and the file name and format the export file dialog gave last (blank the
// first time). Its variables are passed by reference, so a report program
// that changes them changes the screen's.
struct OutputChoice {
    Value out{Text(3)};
    Value arc{Text(kExportNameWidth)};
    Value fmt{Text(3)};
    QString excelTitle;      // the destination-first form's Excel title
    bool sayNoFile = false;  // a cancelled export file dialog shows kNoFile
};

// The choice a screen or report program keeps for its life: the export
// file's name and format it gave last stay for its next run.
OutputChoice& keptChoice(const char* program);

// Calls wmedio with the title, "S" (screen, printer, file and Excel) or "N"
// (screen and printer) and a blank destination into c.out. A blank answer
// shows "Debe Seleccionar Medio de Emisión" and gives false.
bool askDestination(const QString& title, bool files, OutputChoice& c);

// The trailing arguments of c.out in a form. A file destination ("XLS",
// "FIL", "EXP", "ARC") first asks wexpxls for c.arc and c.fmt, and "TXT" or
// "RTF" for c.arc alone; nullopt when nothing is to run (no destination, or
// the dialog cancelled).
std::optional<std::vector<Arg>> reportTail(OutputChoice& c, TailForm form);

// Calls a report program with its own arguments followed by the trailing
// ones; false when nothing was called.
bool runReport(const QString& program, std::vector<Arg> args, OutputChoice& c, TailForm form);

// The recipient of a report mailed with no address handed in: asks the mail
// dialog `wcorreo` (title, address) starting from the address the current
// user mailed to last, and keeps the answer as his last. Blank when the
// dialog was left; nullopt when there is no such dialog.
inline constexpr const char* kMailDialog = "wcorreo";
std::optional<QString> askMailRecipient(const QString& title);

// For report programs declared here rather than called by name: asks wmedio,
// then renders the report `make` declares to the destination, as a report
// program would from the file, format and destination tail. False when
// nothing ran or the report failed.
bool issueReport(const QString& title, bool files, OutputChoice& c,
                 const std::function<Report()>& make);
// The same without the destination dialog: c.out is already set.
bool issueReport(OutputChoice& c, const std::function<Report()>& make);

}  // namespace vuk

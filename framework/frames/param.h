#pragma once
// The parameter dialog: a dialog that asks for a few values, checks them in
// a fixed order and hands them to one program. Report dialogs add the
// destination buttons and the trailing arguments of report programs; tool
// dialogs run their program from Confirmar. A parameter dialog is a
// declaration of its particulars:
//
//   ParamDef d("wventas", "WVentas", "Ventas del Período", 262000);
//   d.period("DFec", "HFec");                       // the previous month
//   d.checkPeriod("DFec", "HFec", "Verificar Período");
//   d.report("rventas", {"DFec", "HFec"});          // + file, format, destination
//   registerParamDialog(d);
//
// Pantalla, Impresora, Archivo, Excel (and Graphic and mail where declared)
// set `out` to "SCR", "PRN", "XLS", "MSE" ("GRP", "SND") and run 'POSTENTER': the first check
// that holds shows its message and nothing runs; otherwise the program is
// called with the values by reference and the tail of `out`. The export
// file dialog is handed `arc` and `fmt`, kept for the life of the instance.

#include <QDate>
#include <memory>
#include <utility>

#include "framework/frames/dialog.h"
#include "framework/output/output.h"

namespace vuk {
struct NumberFormat;  // values/number_format.h
}

namespace vuk::ui {

enum class ParamKind {
    Report,   // out chosen by the output events
    OldForm,  // the medium `poi` "P"/"I": screen and printer only, out last
    Tool,     // no output: Confirmar runs the program with the values
};

// The usual default period: the whole month before `today`.
std::pair<Date, Date> previousMonth(const QDate& today);
// No default period: both dates start empty.
std::pair<Date, Date> noPeriod(const QDate& today);

// A check of 'POSTENTER': when `holds` is true the message is shown and the
// run stops.
struct ParamCheck {
    std::function<bool(DialogScreen&)> holds;
    QString message;
};

struct ParamParts;

// The program a run goes to, with the values it takes and the form of its
// tail, where the dialog's values choose among several.
struct ParamRun {
    QString program;  // empty: nothing runs
    QStringList values;
    TailForm form = TailForm::FileFormatDest;
};

struct ParamDef : DialogDef {
    ParamDef(QString prog, QString disp, QString cap, int help, ParamKind kind = ParamKind::Report);

    ParamKind kind() const;

    // Two date fields "99/99/9999" after `label`, tooltips "Fecha Inicial"
    // and "Fecha Final". Their START default is the previous month unless
    // `defaults` gives another period from the dialog date.
    ParamDef& period(const QString& from, const QString& to,
                     const QString& label = QString::fromUtf8("Período"),
                     std::function<std::pair<Date, Date>(const QDate&)> defaults = previousMonth);
    ParamDef& check(std::function<bool(DialogScreen&)> holds, const QString& message);
    // The end before the start (an empty start counts as earlier than all).
    ParamDef& checkPeriod(const QString& from, const QString& to, const QString& message);
    // An empty end date.
    ParamDef& checkEmptyDate(const QString& var, const QString& message);
    // The last of a range below the first.
    ParamDef& checkRange(const QString& from, const QString& to, const QString& message);
    // A field's own validity test, run as the field is left, so also before
    // Tab, Enter, Confirmar or Alt+C confirm the dialog from it: when
    // `refuses` holds, its message goes to the error window and the field
    // keeps the focus.
    ParamDef& fieldCheck(const QString& field, std::function<bool(DialogScreen&)> refuses,
                         const QString& message);

    // The program the values go to, in this order. A report dialog adds the
    // tail in `form` (file, format, destination unless told); the old form
    // adds `out` last; a tool nothing.
    ParamDef& report(const QString& program, QStringList values,
                     TailForm form = TailForm::FileFormatDest);
    // A separate program for the Excel and file runs.
    ParamDef& exportProgram(const QString& program);
    // The program of each run chosen by the destination ("SCR", "PRN",
    // "XLS", "MSE", ...) and the dialog's values, in place of report().
    ParamDef& reportBy(std::function<ParamRun(DialogScreen&, const QString& out)> choose);
    // The output events the dialog has, in menu order, among "PANTALLA",
    // "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC", "MAIL". Graphic has its menu
    // entry and its button after Excel's (a dialog with the entry alone says
    // without({"Graphic"})); Mail ("SND") a button "mail" before Pantalla.
    // Default: the first four.
    ParamDef& outputs(const QStringList& events);
    // The title the destination-first form hands for Excel.
    ParamDef& excelTitle(const QString& title);
    // Every destination but Excel ("MSE"), screen and printer reached from
    // the menu included, is a file export through the export file dialog.
    ParamDef& exportsOnly();
    // The Confirmar button, which report dialogs hide, shown.
    ParamDef& showConfirm();
    // Its program runs under a number format of its own (a decimal comma):
    // from the call until it returns, and nowhere else.
    ParamDef& numberFormat(const NumberFormat& f);
    // The picker of `field` runs only while `holds` does; otherwise F4,
    // Elegir and its menu entry do nothing there and show nothing.
    ParamDef& pickerWhile(const QString& field, std::function<bool(DialogScreen&)> holds);
    // The dialog closes once its program has returned.
    ParamDef& closesAfterRun();
    // The dialog's own START, after the frame's defaults.
    ParamDef& onStart(DialogFn fn);
    // Whether the dialog's events are a tool's ("adv.ico") or a report's.
    QString icon() const;

    std::shared_ptr<ParamParts> parts;
};

// The run of 'POSTENTER' as the frame does it: checks, then the dispatch.
// A dialog with an ENTER of its own calls these for the common parts.
bool paramChecksPass(DialogScreen& s, const ParamDef& d);
void paramDispatch(DialogScreen& s, const ParamDef& d);

void registerParamDialog(const ParamDef& def);
// Every parameter dialog registered, by program name: for checks that must
// cover each report a clerk can run, also those added later.
std::vector<std::shared_ptr<const ParamDef>> registeredParamDialogs();

}  // namespace vuk::ui

#pragma once
// The dialog: a small modal window of labelled fields and picture buttons,
// with no grid and no session header. Launcher arguments are bound to
// screen variables by position: copied in at the launch and back to the
// caller when the dialog closes. A dialog is a DialogDef of its particulars:
//
//   DialogDef d("wmedio", "WMedio", "Medio de Emisión", 0);
//   d.arguments({"Titulo", "Flag", "Dest"});
//   d.field("Titulo", txt(40), chars(40), "Reporte").readOnly();
//   d.declareVar("Dest", txt(3));
//   d.addButton("Pantalla", "Pantalla", "Emitir por Pantalla", "PANTALLA");
//   d.on("PANTALLA", [](DialogScreen& s) { s["Dest"] = "SCR"; s.close(); });
//   registerDialog(d);
//
// Fields stand one to a line, the end of a period or of a range (labelled
// "-") beside its start: Field::row says which line. Where the dialog says
// so, the ranges stand in two columns under the headings "Desde" and
// "Hasta".
//
// Enter moves to the next field; Tab or Enter out of the last field runs
// ENTER, as do Confirmar, Alt+C and the menu's entry "Confirmar". Each of
// them (and the output buttons and their menu entries) leaves the field
// under the cursor first, so its own check runs before ENTER does.

#include <memory>

#include "framework/frames/screen.h"

namespace vuk::ui {

class DialogScreen;
using DialogFn = std::function<void(DialogScreen&)>;

// The buttons every dialog has, in their order: Confirmar, Salir, Ayuda.
std::vector<Button> dialogButtons();
std::map<Key, KeyAction> dialogKeys();

struct DialogDef : ScreenDef {
    DialogDef(QString prog, QString disp, QString cap, int help);

    QStringList argVars;                          // launcher argument i -> variable
    std::vector<std::pair<QString, Value>> vars;  // variables without a field
    struct Ev {
        QString name;
        DialogFn body;
        bool menu = true;
    };
    std::vector<Ev> events;
    std::function<bool(DialogScreen&)> leaveCheck;  // false keeps the dialog open on closing
    QString confirmField;  // the one field whose Tab or Enter confirms (empty: the last)
    // Headings over the columns of the lines with two fields (a range's
    // first and last), and over their row labels; none: no columns.
    QString fromHeading, toHeading, rowsHeading;

    // The launcher's arguments by position, each into the variable named.
    DialogDef& arguments(QStringList names) { return argVars = std::move(names), *this; }
    DialogDef& declareVar(const QString& name, const Value& shape);
    // START (after the frame's part), ENTER, 'ELEGIR' (instead of the
    // picker) and the dialog's own events.
    DialogDef& on(const QString& event, DialogFn body);
    DialogDef& onQuiet(const QString& event, DialogFn body);  // no menu entry
    // Only this field confirms when left with Tab or Enter, also while a
    // field after it is shown or it is itself hidden or disabled.
    DialogDef& confirmsFrom(const QString& field) { return confirmField = field, *this; }
    // The first and last fields of each range (and period) stand in two
    // columns headed `from` and `to`, one range a line; the "-" before a
    // last field goes. `rows` heads the ranges' labels.
    DialogDef& rangeColumns(const QString& from = QStringLiteral("Desde"),
                            const QString& to = QStringLiteral("Hasta"), const QString& rows = {}) {
        return fromHeading = from, toHeading = to, rowsHeading = rows, *this;
    }
};

class DialogScreen : public Screen {
  public:
    explicit DialogScreen(std::shared_ptr<const DialogDef> def);
    ~DialogScreen() override;
    QString frame() const override { return QStringLiteral("dialog"); }
    const DialogDef& def() const { return *def_; }

    // Ends the dialog from one of its events: the caller gets the bound
    // variables back.
    void close() { release(); }
    // Moves the focus to a field or a button by name (START uses it to
    // choose where the dialog opens).
    void focusOn(const QString& name);
    // The "Acciones" pad's own entries "Confirmar", "Cerrar" and "Renovar"
    // are the confirm, close and refresh commands.
    bool menu(const QString& command) override;
    // The common pads, "Acciones" ending with the dialog's own events in
    // menu order; a dialog has nothing to move through, so Ver does nothing.
    std::vector<MenuPad> menuPads() const override { return commonPads(menuEntries()); }

  protected:
    void firstActivation() override;
    void reloadNow(bool keep) override;
    void navigate(Key k) override;
    void unload() override;
    bool canLeave() override { return !def_->leaveCheck || def_->leaveCheck(*this); }
    // Confirmar, and the buttons that run the dialog's work, are reached by
    // leaving the field under the cursor: a field that refuses keeps the
    // focus and nothing runs.
    bool pressOwn(const Button& b) override;
    // Fields, then the buttons in the order they are declared (and drawn).
    std::vector<Focus> focusChain() const override;

  private:
    void start();
    bool lastField() const;
    // False when the menu entry's button would leave the field under the
    // cursor first and that field refuses.
    bool leavesForEntry(const QString& caption);

    std::shared_ptr<const DialogDef> def_;
};

// Registers the dialog's program: each launch runs the dialog launcher.
void registerDialog(const DialogDef& def);
void registerDialog(std::shared_ptr<const DialogDef> def);

}  // namespace vuk::ui

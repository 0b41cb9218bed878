#pragma once
// Pickers: a list screen over a table's code and description from which a
// person chooses one code for the field that called it. Enter or a double
// click chooses the current row; typing in the grid seeks the code; leaving
// without a choice gives back what the picker was handed. A picker is a
// declaration of its table:
//
//   PickerDef p("wseldpto", "WSelDpto", "Seleccionar Departamento");
//   p.over("DEPART").code("Cod_dep", num(), Mask("999")).name("Des_dep", 30);
//   registerPicker(p);
//
// or, for that usual numeric code and name, in one call:
//
//   registerPicker("wseldpto", "WSelDpto", "Seleccionar Departamento", "DEPART", "Cod_dep",
//                  "999", "Des_dep", 30);
//
// A picker with a context (the menu of the option picker) takes it in an
// argument of its own: a given value narrows the list to it, a blank one
// lists every row, and the choice writes the chosen row's value back:
//
//   p.over("OPCION").context("MenuCod", num(), Mask("9999"), " Menú ")
//    .code("MenuOpt", num(), Mask("99")).name("MenuOptNom", 30);   // (menu, option)
//
// A system code handed after the code narrows the list to the rows of that
// system and those that serve every system (a blank one there):
//
//   p.over("PRRUBR").code("CRubCod", num(), Mask("999999")).name("CRubDesc", 30)
//    .system("CRubSis", 3);                                        // (item, "CEX")

#include <memory>

#include "framework/frames/list.h"

namespace vuk::ui {

struct PickerDef {
    struct Col {
        QString column;  // the table's column
        Value shape;
        Mask mask;
        QString title;
        int arg = -1;  // the argument it is handed in and given back in
    };

    PickerDef(QString program, QString display, QString caption, int help = 0);

    QString program, display, caption;
    int helpContext = 0;
    QString table;
    std::vector<Col> contexts;  // narrow the list, in argument order before the code
    Col systemCol;              // a system code after the code; no column: none
    Col codeCol;
    QString nameColumn;
    int nameWidth = 30;
    QString nameTitle = QStringLiteral(" Descripción ");
    QString where;  // a further fixed condition of the table's own, SQL Server dialect
    int argCount = 1;
    bool distinctCodes = false;

    PickerDef& over(const QString& table);
    // The context columns come first in the argument list, in the order declared.
    PickerDef& context(const QString& column, const Value& shape, const Mask& mask,
                       const QString& title);
    PickerDef& code(const QString& column, const Value& shape, const Mask& mask,
                    const QString& title = QStringLiteral(" Código "));
    PickerDef& name(const QString& column, int width,
                    const QString& title = QStringLiteral(" Descripción "));
    // Trailing arguments the picker takes and leaves alone (a system code).
    PickerDef& extraArgs(int n) { return argCount += n, *this; }
    // The argument after the code is a system code of `width` characters:
    // the list holds the rows whose `column` is that system or blank (every
    // row for a blank one). It comes back as it went in.
    PickerDef& system(const QString& column, int width);
    PickerDef& only(const QString& condition) { return where = condition, *this; }
    // The distinct codes the table holds (a code many rows share, with no
    // name of its own: no name() is declared).
    PickerDef& distinct() { return distinctCodes = true, *this; }

    // The list screen it makes: filters, statement and columns.
    std::shared_ptr<const ListDef> listDef() const;
    QString statement() const;
};

// The picker's screen: a list screen that keeps what it was handed and
// writes the chosen row back into the launcher's arguments.
class PickerScreen : public ListScreen {
  public:
    PickerScreen(std::shared_ptr<const ListDef> list, std::shared_ptr<const PickerDef> def,
                 const Args& handed);
    QString frame() const override { return QStringLiteral("picker"); }
    const PickerDef& picker() const { return *pick_; }
    bool chosen() const { return chosen_; }
    const Args& handed() const { return handed_; }
    // Chooses the current row and closes (Enter, double click, Confirmar).
    void choose();

  protected:
    void firstActivation() override;
    void unload() override;

  private:
    std::shared_ptr<const PickerDef> pick_;
    Args handed_;
    Args result_;
    bool chosen_ = false;
};

void registerPicker(const PickerDef& def);
// A picker whose rows come from a statement of its own (a union of the
// tables that hold the codes in use) instead of one table: its code and
// name columns as declared, its two filters bound to the statement's two
// "?" (code at or after, name like).
void registerPicker(const PickerDef& def, const QString& statement);

// The usual picker: a table's numeric code, shown with its mask ("999"),
// and its name column at a width. What it returns can take more (extraArgs).
PickerDef codeAndName(const QString& program, const QString& display, const QString& caption,
                      const QString& table, const QString& codeColumn, const QString& mask,
                      const QString& nameColumn, int nameWidth);
// Declares and registers the usual picker.
void registerPicker(const QString& program, const QString& display, const QString& caption,
                    const QString& table, const QString& codeColumn, const QString& mask,
                    const QString& nameColumn, int nameWidth);

// The variable names the picker's screen uses for its filters.
inline constexpr const char* kPickCodeFilter = "Selcod";
inline constexpr const char* kPickNameFilter = "Selnom";

}  // namespace vuk::ui

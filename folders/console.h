#pragma once
// The import folder console's operations menu (menu 976), as the console's
// 'OPERACIONES' runs it on its current row.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace vuk::ui {
class ListScreen;
struct ListDef;
}  // namespace vuk::ui

namespace vuk::folders {

inline constexpr int kImportMenu = 976;
inline constexpr const char* kNoFolder = "Debe seleccionar una carpeta";
inline constexpr const char* kNotInvoiceable =
    "La carpeta debe estar asociada a una ORDC y no puede estar cerrada";
inline constexpr const char* kClosedFolder = "La carpeta no puede estar cerrada";
inline constexpr const char* kBadEntryDate = "La fecha indicada no es válida";

// Why an option of menu 976 is refused at a status, as the grid loaded it;
// empty when the option may run (option 4 then asks for its date). Options
// outside 1 to 7 are no choice: empty too.
QString importOperationRefusal(int option, int status);

// 'OPERACIONES' on the console's current row: the menu, the guard, the
// program, and reload code 2 on every path.
void importOperations(ui::ListScreen& s);

// What tells the import and export consoles apart in what they share.
struct ConsoleDecl {
    const char* caption;        // the delete question's title
    const char* record;         // the folder's record screen ("tcimp")
    const char* reports;        // its report program ("wcimpreportes")
    int newTypeWidth;           // the blank type 'AGREGAR' hands it
    int resultDecimals;         // of the delete result handed to pdelcarpeta
    const char* family;         // the default type's family ("CI")
    const char* typeStatement;  // the statement that reads it
};

// The grid both consoles filter alike: type, number, description and status
// (the status offered from `statuses`, starting at 0), the hidden debug
// label, the statement `id` over those four reading the console's own
// `columns` of the folders of `family` besides the shared ones, the number,
// description and status columns and the kept type, document and account;
// each console adds its own columns after these.
void folderConsoleGrid(ui::ListDef& d, const char* id, const char* columns, const char* family,
                       const std::vector<std::pair<QString, QString>>& statuses);

// The walk both consoles share, in its order: 1 the record, G the expenses,
// C a copy, A the console's own close (`closeText`, `close`), E the
// explorer, R the reports. Every code is cleared after its row, an unknown
// one without a word, and the grid is read again from the first row once.
void folderConsoleOptions(ui::ListDef& d, const ConsoleDecl& c, const QString& closeText,
                          std::function<void(ui::ListScreen&)> close);

// The type and number of the row to a program, by reference; the row's
// expense items.
void callFolder(ui::ListScreen& s, const char* program);
void folderExpenses(ui::ListScreen& s);

// The events both consoles have alike: 'AGREGAR', 'EDITAR', 'GASTOS',
// 'REPLICAR', 'IMPRIMIR', 'EXPLORAR', 'ELIMINAR', 'VISUALIZAR', 'DEBUG' and
// START; and their buttons, the three of a row's work under the grid when
// `rowBelow`.
void folderConsoleEvents(ui::ListDef& d, const ConsoleDecl& c);
void folderConsoleButtons(ui::ListDef& d, bool rowBelow);

// A folder console's manual cash entry: the date asked, on or before the
// header's date and on or after the lock date, then pcassis and tjpagos;
// the entry number pcassis returns goes on to the next entry.
void manualCashEntry(ui::ListScreen& s);

// The export folder console's operations menu (menu 977).
inline constexpr int kExportMenu = 977;

// Why an item of menu 977 is refused for a row of that status and order
// number, as the grid loaded it; empty when it may run (item 5 then asks for
// its date) and for numbers outside 1 to 8.
QString exportOperationRefusal(int option, int status, int orderNumber);

// 'OPERACIONES' of the export console: the menu, the guard, the program,
// and reload code 2 on every path.
void exportOperations(ui::ListScreen& s);

}  // namespace vuk::folders

#pragma once
// The agency library's registration, by concern, and what its screens share.

#include <QString>
#include <utility>
#include <vector>

#include "framework/core/registry.h"
#include "framework/frames/screen.h"
#include "values/utf8.h"
#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::ui {
class ListScreen;
struct ListDef;
}  // namespace vuk::ui

namespace vuk::agency {

inline Value type4(const QString& t) {
    return Value(Text(4, t));
}

// A folder row of the console or the lists: none when its type is blank.
bool noFolder(ui::ListScreen& s);
// The row's type and number to a program, by reference, then `more`.
void onFolder(ui::ListScreen& s, const char* program, std::vector<Arg> more = {});
// wctagest on the row's customer and folder.
void account(ui::ListScreen& s);
// The delete question titled with the screen's caption; on Yes "DLT" and
// reload code 2.
void askDelete(ui::ListScreen& s);
// The events on the current row: `editEvent` ("UPD"), 'VISUALIZAR',
// 'ELIMINAR' and 'IMPRIMIR', each with its check.
void folderRowEvents(ui::ListDef& d, const char* editEvent);

// The 27 gestoria types the console offers, (code, text) in their order:
// the console's type box and the folder program's choice read this one list.
const std::vector<std::pair<QString, QString>>& gestoriaTypes();
bool isGestoriaType(const QString& code);

inline constexpr const char* kDeleteQuestion = "¿Realmente desea eliminar la carpeta seleccionada?";
inline constexpr const char* kNoDocument = "Debe seleccionar un documento";
inline constexpr const char* kNoType = "Debe seleccionar un tipo";
inline constexpr const char* kFolderGone = "La carpeta ya no existe";
inline constexpr const char* kPaymentGone = "El pago ya no existe";
inline constexpr const char* kPaymentInvoiced = "El pago ya está facturado";
inline constexpr const char* kPaymentClosed = "Un pago facturado o anulado no se modifica";
inline constexpr const char* kNothingToInvoice = "La carpeta no tiene pagos pendientes de facturar";
inline constexpr const char* kNoInvoice = "La carpeta no tiene facturas";

// The agency columns of a folder.
struct Folder {
    QString tipo;
    int nro = 0;
    int cli = 0;
    int acr = 0;
    int cor = 0;
    int stat = 0;
    QString des, nro1, nro4;
    Date ini, fch1;
};
// kRow, kNoMoreRows, kHeld or kFailed; `lock` reads it for update.
int readFolder(data::Database& db, const QString& tipo, int nro, bool lock, Folder* f);

// What a gestoria type's invoices and credit notes are (GESTIP).
struct TypeSettings {
    QString invoice, credit;
    Num product;
};
bool readSettings(data::Database& db, const QString& tipo, TypeSettings* t);

// A folder's last confirmed invoice of its type's invoice type.
struct Invoice {
    QString tip;
    int nro = 0;
    int moneda = 1;
    Num pend;
};
int lastInvoice(data::Database& db, const QString& tipo, int nro, Invoice* inv);
// The document a writer made, and the one it affects.
struct Made {
    QString tip;
    int nro = 0;
    QString afcTip;
    int afcNro = 0;
};

// The writers, each one transaction with its history line; false with the
// reason in *error, nothing written.
bool confirmFolder(data::Database& db, const QString& tipo, int nro, QString* error);
bool cancelFolder(data::Database& db, const QString& tipo, int nro, QString* error);
bool cancelPayment(data::Database& db, const QString& tipo, int nro, int line, int user,
                   QString* error);
// One unconfirmed invoice of the folder's valid payments not yet invoiced
// (those of the first one's currency), each payment marked with it.
bool invoiceFolder(data::Database& db, const QString& tipo, int nro, Made* made, QString* error);
// An unconfirmed credit note of `amount` affecting the folder's last invoice.
bool creditFolder(data::Database& db, const QString& tipo, int nro, const Num& amount, Made* made,
                  QString* error);
// The amount of a valid invoiced payment; false (with the message shown)
// when the line is not one.
bool invoicedAmount(data::Database& db, const QString& tipo, int nro, int line, Num* amount);
// pfixgestor's error code: 0 sound, 1 missing, 2/3/4 an unknown customer,
// supplier or broker, 5 an invoiced payment whose document is gone.
int checkFolder(data::Database& db, const QString& tipo, int nro);

// A history line of the folder, in the open transaction: the next line, now,
// the session's user.
bool writeHistory(data::Database& db, const QString& tipo, int nro, const QString& text);
// Deletes the folder with its observations, authorisation and history, in
// one transaction that reads it under lock; refused while it has payments or
// documents ("Eliminación no válida, hay información en Pagos").
bool deleteFolder(data::Database& db, const QString& tipo, int nro, QString* error);

void registerTables();         // CORRED and the agency's own tables
void registerNames();          // pgetclin, pgetcorn, wselcorr, tcorred
void registerConsole();        // wgconsol
void registerLists();          // wtragecl, wtragepr
void registerFolder();         // pgvifurc, tgesfol
void registerWriters();        // wgesfact, the credit notes, wgescanc, pfixgestor
void registerPayments();       // wtragesp, tgespag, wselgpag, wgescanr
void registerViews();          // wctagest, thisfol, tgesobs, tgesaut, wmantges, wgbuscar...
void registerReports();        // wcgesreport, wgeslstprv, wgesahpre
void registerBrokerFolders();  // wtrageco

// pgvifurc "VOL": the type's folders by status, to a destination.
void volumeProgram(const QString& tipo);

}  // namespace vuk::agency

#pragma once
// Folders as business operations: each writer is one transaction that reads
// the folder again under lock and tests its own rule on the row it finds,
// whatever status the calling screen loaded. Numbers of new folders are
// drawn inside the saving transaction; a number another workstation took
// meanwhile is drawn again.
//
// The writers that audit (closing, the mark) write their line through
// paudit, on the session's connection: `db` is that connection.

#include <QString>
#include <functional>

#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::folders {

inline constexpr const char* kHasOrder = "La carpeta seleccionada ya tiene una ORDC asociada";
inline constexpr const char* kNotOpen =
    "La carpeta no está asociada a una ORDC o ya ha sido cerrada";
inline constexpr const char* kOnlyImport = "Solo Carpetas de Importación";
inline constexpr const char* kOrderTaken = "La orden de compra ya está asociada a una carpeta";
inline constexpr const char* kOrderGone = "La orden de compra ya no existe";
inline constexpr const char* kOrderUnconfirmed = "La orden de compra no está confirmada";
inline constexpr const char* kFolderGone = "La carpeta ya no existe: otro puesto la eliminó";
inline constexpr const char* kPurchaseTitle = "Documentos de Compra";
inline constexpr const char* kMarked = "Carpeta marcada";
inline constexpr const char* kUnmarked = "Carpeta desmarcada";

struct Folder {
    QString tipo;  // 4 characters with their blanks
    int nro = 0;
    QString des;
    int stat = 0;
    int depo = 0;
    QString dTipo;  // the linked document
    int dNro = 0;
    int dCuent = 0;
    Date fch1, fch2, fchIni, fchCie;
    QString marca;
    int cli = 0;                      // an agency folder's customer
    Num imputa = Num::fromRaw(0, 2);  // a cost centre's imputation
};

// A folder by its key: 0 read, 101 none, 103 held by another workstation
// (lock reads only), -1 a failure.
int read(data::Database& db, const QString& tipo, int nro, bool lock, Folder* f);
// The folder a report program is handed by type and number, read without a
// lock: false, said in the error window, when no number is given or the
// folder is gone.
bool reportedFolder(const QString& tipo, int nro, Folder* f);

// The folder under lock in the open transaction; empty when read, else why
// not (held, gone, a failure).
QString readLocked(data::Database& db, const QString& tipo, int nro, Folder* f);

// "CI02 15": a folder as messages and audit lines name it.
QString name(const QString& tipo, int nro);

// The next number of a type: one past the highest stored, read in the open
// transaction. 0 with *error set on a failure.
int nextNumber(data::Database& db, const QString& tipo, QString* error);

// Adds the folder with the next number of its type (set into f.nro).
bool create(data::Database& db, Folder& f, QString* error);

// A new folder from another: its description, depot and dates under the
// next number of the same type, at its type's initial status, with no
// linked document. *made receives it.
bool replicate(data::Database& db, const QString& tipo, int nro, Folder* made, QString* error);

// Links a purchase order (type, number, supplier) to an import folder below
// 0: the folder takes the order and status 0, the order the folder's key.
// Both rows are read again under lock; the order must be confirmed and free.
bool linkOrder(data::Database& db, const QString& tipo, int nro, const QString& orderTipo,
               int orderNro, int supplier, QString* error);

// Closes an import folder: status 2, the closing day in CarpFchCie and an
// audit line naming the letter. Refused at 2, and below 0 when `linkedOnly`.
bool close(data::Database& db, const QString& tipo, int nro, const QString& letter, bool linkedOnly,
           const Date& day, int user, QString* error);

// Toggles the folder's mark ("S" or blank) at status 0 or 1, with an audit
// line; *marked tells what it is now.
bool toggleMark(data::Database& db, const QString& tipo, int nro, int user, bool* marked,
                QString* error);

// What deleting a folder takes besides its row, in the open transaction:
// refused while a purchase document carries the folder's key, else its
// expense items go.
bool clearForDelete(data::Database& db, const QString& tipo, int nro, QString* error);

// Deletes a folder with its expense items, refused while a purchase
// document carries its key.
bool remove(data::Database& db, const QString& tipo, int nro, QString* error);

// Tests: a step named here that answers false fails as the database would.
void setWriteFault(std::function<bool(const QString& step)> fault);

}  // namespace vuk::folders

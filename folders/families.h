#pragma once
// Folder types, families and statuses as every folder screen reads them: the
// import and export consoles, the folder query and the cost-centre list take
// them from here, so a family range or a status text is written once.
//
// A family is the first two characters of a type ("CI" import, "CE" export,
// "GE" agency); a handful of types mean something only as whole codes.

#include <QString>
#include <utility>
#include <vector>

namespace vuk::data {
class Database;
}

namespace vuk::folders {

inline constexpr const char* kImport = "CI";
inline constexpr const char* kExport = "CE";
inline constexpr const char* kAgency = "GE";

// The family's range: the prefix and two blanks up to the prefix and "ZZ",
// both inclusive, compared as text on the whole type.
std::pair<QString, QString> familyRange(const QString& prefix);
// The range as a statement condition on [CarpTipo] (literals, no parameters):
// "([CarpTipo] >= 'CI  ') AND ([CarpTipo] <= 'CIZZ')", with a column prefix
// ("T1.") where the statement joins.
QString familyCondition(const QString& prefix, const QString& alias = {});

// What a type is, by the one test every screen applies: the whole codes
// first, then the family of its first two characters.
enum class FolderKind { Import, Export, Agency, Quote, Ordp, Pint, Ordt, Pete, Coac, Other };
FolderKind kindOf(const QString& type);
bool inFamily(const QString& type, const QString& prefix);

// The status choice boxes of the two consoles, (value, text) in their order.
const std::vector<std::pair<QString, QString>>& importStatuses();
const std::vector<std::pair<QString, QString>>& exportStatuses();
// The import console's text for a status ("Borrador", "Pendiente",
// "Cerrada"; blank for any other), and the export console's.
QString importStatusText(int status);
QString exportStatusText(int status);
// A folder's status as the screens of its family word it: the import and
// export texts for those families, the Estado list for every other type.
QString statusTextOf(const QString& type, int status);

// The status a new folder of a type starts at: -2 for an import type (no
// purchase order yet), -1 for a quote (unconfirmed), 0 for any other.
int initialStatus(const QString& type);

// The folder query's status codes: "S" "Sin Confirmar", "C" "Confrimadas",
// "K" "Cerradas", "T" "Todas", and whether a code admits a status.
const std::vector<std::pair<QString, QString>>& statusQueryCodes();
bool statusQueryAdmits(const QString& code, int status);

// The Estado list shared by every family: 1 "Activo" ... 0 "Sin Datos", and
// the text of a status (blank for a status it lacks).
const std::vector<std::pair<QString, QString>>& estadoList();
QString estadoText(int status);

// The first folder type of CARPTI, in code order, of a family: read with the
// statement named `statement`, the cancel check offered between rows. Blank
// when there is none or the clerk cancelled.
QString firstTypeOfFamily(data::Database& db, const QString& statement, const QString& prefix);

// Whether CARPTI holds the folder type (of the session's database).
bool folderTypeExists(const QString& type);

}  // namespace vuk::folders

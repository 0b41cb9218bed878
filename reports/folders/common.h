#pragma once
// What the folder reports share: the types a report selects, the bounds of a
// period, the folder columns every listing shows and the rate of a day.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "framework/core/registry.h"
#include "framework/output/report.h"
#include "values/utf8.h"
#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::folderreports {

// What a report cell shows empty, whatever its mask.
inline Value blank() {
    return Value(Text(1));
}

// The runs of a report's statement, one per folder type, each the type and
// then `rest`. A type given is read alone, of whatever family; a blank type
// stands for every type the folders hold from "CE  " to "CEZZ" and from
// "CI  " to "CIZZ" (or the imports alone), each found by one seek on the
// key, so that every run reads one type through its (type, day) index.
enum class Blank { ImportAndExport, Import, Export };
using Runs = std::vector<std::vector<Value>>;
Runs typeRuns(const QString& type, Blank blank, std::vector<Value> rest = {});
// The condition a run's type fills, on the alias's [CarpTipo].
QString typeCondition(const QString& alias);
// "Tipo: CI01", or the families a blank type stands for.
QString typeLine(const QString& type, Blank blank = Blank::ImportAndExport);

// An end of a period: an empty one is no bound.
Date upperBound(const Date& d);
// "01/03/2026 - 30/06/2026", an empty date shown as such.
QString periodText(const Date& from, const Date& to);

// The columns of a folder every listing reads, first in its statement, and
// their names: type, number, description, status, start, shipment and
// closing dates, the linked document, the depot, the supplier's and the
// customer's names.
QString folderColumns(const QString& alias);
QString folderJoins(const QString& alias);
inline constexpr int kFolderColumns = 13;
enum FolderCol {
    FTipo,
    FNro,
    FDes,
    FStat,
    FFch1,
    FFch2,
    FFchCie,
    FDTipo,
    FDNro,
    FDCuent,
    FDepo,
    FAcreed,
    FDeudor
};

// The status as its family words it, the linked document "PEDI 15", the
// name of its supplier (import) or customer (any other).
QString statusOf(const report::Row& r);
QString linkedOf(const report::Row& r);
QString linkedNameOf(const report::Row& r);
bool isImport(const QString& type);
bool isExport(const QString& type);

// The folder's columns on a report: type, number, description, then those
// named among "estado", "inicio", "embarque", "cierre", "documento",
// "deposito" (with "embarque-exp" the shipment of an export folder only,
// "contar" a count of the folders);
// hidden ones for a group's heading.
void folderReportColumns(Report& r, const QStringList& which, bool hidden = false);

// The pesos one unit of a currency is worth on a day: 1 for pesos, else
// the latest rate on or before it; nothing when there is none.
std::optional<Num> pesosRate(data::Database& db, int currency, const Date& day);

// A document's lines as the reports show them: product, its description,
// quantity, price and amount before VAT.
struct DocLine {
    Num prod = Num::fromRaw(0, 0);
    QString desc;
    Num qty = Num::fromRaw(0, 4);
    Num price = Num::fromRaw(0, 5);
    Num amount = Num::fromRaw(0, 2);
};
std::vector<DocLine> salesLines(data::Database& db, const QString& tip, int nro);
std::vector<DocLine> purchaseLines(data::Database& db, const QString& tip, int nro, int supplier);

// A document of a folder: type, number, date, the customer's or supplier's
// name, currency, total and pending.
struct FolderDoc {
    QString tip;
    int64_t nro = 0;
    Date day;
    QString name;
    int currency = 0;
    Num total = Num::fromRaw(0, 2);
    Num pending = Num::fromRaw(0, 2);
    int supplier = 0;
};
// The folder's sales documents issued on or before `upTo`: those DOCCAR
// gives it and, for an export folder with `affecting`, those affecting its
// order; each once, by date, type and number. The folder is a row of
// folderColumns().
std::vector<FolderDoc> folderSales(data::Database& db, const report::Row& folder, const Date& upTo,
                                   bool affecting = true);
// Its purchase documents (CDOCUM carrying its key), by date, type and number.
std::vector<FolderDoc> folderPurchases(data::Database& db, const report::Row& folder);

// The report's rows read from a named statement in blocks of 100, each row
// expanded into the rows the report shows (the folder, then what goes under
// it), so only one folder's rows are held at a time.
using Expand = std::function<void(const report::Row& read, std::vector<report::Row>& shown)>;
// Without `expand` each row is shown as read.
void streamRows(Report& r, const QString& name, const QString& sql, Runs runs, Expand expand = {},
                QStringList names = {});

// Each row of a named statement, read in blocks of 100 (a pass before the
// report's own).
void eachRow(const QString& name, const QString& sql, const Runs& runs,
             const std::function<void(const report::Row&)>& fn);

// Reads a report program's trailing arguments; false (with the error shown)
// when they give nothing to do.
bool outputOf(const Args& a, TailForm form, Output* out);

}  // namespace vuk::folderreports

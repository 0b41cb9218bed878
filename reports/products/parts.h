#pragma once
// What the reports by product and customer share: the rows of one
// statement streamed into a report, consecutive rows of one key folded into
// one, and the statement over the period's counted document lines.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/database.h"
#include "framework/output/report.h"
#include "reports/sales/parts.h"

namespace vuk::reports::products {

void registerLineReports();
void registerDocumentReports();
void registerVisits();
void registerDialogs();

// One statement's rows, each made by `make` from the statement. With a key,
// consecutive rows equal on its positions fold into the first, the `summed`
// positions added: the statement orders by the key, so a report of totals
// streams like one of detail.
struct Stream {
    QString name, sql;
    std::vector<Value> params;
    std::function<void(data::Statement&, report::Row&)> make;
    std::vector<size_t> key;
    std::vector<size_t> summed;
};
void streamInto(Report& r, Stream s);

// The counted lines of a period (sales/figures.h), with their document,
// customer and product. The statement's columns, by position: see Line.
struct LineQuery {
    Date from, to;
    int moneda = 0;  // 0: every currency
    int famFrom = 0, famTo = 999, sfamFrom = 0, sfamTo = 999;
    int cliFrom = 0, cliTo = 999999;
    std::optional<std::pair<int, int>> departments, qualifications, branches;
    std::optional<std::pair<Num, Num>> products;
    bool names = false;  // the family's and sub-family's descriptions, the qualification's
    QString order;       // ORDER BY, without the currency that comes first when moneda is 0
};
enum Line : int {
    kMoneda,
    kFecha,
    kTip,
    kNro,
    kDeudor,
    kNombre,
    kProd,
    kDesProd,
    kFam,
    kSFam,
    kCantid,
    kPrecio,
    kNeto,
    kSigno,
    kHabi,
    kSucu,
    kDesFam,   // with names
    kDesSFam,  // with names
    kDesHabi,  // with names
};
Stream lineStream(const QString& name, const LineQuery& q);
// The line's quantity and net with the document's sign.
Num signedQuantity(data::Statement& st);
Num signedNet(data::Statement& st);

// A report's currency: the one given, or each in a group of its own (the
// row's column `column`).
void currencyParam(Report& r, int moneda, int column = 0);

QString customerLabel(const report::Row& v, int code, int name);

}  // namespace vuk::reports::products

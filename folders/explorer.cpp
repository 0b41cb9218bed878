// The folder explorer pexpcarp and the reports of the folder families
// (wcimpreportes, wrordp, wcarpdaot, wcccareportes, wbalcarp): a folder's
// linked document and the purchase documents that carry its key, read-only,
// and the same with the folder's foreseen expenses on paper.

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "data/database.h"
#include "folders/console.h"
#include "folders/families.h"
#include "folders/folder.h"
#include "folders/parts.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

// One document of a folder, as documents() builds it for both the explorer grid and the printed
// report. Only the linked document has rel filled, so rel is also the mark by which folderReport()
// tells it from the purchase documents. When the linked key has no row in CDOCUM only rel, tip,
// nro and acreed are set, and the rest keeps these defaults: total 0.00, an empty date, status 0.
struct DocRow {
    QString rel;  // "Vinculado" for the linked document
    QString tip;
    int nro = 0;
    int acreed = 0;
    QString nombre;
    Date fecha;
    QString moneda;  // the currency's symbol
    Num total = Num::fromRaw(0, 2);
    int stat = 0;
};

// docRow() reads these eight columns by position, so a column added or moved here must be matched
// there. The text stops before the WHERE and ends in a space, because each query in documents()
// appends its own condition. The left joins with coalesce keep a document whose supplier or
// currency has no row, giving an empty text in place of a null.
const char* kDocColumns =
    "SELECT T1.[CDocuTip], T1.[CDocuNro], T1.[Nro_acreed], coalesce(T2.[Nom_acreed], '') AS "
    "[Nom_acreed], T1.[CDocuFchEm], coalesce(T3.[Simbolo_mo], '') AS [Simbolo_mo], "
    "T1.[CDocuTotal], T1.[CDocuStatu] FROM [CDOCUM] T1 WITH (NOLOCK) LEFT JOIN [ACREED] T2 WITH "
    "(NOLOCK) ON T2.[Nro_acreed] = T1.[Nro_acreed] LEFT JOIN [MONEDA] T3 WITH (NOLOCK) ON "
    "T3.[Cod_moneda] = T1.[CDocuMoned] ";

// Turns the row the statement stands on into a DocRow; fetching and closing stay with the caller.
// It leaves rel empty, so documents() has to mark the linked document itself.
DocRow docRow(const data::Statement& st) {
    DocRow r;
    r.tip = st.str(0);
    r.nro = int(st.integer(1));
    r.acreed = int(st.integer(2));
    r.nombre = st.str(3);
    r.fecha = st.date(4);
    r.moneda = st.str(5);
    r.total = st.num(6, 2);
    r.stat = int(st.integer(7));
    return r;
}

// The folder's linked document first, then every purchase document that
// carries its key, in date order.
std::vector<DocRow> documents(data::Database& db, const Folder& f) {
    std::vector<DocRow> out;
    // Keys already listed, as type, number and supplier. The linked document may also carry the
    // folder's key, and the second query would then list it again.
    std::set<std::tuple<QString, int, int>> seen;
    // Number 0 means that the folder has no linked document, and the list then starts with the
    // purchase documents.
    if (f.dNro != 0) {
        auto& st = db.prepare(
            QStringLiteral("folders_linked_doc"),
            u(kDocColumns) + QStringLiteral("WHERE (T1.[CDocuTip] = ?) AND (T1.[CDocuNro] = "
                                            "?) AND (T1.[Nro_acreed] = ?) "));
        st.bind(0, Value(Text(7, f.dTipo))).bind(1, Value(f.dNro)).bind(2, Value(f.dCuent));
        DocRow r;
        if (st.fetchFirst() == data::kRow) {
            r = docRow(st);
        } else {
            // A document of another table (an export folder's order): its key alone.
            r.tip = f.dTipo;
            r.nro = f.dNro;
            r.acreed = f.dCuent;
        }
        st.close();
        r.rel = QStringLiteral("Vinculado");
        // The key is taken from r, so when the row was found it has the form that docRow() gives
        // the same document in the loop below, and the two compare equal.
        seen.insert({r.tip, r.nro, r.acreed});
        out.push_back(r);
    }
    auto& st = db.prepare(
        QStringLiteral("folders_documents_all"),
        u(kDocColumns) + QStringLiteral("WHERE (T1.[CarpTipo] = ?) AND (T1.[CarpNro] = ?) "
                                        "ORDER BY T1.[CDocuFchEm], T1.[CDocuTip], "
                                        "T1.[CDocuNro] "));
    st.bind(0, Value(Text(4, f.tipo))).bind(1, Value(f.nro));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        DocRow d = docRow(st);
        // If the linked document is number 120 of supplier 45 and also carries the folder's key,
        // it was pushed above with its mark and is skipped here. A document 120 of the same type
        // from supplier 46 differs in the third part and is kept.
        if (seen.count({d.tip, d.nro, d.acreed})) continue;
        out.push_back(d);
    }
    st.close();
    return out;
}

// ---------------------------------------------------------------- pexpcarp

void registerPexpcarp() {
    // The list has no statement of its own: the load handler fills it from documents(), writing
    // each column by the name declared here. A column renamed here must be renamed in the handler
    // too.
    ListDef d("pexpcarp", "PExpCarp", "Explorar Carpeta", 263302);
    oneFolderList(d);
    d.filter("FDes", txt(30), chars(30), u("Descripción")).readOnly();
    d.fillFromList();
    d.column(" ", "Rel", txt(9), chars(9));
    d.column(" Tipo ", "CDocuTip", txt(7), chars(7));
    d.column(u(" Número "), "CDocuNro", num(), Mask("9999999"));
    d.column(" Proveedor ", "Nro_acreed", num(), Mask("999,999"));
    d.column(" Nombre ", "Nom_acreed", txt(30), chars(30));
    d.column(" Fecha ", "CDocuFchEm", date(), Mask("99/99/9999"));
    d.column(" Mon ", "Simbolo_mo", txt(5), chars(5));
    d.column(" Total ", "CDocuTotal", num(2), Mask("-999999999.99"));
    d.column(" Stat ", "CDocuStatu", num(), Mask("-9"));
    // The folder is read again on each load, so the description and the linked document are those
    // stored at that moment. The handler returns 1 when it has ended by itself, with or without
    // rows, and 2 when append() stopped it.
    d.onLoad([](ListScreen& s) {
        if (!Context::instance().hasDb()) return 1;
        Folder f;
        const int r = read(db(), s[QStringLiteral("FTipo")].text().padded(),
                           int(s[QStringLiteral("FNro")].toInt()), false, &f);
        if (r != data::kRow) {
            if (r == data::kNoMoreRows) s.error(u(kFolderGone));
            return 1;
        }
        // Set before the loop, so a folder without documents still shows its description.
        s[QStringLiteral("FDes")] = Value(Text(30, f.des));
        for (const DocRow& row : documents(db(), f)) {
            // All nine columns are written for each row, the empty ones too, so that no row
            // depends on what the one before it left in the fields. Rel above all must be cleared
            // after the linked document.
            s[QStringLiteral("Rel")] = Value(Text(9, row.rel));
            s[QStringLiteral("CDocuTip")] = Value(Text(7, row.tip));
            s[QStringLiteral("CDocuNro")] = Value(row.nro);
            s[QStringLiteral("Nro_acreed")] = Value(row.acreed);
            s[QStringLiteral("Nom_acreed")] = Value(Text(30, row.nombre));
            s[QStringLiteral("CDocuFchEm")] = Value(row.fecha);
            s[QStringLiteral("Simbolo_mo")] = Value(Text(5, row.moneda));
            s[QStringLiteral("CDocuTotal")] = Value(row.total);
            s[QStringLiteral("CDocuStatu")] = Value(row.stat);
            // A 2 from append() ends the loop at once and is handed on as the handler's own
            // result; the remaining documents are not offered.
            if (s.append() == 2) return 2;
        }
        return 1;
    });
    d.noEnter();
    registerList(d);
}

// ---------------------------------------------------------------- the reports

struct Item {
    // The order of the members matters: expenseItems() fills them with a brace list of code,
    // description, currency and amount.
    int cod = 0;
    QString desc;
    QString moneda;
    Num importe = Num::fromRaw(0, 2);
};

// Reads the first four columns of expenseItemsStatement() by position; the fifth, CRubSis, serves
// only to order the rows. The type is bound before the number, as the statement's placeholders
// stand.
std::vector<Item> expenseItems(data::Database& db, const Folder& f) {
    auto& st = db.prepare(QStringLiteral("folders_report_items"), expenseItemsStatement());
    st.bind(0, Value(Text(4, f.tipo))).bind(1, Value(f.nro));
    std::vector<Item> out;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        out.push_back({int(st.integer(0)), st.str(1), st.str(2), st.num(3, 2)});
    st.close();
    return out;
}

// Gives the first column of the first row as text, or an empty string when there is none. The sql
// must have a single placeholder, which takes the key.
QString lookupName(data::Database& db, const char* name, const char* sql, const Value& key) {
    auto& st = db.prepare(QString::fromLatin1(name), u(sql));
    st.bind(0, key);
    const QString out = st.fetchFirst() == data::kRow ? st.str(0) : QString();
    st.close();
    return out;
}

// A folder on paper: its heading as its family has it, the linked document,
// then the purchase documents that carry its key and its foreseen expenses,
// each totalled by currency.
Report folderReport(data::Database& db, const Folder& f, const QString& title) {
    Report r(title + QLatin1Char(' ') + name(f.tipo, f.nro));
    // The family decides three parts of the heading: the depot appears only for Import, the
    // imputation only for families other than Import and Export, and the linked document is
    // labelled as a purchase order, with its supplier, for Import.
    const FolderKind kind = kindOf(f.tipo);
    r.param(u("Descripción"), f.des)
        .param(QStringLiteral("Estado"),
               QStringLiteral("%1 %2").arg(f.stat).arg(statusTextOf(f.tipo, f.stat)).trimmed());
    if (kind == FolderKind::Import) {
        // Depot 0 is not looked up. The trim below drops the space left by a missing name, so
        // depot 3 without a row prints as "3".
        const QString depot = f.depo == 0 ? QString()
                                          : lookupName(db, "folders_report_depot",
                                                       "SELECT [Des_deposi] FROM [DEPOSI] WITH "
                                                       "(NOLOCK) WHERE ([Cod_deposi] = ?) ",
                                                       Value(f.depo));
        r.param(u("Depósito"), QStringLiteral("%1 %2").arg(f.depo).arg(depot).trimmed());
    }
    r.param(QStringLiteral("Inicio"), formatDate(f.fch1));
    if (!f.fchCie.isEmpty()) r.param(QStringLiteral("Cerrada el"), formatDate(f.fchCie));
    if (kind != FolderKind::Import && kind != FolderKind::Export)
        r.param(u("Imputación"), Mask(QStringLiteral("9999.99")).format(Value(f.imputa)).trimmed());
    // The linked order heads the report; the documents under it follow.
    std::vector<DocRow> docs = documents(db, f);
    // documents() puts the linked document first, so testing the front is enough. The test of rel
    // is still needed, because without a linked document the front is an ordinary purchase
    // document that belongs in the rows.
    if (!docs.empty() && docs.front().rel == QLatin1String("Vinculado")) {
        const DocRow& o = docs.front();
        QString order = QStringLiteral("%1 %2").arg(o.tip).arg(o.nro);
        // An empty date marks a document known by its key alone, for which a date and an amount of
        // 0.00 would mislead; the heading then has only type and number, such as "PEDI 120".
        if (!o.fecha.isEmpty())
            order +=
                QStringLiteral(" del %1, %2 %3")
                    .arg(formatDate(o.fecha), o.moneda,
                         Mask(QStringLiteral("-99999999999.99")).format(Value(o.total)).trimmed());
        r.param(kind == FolderKind::Import ? QStringLiteral("Orden de Compra")
                                           : QStringLiteral("Documento Vinculado"),
                order);
        if (kind == FolderKind::Import)
            r.param(QStringLiteral("Proveedor"),
                    QStringLiteral("%1 %2").arg(o.acreed).arg(o.nombre).trimmed());
        // The linked document is already in the heading, so it leaves the rows and its amount
        // stays out of the totals. The erase has to come after the last use of o, which refers to
        // this very element.
        docs.erase(docs.begin());
    }
    // The totals are grouped by section and currency, so rows of one currency must stand together.
    // Documents in the order USD, $, USD become $, USD, USD, giving two groups. The sort is
    // stable, so the date order from documents() holds inside each currency.
    std::stable_sort(docs.begin(), docs.end(),
                     [](const DocRow& a, const DocRow& b) { return a.moneda < b.moneda; });
    std::vector<Item> items = expenseItems(db, f);
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.moneda < b.moneda; });
    // Each row has seven cells in the order of the names given to rows() below, and both loops
    // must fill them alike. All documents go in before the first expense, which keeps each section
    // in one block.
    std::vector<report::Row> rows;
    for (const DocRow& d : docs)
        rows.push_back({Value(u("Documentos de compra")), Value(Text(7, d.tip)), Value(d.nro),
                        Value(Text(30, d.nombre)), Value(d.fecha), Value(Text(5, d.moneda)),
                        Value(d.total)});
    for (const Item& i : items)
        rows.push_back({Value(u("Gastos previstos")), Value(Text(7, u("Gasto"))), Value(i.cod),
                        Value(Text(30, i.desc)), Value(Date()), Value(Text(5, i.moneda)),
                        Value(i.importe)});
    // The last argument of each column is the index of its cell in the row, so Total, 14 wide,
    // reads cell 6. The section is hidden as a column but has to stay in the row, since the
    // grouping and its texts use cell 0.
    r.rows(std::move(rows), {"Seccion", "Tipo", "Numero", "Nombre", "Fecha", "Moneda", "Total"})
        .column(u("Sección"), 20, QString(), 0)
        .hidden()
        .column(QStringLiteral("Tipo"), 7, QString(), 1)
        .column(u("Número"), 9, QStringLiteral("999999999"), 2)
        .column(QStringLiteral("Nombre"), 30, QString(), 3)
        .column(QStringLiteral("Fecha"), 10, QStringLiteral("99/99/9999"), 4)
        .column(QStringLiteral("Mon"), 5, QString(), 5)
        .column(QStringLiteral("Total"), 14, QStringLiteral("-99999999999.99"), 6)
        .sum()
        // Totals by currency: amounts of two currencies never add up.
        .group(
            {0, 5},
            [](const report::Row& v) {
                // The group's heading reads "Gastos previstos en USD", or just the section's name
                // when the rows have no currency.
                const QString money = v[5].str();
                return money.isEmpty() ? v[0].str()
                                       : QStringLiteral("%1 en %2").arg(v[0].str(), money);
            },
            [](const report::Row& v) {
                // The trim removes the space that an empty currency leaves at the end of the
                // total's label.
                return QStringLiteral("Total %1 %2").arg(v[0].str(), v[5].str()).trimmed();
            })
        .noGrandTotal();
    return r;
}

// The report programs of the folder families, each (type, number) but
// wrordp (number; its type is "ORDP"): the folder to the destination wmedio
// gives. A number 0 names no folder; a folder gone is said so.
struct ReportProgram {
    // Serves twice: as the name the program is registered under and as the key for its kept
    // destination. Two entries must therefore not share it.
    const char* program;
    const char* display;
    const char* title;
    const char* fixedType;  // nullptr: the first argument is the type
};

// registerExplorer() stores references to these elements in the registered programs, so the table
// must last as long as they do. A further report with the same arguments needs just one more entry
// here.
const ReportProgram kReports[] = {
    {"wcimpreportes", "WCImpReportes", "Carpeta de Importación", nullptr},
    {"wrordp", "WROrdP", "Carpeta", "ORDP"},
    {"wcarpdaot", "WCarpDaOT", "Carpeta", nullptr},
    {"wcccareportes", "WCCCaReportes", "Carpeta", nullptr},
    {"wbalcarp", "WBalCarp", "Centro de Costo", nullptr},
};

}  // namespace

// Loads the folder into *f and returns true, or shows one message and returns false, so a caller
// only has to stop. Number 0 is refused before the database is touched, and a missing folder is
// told apart from a failed read, which shows the database's own error.
bool reportedFolder(const QString& tipo, int nro, Folder* f) {
    if (nro == 0) {
        services().error(u(kNoFolder));
        return false;
    }
    const int r = read(db(), tipo, nro, false, f);
    if (r == data::kRow) return true;
    services().error(r == data::kNoMoreRows ? u(kFolderGone) : db().lastError());
    return false;
}

namespace {

void issueFolderReport(const ReportProgram& p, Args& a) {
    if (!Context::instance().hasDb()) return;
    // Position of the number among the arguments. wrordp called with (25) takes its type from the
    // table and 25 from place 0; wbalcarp called with a type and 25 takes the number from place 1.
    // A missing number counts as 0, which reportedFolder() refuses.
    const size_t at = p.fixedType ? 0 : 1;
    const QString tipo =
        p.fixedType ? QString::fromLatin1(p.fixedType) : (a.empty() ? QString() : a[0].str());
    Folder f;
    if (!reportedFolder(tipo, a.size() > at ? int(a[at].toInt()) : 0, &f)) return;
    // Each program keeps its own destination and file between runs.
    const QString title = u(p.title);
    // The report is built only when the lambda is called, so the documents and expenses are read
    // then, while the folder is the one read above. The lambda holds f and title by reference and
    // must therefore run before this function returns.
    issueReport(title, true, keptChoice(p.program),
                [&f, &title] { return folderReport(db(), f, title); });
}

}  // namespace

// The placeholders are the folder's type and then its number. The left joins keep an expense whose
// code or currency has no row, with empty texts. Readers take the columns by position, so new ones
// belong at the end.
QString expenseItemsStatement() {
    return QStringLiteral(
        "SELECT T1.[CRubCod], coalesce(T2.[CRubDesc], '') AS [CRubDesc], "
        "coalesce(T3.[Simbolo_mo], '') AS [Simbolo_mo], T1.[CRubImpo], T1.[CRubSis] FROM "
        "[CARRUB] T1 WITH (NOLOCK) LEFT JOIN [PRRUBR] T2 WITH (NOLOCK) ON T2.[CRubCod] = "
        "T1.[CRubCod] LEFT JOIN [MONEDA] T3 WITH (NOLOCK) ON T3.[Cod_moneda] = T1.[CRubMone] "
        "WHERE (T1.[CarpTipo] = ?) AND (T1.[CarpNro] = ?) ORDER BY T1.[CRubSis], T1.[CRubCod] ");
}

void registerExplorer() {
    registerPexpcarp();
    // p must stay a reference: the lambda captures it by reference, and so refers to the element
    // of kReports. With a copy as loop variable, each program would hold a reference to something
    // gone after its turn of the loop.
    for (const ReportProgram& p : kReports)
        Registry::instance().add(
            QString::fromLatin1(p.program), [&p](Args& a) { issueFolderReport(p, a); },
            QString::fromLatin1(p.display));
}

}  // namespace vuk::folders

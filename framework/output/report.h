#pragma once
// The report engine. A report is declared in a few lines (title, header
// parameters, rows, columns, groups, totals) and one declaration renders to
// every destination: the preview, a printer, XLSX, CSV, TXT, RTF and PDF
// files, and an XLSX opened in the desktop's spreadsheet program.
//
//   void rlocali(Args& a) {  // departments from, to, then file, format, destination
//       Report r("Localidades");
//       r.param("Departamentos", QString("%1 a %2").arg(a[0].toInt()).arg(a[1].toInt()))
//           .query("rlocali.rows",
//                  "SELECT d.DptoCod, d.DptoNom, l.LocCod, l.LocNom, l.LocHab"
//                  " FROM LOCALI l WITH (NOLOCK) JOIN DEPART d ON d.DptoCod = l.DptoCod"
//                  " WHERE l.DptoCod BETWEEN ? AND ? ORDER BY l.DptoCod, l.LocCod",
//                  {a[0], a[1]})
//           .column("Dpto", 3, "999", "DptoCod").hidden()
//           .column("Departamento", 20, "", "DptoNom").hidden()
//           .column("Código", 6, "999", "LocCod")
//           .column("Localidad", 30, "", "LocNom")
//           .column("Habitantes", 11, "999,999,999", "LocHab").sum()
//           .group({0, 1});
//       r.run(outputFromArgs(a, TailForm::FileFormatDest));
//   }
//
// Rows are streamed: XLSX, CSV, TXT and RTF hold one row at a time. The
// paginated outputs (preview, printer, PDF) read the rows twice when the page
// footer says "Página N de M": once to count the pages, once to draw them.
// Every pass reads the same rows, whichever output of the preview makes it
// and however many there are (report_rows.h).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/output/output.h"
#include "values/mask.h"
#include "values/values.h"

class QPrinter;
class QPagedPaintDevice;

namespace vuk {

namespace report {

class Spool;

// A row as it comes from the statement (or from the caller), by position.
using Row = std::vector<Value>;
using Getter = std::function<Value(const Row& row)>;
// Group texts are given the report columns' values of the group's first row,
// by column position (hidden columns included).
using Label = std::function<QString(const Row& values)>;

enum class Align { Auto, Left, Right, Center };  // Auto: numbers right, the rest left
enum class Total { None, Sum, Count };
enum class Orientation { Auto, Portrait, Landscape };  // Auto: landscape past 100 characters

struct Column {
    QString heading;
    int width = 10;  // characters
    Mask mask;       // empty: the value's own form
    Align align = Align::Auto;
    Total total = Total::None;
    bool hidden = false;  // for groups and labels only; never printed
    bool wrap = false;    // a longer text goes on over the next lines of its row
    int source = -1;      // position in the row
    QString sourceName;   // or the statement column of this name
    Getter get;           // or computed from the row
};

struct Group {
    std::vector<int> by;  // report column positions
    Label header;         // default: "Heading: value" of each column
    Label footer;         // default: "Total " and the header's text
    bool newPage = false;
    bool subtotal = true;  // false: the group heads its rows and totals nothing
};

struct Outcome {
    bool ok = false;
    bool cancelled = false;
    QString path;  // the file written (file destinations and Excel)
    int64_t rows = 0;
    int pages = 0;  // paginated outputs
    QString error;  // also shown in the error window
};

}  // namespace report

class Report {
  public:
    explicit Report(QString title);

    const QString& title() const { return title_; }

    // The page header: one line per parameter, under the title.
    Report& param(const QString& label, const QString& value);
    Report& param(const QString& line);
    Report& company(const QString& name);  // default: the session's company
    Report& footer(const QString& text);   // left of the page footer
    Report& orientation(report::Orientation o);
    // "Página N de M" (two passes over the rows) or "Página N" (one pass).
    // Rows streamed by the caller without a rewind always give "Página N".
    Report& pageOfTotal(bool on);

    // Rows: a named statement with its parameters, read in blocks through the
    // session's database; or rows the caller supplies (list-filled reports),
    // named for columns by name; or streamed by a function that answers false
    // at the end, started again by `rewind` before every pass. A stream with
    // no rewind is read once: what it gives is kept in a temporary file for
    // the passes after the first.
    Report& query(const QString& name, const QString& sql, std::vector<Value> params = {});
    // The same statement run once per parameter list (none: no rows), its
    // rows in the lists' order: a range read one key at a time through an
    // index that a range cannot seek.
    Report& queryRuns(const QString& name, const QString& sql,
                      std::vector<std::vector<Value>> runs);
    Report& rows(std::vector<report::Row> rows, QStringList names = {});
    Report& rows(std::function<bool(report::Row&)> next, std::function<void()> rewind = {},
                 QStringList names = {});
    // Runs before each pass over the rows: getters that keep state (a running
    // balance) start again here.
    Report& onStart(std::function<void()> fn);

    // Columns, in order: the value at a row position, in the statement column
    // of that name, or computed by a getter. The modifiers act on the last one.
    Report& column(const QString& heading, int width, const QString& mask, int source);
    Report& column(const QString& heading, int width, const QString& mask, const QString& name);
    Report& column(const QString& heading, int width, const QString& mask, report::Getter get);
    Report& column(const QString& heading, int width, const QString& mask, const char* name) {
        return column(heading, width, mask, QString::fromUtf8(name));
    }
    Report& sum();
    Report& count();
    Report& align(report::Align a);
    Report& hidden();
    // In the preview, printer, PDF and TXT a text longer than its column
    // goes on over the next lines of its row, broken between words; the
    // other files hold it whole in one cell.
    Report& wrap();

    // A group level, outermost first, with a header line and a subtotal line.
    Report& group(std::vector<int> columns, report::Label header = {}, report::Label footer = {});
    Report& newPage();  // the last group starts each on a new page
    // The last group heads its rows with no subtotal line: the amounts under
    // it do not add up (several currencies), only those of inner groups do.
    Report& headerOnly();
    Report& grandTotal(const QString& label);  // default "Total General"
    Report& noGrandTotal();
    // "Transporte" at the foot of a page and "Viene de" at the head of the
    // next, with the totals so far. On by default when a column totals.
    Report& carry(bool on);

    // Renders to a destination. Failures are shown in the error window; a
    // cancelled file export leaves no file behind.
    report::Outcome run(const Output& out) const;

    // The paginated text, page by page, as printed with `linesPerPage` lines
    // a page (tests of report programs read it).
    std::vector<QStringList> pageTexts(int linesPerPage) const;

    // The declaration, as the writers read it.
    const std::vector<report::Column>& columns() const { return cols_; }
    const std::vector<report::Group>& groups() const { return groups_; }
    const QStringList& params() const { return params_; }
    const QString& footerText() const { return footer_; }
    report::Orientation pageOrientation() const { return orient_; }
    bool grandTotalShown() const;
    const QString& grandTotalLabel() const { return grandLabel_; }
    bool carried() const;
    bool hasTotals() const;

    // Where the rows come from (the engine reads it).
    struct Source {
        enum class Kind { None, Query, List, Stream } kind = Kind::None;
        QString name, sql;
        std::vector<std::vector<Value>> runs;  // a query's parameters, one list a run
        std::shared_ptr<const std::vector<report::Row>> list;
        std::function<bool(report::Row&)> next;
        std::function<void()> rewind;
        std::shared_ptr<report::Spool> spool;  // a stream without a rewind
        QStringList names;
    };

  private:
    friend class ReportEngine;
    QString title_;
    QStringList params_;
    QString company_;
    bool companySet_ = false;
    QString footer_;
    report::Orientation orient_ = report::Orientation::Auto;
    bool pageOfTotal_ = true;
    Source src_;
    std::vector<std::function<void()>> onStart_;
    std::vector<report::Column> cols_;
    std::vector<report::Group> groups_;
    QString grandLabel_ = QStringLiteral("Total General");
    bool grandShown_ = true;
    int carry_ = -1;  // -1: when a column totals
};

// What the preview window offers, handed to the test hook in its place.
class Preview {
  public:
    explicit Preview(const Report& r) : r_(r) {}
    const Report& report() const { return r_; }
    int pageCount() const;  // as a printer page of the preview shows them
    report::Outcome print(const QString& printer = {}) const;  // its Imprimir
    report::Outcome exportTo(const Output& out) const;         // its Exportar

  private:
    const Report& r_;
};

// Tests: the preview hook runs instead of the window; the printer setup is
// applied to every printer before it prints (to print into a PDF file).
void setPreviewHook(std::function<void(Preview&)> hook);
void setPrinterSetup(std::function<void(QPrinter&, const QString& name)> setup);
// Applies that setup, if any: every other printing path calls it too.
void applyPrinterSetup(QPrinter& printer, const QString& name);

}  // namespace vuk

#pragma once
// Printed document forms: a page of blocks placed in millimetres, the way a
// pre-printed invoice is laid out, as opposed to the report engine's flowing
// columns. One declaration renders to the preview, a printer, a PDF file, a
// mail with the PDF attached, or an image.
//
//   docform::Form f;                        // A4 portrait; Form::ticket(80) for a roll
//   f.text(10, 10, 90, 8, "EMPRESA S.A.", {14, true});
//   f.box(110, 10, 90, 20);
//   auto& t = f.table(10, 60, 190, 180)     // rows past 180 mm go on to the next page
//                 .column("Cantidad", 20, docform::Align::Right)
//                 .column("Descripción", 120)
//                 .column("Importe", 50, docform::Align::Right);
//   t.row({"2", "Tornillo", "12,00"});
//   f.text(130, 5, 60, 8, "Total 12,00").after();    // below the table's last row
//   f.text(150, 285, 50, 5, "Página {page} de {pages}");
//   f.qr(170, 250, 30, "https://...");
//   docform::issue(f, "SCR");
//
// Blocks show on every page unless marked `first()` or `last()`; the y of a
// block marked `after()` counts from where the table ends (on the last page,
// or on a page of their own when they do not fit there). On a ticket the page
// is as long as its content. A block's modifiers go on at once: the reference
// lasts only until the next block is added.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "framework/output/output.h"

class QPainter;
class QPagedPaintDevice;

namespace vuk::docform {

enum class Align { Left, Right, Center };

struct Style {
    Style(double points = 9, bool bold_ = false, Align align_ = Align::Left, bool wrap_ = false)
        : size(points), bold(bold_), align(align_), wrap(wrap_) {}
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    bool wrap = false;  // else one line, cut at the block's width
    QString family;     // blank: the form's family
};

// The squares of a QR symbol, row by row, true where dark.
struct QrMatrix {
    int version = 0;  // 0: the text could not be encoded
    int width = 0;    // modules per side
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[size_t(y) * width + x]; }
};
enum class QrLevel { L, M, Q, H };
QrMatrix qrMatrix(const QString& text, QrLevel level = QrLevel::M);

struct Column {
    QString heading;
    double width = 20;  // mm
    Align align = Align::Left;
};

class Table {
  public:
    Table& column(const QString& heading, double width, Align align = Align::Left);
    Table& row(QStringList cells);
    Table& bodyStyle(const Style& s);     // the cells' font (alignment is the column's)
    Table& headingStyle(const Style& s);  // default: the body's, bold
    Table& rowHeight(double mm);          // default: from the body's font size
    Table& ruled(bool on = true);         // a line under the headings and a frame
    // Where the rows go on the pages after the first: default the same area.
    Table& continuation(double y, double height);

    QRectF area;
    double nextY = -1, nextHeight = -1;
    std::vector<Column> columns;
    std::vector<QStringList> rows;
    Style body;
    Style heading{9, true};
    bool headingSet = false;
    double rowH = 0;
    bool rules = true;

    double rowMm() const;
};

enum class Pages { All, First, Last };

struct Block {
    enum class Kind { Text, Box, Line, Image, Qr } kind = Kind::Text;
    QRectF rect;  // mm; for a line, from the top left to the bottom right corner
    QString text;
    Style style;
    double pen = 0.2;  // mm, boxes and lines
    bool fill = false;
    QImage image;
    QrLevel qrLevel = QrLevel::M;
    Pages pages = Pages::All;
    bool follows = false;  // placed below the table's end

    // Modifiers, on the block just added.
    Block& first() {
        pages = Pages::First;
        return *this;
    }
    Block& last() {
        pages = Pages::Last;
        return *this;
    }
    Block& after(bool on = true) {
        follows = on;
        if (on) pages = Pages::Last;
        return *this;
    }
};

class Form {
  public:
    Form();  // A4 portrait
    static Form a4();
    // A roll of the given width; the page is as long as its content.
    static Form ticket(double widthMm);

    Form& title(const QString& t);  // the document name of the printer job and the PDF
    Form& family(const QString& f);
    Form& landscape();

    Block& text(double x, double y, double w, double h, const QString& text,
                const Style& style = {});
    Block& box(double x, double y, double w, double h, double pen = 0.2, bool fill = false);
    Block& line(double x1, double y1, double x2, double y2, double pen = 0.2);
    Block& image(double x, double y, double w, double h, const QImage& img);
    Block& image(double x, double y, double w, double h, const QString& file);
    Block& qr(double x, double y, double size, const QString& text, QrLevel level = QrLevel::M);
    // The one table of the form.
    Table& table(double x, double y, double w, double h);

    const QString& docTitle() const { return title_; }
    const QString& fontFamily() const { return family_; }
    QSizeF pageSize() const { return size_; }  // mm; height 0 on a ticket
    bool isTicket() const { return ticket_; }
    const std::vector<Block>& blocks() const { return blocks_; }
    const Table* tableBlock() const { return hasTable_ ? &table_ : nullptr; }

  private:
    QString title_;
    QString family_ = QStringLiteral("DejaVu Sans");
    QSizeF size_{210, 297};
    bool ticket_ = false;
    std::vector<Block> blocks_;
    Table table_;
    bool hasTable_ = false;
};

// --- The laid-out pages: what is drawn where. Tests read them.

struct Placed {
    enum class Kind { Text, Heading, Cell, Box, Line, Image, Qr } kind = Kind::Text;
    QRectF rect;  // mm
    QString text;
    Style style;
    double pen = 0.2;
    bool fill = false;
    QImage image;
    QrMatrix qr;
};

struct Page {
    QSizeF size;  // mm
    std::vector<Placed> items;
    QStringList texts() const;  // the texts, headings and cells, in order
};

std::vector<Page> layout(const Form& f);

// Draws a laid-out page on a painter whose device is `pageMm` big.
void paint(QPainter& p, const Page& page, const QString& family);

// A page as an image at the given resolution, white behind.
QImage renderPage(const Form& f, int page = 0, int dpi = 150);

struct Outcome {
    bool ok = false;
    int pages = 0;
    QString path;   // the PDF written
    QString error;  // also shown in the error window
};

// Renders onto a paged device (a printer or a PDF writer), page sizes set.
Outcome render(const Form& f, QPagedPaintDevice& dev);
QByteArray pdf(const Form& f, QString* error = nullptr);
Outcome writePdf(const Form& f, const QString& path);

// To a destination: "SCR" the preview, "PRN" a printer by name (blank: the
// default; one not installed gives way to the default with a message), a PDF
// file (Output::toFile, any format is written as PDF), "SND" the PDF mailed to
// out.mailTo. Failures are shown in the error window.
Outcome issue(const Form& f, const Output& out);
Outcome issue(const Form& f, const QString& code);

// Tests: the preview hook runs instead of the preview window. Printers take
// the report engine's printer setup (setPrinterSetup in framework/report.h).
void setPreviewHook(std::function<void(const Form&)> hook);

}  // namespace vuk::docform

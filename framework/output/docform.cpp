#include "framework/output/docform.h"

#include <qrencode.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "framework/core/services.h"
#include "framework/output/mail.h"
#include "framework/output/preview.h"
#include "framework/output/report.h"
#include "framework/output/safe_file.h"

namespace vuk::docform {

namespace {

constexpr double kPtToMm = 25.4 / 72.0;
constexpr double kCellPad = 1.0;     // mm either side of a cell's text
constexpr double kTicketFoot = 5.0;  // mm of roll left below a ticket's content
constexpr double kPageFoot = 10.0;   // mm an A4 page keeps free below what follows the table
constexpr double kMinTicket = 40.0;  // mm: the shortest ticket

std::function<void(const Form&)>& previewHook() {
    static std::function<void(const Form&)> h;
    return h;
}

QFont fontOf(const Style& s, const QString& family) {
    QFont f(s.family.isEmpty() ? family : s.family);
    f.setPointSizeF(s.size);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    return f;
}

Qt::Alignment qtAlign(Align a) {
    switch (a) {
        case Align::Right:
            return Qt::AlignRight;
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

QString withPages(QString text, int page, int pages) {
    if (!text.contains(QLatin1Char('{'))) return text;
    text.replace(QLatin1String("{page}"), QString::number(page));
    text.replace(QLatin1String("{pages}"), QString::number(pages));
    return text;
}

Placed placedOf(const Block& b, double dy) {
    Placed p;
    switch (b.kind) {
        case Block::Kind::Text:
            p.kind = Placed::Kind::Text;
            break;
        case Block::Kind::Box:
            p.kind = Placed::Kind::Box;
            break;
        case Block::Kind::Line:
            p.kind = Placed::Kind::Line;
            break;
        case Block::Kind::Image:
            p.kind = Placed::Kind::Image;
            break;
        case Block::Kind::Qr:
            p.kind = Placed::Kind::Qr;
            break;
    }
    p.rect = b.rect.translated(0, dy);
    p.text = b.text;
    p.style = b.style;
    p.pen = b.pen;
    p.fill = b.fill;
    p.image = b.image;
    if (b.kind == Block::Kind::Qr) p.qr = qrMatrix(b.text, b.qrLevel);
    return p;
}

// The table's headings and rows [from, to) from the top y; the y where they end.
double placeRows(const Table& t, double top, size_t from, size_t to, Page& page) {
    const double h = t.rowMm();
    const double x0 = t.area.x();
    if (t.rules) {
        Placed head;
        head.kind = Placed::Kind::Box;
        head.rect = QRectF(x0, top, t.area.width(), h);
        head.fill = true;
        head.pen = 0.2;
        page.items.push_back(head);
    }
    double x = x0;
    Style hs = t.heading;
    if (!t.headingSet) {
        hs = t.body;
        hs.bold = true;
    }
    for (const Column& c : t.columns) {
        Placed p;
        p.kind = Placed::Kind::Heading;
        p.rect = QRectF(x, top, c.width, h);
        p.text = c.heading;
        p.style = hs;
        p.style.align = c.align;
        page.items.push_back(p);
        x += c.width;
    }
    double y = top + h;
    for (size_t r = from; r < to; ++r) {
        x = x0;
        const QStringList& cells = t.rows[r];
        for (size_t c = 0; c < t.columns.size(); ++c) {
            Placed p;
            p.kind = Placed::Kind::Cell;
            p.rect = QRectF(x, y, t.columns[c].width, h);
            p.text = c < size_t(cells.size()) ? cells[qsizetype(c)] : QString();
            p.style = t.body;
            p.style.align = t.columns[c].align;
            p.style.wrap = false;
            page.items.push_back(p);
            x += t.columns[c].width;
        }
        y += h;
    }
    return y;
}

void paintQr(QPainter& p, const QRectF& r, const QrMatrix& m) {
    if (m.width <= 0) return;
    const double side = std::min(r.width(), r.height()) / m.width;
    // One path of the dark runs of each row, filled once: sharp at any scale
    // and without hairlines between neighbouring squares.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < m.width; ++y) {
        int x = 0;
        while (x < m.width) {
            if (!m.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m.width && m.at(x, y)) ++x;
            path.addRect(QRectF(r.x() + start * side, r.y() + y * side, (x - start) * side, side));
        }
    }
    p.fillPath(path, Qt::black);
}

void setPage(QPagedPaintDevice& dev, QSizeF mm) {
    const bool wide = mm.width() > mm.height();
    const QSizeF portrait = wide ? mm.transposed() : mm;
    QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    dev.setPageLayout(QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

Outcome fail(Outcome o, const QString& error) {
    o.ok = false;
    o.error = error;
    if (!error.isEmpty()) services().error(error);
    return o;
}

QString baseName(const Form& f) {
    return fileNameOf(f.docTitle(), QStringLiteral("documento"));
}

}  // namespace

// --- QR

QrMatrix qrMatrix(const QString& text, QrLevel level) {
    QrMatrix m;
    const QByteArray utf8 = text.toUtf8();
    QRecLevel lv = QR_ECLEVEL_M;
    switch (level) {
        case QrLevel::L:
            lv = QR_ECLEVEL_L;
            break;
        case QrLevel::M:
            break;
        case QrLevel::Q:
            lv = QR_ECLEVEL_Q;
            break;
        case QrLevel::H:
            lv = QR_ECLEVEL_H;
            break;
    }
    // Bytes, not a guess at kanji or alphanumerics: the text is read back as is.
    QRcode* code = QRcode_encodeData(
        int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, lv);
    if (!code) return m;
    m.version = code->version;
    m.width = code->width;
    m.dark.resize(size_t(code->width) * code->width);
    for (size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return m;
}

// --- Declaration

Table& Table::column(const QString& h, double width, Align align) {
    columns.push_back(Column{h, width, align});
    return *this;
}

Table& Table::row(QStringList cells) {
    rows.push_back(std::move(cells));
    return *this;
}

Table& Table::bodyStyle(const Style& s) {
    body = s;
    return *this;
}

Table& Table::headingStyle(const Style& s) {
    heading = s;
    headingSet = true;
    return *this;
}

Table& Table::rowHeight(double mm) {
    rowH = mm;
    return *this;
}

Table& Table::ruled(bool on) {
    rules = on;
    return *this;
}

Table& Table::continuation(double y, double height) {
    nextY = y;
    nextHeight = height;
    return *this;
}

double Table::rowMm() const {
    return rowH > 0 ? rowH : std::max(body.size, headingSet ? heading.size : 0.0) * kPtToMm * 1.5;
}

Form::Form() = default;

Form Form::a4() {
    return Form();
}

Form Form::ticket(double widthMm) {
    Form f;
    f.size_ = QSizeF(widthMm, 0);
    f.ticket_ = true;
    return f;
}

Form& Form::title(const QString& t) {
    title_ = t;
    return *this;
}

Form& Form::family(const QString& f) {
    family_ = f;
    return *this;
}

Form& Form::landscape() {
    if (!ticket_ && size_.width() < size_.height()) size_.transpose();
    return *this;
}

Block& Form::text(double x, double y, double w, double h, const QString& text, const Style& style) {
    Block b;
    b.kind = Block::Kind::Text;
    b.rect = QRectF(x, y, w, h);
    b.text = text;
    b.style = style;
    blocks_.push_back(std::move(b));
    return blocks_.back();
}

Block& Form::box(double x, double y, double w, double h, double pen, bool fill) {
    Block b;
    b.kind = Block::Kind::Box;
    b.rect = QRectF(x, y, w, h);
    b.pen = pen;
    b.fill = fill;
    blocks_.push_back(std::move(b));
    return blocks_.back();
}

Block& Form::line(double x1, double y1, double x2, double y2, double pen) {
    Block b;
    b.kind = Block::Kind::Line;
    b.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    b.pen = pen;
    blocks_.push_back(std::move(b));
    return blocks_.back();
}

Block& Form::image(double x, double y, double w, double h, const QImage& img) {
    Block b;
    b.kind = Block::Kind::Image;
    b.rect = QRectF(x, y, w, h);
    b.image = img;
    blocks_.push_back(std::move(b));
    return blocks_.back();
}

Block& Form::image(double x, double y, double w, double h, const QString& file) {
    return image(x, y, w, h, QImage(file));
}

Block& Form::qr(double x, double y, double size, const QString& text, QrLevel level) {
    Block b;
    b.kind = Block::Kind::Qr;
    b.rect = QRectF(x, y, size, size);
    b.text = text;
    b.qrLevel = level;
    blocks_.push_back(std::move(b));
    return blocks_.back();
}

Table& Form::table(double x, double y, double w, double h) {
    table_.area = QRectF(x, y, w, h);
    hasTable_ = true;
    return table_;
}

// --- Layout

QStringList Page::texts() const {
    QStringList out;
    for (const Placed& p : items) {
        if (p.kind == Placed::Kind::Text || p.kind == Placed::Kind::Heading ||
            p.kind == Placed::Kind::Cell)
            out << p.text;
    }
    return out;
}

std::vector<Page> layout(const Form& f) {
    const Table* t = f.tableBlock();
    double afterExtent = 0;  // how far below the table's end the following blocks reach
    double fixedBottom = 0;
    for (const Block& b : f.blocks()) {
        if (b.follows)
            afterExtent = std::max(afterExtent, b.rect.bottom());
        else
            fixedBottom = std::max(fixedBottom, std::max(b.rect.bottom(), b.rect.top()));
    }

    // Which rows go on which page, and where the table ends on the last one.
    struct Slice {
        double top = 0;
        size_t from = 0, to = 0;
        bool table = true;
    };
    std::vector<Slice> slices;
    QSizeF size = f.pageSize();
    if (!t) {
        slices.push_back(Slice{0, 0, 0, false});
    } else if (f.isTicket()) {
        slices.push_back(Slice{t->area.y(), 0, t->rows.size(), true});
    } else {
        const double h = t->rowMm();
        size_t at = 0;
        bool firstPage = true;
        do {
            const double top = firstPage || t->nextY < 0 ? t->area.y() : t->nextY;
            const double room = firstPage || t->nextHeight < 0 ? t->area.height() : t->nextHeight;
            // At least one row a page, however small the area, so it always ends.
            const size_t fits = size_t(std::max(1.0, std::floor((room - h) / h + 1e-9)));
            const size_t to = std::min(t->rows.size(), at + fits);
            slices.push_back(Slice{top, at, to, true});
            at = to;
            firstPage = false;
        } while (at < t->rows.size());
    }

    const auto tableEnd = [&](const Slice& s) {
        if (!s.table) return 0.0;
        return s.top + t->rowMm() * double(1 + s.to - s.from);
    };
    double afterTop = tableEnd(slices.back());
    bool ownPage = false;
    if (!f.isTicket() && afterExtent > 0 && afterTop + afterExtent > size.height() - kPageFoot &&
        slices.back().to > slices.back().from) {
        ownPage = true;
        afterTop = t ? (t->nextY < 0 ? t->area.y() : t->nextY) : 0;
    }
    if (f.isTicket()) {
        size.setHeight(
            std::max(kMinTicket, std::max(fixedBottom, afterTop + afterExtent) + kTicketFoot));
    }

    const int pages = int(slices.size()) + (ownPage ? 1 : 0);
    std::vector<Page> out(static_cast<size_t>(pages));
    for (int i = 0; i < pages; ++i) {
        Page& page = out[size_t(i)];
        page.size = size;
        const bool first = i == 0, last = i == pages - 1;
        for (const Block& b : f.blocks()) {
            if (b.follows) continue;
            if ((b.pages == Pages::First && !first) || (b.pages == Pages::Last && !last)) continue;
            Placed p = placedOf(b, 0);
            p.text = withPages(p.text, i + 1, pages);
            page.items.push_back(std::move(p));
        }
        if (i < int(slices.size()) && slices[size_t(i)].table)
            placeRows(*t, slices[size_t(i)].top, slices[size_t(i)].from, slices[size_t(i)].to,
                      page);
        if (last) {
            for (const Block& b : f.blocks()) {
                if (!b.follows) continue;
                Placed p = placedOf(b, afterTop);
                p.text = withPages(p.text, i + 1, pages);
                page.items.push_back(std::move(p));
            }
        }
    }
    return out;
}

// --- Painting

void paint(QPainter& p, const Page& page, const QString& family) {
    const double k = p.device()->width() / page.size.width();  // device pixels per mm
    const auto px = [k](const QRectF& r) {
        return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Placed& it : page.items) {
        switch (it.kind) {
            case Placed::Kind::Box: {
                QPen pen(Qt::black);
                pen.setWidthF(std::max(0.05, it.pen) * k);
                p.setPen(it.pen > 0 ? pen : QPen(Qt::NoPen));
                p.setBrush(it.fill ? QBrush(QColor(225, 225, 225)) : QBrush(Qt::NoBrush));
                p.drawRect(px(it.rect));
                break;
            }
            case Placed::Kind::Line: {
                QPen pen(Qt::black);
                pen.setWidthF(std::max(0.05, it.pen) * k);
                p.setPen(pen);
                const QRectF r = px(it.rect);
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            }
            case Placed::Kind::Image: {
                if (it.image.isNull()) break;
                // Kept in proportion inside its block, from the top left.
                const QRectF r = px(it.rect);
                QSizeF s = it.image.size();
                s.scale(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.topLeft(), s), it.image);
                break;
            }
            case Placed::Kind::Qr:
                paintQr(p, px(it.rect), it.qr);
                break;
            case Placed::Kind::Text:
            case Placed::Kind::Heading:
            case Placed::Kind::Cell: {
                if (it.text.isEmpty()) break;
                p.setPen(Qt::black);
                p.setFont(fontOf(it.style, family));
                QRectF r = px(it.rect);
                if (it.kind != Placed::Kind::Text) r.adjust(kCellPad * k, 0, -kCellPad * k, 0);
                const Qt::Alignment h = qtAlign(it.style.align);
                if (it.style.wrap) {
                    p.drawText(r, int(h | Qt::AlignTop | Qt::TextWordWrap), it.text);
                } else {
                    const QString line = p.fontMetrics().elidedText(
                        QString(it.text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                        Qt::ElideRight, int(r.width()));
                    p.drawText(r, int(h | Qt::AlignVCenter | Qt::TextSingleLine), line);
                }
                break;
            }
        }
    }
    p.restore();
}

QImage renderPage(const Form& f, int page, int dpi) {
    const std::vector<Page> pages = layout(f);
    if (page < 0 || page >= int(pages.size())) return {};
    const Page& pg = pages[size_t(page)];
    QImage img(int(std::lround(pg.size.width() / 25.4 * dpi)),
               int(std::lround(pg.size.height() / 25.4 * dpi)), QImage::Format_ARGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p, pg, f.fontFamily());
    return img;
}

Outcome render(const Form& f, QPagedPaintDevice& dev) {
    Outcome o;
    const std::vector<Page> pages = layout(f);
    setPage(dev, pages.front().size);
    QPainter p;
    if (!p.begin(&dev)) return fail(o, QStringLiteral("No se pudo iniciar la impresión"));
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) dev.newPage();
        paint(p, pages[i], f.fontFamily());
    }
    p.end();
    o.ok = true;
    o.pages = int(pages.size());
    return o;
}

QByteArray pdf(const Form& f, QString* error) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    Outcome o;
    {
        QPdfWriter w(&buf);
        w.setTitle(f.docTitle());
        w.setCreator(QStringLiteral("VUK"));
        o = render(f, w);
    }
    if (!o.ok) {
        if (error) *error = o.error;
        return {};
    }
    return out;
}

Outcome writePdf(const Form& f, const QString& path) {
    Outcome o;
    SafeFile file(path);
    QString error;
    if (!file.open(&error)) return fail(o, error);
    {
        QPdfWriter w(&file);
        w.setTitle(f.docTitle());
        w.setCreator(QStringLiteral("VUK"));
        o = render(f, w);
    }
    if (!o.ok) {
        file.discard();
        return o;
    }
    if (!file.commit(&error)) return fail(o, error);
    o.path = path;
    return o;
}

// --- Destinations

namespace {

Outcome toPrinter(const Form& f, const QString& name) {
    Outcome o;
    QString why;
    const QString use = printerToUse(name, f.docTitle(), &why);
    if (use.isEmpty()) return why.isEmpty() ? o : fail(o, why);
    if (use == QString::fromUtf8(kPdfFilePrinter))
        return issue(f, Output(Output::Kind::AskFile, OutputFormat::Pdf));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(use);
    printer.setDocName(f.docTitle());
    printer.setFullPage(true);
    applyPrinterSetup(printer, use);
    return render(f, printer);
}

Outcome toScreen(const Form& f) {
    Outcome o;
    if (previewHook()) {
        previewHook()(f);
        o.ok = true;
        o.pages = int(layout(f).size());
        return o;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return fail(o, QStringLiteral("No hay pantalla para la vista previa"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(f.docTitle());
    printer.setFullPage(true);
    setPage(printer, layout(f).front().size);
    previewWindow(
        printer, f.docTitle(), [&f](QPrinter* p) { render(f, *p); },
        QStringLiteral("Exportar a PDF"),
        [&f] { issue(f, Output(Output::Kind::AskFile, OutputFormat::Pdf)); });
    o.ok = true;
    return o;
}

Outcome toMail(const Form& f, const Output& out) {
    Outcome o;
    if (out.mailTo.trimmed().isEmpty()) return fail(o, QString::fromUtf8(mail::kNoAddress));
    QString err;
    const QByteArray bytes = pdf(f, &err);
    if (bytes.isEmpty())
        return fail(o, err.isEmpty() ? QStringLiteral("No se pudo crear el PDF") : err);
    mail::Message m;
    m.to = out.mailTo.trimmed();
    m.subject = out.mailSubject.isEmpty() ? f.docTitle().trimmed() : out.mailSubject;
    m.body = m.subject;
    m.attachments.push_back(
        {baseName(f) + QStringLiteral(".pdf"), QStringLiteral("application/pdf"), bytes});
    if (!mail::send(m, &err)) return fail(o, err);
    o.ok = true;
    o.pages = int(layout(f).size());
    return o;
}

}  // namespace

Outcome issue(const Form& f, const Output& out) {
    Outcome o;
    switch (out.kind) {
        case Output::Kind::None:
            return fail(o, out.message);
        case Output::Kind::Screen:
            return toScreen(f);
        case Output::Kind::Printer:
            return toPrinter(f, out.printer);
        case Output::Kind::Mail:
            return toMail(f, out);
        case Output::Kind::Excel:
            return fail(o, QStringLiteral("El documento no se puede abrir en una planilla"));
        case Output::Kind::AskFile: {
            const QString path = services().saveFile(
                QStringLiteral("Exportar a Archivo"),
                QDir(exportDirectory()).filePath(baseName(f) + QStringLiteral(".pdf")),
                QStringLiteral("PDF (*.pdf)"));
            if (path.trimmed().isEmpty()) return o;
            return issue(f, Output::toFile(path, OutputFormat::Pdf));
        }
        case Output::Kind::File: {
            QString err;
            const QString path = resolveExportPath(out.file, OutputFormat::Pdf, &err);
            if (path.isEmpty()) return fail(o, err);
            o = writePdf(f, path);
            if (o.ok) services().status(exportedLine(path));
            return o;
        }
    }
    return o;
}

Outcome issue(const Form& f, const QString& code) {
    return issue(f, Output::fromCode(code));
}

void setPreviewHook(std::function<void(const Form&)> hook) {
    previewHook() = std::move(hook);
}

}  // namespace vuk::docform

// The printed page: the lines of the layout in a fixed-pitch font, so that a
// page shows the same columns as the TXT file. The font is 10 points, smaller
// when the widest line would not fit the page. A line goes to the device as
// its glyphs at their columns, the blanks left out: a PDF costs what its
// glyphs cost, and most of a report's line is blanks.

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>

#include "framework/output/writer.h"

namespace vuk::report {

namespace {

constexpr double kMaxPoints = 10.0;
constexpr double kMinPoints = 4.0;

QFont pageFont(double points, bool bold) {
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setKerning(false);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

bool landscape(const Layout& layout) {
    switch (layout.report().pageOrientation()) {
        case Orientation::Landscape:
            return true;
        case Orientation::Portrait:
            return false;
        case Orientation::Auto:
            break;
    }
    return layout.lineWidth() > 100;
}

class PageWriter : public Sink, private Paginator::Target {
  public:
    PageWriter(QPagedPaintDevice& dev, QPainter& p, const Layout& l, const PageMetrics& m,
               int total)
        : dev_(dev),
          p_(p),
          lay_(l),
          m_(m),
          plain_(pageFont(m.pointSize, false)),
          bold_(pageFont(m.pointSize, true)),
          pag_(l, m.lines, total, *this) {
        plainGlyphs_.font = QRawFont::fromFont(QFont(plain_, &dev_));
        boldGlyphs_.font = QRawFont::fromFont(QFont(bold_, &dev_));
    }

    bool open(QString*) override { return true; }
    void band(const Band& b) override { pag_.band(b); }
    bool commit(QString*) override {
        pag_.finish();
        pages_ = pag_.pages();
        return true;
    }
    void discard() override {}
    int pages() const override { return pages_; }
    bool replay(const std::vector<LaidPage>& laid) override {
        pag_.replay(laid);
        pages_ = pag_.pages();
        return true;
    }

  private:
    void startPage(int page) override {
        if (page > 1) dev_.newPage();
    }
    void line(int row, const TextLine& l) override {
        const double y = row * m_.lineHeight;
        switch (l.kind) {
            case TextLine::Kind::Blank:
                return;
            case TextLine::Kind::Rule: {
                QPen pen(Qt::black);
                pen.setWidthF(std::max(1.0, m_.lineHeight / 16));
                p_.setPen(pen);
                const double mid = y + m_.lineHeight / 2;
                p_.drawLine(QPointF(0, mid), QPointF(lay_.lineWidth() * m_.charWidth, mid));
                return;
            }
            case TextLine::Kind::Text:
                break;
        }
        p_.setPen(Qt::black);
        if (drawGlyphs(l.bold ? boldGlyphs_ : plainGlyphs_, QPointF(0, y + m_.ascent), l.text))
            return;
        // A character the page's font lacks: the painter finds one that has it.
        p_.setFont(l.bold ? bold_ : plain_);
        p_.drawText(QPointF(0, y + m_.ascent), l.text);
    }

    // The glyphs of a font for the characters a report shows, found once.
    struct Glyphs {
        QRawFont font;
        std::array<quint32, 256> latin1{};  // kUnknown until looked up
        static constexpr quint32 kUnknown = ~quint32(0);
        Glyphs() { latin1.fill(kUnknown); }
        // 0 when the font has none.
        quint32 of(char16_t ch) {
            if (ch < 256 && latin1[ch] != kUnknown) return latin1[ch];
            const QChar c(ch);
            quint32 g = 0;
            int n = 1;
            if (!font.glyphIndexesForChars(&c, 1, &g, &n) || n != 1) g = 0;
            if (ch < 256) latin1[ch] = g;
            return g;
        }
    };

    // The line's glyphs at their columns, its blanks left out; false, drawing
    // nothing, where a character is not the font's own.
    bool drawGlyphs(Glyphs& gl, QPointF at, const QString& text) {
        if (!gl.font.isValid()) return false;
        glyphs_.clear();
        positions_.clear();
        const QChar* s = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t ch = s[i].unicode();
            if (ch == u' ') continue;
            if (QChar::isSurrogate(ch)) return false;
            const quint32 g = gl.of(ch);
            if (g == 0) return false;
            glyphs_.push_back(g);
            positions_.push_back(QPointF(double(i) * m_.charWidth, 0));
        }
        if (glyphs_.isEmpty()) return true;
        QGlyphRun run;
        run.setRawFont(gl.font);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        p_.drawGlyphRun(at, run);
        return true;
    }

    QPagedPaintDevice& dev_;
    QPainter& p_;
    const Layout& lay_;
    PageMetrics m_;
    QFont plain_, bold_;
    Glyphs plainGlyphs_, boldGlyphs_;
    QList<quint32> glyphs_;  // the line being drawn
    QList<QPointF> positions_;
    Paginator pag_;
    int pages_ = 0;
};

}  // namespace

void preparePage(QPagedPaintDevice& dev, const Layout& layout) {
    dev.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    landscape(layout) ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(12, 10, 10, 10), QPageLayout::Millimeter));
}

PageMetrics measurePage(QPagedPaintDevice& dev, const Layout& layout) {
    PageMetrics m;
    const QRect area = dev.pageLayout().paintRectPixels(dev.logicalDpiX());
    m.width = area.width();
    m.height = area.height();
    const int chars = std::max(1, layout.lineWidth());
    double points = kMaxPoints;
    QFontMetricsF fm(pageFont(points, false), &dev);
    double cw = fm.horizontalAdvance(QLatin1Char('0'));
    if (cw * chars > m.width && cw > 0) {
        points = std::max(kMinPoints, std::floor(points * m.width / (cw * chars) * 10) / 10);
        fm = QFontMetricsF(pageFont(points, false), &dev);
        cw = fm.horizontalAdvance(QLatin1Char('0'));
    }
    m.pointSize = points;
    m.charWidth = cw;
    m.lineHeight = fm.lineSpacing();
    m.ascent = fm.ascent();
    m.lines = m.lineHeight > 0 ? int(m.height / m.lineHeight) : 0;
    return m;
}

std::unique_ptr<Sink> makePageWriter(QPagedPaintDevice& dev, QPainter& painter,
                                     const Layout& layout, const PageMetrics& m, int pageTotal) {
    return std::make_unique<PageWriter>(dev, painter, layout, m, pageTotal);
}

}  // namespace vuk::report

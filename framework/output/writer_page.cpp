// The printed page: the lines of the layout in a fixed-pitch font, so that a
// page shows the same columns as the TXT file. The font is 10 points, smaller
// when the widest line would not fit the page.

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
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
        ascent_ = QFontMetricsF(plain_, &dev_).ascent();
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
        p_.setFont(l.bold ? bold_ : plain_);
        p_.drawText(QPointF(0, y + ascent_), l.text);
    }

    QPagedPaintDevice& dev_;
    QPainter& p_;
    const Layout& lay_;
    PageMetrics m_;
    QFont plain_, bold_;
    double ascent_ = 0;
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
    m.lines = m.lineHeight > 0 ? int(m.height / m.lineHeight) : 0;
    return m;
}

std::unique_ptr<Sink> makePageWriter(QPagedPaintDevice& dev, QPainter& painter,
                                     const Layout& layout, const PageMetrics& m, int pageTotal) {
    return std::make_unique<PageWriter>(dev, painter, layout, m, pageTotal);
}

}  // namespace vuk::report

// A report's PDF file, written here rather than painted: a line of the
// layout is one string of the standard Courier in the page's content, where
// a painter's PDF places and encodes each glyph apart, so that a file of
// 100,000 lines costs what its text costs. The pages are measured on Qt's
// PDF device, as a printed report is, so both break their pages at the same
// lines; Courier's pitch is set to the measured one. The text is in the
// standard Windows Latin encoding, the fonts' own: a character outside it
// shows as "?". Each page goes to the file as soon as it is full, so memory
// stays flat however many pages a report has. A page's footer is a form of
// its own, written after the last page: it says "de M" with no pass that
// counts the pages first.

#include <zlib.h>

#include <QIODevice>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "framework/output/writer.h"

namespace vuk::report {

namespace {

// A character's byte in the standard Windows Latin encoding; 0 for none.
unsigned char winAnsi(char16_t c) {
    if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff)) return static_cast<unsigned char>(c);
    static constexpr struct {
        char16_t c;
        unsigned char b;
    } kSpecial[] = {
        {0x20ac, 0x80}, {0x201a, 0x82}, {0x0192, 0x83}, {0x201e, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02c6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8a},
        {0x2039, 0x8b}, {0x0152, 0x8c}, {0x017d, 0x8e}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201c, 0x93}, {0x201d, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02dc, 0x98}, {0x2122, 0x99}, {0x0161, 0x9a}, {0x203a, 0x9b}, {0x0153, 0x9c},
        {0x017e, 0x9e}, {0x0178, 0x9f},
    };
    for (const auto& s : kSpecial)
        if (s.c == c) return s.b;
    return 0;
}

void number(std::string& out, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::round(v * 100) / 100,
                                 std::chars_format::fixed, 2);
    out.append(buf, r.ptr);
}

// A text of the document's information: ASCII as it is, else UTF-16.
std::string infoText(const QString& s) {
    bool ascii = true;
    for (QChar c : s) ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    std::string out;
    if (ascii) {
        out += '(';
        for (QChar c : s) {
            if (c == u'(' || c == u')' || c == u'\\') out += '\\';
            out += char(c.unicode());
        }
        return out + ')';
    }
    static const char* const kHex = "0123456789ABCDEF";
    out = "<FEFF";
    for (QChar c : s)
        for (int shift : {12, 8, 4, 0}) out += kHex[(c.unicode() >> shift) & 0xf];
    return out + '>';
}

class PdfWriter : public Sink, private Paginator::Target {
  public:
    PdfWriter(QIODevice& out, const Layout& l, QPagedPaintDevice& measured, const PageMetrics& m,
              bool ofTotal, const QString& title)
        : out_(out),
          lay_(l),
          title_(title),
          ofTotal_(ofTotal),
          pag_(l, m.lines, 0, *this),
          footerRow_(m.lines - pag_.footerLines()) {
        const QPageLayout page = measured.pageLayout();
        const QRectF full = page.fullRectPoints();
        const QRectF area = page.paintRectPoints();
        const double scale = 72.0 / std::max(1, measured.logicalDpiX());
        width_ = full.width();
        height_ = full.height();
        left_ = area.left();
        top_ = area.top();
        lineHeight_ = m.lineHeight * scale;
        ascent_ = m.ascent * scale;
        charWidth_ = m.charWidth * scale;
        rule_ = std::max(scale, lineHeight_ / 16);
        // Courier's every character is 600 thousandths of its size wide.
        size_ = charWidth_ / 0.6;
    }

    bool open(QString*) override {
        if (started_) return true;
        started_ = true;
        put("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
        // 1 the catalogue, 2 the page tree (written last), 3 and 4 the fonts,
        // 5 the document's information; the pages from 6.
        object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        object(3,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
        object(4,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding "
               "/WinAnsiEncoding >>");
        object(5, "<< /Title " + infoText(title_) + " /Creator (VUK) /Producer (VUK) >>");
        return true;
    }
    void band(const Band& b) override { pag_.band(b); }
    bool commit(QString*) override {
        pag_.finish();
        end();
        return true;
    }
    void discard() override {}
    int pages() const override { return int(pageObjects_.size()); }
    bool replay(const std::vector<LaidPage>& laid) override {
        open(nullptr);
        pag_.replay(laid);
        end();
        return true;
    }

  private:
    bool footersLater() const override { return true; }
    void startPage(int) override { content_.clear(); }
    void line(int row, const TextLine& l) override {
        const double y = height_ - top_ - row * lineHeight_;
        switch (l.kind) {
            case TextLine::Kind::Blank:
                return;
            case TextLine::Kind::Rule: {
                const double mid = y - lineHeight_ / 2;
                number(content_, rule_);
                content_ += " w ";
                number(content_, left_);
                content_ += ' ';
                number(content_, mid);
                content_ += " m ";
                number(content_, left_ + lay_.lineWidth() * charWidth_);
                content_ += ' ';
                number(content_, mid);
                content_ += " l S\n";
                return;
            }
            case TextLine::Kind::Text:
                break;
        }
        const QChar* s = l.text.constData();
        qsizetype from = 0, to = l.text.size();
        while (from < to && s[from] == u' ') ++from;
        if (from == to) return;
        content_ += "BT /F";
        content_ += l.bold ? '2' : '1';
        content_ += ' ';
        number(content_, size_);
        content_ += " Tf ";
        number(content_, left_ + double(from) * charWidth_);
        content_ += ' ';
        number(content_, y - ascent_);
        content_ += " Td (";
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = s[i].unicode();
            if (c == u'(' || c == u')' || c == u'\\') content_ += '\\';
            const unsigned char b = winAnsi(c);
            content_ += b ? char(b) : '?';
        }
        content_ += ") Tj ET\n";
    }
    void endPage(int) override {
        const int contents = next_++;
        const int page = next_++;
        const int footer = next_++;
        content_ += "/Ft Do\n";
        std::string packed;
        const bool deflate = deflated(content_, packed);
        const std::string& body = deflate ? packed : content_;
        object(contents, "<< /Length " + std::to_string(body.size()) +
                             (deflate ? " /Filter /FlateDecode" : "") + " >>\nstream\n" + body +
                             "\nendstream");
        std::string p = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        number(p, width_);
        p += ' ';
        number(p, height_);
        p += "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> /XObject << /Ft " +
             std::to_string(footer) + " 0 R >> >> /Contents " + std::to_string(contents) +
             " 0 R >>";
        object(page, p);
        pageObjects_.push_back(page);
        footerObjects_.push_back(footer);
    }

    // Each page's footer, now that the pages are known.
    void footers() {
        const int pages = int(pageObjects_.size());
        for (int k = 0; k < pages; ++k) {
            content_.clear();
            int row = footerRow_;
            for (const TextLine& l : lay_.pageFooter(k + 1, ofTotal_ ? pages : 0)) line(row++, l);
            std::string f = "<< /Type /XObject /Subtype /Form /BBox [0 0 ";
            number(f, width_);
            f += ' ';
            number(f, height_);
            f += "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Length " +
                 std::to_string(content_.size()) + " >>\nstream\n" + content_ + "\nendstream";
            object(footerObjects_[size_t(k)], f);
        }
    }

    // The page tree, the table of the objects' places and the trailer.
    void end() {
        if (ended_) return;
        ended_ = true;
        footers();
        std::string kids;
        for (int p : pageObjects_) kids += std::to_string(p) + " 0 R ";
        object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                      std::to_string(pageObjects_.size()) + " >>");
        const qint64 xref = at_;
        std::string t = "xref\n0 " + std::to_string(next_) + "\n0000000000 65535 f \n";
        char buf[24];
        for (int k = 1; k < next_; ++k) {
            std::snprintf(buf, sizeof buf, "%010lld 00000 n \n",
                          static_cast<long long>(places_[size_t(k)]));
            t += buf;
        }
        t += "trailer\n<< /Size " + std::to_string(next_) +
             " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        put(t);
    }

    void object(int k, const std::string& body) {
        if (places_.size() <= size_t(k)) places_.resize(size_t(k) + 1);
        places_[size_t(k)] = at_;
        put(std::to_string(k) + " 0 obj\n" + body + "\nendobj\n");
    }
    void put(const std::string& s) {
        out_.write(s.data(), qint64(s.size()));
        at_ += qint64(s.size());
    }
    // The page's content compressed; false, to write it as it is, where
    // zlib could not.
    static bool deflated(const std::string& in, std::string& out) {
        uLongf n = compressBound(uLong(in.size()));
        out.resize(n);
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &n,
                      reinterpret_cast<const Bytef*>(in.data()), uLong(in.size()),
                      Z_BEST_SPEED) != Z_OK)
            return false;
        out.resize(n);
        return true;
    }

    QIODevice& out_;
    const Layout& lay_;
    QString title_;
    bool ofTotal_;
    Paginator pag_;
    int footerRow_;  // the row of a page's first footer line
    double width_ = 0, height_ = 0, left_ = 0, top_ = 0;
    double lineHeight_ = 0, ascent_ = 0, charWidth_ = 0, rule_ = 0, size_ = 0;
    std::string content_;  // the page being written
    int next_ = 6;         // the next object's number
    std::vector<qint64> places_;
    std::vector<int> pageObjects_, footerObjects_;
    qint64 at_ = 0;
    bool started_ = false, ended_ = false;
};

}  // namespace

std::unique_ptr<Sink> makePdfWriter(QIODevice& out, const Layout& layout,
                                    QPagedPaintDevice& measured, const PageMetrics& m, bool ofTotal,
                                    const QString& title) {
    return std::make_unique<PdfWriter>(out, layout, measured, m, ofTotal, title);
}

}  // namespace vuk::report

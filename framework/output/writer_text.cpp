// The text writers: CSV, TXT and RTF, and the page texts of tests.
//
// CSV is written for the spreadsheets of the desk, which run under the
// users' locale (Spanish, Uruguay): UTF-8 with a byte-order mark (without it
// Excel reads UTF-8 as the Windows code page), ";" between fields (the
// locale's list separator), "," before decimals and no thousands separators,
// dates dd/mm/yyyy; so a double click opens it with amounts as numbers and
// dates as dates. Texts are quoted only when they hold a ";", a quote or a
// line break (RFC 4180, lines end in CRLF), and keep what is stored; a text
// a spreadsheet would take for a formula (beginning with "=", "+", "-",
// "@", a tab or a carriage return) is written after an apostrophe. The first
// line holds the headings; group headers and total lines are rows of their
// own, their text in the first field (totals: in the first column that does
// not total, or on a row of its own above them when every column totals).
//
// TXT is the printed page's text without page breaks: the page header once,
// then every line as printed, in fixed columns.

#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "framework/output/safe_file.h"
#include "framework/output/writer.h"
#include "values/num_text.h"

namespace vuk::report {

std::unique_ptr<Sink> makeXlsxWriter(const Layout& layout, const QString& path);

QString plainText(const Layout& layout, const TextLine& l) {
    switch (l.kind) {
        case TextLine::Kind::Rule:
            return QString(layout.lineWidth(), QLatin1Char('-'));
        case TextLine::Kind::Blank:
            return {};
        case TextLine::Kind::Text:
            break;
    }
    return l.text;
}

namespace {

// The fields go straight into the file's buffer as UTF-8, a line at a time.
class CsvWriter : public Sink {
  public:
    CsvWriter(const Layout& l, const QString& path) : lay_(l), f_(path) {}

    bool open(QString* error) override {
        if (!f_.open(error)) return false;
        f_.buffer().append("\xEF\xBB\xBF");
        start();
        for (int c : lay_.visible()) {
            field();
            text(lay_.column(c).heading);
        }
        end();
        return true;
    }

    void band(const Band& b) override {
        const auto& vis = lay_.visible();
        start();
        switch (b.kind) {
            case Band::Kind::GroupHeader:
                field();
                text(b.label);
                for (size_t i = 1; i < vis.size(); ++i) field();
                break;
            case Band::Kind::Detail:
                for (int c : vis) {
                    field();
                    value(c, (*b.values)[c]);
                }
                break;
            case Band::Kind::GroupFooter:
            case Band::Kind::GrandTotal:
                if (lay_.labelAbove()) {
                    field();
                    text(b.label);
                    for (size_t i = 1; i < vis.size(); ++i) field();
                    end();
                    start();
                }
                for (int c : vis) {
                    field();
                    if (lay_.column(c).total != Total::None)
                        number(lay_.fileNumber(c, (*b.sums)[c]));
                    else if (c == lay_.labelColumn())
                        text(b.label);
                }
                break;
        }
        end();
    }

    bool commit(QString* error) override { return f_.commit(error); }
    void discard() override { f_.discard(); }
    QString failure() const override { return f_.failure(); }

  private:
    static constexpr char16_t kSeparator = u';';

    void start() { first_ = true; }
    void field() {
        if (!first_) line_.push_back(char(kSeparator));
        first_ = false;
    }
    void end() {
        line_.append("\r\n", 2);
        f_.buffer().append(line_.data(), qsizetype(line_.size()));
        line_.clear();
        f_.written();
    }
    // UTF-8 of a text: ASCII byte for byte, the rest through the encoder.
    void utf8(QStringView s) {
        const char16_t* p = s.utf16();
        const char16_t* const e = p + s.size();
        while (p != e && *p < 0x80) line_.push_back(char(*p++));
        if (p == e) return;
        const size_t at = line_.size();
        line_.resize(at + 3 * size_t(e - p));
        char* d = utf8_.appendToBuffer(line_.data() + at, QStringView(p, e));
        line_.resize(size_t(d - line_.data()));
    }
    void value(int c, const Value& v) {
        if (v.isNum()) return number(lay_.fileNumber(c, v.num()));
        if (v.isDate()) return date(c, v.date());
        if (v.isText() && lay_.column(c).mask.isEmpty()) {
            // The text as stored, less its trailing blanks, with no copy.
            const Text t = v.text();
            return text(chopBlanks(t.padded()));
        }
        text(lay_.cellText(c, v));
    }
    // Num::toString() with "," before the decimals, its digits written
    // straight into the line: a file holds a number on every row.
    void number(const Num& n) {
        char buf[kNumChars];
        char* const end = buf + sizeof buf;
        const char* p = writeNumDigits(n, end, ',');
        line_.append(p, size_t(end - p));
    }
    // formatDate() written straight into the line: dd/mm/yyyy, the empty
    // date as nothing. A column's day that comes again takes the digits
    // written for it last.
    void date(int c, const Date& d) {
        static const qint64 kEmptyDay = Date::emptyQDate().toJulianDay();
        const QDate q = d.qdate();
        if (!q.isValid()) return;
        const qint64 jd = q.toJulianDay();
        if (jd == kEmptyDay) return;
        if (size_t(c) >= days_.size()) days_.resize(size_t(c) + 1);
        Day& last = days_[size_t(c)];
        if (last.jd != jd) {
            int y = 0, m = 0, day = 0;
            q.getDate(&y, &m, &day);
            if (y < 0 || y > 9999) return utf8(formatDate(d));
            const auto digit = [](int v) { return char('0' + v % 10); };
            const char text[10] = {
                digit(day / 10), digit(day),     '/',           digit(m / 10), digit(m), '/',
                digit(y / 1000), digit(y / 100), digit(y / 10), digit(y)};
            std::memcpy(last.text, text, sizeof text);
            last.jd = jd;
        }
        line_.append(last.text, sizeof last.text);
    }
    // A text as a field: never read as a formula, quoted when it must be.
    void text(QStringView s) {
        bool formula = false;
        if (!s.isEmpty()) {
            const char16_t first = s.front().unicode();
            formula = first == u'=' || first == u'+' || first == u'-' || first == u'@' ||
                      first == u'\t' || first == u'\r';
        }
        // ";", '"', line feed and carriage return, as bits of the codes below 64.
        constexpr uint64_t kQuoted =
            (1ull << ';') | (1ull << '"') | (1ull << '\n') | (1ull << '\r');
        const auto quotes = [](char16_t ch) { return ch < 64 && (kQuoted >> ch & 1); };
        const char16_t* p = s.utf16();
        const char16_t* const e = p + s.size();
        // Copied as it is scanned: most texts need no quotes.
        const size_t mark = line_.size();
        if (formula) line_.push_back('\'');
        for (; p != e && *p < 0x80; ++p) {
            if (quotes(*p)) break;
            line_.push_back(char(*p));
        }
        bool quoted = p != e && quotes(*p);
        for (const char16_t* q = p; !quoted && q != e; ++q) quoted = quotes(*q);
        if (!quoted) {
            if (p != e) utf8(QStringView(p, e));
            return;
        }
        line_.resize(mark);
        line_.push_back('"');
        if (formula) line_.push_back('\'');
        // Each quote doubled.
        for (qsizetype from = 0;;) {
            const qsizetype q = s.indexOf(u'"', from);
            utf8(s.mid(from, q < 0 ? s.size() - from : q + 1 - from));
            if (q < 0) break;
            line_.push_back('"');
            from = q + 1;
        }
        line_.push_back('"');
    }

    struct Day {
        qint64 jd = std::numeric_limits<qint64>::min();
        char text[10] = {};
    };
    const Layout& lay_;
    SafeFile f_;
    std::string line_;  // the line being written, as UTF-8
    bool first_ = true;
    std::vector<Day> days_;
    QStringEncoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

class TxtWriter : public Sink {
  public:
    TxtWriter(const Layout& l, const QString& path) : lay_(l), f_(path) {}

    bool open(QString* error) override {
        if (!f_.open(error)) return false;
        for (const TextLine& l : lay_.textHeader()) put(l);
        return true;
    }
    void band(const Band& b) override {
        for (const TextLine& l : lay_.lines(b)) put(l);
    }
    bool commit(QString* error) override { return f_.commit(error); }
    void discard() override { f_.discard(); }
    QString failure() const override { return f_.failure(); }

  private:
    void put(const TextLine& l) { f_.writeText(plainText(lay_, l) + QLatin1Char('\n')); }
    const Layout& lay_;
    SafeFile f_;
};

// RTF: the header as paragraphs, then one table whose heading row repeats on
// every page; group headers are rows of one cell across the table.
class RtfWriter : public Sink {
  public:
    RtfWriter(const Layout& l, const QString& path) : lay_(l), f_(path) {}

    bool open(QString* error) override {
        if (!f_.open(error)) return false;
        const bool landscape =
            lay_.report().pageOrientation() == Orientation::Landscape ||
            (lay_.report().pageOrientation() == Orientation::Auto && lay_.lineWidth() > 100);
        const int paperW = landscape ? 16838 : 11906, paperH = landscape ? 11906 : 16838;
        const int margin = 720;
        // Twips per character of 9-point Arial, shrunk to fit the page.
        const double avail = paperW - 2 * margin;
        double per = 110;
        if (per * lay_.width() > avail) per = avail / std::max(1, lay_.width());
        int x = 0;
        for (int c : lay_.visible()) {
            x += int(per * (lay_.column(c).width + 1));
            edges_.push_back(x);
        }
        QString h = QStringLiteral(
                        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                        "{\\info{\\title %1}{\\company %2}}\n")
                        .arg(esc(lay_.report().title()), esc(lay_.company()));
        h += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%3\\margb%3%4\n")
                 .arg(paperW)
                 .arg(paperH)
                 .arg(margin)
                 .arg(landscape ? QStringLiteral("\\landscape") : QString());
        h += QStringLiteral("\\f0\\fs18\n");
        h += QStringLiteral("{\\pard\\b %1\\tab %2\\par}\n")
                 .arg(esc(lay_.company()),
                      esc(lay_.when().toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        h += QStringLiteral("{\\pard\\qc\\b\\fs28 %1\\par}\n").arg(esc(lay_.report().title()));
        for (const QString& p : lay_.report().params()) {
            h += QStringLiteral("{\\pard %1\\par}\n").arg(esc(p));
        }
        h += QStringLiteral("\\pard\\par\n");
        f_.writeText(h);
        QStringList heads;
        for (int c : lay_.visible()) heads << lay_.column(c).heading;
        row(heads, true, true, {});
        return true;
    }

    void band(const Band& b) override {
        const auto& vis = lay_.visible();
        QStringList cells;
        std::vector<bool> right;
        switch (b.kind) {
            case Band::Kind::GroupHeader: {
                const QString indent = QString(2 * b.level, QLatin1Char(' '));
                f_.writeText(
                    QStringLiteral("\\trowd\\trgaph70\\cellx%1\\pard\\intbl{\\b %2}\\cell\\row\n")
                        .arg(edges_.empty() ? 1000 : edges_.back())
                        .arg(esc(indent + b.label)));
                return;
            }
            case Band::Kind::Detail:
                for (int c : vis) {
                    const Value& v = (*b.values)[c];
                    cells << lay_.cellText(c, v);
                    right.push_back(lay_.rightAligned(c, &v));
                }
                row(cells, false, false, right);
                return;
            case Band::Kind::GroupFooter:
            case Band::Kind::GrandTotal:
                if (lay_.labelAbove()) {
                    cells << b.label;
                    for (size_t i = 1; i < vis.size(); ++i) cells << QString();
                    row(cells, true, false, {}, b.kind == Band::Kind::GrandTotal);
                    cells.clear();
                }
                for (int c : vis) {
                    const bool total = lay_.column(c).total != Total::None;
                    cells << (total                     ? lay_.totalText(c, (*b.sums)[c])
                              : c == lay_.labelColumn() ? b.label
                                                        : QString());
                    right.push_back(total);
                }
                row(cells, true, false, right,
                    b.kind == Band::Kind::GrandTotal && !lay_.labelAbove());
                return;
        }
    }

    bool commit(QString* error) override {
        f_.writeText(QStringLiteral("\\pard\\par\n}\n"));
        return f_.commit(error);
    }
    void discard() override { f_.discard(); }
    QString failure() const override { return f_.failure(); }

  private:
    static QString esc(const QString& s) {
        QString out;
        out.reserve(s.size());
        for (QChar ch : s) {
            const ushort u = ch.unicode();
            if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
                out += QLatin1Char('\\');
                out += ch;
            } else if (u == '\t') {
                out += QStringLiteral("\\tab ");
            } else if (u == '\n') {
                out += QStringLiteral("\\line ");
            } else if (u < 0x20) {
                continue;
            } else if (u < 0x80) {
                out += ch;
            } else {
                out += QStringLiteral("\\u%1?").arg(int(short(u)));
            }
        }
        return out;
    }

    void row(const QStringList& cells, bool bold, bool heading, const std::vector<bool>& right,
             bool ruled = false) {
        QString r = QStringLiteral("\\trowd\\trgaph70");
        if (heading) r += QStringLiteral("\\trhdr");
        for (int e : edges_) {
            if (heading) r += QStringLiteral("\\clbrdrb\\brdrs\\brdrw10");
            if (ruled) r += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10");
            r += QStringLiteral("\\cellx%1").arg(e);
        }
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const bool rt = size_t(i) < right.size() && right[i];
            r += QStringLiteral("\\pard\\intbl%1 ")
                     .arg(rt ? QStringLiteral("\\qr") : QStringLiteral("\\ql"));
            r += bold ? QStringLiteral("{\\b %1}").arg(esc(cells[i])) : esc(cells[i]);
            r += QStringLiteral("\\cell");
        }
        r += QStringLiteral("\\row\n");
        f_.writeText(r);
    }

    const Layout& lay_;
    SafeFile f_;
    std::vector<int> edges_;
};

}  // namespace

std::unique_ptr<Sink> makeFileWriter(OutputFormat f, const Layout& layout, const QString& path) {
    switch (f) {
        case OutputFormat::Xlsx:
            return makeXlsxWriter(layout, path);
        case OutputFormat::Csv:
            return std::make_unique<CsvWriter>(layout, path);
        case OutputFormat::Txt:
            return std::make_unique<TxtWriter>(layout, path);
        case OutputFormat::Rtf:
            return std::make_unique<RtfWriter>(layout, path);
        case OutputFormat::Pdf:
            break;  // paginated: drawn on a PDF device
    }
    return nullptr;
}

PageCounter::PageCounter(const Layout& layout, int linesPerPage, qsizetype keepBytes)
    : pag_(layout, linesPerPage, 0, *this), keep_(keepBytes), keeping_(keepBytes > 0) {}

bool PageCounter::commit(QString*) {
    pag_.finish();
    pages_ = pag_.pages();
    return true;
}

void PageCounter::startPage(int) {
    if (keeping_) laid_.emplace_back();
}

void PageCounter::line(int row, const TextLine& l) {
    if (!keeping_) return;
    kept_ += qsizetype(sizeof(LaidLine)) + 32 + l.text.size() * qsizetype(sizeof(QChar));
    if (kept_ > keep_) {
        // Too many to keep: the drawing pass lays the rows out itself.
        keeping_ = false;
        std::vector<LaidPage>().swap(laid_);
        return;
    }
    laid_.back().push_back({row, l});
}

void PageCounter::endPage(int) {
    if (!keeping_) return;
    // The footer tells the page count, not known yet: the replay makes it.
    LaidPage& page = laid_.back();
    page.resize(page.size() - std::min(page.size(), size_t(pag_.footerLines())));
}

PageTextWriter::PageTextWriter(const Layout& layout, int linesPerPage, int pageTotal)
    : lay_(layout), pag_(layout, linesPerPage, pageTotal, *this) {}

bool PageTextWriter::commit(QString*) {
    pag_.finish();
    return true;
}

void PageTextWriter::startPage(int) {
    pages.emplace_back();
}

void PageTextWriter::line(int row, const TextLine& l) {
    QStringList& page = pages.back();
    while (page.size() <= row) page << QString();
    page[row] = plainText(lay_, l);
}

}  // namespace vuk::report

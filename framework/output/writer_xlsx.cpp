// XLSX written by our own code: each sheet's XML is made a row at a time and
// deflated into the file as it goes (framework/output/zip_writer.h), so
// memory stays flat however many rows a report has. Numbers are written as
// numbers from their own digits with the column's format, dates as dates;
// texts inline in their cells (a table of shared texts would have to be kept
// whole); headings and total lines are bold. What each printed column
// writes (its formats, its decimals) is settled once when the workbook
// opens; the styles are written after the sheets, with every format a cell
// asked for. A sheet holds 1,048,576 rows: the rows past it go on to a sheet
// of their own, its name the report's with its number.
//
// The file goes through SafeFile, which checks every write (a sheet's from
// the thread that deflates it); before it is put in place its directory is
// read back from the closed file.

#include <QFile>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "framework/output/safe_file.h"
#include "framework/output/writer.h"
#include "framework/output/zip_writer.h"
#include "values/blanks.h"
#include "values/num_text.h"

namespace vuk::report {

namespace {

enum Style { kPlain = 0, kBold = 1, kGrand = 2 };
constexpr int kMaxCellText = 32767;           // what a cell holds
constexpr uint32_t kRowMax = 1048576;         // what a sheet holds
constexpr uint64_t kSheetRoom = 0xF0000000u;  // a sheet's XML, well within a part's 4 GB
enum Font { kRegular = 0, kBoldFont = 1, kTitleFont = 2 };
enum Border { kNone = 0, kBelow = 1, kAbove = 2 };

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// A text as XML at the end of `out`: the markup's characters as entities,
// the controls XML cannot hold as the "_xHHHH_" a spreadsheet reads back.
void appendXml(std::string& out, QStringView s, QStringEncoder& utf8, bool attribute = false) {
    const char16_t* p = s.utf16();
    const char16_t* const e = p + s.size();
    while (p != e) {
        const char16_t* run = p;
        while (p != e && *p >= 0x80) ++p;
        if (p != run) appendUtf8(out, QStringView(run, p), utf8);
        for (; p != e && *p < 0x80; ++p) {
            const char ch = char(*p);
            switch (ch) {
                case '&':
                    out.append("&amp;");
                    continue;
                case '<':
                    out.append("&lt;");
                    continue;
                case '>':
                    out.append("&gt;");
                    continue;
                case '"':
                    if (attribute) {
                        out.append("&quot;");
                        continue;
                    }
                    break;
                case '\t':
                case '\n':
                case '\r':
                    break;
                default:
                    if (ch < 0x20) {
                        static const char hex[] = "0123456789ABCDEF";
                        out.append("_x00");
                        out.push_back(hex[ch >> 4]);
                        out.push_back(hex[ch & 15]);
                        out.push_back('_');
                        continue;
                    }
            }
            out.push_back(ch);
        }
    }
}

void appendInt(std::string& out, uint64_t v) {
    char buf[24];
    char* p = buf + sizeof buf;
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    out.append(p, size_t(buf + sizeof buf - p));
}

// "A", "B", ..., "Z", "AA", ...: a column's letters, from 0.
std::string columnName(int p) {
    std::string s;
    for (++p; p > 0; p = (p - 1) / 26) s.insert(s.begin(), char('A' + (p - 1) % 26));
    return s;
}

class XlsxWriter : public Sink {
  public:
    XlsxWriter(const Layout& l, const QString& path) : lay_(l), f_(path) {}

    bool open(QString* error) override {
        if (!f_.open(error)) return false;
        zip_.emplace(f_);
        xfs_.push_back({});  // the default
        title_ = xf({0, kTitleFont, kNone, false});
        bold_ = xf({0, kBoldFont, kNone, false});
        heading_ = xf({0, kBoldFont, kBelow, false});
        headingRight_ = xf({0, kBoldFont, kBelow, true});
        grandLabel_ = xf({0, kBoldFont, kAbove, false});
        for (const int c : lay_.visible()) {
            Printed p;
            p.c = c;
            p.ref = columnName(int(printed_.size()));
            const Column& col = lay_.column(c);
            if (!col.mask.isEmpty() && col.mask.isNumeric()) p.decimals = col.mask.decimals();
            p.thousands = col.mask.pattern().contains(QLatin1Char(','));
            p.asStored = col.mask.isEmpty();
            if (p.decimals >= 0)
                for (int style : {kPlain, kBold, kGrand})
                    p.number[size_t(style)] = number(p.decimals, p.thousands, style);
            p.date = xf({numberFormat(col.mask.pattern() == QStringLiteral("99/99/99")
                                          ? QStringLiteral("dd/mm/yy")
                                          : QStringLiteral("dd/mm/yyyy")),
                         kRegular, kNone, false});
            printed_.push_back(std::move(p));
        }
        newSheet();
        return true;
    }

    void band(const Band& b) override {
        roomForARow();
        switch (b.kind) {
            case Band::Kind::GroupHeader:
                string(0, QString(2 * b.level, QLatin1Char(' ')) + b.label, bold_);
                break;
            case Band::Kind::Detail:
                for (size_t p = 0; p < printed_.size(); ++p)
                    cell(int(p), printed_[p], (*b.values)[printed_[p].c]);
                break;
            case Band::Kind::GroupFooter:
            case Band::Kind::GrandTotal: {
                int style = b.kind == Band::Kind::GrandTotal ? kGrand : kBold;
                if (lay_.labelAbove()) {
                    string(0, b.label, style == kGrand ? grandLabel_ : bold_);
                    nextRow();
                    roomForARow();
                    style = kBold;  // the rule above is the label's
                }
                for (size_t p = 0; p < printed_.size(); ++p) {
                    const Printed& pc = printed_[p];
                    const Column& col = lay_.column(pc.c);
                    if (col.total == Total::None) {
                        if (pc.c == lay_.labelColumn()) {
                            string(int(p), b.label, style == kGrand ? grandLabel_ : bold_);
                        } else if (style == kGrand) {
                            start(int(p), grandLabel_, Holds::Nothing);
                        }
                        continue;
                    }
                    const Num n = fileNumber(pc, (*b.sums)[pc.c]);
                    const int f = col.total == Total::Count ? number(0, pc.thousands, style)
                                  : pc.decimals >= 0        ? pc.number[size_t(style)]
                                                     : number(n.decimals(), pc.thousands, style);
                    numberCell(int(p), pc, n, f);
                }
                break;
            }
        }
        nextRow();
        zip_->part();
    }

    bool commit(QString* error) override {
        if (!zip_) return false;
        endSheet();
        zip_->add("xl/workbook.xml", workbook());
        zip_->add("xl/_rels/workbook.xml.rels", workbookRelations());
        zip_->add("xl/styles.xml", styles());
        zip_->add("docProps/core.xml", core());
        zip_->add("docProps/app.xml", app());
        zip_->add("_rels/.rels", packageRelations());
        zip_->add("[Content_Types].xml", contentTypes());
        if (!zip_->finish()) {
            f_.discard();
            *error = notWritten(f_.path(), QStringLiteral("el libro supera los 4 GB que admite"));
            return false;
        }
        const ZipWriter& zip = *zip_;
        return f_.commit(error, [&zip](const QString& w) { return zip.readsBack(w); });
    }

    void discard() override {
        zip_.reset();  // its thread done with the file first
        f_.discard();
    }
    QString failure() const override { return zip_ ? zip_->failure() : f_.failure(); }

  private:
    // What a printed column writes, settled when the workbook opens.
    struct Printed {
        int c = 0;          // the report column
        std::string ref;    // its letters
        int decimals = -1;  // a numeric mask's; -1: each number's own
        bool thousands = false;
        bool asStored = false;        // no mask: a text as stored, less its trailing blanks
        std::array<int, 3> number{};  // its format by style, when the mask fixes the decimals
        int date = 0;
    };
    struct Xf {
        int numFmt = 0, font = kRegular, border = kNone;
        bool right = false;
        bool operator==(const Xf&) const = default;
    };

    // A number as files write it (Layout::fileNumber): rounded to the mask's
    // decimals, which leaves one with fewer as it is.
    static Num fileNumber(const Printed& p, const Num& n) {
        return p.decimals >= 0 && n.decimals() > p.decimals ? n.rounded(p.decimals) : n;
    }

    // The sheet's rows: a row's element opens with its first cell.
    enum class Holds { Value, Text, Nothing };
    void start(int p, int style, Holds holds = Holds::Value) {
        std::string& x = zip_->pending;
        if (!rowOpen_) {
            x.append("<row r=\"");
            x.append(rowRef_);
            x.append("\">");
            rowOpen_ = true;
        }
        x.append("<c r=\"");
        x.append(printed_.empty() ? "A" : printed_[size_t(p)].ref);
        x.append(rowRef_);
        if (style) {
            x.append("\" s=\"");
            appendInt(x, uint64_t(style));
        }
        x.append(holds == Holds::Text      ? "\" t=\"inlineStr\">"
                 : holds == Holds::Nothing ? "\"/>"
                                           : "\">");
    }
    void nextRow() {
        if (rowOpen_) zip_->pending.append("</row>");
        rowOpen_ = false;
        ++row_;
        rowRef_.clear();
        appendInt(rowRef_, row_ + 1);
    }
    void roomForARow() {
        if (row_ >= kRowMax || zip_->partSize() > kSheetRoom) newSheet();
    }

    void string(int p, QStringView s, int style) {
        if (s.isEmpty()) return;
        s = s.left(kMaxCellText);
        start(p, style, Holds::Text);
        std::string& x = zip_->pending;
        const auto blank = [](QChar ch) {
            return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r';
        };
        x.append(blank(s.front()) || blank(s.back()) ? "<is><t xml:space=\"preserve\">"
                                                     : "<is><t>");
        appendXml(x, s, utf8_);
        x.append("</t></is></c>");
    }

    void numberCell(int p, const Printed& pc, const Num& n, int style) {
        if (n.isOverflow()) return string(p, lay_.cellText(pc.c, Value(n)), style);
        start(p, style);
        char buf[kNumChars];
        char* const end = buf + sizeof buf;
        const char* d = writeNumDigits(n, end, '.');
        std::string& x = zip_->pending;
        x.append("<v>");
        x.append(d, size_t(end - d));
        x.append("</v></c>");
    }

    void cell(int at, const Printed& p, const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Num: {
                const Num n = fileNumber(p, v.num());
                return numberCell(
                    at, p, n,
                    p.decimals >= 0 ? p.number[kPlain] : number(n.decimals(), p.thousands, kPlain));
            }
            case Value::Kind::Date: {
                const Date d = v.date();
                if (d.isEmpty() || !d.isValid()) return;
                // Days from 30 December 1899, the spreadsheets' day 0; they
                // count a 29 February 1900 that was not, and no day before 1900.
                static const qint64 kDayZero = QDate(1899, 12, 30).toJulianDay();
                static const qint64 kFirst = QDate(1900, 1, 1).toJulianDay();
                static const qint64 kMarch1900 = QDate(1900, 3, 1).toJulianDay();
                const qint64 jd = d.qdate().toJulianDay();
                if (jd < kFirst || jd - kDayZero > 2958465) break;  // past 9999 too
                start(at, p.date);
                std::string& x = zip_->pending;
                x.append("<v>");
                appendInt(x, uint64_t(jd - kDayZero - (jd < kMarch1900 ? 1 : 0)));
                x.append("</v></c>");
                return;
            }
            case Value::Kind::Text:
                if (p.asStored) {
                    const Text t = v.text();
                    string(at, chopBlanks(t.padded()), 0);
                    return;
                }
                break;
            case Value::Kind::Bool:
            case Value::Kind::Array:
                break;
        }
        string(at, lay_.cellText(p.c, v), 0);
    }

    // The style of a cell, one entry of the styles' list each.
    int xf(const Xf& want) {
        for (size_t i = 0; i < xfs_.size(); ++i)
            if (xfs_[i] == want) return int(i);
        xfs_.push_back(want);
        return int(xfs_.size() - 1);
    }
    int numberFormat(const QString& code) {
        // The spreadsheets' own numbers for the formats they have built in.
        static const std::array<const char*, 4> builtIn{"0", "0.00", "#,##0", "#,##0.00"};
        for (size_t i = 0; i < builtIn.size(); ++i)
            if (code == QLatin1String(builtIn[i])) return int(i) + 1;
        const qsizetype at = formats_.indexOf(code);
        if (at >= 0) return 164 + int(at);
        formats_ << code;
        return 164 + int(formats_.size() - 1);
    }
    // The style of a number of `decimals` in a style, made once.
    int number(int decimals, bool thousands, int style) {
        int& f = numbers_[size_t(decimals)][thousands ? 1 : 0][size_t(style)];
        if (f) return f;
        QString code = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (decimals > 0) code += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        f = xf({numberFormat(code), style == kPlain ? kRegular : kBoldFont,
                style == kGrand ? kAbove : kNone, false});
        return f;
    }

    void newSheet() {
        endSheet();
        ++sheets_;
        QString name = lay_.report().title().trimmed();
        static const QString bad = QStringLiteral("[]:*?/\\");
        for (QChar& ch : name) {
            if (bad.contains(ch) || ch.unicode() < 0x20) ch = QLatin1Char(' ');
        }
        if (name.isEmpty()) name = QStringLiteral("Hoja");
        const QString suffix = sheets_ > 1 ? QStringLiteral(" (%1)").arg(sheets_) : QString();
        name = name.left(31 - suffix.size()).trimmed() + suffix;
        sheetNames_ << name;
        zip_->begin(QByteArray("xl/worksheets/sheet") + QByteArray::number(sheets_) + ".xml");

        const QString company = lay_.company().trimmed();
        const QStringList& params = lay_.report().params();
        // Title, company, parameters, a blank row and the headings above the rows.
        const uint32_t above = 1 + (company.isEmpty() ? 0 : 1) + uint32_t(params.size()) + 2;
        std::string& x = zip_->pending;
        x.append(kXmlHead);
        x.append("<worksheet xmlns=\"").append(kMain).append("\" xmlns:r=\"").append(kRels);
        x.append("\"><sheetViews><sheetView ");
        if (sheets_ == 1) x.append("tabSelected=\"1\" ");
        x.append("workbookViewId=\"0\"><pane ySplit=\"");
        appendInt(x, above);
        x.append("\" topLeftCell=\"A");
        appendInt(x, above + 1);
        x.append(
            "\" activePane=\"bottomLeft\" state=\"frozen\"/><selection "
            "pane=\"bottomLeft\"/></sheetView></sheetViews><sheetFormatPr "
            "defaultRowHeight=\"15\"/>");
        if (!printed_.empty()) {
            x.append("<cols>");
            for (size_t p = 0; p < printed_.size(); ++p) {
                x.append("<col min=\"");
                appendInt(x, p + 1);
                x.append("\" max=\"");
                appendInt(x, p + 1);
                x.append("\" width=\"");
                // Characters of the widest digit (7 pixels) and 5 of margin,
                // in 256ths, as the spreadsheets store a width.
                const int chars = lay_.column(printed_[p].c).width + 2;
                const int pixels = chars * 7 + 5;
                x.append(QByteArray::number(double(pixels * 256 / 7) / 256, 'g', 15).constData());
                x.append("\" customWidth=\"1\"/>");
            }
            x.append("</cols>");
        }
        x.append("<sheetData>");
        row_ = 0;
        rowRef_.assign(1, '1');
        rowOpen_ = false;
        sheetOpen_ = true;
        string(0, lay_.report().title(), title_);
        nextRow();
        if (!company.isEmpty()) {
            string(0, company, bold_);
            nextRow();
        }
        for (const QString& p : params) {
            string(0, p, 0);
            nextRow();
        }
        nextRow();
        for (size_t p = 0; p < printed_.size(); ++p) {
            const int c = printed_[p].c;
            string(int(p), lay_.column(c).heading,
                   lay_.rightAligned(c, nullptr) ? headingRight_ : heading_);
        }
        nextRow();
        zip_->part();
    }

    void endSheet() {
        if (!sheetOpen_) return;
        if (rowOpen_) zip_->pending.append("</row>");
        rowOpen_ = false;
        zip_->pending.append(
            "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
            "header=\"0.3\" footer=\"0.3\"/></worksheet>");
        zip_->end();
        sheetOpen_ = false;
    }

    std::string xml(QStringView s, bool attribute = false) {
        std::string out;
        appendXml(out, s, utf8_, attribute);
        return out;
    }

    std::string workbook() {
        std::string x = kXmlHead;
        x.append("<workbook xmlns=\"").append(kMain).append("\" xmlns:r=\"").append(kRels);
        x.append("\"><workbookPr/><bookViews><workbookView/></bookViews><sheets>");
        for (int s = 1; s <= sheets_; ++s) {
            x.append("<sheet name=\"").append(xml(sheetNames_[s - 1], true));
            x.append("\" sheetId=\"").append(std::to_string(s));
            x.append("\" r:id=\"rId").append(std::to_string(s)).append("\"/>");
        }
        x.append("</sheets></workbook>");
        return x;
    }

    std::string workbookRelations() const {
        std::string x = kXmlHead;
        x.append(
            "<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
        for (int s = 1; s <= sheets_; ++s) {
            x.append("<Relationship Id=\"rId").append(std::to_string(s));
            x.append("\" Type=\"").append(kRels).append("/worksheet\" Target=\"worksheets/sheet");
            x.append(std::to_string(s)).append(".xml\"/>");
        }
        x.append("<Relationship Id=\"rId").append(std::to_string(sheets_ + 1));
        x.append("\" Type=\"").append(kRels).append("/styles\" Target=\"styles.xml\"/>");
        x.append("</Relationships>");
        return x;
    }

    std::string styles() {
        std::string x = kXmlHead;
        x.append("<styleSheet xmlns=\"").append(kMain).append("\">");
        if (!formats_.isEmpty()) {
            x.append("<numFmts count=\"").append(std::to_string(formats_.size())).append("\">");
            for (qsizetype i = 0; i < formats_.size(); ++i) {
                x.append("<numFmt numFmtId=\"").append(std::to_string(164 + i));
                x.append("\" formatCode=\"").append(xml(formats_[i], true)).append("\"/>");
            }
            x.append("</numFmts>");
        }
        x.append(
            "<fonts count=\"3\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family "
            "val=\"2\"/></font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family "
            "val=\"2\"/></font><font><b/><sz val=\"14\"/><name val=\"Calibri\"/><family "
            "val=\"2\"/></font></fonts><fills count=\"2\"><fill><patternFill "
            "patternType=\"none\"/></fill><fill><patternFill "
            "patternType=\"gray125\"/></fill></fills><borders count=\"3\"><border><left/><right/"
            "><top/><bottom/><diagonal/></border><border><left/><right/><top/><bottom "
            "style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border><border><left/"
            "><right/><top style=\"thin\"><color auto=\"1\"/></top><bottom/><diagonal/></"
            "border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
            "fillId=\"0\" borderId=\"0\"/></cellStyleXfs>");
        x.append("<cellXfs count=\"").append(std::to_string(xfs_.size())).append("\">");
        for (const Xf& f : xfs_) {
            x.append("<xf numFmtId=\"").append(std::to_string(f.numFmt));
            x.append("\" fontId=\"").append(std::to_string(f.font));
            x.append("\" fillId=\"0\" borderId=\"").append(std::to_string(f.border));
            x.append("\" xfId=\"0\"");
            if (f.numFmt) x.append(" applyNumberFormat=\"1\"");
            if (f.font) x.append(" applyFont=\"1\"");
            if (f.border) x.append(" applyBorder=\"1\"");
            if (f.right)
                x.append(" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>");
            else
                x.append("/>");
        }
        x.append(
            "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
            "builtinId=\"0\"/></cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\"/>"
            "</styleSheet>");
        return x;
    }

    std::string core() {
        std::string x = kXmlHead;
        x.append(
            "<cp:coreProperties "
            "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
            "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
            "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
        const QString title = lay_.report().title().trimmed();
        if (!title.isEmpty()) x.append("<dc:title>").append(xml(title)).append("</dc:title>");
        x.append("</cp:coreProperties>");
        return x;
    }

    std::string app() {
        std::string x = kXmlHead;
        x.append(
            "<Properties "
            "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
            "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
            "<Application>VUK</Application>");
        const QString company = lay_.company().trimmed();
        if (!company.isEmpty()) x.append("<Company>").append(xml(company)).append("</Company>");
        x.append("</Properties>");
        return x;
    }

    static std::string packageRelations() {
        std::string x = kXmlHead;
        x.append(
            "<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"");
        x.append(kRels).append(
            "/officeDocument\" Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" "
            "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
            "core-properties\" Target=\"docProps/core.xml\"/><Relationship Id=\"rId3\" Type=\"");
        x.append(kRels).append(
            "/extended-properties\" Target=\"docProps/app.xml\"/></Relationships>");
        return x;
    }

    std::string contentTypes() const {
        const std::string ox = "application/vnd.openxmlformats-officedocument.";
        std::string x = kXmlHead;
        x.append(
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"");
        x.append(ox).append("spreadsheetml.sheet.main+xml\"/>");
        for (int s = 1; s <= sheets_; ++s) {
            x.append("<Override PartName=\"/xl/worksheets/sheet").append(std::to_string(s));
            x.append(".xml\" ContentType=\"").append(ox).append("spreadsheetml.worksheet+xml\"/>");
        }
        x.append("<Override PartName=\"/xl/styles.xml\" ContentType=\"");
        x.append(ox).append("spreadsheetml.styles+xml\"/>");
        x.append(
            "<Override PartName=\"/docProps/core.xml\" "
            "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
            "<Override PartName=\"/docProps/app.xml\" ContentType=\"");
        x.append(ox).append("extended-properties+xml\"/></Types>");
        return x;
    }

    const Layout& lay_;
    SafeFile f_;
    std::optional<ZipWriter> zip_;
    uint32_t row_ = 0;    // the current row, from 0
    std::string rowRef_;  // its number as the sheet writes it, from 1
    bool rowOpen_ = false, sheetOpen_ = false;
    int sheets_ = 0;
    QStringList sheetNames_;
    int title_ = 0, bold_ = 0, heading_ = 0, headingRight_ = 0, grandLabel_ = 0;
    std::vector<Printed> printed_;
    std::vector<Xf> xfs_;
    QStringList formats_;  // the number formats of our own, from 164
    std::array<std::array<std::array<int, 3>, 2>, Num::kMaxDecimals + 1> numbers_{};
    QStringEncoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

}  // namespace

std::unique_ptr<Sink> makeXlsxWriter(const Layout& layout, const QString& path) {
    return std::make_unique<XlsxWriter>(layout, path);
}

}  // namespace vuk::report

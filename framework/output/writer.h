#pragma once
// The writers a report renders through. Each takes the bands of one pass in
// order and keeps no more than the current row. File writers write under a
// temporary name in the target's directory and put the file in place only on
// commit: a cancelled or failed export leaves nothing behind, and an older
// file of the same name stays as it was.

#include <QString>
#include <QStringEncoder>
#include <memory>
#include <string>

#include "framework/output/output.h"
#include "framework/output/report_layout.h"

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace vuk::report {

class Sink {
  public:
    virtual ~Sink() = default;
    virtual bool open(QString* error) = 0;
    virtual void band(const Band& b) = 0;
    // Ends the output; a file is then complete under its own name.
    virtual bool commit(QString* error) = 0;
    // Drops what was written.
    virtual void discard() = 0;
    // The message of a write that failed, which ends the pass; empty while
    // every write went through.
    virtual QString failure() const { return {}; }
    virtual int pages() const { return 0; }  // paginated writers, after commit
    // Paginated writers: draws the pages a counting pass laid out, in place
    // of a pass over the rows and the commit; false when the writer cannot.
    virtual bool replay(const std::vector<LaidPage>&) { return false; }
};

// XLSX (streamed, memory flat), CSV, TXT and RTF files at `path`.
std::unique_ptr<Sink> makeFileWriter(OutputFormat f, const Layout& layout, const QString& path);
// Whether a workbook reads back whole: its package's directory, every part
// to its size and checksum, each sheet to its end (zip_check.cpp).
bool workbookWhole(const QString& path);

// The paginated layout on a paged device (PDF writer, printer).
struct PageMetrics {
    int lines = 0;  // lines a page holds
    double lineHeight = 0;
    double charWidth = 0;
    double ascent = 0;
    double pointSize = 0;
    double width = 0;  // the printable area, in device pixels
    double height = 0;
};

// Puts A4, the orientation and margins on a device before it paints.
void preparePage(QPagedPaintDevice& dev, const Layout& layout);
PageMetrics measurePage(QPagedPaintDevice& dev, const Layout& layout);

// Draws the pages with `painter`, active on `dev`. pageTotal 0 when unknown.
std::unique_ptr<Sink> makePageWriter(QPagedPaintDevice& dev, QPainter& painter,
                                     const Layout& layout, const PageMetrics& m, int pageTotal);
// A PDF file written to `out`, its pages measured on `measured` (a PDF
// device the layout's page was put on) as `m` gives them. Its pages'
// footers are written when the pass ends, so one pass gives "Página N de
// M" (`ofTotal`) with no count of the pages before it.
std::unique_ptr<Sink> makePdfWriter(QIODevice& out, const Layout& layout,
                                    QPagedPaintDevice& measured, const PageMetrics& m, bool ofTotal,
                                    const QString& title);
// Counts the pages a pass makes. With `keepBytes` it also keeps the pages
// laid out while they take at most that much memory, so the pass that draws
// them replays them instead of reading and laying out the rows again; past
// that it only counts, drawing nothing.
class PageCounter : public Sink, private Paginator::Target {
  public:
    PageCounter(const Layout& layout, int linesPerPage, qsizetype keepBytes = 0);
    bool open(QString*) override { return true; }
    void band(const Band& b) override { pag_.band(b); }
    bool commit(QString*) override;
    void discard() override {}
    int pages() const override { return pages_; }
    // The pages laid out, when every line was kept; else null.
    const std::vector<LaidPage>* laid() const { return keeping_ ? &laid_ : nullptr; }

  private:
    bool drawn() const override { return keeping_; }
    void startPage(int) override;
    void line(int row, const TextLine& l) override;
    void endPage(int) override;
    Paginator pag_;
    qsizetype keep_;
    qsizetype kept_ = 0;
    bool keeping_;
    std::vector<LaidPage> laid_;
    int pages_ = 0;
};

// Text pages of a fixed line count, as pageTexts() gives them.
class PageTextWriter : public Sink, private Paginator::Target {
  public:
    PageTextWriter(const Layout& layout, int linesPerPage, int pageTotal);
    bool open(QString*) override { return true; }
    void band(const Band& b) override { pag_.band(b); }
    bool commit(QString*) override;
    void discard() override {}
    bool replay(const std::vector<LaidPage>& laid) override {
        pag_.replay(laid);
        return true;
    }
    std::vector<QStringList> pages;

  private:
    void startPage(int) override;
    void line(int row, const TextLine& l) override;
    const Layout& lay_;
    Paginator pag_;
};

// UTF-8 of a text at the end of `out`: ASCII byte for byte, the rest through
// `utf8`, a stateless encoder the writer keeps.
inline void appendUtf8(std::string& out, QStringView s, QStringEncoder& utf8) {
    const char16_t* p = s.utf16();
    const char16_t* const e = p + s.size();
    while (p != e && *p < 0x80) out.push_back(char(*p++));
    if (p == e) return;
    const size_t at = out.size();
    out.resize(at + 3 * size_t(e - p));
    char* d = utf8.appendToBuffer(out.data() + at, QStringView(p, e));
    out.resize(size_t(d - out.data()));
}

// The text of a line as TXT writes it: a rule is a row of dashes.
QString plainText(const Layout& layout, const TextLine& l);

}  // namespace vuk::report

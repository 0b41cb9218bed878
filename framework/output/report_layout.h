#pragma once
// What the writers share: the bands a pass over the rows produces, the text
// of each printed line (the same in TXT and on the page), and the page
// breaks with their carried totals.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "framework/output/report.h"
#include "values/blanks.h"
#include "values/repeats.h"

namespace vuk::report {

// One step of a pass over the rows, in order.
struct Band {
    enum class Kind { GroupHeader, Detail, GroupFooter, GrandTotal };
    Band() = default;
    explicit Band(Kind k, int l = 0) : kind(k), level(l) {}
    Kind kind = Kind::Detail;
    int level = 0;                           // group level, 0 outermost
    QString label;                           // header text or total label
    const Row* values = nullptr;             // Detail: the report columns' values
    const std::vector<Num>* sums = nullptr;  // totals: per column (those that total)
};

struct TextLine {
    enum class Kind { Text, Rule, Blank };
    Kind kind = Kind::Text;
    QString text;
    bool bold = false;
};

class Layout {
  public:
    Layout(const Report& r, QString company, QDateTime when);

    const Report& report() const { return r_; }
    const QString& company() const { return company_; }
    const QDateTime& when() const { return when_; }
    const std::vector<int>& visible() const { return visible_; }  // printed columns
    const Column& column(int c) const { return r_.columns()[c]; }
    int width() const { return width_; }          // characters of a detail line
    int lineWidth() const { return lineWidth_; }  // characters of the page
    int start(int c) const { return start_[c]; }  // character where column c begins
    // Whether a printed column wraps, so a row may print as several lines.
    bool wraps() const { return wraps_; }

    // A cell as shown (mask applied, trimmed), and a total of a column.
    QString cellText(int c, const Value& v) const;
    QString totalText(int c, const Num& n) const;
    bool rightAligned(int c, const Value* v) const;
    // The printed column that holds a total line's label in spreadsheets:
    // the first that does not total (the first printed one when all do).
    int labelColumn() const { return labelColumn_; }
    // Whether every printed column totals, so a total line's label goes on a
    // row of its own above its totals, as the page puts it on a line of its own.
    bool labelAbove() const;
    // Numbers as files write them: rounded to the mask's decimals.
    Num fileNumber(int c, const Num& n) const;

    QString headingLine() const;
    // The lines a band prints as; the second form fills `out`, which a
    // caller laying out many bands keeps from one to the next.
    std::vector<TextLine> lines(const Band& b) const;
    void lines(const Band& b, std::vector<TextLine>& out) const;
    // A total line, its label cut to the room before the first total.
    TextLine totalLine(const QString& label, const std::vector<Num>& sums, bool bold) const;
    std::vector<TextLine> totalLines(const QString& label, const std::vector<Num>& sums) const;
    int firstTotalAt(const std::vector<Num>& sums) const;
    // Page header and footer; pages 0 when the count is not known.
    std::vector<TextLine> pageHeader(int page, int pages) const;
    std::vector<TextLine> pageFooter(int page, int pages) const;
    // The header of an unpaged text: the page header less the page number.
    std::vector<TextLine> textHeader() const;
    static QString pageLabel(int page, int pages);

  private:
    // The total texts of a total line, by column (empty where none), made
    // once for its placing and its printing.
    std::vector<QString> totalTexts(const std::vector<Num>& sums) const;
    int firstTotalAt(const std::vector<QString>& texts) const;
    TextLine totalLine(const QString& label, const std::vector<QString>& texts, bool bold) const;
    QString fit(const QString& s, int width, bool right) const;
    QString place(QString line, int at, const QString& s) const;
    // A detail cell of a masked number or date as shown, trimmed; the
    // text an earlier row laid out for the same value when it comes again
    // (codes, line numbers, the same amount).
    const QString& maskedCell(int c, const Value& v) const;

    struct Shown {
        int64_t key = 0;
        int decimals = 0;  // -1: a date, keyed by its day
        QString text;
    };
    struct Memo {
        static constexpr int kShown = 4;
        Shown shown[kShown];
        uint8_t filled = 0, next = 0;
        RepeatOdds odds;
        QString made;            // the last cell made while the memo is off
        QChar point, thousands;  // the number format its cells were made in
    };

    const Report& r_;
    QString company_;
    QDateTime when_;
    std::vector<int> visible_;
    std::vector<int> start_;
    std::vector<Mask> totalMasks_;
    int width_ = 0;
    int lineWidth_ = 0;
    int labelColumn_ = -1;
    bool wraps_ = false;
    mutable std::vector<Memo> memo_;
};

// A page as a first pass laid it out: its lines but the footer (the only
// part that tells the page count), with the row of each, so a second pass
// draws it without reading or laying out its rows again.
struct LaidLine {
    int row = 0;
    TextLine line;
};
using LaidPage = std::vector<LaidLine>;

// Lays bands out on pages of a fixed number of lines: page header and footer,
// a group header kept with what follows, and with carried totals the
// "Transporte" line at the foot of a full page and "Viene de" at the head of
// the next.
class Paginator {
  public:
    class Target {
      public:
        virtual ~Target() = default;
        virtual void startPage(int /*page*/) {}
        // `row` counts the lines of the page from 0.
        virtual void line(int /*row*/, const TextLine& /*l*/) {}
        virtual void endPage(int /*page*/) {}
        // Whether the lines are drawn: a target that only counts the pages
        // is spared the text of each row (always one line).
        virtual bool drawn() const { return true; }
    };

    Paginator(const Layout& layout, int linesPerPage, int pageTotal, Target& target);
    // Whether a page holds the header, the footer and a few lines.
    bool fits() const { return capacity_ >= 3; }
    void band(const Band& b);
    void finish();
    int pages() const { return page_; }
    // Draws the pages another pass laid out, each with its own footer: the
    // same calls on the target as the bands they came from would make.
    void replay(const std::vector<LaidPage>& pages);
    // The lines of the page footer, the last a page's target is given.
    int footerLines() const { return footerLines_; }

  private:
    void openPage();
    void closePage(bool carryOut);
    void put(const TextLine& l);

    const Layout& lay_;
    int lines_;
    int pageTotal_;
    Target& t_;
    // The page header is the same on every page: laid out once.
    std::vector<TextLine> header_;
    int headerLines_;
    int footerLines_;
    int capacity_;  // body lines, less the carried line
    bool carry_;
    int page_ = 0;
    bool open_ = false;
    int used_ = 0;  // body lines used on the page
    int row_ = 0;   // lines used on the page
    bool lastWasFooter_ = false;
    bool onlyHeaders_ = true;  // the open page holds group headers at most
    std::vector<Num> running_;
    std::vector<TextLine> ls_;  // the lines of the band being placed
};

}  // namespace vuk::report

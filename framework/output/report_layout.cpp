#include "framework/output/report_layout.h"

#include <algorithm>
#include <utility>

#include "values/blanks.h"
#include "values/number_format.h"

namespace vuk::report {

namespace {

QStringView rtrimView(QStringView s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

QString rtrim(const QString& s) {
    return s.left(rtrimView(s).size());
}

// The same in place: no copy of a string this code alone holds.
QString rtrimmed(QString s) {
    s.truncate(rtrimView(s).size());
    return s;
}

// A text on one fixed-column line: a line break, a tab or another control
// character would move every column after it, so each shows as one blank.
bool breaksLine(QChar ch) {
    if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) return false;
    const QChar::Category k = ch.category();
    return k == QChar::Other_Control || k == QChar::Separator_Line ||
           k == QChar::Separator_Paragraph;
}

bool isOneLine(QStringView s) {
    for (QChar ch : s)
        if (breaksLine(ch)) return false;
    return true;
}

QString oneLine(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && !breaksLine(s.at(i))) ++i;
    if (i == s.size()) return s;  // the common case: no copy
    QString out = s;
    for (; i < out.size(); ++i)
        if (breaksLine(out.at(i))) out[i] = QLatin1Char(' ');
    return out;
}

// A text cut into runs of at most `width` characters, each broken after
// the last blank that fits (a word longer than the column is cut).
QStringList wrapped(const QString& s, int width) {
    QStringList out;
    qsizetype at = 0;
    while (at < s.size()) {
        while (at < s.size() && s.at(at) == QLatin1Char(' ')) ++at;
        if (at >= s.size()) break;
        qsizetype end = std::min(s.size(), at + width);
        if (end < s.size() && s.at(end) != QLatin1Char(' ')) {
            const qsizetype blank = s.lastIndexOf(QLatin1Char(' '), end - 1);
            if (blank > at) end = blank;
        }
        out << rtrim(s.mid(at, end - at));
        at = end;
    }
    return out;
}

// A total needs room for three more digits than one row. With groups, the
// digits go to the left of the mask's leftmost group, filling it to three
// and then starting new groups of three, so "9,999,999.99" becomes
// "9,999,999,999.99": the groups the mask declares stay as they are. A
// signed mask keeps its sign's room before them.
Mask widened(const Mask& m) {
    if (m.isEmpty() || !m.isNumeric()) return {};
    if (m.isSigned()) return Mask(QLatin1Char('-') + widened(Mask(m.pattern().mid(1))).pattern());
    QString p = m.pattern();
    if (!p.contains(QLatin1Char(','))) return Mask(QStringLiteral("999") + p);
    qsizetype point = p.indexOf(QLatin1Char('.'));
    if (point < 0) point = p.size();
    const qsizetype comma = p.lastIndexOf(QLatin1Char(','), point - 1);
    // The leftmost group: the nines before the first comma.
    int lead = 0;
    while (lead < p.size() && p[lead] == QLatin1Char('9')) ++lead;
    if (comma < 0 || lead == 0) return Mask(QStringLiteral("999") + p);
    for (int more = 3; more > 0; --more) {
        if (lead == 3) {
            p.prepend(QLatin1Char(','));
            lead = 0;
        }
        p.prepend(QLatin1Char('9'));
        ++lead;
    }
    return Mask(p);
}

}  // namespace

Layout::Layout(const Report& r, QString company, QDateTime when)
    : r_(r), company_(std::move(company)), when_(std::move(when)) {
    const auto& cols = r.columns();
    start_.assign(cols.size(), -1);
    int at = 0;
    for (int c = 0; c < int(cols.size()); ++c) {
        totalMasks_.push_back(widened(cols[c].mask));
        if (cols[c].hidden) continue;
        if (!visible_.empty()) ++at;  // one blank between columns
        start_[c] = at;
        at += std::max(1, cols[c].width);
        visible_.push_back(c);
        if (cols[c].wrap) wraps_ = true;
        if (labelColumn_ < 0 && cols[c].total == Total::None) labelColumn_ = c;
    }
    if (labelColumn_ < 0 && !visible_.empty()) labelColumn_ = visible_.front();
    memo_.resize(cols.size());
    width_ = at;
    lineWidth_ = std::max(width_, 80);
}

QString Layout::cellText(int c, const Value& v) const {
    const Column& col = column(c);
    if (!col.mask.isEmpty()) {
        QString s = col.mask.format(v);
        return v.isText() ? rtrimmed(std::move(s)) : std::move(s).trimmed();
    }
    switch (v.kind()) {
        case Value::Kind::Num:
            return inNumberFormat(v.num().toString());
        case Value::Kind::Date:
            return formatDate(v.date());
        case Value::Kind::Bool:
            return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
        case Value::Kind::Text:
        case Value::Kind::Array:
            break;
    }
    return v.str();
}

QString Layout::totalText(int c, const Num& n) const {
    if (column(c).total == Total::Count) return QString::number(n.toInt());
    if (!totalMasks_[c].isEmpty()) return totalMasks_[c].format(Value(n)).trimmed();
    return inNumberFormat(n.toString());
}

bool Layout::labelAbove() const {
    return labelColumn_ >= 0 && column(labelColumn_).total != Total::None;
}

Num Layout::fileNumber(int c, const Num& n) const {
    const Mask& m = column(c).mask;
    return !m.isEmpty() && m.isNumeric() ? n.rounded(m.decimals()) : n;
}

bool Layout::rightAligned(int c, const Value* v) const {
    const Column& col = column(c);
    switch (col.align) {
        case Align::Right:
            return true;
        case Align::Left:
        case Align::Center:
            return false;
        case Align::Auto:
            break;
    }
    if (col.total != Total::None || (!col.mask.isEmpty() && col.mask.isNumeric())) return true;
    return v && v->isNum() && col.mask.isEmpty();
}

QString Layout::fit(const QString& s, int width, bool right) const {
    if (s.size() > width) return right ? QString(width, QLatin1Char('*')) : s.left(width);
    return right ? s.rightJustified(width) : s.leftJustified(width);
}

QString Layout::place(QString line, int at, const QString& s) const {
    if (at < 0) at = 0;
    if (line.size() < at + s.size()) line = line.leftJustified(at + s.size());
    line.replace(at, s.size(), s);
    return line;
}

QString Layout::headingLine() const {
    QString line(width_, QLatin1Char(' '));
    for (int c : visible_) {
        const Column& col = column(c);
        QString h = oneLine(col.heading).left(col.width);
        if (col.align == Align::Center) {
            h = QString((col.width - h.size()) / 2, QLatin1Char(' ')) + h;
        }
        line = place(std::move(line), start_[c], fit(h, col.width, rightAligned(c, nullptr)));
    }
    return rtrimmed(std::move(line));
}

std::vector<TextLine> Layout::lines(const Band& b) const {
    std::vector<TextLine> out;
    lines(b, out);
    return out;
}

const QString& Layout::maskedCell(int c, const Value& v) const {
    Memo& m = memo_[size_t(c)];
    // What was laid out under another number format is laid out again.
    const NumberFormat& f = numberFormat();
    if (f.point != m.point || f.thousands != m.thousands) {
        m.point = f.point;
        m.thousands = f.thousands;
        m.filled = m.next = 0;
    }
    int64_t key = 0;
    int decimals = -1;
    if (v.isNum()) {
        const Num n = v.num();
        key = n.raw();
        decimals = n.decimals();
    } else {
        key = v.date().qdate().toJulianDay();
    }
    if (!m.odds.off) {
        for (int k = 0; k < m.filled; ++k) {
            const Shown& e = m.shown[k];
            if (e.key == key && e.decimals == decimals) {
                m.odds.hit();
                return e.text;
            }
        }
        m.odds.miss();
    }
    // Trimmed in place: the string is this code's own.
    QString s = column(c).mask.format(v);
    const QStringView t = QStringView(s).trimmed();
    const qsizetype from = t.isEmpty() ? 0 : t.data() - s.constData();
    s.truncate(from + t.size());
    if (from > 0) s.remove(0, from);
    if (m.odds.off) {
        m.made = std::move(s);
        return m.made;
    }
    Shown& e = m.shown[m.next];
    e.key = key;
    e.decimals = decimals;
    e.text = std::move(s);
    m.next = uint8_t((m.next + 1) % Memo::kShown);
    if (m.filled < Memo::kShown) ++m.filled;
    return e.text;
}

void Layout::lines(const Band& b, std::vector<TextLine>& out) const {
    out.clear();
    switch (b.kind) {
        case Band::Kind::GroupHeader: {
            // The indent and the label in one string, made one line and cut
            // to the page: oneLine(indent + label).left(lineWidth_).
            const qsizetype indent = 2 * b.level;
            QString s(indent + b.label.size(), Qt::Uninitialized);
            QChar* d = s.data();
            std::fill(d, d + indent, QLatin1Char(' '));
            std::copy(b.label.constBegin(), b.label.constEnd(), d + indent);
            for (qsizetype i = indent; i < s.size(); ++i)
                if (breaksLine(d[i])) d[i] = QLatin1Char(' ');
            if (s.size() > lineWidth_) s.truncate(lineWidth_);
            out.push_back(TextLine{TextLine::Kind::Text, std::move(s), true});
            return;
        }
        case Band::Kind::Detail: {
            // Each cell is written into the line in place: fit to its
            // column, right-aligned cells against its right edge.
            QString line(width_, QLatin1Char(' '));
            QChar* at0 = line.data();
            // The further lines of a row whose wrapping cells run on.
            std::vector<QString> more;
            const auto put = [&](const Column& col, int c, const Value& v, QStringView s) {
                const int w = col.width;
                QChar* at = at0 + start_[c];
                if (s.size() > w) {
                    if (rightAligned(c, &v))
                        std::fill(at, at + w, QLatin1Char('*'));
                    else
                        std::copy(s.data(), s.data() + w, at);
                } else {
                    std::copy(s.data(), s.data() + s.size(),
                              rightAligned(c, &v) ? at + (w - s.size()) : at);
                }
            };
            for (int c : visible_) {
                const Column& col = column(c);
                const Value& v = (*b.values)[c];
                if (!col.wrap && col.align != Align::Center) {
                    // The cell as cellText() gives it, trimmed in place: a
                    // plain text as it is stored, with no copy.
                    QString hold;
                    QStringView view;
                    if (!col.mask.isEmpty() && (v.isNum() || v.isDate())) {
                        view = maskedCell(c, v);
                    } else if (!col.mask.isEmpty()) {
                        hold = col.mask.format(v);
                        view = v.isText() ? rtrimView(hold) : QStringView(hold).trimmed();
                    } else if (v.isText()) {
                        hold = v.text().padded();
                        view = chopBlanks(hold);
                    } else {
                        hold = cellText(c, v);
                        view = hold;
                    }
                    if (isOneLine(view)) {
                        put(col, c, v, view);
                        continue;
                    }
                }
                QString s = oneLine(cellText(c, v));
                if (col.wrap && s.size() > col.width) {
                    QStringList runs = wrapped(s, std::max(1, col.width));
                    s = runs.value(0);
                    for (qsizetype i = 1; i < runs.size(); ++i) {
                        if (more.size() < size_t(i)) more.emplace_back(width_, QLatin1Char(' '));
                        more[size_t(i - 1)].replace(start_[c], runs[i].size(), runs[i]);
                    }
                }
                if (col.align == Align::Center && s.size() < col.width) {
                    s = QString((col.width - s.size()) / 2, QLatin1Char(' ')) + s;
                }
                put(col, c, v, s);
            }
            out.push_back(TextLine{TextLine::Kind::Text, rtrimmed(std::move(line)), false});
            for (const QString& m : more) out.push_back({TextLine::Kind::Text, rtrim(m), false});
            return;
        }
        case Band::Kind::GroupFooter:
            out = totalLines(QString(2 * b.level, QLatin1Char(' ')) + oneLine(b.label), *b.sums);
            return;
        case Band::Kind::GrandTotal: {
            out.push_back(TextLine{TextLine::Kind::Rule, {}, false});
            for (TextLine& l : totalLines(oneLine(b.label), *b.sums)) out.push_back(std::move(l));
            return;
        }
    }
}

std::vector<QString> Layout::totalTexts(const std::vector<Num>& sums) const {
    std::vector<QString> texts(sums.size());
    for (int c : visible_)
        if (column(c).total != Total::None) texts[size_t(c)] = totalText(c, sums[c]);
    return texts;
}

int Layout::firstTotalAt(const std::vector<QString>& texts) const {
    int first = width_;
    for (int c : visible_) {
        const Column& col = column(c);
        if (col.total == Total::None) continue;
        first = std::min(first, int(start_[c] + col.width - texts[size_t(c)].size()));
    }
    return std::max(0, first);
}

int Layout::firstTotalAt(const std::vector<Num>& sums) const {
    return firstTotalAt(totalTexts(sums));
}

std::vector<TextLine> Layout::totalLines(const QString& label, const std::vector<Num>& sums) const {
    const std::vector<QString> texts = totalTexts(sums);
    // A label with no room before the first total goes on a line of its own.
    if (label.size() < firstTotalAt(texts)) return {totalLine(label, texts, true)};
    return {TextLine{TextLine::Kind::Text, label.left(lineWidth_), true},
            totalLine(QString(), texts, true)};
}

TextLine Layout::totalLine(const QString& label, const std::vector<Num>& sums, bool bold) const {
    return totalLine(label, totalTexts(sums), bold);
}

TextLine Layout::totalLine(const QString& label, const std::vector<QString>& texts,
                           bool bold) const {
    const int first = firstTotalAt(texts);
    QString line(width_, QLatin1Char(' '));
    line = place(std::move(line), 0, label.left(std::max(0, first - 1)));
    for (int c : visible_) {
        const Column& col = column(c);
        if (col.total == Total::None) continue;
        const QString& t = texts[size_t(c)];
        // A total wider than its column runs into the blanks on its left.
        line = place(std::move(line), std::max(0, int(start_[c] + col.width - t.size())), t);
    }
    return TextLine{TextLine::Kind::Text, rtrimmed(std::move(line)), bold};
}

QString Layout::pageLabel(int page, int pages) {
    return pages > 0 ? QStringLiteral("Página %1 de %2").arg(page).arg(pages)
                     : QStringLiteral("Página %1").arg(page);
}

std::vector<TextLine> Layout::pageHeader(int, int) const {
    std::vector<TextLine> out;
    const QString stamp = when_.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    QString first =
        oneLine(company_).trimmed().left(std::max(0, int(lineWidth_ - stamp.size() - 1)));
    first = place(first.leftJustified(lineWidth_), lineWidth_ - int(stamp.size()), stamp);
    out.push_back({TextLine::Kind::Text, first, true});
    const QString t = oneLine(r_.title()).trimmed().left(lineWidth_);
    out.push_back(
        {TextLine::Kind::Text, QString((lineWidth_ - t.size()) / 2, QLatin1Char(' ')) + t, true});
    for (const QString& p : r_.params()) {
        out.push_back({TextLine::Kind::Text, oneLine(p).left(lineWidth_), false});
    }
    out.push_back({TextLine::Kind::Rule, {}, false});
    out.push_back({TextLine::Kind::Text, headingLine(), true});
    out.push_back({TextLine::Kind::Rule, {}, false});
    return out;
}

std::vector<TextLine> Layout::pageFooter(int page, int pages) const {
    const QString label = pageLabel(page, pages);
    QString line = oneLine(r_.footerText()).left(std::max(0, int(lineWidth_ - label.size() - 1)));
    line = place(line.leftJustified(lineWidth_), lineWidth_ - int(label.size()), label);
    return {TextLine{TextLine::Kind::Rule, {}, false}, TextLine{TextLine::Kind::Text, line, false}};
}

std::vector<TextLine> Layout::textHeader() const {
    return pageHeader(0, 0);
}

// --- Paginator

Paginator::Paginator(const Layout& layout, int linesPerPage, int pageTotal, Target& target)
    : lay_(layout),
      lines_(linesPerPage),
      pageTotal_(pageTotal),
      t_(target),
      header_(layout.pageHeader(1, 1)),
      headerLines_(int(header_.size())),
      footerLines_(int(layout.pageFooter(1, 1).size())),
      carry_(layout.report().carried()),
      running_(layout.report().columns().size()) {
    capacity_ = lines_ - headerLines_ - footerLines_ - (carry_ ? 1 : 0);
}

void Paginator::openPage() {
    ++page_;
    open_ = true;
    row_ = 0;
    used_ = 0;
    lastWasFooter_ = false;
    onlyHeaders_ = true;
    t_.startPage(page_);
    for (const TextLine& l : header_) t_.line(row_++, l);
    if (carry_ && page_ > 1) put(lay_.totalLine(QStringLiteral("Viene de"), running_, true));
}

void Paginator::closePage(bool carryOut) {
    if (carry_ && carryOut)
        t_.line(row_++, lay_.totalLine(QStringLiteral("Transporte"), running_, true));
    int at = lines_ - footerLines_;
    for (const TextLine& l : lay_.pageFooter(page_, pageTotal_)) t_.line(at++, l);
    t_.endPage(page_);
    open_ = false;
}

void Paginator::put(const TextLine& l) {
    t_.line(row_++, l);
    ++used_;
}

void Paginator::band(const Band& b) {
    std::vector<TextLine>& ls = ls_;
    if (!t_.drawn() && b.kind == Band::Kind::Detail && !lay_.wraps())
        ls.assign(1, TextLine{});
    else
        lay_.lines(b, ls);
    if (!open_) openPage();
    const int top = carry_ && page_ > 1 ? 1 : 0;
    const bool header = b.kind == Band::Kind::GroupHeader;
    int need = int(ls.size());
    // A group header stays with the headers nested in it and a first line.
    if (header) need += int(lay_.report().groups().size()) - b.level;
    bool blank = header && lastWasFooter_ && used_ > top;
    const bool atTop = used_ == top;
    // A group that starts a page stays under the outer headers already on it.
    const bool forced = header && lay_.report().groups()[b.level].newPage && !onlyHeaders_;
    if (!atTop && (forced || used_ + need + (blank ? 1 : 0) > capacity_)) {
        closePage(true);
        openPage();
        blank = false;
    }
    if (blank) put(TextLine{TextLine::Kind::Blank, {}, false});
    for (const TextLine& l : ls) {
        if (used_ >= capacity_) {
            closePage(true);
            openPage();
        }
        put(l);
    }
    if (carry_ && b.kind == Band::Kind::Detail) {
        const auto& cols = lay_.report().columns();
        for (size_t c = 0; c < cols.size(); ++c) {
            if (cols[c].total == Total::Sum) running_[c] += (*b.values)[c].num();
            if (cols[c].total == Total::Count) running_[c] += Num(1);
        }
    }
    lastWasFooter_ = b.kind == Band::Kind::GroupFooter;
    if (!header) onlyHeaders_ = false;
}

void Paginator::replay(const std::vector<LaidPage>& pages) {
    for (const LaidPage& p : pages) {
        ++page_;
        t_.startPage(page_);
        for (const LaidLine& l : p) t_.line(l.row, l.line);
        int at = lines_ - footerLines_;
        for (const TextLine& l : lay_.pageFooter(page_, pageTotal_)) t_.line(at++, l);
        t_.endPage(page_);
    }
}

void Paginator::finish() {
    if (!open_) openPage();
    closePage(false);
}

}  // namespace vuk::report

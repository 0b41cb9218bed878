#include <algorithm>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"

namespace vuk::ui {

QString prefixPattern(const QString& typed, int width) {
    qsizetype end = typed.size();
    while (end > 0 && typed.at(end - 1) == QLatin1Char(' ')) --end;
    // Built in one string: some screens make it again for every row.
    QString s;
    s.reserve(std::max<qsizetype>(end, width));
    s.append(QStringView(typed).left(end));
    if (s.size() < width) s.resize(width, QLatin1Char('%'));
    return s;
}

namespace {

// A prefix pattern (a beginning, then only "%") against a text whose first
// characters are ASCII, as the folding of both would decide it: 1 a match,
// 0 none, -1 when only the folding of the whole texts can tell.
int asciiPrefixMatch(const QString& text, const QString& pattern) {
    qsizetype head = 0;
    while (head < pattern.size() && pattern[head] != QLatin1Char('%')) {
        const char16_t c = pattern[head].unicode();
        if (c >= 0x80 || c == u'_') return -1;
        ++head;
    }
    if (head == pattern.size()) return -1;  // no "%": the whole text must match
    for (qsizetype k = head; k < pattern.size(); ++k)
        if (pattern[k] != QLatin1Char('%')) return -1;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype k = 0; k < head; ++k) {
        if (k >= text.size()) return 0;
        const char16_t c = text[k].unicode();
        if (c >= 0x80) return -1;
        if (lower(c) != lower(pattern[k].unicode())) return 0;
    }
    return 1;
}

constexpr char32_t kAnyRun = 0xFFFFFFFF;  // %
constexpr char32_t kAnyOne = 0xFFFFFFFE;  // _

// The code point at i, folded as the data layer folds it; i moves past it.
char32_t foldedAt(QStringView s, qsizetype& i) {
    char32_t c = s[i++].unicode();
    if (QChar::isHighSurrogate(c) && i < s.size() && s[i].isLowSurrogate())
        c = QChar::surrogateToUcs4(char16_t(c), s[i++].unicode());
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

}  // namespace

LikePattern::LikePattern(QStringView pattern) {
    bool wild = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar ch = pattern[i];
        if (ch == QLatin1Char('%')) {
            ++i;
            if (p_.empty() || p_.back() != kAnyRun) p_ += kAnyRun;
        } else if (ch == QLatin1Char('_')) {
            ++i;
            p_ += kAnyOne;
            wild = true;
        } else {
            if (!p_.empty() && p_.back() == kAnyRun) wild = true;
            p_ += foldedAt(pattern, i);
        }
    }
    prefix_ = !wild && !p_.empty() && p_.back() == kAnyRun;
}

bool LikePattern::matches(QStringView text) const {
    qsizetype ti = 0;
    if (prefix_) {
        for (size_t k = 0; k + 1 < p_.size(); ++k)
            if (ti >= text.size() || foldedAt(text, ti) != p_[k]) return false;
        return true;
    }
    thread_local std::u32string t;
    t.clear();
    while (ti < text.size()) t += foldedAt(text, ti);
    size_t pi = 0, i = 0, starP = std::u32string::npos, starT = 0;
    const size_t pn = p_.size(), tn = t.size();
    while (i < tn) {
        if (pi < pn && p_[pi] == kAnyRun) {
            starP = ++pi;
            starT = i;
        } else if (pi < pn && (p_[pi] == kAnyOne || p_[pi] == t[i])) {
            ++pi;
            ++i;
        } else if (starP != std::u32string::npos) {
            pi = starP;
            i = ++starT;
        } else {
            return false;
        }
    }
    while (pi < pn && p_[pi] == kAnyRun) ++pi;
    return pi == pn;
}

bool likeMatch(const QString& text, const QString& pattern) {
    // Screens test each fetched row's text against a typed beginning: that
    // needs no pattern built.
    if (const int quick = asciiPrefixMatch(text, pattern); quick >= 0) return quick == 1;
    return LikePattern(pattern).matches(text);
}

}  // namespace vuk::ui

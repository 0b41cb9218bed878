#include "data/keyread.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "data/schema.h"
#include "values/blanks.h"

namespace vuk::data {

namespace {

// The statements of a page's keys take this many keys a run: a short block
// repeats its last key.
constexpr std::array<size_t, 3> kBlocks{16, 128, 512};

// A value as the key of its column's kind (of its own kind when unknown),
// appended to `out` in a form no other key makes: a kind letter, then a
// number's digits less its trailing zeros (5, 5.0 and 5.00 alike, as the
// engines compare them) and its decimals, a date's day, or a text's length
// and characters less its trailing blanks. Made for every row a page asks
// about, it copies no text and makes no string of digits.
void appendKey(QString& out, const Value& v, std::optional<ColType> as) {
    const ColType t = as           ? *as
                      : v.isNum()  ? ColType::Numeric
                      : v.isDate() ? ColType::Date
                                   : ColType::Text;
    // A kind, a small number and a word of 64 bits: written at once.
    char16_t head[6];
    const auto put = [&out, &head](char16_t kind, char16_t small, uint64_t w, bool withSmall) {
        qsizetype n = 0;
        head[n++] = kind;
        if (withSmall) head[n++] = small;
        for (int k = 0; k < 4; ++k) head[n++] = char16_t(w >> (16 * k));
        out.append(reinterpret_cast<const QChar*>(head), n);
    };
    switch (t) {
        case ColType::SmallInt:
        case ColType::Int:
        case ColType::BigInt:
        case ColType::Numeric:
        case ColType::Bool: {
            const Num n = v.isBool() ? Num(v.toBool() ? 1 : 0) : v.num();
            int64_t raw = n.raw();
            int decimals = n.decimals();
            while (decimals > 0 && raw % 10 == 0) raw /= 10, --decimals;
            put(u'n', char16_t(decimals), uint64_t(raw), true);
            return;
        }
        case ColType::Date:
            put(u'd', 0, uint64_t(v.date().qdate().toJulianDay()), false);
            return;
        case ColType::Text:
        case ColType::Memo:
        case ColType::DateTime:
            break;
    }
    const Text text = v.text();
    const QStringView chars = chopBlanks(text.padded());
    put(u't', 0, uint64_t(chars.size()), false);
    out.append(chars);
}

QString keyText(const Value& v, std::optional<ColType> as) {
    QString out;
    appendKey(out, v, as);
    return out;
}

// "T2.[CarpNro]" -> the kind of the catalogue's CarpNro.
std::optional<ColType> kindOf(const QString& expression) {
    QString c = expression.mid(expression.lastIndexOf(u'.') + 1);
    c.remove(u'[').remove(u']');
    const Column* col = Catalogue::instance().anyColumn(c.trimmed());
    return col ? std::optional<ColType>(col->type) : std::nullopt;
}

QString marks(size_t n) {
    QString out;
    out.reserve(qsizetype(n) * 2);
    for (size_t k = 0; k < n; ++k) out += k ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}

// `first`: the first row only, the limit in the text (prepared once).
QString select(const QStringList& columns, const KeySql& s, const QStringList& tests,
               bool first = false) {
    QStringList all;
    if (!s.where.isEmpty()) all << u'(' + s.where + u')';
    for (const QString& t : tests) all << u'(' + t + u')';
    QString sql = QStringLiteral("SELECT %1%2 FROM %3")
                      .arg(first ? QStringLiteral("TOP 1 ") : QString(),
                           columns.join(QStringLiteral(", ")), s.from);
    if (!all.isEmpty()) sql += QStringLiteral(" WHERE ") + all.join(QStringLiteral(" AND "));
    if (!s.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + s.orderBy;
    return sql;
}

int placeholders(const QString& sql) {
    int n = 0;
    bool quoted = false;
    for (QChar c : sql) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u'?') ++n;
    }
    return n;
}

}  // namespace

KeySql KeySql::table(const QString& table, const QStringList& keys, const QStringList& columns,
                     const QString& orderBy) {
    const auto bracketed = [](const QStringList& names) {
        QStringList out;
        for (const QString& n : names) out << u'[' + n + u']';
        return out;
    };
    return {u'[' + table + QStringLiteral("] WITH (NOLOCK)"),
            bracketed(keys),
            bracketed(columns),
            {},
            orderBy};
}

bool sameKey(const Value& a, const Value& b) {
    return a.kind() == b.kind() && a == b;
}

namespace {

bool sameRow(const Row& a, const Row& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (!sameKey(a[k], b[k])) return false;
    return true;
}

}  // namespace

void RowsPage::keysLike(const Row& key, std::vector<Row>* keys) const {
    keys->clear();
    if (current >= rows.size() || key.empty()) return;
    const Row& now = rows[current];
    // Where each part of the key stands in the current row.
    std::vector<std::vector<size_t>> at(key.size());
    bool any = false;
    for (size_t p = 0; p < key.size(); ++p) {
        for (size_t c = 0; c < now.size(); ++c)
            if (sameKey(now[c], key[p])) at[p].push_back(c);
        any = any || !at[p].empty();
    }
    if (!any) return;
    for (size_t r = current; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (key.size() == 1) {
            // Each column the key stands in: more keys than asked, never fewer.
            for (size_t c : at[0])
                if (c < row.size()) keys->push_back({row[c]});
            continue;
        }
        Row k = key;
        for (size_t p = 0; p < key.size(); ++p)
            if (!at[p].empty() && at[p].front() < row.size()) k[p] = row[at[p].front()];
        keys->push_back(std::move(k));
    }
}

ServingPage::ServingPage(Database& db, const Page& page) : db_(db), prev_(db.page_) {
    db_.page_ = &page;
    ++db_.pageGen_;
}

ServingPage::~ServingPage() {
    db_.page_ = prev_;
    ++db_.pageGen_;
}

KeyRead::KeyRead(QString name, KeySql sql, Rows rows)
    : name_(std::move(name)), sql_(std::move(sql)), mode_(rows) {
    QStringList tests;
    for (const QString& k : sql_.keys) tests << k + QStringLiteral(" = ?");
    whereParams_ = placeholders(sql_.where);
    one_ =
        std::make_unique<Prepared>(name_, select(sql_.columns, sql_, tests, mode_ == Rows::First));
}

KeyRead::~KeyRead() = default;

void KeyRead::keyOf(const Row& key, const Row& values, QString* out) const {
    // The key's kinds, found in the catalogue once: a key is made for
    // every row a page asks about.
    if (keyKinds_.size() != size_t(sql_.keys.size())) {
        keyKinds_.clear();
        for (const QString& k : sql_.keys) keyKinds_.push_back(kindOf(k));
    }
    out->resize(0);  // keeps its room: no allocation a row
    for (size_t p = 0; p < key.size(); ++p)
        appendKey(*out, key[p], p < keyKinds_.size() ? keyKinds_[p] : std::nullopt);
    for (const Value& v : values) appendKey(*out, v, std::nullopt);
}

const Row* KeyRead::find(Database& db, const Value& key) {
    thread_local Row one(1);
    one[0] = key;
    return find(db, one);
}

const Row* KeyRead::find(Database& db, const Row& key, const Row& values) {
    const std::vector<Row>* rows = rowsOf(db, key, values);
    return rows && !rows->empty() ? &rows->front() : nullptr;
}

const std::vector<Row>& KeyRead::findAll(Database& db, const Row& key, const Row& values) {
    static const std::vector<Row> none;
    const std::vector<Row>* rows = rowsOf(db, key, values);
    return rows ? *rows : none;
}

const std::vector<Row>* KeyRead::rowsOf(Database& db, const Row& key, const Row& values) {
    error_.clear();
    if (key.size() != size_t(sql_.keys.size()) || int(values.size()) != whereParams_) {
        error_ = QStringLiteral("%1: se esperaban %2 valores de clave y %3 más")
                     .arg(name_)
                     .arg(sql_.keys.size())
                     .arg(whereParams_);
        return nullptr;
    }
    if (!db.page()) return single(db, key, values) ? &last_ : nullptr;
    if (knownDb_ != db.serial() || knownGen_ != db.pageGeneration()) {
        known_.clear();
        rows_.clear();
        pageRead_ = false;
        lastAt_ = kNone;
        knownDb_ = db.serial();
        knownGen_ = db.pageGeneration();
    }
    // The key of the row before (a depot, a VAT code many rows share):
    // answered again without making its key.
    if (lastAt_ != kNone && sameRow(lastKey_, key) && sameRow(lastValues_, values))
        return &rows_[lastAt_];
    QString& k = probe_;
    keyOf(key, values, &k);
    auto it = known_.find(k);
    // SQLite, with no round trip to save, reads each key through its own
    // statement: cheaper there than gathering the page's keys and reading
    // them in one. Those reads count as the one read of the page.
    const bool embedded = db.engine() == Engine::SQLite;
    if (it == known_.end() && !embedded) {
        thread_local std::vector<Row> keys;
        db.page()->keysLike(key, &keys);
        keys.push_back(key);
        if (keys.size() > 1 && serve(db, keys, values)) it = known_.find(k);
    }
    if (it == known_.end()) {
        // A key the page does not hold (derived from another look-up's
        // answer), or any key on SQLite: read alone, and kept while the
        // page lasts.
        db.uncounted_ = embedded && pageRead_;
        const bool read = single(db, key, values);
        db.uncounted_ = false;
        pageRead_ = pageRead_ || embedded;
        if (!read) return nullptr;
        rows_.push_back(last_);
        it = known_.emplace(k, rows_.size() - 1).first;
    }
    lastKey_ = key;
    lastValues_ = values;
    lastAt_ = it->second;
    return &rows_[it->second];
}

bool KeyRead::single(Database& db, const Row& key, const Row& values) {
    Statement& st = one_->in(db);
    int i = 0;
    for (const Value& v : values) st.bind(i++, v);
    for (const Value& v : key) st.bind(i++, v);
    last_.clear();
    int r = st.fetchFirst();
    for (; r == kRow; r = st.fetchNext()) {
        Row row(size_t(st.columnCount()));
        for (int c = 0; c < st.columnCount(); ++c) row[size_t(c)] = st.value(c);
        last_.push_back(std::move(row));
        if (mode_ == Rows::First) break;  // its one row: nothing is stepped past it
    }
    if (r == kFailed) {
        error_ = st.lastError();
        last_.clear();
    }
    st.close();
    return r != kFailed;
}

Statement& KeyRead::block(Database& db, size_t varying, size_t size) {
    const QString name = QStringLiteral("%1.page%2.%3").arg(name_).arg(varying).arg(size);
    std::unique_ptr<Prepared>& p = blocks_[name];
    if (!p) {
        QStringList tests;
        for (qsizetype k = 0; k < sql_.keys.size(); ++k)
            tests << (size_t(k) == varying
                          ? sql_.keys[k] + QStringLiteral(" IN (") + marks(size) + u')'
                          : sql_.keys[k] + QStringLiteral(" = ?"));
        p = std::make_unique<Prepared>(name, select(sql_.keys + sql_.columns, sql_, tests));
    }
    return p->in(db);
}

bool KeyRead::serve(Database& db, const std::vector<Row>& keys, const Row& values) {
    // The keys not known yet, once each.
    std::vector<const Row*> wanted;
    std::vector<QString> names;
    QString probe;
    probe.reserve(32);
    for (const Row& k : keys) {
        keyOf(k, values, &probe);
        if (known_.count(probe)) continue;
        known_.emplace(probe, rows_.size());
        rows_.emplace_back();
        names.push_back(probe);
        wanted.push_back(&k);
    }
    if (wanted.empty()) return true;
    const size_t parts = size_t(sql_.keys.size());
    // The part that varies most goes into the IN list; the keys are grouped
    // by the others, which each run gives once.
    size_t varying = 0, most = 0;
    for (size_t p = 0; p < parts && parts > 1; ++p) {
        std::set<QString> seen;
        for (const Row* k : wanted) seen.insert(keyText((*k)[p], std::nullopt));
        if (seen.size() > most) most = seen.size(), varying = p;
    }
    std::map<QString, std::vector<size_t>> groups;
    for (size_t w = 0; w < wanted.size(); ++w) {
        QString rest;
        for (size_t p = 0; p < parts; ++p)
            if (p != varying) appendKey(rest, (*wanted[w])[p], std::nullopt);
        groups[rest].push_back(w);
    }
    std::vector<Value> params;
    for (const auto& [rest, members] : groups) {
        const Row& first = *wanted[members.front()];
        for (size_t from = 0; from < members.size();) {
            const size_t left = members.size() - from;
            const size_t size = *std::find_if(kBlocks.begin(), kBlocks.end() - 1,
                                              [left](size_t b) { return b >= left; });
            const size_t n = std::min(left, size);
            // In the order of the tests: the IN list where the varying part stands.
            params.assign(values.begin(), values.end());
            for (size_t p = 0; p < parts; ++p) {
                if (p != varying) {
                    params.push_back(first[p]);
                    continue;
                }
                for (size_t k = 0; k < size; ++k)
                    params.push_back((*wanted[members[from + std::min(k, n - 1)]])[varying]);
            }
            Statement& st = block(db, varying, size);
            st.bindAll(params);
            int r = st.fetchFirst();
            Row key(parts);
            for (; r == kRow; r = st.fetchNext()) {
                for (size_t c = 0; c < parts; ++c) key[c] = st.value(int(c));
                keyOf(key, values, &probe);
                auto it = known_.find(probe);
                if (it == known_.end()) continue;  // a key asked for earlier
                std::vector<Row>& got = rows_[it->second];
                if (mode_ == Rows::First && !got.empty()) continue;
                Row row;
                row.reserve(size_t(st.columnCount()) - parts);
                for (int c = int(parts); c < st.columnCount(); ++c) row.push_back(st.value(c));
                got.push_back(std::move(row));
            }
            if (r == kFailed) {
                error_ = st.lastError();
                // What this read was to tell is asked again, a key at a time.
                for (const QString& name : names) known_.erase(name);
                return false;
            }
            from += n;
        }
    }
    return true;
}

int readPage(Statement& st, int status, RowsPage* page, size_t rows) {
    page->rows.clear();
    page->current = 0;
    while (status == kRow && page->rows.size() < rows) {
        Row row(size_t(st.columnCount()));
        for (int c = 0; c < st.columnCount(); ++c) row[size_t(c)] = st.value(c);
        page->rows.push_back(std::move(row));
        status = st.fetchNext();
    }
    return status;
}

bool PagedRows::next(Statement& st, const std::vector<Value>& params) {
    if (!started_) {
        started_ = true;
        failed_ = false;
        status_ = st.bindAll(params).fetchFirst();
    }
    status_ = readPage(st, status_, &page, rows_);
    failed_ = status_ == kFailed;
    if (!page.rows.empty()) return true;
    started_ = false;
    return false;
}

}  // namespace vuk::data

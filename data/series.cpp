#include "data/series.h"

#include <algorithm>
#include <memory>

#include "data/database.h"

namespace vuk::data {

namespace {

// "WHERE" and the key's equalities, then `more`; nothing when there are none.
QString conditions(const std::vector<std::pair<QString, Value>>& key, const QString& more = {}) {
    QStringList parts;
    for (const auto& [column, value] : key) parts << QStringLiteral("([%1] = ?)").arg(column);
    if (!more.isEmpty()) parts << more;
    return parts.isEmpty() ? QString()
                           : QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND "));
}

void bindKey(Statement& st, const std::vector<std::pair<QString, Value>>& key, int from = 0) {
    for (size_t i = 0; i < key.size(); ++i) st.bind(from + int(i), key[i].second);
}

Statement& lockOf(Database& db, const Series& s) {
    return db
        .prepare(s.name + QStringLiteral("_lock"),
                 QStringLiteral("SELECT [%1] FROM [%2] WITH (UPDLOCK) %3 ")
                     .arg(s.last, s.table, conditions(s.key)))
        .waitForLock();
}

// The highest number the documents of the series hold.
int64_t highestStored(Database& db, const Series& s) {
    if (s.documents.isEmpty()) return 0;
    auto& top = db.prepare(s.name + QStringLiteral("_top"),
                           QStringLiteral("SELECT max([%1]) FROM [%2] WITH (NOLOCK) %3 ")
                               .arg(s.number, s.documents, conditions(s.documentKey)));
    bindKey(top, s.documentKey);
    int64_t start = 0;
    if (top.fetchFirst() == kRow && !top.isNull(0)) start = top.integer(0);
    top.close();
    return start;
}

int makeRow(Database& db, const Series& s, int64_t start, QString* error) {
    if (s.make) return s.make(db, start, error);
    QStringList columns, marks;
    for (const auto& [column, value] : s.key) columns << QStringLiteral("[%1]").arg(column);
    columns << QStringLiteral("[%1]").arg(s.last);
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    auto& add = db.prepare(
        s.name + QStringLiteral("_add"),
        QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
            .arg(s.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    bindKey(add, s.key);
    add.bind(int(s.key.size()), Value(Num(start)));
    const int r = add.execute();
    if (r == kFailed && error) *error = add.lastError();
    return r;
}

// The series' last number, read under lock; a missing row is made first.
// kRow, or a failure with *error.
int lockLast(Database& db, const Series& s, int64_t* last, QString* error) {
    auto& lock = lockOf(db, s);
    for (int attempt = 0; attempt < 2; ++attempt) {
        bindKey(lock, s.key);
        const int r = lock.fetchFirst();
        if (r == kRow) *last = lock.integer(0);
        const QString why = lock.lastError();
        lock.close();
        if (r == kRow) return kRow;
        if (r != kNoMoreRows) {
            if (error) *error = r == kHeld ? QString::fromUtf8(kHeldMessage) : why;
            return kFailed;
        }
        // Another workstation making the row at the same moment: its row
        // is read under lock next.
        const int made = makeRow(db, s, highestStored(db, s), error);
        if (made != kRow && made != kDuplicate) return kFailed;
    }
    if (error) *error = QString::fromUtf8(kHeldMessage);
    return kFailed;
}

bool taken(Database& db, const Series& s, int64_t n) {
    if (s.documents.isEmpty()) return false;
    auto& st =
        db.prepare(s.name + QStringLiteral("_taken"),
                   QStringLiteral("SELECT [%1] FROM [%2] WITH (NOLOCK) %3 ")
                       .arg(s.number, s.documents,
                            conditions(s.documentKey, QStringLiteral("([%1] = ?)").arg(s.number))));
    bindKey(st, s.documentKey);
    st.bind(int(s.documentKey.size()), Value(Num(n)));
    const bool used = st.fetchFirst() == kRow;
    st.close();
    return used;
}

// The series' last number set back from `n`, when it is still the last and
// no document holds it.
void giveBack(Database& db, const Series& s, int64_t n) {
    if (n <= 0 || taken(db, s, n)) return;
    auto& back = db.prepare(
        s.name + QStringLiteral("_back"),
        QStringLiteral("UPDATE [%1] SET [%2] = ? %3 ")
            .arg(s.table, s.last, conditions(s.key, QStringLiteral("([%1] = ?)").arg(s.last))));
    back.bind(0, Value(Num(n - 1)));
    bindKey(back, s.key, 1);
    back.bind(int(s.key.size()) + 1, Value(Num(n)));
    back.execute();
}

}  // namespace

int draw(Database& db, const Series& s, QString* error) {
    const auto drawn = std::make_shared<int64_t>(0);
    QString why;
    const bool ok = db.ownTransaction(
        [&](Database& on) {
            int64_t last = 0;
            if (lockLast(on, s, &last, &why) != kRow) return false;
            if (s.aboveHighest) last = std::max(last, highestStored(on, s));
            do ++last;
            while (taken(on, s, last));
            auto& set = on.prepare(s.name + QStringLiteral("_set"),
                                   QStringLiteral("UPDATE [%1] SET [%2] = ? %3 ")
                                       .arg(s.table, s.last, conditions(s.key)));
            set.bind(0, Value(Num(last)));
            bindKey(set, s.key, 1);
            if (set.execute() != kRow) {
                why = set.lastError();
                return false;
            }
            *drawn = last;
            return true;
        },
        [s, drawn](Database& on) { giveBack(on, s, *drawn); });
    if (ok) return int(*drawn);
    if (error) *error = why.isEmpty() ? db.lastError() : why;
    return 0;
}

}  // namespace vuk::data

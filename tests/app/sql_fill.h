#pragma once
// Rows that a statement returns, made from the statement itself: each column
// it compares with one of its parameters (or with a constant) takes that
// value in every row, each column it joins on takes its partner's, and one
// key column of each table runs 1..n, so that n rows of every table it names
// pass its filters. For tests that load a screen's grid with as many rows as
// they want, whatever the screen: one added later is filled without a word.
//
//   SqlFill f(d.sql, params, db.engine());
//   f.set("VENCIM", "DocuMonto", "100");     // what the statement cannot tell
//   f.fill(db, 1000);                         // every table it names

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/dialect.h"
#include "data/schema.h"
#include "tests/support/testdb.h"

namespace vuk::apptest {

class SqlFill {
  public:
    SqlFill(const QString& sql, const std::vector<Value>& params, data::Engine e)
        : sql_(sql), e_(e) {
        aliases();
        compared(params);
        joined();
    }

    // A column the statement compares with its parameter `param` (by the
    // order of the "?"s): op "=", ">=", "<=", ">", "<", "LIKE", "BETWEEN".
    struct Test {
        const data::Table* table;
        const data::Column* column;
        QString op;
        int param;
    };
    const std::vector<Test>& tests() const { return tests_; }
    // What the statement calls a table: its name and its aliases (lower case).
    QStringList namesOf(const data::Table* t) const {
        QStringList out;
        for (const auto& [name, table] : alias_)
            if (table == t) out << name;
        return out;
    }

    // Nothing yet: statements are merged into it.
    explicit SqlFill(data::Engine e) : e_(e) {}

    // The tables the statement names, as the catalogue declares them.
    const std::vector<const data::Table*>& tables() const { return tables_; }
    // A column's value in every row (engine SQL; "i" is the row's number;
    // "day+N" the day N days after 1 January 2026, N of i).
    void set(const QString& table, const QString& column, const QString& sql) {
        values_[table.toUpper()][column.toLower()] =
            sql.startsWith(QLatin1String("day+")) ? test::dayAfter(e_, Date(2026, 1, 1), sql.mid(4))
                                                  : sql;
    }
    // The rows of a table other than those the statement names (a look-up's).
    void also(const QString& table) {
        if (const data::Table* t = data::Catalogue::instance().table(table)) add(t);
    }
    // Another statement's tables and values too: what this one fixed first stays.
    void merge(const SqlFill& o) {
        for (const data::Table* t : o.tables_) add(t);
        for (const auto& [table, cols] : o.values_)
            for (const auto& [col, v] : cols) values_[table].emplace(col, v);
        for (const auto& [table, cols] : o.ranges_)
            for (const auto& [col, r] : cols) ranges_[table].emplace(col, r);
    }

    // Each table emptied, then given `rows` rows (fewer where its key's width
    // allows fewer); the rows each got.
    std::map<QString, int> fill(data::Database& db, int rows) const {
        std::map<QString, int> made;
        for (const data::Table* t : tables_) {
            int n = 0;
            const QString sql = insertSql(*t, rows, &n);
            EXPECT_TRUE(db.execRaw("DELETE FROM " + data::identifier(t->name, e_)))
                << db.lastError().toStdString();
            if (n > 0) {
                EXPECT_TRUE(db.execRaw(sql))
                    << t->name.toStdString() << ": " << db.lastError().toStdString() << "\n"
                    << sql.toStdString();
            }
            made[t->name] = n;
        }
        return made;
    }

    // The INSERT of `rows` rows into `t`: `made` gets how many its key allows.
    QString insertSql(const data::Table& t, int rows, int* made) const {
        const bool pg = e_ == data::Engine::PostgreSQL;
        const QString unique = uniqueOf(&t);
        // A unique index other than the key needs a column that runs too.
        QSet<QString> running;
        if (!unique.isEmpty()) running.insert(unique);
        for (const data::Index& ix : t.indexes) {
            if (!ix.unique || ix.columns.isEmpty()) continue;
            bool runs = false;
            for (const QString& c : ix.columns) runs = runs || running.contains(c.toLower());
            for (auto c = ix.columns.rbegin(); !runs && c != ix.columns.rend(); ++c)
                if (valueOf(t, *c).isEmpty()) {
                    running.insert(c->toLower());
                    runs = true;
                }
        }
        double capacity = rows;
        QStringList cols, values;
        for (const data::Column& c : t.columns) {
            QString v = valueOf(t, c.name);
            const Range* r = rangeOf(t, c.name);
            if (running.contains(c.name.toLower())) {
                v = series(c, r, pg, rows);
                capacity = std::min(capacity, capacityOf(c, r));
            } else if (v == QLatin1String("i")) {
                v = series(c, nullptr, pg, rows);
            } else if (v.isEmpty() && r) {
                v = r->literal;  // the bound itself passes the test
            }
            if (v.isEmpty()) continue;
            if (c.type == data::ColType::Date && v.startsWith(u'\'') && pg) v = "date " + v;
            cols << data::identifier(c.name, e_);
            values << v;
        }
        if (unique.isEmpty() && !t.key.isEmpty()) capacity = std::min(capacity, 1.0);
        *made = int(capacity);
        if (cols.isEmpty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                .arg(data::identifier(t.name, e_));
        return test::insertRows(
            e_,
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3")
                .arg(data::identifier(t.name, e_), cols.join(", "), values.join(", ")),
            *made);
    }

    // A value as a literal of the engine for a column of this kind.
    QString literal(const Value& v, const data::Column& c) const {
        switch (c.type) {
            case data::ColType::Date:
                return QStringLiteral("'%1'").arg(v.date().qdate().toString(Qt::ISODate));
            case data::ColType::Text:
            case data::ColType::Memo:
            case data::ColType::DateTime: {
                QString s = v.str();
                if (c.digits > 0) s = s.left(c.digits);
                return u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\'';
            }
            default:
                return v.num().toString();
        }
    }

  private:
    // A column a statement compares with a bound from one side: the rows
    // may run from it.
    struct Range {
        bool up = true;  // >= or >: from the bound up
        QString literal;
        Value value;
    };

    QString valueOf(const data::Table& t, const QString& column) const {
        const auto own = values_.find(t.name);
        if (own == values_.end()) return {};
        const auto it = own->second.find(column.toLower());
        return it == own->second.end() ? QString() : it->second;
    }
    const Range* rangeOf(const data::Table& t, const QString& column) const {
        const auto own = ranges_.find(t.name);
        if (own == ranges_.end()) return nullptr;
        const auto it = own->second.find(column.toLower());
        return it == own->second.end() ? nullptr : &it->second;
    }
    // The key column that runs 1..n: the last one no test fixes.
    QString uniqueOf(const data::Table* t) const {
        for (auto k = t->key.rbegin(); k != t->key.rend(); ++k) {
            const QString v = valueOf(*t, *k);
            if (v.isEmpty() || v == QLatin1String("i")) return k->toLower();
        }
        return {};
    }

    // 1..n in a column of its kind (a text of at most six digits), from a
    // range's bound on where there is one.
    static QString series(const data::Column& c, const Range* r, bool pg, int rows) {
        switch (c.type) {
            case data::ColType::Text:
            case data::ColType::Memo: {
                // Above a lower bound: the bound's text, then the number.
                const int bound = r && r->up ? int(r->literal.size()) - 2 : 0;
                const int w = digitsOf(c, r);
                const QString digits = pg ? QStringLiteral("lpad(i::text, %1, '0')").arg(w)
                                          : QStringLiteral("substr('000000' || i, -%1)").arg(w);
                return bound > 0 ? r->literal + QStringLiteral(" || ") + digits : digits;
            }
            case data::ColType::Date:
                return test::dayAfter(
                    pg ? data::Engine::PostgreSQL : data::Engine::SQLite,
                    r ? r->value.date() : Date(2000, 1, 1),
                    r && !r->up ? QStringLiteral("1 - i") : QStringLiteral("i - 1"));
            default: {
                // 1..n itself where it passes, so a joined column's 1..n matches.
                const double b = r ? r->literal.toDouble() : 0;
                if (!r || (r->up && b <= 1) || (!r->up && b >= rows)) return QStringLiteral("i");
                return r->up ? QStringLiteral("(%1 + i - 1)").arg(r->literal)
                             : QStringLiteral("(%1 - i + 1)").arg(r->literal);
            }
        }
    }
    // The digits of a text's 1..n: six at most, after a lower bound's text.
    static int digitsOf(const data::Column& c, const Range* r) {
        const int bound = r && r->up ? int(r->literal.size()) - 2 : 0;
        const int room = (c.digits > 0 ? c.digits : 6) - std::max(bound, 0);
        return std::max(1, std::min(room, 6));
    }
    static double capacityOf(const data::Column& c, const Range* r = nullptr) {
        switch (c.type) {
            case data::ColType::SmallInt:
                return std::min(32767.0, std::pow(10.0, std::max(c.digits, 1)) - 1);
            case data::ColType::Numeric:
                return std::pow(10.0, std::max(c.digits - c.scale, 0)) - 1;
            case data::ColType::Int:
            case data::ColType::BigInt:
                return c.digits > 0 && c.digits < 9 ? std::pow(10.0, c.digits) - 1 : 1e9;
            case data::ColType::Text:
            case data::ColType::Memo:
                return std::pow(10.0, digitsOf(c, r)) - 1;
            case data::ColType::Bool:
                return 2;
            default:
                return 1e9;
        }
    }

    void add(const data::Table* t) {
        for (const data::Table* have : tables_)
            if (have == t) return;
        tables_.push_back(t);
    }

    // FROM [T] T1 / JOIN [T] AS T2: the tables and what they are called.
    void aliases() {
        static const QRegularExpression from(
            QStringLiteral(
                "\\b(?:FROM|JOIN)\\s+\\[?(\\w+)\\]?(?:\\s+(?:AS\\s+)?(?!WITH\\b|ON\\b|WHERE\\b|"
                "INNER\\b|LEFT\\b|RIGHT\\b|JOIN\\b|ORDER\\b|GROUP\\b|CROSS\\b|UNION\\b)(\\w+))?"),
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = from.globalMatch(sql_); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const data::Table* t = data::Catalogue::instance().table(m.captured(1));
            if (!t) continue;
            add(t);
            alias_[t->name.toLower()] = t;
            if (!m.captured(2).isEmpty()) alias_[m.captured(2).toLower()] = t;
        }
    }

    // The tables a column reference names: its alias's, or every one that
    // has the column.
    std::vector<std::pair<const data::Table*, const data::Column*>> refs(
        const QString& alias, const QString& column) const {
        std::vector<std::pair<const data::Table*, const data::Column*>> out;
        if (!alias.isEmpty()) {
            const auto it = alias_.find(alias.toLower());
            if (it != alias_.end())
                if (const data::Column* c = it->second->column(column))
                    out.push_back({it->second, c});
            return out;
        }
        for (const data::Table* t : tables_)
            if (const data::Column* c = t->column(column)) out.push_back({t, c});
        return out;
    }

    void fix(const QString& alias, const QString& column, const QString& op, const Value& v) {
        for (auto [t, c] : refs(alias, column)) {
            const QString col = c->name.toLower();
            if (values_[t->name].count(col)) continue;  // the first test decides
            const bool text = c->type == data::ColType::Text || c->type == data::ColType::Memo;
            Value x = v;
            if (op == QLatin1String("<>")) {
                // Anything else: a number one more, a text of an X.
                if (text)
                    x = Value(Text::of(v.str() == QLatin1String("X") ? u"Y" : u"X"));
                else if (c->type == data::ColType::Date)
                    x = Value(v.date().addDays(1));
                else
                    x = Value(v.num() + Num(1));
                values_[t->name][col] = literal(x, *c);
                continue;
            }
            const bool strict = op == QLatin1String("<") || op == QLatin1String(">");
            if (strict) {
                const int step = op == QLatin1String("<") ? -1 : 1;
                if (c->type == data::ColType::Date)
                    x = Value(v.date().addDays(step));
                else if (!text)
                    x = Value(v.num() + Num(step));
            }
            // A stored text has no trailing blanks: above 'CI  ' is 'CIA'.
            if (text && op.startsWith(u'>') && v.text().padded() != v.str())
                x = Value(Text::of(v.str() + u'A'));
            if (op == QLatin1String("=")) {
                values_[t->name][col] = literal(x, *c);
                ranges_[t->name].erase(col);
                continue;
            }
            const bool up = op.startsWith(u'>');
            auto& ranges = ranges_[t->name];
            const auto it = ranges.find(col);
            if (it == ranges.end()) {
                ranges.emplace(col, Range{up, literal(x, *c), x});
                continue;
            }
            // Two bounds from the same side: the narrower stands; from both
            // sides, the lower one (the rows run up from it).
            Range& r = it->second;
            const bool narrower = text ? (up ? x.str() > r.value.str() : x.str() < r.value.str())
                                  : c->type == data::ColType::Date
                                      ? (up ? x.date().qdate() > r.value.date().qdate()
                                            : x.date().qdate() < r.value.date().qdate())
                                      : (up ? x.num() > r.value.num() : x.num() < r.value.num());
            if ((r.up == up && narrower) || (!r.up && up)) r = Range{up, literal(x, *c), x};
        }
    }

    // Each "?" in order, with the column before it; constants likewise.
    void compared(const std::vector<Value>& params) {
        static const QRegularExpression before(
            QStringLiteral(
                "(?:(\\w+)\\.)?\\[?(\\w+)\\]?\\s*(=|>=|<=|<|>|LIKE|BETWEEN)\\s*\\(?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        int k = 0;
        bool quoted = false;
        for (qsizetype at = 0; at < sql_.size(); ++at) {
            const QChar ch = sql_[at];
            if (ch == u'\'') quoted = !quoted;
            if (quoted || ch != u'?') continue;
            const QRegularExpressionMatch m = before.match(sql_.left(at).right(120));
            if (m.hasMatch() && size_t(k) < params.size()) {
                QString op = m.captured(3).toUpper();
                Value v = params[size_t(k)];
                if (op == QLatin1String("LIKE")) {
                    QString p = v.str();
                    const qsizetype wild = p.indexOf(QRegularExpression(QStringLiteral("[%_]")));
                    v = Value(Text::of(wild >= 0 ? p.left(wild) : p));
                    op = QStringLiteral("=");
                }
                if (op == QLatin1String("BETWEEN")) op = QStringLiteral(">=");
                for (auto [t, c] : refs(m.captured(1), m.captured(2)))
                    tests_.push_back({t, c, m.captured(3).toUpper(), k});
                fix(m.captured(1), m.captured(2), op, v);
            }
            ++k;
        }
        static const QRegularExpression constant(
            QStringLiteral("(?:(\\w+)\\.)?\\[?([A-Za-z]\\w*)\\]?\\s*(<>|!=|=|>=|<=|<|>|IN\\s*\\(|"
                           "LIKE)\\s*('(?:[^']|'')*'|-?\\d+(?:\\.\\d+)?)"),
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = constant.globalMatch(sql_); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString lit = m.captured(4);
            const bool text = lit.startsWith(u'\'');
            if (text) lit = lit.mid(1, lit.size() - 2).replace(QStringLiteral("''"), "'");
            QString op = m.captured(3).toUpper();
            if (op.startsWith(QLatin1String("IN"))) op = QStringLiteral("=");
            if (op == QLatin1String("!=")) op = QStringLiteral("<>");
            if (op == QLatin1String("LIKE")) {
                // The pattern's beginning, up to its first wild card.
                const qsizetype wild = lit.indexOf(QRegularExpression(QStringLiteral("[%_]")));
                if (wild >= 0) lit = lit.left(wild);
                op = QStringLiteral("=");
            }
            const Value v = text ? Value(Text::of(lit)) : Value(Num::parse(lit).value_or(Num()));
            fix(m.captured(1), m.captured(2), op, v);
        }
    }

    // a.[x] = b.[y]: the side that runs 1..n (or holds a value) gives it to
    // the other, until nothing changes.
    void joined() {
        static const QRegularExpression eq(
            QStringLiteral("(\\w+)\\.\\[?(\\w+)\\]?\\s*=\\s*(\\w+)\\.\\[?(\\w+)\\]?"));
        struct Pair {
            const data::Table *a, *b;
            QString ca, cb;
        };
        std::vector<Pair> pairs;
        for (auto it = eq.globalMatch(sql_); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto l = refs(m.captured(1), m.captured(2));
            const auto r = refs(m.captured(3), m.captured(4));
            if (l.size() == 1 && r.size() == 1 && l[0].first != r[0].first)
                pairs.push_back({l[0].first, r[0].first, l[0].second->name.toLower(),
                                 r[0].second->name.toLower()});
        }
        for (int round = 0; round < 4; ++round) {
            bool changed = false;
            for (const Pair& p : pairs) {
                auto& va = values_[p.a->name];
                auto& vb = values_[p.b->name];
                const auto give = [&](std::map<QString, QString>& to, const QString& col,
                                      const QString& v) {
                    if (to.count(col) || v.isEmpty()) return;
                    to[col] = v;
                    changed = true;
                };
                const QString a = va.count(p.ca)          ? va[p.ca]
                                  : uniqueOf(p.a) == p.ca ? QStringLiteral("i")
                                                          : QString();
                const QString b = vb.count(p.cb)          ? vb[p.cb]
                                  : uniqueOf(p.b) == p.cb ? QStringLiteral("i")
                                                          : QString();
                give(vb, p.cb, a);
                give(va, p.ca, b);
            }
            if (!changed) break;
        }
    }

    QString sql_;
    data::Engine e_;
    std::vector<const data::Table*> tables_;
    std::map<QString, const data::Table*> alias_;
    // TABLE -> column (lower case) -> engine SQL of its value.
    std::map<QString, std::map<QString, QString>> values_;
    std::map<QString, std::map<QString, Range>> ranges_;
    std::vector<Test> tests_;
};

}  // namespace vuk::apptest

// Every registered list screen, console and picker whose grid filters a
// prefix-searchable column or a day reads through that column's index when
// a beginning or a day is given, on tables large enough that a scan would
// lose. The screens are found as they register: one added later is covered
// without a word here.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <set>

#include "data/dialect.h"
#include "framework/frames/driver.h"
#include "framework/frames/list.h"
#include "tests/app/app_fixture.h"

namespace vuk::apptest {
namespace {

using data::ColType;
using data::Engine;

constexpr int kRows = 20'000;
constexpr int kDays = 200;                       // the days the rows' dates run through
const Date kDay = Date(2026, 1, 1).addDays(73);  // one of them
const char* kTyped = "AB";                       // begins about one name in 676

// The catalogue's tables that a statement names.
std::vector<const data::Table*> tablesOf(const QString& sql) {
    std::vector<const data::Table*> out;
    for (const data::Table& t : data::Catalogue::instance().tables()) {
        const QRegularExpression word(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(t.name)),
            QRegularExpression::CaseInsensitiveOption);
        if (word.match(sql).hasMatch()) out.push_back(&t);
    }
    return out;
}

// Rows 1..n of a table in one statement: the last key column takes i, so
// the rows are distinct; a prefix-searchable text begins with two letters
// that run through every pair; dates run through kDays days; the rest keep
// their defaults. `rows` gets how many the key's width allows.
QString fillSql(const data::Table& t, Engine e, int* rows) {
    const bool pg = e == Engine::PostgreSQL;
    const QString last = t.key.isEmpty() ? QString() : t.key.back();
    const QString letters = pg ? "chr(65 + i % 26) || chr(65 + (i / 26) % 26)"
                               : "char(65 + i % 26) || char(65 + (i / 26) % 26)";
    const auto padded = [pg](int width) {
        return pg ? QStringLiteral("lpad(i::text, %1, '0')").arg(width)
                  : QStringLiteral("substr('000000000000000000' || i, -%1)").arg(width);
    };
    const auto day = [pg](const QString& n) {
        return pg ? QStringLiteral("date '2026-01-01' + (%1)").arg(n)
                  : QStringLiteral("date('2026-01-01', '+' || (%1) || ' days')").arg(n);
    };
    double capacity = kRows;
    QStringList cols, values;
    for (const data::Column& c : t.columns) {
        const bool unique = c.name.compare(last, Qt::CaseInsensitive) == 0;
        QString v;
        switch (c.type) {
            case ColType::SmallInt:
            case ColType::Int:
            case ColType::BigInt:
                if (unique) {
                    v = "i";
                    if (c.type == ColType::SmallInt) capacity = std::min(capacity, 32767.0);
                }
                break;
            case ColType::Numeric:
                if (unique) {
                    v = "i";
                    capacity = std::min(capacity, std::pow(10.0, c.digits - c.scale) - 1);
                }
                break;
            case ColType::Text: {
                const int w = std::min(c.digits, 18);
                if (c.prefixSearch && w >= 2) {
                    v = letters + " || " + padded(std::min(w - 2, 8));
                    if (unique) capacity = std::min(capacity, std::pow(10.0, w - 2) - 1);
                } else if (unique) {
                    v = padded(w);
                    capacity = std::min(capacity, std::pow(10.0, w) - 1);
                }
                break;
            }
            case ColType::Date:
                v = day(unique ? "i" : QStringLiteral("i % %1").arg(kDays));
                break;
            case ColType::Bool:
                if (unique) capacity = std::min(capacity, 2.0);
                break;
            case ColType::Memo:
            case ColType::DateTime:
                break;
        }
        if (v.isEmpty()) continue;
        cols << data::identifier(c.name, e);
        values << v;
    }
    *rows = int(capacity);
    const QString into = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM ")
                             .arg(data::identifier(t.name, e), cols.join(", "), values.join(", "));
    return pg ? into + QStringLiteral("generate_series(1, %1) AS g(i)").arg(*rows)
              : QStringLiteral(
                    "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g "
                    "WHERE i < %1) ")
                        .arg(*rows) +
                    into + "g";
}

// The date column the statement compares with a parameter: the day's.
QString dayColumnOf(const QString& sql) {
    static const QRegularExpression eq(QStringLiteral("\\[?(\\w+)\\]?\\s*=\\s*\\?"));
    for (auto it = eq.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        const data::Column* c = data::Catalogue::instance().anyColumn(name);
        if (c && c->type == ColType::Date) return c->name;
    }
    return {};
}

// The indexes that begin with the column, by the names the engine gives them.
QStringList indexesFor(const std::vector<const data::Table*>& tables, const QString& column,
                       Engine e) {
    QStringList out;
    for (const data::Table* t : tables) {
        for (const data::Index& ix : t->indexes)
            if (!ix.columns.isEmpty() &&
                ix.columns.front().compare(column, Qt::CaseInsensitive) == 0)
                out << ix.name;
        if (!t->key.isEmpty() && t->key.front().compare(column, Qt::CaseInsensitive) == 0)
            out << (e == Engine::PostgreSQL ? t->name + "_pkey"
                                            : "sqlite_autoindex_" + t->name + "_1");
    }
    return out;
}

// Whether the plan reads some table through an index on a column that the
// statement compares with a value, bound or written in it (a folder type):
// "(MarkCod=?)" on SQLite, "Index Cond: ((markcod)::text = ..." on
// PostgreSQL.
bool seeksAnEqualKey(const QString& plan, const QString& sql) {
    static const QRegularExpression eq(
        QStringLiteral("\\[?(\\w+)\\]?\\s*=\\s*(?:\\?|'[^']*'|\\d)"));
    static const QRegularExpression seek(
        QStringLiteral("INDEX \\w+ \\((\\w+)=\\?|Index Cond: \\(+(\\w+)\\)?(?:::\\w+)? = "));
    QSet<QString> given;
    for (auto it = eq.globalMatch(sql); it.hasNext();)
        given.insert(it.next().captured(1).toLower());
    for (auto it = seek.globalMatch(plan); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (given.contains((m.captured(1) + m.captured(2)).toLower())) return true;
    }
    return false;
}

class PlanTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Context::instance().setSession(
            vuk::test::seat(1, "SUPERVISOR", "CAJA1", 1, "CENTRO", "EMPRESA"));
        svc.fixedToday = kDay.qdate();
    }

    // Each table once, in place of its starter rows.
    void fill(const std::vector<const data::Table*>& tables) {
        for (const data::Table* t : tables) {
            if (!filled_.insert(t->name).second) continue;
            int rows = 0;
            const QString sql = fillSql(*t, db->engine(), &rows);
            ASSERT_TRUE(db->execRaw("DELETE FROM " + data::identifier(t->name, db->engine())))
                << db->lastError().toStdString();
            ASSERT_TRUE(db->execRaw(sql)) << db->lastError().toStdString() << "\n"
                                          << sql.toStdString();
            // What the server's own maintenance does after a load.
            if (db->engine() == Engine::PostgreSQL) {
                ASSERT_TRUE(db->execRaw("ANALYZE " + data::identifier(t->name, db->engine())));
            }
        }
    }

    std::set<QString> filled_;
    ui::ScriptedHost host;
};

TEST_F(PlanTest, GridsReadTheirPrefixAndDayFiltersThroughTheColumnsIndex) {
    const Engine e = db->engine();
    int checked = 0;
    for (const ui::RegisteredList& l : ui::registeredLists()) {
        const ui::ListDef& d = *l.def;
        if (d.sql.isEmpty() || d.listFilled) continue;
        // As the screen names it.
        data::Statement& st = db->prepare(d.sqlName.isEmpty() ? d.program : d.sqlName, d.sql);
        const auto tables = tablesOf(d.sql);
        // One filter given at a time, the others left blank.
        struct Check {
            QString var, column;
            Value value;
            QStringList indexes;
            bool prefix;
        };
        std::vector<Check> checks;
        for (const data::PrefixTerm& t : st.rewritten().prefixes) {
            if (t.param < 0 || t.param >= int(d.params.size())) continue;
            const ui::Param& p = d.params[size_t(t.param)];
            if (p.kind != ui::Param::Prefix) continue;
            QStringList wanted;
            for (const data::Table* table : tables)
                if (table->column(t.column) && table->column(t.column)->prefixSearch)
                    wanted << data::prefixIndexName(table->name, t.column);
            checks.push_back({p.name, t.column, Value(Text(p.width, QString::fromLatin1(kTyped))),
                              wanted, true});
        }
        const QString dayColumn = l.dayVar.isEmpty() ? QString() : dayColumnOf(d.sql);
        if (!dayColumn.isEmpty())
            checks.push_back(
                {l.dayVar, dayColumn, Value(kDay), indexesFor(tables, dayColumn, e), false});
        if (checks.empty()) continue;
        SCOPED_TRACE(d.program.toStdString());
        ++checked;
        fill(tables);
        if (HasFatalFailure()) return;

        for (const Check& c : checks) {
            SCOPED_TRACE(c.column.toStdString());
            ui::Driver drv = ui::Driver::launch(d.program);
            ASSERT_TRUE(drv.open());
            // A prefix filter a screen fills at START (the workstation) is
            // blanked too: each filter is judged alone.
            for (const Check& o : checks)
                if (o.prefix && o.var != c.var)
                    drv.value(o.var) = Value(Text(o.value.text().width()));
            drv.value(c.var) = c.value;
            EXPECT_TRUE(drv.menu("refresh"));
            const QString plan = st.plan().join('\n');
            ASSERT_FALSE(plan.isEmpty()) << st.lastError().toStdString();
            EXPECT_FALSE(c.indexes.isEmpty()) << "no index begins with the column";
            bool used = false;
            for (const QString& ix : c.indexes)
                used = used || plan.contains(ix, Qt::CaseInsensitive);
            // A key the statement gives whole narrows as well (one brand's
            // models).
            if (c.prefix) used = used || seeksAnEqualKey(plan, d.sql);
            EXPECT_TRUE(used) << "by " << c.indexes.join(", ").toStdString() << "\n"
                              << plan.toStdString();
            ui::closeAllScreens();
        }
    }
    // The list screens of the administration, geography, currencies, zones,
    // the customers and the catalogue, the pickers, the sales console and
    // the day lists.
    EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace vuk::apptest

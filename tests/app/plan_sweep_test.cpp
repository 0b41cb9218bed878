// The plans of every statement a registered list screen, console, picker or
// report dialog runs, on tables of a hundred thousand rows with their
// statistics gathered (ANALYZE), on both engines: a statement whose filter
// compares a column that begins an index of its table, given a value few
// rows have, reads that table through an index, never whole. The plan is
// the one the run makes: a block read's cursor's. The statements are found
// by running each program once on the empty tables, each on a connection of
// its own; the tables are filled once for the whole program.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "app/register_all.h"
#include "data/dialect.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "tests/app/app_fixture.h"
#include "tests/app/programs.h"
#include "tests/app/sql_fill.h"
#include "tests/support/testdb.h"

namespace vuk::apptest {
namespace {

using data::ColType;
using data::Engine;

constexpr int kRows = 100'000;
constexpr int kSpread = 1'000;            // values of a compared column
constexpr int kDays = 200;                // days of a compared date
const Date kFirstDay = Date(2026, 1, 1);  // the dates' first
constexpr int kPick = 17;                 // the value a check gives
const Date kToday = Date(2026, 3, 16);

// A statement some program ran, with the values of its run.
struct Ran {
    QString program, name, sql;
    std::vector<Value> params;
    int fetchSize = 0, rowLimit = 0;  // as it was read
    bool readsToEnd = false;
};

struct Fixture {
    ScriptedServices svc;
    QString url;
    std::unique_ptr<data::Database> db;
    std::vector<Ran> lists, reports;
    std::map<QString, int> filled;  // the rows each table got
    QString error;
};

// A table smaller than this is read whole by any engine, rightly.
constexpr int kLarge = 10'000;
Fixture* g = nullptr;

int textDigits(const data::Column& c) {
    return std::max(1, std::min(c.digits > 0 ? c.digits : 3, 3));
}

// Whether an index of the table begins with the column (its key, a
// declared index) or, for a LIKE, serves its beginning (a prefix-searchable
// column's: case is ignored, so no other index serves a LIKE).
bool leadsAnIndex(const data::Table& t, const data::Column& c, const QString& op) {
    if (op == QLatin1String("LIKE")) return c.prefixSearch;
    const auto same = [&c](const QString& n) {
        return n.compare(c.name, Qt::CaseInsensitive) == 0;
    };
    if (!t.key.isEmpty() && same(t.key.front())) return true;
    for (const data::Index& ix : t.indexes)
        if (!ix.columns.isEmpty() && same(ix.columns.front())) return true;
    return false;
}

// The column's values in row i: its own number for the key's last column,
// one of kSpread for a column some statement compares, the default otherwise.
double capacityOf(const data::Column& c);

// How many values a compared column runs through.
int spreadOf(const data::Column& c) {
    return int(std::min<double>(kSpread, capacityOf(c)));
}

QString spreadSql(const data::Column& c, bool unique, Engine e) {
    const bool pg = e == Engine::PostgreSQL;
    const QString n = unique ? QStringLiteral("i") : QStringLiteral("(i % %1)").arg(spreadOf(c));
    switch (c.type) {
        case ColType::SmallInt:
        case ColType::Int:
        case ColType::BigInt:
        case ColType::Numeric:
            return n;
        case ColType::Date: {
            const QString d = unique ? n : QStringLiteral("(i % %1)").arg(kDays);
            return test::dayAfter(e, kFirstDay, d);
        }
        case ColType::Text:
        case ColType::Memo: {
            if (c.prefixSearch && (c.digits == 0 || c.digits >= 2)) {
                // Two letters that run through every pair, then the number.
                const QString letters = pg ? "chr(65 + i % 26) || chr(65 + (i / 26) % 26)"
                                           : "char(65 + i % 26) || char(65 + (i / 26) % 26)";
                const int w = std::min(c.digits > 0 ? c.digits - 2 : 6, 6);
                if (w <= 0) return letters;
                return letters + (pg ? QStringLiteral(" || lpad(i::text, %1, '0')").arg(w)
                                     : QStringLiteral(" || substr('000000' || i, -%1)").arg(w));
            }
            const int w = unique ? std::min(c.digits > 0 ? c.digits : 6, 6) : textDigits(c);
            return pg ? QStringLiteral("lpad((%1)::text, %2, '0')").arg(n).arg(w)
                      : QStringLiteral("substr('000000' || %1, -%2)").arg(n).arg(w);
        }
        default:
            return {};
    }
}

double capacityOf(const data::Column& c) {
    switch (c.type) {
        case ColType::SmallInt:
            return std::min(32767.0, std::pow(10.0, std::max(c.digits, 1)) - 1);
        case ColType::Numeric:
            return std::pow(10.0, std::max(c.digits - c.scale, 0)) - 1;
        case ColType::Int:
        case ColType::BigInt:
            return c.digits > 0 && c.digits < 9 ? std::pow(10.0, c.digits) - 1 : 1e9;
        case ColType::Text:
        case ColType::Memo:
            return c.prefixSearch ? 676.0 * std::pow(10.0, std::min(c.digits - 2, 6))
                                  : std::pow(10.0, std::min(c.digits > 0 ? c.digits : 6, 6)) - 1;
        case ColType::Date:
            return 2e6;
        default:
            return 1;
    }
}

// The value a check gives a compared column: one of kSpread that a
// hundredth of a percent of the rows have (a day: half a percent), or for
// a range the last few of them.
Value pickFor(const data::Column& c, const QString& op, bool unique) {
    const bool up =
        op == QLatin1String(">=") || op == QLatin1String(">") || op == QLatin1String("BETWEEN");
    const bool down = op == QLatin1String("<=") || op == QLatin1String("<");
    const int top = unique ? int(std::min<double>(kRows, capacityOf(c))) : spreadOf(c);
    const int n = up ? top - 5 : down ? 3 : kPick;
    switch (c.type) {
        case ColType::Date:
            return Value(kFirstDay.addDays(up ? (unique ? kRows : kDays) - 2 : down ? 1 : kPick));
        case ColType::Text:
        case ColType::Memo: {
            if (c.prefixSearch && op == QLatin1String("LIKE")) return Value(Text::of(u"RA%"));
            const int w = unique ? std::min(c.digits > 0 ? c.digits : 6, 6) : textDigits(c);
            const QString digits =
                QStringLiteral("%1").arg(n % int(std::pow(10, w)), w, 10, QLatin1Char('0'));
            return Value(Text::of(op == QLatin1String("LIKE") ? digits + u'%' : digits));
        }
        default:
            return Value(Num(n));
    }
}

// Each table once: its key's last column, and every column a statement
// compares that begins an index, spread over the rows.
void fillTables(Fixture& f, const std::map<const data::Table*, std::set<QString>>& compared) {
    const Engine e = f.db->engine();
    for (const auto& [t, cols] : compared) {
        if (f.filled.count(t->name)) continue;
        const QString unique = t->key.isEmpty() ? QString() : t->key.back().toLower();
        double capacity = kRows;
        QSet<QString> running;
        if (!unique.isEmpty()) running.insert(unique);
        // A unique index other than the key needs a column of its own.
        for (const data::Index& ix : t->indexes) {
            if (!ix.unique || ix.columns.isEmpty()) continue;
            bool runs = false;
            for (const QString& c : ix.columns) runs = runs || running.contains(c.toLower());
            if (!runs) running.insert(ix.columns.back().toLower());
        }
        QStringList names, values;
        for (const data::Column& c : t->columns) {
            const bool isUnique = running.contains(c.name.toLower());
            if (!isUnique && !cols.count(c.name.toLower())) continue;
            const QString v = spreadSql(c, isUnique, e);
            if (v.isEmpty()) continue;
            if (isUnique) capacity = std::min(capacity, capacityOf(c));
            names << data::identifier(c.name, e);
            values << v;
        }
        const int rows = int(capacity);
        const QString sql = test::insertRows(
            e,
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3")
                .arg(data::identifier(t->name, e), names.join(", "), values.join(", ")),
            rows);
        if (!f.db->execRaw("DELETE FROM " + data::identifier(t->name, e)) ||
            (!names.isEmpty() && !f.db->execRaw(sql))) {
            f.error += t->name + ": " + f.db->lastError() + "\n" + sql + "\n";
            continue;
        }
        f.filled[t->name] = names.isEmpty() ? 0 : rows;
    }
    f.db->execRaw(QStringLiteral("ANALYZE"));
}

// Every SELECT a program's run prepared on its own connection.
std::vector<Ran> ranBy(const QString& program, data::Database& own) {
    std::vector<Ran> out;
    for (const QString& name : own.statementNames()) {
        const data::Statement* st = own.find(name);
        if (st && st->rewritten().isSelect && !st->rewritten().lockRead)
            out.push_back({program, name, st->text(), st->bound(), st->fetchSize(), st->rowLimit(),
                           st->readsToEnd()});
    }
    return out;
}

class PlanSweep : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!test::engineAvailable()) return;
        g = new Fixture;
        setServices(&g->svc);
        g->svc.fixedToday = kToday.qdate();
        g->db = test::freshDatabase(&g->url);
        if (!g->db) return;
        app::registerAll();
        g->error = test::withSchema(g->db, g->url);
        if (!g->error.isEmpty()) return;
        supervisorSession();
        ui::ScriptedHost host;
        // Each program once, on the empty tables, on a connection of its own.
        const auto run = [](const QString& program, const std::function<void()>& body) {
            std::unique_ptr<data::Database> own = test::openAgain(g->url);
            if (!own) return std::vector<Ran>{};
            Context::instance().setDb(own.get());
            body();
            Context::instance().setDb(g->db.get());
            return ranBy(program, *own);
        };
        for (const ui::RegisteredList& l : ui::registeredLists()) {
            if (l.def->ownConnection) continue;
            const QString program = l.def->program;
            for (Ran& r : run(program, [&] {
                     ui::Driver drv = ui::Driver::launch(program);
                     ui::closeAllScreens();
                 }))
                g->lists.push_back(std::move(r));
        }
        QTemporaryDir dir;
        const QString was = QDir::currentPath();
        if (dir.isValid() && QDir::setCurrent(dir.path())) {
            for (const auto& d : ui::registeredParamDialogs()) {
                if (d->kind() != ui::ParamKind::Report) continue;
                exportTo(d->program + ".csv");
                for (Ran& r : run(d->program, [&] { runToFile(d->program); }))
                    g->reports.push_back(std::move(r));
                Registry::instance().clearIntercepts();
            }
            QDir::setCurrent(was);
        }
        Registry::instance().clearLog();
        // The tables they read, filled once.
        std::map<const data::Table*, std::set<QString>> compared;
        for (const auto* list : {&g->lists, &g->reports})
            for (const Ran& r : *list) {
                const SqlFill parse(r.sql, r.params, g->db->engine());
                for (const data::Table* t : parse.tables()) compared[t];
                for (const SqlFill::Test& t : parse.tests())
                    if (leadsAnIndex(*t.table, *t.column, t.op))
                        compared[t.table].insert(t.column->name.toLower());
            }
        fillTables(*g, compared);
    }
    static void TearDownTestSuite() {
        if (!g) return;
        ui::closeAllScreens();
        Context::instance().setDb(nullptr);
        Context::instance().setSession(Session{});
        setServices(nullptr);
        delete g;
        g = nullptr;
    }
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        ASSERT_TRUE(g && g->db);
        ASSERT_EQ(g->error.toStdString(), "");
    }

    // Whether the plan reads the whole of the table (any of its names).
    static bool scansWhole(const QString& plan, const data::Table& t, const QStringList& names,
                           Engine e) {
        for (const QString& line : plan.split(u'\n')) {
            const QString l = line.trimmed().toLower();
            if (e == Engine::PostgreSQL) {
                static const QRegularExpression seq(QStringLiteral("seq scan on (\\w+)"));
                const QRegularExpressionMatch m = seq.match(l);
                if (m.hasMatch() && m.captured(1) == t.name.toLower()) return true;
            } else {
                static const QRegularExpression scan(QStringLiteral("^scan (\\w+)(.*)$"));
                const QRegularExpressionMatch m = scan.match(l);
                if (m.hasMatch() && names.contains(m.captured(1)) &&
                    !m.captured(2).contains(QLatin1String("index")))
                    return true;
            }
        }
        return false;
    }

    // Each statement's filters that an index could serve, one at a time
    // given a value few rows have: the plan reads their table through an
    // index. The failures, one a line.
    static int check(const std::vector<Ran>& statements, QStringList* failed) {
        const Engine e = g->db->engine();
        int checked = 0;
        std::set<QString> done;
        for (const Ran& r : statements) {
            if (!done.insert(r.name).second) continue;
            const SqlFill parse(r.sql, r.params, e);
            data::Statement& st = g->db->prepare(r.name, r.sql);
            if (st.text() != r.sql) continue;  // two programs, one name: the first's
            // Planned as it is read: a block read's cursor.
            st.setFetchSize(r.fetchSize).setRowLimit(r.rowLimit).setReadsToEnd(r.readsToEnd);
            for (const SqlFill::Test& t : parse.tests()) {
                if (!leadsAnIndex(*t.table, *t.column, t.op) || t.param < 0 ||
                    size_t(t.param) >= r.params.size() || g->filled[t.table->name] < kLarge)
                    continue;
                const bool unique =
                    !t.table->key.isEmpty() &&
                    t.table->key.back().compare(t.column->name, Qt::CaseInsensitive) == 0;
                std::vector<Value> values = r.params;
                values[size_t(t.param)] = pickFor(*t.column, t.op, unique);
                st.bindAll(values);
                const QString plan = st.plan().join(u'\n');
                ++checked;
                if (plan.isEmpty()) {
                    *failed << QStringLiteral("%1 %2: %3").arg(r.program, r.name, st.lastError());
                    continue;
                }
                if (scansWhole(plan, *t.table, parse.namesOf(t.table), e))
                    *failed << QStringLiteral("%1 %2 %3.%4 %5\n%6\n%7")
                                   .arg(r.program, r.name, t.table->name, t.column->name, t.op,
                                        r.sql, plan);
            }
        }
        return checked;
    }
};

TEST_F(PlanSweep, ListsReadTheirFilteredTablesThroughAnIndex) {
    QStringList failed;
    const int checked = check(g->lists, &failed);
    EXPECT_TRUE(failed.isEmpty()) << failed.size() << " of " << checked << "\n"
                                  << failed.join("\n\n").toStdString();
    EXPECT_GE(checked, 100);
}

TEST_F(PlanSweep, ReportsReadTheirFilteredTablesThroughAnIndex) {
    QStringList failed;
    const int checked = check(g->reports, &failed);
    EXPECT_TRUE(failed.isEmpty()) << failed.size() << " of " << checked << "\n"
                                  << failed.join("\n\n").toStdString();
    EXPECT_GE(checked, 30);
}

}  // namespace
}  // namespace vuk::apptest

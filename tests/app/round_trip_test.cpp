// The round trips of one load of every registered list screen, console and
// picker, and of one run of every registered report dialog to a file. Each
// runs once on empty tables on a connection of its own, which so names the
// statements it runs with their values; its tables are then filled from
// those statements (tests/app/sql_fill.h) with a hundred rows and then with
// a thousand, and the larger load may send no more statements than the
// smaller beyond its block reads: a load that sends a statement for every
// row fails here, on both engines. The programs are found as they register,
// so one added later is covered too. The busiest screens over business data
// have their round trips for a thousand rows stated below.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "framework/frames/driver.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "tests/app/app_fixture.h"
#include "tests/app/programs.h"
#include "tests/app/sql_fill.h"

namespace vuk::apptest {
namespace {

using data::Engine;

constexpr int kFew = 100;
constexpr int kMany = 1000;
// What a thousand rows may cost beyond a hundred: block reads of a few
// hundred rows (a look-up's page statements among them) count once each.
constexpr int kBlockTrips = 6;
const Date kToday = Date(2026, 3, 16);

// Lists whose rows read a small administrative table row by row, as their
// own definition asks: the users' and the workstations' lists.
const std::set<QString> kPerRowAllowed = {"wusuarios", "wpuestos"};

// What a screen's statements cannot tell: the values of columns its LOAD
// tests, the amounts its totals keep; engine SQL of each row ("i" its number).
struct Given {
    QString table, column, sql;
};
// The screens over business data (documents, due dates, transfers, folders,
// movements, stock) with per-row look-ups, and the round trips of one load
// of a thousand rows on PostgreSQL: the grid's statement, its look-ups'
// page statements (and their preparation at a session's first load), the
// block reads. On SQLite each statement run counts, a look-up's reads of a
// page once.
struct Stated {
    const char* program;
    std::vector<Given> given;
    int pgTrips;  // at most, at a reload of a thousand rows
    // Filters typed before the load.
    std::vector<std::pair<const char*, Value>> typed = {};
};
const std::vector<Stated> kStated = {
    // The transfer console and the unconfirmed transfers: the origin
    // depot's branch of every row, five hundred depots.
    {"wtconsol", {{"TRASIE", "RasiTip", "'TMOV'"}, {"TRASIE", "RasiDepoOr", "i % 500"}}, 4},
    {"wtrbtrsc", {{"TRASIE", "RasiDepoOr", "i % 500"}}, 3},
    // The clinic's annotations: the patient's name.
    {"wtrbhclin", {}, 3},
    // The agency's lists: the customer's, the supplier's and the broker's
    // names, each row's its own.
    {"wtragecl", {{"FOLDER", "CarpAcr", "i"}, {"FOLDER", "CarpCor", "i % 999"}}, 8},
    {"wtragepr", {{"FOLDER", "CarpCli", "i"}, {"FOLDER", "CarpCor", "i % 999"}}, 8},
    {"wtrageco", {{"FOLDER", "CarpCli", "i"}, {"FOLDER", "CarpAcr", "i"}}, 8},
    {"wgconsol", {{"FOLDER", "CarpCli", "i"}}, 4},
    // Folders cancelled when invoiced and paid: their payments and invoices,
    // none of the payments open nor of the invoices unpaid (the fill would
    // make the last key read alone one).
    {"wgescafp",
     {{"GESPAG", "GPagStat", "1"}, {"DOCUME", "DocuStatus", "0"}, {"DOCUME", "DocuPend", "0"}},
     7},
    // The quotes: the customer of each quote's document.
    {"wpresup", {}, 7},
    // The collections console: the customer's open due dates.
    {"wcobran2", {{"VENCIM", "DocuMonto", "100"}}, 5, {{"Cli", Value(7)}, {"Mon", Value(1)}}},
};

// The reports over business data with per-row reads, the same way: the
// round trips of one run to a file over a thousand rows.
const std::vector<Stated> kStatedReports = {
    // Credit sales by instalments: each invoice's due dates, two each.
    {"wvtscuot",
     {{"DOCUME", "DocuTip", "'FCRED'"},
      {"DOCUME", "DocuFchEmi", "day+40"},
      {"VENCIM", "DocuTip", "'FCRED'"},
      {"VENCIM", "DocuNro", "(i + 1) / 2"},
      {"VENCIM", "DocuFchVto", "day+i % 2"},
      {"VENCIM", "DocuMonto", "100"}},
     4},
    // Collection orders of the last three days: what each order applied,
    // one paid due date each; a pass for each of the 99 currencies the
    // fill makes.
    {"wrocob",
     {{"DOCUME", "DocuTip", "'OCOB 01'"},
      {"DOCUME", "DocuFchEmi", "day+71"},
      {"DOCUME", "DocuStatus", "0"},
      {"DOCUME", "DocuMoneda", "1"},
      {"VENCIM", "DocuTip", "'FC'"},
      {"VENCIM", "DocuAsoTip", "'OCOB 01'"},
      {"VENCIM", "DocuAsoNro", "i"},
      {"VENCIM", "DocuMonto", "-100"}},
     110},
};

const Stated* statedOf(const QString& program, const std::vector<Stated>& table = kStated) {
    for (const Stated& s : table)
        if (program == QLatin1String(s.program)) return &s;
    return nullptr;
}

class RoundTripTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        supervisorSession();
        svc.fixedToday = kToday.qdate();
    }
    void TearDown() override {
        ui::closeAllScreens();
        AppTest::TearDown();
    }

    struct Load {
        int rows = -1;  // -1: the program did not run
        int64_t trips = 0;
    };
    struct Measured {
        Load few, many;
    };

    // The program's run (`run` reports the rows it showed or wrote) on a
    // connection of its own: once on the empty tables, then on a hundred
    // and on a thousand rows of every table its statements read.
    // `grid`: the statement whose values stand first.
    Measured measure(const QString& grid, const std::function<Load(data::Database&)>& run,
                     const std::vector<Given>& given = {}) {
        Measured m;
        std::unique_ptr<data::Database> own = test::openAgain(url);
        EXPECT_TRUE(own);
        if (!own) return m;
        Context::instance().setDb(own.get());
        const Load empty = run(*own);
        if (empty.rows >= 0) {
            // The statements of the last run make the rows; a statement that
            // ran only once there were rows (a customer's account once the
            // customer was found) makes them again.
            SqlFill fill(own->engine());
            QStringList seen;
            for (int round = 0; round < 3; ++round) {
                const QStringList names = own->statementNames();
                if (names == seen) break;
                seen = names;
                fill = SqlFill(own->engine());
                // The grid's own statement first: what it fixes stands.
                if (const data::Statement* first = own->find(grid))
                    fill.merge(SqlFill(first->text(), first->bound(), own->engine()));
                for (const QString& name : names) {
                    const data::Statement* st = own->find(name);
                    if (st && st->rewritten().isSelect)
                        fill.merge(SqlFill(st->text(), st->bound(), own->engine()));
                }
                for (const Given& g : given) {
                    fill.also(g.table);
                    fill.set(g.table, g.column, g.sql);
                }
                fill.fill(*own, kFew);
                m.few = run(*own);
            }
            fill.fill(*own, kMany);
            m.many = run(*own);
            // A block read that went on to its end past its first block is
            // a whole read, to be planned as one.
            for (const QString& name : own->statementNames()) {
                const data::Statement* st = own->find(name);
                EXPECT_FALSE(st->fetchSize() > 0 && !st->readsToEnd() && st->wasReadToEnd() &&
                             st->rowsReceived() > st->fetchSize())
                    << name.toStdString() << " is read to its end unmarked";
            }
            fill.fill(*own, 0);
        }
        Context::instance().setDb(db.get());
        return m;
    }

    // One report of the table, its stated bound checked; false when it did
    // not grow with its rows (the fill cannot tell it).
    bool check(const QString& program, const Measured& m, bool perRowAllowed = false) {
        std::printf("%-12s %6d %6lld %6d %6lld\n", program.toUtf8().constData(), m.few.rows,
                    static_cast<long long>(m.few.trips), m.many.rows,
                    static_cast<long long>(m.many.trips));
        if (!perRowAllowed) {
            EXPECT_LE(m.many.trips - m.few.trips, kBlockTrips)
                << program.toStdString() << ": " << m.few.rows << " rows, " << m.few.trips
                << " round trips; " << m.many.rows << " rows, " << m.many.trips;
        }
        return m.many.rows > m.few.rows;
    }

    ui::ScriptedHost host;
};

TEST_F(RoundTripTest, NoListLoadSendsAStatementForEveryRow) {
    std::printf("%-12s %6s %6s %6s %6s\n", "list", "rows", "trips", "rows", "trips");
    int covered = 0;
    QStringList notFilled;
    std::set<QString> stated;
    for (const ui::RegisteredList& l : ui::registeredLists()) {
        const ui::ListDef& d = *l.def;
        if ((d.sql.isEmpty() && !d.listFilled) || d.ownConnection) continue;
        SCOPED_TRACE(d.program.toStdString());
        const Stated* s = statedOf(d.program);
        const Measured m = measure(
            d.sqlName.isEmpty() ? d.program : d.sqlName,
            [&](data::Database& own) -> Load {
                ui::Driver drv = ui::Driver::launch(d.program);
                if (!drv.open()) return {};
                if (s)
                    for (const auto& [field, v] : s->typed) drv.value(field) = v;
                own.resetRoundTrips();
                drv.menu("refresh");
                const Load got{drv.rows(), own.roundTrips()};
                ui::closeAllScreens();
                return got;
            },
            s ? s->given : std::vector<Given>{});
        const bool grew = check(d.program, m, kPerRowAllowed.count(d.program) != 0);
        if (!grew) notFilled << d.program;
        covered += grew;
        if (!s) continue;
        stated.insert(d.program);
        EXPECT_TRUE(grew) << d.program.toStdString() << " shows " << m.many.rows << " rows";
        EXPECT_GE(m.many.rows, kMany) << d.program.toStdString();
        if (db->engine() == Engine::PostgreSQL) {
            EXPECT_LE(m.many.trips, s->pgTrips) << d.program.toStdString();
        }
    }
    std::printf("lists not filled: %s\n", notFilled.join(' ').toUtf8().constData());
    EXPECT_EQ(stated.size(), kStated.size()) << "a stated screen is not registered";
    EXPECT_GE(covered, 100);
}

TEST_F(RoundTripTest, NoReportSendsAStatementForEveryRow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The export dialog's name holds 40 characters: the files go by their
    // names alone into the folder made current.
    const QString wasCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    std::printf("%-12s %6s %6s %6s %6s\n", "report", "lines", "trips", "lines", "trips");
    int covered = 0;
    size_t stated = 0;
    QStringList notFilled;
    for (const auto& def : ui::registeredParamDialogs()) {
        if (def->kind() != ui::ParamKind::Report) continue;
        SCOPED_TRACE(def->program.toStdString());
        const QString file = def->program + ".csv";
        exportTo(file);
        const Stated* s = statedOf(def->program, kStatedReports);
        const Measured m = measure(
            def->program,
            [&](data::Database& own) -> Load {
                QFile::remove(file);
                ui::Driver drv = ui::Driver::launch(def->program);
                if (!drv.open() || !drv.screen().button(QStringLiteral("Archivo"))) return {};
                if (s)
                    for (const auto& [field, v] : s->typed) drv.value(field) = v;
                own.resetRoundTrips();
                drv.click(QStringLiteral("Archivo"));
                const Load got{linesOf(file), own.roundTrips()};
                ui::closeAllScreens();
                return got;
            },
            s ? s->given : std::vector<Given>{});
        const bool grew = check(def->program, m);
        if (!grew) notFilled << def->program;
        covered += grew;
        svc.errors.clear();
        if (!s) continue;
        ++stated;
        EXPECT_TRUE(grew) << def->program.toStdString() << " writes " << m.many.rows << " lines";
        EXPECT_GE(m.many.rows, kMany) << def->program.toStdString();
        if (db->engine() == Engine::PostgreSQL) {
            EXPECT_LE(m.many.trips, s->pgTrips) << def->program.toStdString();
        }
    }
    EXPECT_EQ(stated, kStatedReports.size()) << "a stated report is not registered";
    QDir::setCurrent(wasCurrent);
    std::printf("reports not filled: %s\n", notFilled.join(' ').toUtf8().constData());
    EXPECT_GE(covered, 25);
}

}  // namespace
}  // namespace vuk::apptest

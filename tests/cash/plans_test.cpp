// The cash list and the daily cash sheet read the entries of their days
// through CABAST_FECHA and each entry's lines through the lines' key, on
// both engines, however many entries and lines the tables hold.

#include "tests/cash/fixture.h"

namespace vuk::cashtest {
namespace {

// The plan the engine makes for a prepared statement with `values` (SQL
// literals) for its parameters, one step a line. On PostgreSQL sequential
// scans are turned off first, so the planner uses the indexes it has on a
// small table as it does on a large one.
QString planOf(data::Database& db, const QString& statement, const QStringList& values) {
    data::Statement* st = db.find(statement);
    EXPECT_NE(st, nullptr) << statement.toStdString();
    if (!st) return {};
    QString sql = st->rewritten().sql;
    const std::vector<int>& map = st->rewritten().paramMap;
    for (int i = int(map.size()); i >= 1; --i) {
        const QString v = values.value(map[size_t(i - 1)]);
        sql.replace(QStringLiteral("$%1").arg(i), v);
        sql.replace(QStringLiteral("?%1").arg(i), v);
    }
    const bool pg = test::usingPg();
    if (pg) {
        EXPECT_TRUE(db.execRaw(QStringLiteral("SET enable_seqscan = off")));
    }
    std::vector<QStringList> plan;
    EXPECT_TRUE(db.queryRaw((pg ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql, &plan))
        << db.lastError().toStdString() << "\n"
        << sql.toStdString();
    if (pg) db.execRaw(QStringLiteral("SET enable_seqscan = on"));
    QString text;
    for (const QStringList& row : plan) text += row.join(' ') + '\n';
    return text;
}

TEST_F(CashTest, TheListAndTheSheetReadThroughTheDateIndexAndTheLinesKey) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (int n = 1; n <= 40; ++n) {
        entry(n, kToday.addDays(-n % 10), 1 + n % 2, n % 2 ? kAna.code : kBeto.code);
        line(n, 1, "1111.01", "10.00", "0.00");
        line(n, 2, "4111.00", "0.00", "10.00");
    }
    // Prepared as the screens prepare them.
    ui::Driver d = ui::Driver::launch("wjtrabas");
    d.focus("Fecha").tab();
    ASSERT_GT(d.rows(), 0);
    setPreviewHook([](Preview& p) { p.report().pageTexts(60); });
    ASSERT_TRUE(
        call("riplacaj", {Value(kToday), Value(kToday), 1, 999, 1, 99, 1, 999, "S", "SCR"}));
    const bool pg = test::usingPg();
    const QString day = QStringLiteral("'2026-12-27'");
    const QString list = planOf(*db, "wjtrabas", {"'2026-12-24'"}).toLower();
    const QString sheet =
        planOf(*db, "riplacaj.S", {day, day, "1", "999", "1", "999", "1", "99"}).toLower();
    EXPECT_TRUE(list.contains("cabast_fecha")) << list.toStdString();
    EXPECT_TRUE(sheet.contains("cabast_fecha")) << sheet.toStdString();
    // The lines by their key: SQLite's key index, PostgreSQL's.
    const QString linesKey = pg ? QStringLiteral("index scan on linast_pkey")
                                : QStringLiteral("using index sqlite_autoindex_linast_1");
    EXPECT_TRUE(sheet.contains(linesKey)) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains("scan l ")) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains("seq scan on linast")) << sheet.toStdString();
}

}  // namespace
}  // namespace vuk::cashtest

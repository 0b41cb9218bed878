// The SQL console's grid keeps its rows as the engine's bytes and makes a
// cell's text when the grid asks for it: each cell shows as the value a
// fetch into values gives (the export's) shows, with the kind's alignment,
// for numbers, dates, NULL, non-ASCII and long texts; a long result read
// in blocks keeps every cell.

#include "tools/results.h"

#include "data/free.h"
#include "tests/support/testdb.h"
#include "tests/tools/programs/fixture.h"

namespace vuk::tools::test {
namespace {

class ResultsTest : public ToolsTest {
  protected:
    // The statement's result read as values, the way the export reads it.
    std::vector<std::vector<Value>> values(const QString& sql) {
        std::unique_ptr<data::FreeStatement> st = data::FreeStatement::program(*db);
        std::vector<std::vector<Value>> rows;
        EXPECT_EQ(st->query(sql), data::FreeOutcome::Done) << st->error().toStdString();
        while (!st->atEnd())
            if (st->fetch(data::FreeStatement::kBlock, &rows) <= 0) break;
        st->close();
        return rows;
    }
};

bool rightAligned(const QVariant& v) {
    return v.isValid() && (v.value<Qt::Alignment>() & Qt::AlignRight);
}

TEST_F(ResultsTest, ACellShowsAsItsValueDoes) {
    VUK_SKIP_WITHOUT_ENGINE();
    const bool pg = vuk::test::usingPg();
    const QString longText = QString(3000, QChar(0xF1)) + QStringLiteral("fin");
    const QString wide = QStringLiteral("Ñandú, ação, 漢字, 😀");
    struct Case {
        QString sqlite, pg;  // the expression, as each engine writes it
        QString sqliteShown, pgShown;
        bool number;
    };
    const Case cases[] = {
        {"42", "42", "42", "42", true},
        {"-9007199254740993", "-9007199254740993", "-9007199254740993", "-9007199254740993", true},
        {"-3.25", "-3.25", "-3.250000", "-3.25", true},
        {"0.1", "0.1::float8", "0.100000", "0.1", true},
        {"NULL", "NULL", "", "", false},
        {"'2026-03-01'", "DATE '2026-03-01'", "01/03/2026", "01/03/2026", false},
        {"'1753-01-01'", "DATE '1753-01-01'", "", "", false},
        {"'0987-12-31'", "DATE '0987-12-31'", "31/12/0987", "31/12/0987", false},
        {"'2026-03-01 10:00:00'", "TIMESTAMP '2026-03-01 10:00:00'", "01/03/2026",
         "2026-03-01 10:00:00", false},
        {"'mañana'", "'mañana'", "mañana", "mañana", false},
        {"'" + wide + "'", "'" + wide + "'", wide, wide, false},
        {"'  dos  '", "'  dos  '", "  dos", "  dos", false},
        {"'007'", "'007'", "007", "007", false},
        {"''", "''", "", "", false},
        {"'" + longText + "'", "'" + longText + "'", longText, longText, false},
        // A blob: SQLite's named, PostgreSQL's as the connection writes bytea.
        {"x'0001'", "'\\x0001'::bytea", "(binario)", "\\000\\001", false},
    };
    for (const Case& c : cases) {
        // Named as the log's date column: a date column on both engines'
        // reading, which only a date fills.
        const QString sql = "SELECT " + (pg ? c.pg : c.sqlite) + " AS AudiFecha, 1 AS n";
        SCOPED_TRACE(sql.left(80).toStdString());
        const std::vector<std::vector<Value>> want = values(sql);
        ASSERT_EQ(want.size(), 1u);
        std::unique_ptr<data::FreeStatement> st = data::FreeStatement::program(*db);
        ASSERT_EQ(st->query(sql), data::FreeOutcome::Done) << st->error().toStdString();
        ResultRows grid(*st);
        ASSERT_TRUE(grid.canFetchMore({}));
        grid.fetchMore({});
        ASSERT_EQ(grid.rowCount(), 1);
        ASSERT_EQ(grid.columnCount(), 2);
        const QModelIndex cell = grid.index(0, 0);
        EXPECT_EQ(grid.data(cell, Qt::DisplayRole).toString(), pg ? c.pgShown : c.sqliteShown);
        EXPECT_EQ(grid.data(cell, Qt::DisplayRole).toString(), shownValue(want[0][0]));
        EXPECT_EQ(rightAligned(grid.data(cell, Qt::TextAlignmentRole)), c.number);
        EXPECT_TRUE(rightAligned(grid.data(grid.index(0, 1), Qt::TextAlignmentRole)));
        EXPECT_FALSE(grid.data(cell, Qt::ToolTipRole).isValid());
        st->close();
    }
}

// The rows kept as bytes give, block after block, the values a fetch into
// values gives, kind and all.
TEST_F(ResultsTest, TheRowsKeptAsBytesGiveEveryValue) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (int i = 0; i < 250; ++i)
        addLine(1 + i % 3, i % 7 == 0 ? QStringLiteral("línea ñ %1").arg(i) : QString(),
                i % 2 ? QStringLiteral("CAJA1") : QStringLiteral("OTRO"),
                i % 5 == 0 ? Date::empty() : Date(2026, 1, 1 + i % 28),
                QStringLiteral("%1:00:00.000").arg(i % 24, 2, 10, QLatin1Char('0')));
    const QString sql =
        "SELECT UsuaCod, AudiTexto, LogiWkSt, AudiFecha, AudiHora, NULL AS nada FROM AUDITO "
        "ORDER BY AudiHora, AudiTexto, UsuaCod, AudiFecha, LogiWkSt";
    const std::vector<std::vector<Value>> want = values(sql);
    ASSERT_EQ(want.size(), 250u);
    std::unique_ptr<data::FreeStatement> st = data::FreeStatement::program(*db);
    ASSERT_EQ(st->query(sql), data::FreeOutcome::Done) << st->error().toStdString();
    data::FreeRows rows;
    int blocks = 0;
    while (!st->atEnd()) {
        ASSERT_GT(st->fetch(data::FreeStatement::kBlock, &rows), 0);
        ++blocks;
    }
    st->close();
    EXPECT_EQ(blocks, 3);
    ASSERT_EQ(rows.rows(), 250);
    ASSERT_EQ(rows.columns(), 6);
    for (int r = 0; r < rows.rows(); ++r)
        for (int c = 0; c < rows.columns(); ++c) {
            const Value v = rows.value(r, c);
            const Value& w = want[size_t(r)][size_t(c)];
            EXPECT_EQ(v.kind(), w.kind()) << r << "," << c;
            EXPECT_EQ(rows.isNumber(r, c), w.isNum()) << r << "," << c;
            EXPECT_EQ(v, w) << r << "," << c << " " << shownValue(w).toStdString();
            EXPECT_EQ(shownValue(v), shownValue(w)) << r << "," << c;
        }
    // Dropping rows keeps the ones before them whole.
    rows.truncate(120);
    ASSERT_EQ(rows.rows(), 120);
    EXPECT_EQ(rows.value(119, 1), want[119][1]);
    EXPECT_EQ(shownValue(rows.value(120, 1)), QString());
}

}  // namespace
}  // namespace vuk::tools::test

// The schema catalogue on a new and on an older database.

#include <gtest/gtest.h>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

int g_seedRuns = 0;

Table versionOne() {
    Table t;
    t.name = "DTVER";
    t.columns = {smallint("DVeCod", 3), text("DVeNom", 20)};
    t.key = {"DVeCod"};
    return t;
}

// What a later release declares for the same table.
Table versionTwo() {
    Table t = versionOne();
    t.columns.push_back(numeric("DVeImp", 12, 2));
    t.columns.push_back(date("DVeFec"));
    t.columns.push_back(text("DVeObs", 40, true));
    t.indexes = {{"DTVER_NOM", {"DVeNom"}, false}};
    return t;
}

void seedRows(Database& d) {
    ++g_seedRuns;
    d.prepare("dt.seed", "INSERT INTO [DTVER] ([DVeCod], [DVeNom]) VALUES (?, ?)")
        .bindAll({90, "semilla"})
        .execute();
}

class SchemaTest : public vuk::test::DatabaseTest {
  protected:
    void TearDown() override { Catalogue::instance().add(versionOne()); }

    int revision() {
        std::vector<QStringList> rows;
        EXPECT_TRUE(db->queryRaw("SELECT SchRev FROM VUKSCH", &rows))
            << db->lastError().toStdString();
        return rows.size() == 1 ? rows[0][0].toInt() : -1;
    }
    int count(const QString& table) {
        std::vector<QStringList> rows;
        EXPECT_TRUE(db->queryRaw("SELECT count(*) FROM " + table, &rows))
            << db->lastError().toStdString();
        return rows.empty() ? -1 : rows[0][0].toInt();
    }
};

TEST_F(SchemaTest, EnsuringTwiceChangesNothing) {
    Catalogue::instance().add(versionTwo());
    bool created = false;
    ASSERT_EQ(ensureSchema(*db, &created).toStdString(), "");
    EXPECT_TRUE(created);
    EXPECT_EQ(revision(), 1);
    ASSERT_EQ(ensureSchema(*db, &created).toStdString(), "");
    EXPECT_FALSE(created);
    EXPECT_EQ(revision(), 1);
    // Also from another workstation, which finds it all in place.
    auto b = vuk::test::openAgain(url);
    ASSERT_EQ(ensureSchema(*b, &created).toStdString(), "");
    EXPECT_FALSE(created);
    EXPECT_EQ(revision(), 1);
}

TEST_F(SchemaTest, OlderTableGetsTheNewColumnsAndIndexes) {
    Catalogue::instance().add(versionOne());
    ASSERT_EQ(ensureSchema(*db).toStdString(), "");
    Statement& ins = db->prepare("dt.v1", "INSERT INTO [DTVER] ([DVeCod], [DVeNom]) VALUES (?, ?)");
    ASSERT_EQ(ins.bindAll({1, "viejo"}).execute(), kRow);
    const int before = revision();

    Catalogue::instance().add(versionTwo());
    ASSERT_EQ(ensureSchema(*db).toStdString(), "");
    EXPECT_EQ(revision(), before + 1);
    Statement& s = db->prepare("dt.v2",
                               "SELECT [DVeNom], [DVeImp], [DVeFec], [DVeObs] FROM [DTVER] WITH "
                               "(NOLOCK) WHERE [DVeCod] = ?");
    ASSERT_EQ(s.bind(0, 1).fetchFirst(), kRow) << s.lastError().toStdString();
    EXPECT_EQ(s.str(0), "viejo");
    EXPECT_EQ(s.num(1, 2), Num::fromRaw(0, 2));  // the old row takes the defaults
    EXPECT_TRUE(s.date(2).isEmpty());
    EXPECT_EQ(s.str(3), "");

    std::vector<QStringList> idx;
    const QString q =
        db->engine() == Engine::PostgreSQL
            ? "SELECT indexname FROM pg_indexes WHERE tablename = 'dtver' ORDER BY 1"
            : "SELECT lower(name) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'DTVER' "
              "AND sql IS NOT NULL ORDER BY 1";
    ASSERT_TRUE(db->queryRaw(q, &idx));
    QStringList names;
    for (const QStringList& r : idx) names << r[0];
    EXPECT_TRUE(names.contains("dtver_nom")) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains("dtver_dveobs_ci")) << names.join(',').toStdString();
}

TEST_F(SchemaTest, EachSeedRunsOnceAlsoWhenAddedLater) {
    Catalogue::instance().add(versionOne());
    const int runs = g_seedRuns;
    ASSERT_EQ(ensureSchema(*db).toStdString(), "");
    const int seedsBefore = count("VUKSEED");

    Catalogue::instance().addSeed("dt.seed.rows", seedRows);
    ASSERT_EQ(ensureSchema(*db).toStdString(), "");
    EXPECT_EQ(g_seedRuns, runs + 1);
    ASSERT_EQ(ensureSchema(*db).toStdString(), "");
    auto b = vuk::test::openAgain(url);
    ASSERT_EQ(ensureSchema(*b).toStdString(), "");
    EXPECT_EQ(g_seedRuns, runs + 1);
    EXPECT_EQ(count("DTVER"), 1);
    EXPECT_EQ(count("VUKSEED"), seedsBefore + 1);
}

}  // namespace
}  // namespace vuk::data::testing

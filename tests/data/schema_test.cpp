// The schema catalogue on a new and on an older database.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/data/datatest.h"

namespace vuk::data::testing {
namespace {

std::atomic<int> g_seedRuns{0};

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

// Two workstations starting at once on a new database: one makes the
// schema, the other waits its turn and finds it made.
TEST_F(SchemaTest, TwoFirstStartsOnANewDatabaseBothSucceed) {
    Catalogue::instance().add(versionTwo());
    // The catalogue's own tables declared and its look-ups built, here,
    // before the two read it at once.
    {
        auto warm = vuk::test::freshDatabase();
        ASSERT_TRUE(warm);
        ASSERT_EQ(ensureSchema(*warm).toStdString(), "");
    }
    Catalogue::instance().isPrefixColumn("DVeObs");
    auto b = vuk::test::openAgain(url);
    ASSERT_TRUE(b);
    QString first, second;
    bool createdFirst = false, createdSecond = false;
    std::thread one([&] { first = ensureSchema(*db, &createdFirst); });
    std::thread two([&] { second = ensureSchema(*b, &createdSecond); });
    one.join();
    two.join();
    EXPECT_EQ(first.toStdString(), "");
    EXPECT_EQ(second.toStdString(), "");
    EXPECT_NE(createdFirst, createdSecond);
    EXPECT_EQ(revision(), 1);
    // Each seed ran once.
    EXPECT_EQ(count("VUKSEED"), int(Catalogue::instance().seeds().size()));
}

// On PostgreSQL the owner makes the schema and grants the workstations'
// role the rows of its tables; a workstation can change no table and
// refuses a schema older than itself until the owner brings it up to date.
TEST_F(SchemaTest, WorkstationsWorkUnderARoleWithoutDdl) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "roles of a server";
    Catalogue::instance().add(versionOne());
    const QString owner = vuk::test::createRole("own", "LOGIN");
    const QString role = vuk::test::createRole("ws", "NOLOGIN");
    const QString clerk = vuk::test::createRole("clerk", "LOGIN IN ROLE " + role);
    ASSERT_FALSE(clerk.isEmpty());
    const QString ownerUrl = vuk::test::databaseOwnedBy(owner);
    ASSERT_FALSE(ownerUrl.isEmpty());
    const QString clerkUrl = vuk::test::connectingAs(ownerUrl, clerk);

    // Before the owner's first start a workstation finds nothing to work on.
    auto ws = vuk::test::openAgain(clerkUrl);
    ASSERT_TRUE(ws);
    EXPECT_TRUE(ensureSchema(*ws).contains("vuk --init-db"));

    auto own = vuk::test::openAgain(ownerUrl);
    ASSERT_TRUE(own);
    const SchemaAccess init{SchemaAccess::Mode::Upgrade, role};
    ASSERT_EQ(ensureSchema(*own, init).toStdString(), "");
    // A workstation on a role that does not exist is no installation.
    EXPECT_TRUE(ensureSchema(*own, SchemaAccess{SchemaAccess::Mode::Upgrade, "vuk_nadie"})
                    .contains("No existe el rol vuk_nadie"));
    EXPECT_TRUE(ensureSchema(*own, SchemaAccess{SchemaAccess::Mode::Upgrade, "x; DROP"})
                    .contains("no válido"));

    ASSERT_EQ(ensureSchema(*ws).toStdString(), "");
    Statement& ins =
        ws->prepare("dt.ws.ins", "INSERT INTO [DTVER] ([DVeCod], [DVeNom]) VALUES (?, ?)");
    EXPECT_EQ(ins.bindAll({1, "puesto"}).execute(), kRow) << ins.lastError().toStdString();
    EXPECT_FALSE(ws->execRaw("CREATE TABLE dtotra (a integer)"));
    EXPECT_FALSE(ws->execRaw("ALTER TABLE dtver ADD COLUMN b integer"));
    EXPECT_FALSE(ws->execRaw("DROP TABLE dtver"));
    // Asked to upgrade, a workstation's connection refuses.
    EXPECT_TRUE(
        ensureSchema(*ws, SchemaAccess{SchemaAccess::Mode::Upgrade, role}).contains("dueño"));

    // A later release: the workstation says the schema is older and stops.
    Catalogue::instance().add(versionTwo());
    Table more;
    more.name = "DTNUE";
    more.columns = {smallint("DNuCod", 3)};
    Catalogue::instance().add(more);
    const QString older = ensureSchema(*ws);
    EXPECT_TRUE(older.contains("versión anterior")) << older.toStdString();
    EXPECT_TRUE(older.contains("vuk --init-db")) << older.toStdString();
    // Brought up to date by the owner, it works on the new table and column.
    ASSERT_EQ(ensureSchema(*own, init).toStdString(), "");
    ASSERT_EQ(ensureSchema(*ws).toStdString(), "");
    Statement& put = ws->prepare("dt.ws.new", "INSERT INTO [DTNUE] ([DNuCod]) VALUES (?)");
    EXPECT_EQ(put.bind(0, 4).execute(), kRow) << put.lastError().toStdString();
    Statement& upd = ws->prepare("dt.ws.upd", "UPDATE [DTVER] SET [DVeImp] = ? WHERE [DVeCod] = 1");
    EXPECT_EQ(upd.bind(0, Num(5)).execute(), kRow) << upd.lastError().toStdString();
}

}  // namespace
}  // namespace vuk::data::testing

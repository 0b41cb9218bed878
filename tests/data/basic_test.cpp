/*
 * Takes one table through a fresh database: it is added to the Catalogue, created by ensureSchema,
 * written, read back by type, and the recorded schema version is checked. The table must be added
 * before ensureSchema runs, or it would not be created.
 */
#include <gtest/gtest.h>

#include "data/schema.h"
#include "tests/support/testdb.h"
using namespace vuk;
using namespace vuk::data;
TEST(DataBasic, WriteReadAndSchemaVersion) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto db = vuk::test::freshDatabase();
    ASSERT_TRUE(db);
    Table t;
    t.name = "SMOKE";
    t.columns = {integer("SmoCod"), text("SmoNom", 30, true), numeric("SmoImp", 12, 2),
                 date("SmoFec")};
    t.key = {"SmoCod"};
    Catalogue::instance().add(t);
    bool created = false;
    ASSERT_EQ(ensureSchema(*db, &created), "");
    EXPECT_TRUE(created);
    auto& ins = db->prepare(
        "S1", "INSERT INTO [SMOKE] ([SmoCod], [SmoNom], [SmoImp], [SmoFec]) VALUES (?, ?, ?, ?)");
    // The raw 1234 with two decimals is 12.34.
    ASSERT_EQ(
        ins.bindAll({1, Text(30, u"Ñandú"), Num::fromRaw(1234, 2), Date(2024, 5, 6)}).execute(), 0)
        << ins.lastError().toStdString();
    // A repeated key has its own result, apart from other failures.
    EXPECT_EQ(ins.bindAll({1, Text(30, u"x"), Num(0), Date()}).execute(), kDuplicate);
    auto& sel = db->prepare("S2",
                            "SELECT [SmoCod], [SmoNom], [SmoImp], [SmoFec] FROM [SMOKE] WITH "
                            "(NOLOCK) WHERE [SmoNom] LIKE ?");
    // The small ñ must find Ñandú: LIKE ignores case beyond ASCII too.
    ASSERT_EQ(sel.bind(0, "ñan%").fetchFirst(), 0) << sel.lastError().toStdString();
    EXPECT_EQ(sel.integer(0), 1);
    EXPECT_EQ(sel.text(1, 30).padded(), Text(30, u"Ñandú").padded());
    EXPECT_EQ(sel.num(2, 2).toString(), "12.34");
    EXPECT_EQ(sel.date(3), Date(2024, 5, 6));
    EXPECT_EQ(sel.fetchNext(), kNoMoreRows);
    std::vector<QStringList> rows;
    ASSERT_TRUE(db->queryRaw("SELECT SchVer, SchRev FROM VUKSCH", &rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].join(","), "1,1");
}

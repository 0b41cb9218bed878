#pragma once
// A fresh database with the tables of these tests, and small helpers to fill
// and read them.

#include <gtest/gtest.h>

#include "data/database.h"
#include "data/schema.h"
#include "tests/support/testdb.h"

namespace vuk::data::testing {

// DTART: one row per code, a prefix-searchable name and one column per kind.
inline void declareTables() {
    Table t;
    t.name = "DTART";
    t.columns = {integer("DArCod"),        text("DArNom", 30, true), numeric("DArImp", 12, 2),
                 numeric("DArCan", 12, 4), date("DArFec"),           boolean("DArAct"),
                 smallint("DArTip", 2)};
    t.key = {"DArCod"};
    t.indexes = {{"DTART_TIP", {"DArTip", "DArCod"}, false}};
    Catalogue::instance().add(t);
}

class DataTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        declareTables();
        ASSERT_EQ(ensureSchema(*db).toStdString(), "");
        fill();
    }
    // What a fixture adds once the tables are there; nothing by default.
    virtual void fill() {}
    // Codes 1..n named "NOMBRE code", in one transaction.
    void articles(int n) {
        ASSERT_TRUE(db->begin());
        for (int k = 1; k <= n; ++k) insert(*db, k, QStringLiteral("NOMBRE %1").arg(k));
        ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    }

    // Another workstation on the same database.
    std::unique_ptr<Database> second() {
        auto other = vuk::test::openAgain(url);
        EXPECT_TRUE(other);
        return other;
    }

    static int insert(Database& d, int cod, const QString& nom = {}, Num imp = Num(0)) {
        Statement& s = d.prepare(
            "dt.ins", "INSERT INTO [DTART] ([DArCod], [DArNom], [DArImp]) VALUES (?, ?, ?)");
        const int r = s.bindAll({cod, Text(30, nom), imp}).execute();
        EXPECT_NE(r, kFailed) << s.lastError().toStdString();
        return r;
    }

    // The codes present, in order, as this connection sees them.
    static std::vector<int> codes(Database& d) {
        Statement& s =
            d.prepare("dt.codes", "SELECT [DArCod] FROM [DTART] WITH (NOLOCK) ORDER BY [DArCod]");
        std::vector<int> out;
        for (int r = s.fetchFirst(); r == kRow; r = s.fetchNext()) out.push_back(int(s.integer(0)));
        EXPECT_EQ(s.status(), kNoMoreRows) << s.lastError().toStdString();
        return out;
    }

    // A key read under an update lock.
    static int lockRead(Database& d, int cod) {
        Statement& s = d.prepare(
            "dt.lock", "SELECT [DArCod], [DArNom] FROM [DTART] WITH (UPDLOCK) WHERE [DArCod] = ?");
        return s.bind(0, cod).fetchFirst();
    }
};

}  // namespace vuk::data::testing

// A screen's first open in a new session sends what a later open of it in
// the same session sends, and no more than the number stated below: the
// connection comes with its settings, and each statement is parsed in the
// round trip of its first run. Rights are never kept for the session: a
// right taken away while the clerk works is refused at his next start, and
// one given is honoured at once. A typical list (the countries, from the
// menu, its right read) and a record screen (a country, read under lock as
// it opens), on both engines.

#include <gtest/gtest.h>

#include "app/launch.h"
#include "framework/frames/driver.h"
#include "tests/app/app_fixture.h"

namespace vuk::apptest {
namespace {

using data::Engine;

// Beyond a later open's: nothing on PostgreSQL; on SQLite the connection's
// two settings (its journal and its syncing), made in the program.
int64_t beyondItsOwn(Engine e) {
    return e == Engine::PostgreSQL ? 0 : 2;
}

constexpr int kClerk = 5;  // ANA: holds Paises (10, 1) in the sample menu
constexpr int kCountry = 901;

class FirstOpenTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addSampleMenu(*db);
        ASSERT_EQ(exec(*db, QStringLiteral("INSERT INTO PAISES (Cod_pais, Des_pais) VALUES (?, ?)"),
                       {kCountry, Text(30, QStringLiteral("PRUEBA"))}),
                  data::kRow);
        sessionOf(kClerk, "ANA");
    }
    void TearDown() override {
        ui::closeAllScreens();
        Context::instance().setDb(db.get());
        AppTest::TearDown();
    }

    // A new session's connection, in the context.
    std::unique_ptr<data::Database> newSession() {
        auto own = test::openAgain(url);
        EXPECT_TRUE(own);
        if (own) Context::instance().setDb(own.get());
        return own;
    }

    // The round trips of opening the countries from the menu, loaded.
    int64_t openList(data::Database& on) {
        const int64_t before = on.roundTrips();
        EXPECT_EQ(app::startProgram(on, kClerk, QStringLiteral("wpaises")),
                  app::StartResult::Started);
        ui::Driver d = ui::Driver::of(QStringLiteral("wpaises"));
        EXPECT_TRUE(d.open());
        if (!d.open()) return -1;
        EXPECT_GT(d.rows(), 0);
        const int64_t trips = on.roundTrips() - before;
        d.close();
        return trips;
    }

    // The round trips of opening a country's record screen on its code.
    int64_t openRecord(data::Database& on) {
        const int64_t before = on.roundTrips();
        ui::Driver d = ui::Driver::launch(QStringLiteral("tppais"), Value(kCountry));
        EXPECT_TRUE(d.open());
        if (!d.open()) return -1;
        EXPECT_EQ(d.text("Des_pais").trimmed(), "PRUEBA");
        const int64_t trips = on.roundTrips() - before;
        d.close();
        return trips;
    }
};

TEST_F(FirstOpenTest, AFirstOpenSendsWhatALaterOneSendsAndNoMore) {
    auto own = newSession();
    ASSERT_TRUE(own);
    // What the connection sent as it opened counts with the first open.
    const int64_t atOpen = own->roundTrips();
    EXPECT_EQ(atOpen, own->engine() == Engine::PostgreSQL ? 0 : 2);
    const int64_t firstList = atOpen + openList(*own);
    const int64_t laterList = openList(*own);
    const int64_t firstRecord = openRecord(*own);
    const int64_t laterRecord = openRecord(*own);
    ASSERT_GT(laterList, 0);
    ASSERT_GT(laterRecord, 0);
    EXPECT_LE(firstList - laterList, beyondItsOwn(own->engine()))
        << "list: " << firstList << " round trips at the first open, " << laterList << " later";
    EXPECT_EQ(firstRecord, laterRecord)
        << "record: " << firstRecord << " round trips at its first open, " << laterRecord
        << " later";

    // The record screen first in a session of its own.
    auto again = newSession();
    ASSERT_TRUE(again);
    const int64_t alone = again->roundTrips() + openRecord(*again);
    EXPECT_LE(alone - laterRecord, beyondItsOwn(again->engine()))
        << "record: " << alone << " round trips at the first open of a session, " << laterRecord
        << " later";
}

TEST_F(FirstOpenTest, RightsAreReadAtEveryStartNeverKeptForTheSession) {
    auto own = newSession();
    ASSERT_TRUE(own);
    ASSERT_GT(openList(*own), 0);
    // Another workstation (the supervisor's) takes the right away.
    ASSERT_EQ(exec(*db,
                   QStringLiteral("DELETE FROM RIGHTS WHERE UsuaCod = ? AND MenuCod = ? AND "
                                  "MenuOpt = ?"),
                   {kClerk, 10, 1}),
              data::kRow);
    EXPECT_EQ(app::startProgram(*own, kClerk, QStringLiteral("wpaises")),
              app::StartResult::Refused);
    EXPECT_FALSE(ui::Driver::of(QStringLiteral("wpaises")).open());
    EXPECT_EQ(svc.errors.back(), app::refusedLine(QStringLiteral("wpaises")));
    // ... and gives it back: honoured at the next start.
    grant(*db, kClerk, 10, 1);
    EXPECT_GT(openList(*own), 0);
}

}  // namespace
}  // namespace vuk::apptest

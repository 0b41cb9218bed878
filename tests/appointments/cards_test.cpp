// The health-card screen: its load on demand, 'AGREGAR', the walk and the
// removal guard; welimrhm under lock and the card's number drawn once.

#include <QRegularExpression>

#include "appointments/parts.h"
#include "tests/appointments/fixture.h"

namespace vuk::appointments::test {

namespace {

// Gives the card doctor, 999999, consultations on Sunday and Monday, the two days these tests use:
// from 8.00, 10 minutes apart, 10 numbers.
class CardsTest : public vuk::test::Arranged<DeskTest> {
  protected:
    void arrange() override {
        addConsultation(kCardDoctor, 7, "8.00", 10, 10);
        addConsultation(kCardDoctor, 1, "8.00", 10, 10);
    }
};

// Covers the screen before its first load, with nine numbers given, with all ten given, and on a
// past day.
TEST_F(CardsTest, LoadsOnDemandAndBooksUnderTheCardDoctor) {
    if (!db) GTEST_SKIP();
    for (int i = 1; i <= 9; ++i)
        addReservation(kToday, "8." + QString::number(i * 5), kCardDoctor, i, i, 1);
    // A reservation of the same day for another doctor, which the list must leave out: nine rows
    // are expected below, not ten.
    addReservation(kToday, "9.00", 12, 77, 1, 2, "OTRO MEDICO");
    Registry::instance().intercept("tcsalud", [](Args&) {});
    // Before the first load the doctor is the card doctor already.
    Driver d = Driver::launch("wtrbcsalud");
    // Launching reads nothing, although the day already has cards; the rows come with F5.
    EXPECT_EQ(d.rows(), 0);
    clearLog();
    d.click("Agregar");
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(calls().filter("tcsalud"), QStringList{"tcsalud(27/12/2026|0.00|999999|0|INS)"});
    EXPECT_TRUE(svc.boxes.empty());
    // The load lists the day's cards only; 9 of 10 numbers asks nothing.
    d.key(Key::F5);
    ASSERT_EQ(d.rows(), 9);
    EXPECT_EQ(column(d, "MediCod").filter("999999").size(), 9);
    clearLog();
    d.click("Agregar");
    EXPECT_TRUE(svc.boxes.empty());
    // The tenth of ten numbers. From here on the button has to ask, and answer 7 keeps tcsalud
    // from being called.
    addReservation(kToday, "9.50", kCardDoctor, 10, 10, 1);
    d.key(Key::F5);
    clearLog();
    svc.boxAnswers = {7};
    d.click("Agregar");
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].title, "Trabajar con Carnet de Salud");
    EXPECT_TRUE(calls().filter("tcsalud").isEmpty());
    // Yesterday is refused before any check.
    d.type("Fecha", "26/12/2026");
    clearLog();
    d.click("Agregar");
    EXPECT_EQ(errors(), QStringList{u(kPastDay)});
    // No call of pvalmedico means that the day is looked at before the doctor.
    EXPECT_TRUE(calls().filter("pvalmedico").isEmpty());
}

// The four rows pair card number and ticket as 5 and 0, 5 and 7, 0 and 7, 0 and 0. Removal is
// refused only where both are set, so UNO and TRES go through and DOS is guarded.
TEST_F(CardsTest, TheWalkAndTheGuardActRowByRow) {
    if (!db) GTEST_SKIP();
    addReservation(kToday, "8.00", kCardDoctor, 1, 1, 1, "UNO", 5, 0);
    addReservation(kToday, "8.10", kCardDoctor, 2, 2, 1, "DOS", 5, 7);
    addReservation(kToday, "8.20", kCardDoctor, 3, 3, 1, "TRES", 0, 7);
    addReservation(kToday, "8.30", kCardDoctor, 4, 4, 1, "CUATRO");
    for (const char* p : {"tcsalud", "wvercsalud", "remicsalud", "welimrhm"})
        Registry::instance().intercept(p, [](Args&) {});
    Driver d = Driver::launch("wtrbcsalud");
    d.key(Key::F5);
    ASSERT_EQ(d.rows(), 4);
    d.option(0, '6').option(1, '6').option(2, '6').option(3, 'x');
    clearLog();
    d.click("Confirmar");
    EXPECT_EQ(errors(), QStringList{u(kGuarded)});
    // TRES comes after the refused DOS, so a refusal skips its own row and does not end the walk.
    EXPECT_EQ(calls().filter("welimrhm"), (QStringList{"welimrhm(27/12/2026|8.00|999999|1|UNO)",
                                                       "welimrhm(27/12/2026|8.20|999999|3|TRES)"}));
    d.option(0, '1').option(1, '2').option(2, '4').option(3, '5');
    clearLog();
    d.click("Confirmar");
    // The filter keeps three programs only, so for code 5 this shows no more than that it calls
    // none of them.
    EXPECT_EQ(calls().filter(QRegularExpression("^(tcsalud|wvercsalud|remicsalud)")),
              (QStringList{"tcsalud(27/12/2026|8.00|999999|1|UPD)",
                           "wvercsalud(27/12/2026|8.10|999999|2)",
                           "remicsalud(27/12/2026|8.20|999999|3)"}));
    EXPECT_EQ(errors(), QStringList());
    // A reservation gone meanwhile passes the guard.
    exec("DELETE FROM REHOME WHERE ReHMCedula = 2");
    // The screen was last loaded with number 5 and ticket 7 on this row. That the removal is now
    // called shows that the guard reads the table again and does not rely on the listed values.
    d.row(1);
    clearLog();
    d.click("Eliminar");
    EXPECT_EQ(calls().filter("welimrhm").size(), 1);
    // The menu command in any case; F7 the labels; Elegir the search.
    Registry::instance().intercept("wcsaleti", [](Args&) {});
    // Stands in for the search and hands Monday back through its first argument, which the screen
    // has to take over as its date.
    Registry::instance().intercept("wrehmbuscar", [](Args& a) { a[0] = Value(kMonday); });
    clearLog();
    EXPECT_TRUE(d.menu("CARNET SALUD"));
    d.key(Key::F7);
    d.click("Elegir");
    // One call from each of the three actions: the menu, F7 and Elegir.
    EXPECT_EQ(calls().filter(QRegularExpression("^(remicsalud|wcsaleti|wrehmbuscar)")).size(), 3);
    EXPECT_EQ(d.shown("Fecha"), "28/12/2026");
    // All the reservations here are for today, so three rows under Monday's date show that a new
    // date does not load by itself. They are the four without the deleted cédula 2.
    EXPECT_EQ(d.rows(), 3);
}

// Calls changeCard directly, first to remove the card, then to move it to doctor 12 under cédula
// 2, last to move it to doctor 13, who has no consultation.
TEST_F(CardsTest, ChangesAreRefusedUnderLockOnceTheTicketIsSet) {
    if (!db) GTEST_SKIP();
    addDoctor(12, "GOMEZ ANA");
    addConsultation(12, 1, "9.00", 15, 10);
    addReservation(kMonday, "8.00", kCardDoctor, 1, 1, 1, "UNO", 5, 0);
    // A second connection plays the other desk: the ticket is set there, after the card was
    // entered here with ticket 0.
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    {
        auto& st = other->prepare("ticket", "UPDATE REHOME SET ReHMTikNum = 9");
        ASSERT_EQ(st.execute(), 0);
    }
    Value day(kMonday), hour(*Num::parse(u"8.00", 2)), doctor(kCardDoctor), ced(1),
        names(Text(33, QStringLiteral("UNO")));
    // The arguments say nothing of the ticket, so the refusal can only come from reading the row
    // as it stands now.
    EXPECT_FALSE(changeCard(day, hour, doctor, ced, names, true, 0, {}, 0));
    EXPECT_EQ(errors(), QStringList{u(kGuarded)});
    exec("UPDATE REHOME SET ReHMTikNum = 0");
    // Another doctor: his next place, as his appointment, keeping the number.
    clearLog();
    ASSERT_TRUE(changeCard(day, hour, doctor, ced, names, false, 2, "dos", 12));
    // Each query looks under doctor 12, so finding a value at all also proves the move. Place 1 is
    // the first of his day, and the card number 5 goes along.
    for (const auto& [column, value] : {std::pair{"ReHMEstado", "2"},
                                        {"ReHMLugar", "1"},
                                        {"REHMNumero", "5"},
                                        {"ReHMApell", "DOS"}})
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM REHOME WHERE MediCod = 12").arg(column)),
                  value);
    // Hour and cédula are written back, so the caller holds the key of the moved row: 9.00 is
    // doctor 12's first hour, no longer the card's 8.00.
    EXPECT_EQ(hour.num().rounded(2).toString(), "9.00");
    EXPECT_EQ(ced.toInt(), 2);
    // A doctor without a consultation that day is refused.
    clearLog();
    EXPECT_FALSE(changeCard(day, hour, doctor, ced, names, false, 2, {}, 13));
    // The row moved before is still the only one: the refused change neither adds nor removes any.
    EXPECT_EQ(count(), 1);
}

// The desks take turns here: the first card is issued on one connection and again on the other,
// then a second card follows. The repeat must keep number 1 and use none up, so the second card
// gets 2.
TEST_F(CardsTest, TwoDesksIssuingOneCardGiveOneNumber) {
    if (!db) GTEST_SKIP();
    addReservation(kMonday, "8.00", kCardDoctor, 1, 1, 1, "UNO");
    addReservation(kMonday, "8.10", kCardDoctor, 2, 2, 1, "DOS");
    // Answers in place of wmedio by filling its third argument, so that remicsalud can go on
    // without a dialog.
    Registry::instance().intercept("wmedio",
                                   [](Args& a) { a[2] = Value(Text(3, QStringLiteral("SCR"))); });
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    Value day(kMonday), hour(*Num::parse(u"8.00", 2)), doctor(kCardDoctor), ced(1);
    call("remicsalud", {day, hour, doctor, ced});
    // Programs work on the context's connection, so changing it moves the next calls to the other
    // desk.
    Context::instance().setDb(other.get());
    call("remicsalud", {day, hour, doctor, ced});
    Value hour2(*Num::parse(u"8.10", 2)), ced2(2);
    call("remicsalud", {day, hour2, doctor, ced2});
    // Put back before the context could be left pointing at a connection that is destroyed when
    // the test ends.
    Context::instance().setDb(db.get());
    EXPECT_EQ(scalar("SELECT REHMNumero FROM REHOME WHERE ReHMCedula = 1"), "1");
    EXPECT_EQ(scalar("SELECT REHMNumero FROM REHOME WHERE ReHMCedula = 2"), "2");
}

}  // namespace

}  // namespace vuk::appointments::test

namespace vuk::appointments::test {
namespace {

// The card starts with number 5 and ticket 0, which the guard would let go. Entering ticket 4321
// through tcsalud is what makes the later removal fail.
TEST_F(CardsTest, TheTicketEnteredOnTheCardProtectsIt) {
    if (!db) GTEST_SKIP();
    addReservation(kMonday, "8.00", kCardDoctor, 1, 1, 1, "UNO", 5, 0);
    host.script("tcsalud", [](Driver& d) {
        EXPECT_FALSE(d.field("ReHMTikNum").readOnly);
        d.type("ReHMTikNum", "4321").tab();
        d.key(Key::AltC);
        d.close();
    });
    Value day(kMonday), hour(*Num::parse(u"8.00", 2)), doctor(kCardDoctor), ced(1);
    call("tcsalud", {day, hour, doctor, ced, "UPD"});
    EXPECT_EQ(scalar("SELECT ReHMTikNum FROM REHOME"), "4321");
    // Replaced so that a removal getting past the guard would show up in the log.
    Registry::instance().intercept("welimrhm", [](Args&) {});
    Driver d = Driver::launch("wtrbcsalud");
    d.type("Fecha", "28/12/2026");
    // The date alone does not fill the grid; the row to be removed is there only after F5.
    d.key(Key::F5);
    ASSERT_EQ(d.rows(), 1);
    clearLog();
    d.click("Eliminar");
    EXPECT_EQ(errors(), QStringList{u(kGuarded)});
    EXPECT_TRUE(calls().filter("welimrhm").isEmpty());
}

}  // namespace
}  // namespace vuk::appointments::test

// Booking through trehome and tcsalud: the place and hour drawn at saving,
// the day and doctor checked again, the quota asked when another desk took
// the last number, a taken key refused.

#include "appointments/parts.h"
#include "tests/appointments/fixture.h"

namespace vuk::appointments::test {

namespace {

// Books through the real programs and compares the rows left in REHOME. Doctor 12 sees patients on
// Mondays from 9.00, 15 minutes apart, 10 numbers, so place n falls at 9.00 plus (n - 1) times 15
// minutes.
class BookingTest : public vuk::test::Arranged<DeskTest> {
  protected:
    void arrange() override {
        addDoctor(12, "GOMEZ ANA");
        addConsultation(12, 1, "9.00", 15, 10);
    }
    // The patient typed and the record confirmed.
    void scriptBooking(const QString& program, const QString& cedula, const QString& surnames) {
        // The script runs later, when the program opens its screen, so the lambda holds its own
        // copies of both strings.
        host.script(program, [cedula, surnames](Driver& d) {
            d.type("ReHMCedula", cedula).tab();
            // With empty surnames the field is left untouched instead of being overwritten with
            // nothing.
            if (!surnames.isEmpty()) d.type("ReHMApell", surnames).tab();
            d.key(Key::AltC);
            d.close();
        });
    }
    // Hour and cédula go in as zero: the cédula comes from the script and the hour is drawn at
    // saving. The arguments are named variables because the program can write back into them, as
    // the last-number test checks for the hour.
    void book(int cedula, const QString& surnames = "ACOSTA") {
        scriptBooking("trehome", QString::number(cedula), surnames);
        Value day(kMonday), hour(Num::fromRaw(0, 2)), doctor(12), ced(0);
        Value speciality(Text(30)), code(Text(1)), value(Num::fromRaw(0, 2)), numbers(0);
        call("trehome", {day, hour, doctor, ced, speciality, code, value, numbers, "INS"});
    }
    // One string per reservation, such as "1 9.00 111 2 ACOSTA": place, hour, cédula, status,
    // surnames. Sorting by doctor and place makes the list independent of the order of insertion.
    QStringList places() {
        QStringList out;
        auto& st = db->prepare("places",
                               "SELECT ReHMLugar, ReHMHrsRes, ReHMCedula, ReHMEstado, ReHMApell "
                               "FROM REHOME ORDER BY MediCod, ReHMLugar");
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QStringList{st.str(0), st.value(1).num().rounded(2).toString(), st.str(2),
                               st.str(3), st.str(4)}
                       .join(' ');
        // Closed before returning, so that the read does not stay open while a test goes on to
        // book.
        st.close();
        return out;
    }
};

// Place 1 gets 9.00 and place 2 gets 9.15. The surnames are typed in small letters and stored in
// capitals.
TEST_F(BookingTest, PlacesFollowTheConsultationFromItsFirstHour) {
    if (!db) GTEST_SKIP();
    book(111, "acosta");
    book(222, "silva");
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(places(), (QStringList{"1 9.00 111 2 ACOSTA", "2 9.15 222 2 SILVA"}));
    // The same patient again takes the next place, not his first hour.
    book(111);
    EXPECT_EQ(places().size(), 3);
}

// With 0 minutes per number each place falls at 9.00. Patients 111 and 222 can both have that
// hour, but a second booking of 111 would repeat day, hour, doctor and cédula, and is refused.
TEST_F(BookingTest, OnePatientAtOneHourOfADoctorIsBookedOnce) {
    if (!db) GTEST_SKIP();
    // Every number at the first hour: patients share it, one patient once.
    exec("UPDATE MEDCONS SET MCoMinutos = 0");
    book(111);
    book(222);
    EXPECT_EQ(errors(), QStringList());
    size_t afterConfirm = 0;
    host.script("trehome", [&](Driver& d) {
        d.type("ReHMCedula", "111").tab();
        d.key(Key::AltC);
        // Counted between confirming and closing: one error here and one in the final list mean
        // that the refusal comes from the confirmation and that closing adds none.
        afterConfirm = svc.errors.size();
        d.close();
    });
    Value day(kMonday), hour(Num::fromRaw(0, 2)), doctor(12), ced(0);
    Value speciality(Text(30)), code(Text(1)), value(Num::fromRaw(0, 2)), numbers(0);
    call("trehome", {day, hour, doctor, ced, speciality, code, value, numbers, "INS"});
    EXPECT_EQ(afterConfirm, 1u);
    EXPECT_EQ(errors(), QStringList{u(kTaken)});
    EXPECT_EQ(places(), (QStringList{"1 9.00 111 2 ACOSTA", "2 9.00 222 2 ACOSTA"}));
}

// The check passes for Monday, then the day moves on to Tuesday, where doctor 12 has no
// consultation. The passed check must not carry over to the new day.
TEST_F(BookingTest, AnotherDaysCheckNeverBooks) {
    if (!db) GTEST_SKIP();
    Registry::instance().intercept("trehome", [](Args&) {});
    Driver d = Driver::launch("wtrbrehme");
    d.type("Fecha", "28/12/2026");
    d.type("Dmedico", "12");
    d.focusGrid();
    ASSERT_EQ(errors(), QStringList());
    d.click("Siguiente");
    // With the real trehome back in place, a booking that slipped through would write a row, which
    // gives the count of 0 below its meaning.
    Registry::instance().clearIntercepts();
    scriptBooking("trehome", "111", "ACOSTA");
    clearLog();
    d.click("Agregar");
    EXPECT_EQ(errors(), QStringList{u(kNoConsultation)});
    EXPECT_EQ(count(), 0);
    // A past day handed in is refused as well.
    clearLog();
    // Calls the booking program directly, without the list screen, so the refusal has to come from
    // tcsalud's own check of the day.
    Value day(kToday.addDays(-1)), hour(Num::fromRaw(0, 2)), doctor(12), ced(0);
    call("tcsalud", {day, hour, doctor, ced, "INS"});
    EXPECT_EQ(errors(), QStringList{u(kPastDay)});
}

// Nine bookings fill 9.00 to 11.00. The tenth number, 11.15, goes to patient 999 while the screen
// is open, so the quota is already used up when 555 is confirmed.
TEST_F(BookingTest, TheLastNumberTakenMeanwhileIsAskedAndNoWritesNothing) {
    if (!db) GTEST_SKIP();
    for (int i = 1; i <= 9; ++i) book(100 + i);
    ASSERT_EQ(places().size(), 9);
    // Another desk takes the tenth number while this one is open.
    for (int answer : {7, 6}) {
        host.script("trehome", [this](Driver& d) {
            addReservation(kMonday, "11.15", 12, 999, 10, 2);
            d.type("ReHMCedula", "555").tab();
            d.key(Key::AltC);
            d.close();
        });
        svc.boxAnswers = {answer};
        // Emptied on each round, so that boxes[0] is this round's question and not the one before.
        svc.boxes.clear();
        Value day(kMonday), hour(Num::fromRaw(0, 2)), doctor(12), ced(0);
        Value speciality(Text(30)), code(Text(1)), value(Num::fromRaw(0, 2)), numbers(0);
        call("trehome", {day, hour, doctor, ced, speciality, code, value, numbers, "INS"});
        ASSERT_FALSE(svc.boxes.empty()) << answer;
        EXPECT_EQ(svc.boxes[0].text, u(kQuota));
        EXPECT_EQ(count("ReHMCedula = 555"), answer == 6 ? 1 : 0);
        if (answer == 6) {
            // Place 11 falls ten steps of 15 minutes after 9.00, at 11.30. No surnames were typed,
            // so the joined string ends in a space, which trimmed() removes.
            EXPECT_EQ(places().last().trimmed(), "11 11.30 555 2");
            // The caller's variable went in as zero and comes back with the hour that was drawn.
            EXPECT_EQ(hour.num().rounded(2).toString(), "11.30");
        }
        // Gives the tenth number back, so that the next round can take it again.
        exec("DELETE FROM REHOME WHERE ReHMCedula = 999");
    }
}

}  // namespace

}  // namespace vuk::appointments::test

namespace vuk::appointments::test {
namespace {

// Covers the doctor's own record, tmedico, where the consultations that the booking tests insert
// directly are entered by hand.
class DoctorRecordTest : public DeskTest {};

// Doctor 12 does not exist at first, so the same call that later opens his record enters him here,
// together with his Monday consultation. A reservation then has to keep him from being deleted.
TEST_F(DoctorRecordTest, TheDoctorsConsultationsAreEnteredOnHisRecord) {
    if (!db) GTEST_SKIP();
    host.script("tmedico", [](Driver& d) {
        d.type("MediNom", "gomez ana").tab();
        d.type("MediEspCod", "p").tab();
        d.type("MediEsp", "pediatria").tab();
        d.type("MCoDia", "1").tab();
        d.type("MCoHora", "9.00").tab();
        d.type("MCoMinutos", "15").tab();
        d.type("MCoNumeros", "10").tab();
        d.type("MCoValor", "650").tab();
        d.key(Key::AltC);
        d.close();
        d.close();
    });
    Value code(12);
    call("tmedico", {code});
    EXPECT_EQ(errors(), QStringList());
    // Typed in small letters and read back in capitals, so the conversion is checked on the stored
    // value.
    EXPECT_EQ(scalar("SELECT MediEsp FROM MEDICO WHERE MediCod = 12"), "PEDIATRIA");
    EXPECT_EQ(scalar("SELECT MCoNumeros FROM MEDCONS WHERE MediCod = 12 AND MCoDia = 1"), "10");
    // A doctor with reservations stays.
    addReservation(kMonday, "9.00", 12, 111, 1, 2);
    // Replaces the entry script for the next call of tmedico.
    host.script("tmedico", [](Driver& d) {
        d.click("Eliminar");
        d.close();
    });
    // Set again so that the second call does not depend on what the first one left in the
    // variable.
    code = Value(12);
    call("tmedico", {code});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MEDICO WHERE MediCod = 12"), "1");
}

}  // namespace
}  // namespace vuk::appointments::test

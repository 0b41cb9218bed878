// The appointment book: the doctor check as the doctor field's validation,
// 'AGREGAR', the walk and the day steps.

#include "appointments/parts.h"
#include "tests/appointments/fixture.h"

namespace vuk::appointments::test {

namespace {

// Drives the wtrbrehme screen through a Driver and reads the outcome from the error list, the
// message boxes and the log of called programs. The rows a test needs go into the tables before
// the screen is launched.
class BookTest : public DeskTest {
  protected:
    // The doctor typed and the field left towards the grid.
    static void checkDoctor(Driver& d, const QString& code) {
        // Typing alone does not run the check: it is the field's validation, so the focus has to
        // move on to the grid.
        d.type("Dmedico", code);
        d.focusGrid();
    }
};

// Each doctor breaks a different rule: 77 has no row, 13 has a consultation worth 0.00, 14 has one
// with 0 numbers. Doctor 12 passes, and his one reservation for Monday then fills the grid.
TEST_F(BookTest, TheDoctorCheckDecidesByItsFirstFailingRule) {
    if (!db) GTEST_SKIP();
    addDoctor(12, "GOMEZ ANA");
    addConsultation(12, 1, "9.00", 15, 10);
    addDoctor(13, "SIN VALOR");
    addConsultation(13, 1, "9.00", 15, 10, "0.00");
    addDoctor(14, "SIN NUMEROS");
    addConsultation(14, 1, "9.00", 15, 0);
    addReservation(kMonday, "9.00", 12, 111, 1, 2, "ACOSTA");
    const struct {
        const char* code;
        const char* error;
        int rows;
    } cases[] = {
        {"77", kCheckDoctor, 0}, {"13", kNoConsultation, 0}, {"14", kNoNumbers, 0}, {"12", "", 1}};
    for (const auto& c : cases) {
        Driver d = Driver::launch("wtrbrehme");
        d.type("Fecha", "28/12/2026");
        // Cleared after the date is typed, so that what is logged from here on comes from the
        // doctor check alone.
        clearLog();
        checkDoctor(d, c.code);
        EXPECT_EQ(errors(), c.error[0] ? QStringList{u(c.error)} : QStringList()) << c.code;
        EXPECT_EQ(d.rows(), c.rows) << c.code;
        closeAllScreens();
    }
    // Code 0 keeps the focus, without a word.
    Driver d = Driver::launch("wtrbrehme");
    clearLog();
    // The empty pvalmedico log shows that code 0 is stopped before the validating program is
    // called, not refused by it.
    checkDoctor(d, "0");
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(d.screen().underCursor(), "Dmedico");
    EXPECT_TRUE(calls().filter("pvalmedico").isEmpty());
}

// Consultations exist for weekdays 1 and 7, Monday and Sunday, with 10 numbers each. Today holds 9
// reservations and books unasked; Monday holds 10 and asks first, where answer 6 books and 7 does
// not.
TEST_F(BookTest, AgregarChecksTheDayAndAsksBeforeThePassedQuota) {
    if (!db) GTEST_SKIP();
    addDoctor(12, "GOMEZ ANA");
    addConsultation(12, 1, "9.00", 15, 10);
    addConsultation(12, 7, "9.00", 15, 10);
    Registry::instance().intercept("trehome", [](Args&) {});
    const Date yesterday = kToday.addDays(-1);
    // Yesterday is full and, being a Saturday, has no consultation either, yet the past day is the
    // one error expected from the button.
    for (int i = 1; i <= 10; ++i)
        addReservation(yesterday.addDays(-7 * 0), QString::number(8 + i) + ".00", 12, i, i, 2);
    for (int i = 1; i <= 9; ++i)
        addReservation(kToday, QString::number(8 + i) + ".00", 12, i, i, 2);
    for (int i = 1; i <= 10; ++i)
        addReservation(kMonday, QString::number(8 + i) + ".00", 12, i, i, 2);
    // No check passed yet.
    {
        Driver d = Driver::launch("wtrbrehme");
        clearLog();
        d.click("Agregar");
        EXPECT_EQ(errors(), QStringList{u(kCheckDoctor)});
        closeAllScreens();
    }
    const struct {
        const char* day;
        const char* error;
        bool asked;
        int answer;
        bool booked;
    } cases[] = {{"26/12/2026", kPastDay, false, 6, false},
                 {"27/12/2026", "", false, 6, true},
                 {"28/12/2026", "", true, 7, false},
                 {"28/12/2026", "", true, 6, true}};
    for (const auto& c : cases) {
        Driver d = Driver::launch("wtrbrehme");
        d.type("Fecha", c.day);
        checkDoctor(d, "12");
        clearLog();
        svc.boxAnswers = {c.answer};
        d.click("Agregar");
        EXPECT_EQ(errors(), c.error[0] ? QStringList{u(c.error)} : QStringList()) << c.day;
        // Asserted, not just expected, because boxes[0] is read next and must exist.
        ASSERT_EQ(svc.boxes.size(), c.asked ? 1u : 0u) << c.day;
        if (c.asked) {
            EXPECT_EQ(svc.boxes[0].text, u(kQuota));
            EXPECT_EQ(svc.boxes[0].style, 292);
            EXPECT_EQ(svc.boxes[0].title, "Trabajar con Reserva de Horas");
        }
        EXPECT_EQ(calls().filter("trehome").size(), c.booked ? 1 : 0) << c.day;
        // The cases that ask nothing leave their answer unused; it must not reach a later
        // question.
        svc.boxAnswers.clear();
        closeAllScreens();
    }
}

// Four rows take the codes 1, 2, 6 and x. The first three each call their own program with the key
// of their row, and x calls nothing.
TEST_F(BookTest, TheWalkActsOnItsCodesAndTheDaysStepAcrossYearAndLeapDay) {
    if (!db) GTEST_SKIP();
    addDoctor(12, "GOMEZ ANA");
    addConsultation(12, 1, "9.00", 15, 10);
    for (int i = 1; i <= 4; ++i)
        addReservation(kMonday, "9." + QString::number(10 + i), 12, i, i, 2);
    for (const char* p : {"trehome", "wverrehm", "pelimhrm", "pemreshmedico"})
        Registry::instance().intercept(p, [](Args&) {});
    Driver d = Driver::launch("wtrbrehme");
    d.type("Fecha", "28/12/2026");
    checkDoctor(d, "12");
    ASSERT_EQ(d.rows(), 4);
    d.option(0, '1').option(1, '2').option(2, '6').option(3, 'x');
    clearLog();
    svc.boxAnswers = {6};
    d.click("Confirmar");
    // The whole log is compared, so the order counts too: the rows from top to bottom, then a
    // single reload through prehmcarga after the last one.
    EXPECT_EQ(calls(),
              (QStringList{"trehome(28/12/2026|9.11|12|1|CLINICA|C|500.00|10|UPD)",
                           "wverrehm(28/12/2026|9.12|12|2)", "pelimhrm(28/12/2026|9.13|12|3)",
                           "prehmcarga(28/12/2026|2|12|12||4)"}));
    EXPECT_EQ(errors(), QStringList());
    // One step back from 1 January must change the year, and one step on from 28 February 2028
    // must find the 29th.
    for (const auto& [from, how, to] : {std::tuple{"01/01/2027", "Anterior", "31/12/2026"},
                                        std::tuple{"28/02/2028", "Siguiente", "29/02/2028"}}) {
        d.type("Fecha", from);
        d.click(how);
        EXPECT_EQ(d.shown("Fecha"), to);
    }
    // Elegir answers only in the doctor field.
    clearLog();
    d.focus("Fecha");
    d.key(Key::F4);
    EXPECT_EQ(errors(), QStringList{u("Solo se permite elegir el médico")});
}

}  // namespace

}  // namespace vuk::appointments::test

// The record screens of the appointment desk where the clerk's hands are:
// a doctor's appointment and a health card booked in their real windows,
// and a doctor entered with his weekly consultations, typed with QTest.

#include "appointments/parts.h"
#include "tests/appointments/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::appointments::test {
namespace {

using vuk::test::View;

class RecordViews : public vuk::test::Arranged<DeskTest> {
  protected:
    // Qt needs its application object before the first widget is built, and the constructor runs
    // ahead of arrange and the test body.
    RecordViews() { vuk::test::widgetApp(); }
    void arrange() override {
        // Doctor 12 attends on Mondays from 9.00, a number each 15 minutes; the card doctor from
        // 8.00, each 10. The hours expected in the tests follow from these rows.
        addDoctor(12, "GOMEZ ANA");
        addConsultation(12, 1, "9.00", 15, 10);
        addConsultation(kCardDoctor, 1, "8.00", 10, 10);
        // The patients the clinic knows by their cédula.
        Registry::instance().intercept("pgetnopa", [](Args& a) {
            // Other cédulas leave the name argument as the caller passed it, so 222 has no
            // surnames proposed.
            if (a[0].toInt() == 111) a[1] = Value(Text(30, u"ACOSTA LUIS"));
        });
    }
    // The booking screen opened as the desk opens it, for a new
    // reservation of the day; `hands` types into its window.
    void book(const char* program, const Date& day, int doctor, std::function<void(View&)> hands) {
        // The script must be registered before the program is called, as it acts on the screen
        // that call opens. `hands` is captured by value so that the stored script owns its copy;
        // what the tests capture by reference lives until book returns.
        host.script(QString::fromLatin1(program), [hands](Driver& d) {
            View view = View::of(d.ptr());
            hands(view);
            d.close();
        });
        // A new reservation starts with hour 0 and cédula 0. The program draws the hour and hands
        // it back through this argument.
        Value dayV(day), hour(Num::fromRaw(0, 2)), doctorV(doctor), ced(0);
        // The doctor's screen takes four arguments more than the card's, between the cédula and
        // the mode.
        if (QLatin1String(program) == QLatin1String("trehome")) {
            Value speciality(Text(30)), code(Text(1)), value(Num::fromRaw(0, 2)), numbers(0);
            call(program, {dayV, hour, doctorV, ced, speciality, code, value, numbers, "INS"});
        } else {
            call(program, {dayV, hour, doctorV, ced, "INS"});
        }
        // Kept past the call so that a test can check the hour drawn; each booking overwrites the
        // last.
        booked = hour;
    }
    // Place, hour, cédula, status, surnames and ticket of each reservation.
    QStringList stored() {
        // Reads the whole table, whatever the day, by doctor and then place. A row reads like "1
        // 9.00 111 2 ACOSTA LUIS 0": status 2 marks a doctor's appointment, 1 a health card, and
        // the ticket is 0 when none was typed.
        auto& st = db->prepare("stored",
                               "SELECT ReHMLugar, ReHMHrsRes, ReHMCedula, ReHMEstado, ReHMApell, "
                               "ReHMTikNum FROM REHOME ORDER BY MediCod, ReHMLugar");
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QStringList{st.str(0), st.num(1, 2).toString(), st.str(2),
                               st.str(3), st.str(4).trimmed(),     st.str(5)}
                       .join(' ');
        st.close();
        return out;
    }
    Value booked;
};

// The cases build on each other in one table: the second expects the first one's row as well as
// its own, so their order matters.
TEST_F(RecordViews, AnAppointmentTakesTheCedulaTheProposedSurnamesAndItsPlace) {
    if (!db) GTEST_SKIP();
    struct Case {
        const char* name;
        const char* cedula;
        const char* surnames;  // typed over what is proposed; null: kept
        const char* proposed;
        const char* message;
        QStringList rows;
    };
    const Case cases[] = {
        {"a known patient keeps the proposed surnames",
         "111",
         nullptr,
         "ACOSTA LUIS",
         "",
         {"1 9.00 111 2 ACOSTA LUIS 0"}},
        {"another typed in small letters, the next place",
         "222",
         "silva rosa",
         "",
         "",
         {"1 9.00 111 2 ACOSTA LUIS 0", "2 9.15 222 2 SILVA ROSA 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        book("trehome", kMonday, 12, [&c](View& v) {
            EXPECT_EQ(v.text("ReHMFecRes"), "28/12/2026");
            EXPECT_EQ(v.text("MediCod"), "12");
            // A field can be typed into only when it is enabled and not read-only, so either state
            // is enough to pass.
            EXPECT_FALSE(v.editor("ReHMTikNum")->isEnabled() && !v.line("ReHMTikNum")->isReadOnly())
                << "no ticket for a doctor";
            v.fill("ReHMCedula", c.cedula);
            EXPECT_EQ(v.text("ReHMApell").trimmed(), c.proposed);
            // A null leaves the proposal untouched, which shows that it is stored as if typed.
            // Otherwise the capitals are checked in the field, before confirming stores them.
            if (c.surnames) {
                v.fill("ReHMApell", c.surnames);
                EXPECT_EQ(v.text("ReHMApell").trimmed(), QString(c.surnames).toUpper());
            }
            v.press("Confirmar");
        });
        EXPECT_EQ(errors().join("|"), c.message);
        EXPECT_EQ(stored(), c.rows);
    }
    // This is the second booking's hour: place 2 is one step of 15 minutes after 9.00.
    EXPECT_EQ(booked.num().rounded(2).toString(), "9.15") << "the hour drawn goes back";
}

TEST_F(RecordViews, APatientTwiceAtOneHourIsRefusedOnConfirming) {
    if (!db) GTEST_SKIP();
    // Every number at the first hour.
    exec("UPDATE MEDCONS SET MCoMinutos = 0 WHERE MediCod = 12");
    // With 0 minutes a number, the place after this one also falls at 9.00, so the same cédula
    // meets itself there. At the usual 15 minutes it would get 9.15 and nothing would clash.
    addReservation(kMonday, "9.00", 12, 111, 1, kStatusDoctor, "ACOSTA LUIS");
    book("trehome", kMonday, 12, [this](View& v) {
        v.fill("ReHMCedula", "111");
        v.press("Confirmar");
        EXPECT_EQ(errors(), QStringList{u(kTaken)});
    });
    // The refused booking leaves the earlier row alone and adds none.
    EXPECT_EQ(stored(), QStringList{"1 9.00 111 2 ACOSTA LUIS 0"});
}

TEST_F(RecordViews, AHealthCardTakesItsTicket) {
    if (!db) GTEST_SKIP();
    // Cédula 333 has no name proposed, so the surnames are typed. As the day's first card it takes
    // place 1 at 8.00, is stored with status 1, and keeps the ticket typed.
    book("tcsalud", kMonday, kCardDoctor, [](View& v) {
        EXPECT_EQ(v.text("MediCod"), "999999");
        v.fill("ReHMCedula", "333");
        v.fill("ReHMApell", "perez juan");
        v.fill("ReHMTikNum", "4567");
        v.press("Confirmar");
    });
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(stored(), QStringList{"1 8.00 333 1 PEREZ JUAN 4567"});
}

TEST_F(RecordViews, APastDayOpensNoWindow) {
    if (!db) GTEST_SKIP();
    // Stays false if the script never runs, and also if it runs while the screen has no visible
    // window, so both ways of refusing the day pass.
    bool opened = false;
    book("tcsalud", kToday.addDays(-1), kCardDoctor,
         [&opened](View& v) { opened = v.window() && v.window()->isVisible(); });
    EXPECT_EQ(errors(), QStringList{u(kPastDay)});
    EXPECT_FALSE(opened);
    EXPECT_EQ(count(), 0);
}

TEST_F(RecordViews, ADoctorIsTypedWithHisConsultations) {
    if (!db) GTEST_SKIP();
    // The doctor's own data is confirmed first, and the consultations are typed after it in the
    // same window. Names and codes typed in small letters turn to capitals.
    host.script("tmedico", [this](Driver& d) {
        View view = View::of(d.ptr());
        // Opened on the new doctor's code.
        EXPECT_EQ(view.text("MediCod"), "15");
        view.fill("MediNom", "rios marta");
        EXPECT_EQ(view.text("MediNom").trimmed(), "RIOS MARTA");
        view.fill("MediEspCod", "p");
        view.fill("MediEsp", "pediatria");
        view.press("Confirmar");
        EXPECT_EQ(errors(), QStringList());
        // The consultations: a weekday out of the week is refused where typed.
        view.fill("MCoDia", "8");
        EXPECT_EQ(errors(), QStringList{u("El día debe ser de 1 (Lunes) a 7 (Domingo)")});
        // The refusal keeps the cursor in the weekday, so a valid day can be typed straight over
        // it.
        EXPECT_EQ(view.focused(), view.editor("MCoDia"));
        // Drops the expected refusal, so the empty list checked after the loop speaks for the two
        // valid consultations alone.
        clearLog();
        struct Day {
            const char* day;
            const char* first;
            const char* minutes;
            const char* numbers;
            const char* value;
        };
        // Hours and values are typed short on purpose: "9" must be stored as 9.00, "650" as 650.00
        // and "1200.5" as 1200.50.
        for (const Day& c :
             {Day{"2", "14.30", "20", "8", "650"}, Day{"4", "9", "15", "12", "1200.5"}}) {
            view.fill("MCoDia", c.day);
            view.fill("MCoHora", c.first);
            view.fill("MCoMinutos", c.minutes);
            view.fill("MCoNumeros", c.numbers);
            view.fill("MCoValor", c.value);
            view.press("Confirmar");
        }
        EXPECT_EQ(errors(), QStringList());
        d.close();
        d.close();
    });
    // Neither arrange nor this test adds doctor 15, so the screen opens to enter him rather than
    // to edit a stored one.
    Value code(15);
    call("tmedico", {code});
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(rows("SELECT MediNom, MediEspCod, MediEsp FROM MEDICO WHERE MediCod = 15"),
              QStringList{"RIOS MARTA|P|PEDIATRIA"});
    QStringList days;
    auto& st = db->prepare("days",
                           "SELECT MCoDia, MCoHora, MCoMinutos, MCoNumeros, MCoValor FROM MEDCONS "
                           "WHERE MediCod = 15 ORDER BY MCoDia");
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        days << QStringList{st.str(0), st.num(1, 2).toString(), st.str(2), st.str(3),
                            st.num(4, 2).toString()}
                    .join(' ');
    st.close();
    EXPECT_EQ(days, (QStringList{"2 14.30 20 8 650.00", "4 9.00 15 12 1200.50"}));
}

TEST_F(RecordViews, AStoredAppointmentEditsItsSurnamesOnly) {
    if (!db) GTEST_SKIP();
    addReservation(kMonday, "9.00", 12, 111, 1, kStatusDoctor, "ACOSTA");
    // The cédula and the place are read first to show that the screen found the stored reservation
    // from the day, hour, doctor and cédula passed below.
    host.script("trehome", [](Driver& d) {
        View view = View::of(d.ptr());
        EXPECT_EQ(view.text("ReHMCedula"), "111");
        EXPECT_EQ(view.text("ReHMLugar"), "1");
        // The cédula is not typed into: a click leaves the cursor where it was.
        view.click("ReHMCedula");
        // Focus already rests on the surnames when the screen opens, and the click must not move
        // it.
        EXPECT_EQ(view.focused(), view.editor("ReHMApell"));
        view.fill("ReHMApell", "acosta luis");
        view.press("Confirmar");
        d.close();
    });
    Value day(kMonday), hour(*Num::parse(QStringLiteral("9.00"), 2)), doctor(12), ced(111);
    Value speciality(Text(30)), code(Text(1)), value(Num::fromRaw(0, 2)), numbers(0);
    call("trehome", {day, hour, doctor, ced, speciality, code, value, numbers, "UPD"});
    EXPECT_EQ(errors(), QStringList());
    // Place, hour, cédula, status and ticket are as they were stored; the surnames alone differ.
    EXPECT_EQ(stored(), QStringList{"1 9.00 111 2 ACOSTA LUIS 0"});
}

}  // namespace
}  // namespace vuk::appointments::test

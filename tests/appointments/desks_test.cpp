// Two desks booking the last number of a doctor's day at the same moment,
// each on its own connection: the place is never given twice. On
// PostgreSQL both bookings are open together and the desk that saves second
// is asked the quota question; SQLite holds the file for the desk whose
// booking is open, so the other desk is told so as it opens and writes
// nothing.

#include "appointments/parts.h"
#include "tests/appointments/fixture.h"

namespace vuk::appointments::test {

namespace {

class DesksTest : public DeskTest {
  protected:
    void SetUp() override {
        DeskTest::SetUp();
        if (!db) return;
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
        addDoctor(12, "GOMEZ ANA");
        addConsultation(12, 1, "9.00", 15, 10);
        addConsultation(kCardDoctor, 1, "8.00", 10, 10);
    }
    Session otherDesk() const {
        Session s = seatedAt();
        s.workstation = "RECEPCION2";
        return s;
    }
    // A booking of `program` for the doctor's Monday, the desk working now.
    bool book(const QString& program, int doctor, Value& hour) {
        Value day(kMonday), doc(doctor), ced(0);
        if (program == "tcsalud") return call(program, {day, hour, doc, ced, "INS"});
        Value speciality(Text(30)), code(Text(1)), value(Num::fromRaw(0, 2)), numbers(0);
        return call(program, {day, hour, doc, ced, speciality, code, value, numbers, "INS"});
    }
    // Place, hour and cédula of the doctor's day, in place order.
    QStringList places(int doctor) {
        QStringList out;
        auto& st = db->prepare("desk_places",
                               "SELECT ReHMLugar, ReHMHrsRes, ReHMCedula FROM REHOME WHERE "
                               "MediCod = ? ORDER BY ReHMLugar");
        st.bind(0, Value(Num(doctor)));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QStringList{st.str(0), st.value(1).num().rounded(2).toString(), st.str(2)}.join(
                ' ');
        st.close();
        return out;
    }
    std::unique_ptr<data::Database> other;
};

TEST_F(DesksTest, TheDeskThatSavesSecondIsAskedTheQuotaAndNeverGetsATakenPlace) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* program;
        int doctor;
        int answer;  // this desk's answer to the quota question
        const char* tenth;
        const char* eleventh;
    };
    const Case cases[] = {
        {"trehome", 12, kAnswerYes, "10 11.15 222", "11 11.30 111"},
        {"trehome", 12, kAnswerNo, "10 11.15 222", nullptr},
        {"tcsalud", kCardDoctor, kAnswerYes, "10 9.30 222", "11 9.40 111"},
        {"tcsalud", kCardDoctor, kAnswerNo, "10 9.30 222", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.answer == kAnswerYes ? " yes" : " no"));
        exec("DELETE FROM REHOME");
        for (int i = 1; i <= 9; ++i)
            addReservation(kMonday, "7.00", c.doctor, 900 + i, i, c.doctor == 12 ? 2 : 1);
        clearLog();
        size_t otherBoxes = 99;
        std::vector<QString> otherErrors;
        Value otherHour(Num::fromRaw(0, 2)), hour(Num::fromRaw(0, 2));
        // Both desks open the booking with nine of ten numbers given; the
        // other desk saves first.
        host.script(c.program, [&](Driver& d) {
            if (Context::instance().session().workstation == "RECEPCION2") {
                d.type("ReHMCedula", "222").tab();
                d.key(Key::AltC);
                otherBoxes = svc.boxes.size();
                otherErrors = svc.errors;
                d.close();
                return;
            }
            d.type("ReHMCedula", "111").tab();
            {
                Workstation desk(*other, otherDesk());
                ASSERT_TRUE(book(c.program, c.doctor, otherHour));
            }
            svc.boxAnswers = {c.answer};
            d.key(Key::AltC);
            d.close();
        });
        ASSERT_TRUE(book(c.program, c.doctor, hour));
        const QStringList day = places(c.doctor);
        ASSERT_GE(day.size(), 10);
        if (vuk::test::usingPg()) {
            EXPECT_EQ(otherBoxes, 0u);
            EXPECT_TRUE(otherErrors.empty());
            ASSERT_EQ(svc.boxes.size(), 1u);
            EXPECT_EQ(svc.boxes[0].text, u(kQuota));
            EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
            EXPECT_EQ(day[9], c.tenth);
            EXPECT_EQ(day.size(), c.eleventh ? 11 : 10);
            if (c.eleventh) EXPECT_EQ(day.value(10), c.eleventh);
        } else {
            // The other desk never opened: this one takes the tenth, unasked.
            EXPECT_EQ(otherBoxes, 99u);
            EXPECT_EQ(errors(), QStringList{u(data::kHeldMessage)});
            EXPECT_TRUE(svc.boxes.empty());
            EXPECT_EQ(day.size(), 10);
            EXPECT_EQ(day[9], QString(c.tenth).replace("222", "111"));
        }
        EXPECT_FALSE(db->inTransaction());
        EXPECT_FALSE(other->inTransaction());
    }
}

// Booked by the other desk after this desk's own count: no place is drawn
// twice however many desks book; each booking's hour follows its place.
TEST_F(DesksTest, DesksTakingTurnsNeverShareAPlace) {
    VUK_SKIP_WITHOUT_ENGINE();
    int booked = 0;
    host.script("trehome", [&](Driver& d) {
        const bool here = Context::instance().session().workstation != "RECEPCION2";
        d.type("ReHMCedula", QString::number(100 + ++booked)).tab();
        if (here && booked < 6) {
            Workstation desk(*other, otherDesk());
            Value h(Num::fromRaw(0, 2));
            ASSERT_TRUE(book("trehome", 12, h));
        }
        d.key(Key::AltC);
        d.close();
    });
    for (int i = 0; i < 3; ++i) {
        Value h(Num::fromRaw(0, 2));
        ASSERT_TRUE(book("trehome", 12, h));
    }
    EXPECT_TRUE(svc.boxes.empty());
    if (!vuk::test::usingPg()) {
        // Each of the other desk's bookings was refused as it opened.
        EXPECT_EQ(errors(), QStringList(3, u(data::kHeldMessage)));
        EXPECT_EQ(places(12), (QStringList{"1 9.00 101", "2 9.15 102", "3 9.30 103"}));
        return;
    }
    EXPECT_EQ(errors(), QStringList());
    // Each desk's patient in the order the bookings were saved.
    EXPECT_EQ(places(12), (QStringList{"1 9.00 102", "2 9.15 101", "3 9.30 104", "4 9.45 103",
                                       "5 10.00 106", "6 10.15 105"}));
}

}  // namespace

}  // namespace vuk::appointments::test

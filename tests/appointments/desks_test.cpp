// Two desks booking the last number of a doctor's day at the same moment,
// each on its own connection: the place is never given twice. On
// PostgreSQL both bookings are open together and the desk that saves second
// is asked the quota question; SQLite holds the file for the desk whose
// booking is open, so the other desk is told so as it opens and writes
// nothing.

#include <future>
#include <thread>

#include "appointments/parts.h"
#include "tests/appointments/fixture.h"

namespace vuk::appointments::test {

namespace {

class DesksTest : public vuk::test::Arranged<DeskTest> {
  protected:
    void arrange() override {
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
            if (c.eleventh) {
                EXPECT_EQ(day.value(10), c.eleventh);
            }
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

// PostgreSQL, two desks truly at once: a desk whose booking waits for the
// other desk's booking of the same doctor draws, once its turn comes, after
// the place the other has just taken; the first booking of an empty day
// waits its turn as well.
TEST_F(DesksTest, ADeskThatWaitedDrawsAfterThePlaceJustTaken) {
    VUK_SKIP_WITHOUT_ENGINE();
    if (!vuk::test::usingPg()) GTEST_SKIP() << "SQLite runs one writing transaction at a time";
    for (int filled : {9, 0}) {
        SCOPED_TRACE(filled);
        exec("DELETE FROM REHOME");
        for (int i = 1; i <= filled; ++i) addReservation(kMonday, "7.00", 12, 900 + i, i, 2);
        ASSERT_TRUE(db->begin());
        QString error;
        const int mine = lastPlace(*db, kMonday, 12, &error);
        ASSERT_EQ(mine, filled) << error.toStdString();
        addReservation(kMonday, "7.00", 12, 555, mine + 1, 2);
        std::promise<int> pidOf;
        int theirs = -2;
        QString theirError;
        std::thread desk([&] {
            auto conn = vuk::test::openAgain(url);
            std::vector<QStringList> rows;
            const bool known =
                conn && conn->queryRaw("SELECT pg_backend_pid()", &rows) && !rows.empty();
            pidOf.set_value(known ? rows[0].value(0).toInt() : 0);
            if (!known) return;
            conn->begin();
            theirs = lastPlace(*conn, kMonday, 12, &theirError);
            conn->rollback();
        });
        const int pid = pidOf.get_future().get();
        // Until the other desk waits for its turn; no clock involved.
        bool waiting = false;
        for (int i = 0; i < 20000 && pid != 0 && !waiting; ++i) {
            std::vector<QStringList> rows;
            waiting =
                db->queryRaw(QString("SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = %1")
                                 .arg(pid),
                             &rows) &&
                !rows.empty() && rows[0].value(0).toInt() > 0;
        }
        EXPECT_TRUE(waiting);
        EXPECT_TRUE(db->commit());
        desk.join();
        EXPECT_EQ(theirs, filled + 1) << theirError.toStdString();
    }
}

// While another desk has the doctor's record open, his bookings wait for
// it, then are refused naming what holds them; nothing is written.
TEST_F(DesksTest, ABookingWhileTheDoctorsRecordIsOpenElsewhereWritesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    db->setLockWait(50);
    QStringList refused;
    host.script("trehome", [](Driver& d) {
        d.type("ReHMCedula", "111").tab();
        d.key(Key::AltC);
        d.close();
    });
    host.script("tmedico", [&](Driver& m) {
        EXPECT_EQ(m.screen().mode(), "UPD");
        {
            Workstation desk(*db, seatedAt());
            Value hour(Num::fromRaw(0, 2));
            book("trehome", 12, hour);
        }
        refused = QStringList(svc.errors.begin(), svc.errors.end());
        m.close();
    });
    {
        Workstation desk(*other, otherDesk());
        Value code(12);
        call("tmedico", {code});
    }
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(u(data::kHeldMessage))) << refused[0].toStdString();
    EXPECT_EQ(count(), 0);
    // Closed there, the booking goes through.
    clearLog();
    Value hour(Num::fromRaw(0, 2));
    book("trehome", 12, hour);
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(places(12), QStringList{"1 9.00 111"});
}

}  // namespace

}  // namespace vuk::appointments::test

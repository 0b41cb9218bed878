// The reservation list, the doctor check, the hour of a place and the
// deletion of a doctor's appointment.

#include "appointments/parts.h"
#include "tests/appointments/fixture.h"

namespace vuk::appointments::test {

namespace {

class ProgramsTest : public DeskTest {};

// Place 1 falls on the first hour itself, so a place lies (place - 1) * minutes later, and the
// decimals are minutes that carry at 60. From 9.00 at 15 minutes, place 11 is 150 minutes on,
// 11.30; from 9.30 at 20, place 3 is 40 minutes on, 10.10.
TEST_F(ProgramsTest, PlaceHoursCountMinutesAndRunPastTheHour) {
    const struct {
        const char* first;
        int minutes, place;
        const char* hour;
    } cases[] = {{"9.00", 15, 1, "9.00"},  {"9.00", 15, 2, "9.15"},  {"9.00", 15, 4, "9.45"},
                 {"9.00", 15, 5, "10.00"}, {"9.30", 20, 3, "10.10"}, {"9.00", 15, 11, "11.30"}};
    for (const auto& c : cases)
        EXPECT_EQ(
            placeHour(*Num::parse(QString::fromLatin1(c.first), 2), c.minutes, c.place).toString(),
            c.hour)
            << c.first << " + " << c.place;
}

// The result tells whether the doctor exists, not whether he attends: on Tuesday doctor 12 still
// gives his name and result 1, with value 0.00 and 0 numbers. Doctor 13 is not added, so blanks,
// zeros and result 0 are expected.
TEST_F(ProgramsTest, DoctorCheckSetsEveryOutputOnEveryCall) {
    if (!db) GTEST_SKIP();
    addDoctor(12, "GOMEZ ANA", "PEDIATRIA");
    addConsultation(12, 1, "9.00", 15, 10, "650.00");
    struct Case {
        int doctor;
        Date day;
        const char *name, *speciality, *value;
        int numbers, result;
    } cases[] = {{12, kMonday, "GOMEZ ANA", "PEDIATRIA", "650.00", 10, 1},
                 {12, kMonday.addDays(1), "GOMEZ ANA", "PEDIATRIA", "0.00", 0, 1},
                 {13, kMonday, "", "", "0.00", 0, 0}};
    for (const Case& c : cases) {
        // Stale values of an earlier check never survive.
        Value name(Text(50, QStringLiteral("OTRO"))), speciality(Text(30, QStringLiteral("OTRA"))),
            code(Text(1, QStringLiteral("X")));
        // Raw 900 at two places is 9.00. Neither that nor the 9s match what a case expects, so an
        // output left untouched fails its check.
        Value value(Num::fromRaw(900, 2)), numbers(9), result(9);
        Value doctor(c.doctor), day(c.day);
        call("pvalmedico", {doctor, name, speciality, code, day, value, numbers, result});
        EXPECT_EQ(name.str(), QString(c.name));
        EXPECT_EQ(speciality.str(), QString(c.speciality));
        EXPECT_EQ(value.num().rounded(2).toString(), QString(c.value));
        EXPECT_EQ(numbers.toInt(), c.numbers);
        EXPECT_EQ(result.toInt(), c.result) << c.doctor;
    }
    EXPECT_EQ(scalar("SELECT MediNom FROM MEDICO WHERE MediCod = 999999"), "Carnet de Salud");
}

TEST_F(ProgramsTest, ListHoldsOneDayStatusAndDoctorRangeByDoctorAndPlace) {
    if (!db) GTEST_SKIP();
    // SILVA at place 2 goes in before ACOSTA at place 1, so the order expected below cannot come
    // from insertion.
    addReservation(kMonday, "9.15", 12, 222, 2, 2, "SILVA");
    addReservation(kMonday, "9.00", 12, 111, 1, 2, "ACOSTA");
    addReservation(kMonday, "9.00", 999999, 333, 1, 1, "CARNET");
    addReservation(kMonday, "9.00", 14, 444, 1, 2, "OTRO MEDICO");
    addReservation(kMonday.addDays(1), "9.00", 12, 555, 1, 2, "OTRO DIA");
    // Both ends of the doctor range count: 12 to 12 lists doctor 12. Column 5 gives the surnames
    // and column 2 the hour, with rows and columns counted from 1.
    auto list = [](int status, int first, int last) {
        Value day(kMonday), st(status), from(first), to(last), items{Array()}, n(0);
        call("prehmcarga", {day, st, from, to, items, n});
        QStringList out;
        for (int i = 1; i <= n.toInt(); ++i)
            out << items.array().at(i, 5).str() + "@" + items.array().at(i, 2).str();
        EXPECT_EQ(items.array().rows(), n.toInt());
        return out;
    };
    EXPECT_EQ(list(2, 12, 12), QStringList({"ACOSTA@9.00", "SILVA@9.15"}));
    // A doctor's book never holds a health card, even under 999999.
    EXPECT_EQ(list(2, 999999, 999999), QStringList());
    EXPECT_EQ(list(1, 999999, 999999), QStringList({"CARNET@9.00"}));
    // Doctor comes before hour in the order: SILVA at 9.15 with doctor 12 precedes doctor 14's
    // 9.00. CARNET lies inside the range but has status 1.
    EXPECT_EQ(list(2, 1, 999999), QStringList({"ACOSTA@9.00", "SILVA@9.15", "OTRO MEDICO@9.00"}));

    // Each cell in its column's declared shape: the day, the hour to two
    // places, the surnames at 33, the numbers whole.
    Value day(kMonday), st(2), from(12), to(12), items{Array()}, n(0);
    call("prehmcarga", {day, st, from, to, items, n});
    const Array& a = items.array();
    // Asserted, since the loop below reads two rows of seven columns.
    ASSERT_EQ(a.rows(), 2);
    ASSERT_EQ(a.columns(), 7);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(a.at(i, 1).date(), kMonday);
        EXPECT_EQ(a.at(i, 2).num().decimals(), 2);
        EXPECT_EQ(a.at(i, 5).text().width(), 33);
        for (int c : {3, 4, 6, 7}) EXPECT_TRUE(a.at(i, c).isNum()) << c;
    }
    EXPECT_EQ(a.at(2, 3).toInt(), 2);  // the place
    EXPECT_EQ(a.at(2, 4).toInt(), 222);
    EXPECT_EQ(a.at(2, 7).toInt(), 12);
}

TEST_F(ProgramsTest, ListReadsThroughThePlaceIndex) {
    if (!db) GTEST_SKIP();
    {
        data::Transaction tx(*db);
        // The first 2400 rows give each of 60 days and 40 doctors one reservation at place 1; the
        // last 600 add place 2 for doctors 1 to 10. So i = 660 is Monday, doctor 12, place 1, and
        // no day, doctor and place repeat.
        for (int i = 0; i < 3000; ++i)
            addReservation(kMonday.addDays(i % 60), "9.00", 1 + i / 60 % 40, i, 1 + i / 2400, 2);
        ASSERT_TRUE(tx.commit());
    }
    // PostgreSQL plans from gathered statistics, which may not yet reflect the rows just loaded.
    if (db->engine() == data::Engine::PostgreSQL) {
        ASSERT_TRUE(db->execRaw("ANALYZE rehome"));
    }
    Value day(kMonday), st(2), from(12), to(12), items{Array()}, n(0);
    call("prehmcarga", {day, st, from, to, items, n});
    auto& stmt = db->prepare("prehmcarga", "");
    // The statement's order differs from the program's: day, first doctor, last doctor, and the
    // status last.
    stmt.bind(0, Value(kMonday)).bind(1, Value(Num(12))).bind(2, Value(Num(12)));
    stmt.bind(3, Value(Num(2)));
    const QString plan = stmt.plan().join('\n');
    EXPECT_TRUE(plan.contains("rehome_lugar", Qt::CaseInsensitive)) << plan.toStdString();
}

TEST_F(ProgramsTest, DeletionOfAGoneReservationIsSaid) {
    if (!db) GTEST_SKIP();
    addReservation(kMonday, "9.00", 12, 111, 1, 2);
    Value day(kMonday), hour(*Num::parse(u"9.00", 2)), doctor(12), ced(111);
    call("pelimhrm", {day, hour, doctor, ced});
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(errors().isEmpty());
    // The same key again now matches no row. The error list holds just this message because the
    // first deletion raised none.
    call("pelimhrm", {day, hour, doctor, ced});
    EXPECT_EQ(errors(), QStringList({u(kGone)}));
}

}  // namespace

}  // namespace vuk::appointments::test

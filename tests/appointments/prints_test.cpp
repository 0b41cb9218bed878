// The reservations report by day, doctor and place, its dialog, the search
// by cédula and the day's labels.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "appointments/parts.h"
#include "tests/appointments/fixture.h"

namespace vuk::appointments::test {

namespace {

// Runs the report and the search programs themselves. Report files go into a temporary directory
// that is deleted together with the test object.
class PrintsTest : public DeskTest {
  protected:
    QStringList lines(const QString& path) {
        QFile f(path);
        // A marker in place of an empty list, so that a missing report can be told from an empty
        // one in the failure message.
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
        return QString::fromUtf8(f.readAll())
            .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    }
    QTemporaryDir dir;
};

// SILVA, place 2, is inserted before ACOSTA, place 1, so the expected order has to come from the
// report. The doctor range 1 to 999999 takes in the card doctor, so only the status keeps CARNET
// out.
TEST_F(PrintsTest, TheReportListsOneStatusByDayDoctorAndPlace) {
    if (!db) GTEST_SKIP();
    addDoctor(12, "GOMEZ ANA");
    addReservation(kMonday, "9.15", 12, 222, 2, 2, "SILVA");
    addReservation(kMonday, "9.00", 12, 111, 1, 2, "ACOSTA");
    addReservation(kMonday, "8.00", kCardDoctor, 333, 1, 1, "CARNET");
    const QString path = dir.filePath("r.csv");
    Value from(kMonday), to(kMonday), d1(1), d2(999999), st(2);
    call("pemreshmedico", {from, to, d1, d2, st, path, "CSV", "FIL"});
    // Keeps the lines with a patient's name, so headings do not count.
    const QStringList out = lines(path).filter(QRegularExpression("ACOSTA|SILVA|CARNET"));
    ASSERT_EQ(out.size(), 2) << lines(path).join('\n').toStdString();
    EXPECT_TRUE(out[0].contains("ACOSTA"));
    EXPECT_TRUE(out[1].contains("SILVA"));
}

TEST_F(PrintsTest, TheDialogFixesTheCardDoctorAndTheSearchHandsBackADay) {
    if (!db) GTEST_SKIP();
    QStringList seen;
    // Records the first five arguments, the days, the doctors and the status, and prints nothing.
    Registry::instance().intercept("pemreshmedico", [&](Args& a) {
        QStringList args;
        for (int i = 0; i < 5; ++i) args << a[i].str();
        seen << args.join('|');
    });
    host.script("wrepcsal", [](Driver& d) {
        EXPECT_TRUE(d.field("DMed").readOnly);
        d.click("Pantalla");
        d.close();
    });
    Value status(1);
    call("wrepcsal", {status});
    EXPECT_EQ(seen, QStringList{"27/12/2026|27/12/2026|999999|999999|1"});
    addReservation(kMonday, "8.00", kCardDoctor, 333, 1, 1, "CARNET");
    host.script("wrehmbuscar", [](Driver& d) {
        d.type("Cedula", "333").tab();
        // A failed ASSERT inside the lambda leaves only the script; the test goes on after the
        // call.
        ASSERT_EQ(d.rows(), 1);
        d.click("Confirmar");
    });
    Value day(kToday);
    call("wrehmbuscar", {day});
    EXPECT_EQ(day.date(), kMonday);
    // Closing without confirming must leave the caller's day as it was, still the Monday found
    // before.
    host.script("wrehmbuscar", [](Driver& d) { d.close(); });
    call("wrehmbuscar", {day});
    EXPECT_EQ(day.date(), kMonday);
}

}  // namespace

}  // namespace vuk::appointments::test

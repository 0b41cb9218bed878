// 'OPERACIONES': menu 976 on the current row, by the status the grid loaded
// and the option chosen; the cash entry's date window; an empty grid.

#include "folders/console.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

// The refusal texts the console is expected to show. Each belongs to certain options: kLinked to
// option 1, kInvoice to 2 and 3, kClosed to 4, kNotOpen to 5, 6 and 7.
const QString kLinked = "La carpeta seleccionada ya tiene una ORDC asociada";
const QString kInvoice = "La carpeta debe estar asociada a una ORDC y no puede estar cerrada";
const QString kClosed = "La carpeta no puede estar cerrada";
const QString kNotOpen = "La carpeta no está asociada a una ORDC o ya ha sido cerrada";

class OperationsTest : public FoldersTest {
  protected:
    // One folder for each status the tests load, so a freshly loaded grid has exactly one row. The
    // entry date starts inside the allowed window, which lets option 4 run to its end unless a
    // test changes it.
    void fill() override {
        interceptConsole();
        addType("CI02");
        addFolder({"CI02", 5, "BORRADOR", -2});
        addFolder({"CI02", 6, "PENDIENTE", 0, 1, "ORDC001", 4321, 77});
        addFolder({"CI02", 7, "CERRADA", 2, 1, "ORDC", 99, 78});
        entryDate = kToday;
    }
    // The console on the folder of that status, its grid loaded.
    Driver onStatus(int status, int rows = 1) {
        // The log is cleared last, so a test sees only the calls and boxes that follow the
        // loading.
        Driver d = Driver::launch("wcimp");
        d.type("Stat", QString::number(status)).key(Key::F5);
        EXPECT_EQ(d.rows(), rows);
        clearLog();
        return d;
    }
};

TEST_F(OperationsTest, EachOptionByTheLoadedStatus) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The log holds arguments as they went in: the 0 is the answer slot before wjmenu fills it,
    // and 7 and MARIA are the session's user.
    const QString menu = "wjmenu(976|0|7|MARIA)";
    // The intercepted pcassis adds 41 to the number it receives, so 0 goes in and 41 reaches
    // tjpagos.
    const QStringList cash = {"wpidefch(27/12/2026|del Asiento|)",
                              "pcassis(CYF|S|27/12/2026|1|0||7)", "tjpagos(27/12/2026|41||0|INS)"};
    struct Case {
        int status;
        int option;
        QStringList calls;  // after wjmenu
        QString box;        // the refusal, titled with the company
    };
    // Options 0 and 9 expect neither a call nor a box at any status. Folder 6 stores ORDC001, but
    // tcfactu is expected to receive ORDC.
    const Case cases[] = {
        {-2, 1, {"pcarpdocu(CI02|5)"}, {}},
        {-2, 2, {}, kInvoice},
        {-2, 3, {}, kInvoice},
        {-2, 4, cash, {}},
        {-2, 5, {}, kNotOpen},
        {-2, 6, {}, kNotOpen},
        {-2, 7, {}, kNotOpen},
        {-2, 0, {}, {}},
        {-2, 9, {}, {}},
        {0, 1, {}, kLinked},
        {0, 2, {"tcfactu(|0|77|ORDC|4321|CI02|6)"}, {}},
        {0, 3, {"tcfactu(|0|0||0|CI02|6)"}, {}},
        {0, 4, cash, {}},
        {0, 5, {"pcimpcierre(CI02|6|P|S|N)"}, {}},
        {0, 6, {"pcimpcierre(CI02|6|T|S|N)"}, {}},
        {0, 7, {"pcimpflag(CI02|6)"}, {}},
        {0, 0, {}, {}},
        {0, 9, {}, {}},
        {2, 1, {}, kLinked},
        {2, 2, {}, kInvoice},
        {2, 3, {}, kInvoice},
        {2, 4, {}, kClosed},
        {2, 5, {}, kNotOpen},
        {2, 6, {}, kNotOpen},
        {2, 7, {}, kNotOpen},
        {2, 0, {}, {}},
        {2, 9, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("status %1, option %2").arg(c.status).arg(c.option).toStdString());
        Driver d = onStatus(c.status);
        // The wjmenu interceptor reads this member when it is called, so setting it after the
        // launch is enough.
        option = c.option;
        // Reload code 2 on every path: a folder added meanwhile shows.
        addFolder({"CI02", 1, "NUEVA", c.status});
        // The grid was loaded before folder 1 was added, so the operation still runs on folder 5,
        // 6 or 7.
        d.click("operaciones");
        EXPECT_EQ(calls(), QStringList({menu}) + c.calls);
        EXPECT_EQ(boxes(),
                  c.box.isEmpty() ? QStringList() : QStringList({kCompany + (": " + c.box)}));
        EXPECT_EQ(d.rows(), 2);
        EXPECT_EQ(d.cursor(), 0);
        d.close();
        // Without this the next case would load two rows where onStatus expects one.
        exec("DELETE FROM FOLDER WHERE CarpNro = 1");
    }
}

TEST_F(OperationsTest, TheGuardAloneForEveryStatus) {
    // Status 1 is never listed by the console; the guard treats it as 0.
    for (int option = 1; option <= 7; ++option) {
        SCOPED_TRACE(option);
        EXPECT_EQ(importOperationRefusal(option, 1), importOperationRefusal(option, 0));
    }
    // Statuses the console's filter does not offer: option 4 is refused at 2 but not at 3, while
    // option 5 is refused at both.
    EXPECT_EQ(importOperationRefusal(1, -1), QString());
    EXPECT_EQ(importOperationRefusal(4, 3), QString());
    EXPECT_EQ(importOperationRefusal(5, 3), kNotOpen);
    for (int none : {0, 8, -1}) EXPECT_EQ(importOperationRefusal(none, 0), QString());
}

TEST_F(OperationsTest, TheCashEntryDateLiesBetweenTheLockDateAndTheScreensDate) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* what;
        Date answer;
        bool opens;
        QString box;
    };
    // Both ends of the window are accepted: 01/12/2026 and 27/12/2026 pass, 30/11 and 28/12 bring
    // the box. An empty date ends the operation without one.
    const Case cases[] = {
        {"the screen's date", kToday, true, {}},
        {"the lock date", lockDate, true, {}},
        {"a day after the screen's date", kToday.addDays(1), false, kBadEntryDate},
        {"a day before the lock date", lockDate.addDays(-1), false, kBadEntryDate},
        {"no date", Date(), false, {}},
    };
    // One screen serves all the cases, because the entry number must carry over: 0 gives 41, then
    // 41 gives 82.
    Driver d = onStatus(0);
    option = 4;
    int entry = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entryDate = c.answer;
        clearLog();
        d.key(Key::F3);
        const QStringList got = calls();
        // Stops here if the date was never asked for, as the next line indexes the second call.
        ASSERT_GE(got.size(), 2);
        EXPECT_EQ(got[1], "wpidefch(27/12/2026|del Asiento|)");
        EXPECT_EQ(got.size(), c.opens ? 4 : 2);
        if (c.opens) {
            // The number pcassis gave last goes in again, and what comes back to tjpagos.
            EXPECT_EQ(got[2],
                      QString("pcassis(CYF|S|%1|1|%2||7)").arg(formatDate(c.answer)).arg(entry));
            entry += 41;
            EXPECT_EQ(got[3],
                      QString("tjpagos(%1|%2||0|INS)").arg(formatDate(c.answer)).arg(entry));
        }
        EXPECT_EQ(boxes(),
                  c.box.isEmpty() ? QStringList() : QStringList({kCompany + (": " + c.box)}));
    }
}

TEST_F(OperationsTest, AnEmptyGridShowsNoMenu) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("DELETE FROM FOLDER WHERE CarpStat = 2");
    Driver d = onStatus(2, 0);
    clearLog();
    d.key(Key::F3);
    EXPECT_EQ(d.rows(), 0);
    // The grid is read again all the same.
    addFolder({"CI02", 1, "CERRADA", 2});
    EXPECT_TRUE(d.menu("operaciones"));
    EXPECT_EQ(calls(), QStringList());
    // One box for F3 and one for the menu action; wjmenu is not reached by either.
    EXPECT_EQ(boxes(), QStringList({QString(kCompany) + ": Debe seleccionar una carpeta",
                                    QString(kCompany) + ": Debe seleccionar una carpeta"}));
    EXPECT_EQ(d.rows(), 1);
}

TEST_F(OperationsTest, AFolderClosedElsewhereIsStillOfferedUntilTheReload) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = onStatus(0);
    // Changes the table behind the loaded grid, whose row still carries status 0.
    exec("UPDATE FOLDER SET CarpStat = 2 WHERE CarpTipo = 'CI02' AND CarpNro = 6");
    option = 6;
    d.key(Key::F3);
    // The closing call goes out because the guard judges the loaded status. The intercepted
    // pcimpcierre changes nothing, so the row disappears through the update above.
    EXPECT_EQ(calls(), QStringList({"wjmenu(976|0|7|MARIA)", "pcimpcierre(CI02|6|T|S|N)"}));
    // The reload after it shows the folder gone from the pending ones.
    EXPECT_EQ(d.rows(), 0);
}

}  // namespace
}  // namespace vuk::folders::test

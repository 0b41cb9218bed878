// The two report dialogs: the first failing check's message, or the program
// called with its exact arguments and tail.

#include "framework/frames/dialog.h"
#include "tests/cash/fixture.h"

namespace vuk::cashtest {
namespace {

using Prepare = std::function<void(Driver&)>;

// One press of a button: how the dialog is prepared, and either the program and arguments expected
// or the message of the check that stops it. An empty `setup` leaves the dialog's defaults.
struct Case {
    const char* name;
    Prepare setup;
    const char* action;   // for Driver::act
    const char* program;  // "" when nothing is called
    QStringList args;
    const char* message;
};

class DialogsTest : public vuk::test::Arranged<CashTest> {
  protected:
    void arrange() override {
        record({"rplacaj", "riplacaj", "pexpcaj", "rflucaj", "peflucaj", "pflucar"});
        // Stands in for the file dialog. It notes the name and type offered as they come in, then
        // answers with `file`; an empty `file` answers with both blank, as when the user cancels.
        Registry::instance().intercept("wexpxls", [this](Args& a) {
            offered << a[0].str() + '/' + a[1].str();
            a[0] = Value(Text(40, file));
            a[1] = Value(Text(3, file.isEmpty() ? QString() : QStringLiteral("CSV")));
        });
    }
    void run(const char* dialog, const Case& c, const QStringList& programs) {
        SCOPED_TRACE(c.name);
        // Cases share one fixture, so screens, recorded calls and errors left by the previous case
        // are cleared before the dialog is launched.
        ui::closeAllScreens();
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = Driver::launch(QString::fromLatin1(dialog));
        ASSERT_TRUE(d.open());
        // Calling an empty std::function throws, so cases without preparation skip it.
        if (c.setup) c.setup(d);
        // The action itself succeeds even when a check refuses the report; the refusal shows in
        // the errors.
        ASSERT_TRUE(d.act(QString::fromLatin1(c.action)));
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(svc.errors,
                  message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{message});
        // Each listed program is looked at, not just the expected one. That one must have been
        // called exactly once with these arguments, and the others not at all. With a program of
        // "", none may be called.
        for (const QString& p : programs) {
            const auto got = callsOf(p);
            if (p == QString::fromLatin1(c.program))
                EXPECT_EQ(got, QList<QStringList>{c.args});
            else
                EXPECT_TRUE(got.isEmpty()) << p.toStdString();
        }
        // Holds after a refusal as well as after a report.
        EXPECT_TRUE(d.open()) << "the dialog stays open to issue again";
    }
    // Takes the values as text, as a user would type them: "3" for a branch reaches the program as
    // 3. The pairs are captured by value because the closure runs after this function has
    // returned.
    static Prepare set(std::vector<std::pair<const char*, const char*>> values) {
        return [values](Driver& d) {
            for (const auto& [f, v] : values) d.value(QString::fromLatin1(f)).receive(Value(v));
        };
    }
    // Either date may be empty. An empty first date is accepted and passed on as "", while an
    // empty last date is refused as a wrong period.
    static Prepare dates(const Date& from, const Date& to) {
        return [from, to](Driver& d) {
            d.value("DFe") = Value(from);
            d.value("HFe") = Value(to);
        };
    }
    // The first day after the last, and the first branch above the last.
    static Prepare bothReversed() {
        // 28/12/2026 lies after the default last day, 27/12/2026, and branch 200 above the default
        // last branch, 99. Both checks would fail, so the single message expected shows that the
        // period is checked first and stops the rest.
        return [](Driver& d) {
            d.value("DFe") = Value(Date(2026, 12, 28));
            d.value("DSuc").receive(Value(200));
        };
    }
    // A picker that answers 0 into the field under the cursor.
    static Prepare picked(const char* picker, const char* field) {
        // The picker's answer has to be in place before F4 calls it. A 0 in a last bound falls
        // below the default first bound of 1 and reverses the range; in a first bound it gives 0
        // to 99, which is valid.
        return [picker, field](Driver& d) {
            Registry::instance().intercept(QString::fromLatin1(picker),
                                           [](Args& a) { a[0] = Value(0); });
            d.focus(QString::fromLatin1(field)).key(Key::F4);
        };
    }
    QStringList offered;
    // What the file dialog answers; a test clears it to cancel.
    QString file = QStringLiteral("planilla");
};

const QString kToday_ = QStringLiteral("27/12/2026");

// Joins the bounds and the tail in the order the programs take them: dates, branches, currencies,
// cashiers, then the tail. An empty `ranges` means the dialog's defaults, so a case lists bounds
// only when it changes them.
QStringList sheetArgs(QStringList tail, QStringList ranges = {}) {
    if (ranges.isEmpty()) ranges = {kToday_, kToday_, "1", "99", "1", "99", "1", "999"};
    return ranges + tail;
}

TEST_F(DialogsTest, TheDailyCashSheetDialog) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QStringList programs{"rplacaj", "riplacaj", "pexpcaj"};
    // FE picks the program for screen and printer: riplacaj by default, rplacaj with "S". Both
    // file exports go to pexpcaj whatever FE says. The first value of the tail differs too: the
    // screen and printer programs get DeDoc there, pexpcaj gets IncCaj, which is why the file case
    // with DeDoc "N" still expects "S".
    const Case cases[] = {
        {"opening Pantalla", {}, "Pantalla", "riplacaj", sheetArgs({"S", "SCR"}), ""},
        {"one column to the printer", set({{"FE", "S"}}), "Impresora", "rplacaj",
         sheetArgs({"S", "PRN"}), ""},
        {"totals only", set({{"DeDoc", "N"}}), "Pantalla", "riplacaj", sheetArgs({"N", "SCR"}), ""},
        {"the file", set({{"FE", "S"}, {"DeDoc", "N"}}), "Archivo", "pexpcaj",
         sheetArgs({"S", "planilla", "CSV", "FIL"}), ""},
        {"Excel without the lines", set({{"IncCaj", "N"}}), "Excel", "pexpcaj",
         sheetArgs({"N", "", "MSE", "FIL"}), ""},
        {"Alt+C after the printer: the screen",
         [](Driver& d) {
             // The preparation prints once itself, and its call is then cleared from the log so
             // that Alt+C's is the one counted. The output must be SCR, not the PRN used just
             // before, while FE stays "S" and keeps rplacaj.
             d.value("FE").receive(Value("S"));
             d.act("Impresora");
             Registry::instance().clearLog();
         },
         "AltC", "rplacaj", sheetArgs({"S", "SCR"}), ""},
        {"the menu's Confirmar", {}, "menu:Confirmar", "riplacaj", sheetArgs({"S", "SCR"}), ""},
        {"equal bounds",
         set({{"DSuc", "3"},
              {"HSuc", "3"},
              {"DMon", "2"},
              {"HMon", "2"},
              {"DUsua", "5"},
              {"HUsua", "5"}}),
         "Pantalla", "riplacaj",
         sheetArgs({"S", "SCR"}, {kToday_, kToday_, "3", "3", "2", "2", "5", "5"}), ""},
        {"an empty first date", dates(Date(), kToday), "Pantalla", "riplacaj",
         sheetArgs({"S", "SCR"}, {"", kToday_, "1", "99", "1", "99", "1", "999"}), ""},
        {"an empty last date", dates(kToday, Date()), "Pantalla", "", {}, "Verificar Período"},
        {"period and branches reversed", bothReversed(), "Pantalla", "", {}, "Verificar Período"},
        {"branches reversed",
         set({{"DSuc", "100"}}),
         "Excel",
         "",
         {},
         "Verificar Rango de Sucursales"},
        {"currencies: 0 picked into the last",
         picked("wselmone", "HMon"),
         "Pantalla",
         "",
         {},
         "Verificar Rango de Monedas"},
        {"0 picked into the first", picked("wselmone", "DMon"), "Pantalla", "riplacaj",
         sheetArgs({"S", "SCR"}, {kToday_, kToday_, "1", "99", "0", "99", "1", "999"}), ""},
        {"cashiers reversed",
         picked("wselusua", "HUsua"),
         "Archivo",
         "",
         {},
         "Verificar Rango de Cajeros"},
    };
    for (const Case& c : cases) run("wplacaj", c, programs);
    // Two cases press Archivo, but the one with the cashiers reversed is refused before a file is
    // asked for, which leaves one offer.
    EXPECT_TRUE(offered.size() == 1) << "Excel never asks a file";
}

TEST_F(DialogsTest, TheSheetDialogsFileAndDefaultsAcrossRuns) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wplacaj");
    // Tab out of the last field issues on the screen.
    d.focus("IncCaj").tab();
    EXPECT_EQ(callsOf("riplacaj").size(), 1);
    // F4 where no picker is does nothing.
    for (const char* f : {"DFe", "DeDoc", "FE", "IncCaj"})
        d.focus(QString::fromLatin1(f)).key(Key::F4);
    EXPECT_EQ(callsOf("wselsucu").size() + callsOf("wselmone").size() + callsOf("wselusua").size(),
              0u);
    // A cancelled file dialog exports nothing and keeps nothing.
    file.clear();
    // Three presses with one cancelled. The second is offered "/" again because the cancelled
    // answer was not kept; the third is offered "planilla/CSV", the answer of the second. Hence
    // three offers but two exports.
    d.click("Archivo");
    file = QStringLiteral("planilla");
    d.click("Archivo");
    d.click("Archivo");
    EXPECT_EQ(offered, (QStringList{"/", "/", "planilla/CSV"}));
    EXPECT_EQ(callsOf("pexpcaj").size(), 2);
    EXPECT_TRUE(svc.errors.empty());
    // Closed and opened again: the defaults.
    d.value("DSuc").receive(Value(7));
    d.value("IncCaj").receive(Value("N"));
    d.close();
    // Launched after the first dialog was closed with branch 7 and IncCaj "N", neither of which
    // may carry over.
    Driver again = Driver::launch("wplacaj");
    EXPECT_EQ(again.value("DSuc").toInt(), 1);
    EXPECT_EQ(again.value("HSuc").toInt(), 99);
    EXPECT_EQ(again.value("HUsua").toInt(), 999);
    EXPECT_EQ(again.text("IncCaj"), "S");
    EXPECT_EQ(again.text("FE"), "I");
    EXPECT_EQ(again.field("DeDoc").label, "Detalle Documemtos");
    // Confirmar is visible here but hidden in the cash-flow dialog, where Alt+C still issues the
    // report.
    EXPECT_TRUE(again.button("Confirmar").shown);
    EXPECT_FALSE(again.field("Pgmname").visible);
    EXPECT_EQ(again.field("DFe").help, "Dfe");
    EXPECT_EQ(again.field("IncCaj").help, "Inccaj");
    EXPECT_EQ(again.button("Elegir").tooltip, "Seleccionar Sucursal, Moneda y Usuario");
}

TEST_F(DialogsTest, TheCashFlowDialog) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QStringList programs{"rflucaj", "peflucaj", "pflucar"};
    const QStringList range{kToday_, kToday_, "1", "99"};
    // Format chooses between two sets of programs. By default rflucaj serves screen and printer
    // and peflucaj the exports; with "S", pflucar serves all of them. So pflucar takes a file name
    // and type even for the screen, passed blank before SCR, where rflucaj takes the output alone.
    const Case cases[] = {
        {"opening Pantalla", {}, "Pantalla", "rflucaj", range + QStringList{"SCR"}, ""},
        {"plain to the printer", {}, "Impresora", "rflucaj", range + QStringList{"PRN"}, ""},
        {"by sub-group to the printer", set({{"Format", "S"}}), "Impresora", "pflucar",
         range + QStringList{"", "", "PRN"}, ""},
        {"by sub-group to Excel", set({{"Format", "S"}}), "Excel", "pflucar",
         range + QStringList{"", "MSE", "FIL"}, ""},
        {"plain to Excel", {}, "Excel", "peflucaj", range + QStringList{"", "MSE", "FIL"}, ""},
        {"by sub-group to a file", set({{"Format", "S"}}), "Archivo", "pflucar",
         range + QStringList{"planilla", "CSV", "FIL"}, ""},
        {"plain to a file",
         {},
         "Archivo",
         "peflucaj",
         range + QStringList{"planilla", "CSV", "FIL"},
         ""},
        {"Alt+C, Confirmar hidden", set({{"Format", "S"}}), "AltC", "pflucar",
         range + QStringList{"", "", "SCR"}, ""},
        {"equal bounds", set({{"DSuc", "4"}, {"HSuc", "4"}}), "Pantalla", "rflucaj",
         QStringList{kToday_, kToday_, "4", "4", "SCR"}, ""},
        {"an empty first date", dates(Date(), kToday), "Pantalla", "rflucaj",
         QStringList{"", kToday_, "1", "99", "SCR"}, ""},
        {"an empty last date", dates(kToday, Date()), "Excel", "", {}, "Verificar Período"},
        {"both reversed", bothReversed(), "Pantalla", "", {}, "Verificar Período"},
        {"0 picked into the last branch",
         picked("wselsucu", "HSuc"),
         "Pantalla",
         "",
         {},
         "Verificar Rango de Sucursales"},
    };
    for (const Case& c : cases) run("wflucaj", c, programs);
    // Both Archivo cases pass their checks, so each one asks for a file once.
    EXPECT_EQ(offered.size(), 2) << "Excel never asks a file";

    ui::closeAllScreens();
    // The cases above also called pflucar; without clearing, the check below would count those
    // calls too.
    Registry::instance().clearLog();
    Driver d = Driver::launch("wflucaj");
    EXPECT_FALSE(d.button("Confirmar").shown);
    EXPECT_TRUE(d.field("DFe").tooltip.isEmpty());
    d.value("Format").receive(Value("S"));
    d.focus("Format").tab();  // out of the last field: the screen
    const QList<QStringList> screen{range + QStringList{"", "", "SCR"}};
    EXPECT_EQ(callsOf("pflucar"), screen);
    d.close();
    // Format was set to "S" before closing, so "N" shows that a new launch starts from the
    // default.
    EXPECT_EQ(Driver::launch("wflucaj").text("Format"), "N");
}

}  // namespace
}  // namespace vuk::cashtest

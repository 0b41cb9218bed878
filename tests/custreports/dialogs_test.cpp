// The five customer report dialogs: START's defaults from the workstation's
// date, the checks in their order, and the argument vector each destination
// hands its program (or the export file dialog, or nothing).

#include "tests/params/dialog_cases.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// The report programs the dialogs hand over to. SetUp records each of them, so a dialog added to
// these tests needs its program here as well.
const QStringList kPrograms{"rficli", "rclienv", "rcorcli", "precocli", "prcltcua", "prepaltas"};

// The base class gets the program names, SetUp records calls to them, and the tests feed run a
// table of cases. A case sets fields, triggers one action and states the message, the recorded
// call and the file dialog's arguments to expect.
class CustomerDialogs : public ReportDialogTest {
  public:
    CustomerDialogs() : ReportDialogTest(kPrograms) {}

    void SetUp() override {
        ReportDialogTest::SetUp();
        if (!ready()) return;
        for (const QString& p : programs()) record(p);
    }

    struct Case {
        const char* name;
        // An empty function means the dialog runs on its defaults. It gets the fixture too, so
        // that a case can choose the file dialog's answer.
        std::function<void(CustomerDialogs&, Driver&)> set;
        const char* how;  // a button, "AltC", "menu:...", or "tab:FIELD" (Tab out of it)
        const char* message;
        QStringList call;             // program, then its arguments; empty: none
        // An empty list means the file dialog is not expected; a list of two empty strings means
        // it is asked with two blank values.
        QStringList fileDialog = {};  // what wexpxls was handed, when asked
    };

    // Every case runs with 28/12/2026 as today and clientes as the file name, and the expected
    // vectors depend on both: the default periods are worked out from that date, and clientes is
    // what Archivo passes on.
    void run(const char* dialog, const std::vector<Case>& cases, const Value& arg = Value()) {
        for (const Case& c : cases)
            runDialogCase(*this, dialog, c, QDate(2026, 12, 28), u("clientes"), arg);
    }
};

// ---------------------------------------------------------------- defaults

TEST_F(CustomerDialogs, StartTakesItsDefaultsFromTheWorkstationsDate) {
    struct Case {
        const char* dialog;
        QDate today;
        Value arg;
        std::vector<std::pair<const char*, const char*>> values;
    };
    // wrcltcuan takes the whole month after today: January 2024 gives 1/2 to 29/2, January 2023
    // ends on 28/2, and December wraps to month 1. wrepaltas goes back 30 days, so 1 March lands
    // on 31 January in leap year 2024 and on 30 January in 2023. wrecocli takes the whole month
    // before, so 10/01/2026 crosses into December 2025. For wcorcl2 a missing argument and 0 both
    // leave the broker at 0.
    const std::vector<Case> cases{
        {"wrcltcuan",
         {2024, 1, 31},
         {},
         {{"DeCli", "1"},
          {"HaCli", "999999"},
          {"ddia", "1"},
          {"dmes", "2"},
          {"hdia", "29"},
          {"hmes", "2"},
          {"out", "SCR"}}},
        {"wrcltcuan",
         {2023, 1, 31},
         {},
         {{"ddia", "1"}, {"dmes", "2"}, {"hdia", "28"}, {"hmes", "2"}}},
        {"wrcltcuan",
         {2026, 12, 15},
         {},
         {{"ddia", "1"}, {"dmes", "1"}, {"hdia", "31"}, {"hmes", "1"}}},
        {"wrepaltas",
         {2026, 3, 31},
         {},
         {{"DFch", "01/03/2026"},
          {"HFch", "31/03/2026"},
          {"incclie", "S"},
          {"incprod", "S"},
          {"incprov", "S"},
          {"out", "SCR"}}},
        {"wrepaltas", {2024, 3, 1}, {}, {{"DFch", "31/01/2024"}, {"HFch", "01/03/2024"}}},
        {"wrepaltas", {2023, 3, 1}, {}, {{"DFch", "30/01/2023"}, {"HFch", "01/03/2023"}}},
        {"wcorcl2",
         {2026, 12, 28},
         Value(7),
         {{"Corr", "7"},
          {"DesdeC", "1"},
          {"HastaC", "999999"},
          {"Depa", "0"},
          {"Loca", "0"},
          {"Zona", ""},
          {"Op", "N"},
          {"vcodco", "7"}}},
        {"wcorcl2", {2026, 12, 28}, {}, {{"Corr", "0"}}},
        {"wcorcl2", {2026, 12, 28}, Value(0), {{"Corr", "0"}}},
        {"winffide", {2026, 12, 28}, {}, {{"Desdec", "1"}, {"Hastac", "999999"}, {"envio", "N"}}},
        {"wrecocli",
         {2026, 3, 15},
         {},
         {{"DFch", "01/02/2026"}, {"HFch", "28/02/2026"}, {"DCli", "1"}, {"HCli", "999999"}}},
        {"wrecocli", {2026, 1, 10}, {}, {{"DFch", "01/12/2025"}, {"HFch", "31/12/2025"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.today.toString().toStdString());
        // Set before the launch, because the defaults are computed while the dialog opens.
        svc.fixedToday = c.today;
        Driver d = Driver::launch(u(c.dialog), c.arg);
        ASSERT_TRUE(d.open());
        for (const auto& [var, text] : c.values) EXPECT_EQ(d.text(u(var)), u(text)) << var;
        d.close();
    }
}

TEST_F(CustomerDialogs, ButtonsAndMenusAreTheirPartsOwn) {
    struct Case {
        const char* dialog;
        QStringList hidden, disabled;
        QStringList entries;  // the "Acciones" pad after "Panel Id On/Off"
    };
    // Button and menu are separate: winffide hides Archivo and Excel, yet its pad lists both, and
    // the label cases below reach them through the menu. Graphic appears in wrcltcuan's pad alone.
    const std::vector<Case> cases{
        {"winffide",
         {"Archivo", "Excel", "Confirmar"},
         {},
         {"Pantalla", "Impresora", "Archivo", "Excel", "Elegir"}},
        {"wcorcl2",
         {"Confirmar"},
         {"Archivo", "Excel"},
         {"Pantalla", "Impresora", "Archivo", "Excel", "Elegir"}},
        {"wrecocli", {"Confirmar"}, {}, {"Pantalla", "Impresora", "Archivo", "Excel", "Elegir"}},
        {"wrcltcuan",
         {"Confirmar"},
         {},
         {"Pantalla", "Impresora", "Archivo", "Excel", "Graphic", "Elegir"}},
        {"wrepaltas",
         {"Confirmar"},
         {"Elegir"},
         {"Pantalla", "Impresora", "Archivo", "Excel", "Elegir"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        Driver d = Driver::launch(u(c.dialog));
        for (const QString& b : c.hidden) EXPECT_FALSE(d.button(b).shown) << b.toStdString();
        for (const QString& b : c.disabled) {
            EXPECT_TRUE(d.button(b).shown) << b.toStdString();
            EXPECT_FALSE(d.button(b).enabled) << b.toStdString();
        }
        QStringList entries;
        for (const MenuPad& p : d.screen().menuPads())
            if (p.caption == QLatin1String("&Acciones"))
                for (const auto& e : p.entries) entries << e.caption;
        const qsizetype at = entries.indexOf("Panel Id On/Off");
        // Stops here when the entry is missing: with at being -1, mid(0) would return the whole
        // list and the comparison would say little.
        ASSERT_GE(at, 0) << entries.join(",").toStdString();
        // The comparison runs to the end of the list, so an entry too many or out of order fails
        // as well.
        EXPECT_EQ(entries.mid(at + 1), c.entries);
        EXPECT_FALSE(d.field("Pgmname").visible);
        d.close();
    }
    // The graph has its entry and no button.
    Driver d = Driver::launch("wrcltcuan");
    // Compares the event rather than the caption, so a button under another name would be caught
    // too.
    for (const Button& b : d.screen().buttons()) EXPECT_NE(b.event, "GRAPHIC");
}

// ---------------------------------------------------------------- runs

TEST_F(CustomerDialogs, CustomerFileAndLabels) {
    // Ticking envio switches the program from rficli to rclienv; the range and destination
    // arguments keep their places.
    const auto labels = [](CustomerDialogs&, Driver& d) { d.type("envio", "S"); };
    // Both programs get the first customer, the last one and a destination: Pantalla, Tab and
    // Alt+C give SCR, Impresora PRN, Archivo XLS and Excel MSE. This dialog passes XLS without
    // asking for a file. A reversed range such as 9 to 8 is refused for labels too, while equal
    // ends such as 5 to 5 are accepted.
    run("winffide",
        {
            {"the file to the screen", {}, "Pantalla", "", {"rficli", "1", "999999", "SCR"}},
            {"Tab out of the box confirms", {}, "tab:envio", "", {"rficli", "1", "999999", "SCR"}},
            {"a reversed range starts neither report",
             [](CustomerDialogs&, Driver& d) {
                 d.type("envio", "S");
                 d.type("Desdec", "9");
                 d.type("Hastac", "8");
             },
             "Impresora",
             "Verificar Rango de Clientes",
             {}},
            {"labels to the screen", labels, "Pantalla", "", {"rclienv", "1", "999999", "SCR"}},
            {"labels to the printer", labels, "Impresora", "", {"rclienv", "1", "999999", "PRN"}},
            {"labels from the menu's Archivo, with no file dialog",
             labels,
             "menu:Archivo",
             "",
             {"rclienv", "1", "999999", "XLS"}},
            {"labels from the menu's Excel",
             labels,
             "menu:Excel",
             "",
             {"rclienv", "1", "999999", "MSE"}},
            {"labels by Alt+C", labels, "AltC", "", {"rclienv", "1", "999999", "SCR"}},
            {"the file from the menu's Archivo",
             [](CustomerDialogs&, Driver& d) {
                 d.type("Desdec", "5");
                 d.type("Hastac", "5");
             },
             "menu:Archivo",
             "",
             {"rficli", "5", "5", "XLS"}},
        });
}

TEST_F(CustomerDialogs, CustomersOfABroker) {
    // A run without a broker number stops at Verificar Corredor, so the cases that should get
    // further type one.
    const auto broker = [](CustomerDialogs&, Driver& d) { d.type("Corr", "7"); };
    // The eight entries are the program and its first seven arguments; the destination appended by
    // a case is the eighth argument.
    const QStringList eight{"rcorcli", "7", "1", "999999", "0", "0", "", "N"};
    // The broker is checked before the range and before the file dialog. Zona is typed as no and
    // arrives as NO. For a file the destination stays in eighth place, followed by the chosen name
    // and format; the screen, printer and Excel calls end at the destination.
    run("wcorcl2",
        {
            {"broker 0 with a reversed range: only the broker",
             [](CustomerDialogs&, Driver& d) {
                 d.type("DesdeC", "9");
                 d.type("HastaC", "8");
             },
             "Pantalla",
             "Verificar Corredor",
             {}},
            {"a reversed range",
             [](CustomerDialogs&, Driver& d) {
                 d.type("Corr", "7");
                 d.type("DesdeC", "9");
                 d.type("HastaC", "8");
             },
             "Impresora",
             "Verificar Rango de Clientes",
             {}},
            {"all departments, localities and zones to the screen", broker, "Pantalla", "",
             eight + QStringList{"SCR"}},
            {"filters to the printer",
             [](CustomerDialogs&, Driver& d) {
                 d.type("Corr", "7");
                 d.type("Depa", "3");
                 d.type("Loca", "12");
                 d.type("Zona", "no");
                 d.type("Op", "S");
             },
             "Impresora",
             "",
             {"rcorcli", "7", "1", "999999", "3", "12", "NO", "S", "PRN"}},
            {"Tab out of the box confirms", broker, "tab:Op", "", eight + QStringList{"SCR"}},
            {"Excel: the eight values ending in MSE", broker, "menu:Excel", "",
             eight + QStringList{"MSE"}},
            {"a file: the eight values ending in XLS, then the name and format",
             broker,
             "menu:Archivo",
             "",
             eight + QStringList{"XLS", "clientes", "XLS"},
             {"", ""}},
            {"a cancelled file dialog ends silently",
             [](CustomerDialogs& t, Driver& d) {
                 d.type("Corr", "7");
                 // The blank name is what counts as a cancel; the format still says XLS.
                 t.fileAnswer("", "XLS");
             },
             "menu:Archivo",
             "",
             {},
             {"", ""}},
            {"no broker refuses the file before its dialog",
             {},
             "menu:Archivo",
             "Verificar Corredor",
             {}},
        });
    // Launched with a broker, it shows it; the argument is kept.
    Driver d = Driver::launch("wcorcl2", Value(7));
    d.type("Corr", "9");
    EXPECT_EQ(d.text("vcodco"), "7");
}

TEST_F(CustomerDialogs, CustomerPickersAreHandedEmptyValues) {
    Driver d = Driver::launch("wcorcl2");
    for (const char* p : {"wselcorr", "wseldeud", "wseldpto", "wselloc", "wselzona"}) record(u(p));
    Registry::instance().intercept("wselzona", [](Args& a) { a[0] = Value(Text(4, u"NO")); });
    Registry::instance().intercept("wselcorr", [](Args& a) { a[0] = Value(0); });
    d.type("Corr", "5");
    // The cursor is still in Corr after typing, so F4 opens the broker picker, whose 0 replaces
    // the 5.
    d.key(Key::F4);
    EXPECT_EQ(d.text("Corr"), "0");
    d.focus("Zona").key(Key::F4);
    ASSERT_EQ(callsOf("wselzona").size(), 1);
    EXPECT_EQ(Registry::instance().calls("wselzona")[0].in[0].text().padded(), "    ");
    EXPECT_EQ(d.text("Zona"), "NO");
    d.focus("Op").key(Key::F4);
    // F4 on Op must not fall back on the picker of the field before it; the count stays at one.
    EXPECT_EQ(callsOf("wselzona").size(), 1);
    d.click("Pantalla");
    EXPECT_EQ(svc.lastError(), "Verificar Corredor");
}

TEST_F(CustomerDialogs, CustomerComments) {
    // Today is 28/12/2026, so the previous month is all of November. The list holds the program
    // and its first four arguments.
    const QStringList four{"precocli", "01/11/2026", "30/11/2026", "1", "999999"};
    // Three more arguments close the vector: file name, format and destination. Pantalla and
    // Impresora leave the first two blank and end in SCR or PRN; Excel sends a blank name, MSE and
    // FIL without asking; Archivo asks first and sends the chosen name, XLS and FIL. The period is
    // checked before the customer range, and its refusal comes before the file dialog.
    run("wrecocli",
        {
            {"the previous month to the screen",
             {},
             "Pantalla",
             "",
             four + QStringList{"", "", "SCR"}},
            {"to the printer", {}, "Impresora", "", four + QStringList{"", "", "PRN"}},
            {"to Excel", {}, "Excel", "", four + QStringList{"", "MSE", "FIL"}},
            {"to a file",
             {},
             "Archivo",
             "",
             four + QStringList{"clientes", "XLS", "FIL"},
             {"", ""}},
            {"Tab out of the last customer", {}, "tab:HCli", "", four + QStringList{"", "", "SCR"}},
            {"both reversed: only the period",
             [](CustomerDialogs&, Driver& d) {
                 d.type("DFch", "02/11/2026");
                 d.type("HFch", "01/11/2026");
                 d.type("DCli", "9");
                 d.type("HCli", "8");
             },
             "Archivo",
             "Verificar Período",
             {}},
            {"a reversed range",
             [](CustomerDialogs&, Driver& d) {
                 d.type("DCli", "9");
                 d.type("HCli", "8");
             },
             "Pantalla",
             "Verificar Rango de Clientes",
             {}},
        });
}

TEST_F(CustomerDialogs, CustomerBirthdays) {
    // Builds a setter for the four date fields. It copies the pointers, not the characters, so
    // pass literals, which outlive the case.
    const auto days = [](const char* dd, const char* dm, const char* hd, const char* hm) {
        return [=](CustomerDialogs&, Driver& d) {
            d.type("ddia", u(dd));
            d.type("dmes", u(dm));
            d.type("hdia", u(hd));
            d.type("hmes", u(hm));
        };
    };
    const QStringList next{"prcltcua", "1", "999999", "1", "1", "31", "1"};
    // Day and month are passed on as typed: neither 31/2 nor month 13 is refused, and 15/12 to
    // 15/1 does not count as reversed. Graphic asks for a file and ends in the chosen name, XLS
    // and FIL, but a reversed customer range stops it before the question. This dialog's message
    // writes rango in lower case, unlike the others.
    run("wrcltcuan",
        {
            {"the next month to the screen", {}, "Pantalla", "", next + QStringList{"", "", "SCR"}},
            {"to Excel", {}, "Excel", "", next + QStringList{"", "MSE", "FIL"}},
            {"31/2 and month 13 reach the report unchanged",
             days("31", "2", "1", "13"),
             "Impresora",
             "",
             {"prcltcua", "1", "999999", "31", "2", "1", "13", "", "", "PRN"}},
            {"over the year's end",
             days("15", "12", "15", "1"),
             "tab:hmes",
             "",
             {"prcltcua", "1", "999999", "15", "12", "15", "1", "", "", "SCR"}},
            {"Graphic takes the file road",
             {},
             "menu:Graphic",
             "",
             next + QStringList{"clientes", "XLS", "FIL"},
             {"", ""}},
            {"a cancelled file dialog",
             [](CustomerDialogs& t, Driver&) { t.fileAnswer("", ""); },
             "Archivo",
             "",
             {},
             {"", ""}},
            {"a reversed range before the file dialog",
             [](CustomerDialogs&, Driver& d) {
                 d.type("DeCli", "5");
                 d.type("HaCli", "4");
             },
             "menu:Graphic",
             "Verificar rango de Clientes",
             {}},
        });
}

TEST_F(CustomerDialogs, RecordsCreatedInAPeriod) {
    // START ticks all three boxes, so a case about a missing or single kind has to clear them
    // first.
    const auto clear = [](CustomerDialogs&, Driver& d) {
        for (const char* b : {"incclie", "incprod", "incprov"}) d.type(u(b), "N");
    };
    const QStringList period{"prepaltas", "28/11/2026", "28/12/2026"};
    // The three kinds follow the period as S or N, then come name, format and destination. The
    // default period is the 30 days up to 28/12/2026. It is checked before the boxes, so a case
    // wrong in both reports the period alone. With all three boxes at N the run is refused and no
    // report starts.
    run("wrepaltas",
        {
            {"the three kinds to the screen",
             {},
             "Pantalla",
             "",
             period + QStringList{"S", "S", "S", "", "", "SCR"}},
            {"a reversed period with three clear boxes: only the period",
             [clear](CustomerDialogs& t, Driver& d) {
                 clear(t, d);
                 d.type("DFch", "02/12/2026");
                 d.type("HFch", "01/12/2026");
             },
             "Pantalla",
             "Verificar Período",
             {}},
            {"no kind", clear, "Excel", "Debe incluir cliente, producto o proveedor", {}},
            {"one box ticked passes the others as N",
             [clear](CustomerDialogs& t, Driver& d) {
                 clear(t, d);
                 d.type("incprod", "S");
             },
             "Excel", "", period + QStringList{"N", "S", "N", "", "MSE", "FIL"}},
            {"to a file",
             {},
             "Archivo",
             "",
             period + QStringList{"S", "S", "S", "clientes", "XLS", "FIL"},
             {"", ""}},
            {"Tab out of the suppliers' box",
             {},
             "tab:incprov",
             "",
             period + QStringList{"S", "S", "S", "", "", "SCR"}},
            {"F4 does nothing", {}, "menu:Elegir", "", {}},
        });
}

}  // namespace
}  // namespace vuk::paramtest

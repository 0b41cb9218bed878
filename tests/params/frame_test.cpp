// The parameter dialog frame through dialogs declared here: the default
// period, the check chain, the destination events and the tails they hand
// the report program, the file name and format kept per instance, the old
// form and the tool form.

#include "fixture.h"
#include "framework/frames/param.h"
#include "framework/output/output.h"
#include "values/number_format.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

void declareTestDialogs() {
    ParamDef d("wprueba", "WPrueba", "Prueba de Dialogo", 9001);
    d.period("DFec", "HFec");
    d.field("DSuc", num(), Mask("999"), "Sucursales").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").picker("wselsucu");
    d.checkPeriod("DFec", "HFec", QString::fromUtf8("Verificar Período"));
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    d.report("rprueba", {"DFec", "HFec", "DSuc", "HSuc"});
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 0;
        s["HSuc"] = 99;
    });
    registerParamDialog(d);

    ParamDef o("wviejo", "WViejo", "Dialogo Viejo", 9002, ParamKind::OldForm);
    o.period("DFec", "HFec");
    o.checkEmptyDate("HFec", "Debe Especificarse la Fecha Final");
    o.report("rviejo", {"DFec", "HFec"});
    o.closesAfterRun();
    registerParamDialog(o);

    // Only exports; its box shows or hides a field, which keeps its value.
    ParamDef x("wexpsolo", "WExpSolo", "Solo Exporta", 9004);
    x.field("Det", txt(1), Mask(), "Detalle").checkBox().onChoose("MOSTRAR");
    x.field("Nivel", num(), Mask("9"), "Nivel");
    x.onQuiet("MOSTRAR", [](DialogScreen& s) {
        s.field("Nivel")->visible = s.str("Det") == QLatin1String("S");
    });
    x.exportsOnly();
    x.report("rexpsolo", {"Det", "Nivel"});
    registerParamDialog(x);

    // Its program runs under a decimal comma; its "Hasta" picker only while
    // the two bounds are equal.
    ParamDef f("wformato", "WFormato", "Con Formato Propio", 9005);
    f.field("Desde", num(), Mask("999"), "Desde").picker("wselsucu");
    f.field("Hasta", num(), Mask("999"), "-").picker("wselsucu");
    f.pickerWhile("Hasta", [](DialogScreen& s) { return s["Desde"].num() == s["Hasta"].num(); });
    f.numberFormat({QLatin1Char(','), QLatin1Char('.')});
    f.report("rformato", {"Desde", "Hasta"});
    registerParamDialog(f);

    ParamDef t("wherram", "WHerram", "Indexar una Tabla", 9003, ParamKind::Tool);
    t.field("Tabla", txt(8), chars(8), "Tabla");
    t.check([](DialogScreen& s) { return s.str("Tabla").isEmpty(); }, "Debe Indicar la Tabla");
    t.report("pherram", {"Tabla"});
    registerParamDialog(t);
}

class ParamFrame : public ParamTest {
  protected:
    void SetUp() override {
        ParamTest::SetUp();
        registerDestinationDialogs();
        declareTestDialogs();
        for (const char* p : {"rprueba", "rviejo", "pherram", "rexpsolo"}) record(p);
    }
    Driver open(const QString& program = "wprueba") {
        Driver d = Driver::launch(program);
        EXPECT_TRUE(d.open());
        return d;
    }
    // Hands the export file dialog's answer back, as a person choosing it.
    void exportAnswers(const QString& name, const QString& fmt) {
        Registry::instance().intercept("wexpxls", [name, fmt](Args& a) {
            a[0] = Value(Text(40, name));
            a[1] = Value(Text(3, fmt));
        });
    }
};

TEST_F(ParamFrame, DefaultPeriodIsThePreviousMonth) {
    struct Case {
        QDate today, from, to;
    };
    const Case cases[] = {
        {{2027, 1, 1}, {2026, 12, 1}, {2026, 12, 31}}, {{2028, 3, 1}, {2028, 2, 1}, {2028, 2, 29}},
        {{2028, 3, 15}, {2028, 2, 1}, {2028, 2, 29}},  {{2027, 3, 31}, {2027, 2, 1}, {2027, 2, 28}},
        {{2026, 5, 31}, {2026, 4, 1}, {2026, 4, 30}},
    };
    for (const Case& c : cases) {
        svc.fixedToday = c.today;
        Driver d = open();
        EXPECT_EQ(d.value("DFec").date(), Date(c.from)) << c.today.toString().toStdString();
        EXPECT_EQ(d.value("HFec").date(), Date(c.to)) << c.today.toString().toStdString();
        EXPECT_EQ(d.text("out"), "SCR");
        d.close();
    }
}

TEST_F(ParamFrame, ChecksInOrderThenTheProgramWithItsTail) {
    svc.fixedToday = QDate(2026, 12, 27);
    struct Case {
        const char* from;
        const char* to;
        int dsuc, hsuc;
        const char* how;  // a button, "menu:" an entry, "AltC", "tab", "backtab"
        const char* message;
        QStringList args;  // of rprueba; empty: not called
    };
    const Case cases[] = {
        // Straight after opening: the defaults go out.
        {nullptr,
         nullptr,
         -1,
         -1,
         "Pantalla",
         "",
         {"01/11/2026", "30/11/2026", "0", "99", "", "", "SCR"}},
        {nullptr,
         nullptr,
         -1,
         -1,
         "Impresora",
         "",
         {"01/11/2026", "30/11/2026", "0", "99", "", "", "PRN"}},
        {nullptr,
         nullptr,
         -1,
         -1,
         "Excel",
         "",
         {"01/11/2026", "30/11/2026", "0", "99", "", "MSE", "FIL"}},
        {nullptr,
         nullptr,
         -1,
         -1,
         "AltC",
         "",
         {"01/11/2026", "30/11/2026", "0", "99", "", "", "SCR"}},
        {nullptr,
         nullptr,
         -1,
         -1,
         "menu:Confirmar",
         "",
         {"01/11/2026", "30/11/2026", "0", "99", "", "", "SCR"}},
        // A disabled or hidden button's menu entry still runs its event.
        {nullptr,
         nullptr,
         -1,
         -1,
         "menu:impresora",
         "",
         {"01/11/2026", "30/11/2026", "0", "99", "", "", "PRN"}},
        {nullptr,
         nullptr,
         -1,
         -1,
         "tab",
         "",
         {"01/11/2026", "30/11/2026", "0", "99", "", "", "SCR"}},
        {nullptr, nullptr, -1, -1, "backtab", "", {}},
        // The first check that holds wins.
        {"10/12/2026", "09/12/2026", 5, 1, "Pantalla", "Verificar Período", {}},
        {"10/12/2026", "10/12/2026", 5, 1, "Impresora", "Verificar Rango de Sucursales", {}},
        {"10/12/2026",
         "10/12/2026",
         5,
         5,
         "Impresora",
         "",
         {"10/12/2026", "10/12/2026", "5", "5", "", "", "PRN"}},
        // An empty start is earlier than every date.
        {"", "10/12/2026", 0, 999, "Pantalla", "", {"", "10/12/2026", "0", "999", "", "", "SCR"}},
        {"10/12/2026", "", 0, 99, "Pantalla", "Verificar Período", {}},
    };
    for (const Case& c : cases) {
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = open();
        if (c.from) d.value("DFec") = Value(Value(c.from).date());
        if (c.to) d.value("HFec") = Value(Value(c.to).date());
        if (c.dsuc >= 0) d.value("DSuc") = c.dsuc;
        if (c.hsuc >= 0) d.value("HSuc") = c.hsuc;
        const QString how = QString::fromUtf8(c.how);
        if (how == "tab" || how == "backtab")
            d.focus("HSuc").key(how == "tab" ? Key::Tab : Key::BackTab);
        else
            EXPECT_TRUE(d.act(how));
        const QString what = QString("%1 %2 %3").arg(c.from).arg(c.to).arg(how);
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message)) << what.toStdString();
        const auto calls = callsOf("rprueba");
        if (c.args.isEmpty()) {
            EXPECT_TRUE(calls.isEmpty()) << what.toStdString();
        } else {
            ASSERT_EQ(calls.size(), 1) << what.toStdString();
            EXPECT_EQ(calls[0], c.args) << what.toStdString();
        }
        // A report dialog stays open, a failed check leaves the values.
        EXPECT_TRUE(d.open());
        if (c.dsuc >= 0) {
            EXPECT_EQ(d.value("DSuc").toInt(), c.dsuc);
        }
        d.close();
    }
}

TEST_F(ParamFrame, ExportFileNameAndFormatAreKeptPerInstance) {
    exportAnswers("ventas.csv", "CSV");
    Driver d = open();
    d.click("Archivo");
    d.click("Archivo");
    const auto asked = callsOf("wexpxls");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], QStringList({"", ""})) << "blank the first time";
    EXPECT_EQ(asked[1], QStringList({"ventas.csv", "CSV"})) << "the previous export's";
    const auto runs = callsOf("rprueba");
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].mid(4), QStringList({"ventas.csv", "CSV", "FIL"}));
    // Graphic, a code the dispatch does not name, takes the file road, from
    // its menu entry as from its button.
    d.menu("Graphic");
    ASSERT_EQ(callsOf("rprueba").size(), 3);
    EXPECT_EQ(callsOf("rprueba")[2].mid(4), QStringList({"ventas.csv", "CSV", "FIL"}));
    d.click("Graphic");
    ASSERT_EQ(callsOf("rprueba").size(), 4);
    EXPECT_EQ(callsOf("rprueba")[3].mid(4), QStringList({"ventas.csv", "CSV", "FIL"}));
    d.close();

    // A new instance starts blank again.
    Registry::instance().clearLog();
    Driver again = open();
    again.click("Archivo");
    ASSERT_EQ(callsOf("wexpxls").size(), 1);
    EXPECT_EQ(callsOf("wexpxls")[0], QStringList({"", ""}));
}

TEST_F(ParamFrame, CancelledExportFileDialogRunsNothingAndSaysNothing) {
    exportAnswers("", "");
    Driver d = open();
    d.click("Archivo");
    EXPECT_TRUE(callsOf("rprueba").isEmpty());
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_TRUE(d.open());
}

TEST_F(ParamFrame, TheExportFileDialogShowsTheKeptChoice) {
    // The real export file dialog, driven as a person would.
    QString shownArc, shownFmt;
    int round = 0;
    host.script("wexpxls", [&](Driver& x) {
        shownArc = x.text("Arc");
        shownFmt = x.text("Fmt");
        if (round++ == 0) {
            x.type("Arc", "control");
            x.type("Fmt", "CSV");
        }
        x.click("Confirmar");
    });
    Driver d = open();
    d.click("Archivo");
    EXPECT_EQ(shownArc, "");
    d.click("Archivo");
    EXPECT_EQ(shownArc, "control.csv");
    EXPECT_EQ(shownFmt, "CSV");
    ASSERT_EQ(callsOf("rprueba").size(), 2);
    EXPECT_EQ(callsOf("rprueba")[1].mid(4), QStringList({"control.csv", "CSV", "FIL"}));
}

TEST_F(ParamFrame, TheReportReadsItsDestinationAndItsChangesComeBack) {
    // A report program as the engine's report programs read their tail.
    std::vector<Output> got;
    Registry::instance().intercept("rprueba", [&](Args& a) {
        got.push_back(outputFromArgs(a, TailForm::FileFormatDest));
        a[3] = Value(50);  // the report may hand values back
    });
    exportAnswers("ventas.xlsx", "XLS");
    Driver d = open();
    d.click("Archivo");
    d.click("Excel");
    d.click("Impresora");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, Output::Kind::File);
    EXPECT_EQ(got[0].file, "ventas.xlsx");
    EXPECT_EQ(got[0].format, OutputFormat::Xlsx);
    EXPECT_EQ(got[1].kind, Output::Kind::Excel);
    EXPECT_EQ(got[2].kind, Output::Kind::Printer);
    EXPECT_EQ(d.value("HSuc").toInt(), 50);
}

TEST_F(ParamFrame, MenuHoldsTheEventsInTheirOrderAndKeysOfNothingDoNothing) {
    Driver d = open();
    QStringList shown;
    for (const Button& b : d.screen().buttons())
        if (b.shown) shown << b.name;
    EXPECT_EQ(shown, QStringList({"Salir", "Ayuda", "Elegir", "Pantalla", "Impresora", "Archivo",
                                  "Excel", "Graphic"}));
    const Button* graphic = d.screen().button("Graphic");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->picture, "graficar");
    EXPECT_EQ(graphic->tooltip, "Enviar a Graficar");
    EXPECT_EQ(graphic->event, "GRAPHIC");
    for (Key k :
         {Key::F3, Key::F6, Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12, Key::F5})
        d.key(k);
    EXPECT_TRUE(Registry::instance().log().empty() || callsOf("rprueba").isEmpty());
    EXPECT_EQ(d.value("HSuc").toInt(), 99) << "Renovar changes no value";
    // Elegir runs the picker of the field under the cursor, handed 0.
    Registry::instance().intercept("wselsucu", [](Args& a) { a[0] = Value(7); });
    d.focus("HSuc").key(Key::F4);
    EXPECT_EQ(d.value("HSuc").toInt(), 7);
    d.focus("DFec").key(Key::F4);
    EXPECT_EQ(callsOf("wselsucu").size(), 1);
}

// A period's and a range's two fields share a line; the others have one
// each, so the view draws "Período [from] - [to]".
TEST_F(ParamFrame, PeriodsAndRangesKeepTheirTwoFieldsOnOneLine) {
    struct Case {
        const char* program;
        std::vector<std::pair<const char*, int>> lines;
    };
    const Case cases[] = {
        {"wprueba", {{"DFec", 0}, {"HFec", 0}, {"DSuc", 1}, {"HSuc", 1}}},
        {"wherram", {{"Tabla", 0}}},
        {"wctrlfact",
         {{"DesdeF", 0},
          {"HastaF", 0},
          {"DSuc", 1},
          {"HSuc", 1},
          {"tip", 2},
          {"ICConf", 3},
          {"ICNoCo", 4}}},
        {"wconpen", {{"DFec", 0}, {"HFec", 0}, {"Comp", 1}, {"Vent", 2}}},
    };
    app::registerAll();
    for (const Case& c : cases) {
        Driver d = open(c.program);
        for (const auto& [name, line] : c.lines)
            EXPECT_EQ(d.field(name).row, line) << c.program << " " << name;
        d.close();
    }
}

TEST_F(ParamFrame, OldFormPassesTheMediumAsTheDestinationLastAndCloses) {
    struct Case {
        const char* how;
        const char* dest;  // nullptr: not called
    };
    const Case cases[] = {
        {"Pantalla", "SCR"},       {"Impresora", "PRN"},    {"AltC", "SCR"},
        {"menu:Archivo", nullptr}, {"menu:Excel", nullptr},
    };
    for (const Case& c : cases) {
        Registry::instance().clearLog();
        Driver d = open("wviejo");
        EXPECT_FALSE(d.button("Archivo").shown);
        EXPECT_FALSE(d.button("Excel").shown);
        d.act(QString::fromUtf8(c.how));
        const auto calls = callsOf("rviejo");
        if (!c.dest) {
            EXPECT_TRUE(calls.isEmpty()) << c.how;
            EXPECT_TRUE(d.open());
            d.close();
            continue;
        }
        ASSERT_EQ(calls.size(), 1) << c.how;
        EXPECT_EQ(calls[0], QStringList({"01/11/2026", "30/11/2026", c.dest})) << c.how;
        EXPECT_FALSE(d.open()) << "this one closes after its report";
    }
    Driver d = open("wviejo");
    d.value("HFec") = Value(Date());
    d.click("Pantalla");
    EXPECT_EQ(svc.lastError(), "Debe Especificarse la Fecha Final");
    EXPECT_TRUE(d.open());
}

TEST_F(ParamFrame, ToolFormRunsItsProgramFromConfirmar) {
    Driver d = open("wherram");
    EXPECT_TRUE(d.button("Confirmar").shown);
    EXPECT_FALSE(d.button("Elegir").shown);
    // No picker, no Elegir in the pad either.
    EXPECT_FALSE(d.screen().menuEntries().contains("Elegir"));
    EXPECT_TRUE(d.screen().menuEntries().contains("Panel Id On/Off"));
    d.click("Confirmar");
    EXPECT_EQ(svc.lastError(), "Debe Indicar la Tabla");
    EXPECT_TRUE(callsOf("pherram").isEmpty());
    d.value("Tabla") = Value(Text(8, u"PAISES"));
    d.click("Confirmar");
    ASSERT_EQ(callsOf("pherram").size(), 1);
    EXPECT_EQ(callsOf("pherram")[0], QStringList({"PAISES"}));
}

TEST_F(ParamFrame, ACheckBoxRunsItsEventAndAnExportOnlyDialogNeverPreviews) {
    Driver d = open("wexpsolo");
    d.value("Nivel") = 4;
    d.focus("Det");
    d.screen().type("Det", "S");
    EXPECT_TRUE(d.screen().field("Nivel")->visible);
    d.screen().type("Det", "N");
    EXPECT_FALSE(d.screen().field("Nivel")->visible);
    EXPECT_EQ(d.value("Nivel").toInt(), 4) << "a hidden field keeps its value";
    exportAnswers("solo.csv", "CSV");
    for (const char* how : {"Pantalla", "Impresora", "Archivo"}) {
        Registry::instance().clearLog();
        d.act(how);
        ASSERT_EQ(callsOf("rexpsolo").size(), 1) << how;
        EXPECT_EQ(callsOf("rexpsolo")[0], (QStringList{"N", "4", "solo.csv", "CSV", "FIL"})) << how;
    }
    Registry::instance().clearLog();
    d.act("Excel");
    EXPECT_EQ(callsOf("rexpsolo")[0], (QStringList{"N", "4", "", "MSE", "FIL"}));
}

}  // namespace
}  // namespace vuk::paramtest

namespace vuk::paramtest {
namespace {

TEST_F(ParamFrame, AProgramRunsUnderItsDialogsNumberFormatAndNothingElseDoes) {
    const Mask amount("9,999,999.99");
    const Value n(*Num::parse(QStringLiteral("1234.5")));
    QStringList shown;
    Registry::instance().intercept("rformato", [&](Args&) {
        shown << amount.format(n).trimmed() << Mask().format(n);
        // A scope inside the run ends where it began.
        {
            NumberFormatScope usual({});
            shown << amount.format(n).trimmed();
        }
        shown << amount.format(n).trimmed();
    });
    Driver d = Driver::launch("wformato");
    d.click("Pantalla");
    EXPECT_EQ(shown, (QStringList{"1.234,50", "1234,5", "1,234.50", "1.234,50"}));
    EXPECT_EQ(amount.format(n).trimmed(), "1,234.50") << "the call has returned";
    // Another dialog's program sees the usual format.
    shown.clear();
    Registry::instance().intercept("rprueba", [&](Args&) { shown << amount.format(n).trimmed(); });
    Driver::launch("wprueba").click("Pantalla");
    EXPECT_EQ(shown, QStringList{"1,234.50"});
}

TEST_F(ParamFrame, APickerRunsOnlyWhileItsConditionHolds) {
    int picked = 0;
    Registry::instance().intercept("wselsucu", [&](Args& a) {
        ++picked;
        a[0] = Value(5);
    });
    Driver d = Driver::launch("wformato");
    d.value("Desde") = Value(1);
    d.value("Hasta") = Value(9);
    d.focus("Hasta").key(Key::F4);
    d.menu("Elegir");
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(d.value("Hasta").toInt(), 9);
    EXPECT_TRUE(svc.errors.empty());
    // The other field's picker always runs; once equal, this one too.
    d.focus("Desde").key(Key::F4);
    EXPECT_EQ(picked, 1);
    d.value("Hasta") = Value(5);
    d.focus("Hasta").key(Key::F4);
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(d.value("Hasta").toInt(), 5);
}

}  // namespace
}  // namespace vuk::paramtest

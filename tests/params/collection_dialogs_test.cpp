// The collection report dialogs: the collection sheet, the collection
// orders, the scheduled and negotiable collections and the instalment sales
// export. Their defaults, their checks in order, the argument lists they hand
// their programs and the values that come back.

#include "fixture.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// Drives four parameter dialogs through Driver while the programs they call are replaced in the
// Registry, so what is tested is the argument list a dialog hands over, not the report itself. The
// case tables go through runCases, which launches a new dialog per case, prepares it, performs one
// action and compares the message and the recorded call. The other tests keep one dialog open over
// several actions to see what it remembers. The Registry and svc are shared between launches, so
// the log, the errors and the wexpxls answer have to be reset before a step that counts calls.
// Answers are installed before the action that uses them, and a later intercept of the same
// program replaces the earlier one.
class CollectionDialogs : public ParamTest {
  public:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        ParamTest::SetUp();
        withDatabase();
        for (const char* p : {"rplacob2", "procobc", "pcobrpn", "pvtscuot"}) record(p);
        // By default the export file dialog answers nothing and leaves its arguments as it got
        // them. On a dialog that has no file name yet the name stays blank, which counts as
        // cancelled; the "cancelled" case of wvtscuot relies on this.
        Registry::instance().intercept("wexpxls", [](Args&) {});
    }
    // The export file dialog answers this name (blank: cancelled).
    static void fileAnswer(const QString& name, const QString& format = QString()) {
        // The lambda runs long after fileAnswer has returned, so name and format are captured by
        // value. The format is written only when one is given: a cancelled answer blanks the name
        // and leaves the format argument alone.
        Registry::instance().intercept("wexpxls", [name, format](Args& a) {
            a[0] = Value(Text(40, name));
            if (!format.isEmpty()) a[1] = Value(Text(3, format));
        });
    }
    static void picker(const char* program, const Value& answer) {
        // A picker hands its choice back through its first argument, so overwriting a[0] stands
        // for the clerk's selection. The answer stays installed after the case ends, but has no
        // effect until F4 is pressed on a field that uses this picker.
        Registry::instance().intercept(QString::fromLatin1(program),
                                       [answer](Args& a) { a[0] = answer; });
    }
};

using Set = std::function<void(Driver&)>;
// For cases that act on the dialog just as it opens, with its defaults untouched.
const Set kNone = [](Driver&) {};

// The tables fill this struct by position, so the order of the members matters. The action in how
// is a button name, "AltC", or "menu:" followed by an entry, which also reaches entries that have
// no visible button. An empty message means that no error may be shown.
struct Case {
    const char* name;
    Set set;
    const char* how;
    const char* message;
    QStringList call;  // the program's arguments; empty: nothing called
};

// Runs each case on a fresh dialog: the message and the one call.
void runCases(CollectionDialogs&, ScriptedServices& svc, const char* dialog, const char* program,
              const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors and calls pile up in shared objects. Without these resets a case that expects no
        // message would see the one left by the refused case before it.
        svc.errors.clear();
        Registry::instance().clearLog();
        // Takes away the file answer a previous case may have installed. It has to come before
        // c.set, which installs the answer of the current case; the other way round every file
        // case would look cancelled.
        Registry::instance().intercept("wexpxls", [](Args&) {});
        Driver d = Driver::launch(QString::fromLatin1(dialog));
        // A failed ASSERT returns from runCases, so the remaining cases of the table are not run.
        ASSERT_TRUE(d.open());
        c.set(d);
        d.act(u(c.how));
        EXPECT_EQ(svc.lastError(), u(c.message));
        // Arguments are compared as text, so a date must match in the form 27/12/2026 and a number
        // as plain digits. Every call is collected, not just the last, so that a report issued
        // twice is noticed.
        QList<QStringList> calls;
        for (const CallRecord& r : Registry::instance().calls(QString::fromLatin1(program))) {
            QStringList args;
            for (const Value& v : r.in) args << v.str();
            calls << args;
        }
        expectCalledOnce(calls, c.call);
        // Neither a report nor a refused check may close the dialog. Closing it here leaves
        // nothing open for the next case.
        EXPECT_TRUE(d.open());
        d.close();
    }
}

// ---------------------------------------------------------------- wplacobr

TEST_F(CollectionDialogs, CollectionSheetChecksInOrderAndPassesItsFifteenValues) {
    // The final date of the sheet defaults to the workstation's date, so today is pinned before
    // any dialog is launched.
    svc.fixedToday = QDate(2026, 12, 27);
    // By position: 0 is the final date, 1 and 2 the customers, 3 and 4 the brokers, 5 and 6 the
    // departments, 7 and 8 the localities, 9 the IDDocs box, 10 the output code, 11 and 12 the
    // collectors, 13 and 14 the zones. The collectors come after the output code, apart from the
    // other numeric ranges.
    const QStringList defaults{"27/12/2026", "1", "999999", "1", "999", "1", "999", "1",
                               "999",        "N", "SCR",    "1", "999", "",  "ZZZZ"};
    // Expected lists are written as differences from the defaults: with({{9, "S"}, {10, "PRN"}})
    // is the default list with the box ticked and the printer as output.
    const auto with = [&](std::initializer_list<std::pair<int, const char*>> set) {
        QStringList out = defaults;
        for (auto [i, v] : set) out[i] = u(v);
        return out;
    };
    // Puts a 0 into a field the way a clerk can, through F4 and the picker's answer. In an upper
    // bound it falls below the default lower bound of 1, so the range 1 to 0 is refused; in DCli
    // it gives 0 to 999999, which is in order and passes.
    const auto hastaZero = [](const char* field, const char* pickerName) {
        return [field, pickerName](Driver& d) {
            CollectionDialogs::picker(pickerName, Value(0));
            d.focus(QString::fromLatin1(field)).key(Key::F4);
        };
    };
    // Every numeric range has its own message, and a refused check must leave rplacob2 uncalled.
    // The zones have no such check, and the entries Archivo and Excel do nothing on this dialog,
    // neither a call nor an error.
    const std::vector<Case> cases{
        {"Pantalla at once", kNone, "Pantalla", "", defaults},
        {"Impresora ticked", [](Driver& d) { d.value("IDDocs") = Value(Text(1, u"S")); },
         "Impresora", "", with({{9, "S"}, {10, "PRN"}})},
        {"Alt+C to the screen", kNone, "AltC", "", defaults},
        {"customers",
         hastaZero("HCli", "wseldeud"),
         "Pantalla",
         "Error en el Rango de Clientes",
         {}},
        {"brokers",
         hastaZero("HCorr", "wselcorr"),
         "Pantalla",
         "Error en el Rango de Corredores",
         {}},
        {"collectors",
         hastaZero("HCobr", "wselcobr"),
         "Pantalla",
         "Error en el Rango de Cobradores",
         {}},
        {"departments",
         hastaZero("HDepa", "wseldpto"),
         "Pantalla",
         "Error en el Rango de Departamentos",
         {}},
        {"localities",
         hastaZero("HLoca", "wselloc"),
         "Pantalla",
         "Error en el Rango de Localidades",
         {}},
        {"a 0 from passes", hastaZero("DCli", "wseldeud"), "Pantalla", "", with({{1, "0"}})},
        {"no date",
         [](Driver& d) { d.value("HFch") = Value(Date()); },
         "Impresora",
         "Debe Indicarse Fecha Final",
         {}},
        {"reversed customers and no date",
         [](Driver& d) {
             // Two faults at once, customers 9 to 3 and no date. The message left standing is the
             // one about the customers, so their range is checked ahead of the date and the check
             // stops there.
             d.value("DCli") = 9;
             d.value("HCli") = 3;
             d.value("HFch") = Value(Date());
         },
         "Pantalla",
         "Error en el Rango de Clientes",
         {}},
        {"equal bounds",
         [](Driver& d) {
             // From equal to to is a valid range: only a lower bound above the upper one is
             // refused. The expected list therefore has a 5 at positions 1 to 8, 11 and 12.
             for (const char* f : {"DCli", "HCli", "DCorr", "HCorr", "DCobr", "HCobr", "DDepa",
                                   "HDepa", "DLoca", "HLoca"})
                 d.value(QString::fromLatin1(f)) = 5;
         },
         "Pantalla", "",
         with({{1, "5"},
               {2, "5"},
               {3, "5"},
               {4, "5"},
               {5, "5"},
               {6, "5"},
               {7, "5"},
               {8, "5"},
               {11, "5"},
               {12, "5"}})},
        {"reversed zones",
         [](Driver& d) {
             // MM to AA is reversed but goes through, in capitals although typed in lower case.
             // HZona is not left with Tab, so this also shows that a value still being typed
             // reaches the program.
             d.focus("DZona").type("DZona", "mm").tab();
             d.focus("HZona").type("HZona", "aa");
         },
         "Pantalla", "", with({{13, "MM"}, {14, "AA"}})},
        {"blank zone to", [](Driver& d) { d.value("HZona") = Value(Text(4)); }, "Pantalla", "",
         with({{14, ""}})},
        {"zone picker",
         [](Driver& d) {
             // The picker fills DZona alone; the upper zone keeps its default ZZZZ.
             CollectionDialogs::picker("wselzona", Value(Text(4, u"NORT")));
             d.focus("DZona").key(Key::F4);
         },
         "Pantalla", "", with({{13, "NORT"}})},
        {"menu Archivo", kNone, "menu:Archivo", "", {}},
        {"menu Excel", kNone, "menu:Excel", "", {}},
    };
    runCases(*this, svc, "wplacobr", "rplacob2", cases);
}

TEST_F(CollectionDialogs, CollectionSheetKeepsWhatTheReportHandsBackAndPrintsOnlyWhenAsked) {
    Driver d = Driver::launch("wplacobr");
    EXPECT_EQ(d.screen().caption(), u("Planilla de Cobros"));
    EXPECT_EQ(d.field("HFch").tooltip, u("Fecha Final"));
    EXPECT_EQ(d.button("Elegir").tooltip, u("Elegir"));
    // Hidden does not mean out of reach: Confirmar has no visible button, yet the Alt+C case above
    // still issues the report to the screen.
    for (const char* hidden : {"Confirmar", "Archivo", "Excel"})
        EXPECT_FALSE(d.button(QString::fromLatin1(hidden)).shown) << hidden;
    for (const char* shown : {"Salir", "Ayuda", "Elegir", "Pantalla", "Impresora"})
        EXPECT_TRUE(d.button(QString::fromLatin1(shown)).shown) << shown;
    EXPECT_EQ(d.text("out"), "") << "blank until the first report";
    // F4 on the date and on the box call no picker.
    d.focus("HFch").key(Key::F4);
    d.focus("IDDocs").key(Key::F4);
    for (const char* p : {"wseldeud", "wselcorr", "wselcobr", "wseldpto", "wselloc", "wselzona"})
        EXPECT_TRUE(callsOf(QString::fromLatin1(p)).isEmpty()) << p;
    // Letters typed into a zone become capitals.
    d.focus("HZona").type("HZona", "sur").tab();
    EXPECT_EQ(d.text("HZona"), "SUR");

    // Replaces the recorder with a program that changes its arguments. Position 0 is the final
    // date and position 2 the upper customer, and the dialog must show both new values in HFch and
    // HCli afterwards.
    Registry::instance().intercept("rplacob2", [](Args& a) {
        a[0] = Value(Date(2027, 1, 2));
        a[2] = Value(1234);
    });
    d.value("IDDocs") = Value(Text(1, u"S"));
    d.click("Impresora");
    EXPECT_EQ(d.value("HFch").date(), Date(2027, 1, 2));
    EXPECT_EQ(d.value("HCli").toInt(), 1234);
    EXPECT_EQ(d.text("out"), "PRN");
    EXPECT_EQ(d.text("poi"), "I");
    // A later Confirm goes to the screen again; Tab out of the box confirms.
    Registry::instance().clearLog();
    d.focus("IDDocs").tab();
    ASSERT_EQ(callsOf("rplacob2").size(), 1);
    // The output code returns from PRN to SCR, while the box ticked before the first report is
    // still S. The output is chosen anew at each action; the fields keep their contents.
    EXPECT_EQ(callsOf("rplacob2")[0][10], "SCR");
    EXPECT_EQ(callsOf("rplacob2")[0][9], "S");
    d.close();
    // The next launch starts again.
    Driver again = Driver::launch("wplacobr");
    // HCli held 1234 and the box S when the dialog was closed. Both are back at their defaults, so
    // what a report hands back lasts only as long as the open dialog.
    EXPECT_EQ(again.value("HCli").toInt(), 999999);
    EXPECT_EQ(again.text("IDDocs"), "N");
}

// ---------------------------------------------------------------- wrocob

TEST_F(CollectionDialogs, CollectionOrdersPeriodChecksAndTails) {
    struct Opened {
        QDate today;
        const char* from;
        const char* to;
    };
    // The period runs from three days before today to yesterday. From 1 March 2020 that is 27 to
    // 29 February, which crosses a month end in a leap year; from 10 March it is 7 to 9 March.
    for (const Opened& o : {Opened{{2020, 3, 1}, "27/02/2020", "29/02/2020"},
                            Opened{{2020, 3, 10}, "07/03/2020", "09/03/2020"}}) {
        svc.fixedToday = o.today;
        Driver d = Driver::launch("wrocob");
        EXPECT_EQ(d.shown("DFch"), u(o.from));
        EXPECT_EQ(d.shown("HFch"), u(o.to));
        d.close();
    }
    svc.fixedToday = QDate(2020, 3, 10);
    // Sets the dates directly instead of typing them, which also allows an empty Date on either
    // side.
    const auto period = [](Date from, Date to) {
        return [from, to](Driver& d) {
            d.value("DFch") = Value(from);
            d.value("HFch") = Value(to);
        };
    };
    // The five arguments are from, to, file name, format and output. Excel passes MSE and FIL
    // without a file name and needs no answer from the file dialog, while Archivo does and is
    // dropped when the name is blank. An empty date counts as earlier than any other: an empty end
    // after a filled start is refused, an empty start passes, and two empty dates are equal and
    // pass.
    const std::vector<Case> cases{
        {"screen", kNone, "Pantalla", "", {"07/03/2020", "09/03/2020", "", "", "SCR"}},
        {"printer", kNone, "Impresora", "", {"07/03/2020", "09/03/2020", "", "", "PRN"}},
        {"Alt+C", kNone, "AltC", "", {"07/03/2020", "09/03/2020", "", "", "SCR"}},
        {"Excel", kNone, "Excel", "", {"07/03/2020", "09/03/2020", "", "MSE", "FIL"}},
        {"file",
         [](Driver&) { CollectionDialogs::fileAnswer(u("ordenes.xlsx"), u("XLS")); },
         "Archivo",
         "",
         {"07/03/2020", "09/03/2020", "ordenes.xlsx", "XLS", "FIL"}},
        {"graphic is the file",
         [](Driver&) { CollectionDialogs::fileAnswer(u("ordenes.csv"), u("CSV")); },
         "menu:Graphic",
         "",
         {"07/03/2020", "09/03/2020", "ordenes.csv", "CSV", "FIL"}},
        {"file cancelled",
         [](Driver&) { CollectionDialogs::fileAnswer(QString()); },
         "Archivo",
         "",
         {}},
        {"reversed",
         period(Date(2020, 3, 10), Date(2020, 3, 9)),
         "Pantalla",
         "Verificar Período",
         {}},
        {"same day",
         period(Date(2020, 3, 9), Date(2020, 3, 9)),
         "Pantalla",
         "",
         {"09/03/2020", "09/03/2020", "", "", "SCR"}},
        {"empty end", period(Date(2020, 3, 9), Date()), "Pantalla", "Verificar Período", {}},
        {"empty start",
         period(Date(), Date(2020, 3, 9)),
         "Pantalla",
         "",
         {"", "09/03/2020", "", "", "SCR"}},
        {"both empty", period(Date(), Date()), "Impresora", "", {"", "", "", "", "PRN"}},
    };
    runCases(*this, svc, "wrocob", "procobc", cases);
}

TEST_F(CollectionDialogs, CollectionOrdersRemembersTheFileAndHasNoPicker) {
    Driver d = Driver::launch("wrocob");
    EXPECT_EQ(d.screen().caption(), u("Reporte de Ordenes de Cobranza"));
    EXPECT_FALSE(d.button("Elegir").shown);
    EXPECT_EQ(d.button("Elegir").tooltip, u("Seleccionar"));
    EXPECT_EQ(d.screen().button("Graphic"), nullptr) << "a menu entry, no button";
    const Field& op = d.field("Op");
    // An ASSERT, since the next line reads the first choice and must not run on an empty list.
    ASSERT_EQ(op.choices.size(), 1u);
    EXPECT_EQ(op.choices[0], (std::pair<QString, QString>{"C", "Cobradas"}));
    EXPECT_EQ(d.field("DFch").tooltip, u("Fecha Inicial"));
    EXPECT_EQ(d.field("HFch").tooltip, u("Fecha Final"));

    fileAnswer(u("ordenes.xlsx"), u("XLS"));
    d.click("Archivo");
    // The file dialog now answers nothing, so the name and format seen from here on can only come
    // from what the screen kept of the first export.
    Registry::instance().intercept("wexpxls", [](Args&) {});
    Registry::instance().clearLog();
    d.act("menu:Graphic");
    ASSERT_EQ(callsOf("wexpxls").size(), 1);
    // The remembered name goes in as the starting value, and because the silent dialog leaves it
    // there, it is not blank and the export goes ahead.
    EXPECT_EQ(callsOf("wexpxls")[0], (QStringList{"ordenes.xlsx", "XLS"}));
    // The field and the argument differ here: out holds GRP while procobc is told FIL, as the last
    // value of the list below shows.
    EXPECT_EQ(d.text("out"), "GRP") << "Out keeps the graphic's code";
    ASSERT_EQ(callsOf("procobc").size(), 1);
    EXPECT_EQ(callsOf("procobc")[0].mid(2), (QStringList{"ordenes.xlsx", "XLS", "FIL"}));
    // F4 and Elegir change nothing; Tab out of the choice box reports.
    Registry::instance().clearLog();
    d.focus("Op").key(Key::F4);
    d.act("menu:Elegir");
    EXPECT_TRUE(callsOf("procobc").isEmpty());
    d.focus("Op").tab();
    ASSERT_EQ(callsOf("procobc").size(), 1);
    // Reporting with Tab sets the output to the screen, although out still held GRP from the
    // graphic.
    EXPECT_EQ(callsOf("procobc")[0][4], "SCR");
    // What the report hands back stays.
    Registry::instance().intercept("procobc", [](Args& a) { a[0] = Value(Date(2020, 1, 1)); });
    d.click("Pantalla");
    EXPECT_EQ(d.value("DFch").date(), Date(2020, 1, 1));
}

// ---------------------------------------------------------------- wpautne

TEST_F(CollectionDialogs, ScheduledCollectionsOpensEmptyAndChecksThePeriod) {
    // Types the dates as a clerk would, with two-digit years that must arrive as 2020. The end
    // date is not left with Tab, because Tab out of hfch issues a report by itself and the case
    // would then count two calls.
    const auto period = [](const char* from, const char* to) {
        return [from, to](Driver& d) {
            d.focus("dfch").type("dfch", u(from)).tab();
            d.focus("hfch").type("hfch", u(to));
        };
    };
    // No date is pinned here, as this dialog opens with both dates empty instead of deriving them
    // from today. Two empty dates are accepted and passed on as blanks.
    const std::vector<Case> cases{
        {"two empty dates", kNone, "Pantalla", "", {"", "", "", "", "SCR"}},
        {"reversed", period("10/03/20", "09/03/20"), "Pantalla", "Verificar Período", {}},
        {"same day",
         period("09/03/20", "09/03/20"),
         "Impresora",
         "",
         {"09/03/2020", "09/03/2020", "", "", "PRN"}},
        {"empty end", period("09/03/20", ""), "Pantalla", "Verificar Período", {}},
        {"empty start", period("", "09/03/20"), "Excel", "", {"", "09/03/2020", "", "MSE", "FIL"}},
        {"file",
         [](Driver&) { CollectionDialogs::fileAnswer(u("pn.csv"), u("CSV")); },
         "Archivo",
         "",
         {"", "", "pn.csv", "CSV", "FIL"}},
        {"file cancelled",
         [](Driver&) { CollectionDialogs::fileAnswer(QString()); },
         "Archivo",
         "",
         {}},
        {"no Graphic", kNone, "menu:Graphic", "", {}},
    };
    runCases(*this, svc, "wpautne", "pcobrpn", cases);
}

TEST_F(CollectionDialogs, ScheduledCollectionsShowsElegirDisabled) {
    Driver d = Driver::launch("wpautne");
    EXPECT_EQ(d.screen().caption(), u("Cobranza Pautados/Negociables"));
    // Unlike in wrocob, the button is visible but disabled, so the click further down must cause
    // neither a call nor an error.
    EXPECT_TRUE(d.button("Elegir").shown);
    EXPECT_FALSE(d.button("Elegir").enabled);
    EXPECT_EQ(d.button("Pantalla").tooltip, u("Emitir por Pantalla"));
    EXPECT_TRUE(d.field("dfch").tooltip.isEmpty());
    EXPECT_TRUE(d.field("hfch").tooltip.isEmpty());
    EXPECT_TRUE(d.value("dfch").date().isEmpty());
    d.focus("dfch").key(Key::F4);
    d.click("Elegir");
    EXPECT_TRUE(callsOf("pcobrpn").isEmpty());
    EXPECT_TRUE(svc.errors.empty());
    // Tab out of the end date reports to the screen.
    d.focus("hfch").type("hfch", "05/01/21").tab();
    ASSERT_EQ(callsOf("pcobrpn").size(), 1);
    // The program gets the year with four digits, although the field goes on showing 05/01/21.
    EXPECT_EQ(callsOf("pcobrpn")[0], (QStringList{"", "05/01/2021", "", "", "SCR"}));
    EXPECT_EQ(d.shown("hfch"), "05/01/21");
}

// ---------------------------------------------------------------- wvtscuot

TEST_F(CollectionDialogs, InstalmentSalesDefaultsFromTheWorkstationDate) {
    struct Opened {
        QDate today;
        const char* from;
        const char* to;
    };
    // The default is the whole month before today's. The 15th and the 31st of March 2028 must both
    // give 1 to 29 February, although February has no 31st, and 1 January 2027 must step back into
    // December of the year before.
    for (const Opened& o : {Opened{{2028, 3, 15}, "01/02/2028", "29/02/2028"},
                            Opened{{2028, 3, 31}, "01/02/2028", "29/02/2028"},
                            Opened{{2027, 1, 1}, "01/12/2026", "31/12/2026"}}) {
        SCOPED_TRACE(o.from);
        svc.fixedToday = o.today;
        // Without a file name the export is cancelled and pvtscuot is never called, so there would
        // be no arguments to read the defaults from.
        fileAnswer(u("cuotas.csv"), u("CSV"));
        Registry::instance().clearLog();
        Driver d = Driver::launch("wvtscuot");
        d.click("Archivo");
        ASSERT_EQ(callsOf("pvtscuot").size(), 1);
        EXPECT_EQ(callsOf("pvtscuot")[0],
                  (QStringList{u(o.from), u(o.to), "1", "0", "cuotas.csv", "CSV"}));
        d.close();
    }
}

TEST_F(CollectionDialogs, InstalmentSalesExportsWithoutChecks) {
    svc.fixedToday = QDate(2026, 12, 27);
    const QStringList file{"cuotas.xlsx", "XLS"};
    // The file answer is installed inside the returned function, which runs after runCases has
    // silenced wexpxls. Installed any earlier, it would be overwritten and the case would turn
    // into a cancelled one.
    const auto withFile = [](Set more) {
        return [more](Driver& d) {
            CollectionDialogs::fileAnswer(u("cuotas.xlsx"), u("XLS"));
            more(d);
        };
    };
    // The arguments are from, to, currency, nofold, file name and format. Here menu Excel and
    // Alt+C do the same as Archivo, and the screen and printer entries do nothing. With today at
    // 27/12/2026 the period is November.
    const std::vector<Case> cases{
        {"Archivo", withFile(kNone), "Archivo", "",
         QStringList{"01/11/2026", "30/11/2026", "1", "0"} + file},
        {"menu Excel is Archivo", withFile(kNone), "menu:Excel", "",
         QStringList{"01/11/2026", "30/11/2026", "1", "0"} + file},
        {"Alt+C", withFile(kNone), "AltC", "",
         QStringList{"01/11/2026", "30/11/2026", "1", "0"} + file},
        {"menu Pantalla", withFile(kNone), "menu:Pantalla", "", {}},
        {"menu Impresora", withFile(kNone), "menu:Impresora", "", {}},
        {"cancelled", kNone, "Archivo", "", {}},
        {"unticked", withFile([](Driver& d) { d.screen().type("nofold", "N"); }), "Archivo", "",
         QStringList{"01/11/2026", "30/11/2026", "1", "1"} + file},
        {"reversed, empty and currency 0", withFile([](Driver& d) {
             // A start without an end and a currency of 0 go to the program as they are, with no
             // message; wrocob refuses the same empty end.
             d.value("DesdeF") = Value(Date(2026, 12, 1));
             d.value("HastaF") = Value(Date());
             CollectionDialogs::picker("wselmone", Value(0));
             d.focus("Mon").key(Key::F4);
         }),
         "Archivo", "", QStringList{"01/12/2026", "", "0", "0"} + file},
    };
    runCases(*this, svc, "wvtscuot", "pvtscuot", cases);
}

TEST_F(CollectionDialogs, InstalmentSalesBoxStoresZeroTickedAndTabOutExports) {
    Driver d = Driver::launch("wvtscuot");
    EXPECT_EQ(d.screen().caption(), u("Ventas Crédito por Cuotas"));
    EXPECT_EQ(d.button("Elegir").tooltip, u("SeleccionarFamilia o Depósito"));
    for (const char* hidden : {"Confirmar", "Pantalla", "Impresora", "Excel"})
        EXPECT_FALSE(d.button(QString::fromLatin1(hidden)).shown) << hidden;
    EXPECT_TRUE(d.button("Archivo").shown);
    // The stored value runs against the tick: S, the opening state, is stored as 0 and N as 1. The
    // program reads 1 as leaving out the invoices that carry a folder.
    EXPECT_EQ(d.text("nofold"), "0");
    EXPECT_EQ(d.field("nofold").help, u("Nofolder"));
    d.screen().type("nofold", "N");
    EXPECT_EQ(d.text("nofold"), "1");
    d.screen().type("nofold", "S");
    EXPECT_EQ(d.text("nofold"), "0");
    // The Acciones entries in their order.
    QStringList entries;
    for (const MenuPad& p : d.screen().menuPads())
        if (p.caption.contains(u("Acciones")))
            for (const MenuEntry& e : p.entries) entries << e.caption;
    // The menu lists Pantalla, Impresora and Excel even though their buttons are hidden, so the
    // entries and the buttons have to be checked separately.
    EXPECT_EQ(entries, (QStringList{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Elegir",
                                    "Pantalla", "Impresora", "Archivo", "Excel"}));
    // F4 on a date or on the box: nothing.
    d.focus("DesdeF").key(Key::F4);
    d.focus("nofold").key(Key::F4);
    EXPECT_TRUE(callsOf("wselmone").isEmpty());
    // Shift+Tab out of the box does not export; Tab does.
    d.focus("nofold").key(Key::BackTab);
    EXPECT_TRUE(callsOf("wexpxls").isEmpty());
    d.focus("nofold").tab();
    EXPECT_EQ(callsOf("wexpxls").size(), 1);
    EXPECT_TRUE(callsOf("pvtscuot").isEmpty()) << "a cancelled file calls nothing";
    EXPECT_TRUE(svc.errors.empty());
    // A second export hands the dialog the first one's name and format.
    fileAnswer(u("cuotas.csv"), u("CSV"));
    d.click("Archivo");
    Registry::instance().intercept("wexpxls", [](Args&) {});
    Registry::instance().clearLog();
    d.click("Archivo");
    ASSERT_EQ(callsOf("wexpxls").size(), 1);
    // These are the values the file dialog received, not answered: it was silenced after the first
    // export, so they come from the screen's own fields.
    EXPECT_EQ(callsOf("wexpxls")[0], (QStringList{"cuotas.csv", "CSV"}));
}

}  // namespace
}  // namespace vuk::paramtest

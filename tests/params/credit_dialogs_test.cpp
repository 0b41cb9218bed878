// The credit-control dialogs: their defaults, their checks in order and the
// argument lists they hand their programs, tails included.

#include "credit/parts.h"
#include "fixture.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// Launches credit dialogs through a Driver, changes their fields, triggers an action and compares
// the error shown and the arguments of the program called. The programs are recorded during
// set-up, so a test reads their calls from the Registry's log as lists of strings. Programs that
// must answer something, such as the file dialog or the currency picker, are intercepted with a
// lambda that writes into its arguments. Error list, log and intercepts are shared by the cases of
// a table, so each loop resets them before launching its dialog, and only then applies the case's
// own changes.
class CreditDialogs : public ParamTest {
  public:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        ParamTest::SetUp();
        withDatabase();
        for (const char* p :
             {"rctacte", "rctact2", "rctact3", "rctact6", "rctacte5", "pctactex", "pvcredpend",
              "rreporti", "rrexti3", "rctrlcob", "rctrcobd", "pexctrco", "pexctrcd"})
            record(p);
        // The tests start with the flag at 1. A test that needs the refusal calls this again with
        // 0 before launching, and that later answer replaces this one.
        cyf(1);
    }
    // Whether "Caja y Fondos" is implemented.
    void cyf(int flag) {
        // The answer goes into the second argument. The flag is captured by value because the
        // lambda runs long after this method has returned. Intercepted calls are logged too, which
        // lets a test count the requests for pifsist although it is not in the recorded list.
        Registry::instance().intercept("pifsist", [flag](Args& a) { a[1] = Value(flag); });
    }
    // The export file dialog answers this name (blank: cancelled).
    void fileAnswer(const QString& name, const QString& format = QString()) {
        // Name and format are copied into the lambda, since it runs when the dialog is opened
        // later. Without a format the second argument keeps what the caller passed, so a test for
        // a text file need only give the name.
        Registry::instance().intercept("wexpxls", [name, format](Args& a) {
            a[0] = Value(Text(40, name));
            if (!format.isEmpty()) a[1] = Value(Text(3, format));
        });
    }
    // Every program of the list that was called, with its arguments.
    static QList<QStringList> allCalls(const QStringList& programs) {
        // The result is grouped by the order of the given list, not by the time of the calls.
        // Putting the program's name first lets one comparison cover both the choice of program
        // and its arguments, and shifts each argument's index up by one compared with callsOf.
        QList<QStringList> out;
        for (const QString& p : programs)
            for (const QStringList& c : callsOf(p)) out << (QStringList{p} + c);
        return out;
    }
};

// The programs a statement request can end in, depending on format and output. Gathering the calls
// of all six also reveals a request that reached the wrong one.
const QStringList kStatements{"rctacte", "rctact2", "rctact3", "rctact6", "rctacte5", "pctactex"};

TEST_F(CreditDialogs, StatementDefaultsChecksAndArguments) {
    struct Case {
        const char* name;
        QDate today;
        std::function<void(CreditDialogs&, Driver&)> set;
        // Names the action handed to act: a button such as "Pantalla", a key such as "AltC", or a
        // menu entry with the "menu:" prefix.
        const char* how;
        const char* message;
        // Left empty where no statement program may be called, be it for a refusal, a cancelled
        // file dialog or an action without effect.
        QStringList call;  // program, then its arguments
    };
    const auto none = [](CreditDialogs&, Driver&) {};
    // The last eight arguments of a screen request with untouched options. Cases for the printer
    // write theirs out, because "PRN" stands where "SCR" is here.
    const QStringList tail1{"N", "N", "SCR", "", "N", "N", "", "0.00"};
    // The default period is the whole month before today. 15 and 31 March 2028 both give
    // 01/02/2028 to 29/02/2028, so neither the leap day nor a day missing from February shifts it,
    // and 1 January 2027 goes back to December 2026. The refusals below break two rules at once
    // where the order of the checks matters; the expected message shows which check comes first.
    const Case cases[] = {
        {"leap March 15th",
         {2028, 3, 15},
         none,
         "Pantalla",
         "",
         QStringList{"rctacte", "1", "01/02/2028", "29/02/2028", "1", "999999", "S", "S"} + tail1},
        {"leap March 31st",
         {2028, 3, 31},
         none,
         "Impresora",
         "",
         {"rctacte", "1", "01/02/2028", "29/02/2028", "1", "999999", "S", "S", "N", "N", "PRN", "",
          "N", "N", "", "0.00"}},
        {"January",
         {2027, 1, 1},
         none,
         "AltC",
         "",
         QStringList{"rctacte", "1", "01/12/2026", "31/12/2026", "1", "999999", "S", "S"} + tail1},
        {"reversed customers and period",
         {2026, 12, 27},
         [](CreditDialogs&, Driver& d) {
             // Customers 9 to 3 and an end date before the start of 01/11/2026 are both wrong. The
             // customers' message is expected, so that check precedes the period's.
             d.value("DesdeCli") = 9;
             d.value("HastaCli") = 3;
             d.value("HastaFch") = Value(Date(2020, 1, 1));
         },
         "Pantalla",
         "Verificar Rango de Clientes",
         {}},
        {"empty end",
         {2026, 12, 27},
         [](CreditDialogs&, Driver& d) { d.value("HastaFch") = Value(Date()); },
         "Pantalla",
         "Verificar Período",
         {}},
        {"comment before currency",
         {2026, 12, 27},
         [](CreditDialogs&, Driver& d) {
             // A comment without document detail is combined with the unknown currency 77. The
             // expected message is the comment's; the next case shows that 77 alone is refused as
             // well.
             d.value("IDDocs") = Value(Text(1, u"N"));
             d.value("IComent") = Value(Text(1, u"S"));
             d.value("Mon") = 77;
         },
         "Pantalla",
         "No se Puede Incluir Comentario sin Detalle de Comprobantes",
         {}},
        {"unknown currency",
         {2026, 12, 27},
         [](CreditDialogs&, Driver& d) { d.value("Mon") = 77; },
         "Impresora",
         "Código de Moneda Desconocido",
         {}},
        {"format 3",
         {2026, 12, 27},
         [](CreditDialogs&, Driver& d) {
             // Format 3 goes to rctact3, which takes one argument more than format 1: the "S" of
             // ISaFaAn, just before the device. The message follows the device, and the amount
             // closes the list.
             d.value("Fmt") = 3;
             d.value("ISaFaAn") = Value(Text(1, u"S"));
             d.value("CMsg") = Value(Text(40, u"Gracias"));
             // Raw 1000 with two decimals is 10.00, the form in which the last argument is
             // expected.
             d.value("Despreciar") = Value(Num::fromRaw(1000, 2));
         },
         "Impresora",
         "",
         {"rctact3", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S", "N", "N", "S", "PRN",
          "Gracias", "N", "N", "", "10.00"}},
        {"format 4 on screen",
         {2026, 12, 27},
         [](CreditDialogs&, Driver& d) {
             // ICCorr is set to "S" here, yet the expected tail has "N" in its place: on screen
             // the option is dropped. The printed case that follows expects the "S" to be passed
             // on.
             d.value("Fmt") = 4;
             d.value("ICCorr") = Value(Text(1, u"S"));
         },
         "Pantalla",
         "",
         QStringList{"rctact6", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S"} + tail1},
        {"format 2 printed keeps the letterhead",
         {2026, 12, 27},
         [](CreditDialogs&, Driver& d) {
             d.value("Fmt") = 2;
             d.value("ICCorr") = Value(Text(1, u"S"));
         },
         "Impresora",
         "",
         {"rctact2", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S", "N", "S", "PRN", "",
          "N", "N", "", "0.00"}},
        {"mail in format 1",
         {2026, 12, 27},
         none,
         "mail",
         "",
         {"pctactex", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S", "N", "N", "", "N",
          "N", "SND", "", "", "0.00"}},
        {"mail in format 5",
         {2026, 12, 27},
         [](CreditDialogs&, Driver& d) { d.value("Fmt") = 5; },
         "mail",
         "Este formato de reporte no es exportable",
         {}},
        {"text file",
         {2026, 12, 27},
         [](CreditDialogs& t, Driver&) { t.fileAnswer(u("estado")); },
         "Archivo",
         "",
         {"pctactex", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S", "N", "N", "", "N",
          "N", "TXT", "estado.txt", "", "0.00"}},
        {"text file cancelled",
         {2026, 12, 27},
         [](CreditDialogs& t, Driver&) { t.fileAnswer(QString()); },
         "Archivo",
         "",
         {}},
        {"text file in format 2",
         {2026, 12, 27},
         [](CreditDialogs& t, Driver& d) {
             // A file name is ready, so the absence of a call comes from the format and not from a
             // cancelled file dialog.
             t.fileAnswer(u("estado"));
             d.value("Fmt") = 2;
         },
         "Archivo",
         "Este formato de reporte no es exportable",
         {}},
        {"Excel does nothing", {2026, 12, 27}, none, "menu:Excel", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Today must be fixed before the launch, because the dialog works out its default period
        // when it opens.
        svc.fixedToday = c.today;
        svc.errors.clear();
        Registry::instance().clearLog();
        // Puts back a file dialog that changes nothing, so the name answered in an earlier case
        // does not carry over. It has to come before the case's own changes, which may install
        // another answer.
        Registry::instance().intercept("wexpxls", [](Args&) {});
        Driver d = Driver::launch("wctacte");
        ASSERT_TRUE(d.open());
        // Both buttons are hidden, so the Excel case reaches its action through the menu.
        EXPECT_FALSE(d.button("Excel").shown);
        EXPECT_FALSE(d.button("Confirmar").shown);
        c.set(*this, d);
        d.act(c.how);
        EXPECT_EQ(svc.lastError(), u(c.message));
        const auto calls = allCalls(kStatements);
        expectCalledOnce(calls, c.call);
        // The dialog stays open after a refusal and after a successful request alike.
        EXPECT_TRUE(d.open());
        d.close();
    }
}

TEST_F(CreditDialogs, StatementStartsFromThePreferencesAndTheFolderType) {
    struct Case {
        bool coac;
        bool prefs;
        int fmt;
        const char* msg;
    };
    // Folder type and preferences row are switched together: with both, the dialog opens on format
    // 5 with the stored message; with neither, on format 1 with a blank one.
    for (const Case& c : {Case{true, true, 5, "Su estado de cuenta"}, Case{false, false, 1, ""}}) {
        // Empties the table on each pass, so the row inserted for the first case cannot supply a
        // message to the second.
        auto& del = db->prepare("t.delpref", "DELETE FROM PREFVE");
        del.execute();
        if (c.prefs) {
            auto& st =
                db->prepare("t.pref", "INSERT INTO PREFVE (PrefCod, PrefCCteMs) VALUES (0, ?)");
            st.bindAll({Value(Text(40, u(c.msg)))});
            ASSERT_EQ(st.execute(), data::kRow);
        }
        const bool coac = c.coac;
        // Must be in place before the launch, since the format is read as soon as the dialog
        // opens. A blank description stands for a folder type that does not exist.
        Registry::instance().intercept("pgetctip", [coac](Args& a) {
            EXPECT_EQ(a[0].str(), "COAC");
            a[1] = Value(Text(30, coac ? u("Carpeta Comercial") : QString()));
        });
        Driver d = Driver::launch("wctacte");
        EXPECT_EQ(d.value("Fmt").toInt(), c.fmt);
        EXPECT_EQ(d.value("CMsg").str(), u(c.msg));
        EXPECT_EQ(d.value("out").str(), "");
        d.close();
    }
}

TEST_F(CreditDialogs, StatementRefusesTheDocumentedAccountAndTheTextFileNameKeepsOneExtension) {
    cyf(0);
    Driver d = Driver::launch("wctacte");
    d.value("ICtaD") = Value(Text(1, u"S"));
    d.click("Pantalla");
    EXPECT_EQ(svc.lastError(), u("No está Habilitada Cuenta Documentada"));
    // The refusal also puts the option back to "N". That is why the second click, with nothing
    // else changed, goes through without an error.
    EXPECT_EQ(d.value("ICtaD").str(), "N");
    EXPECT_TRUE(callsOf("rctacte").isEmpty());
    svc.errors.clear();
    d.click("Pantalla");
    EXPECT_TRUE(svc.errors.empty());
    ASSERT_EQ(callsOf("rctacte").size(), 1);
    // The second request asks again even though the option is already "N", hence two calls.
    EXPECT_EQ(callsOf("pifsist").size(), 2) << "asked on every request";

    // The dialog hands the name back with its extension: one ".txt" only.
    struct Name {
        const char* typed;
        const char* kept;
    };
    // The extension is added only when missing, whatever its case: "ESTADO.TXT" is kept as typed.
    // Blanks around a name go first, so " x " becomes "x.txt" rather than a name with a gap before
    // the dot.
    for (const Name& n : {Name{"estado", "estado.txt"}, Name{"estado.txt", "estado.txt"},
                          Name{"ESTADO.TXT", "ESTADO.TXT"}, Name{" x ", "x.txt"}}) {
        fileAnswer(u(n.typed));
        d.click("Archivo");
        EXPECT_EQ(d.value("CFileN").str(), u(n.kept)) << n.typed;
    }
    // The same name accepted twice stays as it was.
    Registry::instance().intercept("wexpxls", [](Args&) {});
    // With a file dialog that changes nothing, the field's own value comes back each time, so a
    // second extension would show after two requests.
    d.value("CFileN") = Value(Text(40, u"estado.txt"));
    d.click("Archivo");
    d.click("Archivo");
    EXPECT_EQ(d.value("CFileN").str(), "estado.txt");
    // Mail hands the last text file's name on.
    Registry::instance().clearLog();
    d.click("mail");
    ASSERT_EQ(callsOf("pctactex").size(), 1);
    // Indexes here count from the first argument, without the program's name: 12 is the device and
    // 13 the file name, which was empty in the mail case of the table above.
    EXPECT_EQ(callsOf("pctactex")[0][13], "estado.txt");
    EXPECT_EQ(callsOf("pctactex")[0][12], "SND");
}

TEST_F(CreditDialogs, StatementPeriodFollowsTodayAndTheLastFieldConfirms) {
    Driver d = Driver::launch("wctacte");
    // A start date equal to today pulls the end along, here from the default 30/11/2026 to
    // 27/12/2026. The next entry, 01/12/2026, is not today and leaves that end alone.
    d.focus("DesdeFch").type("DesdeFch", "27/12/2026").tab();
    EXPECT_EQ(d.value("HastaFch").date(), Date(2026, 12, 27));
    d.focus("DesdeFch").type("DesdeFch", "01/12/2026").tab();
    EXPECT_EQ(d.value("HastaFch").date(), Date(2026, 12, 27)) << "another day leaves the end";
    // Leaving the last field backwards must not issue the statement. Only the forward Tab after it
    // does, and it goes to the screen.
    d.focus("CMsg").key(Key::BackTab);
    EXPECT_TRUE(callsOf("rctacte").isEmpty());
    d.focus("CMsg").tab();
    ASSERT_EQ(callsOf("rctacte").size(), 1);
    EXPECT_EQ(callsOf("rctacte")[0][9], "SCR");
    // F4 on the customers and the currency, nothing elsewhere.
    Registry::instance().intercept("wseldeud", [](Args& a) { a[0] = Value(0); });
    Registry::instance().intercept("wselmone", [](Args& a) { a[0] = Value(2); });
    // The picker's 0 replaces the previous upper customer, so a zero answer is stored like another
    // number.
    d.focus("HastaCli").key(Key::F4);
    EXPECT_EQ(d.value("HastaCli").toInt(), 0);
    d.focus("Mon").key(Key::F4);
    EXPECT_EQ(d.value("Mon").toInt(), 2);
    d.focus("Despreciar").key(Key::F4);
    // One call for the customer and one for the currency; the F4 on Despreciar adds none.
    EXPECT_EQ(callsOf("wseldeud").size() + callsOf("wselmone").size(), 2);
}

TEST_F(CreditDialogs, PendingCreditsDefaultsChecksAndTails) {
    struct Case {
        const char* name;
        // Becomes the start of the default period. An empty date means there is no lock, and the
        // start is then passed on blank.
        Date lock;
        std::function<void(CreditDialogs&, Driver&)> set;
        const char* how;
        const char* message;
        QStringList args;
    };
    const auto none = [](CreditDialogs&, Driver&) {};
    // The arguments are the period, the area range, an amount, the file name, its format and the
    // device. The period is checked before the areas, and a blank start is accepted. A lock date
    // of 05/01/2027 lies after today, 27/12/2026, so the untouched dialog is already refused. The
    // graphic entry runs the same period check but calls nothing when it passes.
    const Case cases[] = {
        {"lock date to today",
         Date(2026, 12, 1),
         none,
         "Pantalla",
         "",
         {"01/12/2026", "27/12/2026", "0", "9999", "0.00", "", "", "SCR"}},
        {"no lock date",
         Date(),
         none,
         "Impresora",
         "",
         {"", "27/12/2026", "0", "9999", "0.00", "", "", "PRN"}},
        {"lock date after today", Date(2027, 1, 5), none, "Pantalla", "Verificar Período", {}},
        {"reversed period and areas",
         Date(2026, 12, 1),
         [](CreditDialogs&, Driver& d) {
             // The end falls before the start of 01/12/2026 and the areas run from 9 to 1, so two
             // checks would fail. The period's message is the one expected.
             d.value("HFch") = Value(Date(2026, 1, 1));
             d.value("darea") = 9;
             d.value("harea") = 1;
         },
         "Pantalla",
         "Verificar Período",
         {}},
        {"reversed areas",
         Date(2026, 12, 1),
         [](CreditDialogs&, Driver& d) {
             d.value("darea") = 9;
             d.value("harea") = 1;
         },
         "Pantalla",
         "Verificar rango de areas",
         {}},
        {"graphic reversed", Date(2027, 1, 5), none, "menu:Graphic", "Verificar Período", {}},
        {"graphic issues nothing", Date(2026, 12, 1), none, "menu:Graphic", "", {}},
        {"Excel",
         Date(2026, 12, 1),
         none,
         "Excel",
         "",
         {"01/12/2026", "27/12/2026", "0", "9999", "0.00", "", "MSE", "FIL"}},
        {"file",
         Date(2026, 12, 1),
         [](CreditDialogs& t, Driver&) { t.fileAnswer(u("creditos.xlsx"), u("XLS")); },
         "Archivo",
         "",
         {"01/12/2026", "27/12/2026", "0", "9999", "0.00", "creditos.xlsx", "XLS", "FIL"}},
        {"file cancelled",
         Date(2026, 12, 1),
         [](CreditDialogs& t, Driver&) { t.fileAnswer(QString()); },
         "Archivo",
         "",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.errors.clear();
        Registry::instance().clearLog();
        const Date lock = c.lock;
        // Installed before the launch, as the start date is filled from it when the dialog opens.
        Registry::instance().intercept("pfecbloq", [lock](Args& a) { a[0] = Value(lock); });
        Registry::instance().intercept("wexpxls", [](Args&) {});
        Driver d = Driver::launch("wvcredpend");
        ASSERT_TRUE(d.open());
        // The button is absent from the screen, not merely hidden, so the graphic cases go through
        // the menu.
        EXPECT_EQ(d.screen().button("Graphic"), nullptr) << "no Graphic button";
        c.set(*this, d);
        d.act(c.how);
        EXPECT_EQ(svc.lastError(), u(c.message));
        const auto calls = callsOf("pvcredpend");
        expectCalledOnce(calls, c.args);
        d.close();
    }
}

TEST_F(CreditDialogs, DocumentsByTypeOffersTheCollectorsAndDispatches) {
    Driver d = Driver::launch("wrexti2");
    const Field* box = d.screen().field("DCob");
    ASSERT_NE(box, nullptr);
    // Asserted before the indexing below, which reaches up to choice 53. The labels are compared
    // with their trailing blanks.
    ASSERT_EQ(box->choices.size(), 54u);
    EXPECT_EQ(box->choices[0], (std::pair<QString, QString>{"0", "TODOS"}));
    EXPECT_EQ(box->choices[27], (std::pair<QString, QString>{"102", "OCA BL "}));
    EXPECT_EQ(box->choices[39], (std::pair<QString, QString>{"225", "CRED. DIR. PR   "}));
    EXPECT_EQ(box->choices[48], (std::pair<QString, QString>{"402", "OCA SP AC SGURO "}));
    EXPECT_EQ(box->choices[53], (std::pair<QString, QString>{"407", "CREDITEL SP AC SEGURO"}));
    // Strictly rising codes also rule out duplicates. They are compared as numbers because as text
    // "9" would come after "102".
    for (size_t i = 1; i < box->choices.size(); ++i)
        EXPECT_LT(box->choices[i - 1].first.toInt(), box->choices[i].first.toInt());

    // Leaving the first type raises it to capitals and copies it into the upper one, so a single
    // entry gives the range FC to FC.
    d.focus("Tip").type("Tip", "fc").tab();
    EXPECT_EQ(d.value("Tip").str(), "FC");
    EXPECT_EQ(d.value("HTip").str(), "FC");
    d.value("DCob") = 406;
    d.click("Impresora");
    ASSERT_EQ(callsOf("rrexti3").size(), 1);
    EXPECT_EQ(callsOf("rrexti3")[0],
              (QStringList{"FC", "FC", "01/11/2026", "30/11/2026", "406", "PRN", "", ""}));
    // Excel: the title and "MSE" behind "FIL", the file untouched.
    Registry::instance().clearLog();
    d.click("Excel");
    ASSERT_EQ(callsOf("rrexti3").size(), 1);
    // Skips the two types, the two dates and the collector, leaving device, file name or title,
    // and format.
    EXPECT_EQ(callsOf("rrexti3")[0].mid(5), (QStringList{"FIL", "Reporte por Tipos", "MSE"}));
    // The format stays in the dialog after the request. The later screen request shows the same
    // for a file: it still carries "tipos.csv" and "CSV" although the screen needs no file.
    EXPECT_EQ(d.value("out").str(), "MSE");
    // A file, then the screen with that file and format.
    fileAnswer(u("tipos.csv"), u("CSV"));
    Registry::instance().clearLog();
    d.click("Archivo");
    ASSERT_EQ(callsOf("rrexti3").size(), 1);
    EXPECT_EQ(callsOf("rrexti3")[0].mid(5), (QStringList{"FIL", "tipos.csv", "CSV"}));
    Registry::instance().clearLog();
    d.click("Pantalla");
    EXPECT_EQ(callsOf("rrexti3")[0].mid(5), (QStringList{"SCR", "tipos.csv", "CSV"}));
    // A customer: screen and printer only, and no file dialog for a file.
    d.value("Cli") = 1234;
    // Log and errors are cleared for each output, so the second one cannot pass on the message
    // left by the first.
    for (const char* how : {"Archivo", "Excel"}) {
        Registry::instance().clearLog();
        svc.errors.clear();
        d.click(how);
        EXPECT_EQ(svc.lastError(),
                  u("Si se indica un cliente los medios son pantalla o impresora"));
        EXPECT_TRUE(callsOf("wexpxls").isEmpty()) << how;
        EXPECT_TRUE(callsOf("rrexti3").isEmpty() && callsOf("rreporti").isEmpty()) << how;
    }
    Registry::instance().clearLog();
    d.click("Pantalla");
    // With a customer given, rreporti takes the place of rrexti3. It receives the customer, one
    // type instead of a range, the period and the device, and no collector.
    ASSERT_EQ(callsOf("rreporti").size(), 1);
    EXPECT_EQ(callsOf("rreporti")[0],
              (QStringList{"1234", "FC", "01/11/2026", "30/11/2026", "SCR"}));
    // The type checks come first.
    d.value("HTip") = Value(Text(7));
    // The blank upper type and the missing end date are both wrong; the message about the type is
    // expected.
    d.value("HastaF") = Value(Date());
    svc.errors.clear();
    d.click("Pantalla");
    EXPECT_EQ(svc.lastError(), u("Debe Indicarse Tipo de Comprobante"));
}

TEST_F(CreditDialogs, CollectionControlChecksTheTypeAndDispatches) {
    struct Case {
        const char* name;
        std::function<void(CreditDialogs&, Driver&)> set;
        const char* how;
        const char* message;
        QStringList call;
    };
    // Builds the change for a case that only types a type. The returned lambda keeps just the
    // pointer, which stays valid because the callers pass string literals.
    const auto typed = [](const char* t) {
        return [t](CreditDialogs&, Driver& d) { d.focus("T").type("T", u(t)); };
    };
    // Two things choose the program: whether a type is given and whether the output is a file.
    // Without a type it is rctrlcob or, for files, pexctrco; with one it is rctrcobd or pexctrcd,
    // and the type, in capitals, is inserted after the two "S" options. A type must match in full:
    // "PAG " is refused although PAGO begins that way.
    const Case cases[] = {
        {"all types on screen",
         [](CreditDialogs&, Driver&) {},
         "Pantalla",
         "",
         {"rctrlcob", "01/11/2026", "30/11/2026", "1", "99", "1", "S", "S", "N", "SCR"}},
        {"pago typed",
         typed("pago"),
         "Impresora",
         "",
         {"rctrcobd", "01/11/2026", "30/11/2026", "1", "99", "1", "S", "S", "PAGO", "N", "PRN"}},
        {"seña to Excel",
         typed("seña"),
         "Excel",
         "",
         {"pexctrcd", "01/11/2026", "30/11/2026", "1", "99", "1", "S", "S", u("SEÑA"), "N", "",
          "MSE", "FIL"}},
        {"all types to a file",
         [](CreditDialogs& t, Driver&) { t.fileAnswer(u("cobros.xlsx"), u("XLS")); },
         "Archivo",
         "",
         {"pexctrco", "01/11/2026", "30/11/2026", "1", "99", "1", "S", "S", "N", "cobros.xlsx",
          "XLS", "FIL"}},
        {"FC refused", typed("FC"), "Archivo", "Sólo PAGOs, SEÑAs, NCRFs, DEVOs y CCDOs", {}},
        {"PAG blank refused",
         [](CreditDialogs&, Driver& d) { d.value("T") = Value(Text(4, u"PAG ")); },
         "Archivo",
         "Sólo PAGOs, SEÑAs, NCRFs, DEVOs y CCDOs",
         {}},
        {"both cleared and no end",
         [](CreditDialogs&, Driver& d) {
             // Clearing both options is an error by itself, as the next case shows. With the end
             // date missing too, the date's message comes first.
             d.value("ICConf") = Value(Text(1, u"N"));
             d.value("ICNoCo") = Value(Text(1, u"N"));
             d.value("HastaF") = Value(Date());
         },
         "Pantalla",
         "Debe Especificarse la Fecha Final",
         {}},
        {"both cleared",
         [](CreditDialogs&, Driver& d) {
             // With both options cleared no document could qualify, so the request is refused
             // instead of producing an empty report.
             d.value("ICConf") = Value(Text(1, u"N"));
             d.value("ICNoCo") = Value(Text(1, u"N"));
         },
         "Pantalla",
         "No Existen Comprobantes que Cumplan las Condiciones",
         {}},
        {"currency 3 from the picker",
         [](CreditDialogs&, Driver& d) {
             // The picker is handed the current currency, 1, and answers 3. The answer is still
             // checked on request: 3 is refused here even though it came from the picker.
             Registry::instance().intercept("wselmone", [](Args& a) {
                 EXPECT_EQ(a[0].toInt(), 1) << "handed 1";
                 a[0] = Value(3);
             });
             d.focus("Mon").key(Key::F4);
         },
         "Pantalla",
         "Debe Especificarse la Moneda",
         {}},
        {"branch 0 for the last",
         [](CreditDialogs&, Driver& d) { d.value("HSuc") = 0; },
         "Pantalla",
         "Verificar Rango de Sucursales",
         {}},
    };
    const QStringList programs{"rctrlcob", "rctrcobd", "pexctrco", "pexctrcd"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.errors.clear();
        Registry::instance().clearLog();
        // Neutral answer for the file dialog, set before the case's changes so that fileAnswer can
        // replace it.
        Registry::instance().intercept("wexpxls", [](Args&) {});
        Driver d = Driver::launch("wctrlcob");
        ASSERT_TRUE(d.open());
        c.set(*this, d);
        d.act(c.how);
        EXPECT_EQ(svc.lastError(), u(c.message));
        const auto calls = allCalls(programs);
        expectCalledOnce(calls, c.call);
        // In this table an empty call means a refusal in each case, none a cancelled dialog, so
        // the file dialog must not have been opened either.
        if (c.call.isEmpty()) {
            EXPECT_TRUE(callsOf("wexpxls").isEmpty()) << "refused before the file dialog";
        }
        d.close();
    }
}

}  // namespace
}  // namespace vuk::paramtest

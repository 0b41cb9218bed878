// "Trabajar Con Asientos Caja": the list from a date on, the re-login and
// the cashier rule of each option code and event, adding an entry in its
// date window, printing and exporting one entry, its daily cash sheet.

#include "tests/cash/fixture.h"

namespace vuk::cashtest {
namespace {

// Drives the program wjtrabas through a Driver on a seeded database, while the programs it calls
// are replaced by intercepts that log the call or write an answer into its arguments. A test sets
// the intercepts first, launches the screen, leaves the date filter so that the list loads, fires
// a key, option code or event, then reads the call log, svc.errors, the grid and the tables. Tests
// that loop over cases clear the log and the errors per case, because both add up; intercepts
// outlive clearLog. Row numbers in the tests rest on the order the seeded entries take in the
// list.
class EntryListTest : public vuk::test::Arranged<CashTest> {
  protected:
    // With the filter at 24/12/2026 the list runs by date, so entry 4 (24/12) is row 0, entry 1
    // (26/12) row 1 and entry 2 (27/12) row 2. The tests address rows by these numbers; a new
    // seeded entry of journal 2 in that range shifts them.
    void arrange() override {
        entry(1, Date(2026, 12, 26), 1, kAna.code);
        entry(2, Date(2026, 12, 27), 2, kBeto.code);
        entry(3, Date(2026, 12, 27), 1, kAna.code, 3);  // a sales entry: never listed
        entry(4, Date(2026, 12, 24), 1, 42);            // a cashier with no user
        entry(5, Date(2026, 12, 10), 1, kAna.code);     // before the filter's date
        line(1, 1, "1111.01", "150.00", "0.00");
        line(1, 2, "4111.00", "0.00", "150.00");
    }
    // The screen open and loaded, as the cashier leaves the date filter.
    Driver open() {
        // Launching alone leaves the grid empty. The move into Fecha and the tab out of it trigger
        // the first load, even with the date unchanged.
        Driver d = Driver::launch("wjtrabas");
        d.focus("Fecha").tab();
        return d;
    }
    // wrelogin answers: the cashier who signs in, or none (given up).
    void signsIn(const Cashier* c) {
        // The answer travels back in the caller's arguments: code, name and a 1 for success. The
        // lambda keeps the pointer, not a copy, so the cashier must outlive the intercept, as the
        // fixture's constants do.
        Registry::instance().intercept("wrelogin", [c](Args& a) {
            // Giving up is told by leaving the arguments as they came and the last cashier
            // unchanged.
            if (!c) return;
            a[0] = Value(c->code);
            a[1] = Value(QString::fromLatin1(c->name));
            a[2] = Value(1);
            cash::setLastCashier(c->code);
        });
    }
};

TEST_F(EntryListTest, ListsTheCashEntriesFromThreeDaysBackOnDemand) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wjtrabas");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), 0) << "nothing is read until the filter is left";
    // Three days back from the scripted today: 27/12 less 3 is 24/12. Entry 4 carries that very
    // date and is listed below, so the limit is inclusive.
    EXPECT_EQ(d.value("Fecha").date(), Date(2026, 12, 24));
    EXPECT_EQ(d.field("Usuanom").value.str(), "ANA");
    EXPECT_FALSE(d.field("Ucod").visible);
    EXPECT_FALSE(d.field("Scod").visible);
    EXPECT_FALSE(d.field("Pgmname").visible);
    d.focus("Fecha").tab();  // left unchanged, the first time it loads
    // Ordered by date and not by number, which is why 4 precedes 1. Entry 5 (10/12) is too early
    // and entry 3 has journal 3.
    EXPECT_EQ(d.columnValues("Nro_asient"), (QStringList{"4", "1", "2"}));
    EXPECT_EQ(d.list().shownCell(1, 4).trimmed(), "150.00");
    EXPECT_EQ(d.list().shownCell(1, 6).trimmed(), "ANA");
    // Cashier 42 has no row in USUARI; the entry must still be listed, with a blank name, rather
    // than drop out of the list.
    EXPECT_EQ(d.cell(0, "UsuaNom"), QString());  // no such user
    EXPECT_EQ(d.cell(2, "UsuaCod"), "6");
    EXPECT_EQ(d.cell(2, "Tipo_diari"), "2");
    // Left unchanged again, no reload; changed, from the first row.
    d.option(0, '9');
    d.focus("Fecha").tab();
    // The 9 typed in row 0 works as a probe: a reload would have blanked it, so its survival
    // proves that no rows were read.
    EXPECT_EQ(d.cell(0, "Op"), "9");
    d.type("Fecha", "01/12/2026").tab();
    EXPECT_EQ(d.columnValues("Nro_asient"), (QStringList{"5", "4", "1", "2"}));
    // Entry 4, which held the 9 in row 0, is now row 1 behind entry 5. Its blank code shows that
    // the rows were read afresh.
    EXPECT_EQ(d.cell(1, "Op"), QString());
    d.type("Fecha", "28/12/2026").tab();
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), QString::fromUtf8(ui::kNoRows));

    // The buttons as START leaves them.
    EXPECT_FALSE(d.button("Eliminar").shown);
    EXPECT_FALSE(d.button("Elegir").shown);
    EXPECT_EQ(d.button("Editar").tooltip, "3=Editar");
    EXPECT_EQ(d.button("Visualizar").tooltip, "1=Ver Información");
    EXPECT_EQ(d.button("Imprimir").tooltip, "Listar Rango");
    EXPECT_EQ(d.button("Planilla").tooltip, "5=Emite planilla de caja");
    EXPECT_EQ(d.button("Planilla").picture, "placaj");
    EXPECT_TRUE(d.screen().menuPads().empty());
}

TEST_F(EntryListTest, OnlyTheEntrysCashierSignedInAgainEditsItOrIssuesItsSheet) {
    VUK_SKIP_WITHOUT_ENGINE();
    record({"wasver", "wjconsol", "riplacaj", "rlscoas"});
    // The third argument is where wmedio returns the chosen destination; the SCR set here comes
    // back as the last argument of the riplacaj and rlscoas calls expected below.
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = Value(Text(3, u"SCR")); });
    const QString other = QString::fromUtf8("El Asiento es de otro Cajero");
    struct Case {
        const char* how;  // an option code, or an event
        // Null means that the sign-in is given up.
        const Cashier* who;
        int row;  // 1: ANA's entry 1, 2: BETO's entry 2
        const char* program;
        QStringList args;
        // Used as a flag: empty expects no error, and the "x" stands for the one refusal text held
        // in other.
        const char* message;
        // A given-up sign-in leaves ANA on the screen, but a completed one changes the name even
        // when the entry is then refused: BETO on ANA's entry expects BETO.
        const char* userAfter;
    };
    // The entry's date fills both ends of the date range and its cashier's code both ends of the
    // cashier range: entry 1 gives 26/12/2026 twice and 5 twice.
    const QStringList sheet1{"26/12/2026", "26/12/2026", "1", "999", "1",
                             "99",         "5",          "5", "S",   "SCR"};
    const QStringList sheet2{"27/12/2026", "27/12/2026", "1", "999", "1",
                             "99",         "6",          "6", "S",   "SCR"};
    const Case cases[] = {
        {"2", &kAna, 1, "wjconsol", {"26/12/2026", "1"}, "", "ANA"},
        {"3", &kAna, 1, "wjconsol", {"26/12/2026", "1"}, "", "ANA"},
        {"EDITAR", &kAna, 1, "wjconsol", {"26/12/2026", "1"}, "", "ANA"},
        {"5", &kAna, 1, "riplacaj", sheet1, "", "ANA"},
        {"PLACAJ", &kAna, 1, "riplacaj", sheet1, "", "ANA"},
        {"2", nullptr, 1, "", {}, "x", "ANA"},
        {"EDITAR", nullptr, 1, "", {}, "x", "ANA"},
        {"5", nullptr, 1, "", {}, "x", "ANA"},
        {"2", &kBeto, 1, "", {}, "x", "BETO"},
        {"PLACAJ", &kBeto, 1, "", {}, "x", "BETO"},
        // BETO on his own entry: his code is the sheet's cashier range.
        {"3", &kBeto, 2, "wjconsol", {"27/12/2026", "2"}, "", "BETO"},
        {"5", &kBeto, 2, "riplacaj", sheet2, "", "BETO"},
        // Viewing and printing ask nobody.
        {"1", nullptr, 2, "wasver", {"2", "2"}, "", "ANA"},
        {"VISUALIZAR", nullptr, 2, "wasver", {"2", "2"}, "", "ANA"},
        {"4", nullptr, 2, "rlscoas", {"2", "2", "2", "SCR"}, "", "ANA"},
        {"IMPRIMIR", nullptr, 2, "rlscoas", {"2", "2", "2", "SCR"}, "", "ANA"},
        {"6", nullptr, 1, "", {}, "", "ANA"},  // any other code: nothing, no message
    };
    for (const Case& c : cases) {
        const QString how = QString::fromLatin1(c.how);
        SCOPED_TRACE(
            (how + ' ' + (c.who ? c.who->name : "-") + ' ' + QString::number(c.row)).toStdString());
        // Each case needs a screen of its own, since the signed-in name stays on the screen: the
        // cases after BETO's expect ANA again.
        ui::closeAllScreens();
        Registry::instance().clearLog();
        svc.errors.clear();
        signsIn(c.who);
        Driver d = open();
        // Stops the test before a case's row number could point at a different entry.
        ASSERT_EQ(d.rows(), 3);
        // A single character is typed as an option code on the row and sent with Enter. Anything
        // longer is an event, fired with the cursor already on the row, because the event acts on
        // the current entry.
        if (how.size() == 1) {
            d.option(c.row, how.at(0)).enter();
        } else {
            d.row(c.row);
            ASSERT_TRUE(d.menu(how));
        }
        const bool asks = QStringList{"2", "3", "5", "EDITAR", "PLACAJ"}.contains(how);
        EXPECT_EQ(d.calls("wrelogin").size(), asks ? 1u : 0u);
        // All four programs are looked at, not just the expected one, so a call to the wrong
        // program fails as well. Where the case names no program, none of the four may have been
        // called.
        for (const char* p : {"wasver", "wjconsol", "riplacaj", "rlscoas"}) {
            const auto got = callsOf(QString::fromLatin1(p));
            if (QString::fromLatin1(p) == QString::fromLatin1(c.program)) {
                ASSERT_EQ(got.size(), 1);
                EXPECT_EQ(got[0], c.args);
            } else {
                EXPECT_TRUE(got.isEmpty()) << p;
            }
        }
        EXPECT_EQ(svc.errors, QString::fromLatin1(c.message).isEmpty()
                                  ? std::vector<QString>{}
                                  : std::vector<QString>{other});
        EXPECT_EQ(d.field("Usuanom").value.str(), QString::fromLatin1(c.userAfter));
    }
}

TEST_F(EntryListTest, EachRowMarkedForTheRuleAsksItsOwnSignIn) {
    VUK_SKIP_WITHOUT_ENGINE();
    record({"wasver", "wjconsol", "riplacaj", "rlscoas"});
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = Value(Text(3, u"PRN")); });
    signsIn(&kAna);
    Driver d = open();
    // The marked rows are entry 4 of cashier 42, entry 1 of ANA and entry 2 of BETO. ANA answers
    // all three sign-ins, so the permitted entry sits between two refused ones.
    d.option(0, '2').option(1, '2').option(2, '2').enter();
    EXPECT_EQ(d.calls("wrelogin").size(), 3u);
    // ANA owns entry 1 only: two refusals, the walk goes on after each.
    EXPECT_EQ(callsOf("wjconsol"), (QList<QStringList>{{"26/12/2026", "1"}}));
    EXPECT_EQ(svc.errors.size(), 2u);
    // Reloaded from the first row, every code blank again.
    EXPECT_EQ(d.columnValues("Op").join(QString()), QString());
    // The cursor goes back to the top as well, although the last row handled was row 2.
    EXPECT_EQ(d.cursor(), 0);

    Registry::instance().clearLog();
    // Different codes in one pass: rows 0 and 2 are viewed and row 1 is printed. Printing passes
    // the entry number twice, which entry 1 shows with its 1, 1 and 2.
    d.option(0, '1').option(1, '4').option(2, '1').enter();
    EXPECT_EQ(d.calls("wrelogin").size(), 0u);
    EXPECT_EQ(callsOf("wasver"), (QList<QStringList>{{"4", "2"}, {"2", "2"}}));
    EXPECT_EQ(callsOf("rlscoas"), (QList<QStringList>{{"1", "1", "2", "PRN"}}));
}

TEST_F(EntryListTest, AnEmptyGridHasNoEntryToActOn) {
    VUK_SKIP_WITHOUT_ENGINE();
    record({"wasver", "wjconsol", "riplacaj", "wmedio"});
    signsIn(&kAna);
    Driver d = Driver::launch("wjtrabas");  // not loaded yet
    for (const char* ev : {"Visualizar", "Editar", "Imprimir", "Placaj"}) {
        svc.errors.clear();
        // No entry is dated 2030 or later, so the grid stays empty whether or not the event makes
        // the screen read the list.
        d.type("Fecha", "01/01/2030");
        ASSERT_TRUE(d.menu(QString::fromLatin1(ev))) << ev;
        EXPECT_EQ(svc.errors, std::vector<QString>{"Debe seleccionar un asiento."}) << ev;
    }
    // wrelogin is among them: the check for a selected entry comes before the sign-in, so nobody
    // is asked for a password in vain.
    for (const char* p : {"wasver", "wjconsol", "wmedio", "wrelogin", "riplacaj"})
        EXPECT_TRUE(callsOf(QString::fromLatin1(p)).isEmpty()) << p;
    // Eliminar deletes nothing.
    d.type("Fecha", "01/12/2026").tab();
    EXPECT_TRUE(d.menu("Eliminar"));
    // The table keeps its 5 headers while the list shows 4, as entry 3 is of another journal.
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 5);
    EXPECT_EQ(d.rows(), 4);
}

TEST_F(EntryListTest, PrintingGoesToTheEntrysPrintOrItsExportKeepingTheFile) {
    VUK_SKIP_WITHOUT_ENGINE();
    record({"rlscoas", "pexpasi"});
    // The intercept below holds this by reference, so assigning it in the loop changes the answer
    // of the next run.
    QString dest;
    QStringList offered;
    // The answers of the file dialog, one taken per call. They must match the three XLS runs in
    // number and order, as front() needs an element; the pair of blanks is the cancel.
    std::deque<QStringList> files{{"asiento2", "CSV"}, {"", ""}, {"caja", "XLS"}};
    Registry::instance().intercept("wmedio", [&](Args& a) {
        EXPECT_EQ(a[0].str(), "Asiento Contable");
        EXPECT_EQ(a[1].str(), "S");
        a[2] = Value(Text(3, dest));
    });
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        // Noted before the arguments are overwritten, since the same two carry the offered name
        // and type in and the chosen ones out.
        offered << a[0].str() + '/' + a[1].str();
        a[0] = Value(Text(40, files.front()[0]));
        a[1] = Value(Text(3, files.front()[1]));
        files.pop_front();
    });
    Driver d = open();
    d.row(2);
    // The order matters, because the runs share one screen and the screen remembers the last file.
    // MSE goes to pexpasi with a blank file name and without the file dialog, which is why offered
    // ends with three items and not four.
    const struct {
        const char* dest;
        const char* program;
        QStringList args;
    } runs[] = {
        {"", "", {}},
        {"PRN", "rlscoas", {"2", "2", "2", "PRN"}},
        {"MSE", "pexpasi", {"2", "2", "2", "", "MSE", "FIL"}},
        {"XLS", "pexpasi", {"2", "2", "2", "asiento2", "CSV", "FIL"}},
        {"XLS", "", {}},  // the file dialog cancelled: nothing, no message
        {"XLS", "pexpasi", {"2", "2", "2", "caja", "XLS", "FIL"}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.dest);
        Registry::instance().clearLog();
        svc.errors.clear();
        dest = QString::fromLatin1(r.dest);
        d.key(Key::F3);
        const QString program = QString::fromLatin1(r.program);
        for (const char* p : {"rlscoas", "pexpasi"}) {
            const auto got = callsOf(QString::fromLatin1(p));
            if (program == QString::fromLatin1(p))
                EXPECT_EQ(got, QList<QStringList>{r.args});
            else
                EXPECT_TRUE(got.isEmpty()) << p;
        }
        // Having no destination is an error that is reported; a cancelled file dialog is not, even
        // though neither calls a program.
        EXPECT_EQ(svc.errors, dest.isEmpty()
                                  ? std::vector<QString>{QString::fromUtf8(kNoDestination)}
                                  : std::vector<QString>{});
    }
    // The first export's name is offered again, then blank after the cancel.
    EXPECT_EQ(offered, (QStringList{"/", "asiento2/CSV", "/"}));
}

TEST_F(EntryListTest, AddingAnEntryInItsDateWindow) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString invalid = QString::fromUtf8("La Fecha Indicada no es Válida");
    struct Case {
        // Accepted from the lock date up to today, both included; here 20/12 to 27/12.
        Date day;
        Date lock;
        bool rate;  // pbscoco called
        bool made;
        const char* message;
    };
    const Date lock(2026, 12, 20);
    // The rate is asked just for today's date, and before the lock is checked: with the lock at
    // 29/12, today is refused after pbscoco has run. An empty date ends the adding without a
    // message.
    const Case cases[] = {
        {lock, lock, false, true, ""},  // the lock date itself is accepted here
        {lock.addDays(-1), lock, false, false, "x"},
        {kToday, lock, true, true, ""},
        {kToday.addDays(1), lock, false, false, "x"},
        {Date(), lock, false, false, ""},
        {kToday, Date(2026, 12, 29), true, false, "x"},  // rate asked first all the same
    };
    // Kept running across the cases, since the entries made stay in the database: 5 at first, 7 at
    // the end.
    int entries = count("SELECT count(*) FROM CABAST");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toIso().toStdString());
        ui::closeAllScreens();
        Registry::instance().clearLog();
        svc.errors.clear();
        setLock(c.lock);
        // BETO signs in again to add it; the editor enters one line.
        host.script("wrelogin", [](Driver& w) {
            w.type("Usuario", "BETO");
            w.type("Clave", "beto-clave").enter();
        });
        Registry::instance().intercept("wpidefch", [&](Args& a) {
            EXPECT_EQ(a[0].date(), kToday);
            EXPECT_EQ(a[1].str(), "del Asiento");
            a[2] = Value(c.day);
        });
        record({"pbscoco"});
        // Stays 0 unless the editor is called, so it tells both whether an entry was made and
        // which number it got.
        int opened = 0;
        Registry::instance().intercept("wjconsol", [&](Args& a) {
            opened = int(a[1].toInt());
            EXPECT_EQ(a[0].date(), c.day);
            // Committed before the editor opens.
            EXPECT_FALSE(db->inTransaction());
            // Writes the line without touching the header, so the totals checked later can come
            // only from the step that follows the editor.
            exec(
                "INSERT INTO LINAST (Nro_asient, LAsiLin, Cod_imputa, LAsiDebe, LAsiHaber, "
                "LAsiConcep, CarpTipo, CarpNro) VALUES (?, 1, 1111.01, 10, 0, '', '', 0)",
                {Value(opened)});
        });
        Driver d = open();
        const int before = d.rows();
        d.key(Key::F6);
        EXPECT_EQ(callsOf("pbscoco").size(), c.rate ? 1 : 0);
        if (c.rate) {
            EXPECT_EQ(callsOf("pbscoco")[0], (QStringList{"2", "27/12/2026"}));
        }
        EXPECT_EQ(svc.errors, QString::fromLatin1(c.message).isEmpty()
                                  ? std::vector<QString>{}
                                  : std::vector<QString>{invalid});
        EXPECT_EQ(opened > 0, c.made);
        if (c.made) {
            ++entries;
            EXPECT_EQ(count("SELECT Tipo_diari FROM CABAST WHERE Nro_asient = ?", {Value(opened)}),
                      2);
            // The session belongs to ANA, so the 6 here proves that the header takes the cashier
            // from the new sign-in.
            EXPECT_EQ(count("SELECT UsuaCod FROM CABAST WHERE Nro_asient = ?", {Value(opened)}),
                      kBeto.code);
            EXPECT_EQ(count("SELECT CSucuCod FROM CABAST WHERE Nro_asient = ?", {Value(opened)}),
                      1);
            EXPECT_EQ(totals(opened), "10.00 0.00");  // presras after the editor
        }
        EXPECT_EQ(count("SELECT count(*) FROM CABAST"), entries);
        // Reloaded from the first row in every case; the screen's user is BETO.
        EXPECT_EQ(d.rows(), before + (c.made && c.day >= Date(2026, 12, 24) ? 1 : 0));
        EXPECT_EQ(d.field("Usuanom").value.str(), "BETO");
    }
}

TEST_F(EntryListTest, AGivenUpSignInAddsNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    record({"wpidefch", "wjconsol"});
    host.script("wrelogin", [](Driver& w) { w.close(); });
    Driver d = open();
    d.key(Key::F6);
    EXPECT_TRUE(callsOf("wpidefch").isEmpty());
    EXPECT_TRUE(svc.errors.empty());
    // The counter has not moved, so no number was drawn before the sign-in was settled.
    EXPECT_EQ(series(), 0);
}

TEST_F(EntryListTest, AHeaderThatFailsLeavesNeitherItNorItsNumber) {
    VUK_SKIP_WITHOUT_ENGINE();
    signsIn(&kAna);
    record({"wjconsol", "pbscoco"});
    Registry::instance().intercept("wpidefch", [](Args& a) { a[2] = Value(kToday); });
    Driver d = open();
    // The header's writer fails after the number was drawn.
    Registry::instance().intercept("pgrcaas", [](Args&) {});
    d.key(Key::F6);
    EXPECT_TRUE(callsOf("wjconsol").isEmpty());
    // The draw is undone together with the header, so a failed attempt leaves no gap in the
    // numbering.
    EXPECT_EQ(series(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 5);
    EXPECT_FALSE(db->inTransaction());
    // The editor left with no line: presras takes the header away.
    Registry::instance().clearIntercepts();
    // Clearing the intercepts also removed the sign-in and the fixture's own one for paudit, so
    // all that the second attempt needs is set again.
    signsIn(&kAna);
    record({"wjconsol", "pbscoco", "paudit"});
    Registry::instance().intercept("wpidefch", [](Args& a) { a[2] = Value(kToday); });
    d.key(Key::F6);
    ASSERT_EQ(callsOf("wjconsol").size(), 1);
    const int n = callsOf("wjconsol")[0][1].toInt();
    // The counter stood at 0, but entries 1 to 5 were inserted without it, so the draw has to move
    // beyond them.
    EXPECT_EQ(n, 6);  // past the entries already written
    EXPECT_EQ(count("SELECT count(*) FROM CABAST WHERE Nro_asient = ?", {Value(n)}), 0);
}

}  // namespace
}  // namespace vuk::cashtest

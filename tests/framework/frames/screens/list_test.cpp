// The list-screen frame driven through the test driver on a small table.

#include <QStringList>

#include "tests/framework/frames/screens/fixture.h"

namespace vuk::ui::test {
namespace {

QStringList codes(const Driver& d) {
    return d.columnValues("TstCod");
}

QStringList allCodes() {
    QStringList out;
    for (const Row& r : fixtureRows()) out << QString::number(r.code);
    return out;
}

// ---------------------------------------------------------------- opening

TEST_F(ListTest, OpensLoadedWithTheSessionHeaderAndTheGridFocused) {
    Driver d = open(fixtureDef(), "arg");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(codes(d), allCodes());
    EXPECT_EQ(d.cell(0, "TstNom"), "ARGENTINA");
    // Column 0 is the option column, so 1 is the code; the mask "999" shows it right-aligned in
    // three places.
    EXPECT_EQ(d.list().shownCell(0, 1), "  1");
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
    EXPECT_EQ(d.statusLine(), "");
    // The statement is prepared under the program's name by the time the list is loaded;
    // AConsoleWithoutBranchClosesBeforeItShows checks the opposite.
    EXPECT_TRUE(db->isPrepared("wtstlst"));
    // The header: puspusu's six values, today's date, capitals where declared.
    EXPECT_EQ(d.calls("puspusu").size(), 1u);
    EXPECT_EQ(d.text("Usuanom"), "MARIA");
    EXPECT_EQ(d.text("Sucu"), "CENTRO");
    // The session holds "Empresa de Prueba"; companyCaps is what shows it in capitals.
    EXPECT_EQ(d.shown("Tit").trimmed(), "EMPRESA DE PRUEBA");
    EXPECT_EQ(d.shown("Today"), "27/12/26");
    EXPECT_EQ(d.field("Tit").tooltip, "Nombre de la Empresa");
    for (const char* hidden : {"Ucod", "Scod", "Pgmname"}) EXPECT_FALSE(d.field(hidden).visible);
    // Pgmname is the declaration's second name, with its capitals, not the lower-case "wtstlst"
    // the screen is launched by.
    EXPECT_EQ(d.text("Pgmname"), "WTstLst");
    // START's buttons.
    EXPECT_FALSE(d.button("Eliminar").shown);
    EXPECT_TRUE(d.button("Agregar").shown);
    EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar Datos");
    EXPECT_EQ(d.button("Imprimir").picture, "reportes");
    EXPECT_EQ(d.argument(), Value("arg"));
}

// One screen runs all the cases, so each types both filters over those of the case before. Leaving
// the name field is what reloads the grid. With "6" and "B" the prefix alone finds 2, 5 and 8, and
// the lower bound leaves 8.
TEST_F(ListTest, PrefixAndLowerBoundFilters) {
    struct Case {
        const char* code;
        const char* name;
        QStringList expected;
    };
    // The two long-name cases turn on the field width of 30. The name without its last letter has
    // 29, which leaves room for one "%" and finds 55 and 89; the full name leaves none and finds
    // 55 alone.
    const Case cases[] = {
        {"0", "", allCodes()},
        {"5", "", {"5", "8", "13", "21", "34", "55", "89"}},
        {"0", "B", {"2", "5", "8"}},
        {"0", "bo", {"5"}},          // typed in capitals
        {"0", "A%B", {"13", "34"}},  // "%" keeps its meaning
        {"0", "A_C", {"21"}},        // "_" too
        {"0", " URU", {}},           // leading blanks count
        {"0", "URUGUAY   ", {"3"}},  // trailing ones do not
        {"0", "REPUBLICA ORIENTAL DEL URUGUA", {"55", "89"}},
        {"0", "REPUBLICA ORIENTAL DEL URUGUAY", {"55"}},  // full width: that name only
        {"6", "B", {"8"}},
        {"999", "", {}},
    };
    Driver d = open(fixtureDef());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / '" + c.name + "'");
        d.type("Codtst", c.code).type("Nomtst", c.name).tab();
        EXPECT_EQ(codes(d), c.expected);
    }
    EXPECT_EQ(d.text("Nomtst"), "");
    // Trailing blanks are dropped before the padding and leading ones are kept: "AB " at width 6
    // is two letters and four "%".
    EXPECT_EQ(prefixPattern("AB ", 6), "AB%%%%");
    EXPECT_EQ(prefixPattern(" A", 4), " A%%");
    EXPECT_EQ(prefixPattern("", 3), "%%%");
}

// A fetched row tested again as the engines compare: a typed beginning
// (ASCII or not), the whole text, "_" and "%" anywhere.
TEST(LikeMatch, ComparesAsTheEngines) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The pattern must cover the whole text, so "abc" does not match "ABCD" without a "%". Case is
    // ignored for accented letters too, but the accent itself counts: "ÑANDU%" does not match
    // "ñandú".
    const Case cases[] = {
        {"ABIENTE 1", "ab%%%%", true},
        {"abiente", "AB%", true},
        {"A", "AB%", false},
        {"XAB", "AB%", false},
        {"anything", "%%%", true},
        {"", "%", true},
        {"", "", true},
        {"x", "", false},
        {"ABC", "abc", true},
        {"ABCD", "abc", false},
        {"ABC", "a_c%", true},
        {"XABC", "%abc%", true},
        {"ÑANDÚ", "ñan%", true},
        {"ñandú", "ÑANDU%", false},
        {"ÁB", "áb%", true},
        {"AB ÑU", "ab%", true},
        {"A_B", "A_%", true},
        {" AB", "AB%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match);
    }
}

// A reload writes its rows over the last load's, the standard load each
// text into the string it replaces: what shows is only the new load, and a
// value of the old one that something else kept stays as it was. The same
// for a load through its own LOAD.
TEST_F(ListTest, AReloadShowsOnlyItsOwnRowsAndLeavesKeptValuesAlone) {
    // Returning append() for each fetched row gives the same list as the standard load, but by way
    // of the LOAD handler, so the loop below checks both ways of filling a row.
    ListDef hooked = fixtureDef(QStringLiteral("wtstload"));
    hooked.onLoad([](ListScreen& s) { return s.append(); });
    const auto rename = [this](int code, const QString& name) {
        auto& st = db->prepare("tst_ren", "UPDATE [TSTLST] SET [TstNom] = ? WHERE [TstCod] = ?");
        st.bindAll({name, code});
        // A failed ASSERT inside the lambda leaves the lambda only; the test goes on with the
        // failure recorded.
        ASSERT_EQ(st.execute(), 0) << st.lastError().toStdString();
    };
    for (const ListDef& def : {fixtureDef(), hooked}) {
        SCOPED_TRACE(def.program.toStdString());
        // A pass leaves names changed and row 144 in the table, so the next one puts the names
        // back and deletes that row. On the first pass there is nothing to delete, so the check
        // below refuses kFailed and accepts other answers.
        for (const Row& r : fixtureRows()) rename(r.code, r.name);
        auto& drop = db->prepare("tst_del", "DELETE FROM [TSTLST] WHERE [TstCod] = 144");
        ASSERT_NE(drop.execute(), data::kFailed) << drop.lastError().toStdString();
        Driver d = open(def);
        ASSERT_EQ(d.rows(), 10);
        // Both values are taken before the reload and held across it. If the load wrote into text
        // they still shared with the row, they would change with it.
        const Value first = d.list().cell(0, QStringLiteral("TstNom"));  // the cursor's row too
        const Value third = d.list().cell(2, QStringLiteral("TstNom"));
        const auto names = [&d] {
            QStringList out;
            for (int r = 0; r < d.rows(); ++r) {
                const Value& v = d.list().cell(r, QStringLiteral("TstNom"));
                // A name keeps the column's 30 characters whatever was loaded into it, the blank
                // one included. This looks at the padded text because str() gives it without the
                // trailing blanks.
                EXPECT_EQ(v.text().padded().size(), 30) << r;
                out << v.str();
            }
            return out;
        };
        rename(1, QStringLiteral("ÑANDÚ"));
        rename(3, QStringLiteral("NOMBRE DE TREINTA LETRAS JUSTO"));  // the whole width
        // A blank name over "BOLIVIA" shows whether letters of the old text are left behind.
        rename(5, QString());
        insert(144, QStringLiteral("GUAYANÁ"), 1440);
        d.key(Key::F5);
        EXPECT_EQ(names(),
                  QStringList({"ÑANDÚ", "BRASIL", "NOMBRE DE TREINTA LETRAS JUSTO", "", "BELICE",
                               "A%B PAIS", "A_C PAIS", "AXB PAIS", "REPUBLICA ORIENTAL DEL URUGUAY",
                               "REPUBLICA ORIENTAL DEL URUGUA", "GUAYANÁ"}));
        EXPECT_EQ(d.cell(10, "TstCod"), "144");
        EXPECT_EQ(d.cell(10, "TstMtss"), "1440");
        EXPECT_EQ(first.str(), "ARGENTINA");
        EXPECT_EQ(third.str(), "URUGUAY");
        // Fewer rows than the last load, then none, then more again.
        d.type("Nomtst", "B").key(Key::F5);
        // BOLIVIA was blanked above, so "B" now finds two rows and not three.
        EXPECT_EQ(names(), QStringList({"BRASIL", "BELICE"}));
        EXPECT_EQ(codes(d), QStringList({"2", "8"}));
        d.type("Nomtst", "ZZ").key(Key::F5);
        EXPECT_EQ(d.rows(), 0);
        d.type("Nomtst", "").key(Key::F5);
        // Eleven rows are the fixture's ten and code 144.
        EXPECT_EQ(d.rows(), 11);
        EXPECT_EQ(names().first(), "ÑANDÚ");
        EXPECT_EQ(names().last(), "GUAYANÁ");
        EXPECT_EQ(codes(d).last(), "144");
        d.close();
    }
}

TEST_F(ListTest, NoRowsMessageAndItsClearing) {
    Driver d = open(fixtureDef());
    // The highest fixture code is 89, so a lower bound of 999 finds nothing.
    d.type("Codtst", "999").tab();
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), kNoRows);
    // Empty grid: events see blank row values, the walk visits nothing.
    EXPECT_EQ(d.value("TstCod"), Value(0));
    d.enter();
    EXPECT_TRUE(d.calls("tedit").empty());
    d.focus("Codtst").type("Codtst", "0").tab();
    EXPECT_EQ(d.rows(), 10);
    EXPECT_EQ(d.statusLine(), "");
    // Another text on the status line is left alone.
    d.type("Codtst", "999").tab();
    // This text takes the place of the no-rows message, and the load that follows finds rows. That
    // load may clear the no-rows message but no other, so the text must still stand.
    svc.status("Procesando...Por Favor Espere");
    d.focus("Codtst").type("Codtst", "1").tab();
    EXPECT_EQ(d.statusLine(), "Procesando...Por Favor Espere");
}

TEST_F(ListTest, LeavingAFilterReloadsOnlyWhenChanged) {
    int reloads = 0;
    ListDef def = fixtureDef();
    def.on("REFRESH", [&](ListScreen&) { ++reloads; });
    Driver d = open(def);
    // Opening loads once, so the counter stands at 1 and the next figures include it.
    EXPECT_EQ(reloads, 1);
    d.focus("Codtst").tab();  // unchanged
    EXPECT_EQ(reloads, 1);
    d.type("Nomtst", "B");
    EXPECT_EQ(d.rows(), 10);  // the variable follows the typing, the grid waits
    EXPECT_EQ(d.text("Nomtst"), "B");
    d.tab();
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(d.rows(), 3);
    d.key(Key::BackTab).key(Key::BackTab);  // back through the fields, nothing changed
    EXPECT_EQ(reloads, 2);
    // A picker's value reloads when the field is next left, not on return.
    reloads = 0;
    // A second program name is needed here: "wtstlst" is still open, and launching it again would
    // hand back that screen with its old declaration.
    ListDef withPicker = fixtureDef("wtstpick");
    withPicker.findField("Codtst")->picker.program = "wselcod";
    withPicker.on("REFRESH", [&](ListScreen&) { ++reloads; });
    // What the picker writes into its argument comes back to the field, so the 8 set here becomes
    // the value of Codtst.
    Registry::instance().intercept("wselcod", [](Args& a) { a[0] = 8; });
    Driver p = open(withPicker);
    // open() has counted its own load, so the counter starts again and shows the picker's effect
    // alone.
    reloads = 0;
    p.focus("Codtst").key(Key::F4);
    ASSERT_EQ(p.calls("wselcod").size(), 1u);
    EXPECT_EQ(p.calls("wselcod")[0].in[0], Value(0));  // handed 0
    EXPECT_EQ(p.value("Codtst"), Value(8));
    EXPECT_EQ(reloads, 0);
    p.tab();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(codes(p).front(), "8");
}

// ---------------------------------------------------------------- load on demand

TEST_F(ListTest, LoadOnDemandAndTheFirstLeaveRule) {
    // Leaving a field unchanged loads the grid only when nothing has loaded it before. F5 and then
    // Tab therefore make one load, not two, and a second field left unchanged adds none.
    struct Case {
        const char* what;
        std::function<void(Driver&)> act;
        int loads;
    };
    const Case cases[] = {
        {"nothing", [](Driver&) {}, 0},
        {"first field left unchanged", [](Driver& d) { d.tab(); }, 1},
        {"two fields left unchanged", [](Driver& d) { d.tab().tab(); }, 1},
        {"F5, then the field left unchanged", [](Driver& d) { d.key(Key::F5).tab(); }, 1},
        {"the grid entered", [](Driver& d) { d.focusGrid(); }, 1},
        {"an event ends", [](Driver& d) { d.key(Key::F3); }, 1},
        {"Renovar", [](Driver& d) { d.click("Renovar"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int loads = 0;
        ListDef def = fixtureDef();
        def.loadOnDemand();
        def.on("REFRESH", [&](ListScreen&) { ++loads; });
        Driver d = open(def);
        // With loading put off, the focus starts on the first filter and not in the grid as in the
        // ordinary list. Entering the grid is itself one of the acts that load.
        EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("Codtst")}));
        c.act(d);
        EXPECT_EQ(loads, c.loads);
        EXPECT_EQ(d.rows(), c.loads ? 10 : 0);
        EXPECT_EQ(d.statusLine(), "");  // no message before the first load
        d.close();
        EXPECT_FALSE(d.open());
    }
}

// ---------------------------------------------------------------- reload codes

TEST_F(ListTest, ReloadCodesApplyWhenTheEventEnds) {
    // Code 0 leaves the grid alone, 1 reloads and goes to the first row, 2 reloads and keeps the
    // row number.
    struct Case {
        int code;
        bool reloads;
        int cursorAfter;
    };
    for (const Case& c : {Case{0, false, 4}, Case{1, true, 0}, Case{2, true, 4}}) {
        SCOPED_TRACE(c.code);
        int loads = 0;
        int rowsInside = -1;
        ListDef def = fixtureDef();
        def.on("REFRESH", [&](ListScreen&) { ++loads; });
        def.on("EDITAR", [&, c](ListScreen& s) {
            s.setReload(c.code);
            s.doRefresh();  // inside an event nothing reloads
            // Set again, so that the code in force when the event ends is the case's own, whatever
            // doRefresh() did with the first.
            s.setReload(c.code);
            rowsInside = loads;
        });
        Driver d = open(def);
        // The screen learns of this row only if it reloads. Code 4 then lands on row 3, so with
        // reload code 2 the cursor stays on row 4 while the record under it changes from 8 to 5.
        insert(4, "NUEVO", 1);
        d.row(4).click("Editar");
        // The one load seen inside the event is the one from opening.
        EXPECT_EQ(rowsInside, 1);
        EXPECT_EQ(loads, c.reloads ? 2 : 1);
        EXPECT_EQ(d.rows(), c.reloads ? 11 : 10);
        EXPECT_EQ(d.cursor(), c.cursorAfter);
        EXPECT_EQ(d.screen().reloadCode(), 0);
        d.close();
        // The table outlives each pass of the loop. Without the delete the next case would insert
        // a second code 4, and TstCod is the table's key.
        db->execRaw("DELETE FROM tstlst WHERE tstcod = 4");
    }
}

// ---------------------------------------------------------------- the option walk

TEST_F(ListTest, OptionWalkVariants) {
    struct Case {
        const char* what;
        Walk walk;
        std::vector<std::pair<int, QChar>> typed;  // row, option
        int startRow;
        QStringList visited;  // rows whose known option ran, as codes
        int unknownMessages;
        bool optionsCleared;
        bool reloads;
        int cursorAfter;
    };
    // The three parts are the message for an unknown option, whether the walk clears the options,
    // and the reload: EveryKeep reloads even when nothing was typed, ActedKeep only when a known
    // option ran, and both keep the row; OnceTop goes back to the first row.
    const Walk classic{kUnknownOption, false, WalkReload::EveryKeep};
    const Walk silent{QString(), true, WalkReload::ActedKeep};
    const Walk topOnce{QStringLiteral("Verificar Opción"), true, WalkReload::OnceTop};
    // Rows count from 0, so a 1 typed on rows 1 and 5 runs for codes 2 and 13, and one on row 7
    // runs for code 34. An unknown option does not stop the walk: with row 0 unknown, the 1 on row
    // 2 still runs for code 3.
    const Case cases[] = {
        {"classic, two known", classic, {{1, '1'}, {5, '1'}}, 4, {"2", "13"}, 0, false, true, 4},
        {"classic, unknown around known",
         classic,
         {{0, '2'}, {2, '1'}, {3, '6'}},
         0,
         {"3"},
         2,
         false,
         true,
         0},
        {"classic, small letter is a capital", classic, {{0, 'x'}}, 0, {}, 1, false, true, 0},
        {"classic, all blank still reloads", classic, {}, 3, {}, 0, false, true, 3},
        {"silent, unknown ignored and cleared",
         silent,
         {{0, '2'}, {6, '1'}},
         2,
         {"21"},
         0,
         true,
         true,
         2},
        {"silent, nothing acted: no reload", silent, {{0, '2'}}, 2, {}, 0, true, false, 2},
        {"once from the top", topOnce, {{7, '1'}, {1, '9'}}, 5, {"34"}, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors are counted for each case, so those of the case before must go first.
        svc.clear();
        int loads = 0;
        QStringList visited;
        QStringList cursorDuring;
        ListDef def = fixtureDef();
        def.walkWith(c.walk);
        def.on("REFRESH", [&](ListScreen&) { ++loads; });
        def.option('1', [&](ListScreen& s) {
            visited << s.str("TstCod");
            s.call("tedit", {s["TstCod"]});
        });
        Driver d = open(def);
        for (auto [row, op] : c.typed) d.option(row, op);
        // The start row is set after the options are typed, so the cursor the walk has to keep is
        // the case's own, wherever the typing ended.
        d.row(c.startRow).focusGrid(0);
        // Options typed are in the work table before ENTER.
        for (auto [row, op] : c.typed) EXPECT_EQ(d.cell(row, "Op"), QString(op.toUpper()));
        // Loads made so far, the opening one included, are taken off below so that only those of
        // the walk count.
        int loadsBefore = loads;
        // The walk is seen half-way: no reload until it ends.
        const std::vector<Value> before = [&] {
            std::vector<Value> v;
            for (int r = 0; r < d.rows(); ++r) v.push_back(d.list().cell(r, "Op"));
            return v;
        }();
        // Clears a pending reload code, so that a reload counted below comes from the walk itself.
        d.screen().setReload(0);
        d.enter();
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(int(svc.errors.size()), c.unknownMessages);
        for (const QString& e : svc.errors) EXPECT_EQ(e, c.walk.unknown);
        EXPECT_EQ(loads - loadsBefore, c.reloads ? 1 : 0);
        EXPECT_EQ(d.cursor(), c.cursorAfter);
        if (!c.reloads) {
            // Without a reload the options show what the walk left.
            for (auto [row, op] : c.typed)
                EXPECT_EQ(d.cell(row, "Op"), c.optionsCleared ? QString() : QString(op.toUpper()));
        } else {
            // The reload fetches the rows anew, and a fetched row starts with a blank option,
            // whether or not the walk cleared it.
            for (int r = 0; r < d.rows(); ++r) EXPECT_EQ(d.cell(r, "Op"), "");
        }
        (void)before;
        d.close();
    }
}

TEST_F(ListTest, OptionWalkHandsTheRowCodeByReferenceAndKeepsWhatComesBack) {
    ListDef def = fixtureDef();
    // WalkReload::None keeps the rows as the walk left them. A reload would bring code 3 back from
    // the table and hide the 103 written into the row.
    def.walkWith({kUnknownOption, false, WalkReload::None});
    Registry::instance().intercept("tedit", [](Args& a) { a[0] = a[0].toInt() + 100; });
    Driver d = open(def);
    d.option(2, '1').enter();
    ASSERT_EQ(d.calls("tedit").size(), 1u);
    // The log holds the arguments as they were handed over, so this is still 3 although the
    // handler has made it 103.
    EXPECT_EQ(d.calls("tedit")[0].in[0], Value(3));
    EXPECT_EQ(d.cell(2, "TstCod"), "103");  // written into the row
    EXPECT_EQ(d.cell(2, "Op"), "1");        // classic: left as typed
}

TEST_F(ListTest, DoubleClickAndConfirmarRunTheWalk) {
    Driver d = open(fixtureDef());
    d.option(3, '1');
    d.dblClick(0);  // a blank row: the walk still runs over every row
    ASSERT_EQ(d.calls("tedit").size(), 1u);
    EXPECT_EQ(d.calls("tedit")[0].in[0], Value(5));
    // The reload after the first walk blanked the options, so this one finds only the 1 on row 4.
    // The walk after it finds none, yet menu() answers true because the command exists and ran.
    d.option(4, '1').click("Confirmar");
    EXPECT_EQ(d.calls("tedit").size(), 2u);
    EXPECT_TRUE(d.menu("confirm"));  // nothing typed after the reload
    EXPECT_EQ(d.calls("tedit").size(), 2u);
}

TEST_F(ListTest, EnterConfirmsOnlyFromTheConfirmingCell) {
    ListDef def = fixtureDef();
    // A second editable column after the option: Enter confirms there only.
    def.columns.back().editable = true;
    Driver d = open(def);
    d.focus("Codtst").enter();  // a field: the next field
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("Nomtst")}));
    d.enter();  // last field: into the grid
    EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
    d.option(0, '1');
    EXPECT_EQ(d.list().gridColumn(), 0);
    d.enter();  // the option column is not the confirming cell here
    EXPECT_TRUE(d.calls("tedit").empty());
    // Columns 1 and 2 are not editable, so Enter goes from the option column straight to 3, the
    // last editable one, and the next Enter confirms there.
    EXPECT_EQ(d.list().gridColumn(), 3);
    d.enter();
    EXPECT_EQ(d.calls("tedit").size(), 1u);
}

TEST_F(ListTest, UserCancelStopsWalksAndLoads) {
    ListDef def = fixtureDef();
    QStringList visited;
    def.option('1', [&](ListScreen& s) {
        visited << s.str("TstCod");
        // The interrupt plays the user asking to stop, and the queued true answers the question
        // that offerCancel() puts. The handler has then run for row 0, and the walk must end
        // before rows 1 and 2.
        svc.interrupt = true;
        svc.cancelAnswers = {true};
        offerCancel();
    });
    Driver d = open(def);
    d.option(0, '1').option(1, '1').option(2, '1').enter();
    EXPECT_EQ(visited, QStringList{"1"});
    EXPECT_TRUE(userCancelled());
    d.option(3, '1').enter();  // the same run of the screen: no row visited
    EXPECT_EQ(visited, QStringList{"1"});
    d.close();
    // A new launch clears the flag; a load honours it after the row in hand.
    svc.interrupt = false;
    ListDef cancelling = fixtureDef("wtstcan");
    cancelling.onLoad([](ListScreen& s) {
        // The row is appended before the flag goes up, so code 3 is still in the list and the load
        // ends after it.
        const int r = s.append();
        if (s.integer("TstCod") == 3) setUserCancel(true);
        return r;
    });
    Driver c = open(cancelling);
    EXPECT_EQ(codes(c), (QStringList{"1", "2", "3"}));
}

// ---------------------------------------------------------------- LOAD and the row limit

TEST_F(ListTest, LoadSkipsStopsAndRowFilters) {
    // LOAD answers for each fetched row: 0 passes it over, 2 ends the load, and a row that is
    // taken hands back what append() returned. A row answered with 2 and no append() is not
    // listed, so "stops at 8" ends with code 5.
    struct Case {
        const char* what;
        std::function<int(ListScreen&)> load;
        std::function<bool(ListScreen&)> filter;
        QStringList expected;
        bool noRowsMessage;
    };
    const Case cases[] = {
        {"skips odd codes",
         [](ListScreen& s) { return s.integer("TstCod") % 2 ? 0 : s.append(); },
         {},
         {"2", "8", "34"},
         false},
        {"stops at 8",
         [](ListScreen& s) { return s.integer("TstCod") == 8 ? 2 : s.append(); },
         {},
         {"1", "2", "3", "5"},
         false},
        {"skips all", [](ListScreen&) { return 0; }, {}, {}, true},
        {"a row filter passes rows over",
         {},
         [](ListScreen& s) { return s.str("TstNom").startsWith("B"); },
         {"2", "5", "8"},
         false},
        {"computes a value",
         [](ListScreen& s) {
             // The value is changed before append(), so the doubled figure is what enters the row:
             // 100 becomes 200.
             s["TstMtss"] = s.integer("TstMtss") * 2;
             return s.append();
         },
         {},
         allCodes(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListDef def = fixtureDef();
        // An empty std::function tests false, so a case without a handler keeps the standard load.
        if (c.load) def.onLoad(c.load);
        if (c.filter) def.filterRows(c.filter);
        Driver d = open(def);
        EXPECT_EQ(codes(d), c.expected);
        EXPECT_EQ(d.statusLine(), c.noRowsMessage ? kNoRows : "");
        // As a QString the text is compared; two const char* would compare addresses.
        if (QString(c.what) == "computes a value") {
            EXPECT_EQ(d.cell(0, "TstMtss"), "200");
        }
        d.close();
        svc.clear();
    }
}

class RowLimit : public ListTest {
  protected:
    void fill(int n) {
        // The inserts share one transaction and are committed together, before a screen reads the
        // table.
        ASSERT_TRUE(db->begin());
        auto& st =
            db->prepare("big_ins", "INSERT INTO [TSTBIG] ([BigCod], [BigNom]) VALUES (?, ?)");
        // Codes run from 1 without gaps, so a lower bound gives a count known in advance: of 10001
        // rows, 10000 are left from code 2 on.
        for (int i = 1; i <= n; ++i) {
            st.bindAll({i, QStringLiteral("NOMBRE %1").arg(i)});
            ASSERT_EQ(st.execute(), 0);
        }
        ASSERT_TRUE(db->commit());
    }
    static ListDef bigDef() {
        ListDef d("wtstbig", "WTstBig", "Grande", 1);
        d.filter("Desde", num(), Mask("9999999"), "Código >=");
        d.statement(
            "SELECT [BigCod], [BigNom] FROM [TSTBIG] WITH (NOLOCK) WHERE ([BigCod] >= ?) "
            "ORDER BY [BigCod]",
            {Param::field("Desde")});
        d.optionColumn();
        d.column(" Código ", "BigCod", num(), Mask("9999999"));
        d.column(" Nombre ", "BigNom", txt(30), chars(30));
        return d;
    }
};

TEST_F(RowLimit, TenThousandRowsAtMostAndOneMessage) {
    // One row over the limit is enough to cut the list at code 10000 and bring the message.
    fill(10001);
    Driver d = open(bigDef());
    EXPECT_EQ(d.rows(), kRowLimit);
    EXPECT_EQ(d.list().loadedRows(), kRowLimit);
    EXPECT_EQ(svc.errors, std::vector<QString>{kRowLimitMessage});
    EXPECT_EQ(d.cell(kRowLimit - 1, "BigCod"), "10000");
    // The rows stay usable; from 2 on there are exactly 10,000: no message.
    d.key(Key::CtrlEnd);
    EXPECT_EQ(d.cursor(), kRowLimit - 1);
    svc.clear();
    d.type("Desde", "2").tab();
    EXPECT_EQ(d.rows(), kRowLimit);
    EXPECT_TRUE(svc.errors.empty());
}

// A row filter counts only the rows it passes toward the limit, yet the load
// reads in blocks and stops once the limit is passed, never the whole result.
TEST_F(RowLimit, ARowFilterReadsInBlocksUpToTheRowsItPasses) {
    fill(40000);
    struct Case {
        const char* what;
        int every;  // the filter passes one code in `every`
        int rows;
        const char* last;
        bool message;
        int mostReceived;
    };
    // The 10000th odd code is 2 * 10000 - 1 = 19999, and the one that passes the limit is 20001,
    // so the load must read that far but not all 40000. One in ten gives 40000 / 10 = 4000 rows,
    // under the limit, so the load reads to the end and no message comes.
    const Case cases[] = {
        {"odd codes: the limit is met halfway", 2, kRowLimit, "19999", true, 30003},
        {"one in ten: every row read, all passed", 10, 4000, "40000", false, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc.clear();
        ListDef def = bigDef();
        // The filter takes its own copy of the case's number and does not refer to the loop's
        // case.
        def.filterRows([every = c.every](ListScreen& s) {
            const int64_t code = s.integer("BigCod");
            return every == 2 ? code % 2 == 1 : code % every == 0;
        });
        Driver d = open(def);
        EXPECT_EQ(d.rows(), c.rows);
        EXPECT_EQ(d.cell(c.rows - 1, "BigCod"), c.last);
        EXPECT_EQ(svc.errors.size(), c.message ? 1u : 0u);
        data::Statement* st = db->find(d.list().statementName());
        ASSERT_NE(st, nullptr);
        // This is an upper bound and not an exact count, because the rows come in blocks and the
        // last block may reach past the row that ended the load.
        EXPECT_LE(st->rowsReceived(), c.mostReceived);
        d.close();
    }
}

TEST_F(ListTest, ListFilledGrids) {
    struct Case {
        int items;
        int rows;
        int messages;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{3, 3, 0}, Case{10000, 10000, 0}, Case{10005, 10000, 1}}) {
        SCOPED_TRACE(c.items);
        svc.clear();
        // Both handlers hold this vector by reference, so it is declared ahead of the definition
        // and the screen that use it.
        std::vector<int> items;
        ListDef def("wtstlfg", "WTstLfg", "Lista", 1);
        def.fillFromList();
        def.optionColumn();
        def.column(" N ", "Item", num(), Mask("99999"));
        // REFRESH runs before LOAD and fills the vector LOAD reads. It empties it first, or a
        // second load would list the items twice.
        def.on("REFRESH", [&, n = c.items](ListScreen&) {
            items.clear();
            for (int i = 1; i <= n; ++i) items.push_back(i);
        });
        def.onLoad([&](ListScreen& s) {
            for (int i : items) {
                s["Item"] = i;
                // append() answers 2 when the load has to stop, and the handler must pass that on.
                // Of 10005 items the first 10000 stay and one message comes; exactly 10000 items
                // bring none.
                if (s.append() == 2) return 2;
            }
            return 1;
        });
        Driver d = open(def);
        EXPECT_EQ(d.rows(), c.rows);
        EXPECT_EQ(int(svc.errors.size()), c.messages);
        EXPECT_EQ(d.statusLine(), c.rows ? "" : kNoRows);
        // With no rows, c.rows - 1 would ask for row -1.
        if (c.rows) {
            EXPECT_EQ(d.cell(c.rows - 1, "Item"), QString::number(c.rows));
        }
        d.close();
    }
}

// ---------------------------------------------------------------- instances and arguments

TEST_F(ListTest, ASecondLaunchShowsTheSameInstance) {
    Driver d = open(fixtureDef());
    d.type("Nomtst", "B").tab();
    // Launching a program that is open raises its screen and does not start it again, so the
    // filter typed above and its three rows are still there.
    Driver again = Driver::launch("wtstlst");
    EXPECT_EQ(again.ptr(), d.ptr());
    EXPECT_EQ(host.raised, std::vector<QString>{"wtstlst"});
    EXPECT_EQ(d.calls("puspusu").size(), 1u);  // START did not run again
    EXPECT_EQ(d.text("Nomtst"), "B");
    EXPECT_EQ(d.rows(), 3);
    d.close();
    // After the close a launch makes a new screen with blank filters and all ten rows. The log
    // covers both screens, hence two calls of puspusu.
    Driver fresh = Driver::launch("wtstlst");
    EXPECT_NE(fresh.ptr(), d.ptr());
    EXPECT_EQ(fresh.calls("puspusu").size(), 2u);
    EXPECT_EQ(fresh.text("Nomtst"), "");
    EXPECT_EQ(fresh.rows(), 10);
}

TEST_F(ListTest, TheArgumentIsCopiedInAndBack) {
    ListDef def = fixtureDef();
    def.on("EDITAR", [](ListScreen& s) { s.argument() = Value("CAMBIADO"); });
    registerList(def);
    // A caller that waits for the screen: the script drives it, then it closes.
    host.script("wtstlst", [](Driver& d) {
        EXPECT_EQ(d.argument(), Value("ORIGINAL"));
        d.click("Editar");
    });
    // The variable is ten characters wide. It takes the new value but keeps its width, so the
    // eight letters of "CAMBIADO" come back with two blanks behind them.
    Value mine = Value(Text(10, u"ORIGINAL"));
    Value literal = Value("ORIGINAL");
    call("wtstlst", {mine});
    EXPECT_EQ(mine.text().padded(), "CAMBIADO  ");  // received in its own shape
    EXPECT_EQ(Screen::instance("wtstlst"), nullptr);
    // Passed by value, the caller's variable keeps its text whatever the screen does with its
    // argument.
    call("wtstlst", {Arg::byValue(literal)});
    EXPECT_EQ(literal, Value("ORIGINAL"));
}

TEST_F(ListTest, AModalScreenCalledFromAnotherRunsThroughItsScript) {
    // A picker of codes: double click chooses, its ENTER hands the code back.
    ListDef picker("wseltst", "WSelTst", "Seleccionar", 1);
    picker.argument();
    picker.header = Header::None;
    // The picker has no filters, but the statement still has two marks to fill. Code 0 and thirty
    // "%" let every row through.
    picker.statement(kFixtureSql, {Param::fixed(0), Param::fixed(QString(30, '%'))});
    picker.column(" Cód. ", "TstCod", num(), Mask("999"));
    picker.column(" Nombre ", "TstNom", txt(30), chars(30));
    picker.on("ENTER", [](ListScreen& s) {
        // The code goes into the argument before release() closes the screen, since the argument
        // is what the caller gets back.
        s.argument() = s["TstCod"];
        s.release();
    });
    registerList(picker);
    // Row 4 of the unfiltered list is code 8, the value expected in the field below.
    host.script("wseltst", [](Driver& d) { d.dblClick(4); });
    ListDef def = fixtureDef();
    def.findField("Codtst")->picker.program = "wseltst";
    Driver d = open(def);
    d.focus("Codtst").key(Key::F4);
    EXPECT_EQ(d.value("Codtst"), Value(8));
    EXPECT_EQ(host.shown, (std::vector<QString>{"wtstlst", "wseltst"}));
    // A picker left without a choice gives back what it was handed.
    host.script("wseltst", [](Driver&) {});
    d.key(Key::F4);
    // The field held 8 but the picker was handed 0, so leaving it without a choice puts 0 in the
    // field.
    EXPECT_EQ(d.value("Codtst"), Value(0));
}

TEST_F(ListTest, AConsoleWithoutBranchClosesBeforeItShows) {
    // Set before open(), because the session is asked for while the screen opens. Branch 0 ends
    // the opening so early that the declaration's own START does not run, no window is shown and
    // the statement is not prepared.
    branch = 0;
    bool ownStart = false;
    ListDef def = fixtureDef();
    def.header = Header::Console;
    def.on("START", [&](ListScreen&) { ownStart = true; });
    Driver d = open(def);
    EXPECT_FALSE(d.open());
    EXPECT_EQ(svc.errors, std::vector<QString>{kLostBranch});
    EXPECT_FALSE(ownStart);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(db->isPrepared("wtstlst"));
}

// ---------------------------------------------------------------- keys, buttons, menu, DSP

TEST_F(ListTest, DisplayModeRefusesWrappersAndReloadsButNotButtonsOrMoves) {
    struct Case {
        const char* what;
        std::function<void(Driver&)> act;
        bool acts;
    };
    const Case cases[] = {
        {"F6", [](Driver& d) { d.key(Key::F6); }, false},
        {"F3", [](Driver& d) { d.key(Key::F3); }, false},
        {"F2", [](Driver& d) { d.key(Key::F2); }, false},
        {"menu Agregar", [](Driver& d) { d.menu("Agregar"); }, false},
        {"F5", [](Driver& d) { d.key(Key::F5); }, false},
        {"Renovar", [](Driver& d) { d.click("Renovar"); }, false},
        {"menu refresh", [](Driver& d) { d.menu("refresh"); }, false},
        {"Agregar button", [](Driver& d) { d.click("Agregar"); }, true},
        {"Imprimir button", [](Driver& d) { d.click("Imprimir"); }, true},
        {"Enter in the grid", [](Driver& d) { d.option(1, '1').enter(); }, true},
        {"double click", [](Driver& d) { d.option(1, '1').dblClick(1); }, true},
        {"F8", [](Driver& d) { d.key(Key::F8); }, true},
        {"Ctrl+End", [](Driver& d) { d.key(Key::CtrlEnd); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int loads = 0;
        ListDef def = fixtureDef();
        def.on("REFRESH", [&](ListScreen&) { ++loads; });
        Driver d = open(def);
        d.screen().setMode("DSP");
        // Pages of three rows leave F8 room to move within the ten.
        d.list().setPageRows(3);
        // Opening logs calls and loads the grid. The log is emptied here and the counter below, or
        // each case would seem to have acted.
        Registry::instance().clearLog();
        const bool panel = d.screen().programNameShown();
        loads = 0;
        c.act(d);
        // An act counts if it leaves a trace of any kind: a logged call, a load, a cursor off row
        // 0 or a switched program name. The last one is there for F2, which does nothing else.
        const bool acted = !Registry::instance().log().empty() || loads > 0 || d.cursor() != 0 ||
                           d.screen().programNameShown() != panel;
        EXPECT_EQ(acted, c.acts);
        d.close();
    }
}

TEST_F(ListTest, FunctionKeysBindingsAndRebinding) {
    ListDef def = fixtureDef();
    int mine = 0;
    def.on("MIO", [&](ListScreen&) { ++mine; });
    def.key(Key::F9, "MIO");
    // The new binding replaces the one to IMPRIMIR, so treport is not called, and one press runs
    // both events: the program name appears and the count goes up.
    def.key(Key::F3, KeyAction::run({"PANEL ID ON/OFF", "MIO"}));  // two events
    def.key(Key::F7, KeyAction::none());
    Driver d = open(def);
    // With pages of four rows, F8 goes from row 0 to 4 and Ctrl+PgDn from 4 to 8. Ctrl+PgUp and
    // Ctrl+Home then lead back to 0.
    d.list().setPageRows(4);
    d.key(Key::F6);
    EXPECT_EQ(d.calls("tadd").size(), 1u);
    d.key(Key::F9);
    EXPECT_EQ(mine, 1);
    d.key(Key::F3);
    EXPECT_EQ(mine, 2);
    EXPECT_TRUE(d.screen().programNameShown());
    EXPECT_TRUE(d.calls("treport").empty());
    // F2 switches the same program name that F3 turned on, so it is off again.
    d.key(Key::F2);
    EXPECT_FALSE(d.screen().programNameShown());
    for (Key k : {Key::F10, Key::F11, Key::F12}) d.key(k);  // bound to nothing
    EXPECT_EQ(Registry::instance().log().size(), 3u);       // puspusu, tadd... and nothing else
    d.key(Key::F8);
    EXPECT_EQ(d.cursor(), 4);
    d.key(Key::CtrlPgDn);
    EXPECT_EQ(d.cursor(), 8);
    d.key(Key::F7);  // rebound to nothing
    EXPECT_EQ(d.cursor(), 8);
    d.key(Key::CtrlPgUp).key(Key::CtrlHome);
    EXPECT_EQ(d.cursor(), 0);
    // F1: help on the field under the cursor, F4 with no picker: nothing.
    d.focus("Nomtst").key(Key::F1).key(Key::F4);
    EXPECT_EQ(svc.helps.back(), "4242/Nomtst");
}

TEST_F(ListTest, AKeyNeverReentersItsEventAndNothingStartsWhileOneRuns) {
    int adds = 0;
    // This handler runs inside the event that F6 started, so each key, click and menu command in
    // it must be dropped. If F6 got through, it would call this handler again without end.
    Registry::instance().intercept("tadd", [&](Args&) {
        ++adds;
        // Driver::of takes hold of the screen that is already running and starts none.
        Driver d = Driver::of("wtstlst");
        d.key(Key::F6).key(Key::F3).click("Imprimir").key(Key::F5);
        EXPECT_FALSE(d.menu("Imprimir"));
        d.key(Key::Esc);
        EXPECT_TRUE(d.open());
    });
    Driver d = open(fixtureDef());
    d.key(Key::F6);
    EXPECT_EQ(adds, 1);
    EXPECT_TRUE(d.calls("treport").empty());
    d.key(Key::F6);  // bound again after the event
    EXPECT_EQ(adds, 2);
}

TEST_F(ListTest, HiddenButtonsStillReachTheirEventsByKeyAndMenu) {
    ListDef def = fixtureDef();
    int elegir = 0;
    def.on("ELEGIR", [&](ListScreen&) { ++elegir; });
    Driver d = open(def);
    d.click("Elegir");
    EXPECT_EQ(elegir, 0);
    // The grid has the focus after opening, so F4 runs ELEGIR. On a filter the same key is the
    // picker's.
    d.key(Key::F4);
    EXPECT_EQ(elegir, 1);
    EXPECT_TRUE(d.menu("Elegir"));
    EXPECT_EQ(elegir, 2);
}

TEST_F(ListTest, MenuCommandsMatchCaptionsInAnyCase) {
    Driver d = open(fixtureDef());
    EXPECT_TRUE(d.menu("pAnEl iD oN/oFf"));
    EXPECT_TRUE(d.screen().programNameShown());
    EXPECT_TRUE(d.menu("AGREGAR"));
    EXPECT_EQ(d.calls("tadd").size(), 1u);
    EXPECT_FALSE(d.menu("Borrar Todo"));
    EXPECT_TRUE(d.menu("last"));
    // Row 9 is the last of the ten.
    EXPECT_EQ(d.cursor(), 9);
    EXPECT_TRUE(d.menu("help"));
    // The help key is the declaration's number, a slash and the field. The focus is in the grid,
    // so no field name follows the slash.
    EXPECT_EQ(svc.helps.back(), "4242/");
}

TEST_F(ListTest, EscSalirAndTheCloseCommandCloseAlike) {
    struct Case {
        const char* what;
        std::function<void(Driver&)> act;
    };
    const Case cases[] = {
        {"Esc", [](Driver& d) { d.key(Key::Esc); }},
        {"Salir", [](Driver& d) { d.click("Salir"); }},
        {"close command", [](Driver& d) { d.menu("close"); }},
        {"close box", [](Driver& d) { d.screen().requestClose(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each way of closing is tried against a check that refuses and one that agrees, since all
        // four have to ask it.
        for (bool refuse : {true, false}) {
            ListDef def = fixtureDef();
            // The check returns true to let the screen close, hence the negation.
            def.leaveCheck = [refuse](ListScreen&) { return !refuse; };
            Driver d = open(def, Value(Text(5, u"A")));
            d.screen().argument() = Value("B");
            c.act(d);
            EXPECT_EQ(d.open(), refuse);
            EXPECT_EQ(Screen::instance("wtstlst") != nullptr, refuse);
            // A refused screen is still open, and the next launch would show it, refusing check
            // and all, in place of the new declaration. release() takes it away first.
            d.screen().release();
        }
    }
}

}  // namespace
}  // namespace vuk::ui::test

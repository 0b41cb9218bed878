// The agency folders of one broker: the statement for each broker, the
// reloads, the pickers, the option walk and the button guards, the row
// limit, and the agency's programs it calls (intercepted here).

#include "framework/frames/list.h"
#include "tests/support/apptest.h"

namespace vuk::test {
namespace {

// Reads the literal as UTF-8, so accented texts such as "Vuelve al Diálogo Anterior" compare equal
// to what the screen holds.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Programs silenced in SetUp, so their calls can be checked without their screens. The picker test
// later replaces the intercept of wselcorr with an answer of its own.
const QStringList kAgency{"pgvifurc", "wcgesreport", "wtragesp", "wselcorr"};

// SetUp gives brokers 0, 5 and 7 ten folders apiece, two for each of five types. PRES and CI01
// must stay out of the list, which leaves six rows a broker; the row numbers and the reload counts
// in the tests rest on that six.
class BrokerFolders : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Without a database no folder is inserted and no program is intercepted.
        if (!db) return;
        // Each broker's folders: the agency family's ends included, an import
        // and a quote folder that never show.
        for (int broker : {0, 5, 7})
            for (const char* type : {"GEZZ", "PRES", "GE  ", "CI01", "GEPR"})
                for (int n : {2, 1}) folder(type, broker * 10 + n, broker, 100 + broker, 200 + n);
        // The look-ups answer lower-case names, and hand the code back changed.
        auto& reg = Registry::instance();
        // A listed row asks for its broker's name once, so the calls logged here are also what
        // loads() counts.
        reg.intercept("pgetcorn", [](Args& a) {
            a[1] = Value(Text(30, QStringLiteral("corredor %1").arg(a[0].toInt())));
        });
        reg.intercept("pgetclin", [](Args& a) {
            a[1] = Value(Text(30, QStringLiteral("cliente %1").arg(a[0].toInt())));
        });
        reg.intercept("pgetacrnom", [](Args& a) {
            // The code is swapped before the name is built, so supplier 202 becomes 999 and its
            // name reads "proveedor 999". In the other order the name would still say 202.
            if (a[0].toInt() == 202) a[0] = Value(999);
            a[1] = Value(Text(30, QStringLiteral("proveedor %1").arg(a[0].toInt())));
        });
        silence(kAgency);
    }
    // The numbers tell the owner: broker 5 with n = 2 gives folder 52, customer 105 and supplier
    // 202. SetUp inserts n = 2 before n = 1, so a list in ascending order comes from the statement
    // and not from the order of insertion.
    void folder(const char* type, int nro, int broker, int cli, int acr) {
        exec(
            "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpCor, CarpCli, CarpAcr, CarpFchIni, "
            "CarpFch1) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Value(Text(4, u(type))), nro, broker, cli, acr, Value(Date(2014, 3, 5)),
             Value(Date(2015, 6, 20))});
    }
    Driver open() {
        Driver d = Driver::launch("wtrageco");
        EXPECT_TRUE(d.open());
        return d;
    }
    // Types and numbers of the rows, "GEPR 51".
    static QStringList keys(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "CarpTipo").trimmed() + " " + d.cell(r, "CarpNro");
        return out;
    }
    // Leaves the broker filter with a value, as typed.
    static void broker(Driver& d, int code) {
        // Tab leaves the field, and leaving it with a changed value is what reloads the grid.
        d.focus("CarpCor").type("CarpCor", QString::number(code)).tab();
    }
    // One call stands for one row loaded since the log was last cleared, so a load of broker 5
    // adds 6. A broker without folders adds 0: a reload to an empty grid can't be seen in this
    // count.
    static int loads() { return int(Registry::instance().calls("pgetcorn").size()); }
};

TEST_F(BrokerFolders, EachBrokerListsItsAgencyFoldersByTypeAndNumber) {
    struct Case {
        int broker;
        QStringList rows;
    };
    // One screen goes through the cases in turn. "GE  " comes before "GEPR" because its blanks
    // sort first, and broker 9, who has no folders, must bring up the no-rows text in the status
    // line.
    const Case cases[] = {
        {0, {"GE 1", "GE 2", "GEPR 1", "GEPR 2", "GEZZ 1", "GEZZ 2"}},
        {5, {"GE 51", "GE 52", "GEPR 51", "GEPR 52", "GEZZ 51", "GEZZ 52"}},
        {7, {"GE 71", "GE 72", "GEPR 71", "GEPR 72", "GEZZ 71", "GEZZ 72"}},
        {9, {}},
    };
    Driver d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broker);
        // The screen opens on broker 0, so the first case checks the opening load with nothing
        // typed.
        if (c.broker != 0) broker(d, c.broker);
        EXPECT_EQ(keys(d), c.rows);
        if (c.rows.isEmpty()) {
            EXPECT_EQ(d.statusLine(), u(ui::kNoRows));
        } else {
            EXPECT_NE(d.statusLine(), u(ui::kNoRows));
        }
    }
}

TEST_F(BrokerFolders, TheRowsShowTheLookUpsInCapitalsAndTheDates) {
    Driver d = open();
    EXPECT_EQ(d.screen().caption(), u("Trabajar con Corredores Gestor"));
    ASSERT_EQ(d.rows(), 6);
    const ui::ListScreen& l = d.list();
    const auto shown = [&](int row, const char* title, int nth = 0) {
        int seen = 0;
        for (size_t c = 0; c < l.columns().size(); ++c)
            if (l.columns()[c].title == u(title) && seen++ == nth) return l.shownCell(row, int(c));
        return QString("<none>");
    };
    EXPECT_EQ(shown(0, " Nombre ", 0).trimmed(), "CORREDOR 0");
    EXPECT_EQ(shown(0, " Nombre ", 1).trimmed(), "CLIENTE 100");
    EXPECT_EQ(shown(0, " Nombre ", 2).trimmed(), "PROVEEDOR 201");
    EXPECT_EQ(shown(0, " Apertura "), "05/03/2014");
    EXPECT_EQ(shown(0, " Cancelada "), "20/06/15");
    // The code a look-up hands back stands in the row.
    EXPECT_EQ(d.cell(1, "CarpAcr"), "999");
    // Row 1 is folder GE 2, stored with supplier 202; the name must belong to the code that was
    // handed back.
    EXPECT_EQ(shown(1, " Nombre ", 2).trimmed(), "PROVEEDOR 999");
    // Three look-ups a row, in their order, each handed 30 blanks.
    const auto& log = Registry::instance().log();
    QStringList order;
    for (const CallRecord& c : log)
        if (c.name.startsWith("pget")) order << c.name;
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order.mid(0, 3), (QStringList{"pgetcorn", "pgetclin", "pgetacrnom"}));
    for (const CallRecord& c : log) {
        if (c.name.startsWith("pget")) {
            EXPECT_EQ(c.in[1].str(), QString()) << "blanks";
        }
    }
    // Help numbers of the broker's columns.
    EXPECT_EQ(l.columns()[1].helpContext, 330577);
    EXPECT_EQ(l.columns()[2].helpContext, 330578);
    // The buttons: ten, all shown, with their tooltips.
    EXPECT_EQ(d.button("Imprimir").picture, "reportes");
    EXPECT_EQ(d.button("Agregar").tooltip, u("Ingresar Carpeta ->F6"));
    EXPECT_EQ(d.button("Editar").tooltip, u("Modifica el Item Seleccionado (1)"));
    EXPECT_EQ(d.button("Salir").tooltip, u("Vuelve al Diálogo Anterior"));
    for (const char* b : {"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar",
                          "Salir", "Renovar", "Imprimir", "Ayuda"}) {
        EXPECT_TRUE(d.button(u(b)).shown) << b;
        EXPECT_TRUE(d.button(u(b)).enabled) << b;
    }
    EXPECT_TRUE(d.screen().menuPads().empty());
}

TEST_F(BrokerFolders, TheFilterReloadsWhenLeftChangedAndF5Always) {
    Driver d = open();
    const int first = loads();
    EXPECT_EQ(first, 6);
    broker(d, 0);
    EXPECT_EQ(loads(), first) << "unchanged: no reload";
    broker(d, 5);
    EXPECT_EQ(loads(), first + 6);
    EXPECT_EQ(d.cell(0, "CarpNro"), "51");
    // The broker is still 5, so these six loads come from the key alone. The button adds six more,
    // which makes 24 since the screen was opened.
    d.key(Key::F5);
    EXPECT_EQ(loads(), first + 12);
    d.click("Renovar");
    EXPECT_EQ(loads(), first + 18);
}

TEST_F(BrokerFolders, F4PicksOnlyInTheBrokerField) {
    Driver d = open();
    Registry::instance().intercept("wselcorr", [](Args& a) {
        EXPECT_EQ(a[0].toInt(), 0) << "handed 0";
        a[0] = Value(7);
    });
    d.focusGrid();
    d.key(Key::F4);
    EXPECT_TRUE(Registry::instance().calls("wselcorr").empty());
    d.focus("CarpCor").key(Key::F4);
    ASSERT_EQ(Registry::instance().calls("wselcorr").size(), 1u);
    EXPECT_EQ(d.screen().field("CarpCor")->value.toInt(), 7);
    EXPECT_EQ(d.cell(0, "CarpNro"), "1") << "the grid follows when the field is left";
    // Leaving the field with a picked 7 works like leaving it with a typed one: broker 7's rows
    // appear, 71 first.
    d.tab();
    EXPECT_EQ(d.cell(0, "CarpNro"), "71");
    // 0 from the picker is stored too.
    Registry::instance().intercept("wselcorr", [](Args& a) { a[0] = Value(0); });
    // The field holds 7 at this point, so a 0 taken for a cancelled choice would leave the 7
    // standing and fail the next check.
    d.focus("CarpCor").key(Key::F4);
    EXPECT_EQ(d.screen().field("CarpCor")->value.toInt(), 0);
}

TEST_F(BrokerFolders, TheWalkActsOnEachCodeAndReloadsOnceAfterAChange) {
    // A code pairs a row with what is typed in its Op column. From row 0 the rows are GE 1, GE 2,
    // GEPR 1, GEPR 2, GEZZ 1 and GEZZ 2, so {4, '6'} asks to delete GEZZ 1. The expected calls
    // leave out the name look-ups.
    struct Case {
        const char* name;
        std::vector<std::pair<int, char>> codes;
        std::vector<int> answers;  // the delete questions
        QStringList calls;
        bool reload;
    };
    // Edits and confirmed deletes reload the grid; the other codes and a delete answered 7 don't.
    // In "mixed" row 0 is viewed, the delete of row 2 is declined and row 5 is edited, which gives
    // two calls and a single reload.
    const Case cases[] = {
        {"1 edits", {{0, '1'}}, {}, {"pgvifurc(GE|1|UPD)"}, true},
        {"2 views", {{1, '2'}}, {}, {"pgvifurc(GE|2|VER)"}, false},
        {"3 and 4", {{2, '3'}, {3, '4'}}, {}, {"wcgesreport(GEPR|1)", "wtragesp(GEPR|2)"}, false},
        {"6 yes", {{4, '6'}}, {6}, {"pgvifurc(GEZZ|1|DLT)"}, true},
        {"6 no", {{4, '6'}}, {7}, {}, false},
        {"5 and X", {{0, '5'}, {1, 'X'}}, {}, {}, false},
        {"mixed",
         {{0, '2'}, {2, '6'}, {5, '1'}},
         {7},
         {"pgvifurc(GE|1|VER)", "pgvifurc(GEZZ|2|UPD)"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d = open();
        d.row(3);
        for (auto [row, code] : c.codes) d.option(row, QChar(code));
        // The cursor is set again after the codes are typed, so that the walk starts from a known
        // row and the check for row 3 below means something.
        d.row(3);
        // Drops the six look-ups of the opening load, so that loads() counts the walk's reload
        // alone.
        clearLog();
        svc.boxAnswers.assign(c.answers.begin(), c.answers.end());
        d.click("Confirmar");
        EXPECT_EQ(callsSkipping({"pgetcorn", "pgetclin", "pgetacrnom"}), c.calls);
        // Six look-ups are exactly one reload of broker 0; twelve would mean that the grid was
        // read twice.
        EXPECT_EQ(loads(), c.reload ? 6 : 0);
        EXPECT_EQ(d.cursor(), 3) << "back on the current row";
        for (int r = 0; r < d.rows(); ++r) EXPECT_EQ(d.cell(r, "Op").trimmed(), "") << r;
        EXPECT_EQ(svc.boxes.size(), c.answers.size());
        for (const auto& b : svc.boxes) {
            EXPECT_EQ(b.text, u("¿Realmente desea eliminar la carpeta seleccionada?"));
            EXPECT_EQ(b.title, u("Trabajar con Corredores Gestor"));
            EXPECT_EQ(b.style, 292);
        }
        EXPECT_TRUE(svc.errors.empty());
        d.close();
    }
}

TEST_F(BrokerFolders, TheButtonsGuardAnEmptyGridAndAddAlways) {
    Driver d = open();
    broker(d, 9);
    ASSERT_EQ(d.rows(), 0);
    // An empty message stands for a silent button: Imprimir on an empty grid neither reports an
    // error nor calls its program.
    struct Case {
        const char* button;
        const char* message;
    };
    for (const Case& c : {Case{"Editar", "Debe seleccionar un documento"},
                          Case{"Visualizar", "Debe seleccionar un tipo"},
                          Case{"Eliminar", "Debe seleccionar un tipo"}, Case{"Imprimir", ""}}) {
        SCOPED_TRACE(c.button);
        clearLog();
        d.click(u(c.button));
        EXPECT_EQ(svc.lastError(), u(c.message));
        EXPECT_TRUE(callsSkipping({}).isEmpty());
        EXPECT_TRUE(svc.boxes.empty());
    }
    clearLog();
    d.key(Key::F6);
    // Adding needs no row: the program gets an empty type, number 0 and the mode INS.
    EXPECT_EQ(callsSkipping({}), QStringList{"pgvifurc(|0|INS)"});
    // F3 and F9 to F12 do nothing.
    clearLog();
    for (Key k : {Key::F3, Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k);
    EXPECT_TRUE(callsSkipping({}).isEmpty());
    // On a row the buttons act on it.
    broker(d, 5);
    // Row 2 of broker 5 is GEPR 51. Editar reloads the grid before Eliminar is clicked, so the
    // delete names the same folder only if that reload keeps the row.
    d.row(2);
    clearLog();
    d.click("Imprimir");
    d.click("Editar");
    // Queued before the click, because the question comes up while the click is being handled. 6
    // confirms, as in the walk.
    svc.boxAnswers = {6};
    d.click("Eliminar");
    EXPECT_EQ(
        callsSkipping({"pgetcorn", "pgetclin", "pgetacrnom"}),
        (QStringList{"wcgesreport(GEPR|51)", "pgvifurc(GEPR|51|UPD)", "pgvifurc(GEPR|51|DLT)"}));
    EXPECT_EQ(d.cursor(), 2) << "reloaded keeping the row";
}

TEST_F(BrokerFolders, TenThousandAndOneFoldersGiveOneMessageAndTenThousandRows) {
    // Broker 3 gets nothing from SetUp, so the list has just these 10001 folders to read, one more
    // than it shows.
    auto& st = db->prepare("t.many",
                           "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpCor, CarpCli, CarpAcr) "
                           "VALUES (?, ?, 3, 0, 0)");
    // The inserts share one transaction, committed before the screen is opened.
    db->begin();
    for (int n = 1; n <= 10001; ++n) {
        st.bindAll({Value(Text(4, u"GEAS")), n});
        ASSERT_EQ(st.execute(), 0);
    }
    ASSERT_TRUE(db->commit());
    Driver d = open();
    clearLog();
    broker(d, 3);
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_EQ(errors(), QStringList{u(ui::kRowLimitMessage)});
}

TEST_F(BrokerFolders, AWorkstationOfBranchZeroUsesTheScreen) {
    // The agency console refuses to open for branch 0. This screen must open, load its six rows
    // and still pass an option on.
    Session s = Context::instance().session();
    s.branch = 0;
    Context::instance().setSession(s);
    Driver d = open();
    EXPECT_EQ(d.rows(), 6);
    EXPECT_TRUE(svc.errors.empty());
    d.option(0, '2').enter();
    EXPECT_EQ(Registry::instance().calls("pgvifurc").size(), 1u);
}

TEST_F(BrokerFolders, TheStatementReadsThroughTheBrokerIndex) {
    Driver d = open();
    // The plan is asked for broker 5 and must name the folder_cor index. Letter case is ignored,
    // so the check doesn't hang on how the engine writes the name.
    const QString text = planOf(*db, "wtrageco", {"5"}, {"seqscan", "bitmapscan"});
    EXPECT_TRUE(text.contains("folder_cor", Qt::CaseInsensitive)) << text.toStdString();
}

}  // namespace
}  // namespace vuk::test

// windexar and wbrowse, which hand a name to their tool and close; xindex;
// wxedit, which hands a format and its dictionary to the format editor.

#include <QCoreApplication>
#include <QTableView>
#include <QTest>

#include "framework/output/docform.h"
#include "tests/support/widgets.h"
#include "tests/tools/programs/fixture.h"

namespace vuk::tools::test {
namespace {

// Works on the state ToolsTest::SetUp leaves: an emptied AUDITO and a user 2 named "ana". The
// tests fill the format dictionaries themselves through addField.
class DialogsTest : public ToolsTest {
  protected:
    // A field of a format dictionary.
    void addField(const char* table, int code, const char* reference, int length) {
        // The table name goes into the statement text because SQL cannot bind an identifier; the
        // values are bound. The reference becomes a Text of width 35, so readers of it in the
        // tests trim before comparing.
        exec(QStringLiteral("INSERT INTO %1 (codigo, referencia, code_block, largo, may_hide) "
                            "VALUES (?, ?, '', ?, 'N')")
                 .arg(QString::fromLatin1(table)),
             {code, Text(35, QString::fromLatin1(reference)), length});
    }
};

// Leaving the field is what hands the name over. The test first presses F4, which must call
// nothing, then tabs out, and expects the tool called and the dialog closed.
TEST_F(DialogsTest, TheNameDialogsHandThePaddedNameAndClose) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* program;
        const char* field;
        const char* tool;
        const char* typed;
        const char* handed;
        int help;
    };
    // Each pair of program and field is tried with a short, an empty and an overlong name. The
    // handed name is upper-cased and has a fixed width, 10 for windexar and 8 for wbrowse:
    // "abcdefghijkl" has 12 characters and arrives as "ABCDEFGHIJ", while an empty name still
    // arrives, as blanks.
    const Case cases[] = {
        {"windexar", "cTName", "xindex", "abc", "ABC       ", 262556},
        {"windexar", "cTName", "xindex", "", "          ", 262556},
        {"windexar", "cTName", "xindex", "abcdefghijkl", "ABCDEFGHIJ", 262556},
        {"wbrowse", "Var", "xbrowse", "abc", "ABC     ", 262545},
        {"wbrowse", "Var", "xbrowse", "", "        ", 262545},
        {"wbrowse", "Var", "xbrowse", "abcdefghij", "ABCDEFGH", 262545},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " [" + c.typed + "]");
        clearLog();
        QString handed;
        // The handler keeps the padded argument and then overwrites it with "X". The later launch
        // must still show an empty field, so what a tool writes into its argument must not survive
        // into the next start.
        Registry::instance().intercept(c.tool, [&handed](Args& a) {
            handed = a[0].text().padded();
            a[0] = Value(Text::of(QStringLiteral("X")));
        });
        Driver d = Driver::launch(c.program);
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.screen().helpContext(), c.help);
        EXPECT_EQ(d.button("Salir").tooltip, "Cerrar");
        EXPECT_EQ(d.button("Ayuda").tooltip, "Ayuda");
        // Hidden buttons are left out, and the comparison is of lists, so the order of the visible
        // ones counts too.
        QStringList shown;
        for (const Button& b : d.screen().buttons())
            if (b.shown) shown << b.name;
        EXPECT_EQ(shown, QStringList({"Confirmar", "Salir", "Ayuda"}));
        d.type(c.field, c.typed);
        d.key(Key::F4);
        EXPECT_TRUE(d.calls(c.tool).empty());
        d.tab();
        EXPECT_EQ(handed, QString::fromUtf8(c.handed));
        EXPECT_FALSE(d.open());
        // A fresh start shows an empty name.
        Driver again = Driver::launch(c.program);
        EXPECT_TRUE(again.text(c.field).trimmed().isEmpty());
        again.close();
        // The one call counted is the first dialog's. Closing the second without leaving its field
        // hands nothing.
        EXPECT_EQ(again.calls(c.tool).size(), 1u);
    }
}

TEST_F(DialogsTest, XindexRebuildsACatalogueTableOnly) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* name;
        const char* message;  // empty: indexed
    };
    // The name is cut to 10 characters before the call, which is why "DOCUME; DROP" is reported as
    // "DOCUME; DR". Lower case and trailing blanks are accepted. USUPWD can be indexed here
    // although xbrowse refuses to open it.
    const Case cases[] = {
        {"", "No existe la tabla "},
        {"docume", ""},
        {"DOCUME    ", ""},
        {"DOCUME; DROP", "No existe la tabla DOCUME; DR"},
        {"NOSUCH", "No existe la tabla NOSUCH"},
        {"USUPWD", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        Value name(Text(10, QString::fromUtf8(c.name)));
        call("xindex", {name});
        // A refusal must leave one error and neither an audit line nor a message box; a success
        // must leave no error, and the same text in both the audit and the box.
        if (*c.message) {
            EXPECT_EQ(errors(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(audits.isEmpty());
            EXPECT_TRUE(svc.boxes.empty());
        } else {
            const QString table = QString::fromUtf8(c.name).trimmed().toUpper();
            EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
            EXPECT_EQ(audits, QStringList{"Tabla " + table + " indexada"});
            ASSERT_EQ(svc.boxes.size(), 1u);
            EXPECT_EQ(svc.boxes[0].text, "Tabla " + table + " indexada");
        }
    }
    EXPECT_GT(count("USUARI"), 0);
}

// Names are matched without regard to case: "usupwd" is refused under its upper-case form, and the
// screen of "usuari" is registered as "xbrowse_" plus the lower-case table name.
TEST_F(DialogsTest, XbrowseListsACatalogueTableButNeverCredentials) {
    VUK_SKIP_WITHOUT_ENGINE();
    const std::pair<const char*, const char*> refused[] = {
        {"NOSUCH", "No existe la tabla NOSUCH"},
        {"", "No existe la tabla "},
        {"usupwd", "No se puede editar la tabla USUPWD"},
    };
    for (const auto& [name, message] : refused) {
        SCOPED_TRACE(name);
        clearLog();
        Value v(Text(8, QString::fromUtf8(name)));
        call("xbrowse", {v});
        EXPECT_EQ(errors(), QStringList{QString::fromUtf8(message)});
        // Besides the message, no screen may have been registered for the credentials table,
        // whichever name was refused.
        EXPECT_FALSE(Screen::instance("xbrowse_usupwd"));
    }
    Value v(Text(8, QStringLiteral("usuari")));
    call("xbrowse", {v});
    auto open = Screen::instance("xbrowse_usuari");
    ASSERT_TRUE(open);
    Driver d(open);
    d.key(Key::F5);
    EXPECT_EQ(d.columnValues("UsuaCod"), QStringList({"1", "2"}));
    // "Desde" is a lower bound on the key and takes effect when F5 reloads: of the codes 1 and 2,
    // only 2 is left.
    d.type("Desde", "2").key(Key::F5);
    EXPECT_EQ(d.columnValues("UsuaCod"), QStringList({"2"}));
    EXPECT_EQ(d.cell(0, "UsuaNom").trimmed(), "ana");
    d.close();
    // A table without a key lists in its index's order.
    exec(
        "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, AudiHora) VALUES (2, 'b', "
        "'X', ?, '10')",
        {Date(2026, 3, 2)});
    // This row goes in second but carries the earlier date, so the expected "a,b" can only come
    // from ordering, not from insertion order.
    exec(
        "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, AudiHora) VALUES (2, 'a', "
        "'X', ?, '10')",
        {Date(2026, 3, 1)});
    Value a(Text(8, QStringLiteral("AUDITO")));
    call("xbrowse", {a});
    Driver log(Screen::instance("xbrowse_audito"));
    log.key(Key::F5);
    EXPECT_EQ(log.columnValues("AudiTexto").join(',').remove(' '), "a,b");
}

// The tests run on three PRRUBR rows with codes 1 to 3, which load as grid rows 0 to 2. They pick
// the user with asUser before opening the grid, since what may be edited depends on the session.
class TableEditTest : public vuk::test::Arranged<ToolsTest> {
  protected:
    void arrange() override {
        for (const auto& [code, desc] :
             {std::pair{1, "FLETES"}, std::pair{2, "SEGUROS"}, std::pair{3, "TASAS"}})
            exec("INSERT INTO PRRUBR (CRubCod, CRubDesc, CRubSis) VALUES (?, ?, ?)",
                 {code, Text(30, QString::fromLatin1(desc)), Text(3, QStringLiteral("A"))});
    }
    // The rows appear only after F5, so the key is pressed here and callers get a grid already
    // loaded.
    Driver browse() {
        Value v(Text(8, QStringLiteral("PRRUBR")));
        call("xbrowse", {v});
        Driver d(Screen::instance("xbrowse_prrubr"));
        d.key(Key::F5);
        return d;
    }
    // Types into the cell of a row of the column showing `var`.
    static void typeInto(Driver& d, int row, const QString& var, const QString& text) {
        // The click comes first because typeCell takes no position: it types into whichever cell
        // is current.
        d.clickCell(row, var);
        d.list().typeCell(text);
    }
    // Reads the table directly rather than the grid, so a test can tell what is stored from what
    // is merely typed. A missing row gives "-", which keeps a deleted row distinct from one with
    // an empty description.
    QString described(int code) {
        auto& st = db->prepare("t_rubro", "SELECT CRubDesc FROM PRRUBR WHERE CRubCod = ?");
        st.bind(0, Value(code));
        const QString s = st.fetchFirst() == data::kRow ? st.str(0) : QStringLiteral("-");
        st.close();
        return s;
    }
};

// For user 2 typing leaves the cell as it was, F6 adds no row, and moving off the row stores
// nothing.
TEST_F(TableEditTest, AClerkOnlyLooks) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(2);
    Driver d = browse();
    EXPECT_EQ(d.columnValues("CRubCod"), QStringList({"1", "2", "3"}));
    typeInto(d, 0, "CRubDesc", "X");
    d.key(Key::Down);
    EXPECT_EQ(d.cell(0, "CRubDesc"), "FLETES");
    d.key(Key::F6);
    EXPECT_EQ(d.rows(), 3);
    EXPECT_EQ(described(1), "FLETES");
    EXPECT_TRUE(auditTexts().isEmpty());
}

TEST_F(TableEditTest, TheSupervisorChangesAddsAndDeletesRowsEachAudited) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(1);
    // Clears the registered intercepts, so the audit calls reach the real program and end in
    // AUDITO, where auditTexts reads them.
    realAudit();
    Driver d = browse();
    // A changed row is written when the cursor leaves it.
    typeInto(d, 0, "CRubDesc", "FLETES INTERNACIONALES Y SEGURO");
    typeInto(d, 0, "CRubSis", "XYZ");
    // Both cells of the row are typed but nothing is stored yet; the Down that follows writes them
    // together. The description typed has 31 characters and the column holds 30, so its final O is
    // lost.
    EXPECT_EQ(described(1), "FLETES");
    d.key(Key::Down);
    EXPECT_EQ(d.cursor(), 1);
    EXPECT_EQ(described(1), "FLETES INTERNACIONALES Y SEGUR");
    // The change is longer than a line: it goes on in a second one.
    const QStringList lines = auditTexts();
    // An audit line holds 80 characters. The prefix up to "Modif.: " takes 27, the description's
    // change 47 and the separator 2, leaving 4 for "CRub"; the second line opens with "..." and
    // continues the name at "Sis".
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              "XBROWSE PRRUBR (1) Modif.: CRubDesc=FLETES->FLETES INTERNACIONALES Y SEGUR, CRub");
    EXPECT_EQ(lines[1], "...Sis=A->XYZ");
    // Agregar adds a row, written when left; a key taken is refused and
    // the cursor stays.
    d.key(Key::F6);
    ASSERT_EQ(d.rows(), 4);
    EXPECT_EQ(d.cursor(), 3);
    // Code 2 belongs to SEGUROS, so Up is refused and the cursor stays on row 3. The row keeps
    // what was typed: correcting just the code to 9 is enough for the next Up to store it with
    // "OTRO".
    typeInto(d, 3, "CRubCod", "2");
    typeInto(d, 3, "CRubDesc", "OTRO");
    d.key(Key::Up);
    EXPECT_EQ(errors(), QStringList{"Ya existe el registro"});
    EXPECT_EQ(d.cursor(), 3);
    clearLog();
    typeInto(d, 3, "CRubCod", "9");
    d.key(Key::Up);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(described(9), "OTRO");
    EXPECT_EQ(auditTexts().last(), "XBROWSE PRRUBR (9) Alta: CRubCod=9, CRubDesc=OTRO, CRubSis=");
    // "6" deletes after the question; a No keeps the row.
    svc.boxAnswers = {kAnswerNo};
    // Row 1 holds code 2, as rows count from 0. The answer must be queued before Enter, because
    // the question is asked while the option runs.
    d.option(1, '6').enter();
    EXPECT_EQ(described(2), "SEGUROS");
    svc.boxAnswers = {kAnswerYes};
    d.option(1, '6').enter();
    EXPECT_EQ(described(2), "-");
    EXPECT_EQ(auditTexts().last(), "XBROWSE PRRUBR (2) Baja");
    EXPECT_EQ(d.columnValues("CRubCod"), QStringList({"1", "3", "9"}));
}

// Typed into the real grid: the supervisor's change is written as the
// cursor goes down, and the grid shows it.
TEST_F(TableEditTest, ACellTypedInTheGridIsWrittenOnLeavingTheRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(1);
    Driver d = browse();
    // Works on the actual widgets, so the key events pass through QTableView's own handling
    // instead of the Driver's typeCell.
    auto view = vuk::test::View::of(d.ptr());
    auto* table = view.window()->findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    d.row(0).focusGrid(2);
    table->setFocus();
    // Lets pending focus events be delivered before the keys are sent to the table.
    QCoreApplication::processEvents();
    QTest::keyClicks(table, "ACARREOS");
    EXPECT_EQ(described(1), "FLETES");
    QTest::keyClick(table, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.cursor(), 1);
    EXPECT_EQ(described(1), "ACARREOS");
    // Model column 2 is the description. Typing replaced "FLETES" instead of adding to it, and the
    // grid agrees with the table after the write.
    EXPECT_EQ(table->model()->data(table->model()->index(0, 2)).toString().trimmed(), "ACARREOS");
}

// Two workstations change one row: the second, whose row is no longer what
// it loaded, is refused and the first's values stand.
TEST_F(TableEditTest, ARowChangedElsewhereSinceTheLoadIsRefused) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(1);
    Driver d = browse();
    // A second connection to the same database plays the other workstation. Its update comes after
    // browse() has loaded the rows, which makes the grid's copy of row 0 stale.
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    auto& upd =
        other->prepare("t_other", "UPDATE PRRUBR SET CRubDesc = 'DEL OTRO' WHERE CRubCod = 1");
    ASSERT_EQ(upd.execute(), data::kRow);
    typeInto(d, 0, "CRubDesc", "MIO");
    d.key(Key::Down);
    EXPECT_EQ(errors(), QStringList{"El registro fue modificado por otro puesto"});
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(described(1), "DEL OTRO");
    // A row deleted elsewhere is refused the same way.
    clearLog();
    // The reload brings the grid level with the table while code 3 still exists. The delete
    // through the other connection then makes row 2 stale, and the refusal comes even though the
    // question is answered yes.
    d.key(Key::F5);
    ASSERT_EQ(other->prepare("t_other_del", "DELETE FROM PRRUBR WHERE CRubCod = 3").execute(),
              data::kRow);
    svc.boxAnswers = {kAnswerYes};
    d.option(2, '6').enter();
    EXPECT_EQ(errors(), QStringList{"El registro fue modificado por otro puesto"});
}

TEST_F(DialogsTest, TheFormatEditorAddsChangesDeletesAndPreviewsALine) {
    VUK_SKIP_WITHOUT_ENGINE();
    addField("CHQDEF", 1, "FECHA", 10);
    addField("CHQDEF", 2, "IMPORTE", 12);
    clearLog();
    Value name(Text(8, QStringLiteral("abc")));
    // A blank name and an unknown dictionary are each refused with one error, hence the two
    // expected.
    call("xeditfmt", {Value(Text(8)), Value("CHQDEF")});
    call("xeditfmt", {name, Value("NOSUCH")});
    EXPECT_EQ(errors().size(), 2);
    clearLog();
    Value table(Text(6, QStringLiteral("CHQDEF")));
    call("xeditfmt", {name, table});
    // The editor stores the format under "ABC", as the count on FMTLIN further down shows, yet the
    // caller's own variable keeps its lower case.
    EXPECT_EQ(name.text().padded(), "abc     ");
    EXPECT_EQ(table.str(), "CHQDEF");
    Driver d(Screen::instance("xeditfmt_chqdef"));
    ASSERT_TRUE(d.open());
    d.key(Key::F5);
    EXPECT_EQ(d.rows(), 0);
    // A line of a field the dictionary lacks is refused; its length comes
    // from the dictionary.
    host.script("tfmtlin", [](Driver& t) {
        t.type("Codigo", "7").type("Fila", "3").type("Columna", "10").click("Confirmar");
        EXPECT_TRUE(t.open());
        t.type("Codigo", "1").click("Confirmar");
        EXPECT_FALSE(t.open());
    });
    d.key(Key::F6);
    EXPECT_EQ(errors(), QStringList{"No existe el campo 7 en CHQDEF"});
    ASSERT_EQ(d.rows(), 1);
    EXPECT_EQ(d.cell(0, "referencia").trimmed(), "FECHA");
    EXPECT_EQ(d.cell(0, "FmtLargo"), "10");
    host.script("tfmtlin", [](Driver& t) {
        EXPECT_EQ(t.text("Fila"), "3");
        t.type("Codigo", "2").type("Fila", "5").click("Confirmar");
    });
    d.click("Editar");
    EXPECT_EQ(d.cell(0, "referencia").trimmed(), "IMPORTE");
    EXPECT_EQ(d.cell(0, "FmtFila"), "5");
    // One row in all: editing changed the stored line from field 1 to field 2 instead of adding
    // another.
    EXPECT_EQ(count("FMTLIN", "FmtNombre = 'ABC' AND FmtTabla = 'CHQDEF'"), 1);
    // The preview places each field's reference at its row and column.
    std::vector<docform::Page> pages;
    // The hook receives the form and lays it out into pages, a local captured by reference, so it
    // is removed right after F3, before that local goes away.
    docform::setPreviewHook([&pages](const docform::Form& f) { pages = docform::layout(f); });
    d.key(Key::F3);
    docform::setPreviewHook({});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].texts(), QStringList{"IMPORTE"});
    // Column 10, typed when the line was added and untouched by the edit, comes out at x 25.0.
    EXPECT_DOUBLE_EQ(pages[0].items.at(0).rect.x(), 25.0);
    // Deleted after the question.
    svc.boxAnswers = {kAnswerYes};
    d.click("Eliminar");
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(count("FMTLIN"), 0);
}

// F4 on a line's field lists the codes of the format's own dictionary.
TEST_F(DialogsTest, TheFieldPickerListsTheNamedDictionary) {
    VUK_SKIP_WITHOUT_ENGINE();
    addField("CHQDEF", 1, "FECHA", 10);
    addField("CHQDEF", 2, "IMPORTE", 12);
    addField("VUKBYV", 5, "BOLSA", 8);
    // Each dictionary has its own picker program. The script takes the last row listed, which is
    // code 2 of the two CHQDEF fields and code 5, the single field of VUKBYV.
    for (const auto& [table, picker, chosen] :
         {std::tuple{"CHQDEF", "wselchqdef", "2"}, std::tuple{"VUKBYV", "wselvukbyv", "5"}}) {
        SCOPED_TRACE(table);
        QStringList listed;
        host.script(picker, [&listed](Driver& p) {
            listed = p.columnValues("referencia");
            p.row(p.rows() - 1).enter();
        });
        // F4 runs the picker's script inside this one, so the chosen code is already in the field
        // when the next line checks it. The dialog is then closed without confirming.
        host.script("tfmtlin", [chosen = QString::fromLatin1(chosen)](Driver& t) {
            t.focus("Codigo").key(Key::F4);
            EXPECT_EQ(t.text("Codigo"), chosen);
            t.close();
        });
        call("tfmtlin", {Value(QString::fromLatin1(table)), Value("ABC"), Value(0)});
        EXPECT_EQ(listed, QString::fromLatin1(table) == "CHQDEF" ? QStringList({"FECHA", "IMPORTE"})
                                                                 : QStringList({"BOLSA"}));
    }
}

TEST_F(DialogsTest, TheFormatChooserHandsTheNameAndItsDictionary) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList handed;
    // Records name and dictionary joined by "|" with their padding kept, so a wrong width would
    // show in the comparison.
    Registry::instance().intercept("xeditfmt", [&handed](Args& a) {
        handed << a[0].text().padded() + "|" + a[1].text().padded();
    });
    {
        Driver d = Driver::launch("wxedit");
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.screen().caption(), "Panel Pre Editor de Formatos");
        EXPECT_EQ(d.text("Op"), "1");
        // With no name, confirming reports an error, hands nothing over and leaves the dialog
        // open.
        d.click("Confirmar");
        EXPECT_EQ(errors(), QStringList{"Debe Indicarse Archivo a Editar"});
        EXPECT_TRUE(handed.isEmpty());
        EXPECT_TRUE(d.open());
        d.close();
    }
    const std::pair<const char*, const char*> kinds[] = {
        {"1", "CHQDEF"}, {"2", "VUKDEF"}, {"4", "VUKBYV"}};
    for (const auto& [kind, table] : kinds) {
        SCOPED_TRACE(kind);
        handed.clear();
        Driver d = Driver::launch("wxedit");
        d.type("Fmt", "abcd");
        d.type("Op", kind);
        // Leaving the kind field is enough to hand over, without Confirmar. For kind "2" the
        // handler gets "ABCD" padded to 8 and "VUKDEF", and the dialog closes.
        d.focus("Op").tab();
        EXPECT_EQ(handed, QStringList{QStringLiteral("ABCD    |") + table});
        EXPECT_FALSE(d.open());
    }
    // Enter out of the name only moves on.
    Driver d = Driver::launch("wxedit");
    d.type("Fmt", "abcdefghij").focus("Fmt").enter();
    // Ten characters typed are cut to 8 and upper-cased, and the dialog remains open because the
    // kind has not been left yet.
    EXPECT_EQ(d.text("Fmt"), "ABCDEFGH");
    EXPECT_TRUE(d.open());
}

}  // namespace
}  // namespace vuk::tools::test

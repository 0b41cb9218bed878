// Folders as cost centres: the list wcarpet with its filters, the type it
// keeps, its events and the audit of an imputation; pnuevacarpeta, tcarpet,
// tcarpimpu and pcarpimpu, the programs it calls.

#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

const char* const kCalled[] = {"pnuevacarpeta", "tcarpet", "wbalcarp", "tcarpimpu", "wselctipo"};

class CostCentresTest : public FoldersTest {
  protected:
    void fill() override {
        for (const char* t : {"AB", "CD", "CI02", "PRES"}) addType(t);
        const F folders[] = {
            {"", 1, "SIN TIPO", 0},
            {"AB", 15, "ABONOS", 0, 0, {}, 0, 0, kToday, 0, "10"},
            {"AB", 100, "ALQUILER", 1, 0, {}, 0, 0, kToday, 0, "2.5"},
            {"AB", 120, "BANCO", 2},
            {"AB", 130, "ABOGADOS", 0},
            {"CD", 7, "OTRO TIPO", 0},
        };
        for (const F& f : folders) addFolder(f);
    }
    // The programs the list calls answer nothing; the audit is real.
    void interceptList() {
        for (const char* p : kCalled) Registry::instance().intercept(p, [](Args&) {});
    }
    QStringList audits() {
        QStringList out;
        auto& st = db->prepare("audits", "SELECT AudiTexto, UsuaCod FROM AUDITO");
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << st.str(0) + "|" + st.str(1);
        st.close();
        out.sort();
        return out;
    }
    static QStringList numbers(const Driver& d) { return d.columnValues("CarpNro"); }
    // What pcarpimpu gives for a folder.
    static QString imputationOf(const QString& tipo, int nro) {
        Value result = Value(Num::fromRaw(0, 2));
        call("pcarpimpu", {Value(Text(4, tipo)), Value(nro), result});
        return result.str();
    }
};

TEST_F(CostCentresTest, TheListOfOneTypeAndItsFilters) {
    VUK_SKIP_WITHOUT_ENGINE();
    interceptList();
    Driver d = Driver::launch("wcarpet");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.screen().caption(), "Trabajar con Carpetas");
    EXPECT_EQ(d.field("Centro").label, "Centro de costo");
    // The first reload, with the type blank: only the folders of no type.
    d.key(Key::F5);
    EXPECT_EQ(numbers(d), QStringList{"1"});
    const std::vector<FilterRow> cases{
        {"a type", {"ab", "0", ""}, {"15", "100", "120", "130"}},
        {"from a number", {"AB", "100", ""}, {"100", "120", "130"}},
        {"a description prefix", {"AB", "0", "ab"}, {"15", "130"}},
        {"a type that is not the filter's start", {"A", "0", ""}, {}},
        {"a type no folder has", {"ZZ", "0", ""}, {}},
    };
    expectFiltered(d, {"CarpT", "Carpn", "Carpd"}, Reload::F5, cases, numbers);
    // The row shows number, description, status and imputation.
    d.type("CarpT", "AB").type("Carpn", "0").type("Carpd", "").key(Key::F5);
    QStringList shown;
    for (int c = 0; c < 4; ++c) shown << d.list().shownCell(1, c);
    EXPECT_EQ(shown, QStringList({"      100", "ALQUILER                      ", " 1", "   2.50"}));
    EXPECT_EQ(d.list().columns()[2].helpContext, 328361);
    // The buttons top to bottom, Eliminar and Visualizar hidden.
    QStringList buttons;
    for (const Button& b : d.screen().buttons())
        if (b.shown) buttons << b.name;
    EXPECT_EQ(buttons, QStringList({"Agregar", "Editar", "Elegir", "Confirmar", "Salir", "Renovar",
                                    "Imprimir", "Imputacion", "Ayuda"}));
    EXPECT_EQ(d.button("Imprimir").picture, "reporte");
    EXPECT_EQ(d.button("Imputacion").tooltip, "Imputación de la Carpeta");
    EXPECT_EQ(d.screen().menuEntries(),
              QStringList({"Panel Id On/Off", "Elegir", "Agregar", "Editar", "Imprimir",
                           "Visualizar", "Eliminar", "Imputacion"}));
}

TEST_F(CostCentresTest, TheEventsOnTheKeptTypeAndTheCurrentRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    interceptList();
    Driver d = Driver::launch("wcarpet");
    // Before any row: the type is blank.
    for (const char* how : {"Editar", "Imprimir", "menu:Editar", "menu:Imprimir"}) {
        SCOPED_TRACE(how);
        clearLog();
        d.act(how);
        EXPECT_TRUE(calls().isEmpty());
        EXPECT_EQ(errors(), QStringList{"Debe Seleccionar un tipo de carpeta"});
    }
    d.key(Key::F3);
    EXPECT_TRUE(calls().isEmpty());
    // A type with folders, then one without: the earlier type is kept.
    d.type("CarpT", "AB").key(Key::F5);
    d.row(2);
    clearLog();
    d.key(Key::F3);
    d.click("Editar");  // the grid is read again from its first row
    d.click("Imprimir");
    EXPECT_EQ(calls(), QStringList({"wbalcarp(AB|120)", "tcarpet(AB|120)", "wbalcarp(AB|15)"}));
    d.type("CarpT", "ZZ").key(Key::F5);
    EXPECT_EQ(d.rows(), 0);
    clearLog();
    d.click("Editar");
    d.click("Imprimir");
    EXPECT_EQ(calls(), QStringList({"tcarpet(AB|0)", "wbalcarp(AB|0)"}));
    // 'IMPUTACION' on the empty grid: the message, nothing called or audited.
    clearLog();
    d.click("Imputacion");
    EXPECT_EQ(errors(), QStringList{"Debe seleccionar una carpeta"});
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(audits().isEmpty());
    // 'AGREGAR' hands the blank type over and takes what comes back.
    d.type("CarpT", "").key(Key::F5);
    Registry::instance().intercept("pnuevacarpeta", [](Args& a) {
        EXPECT_EQ(a[0].str(), "");
        a[0] = Value(Text(4, u"AB"));
    });
    clearLog();
    d.key(Key::F6);
    EXPECT_EQ(calls(), QStringList{"pnuevacarpeta()"});
    EXPECT_EQ(d.text("CarpT"), "AB");
    EXPECT_EQ(numbers(d), QStringList({"15", "100", "120", "130"}));
    EXPECT_EQ(d.cursor(), 0);
    // What tcarpet leaves goes into the row; the reload follows.
    Registry::instance().intercept("tcarpet", [this](Args& a) {
        a[1] = Value(130);
        exec("UPDATE FOLDER SET CarpDes1 = 'EDITADA' WHERE CarpTipo = 'AB' AND CarpNro = 130");
    });
    d.click("Editar");
    EXPECT_EQ(d.cell(3, "CarpDes1"), "EDITADA");
    // F4 only in the type filter; Enter, Confirmar and the hidden events do
    // nothing of their own.
    clearLog();
    d.focus("Carpn").key(Key::F4);
    d.focusGrid().key(Key::F4).enter();
    d.dblClick(1);
    d.click("Confirmar");
    EXPECT_TRUE(d.menu("Visualizar"));
    EXPECT_TRUE(d.menu("Eliminar"));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(d.rows(), 4);
    d.focus("CarpT").key(Key::F4);
    EXPECT_EQ(calls(), QStringList{"wselctipo()"});
}

TEST_F(CostCentresTest, AChangeOfImputationIsAuditedOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wcarpet");
    d.type("CarpT", "AB").key(Key::F5);
    d.row(0);
    // 10 to 12.5 in tcarpimpu: one line, the grid keeps 10.00 until F5.
    host.script("tcarpimpu", [](Driver& r) {
        EXPECT_EQ(r.text("CarpDes1"), "ABONOS");
        EXPECT_EQ(r.shown("Carpimputa"), "  10.00");
        r.type("Carpimputa", "12.5").tab();
        r.record().confirm();
        r.close();
    });
    d.click("Imputacion");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    const QString line = "La imputación de AB          15 -   10.00 por   12.50";
    EXPECT_EQ(line.size(), 53);
    EXPECT_EQ(audits(), QStringList{line + "|7"});
    EXPECT_EQ(d.cell(0, "Carpimputa"), "10.00");
    d.key(Key::F5);
    EXPECT_EQ(d.cell(0, "Carpimputa"), "12.50");
    // 12.50 before and after, whatever was typed in between: nothing.
    host.script("tcarpimpu", [](Driver& r) {
        r.type("Carpimputa", "99").tab();
        r.record().confirm();
        r.type("Carpimputa", "12.50").tab();
        r.record().confirm();
        r.close();
    });
    d.click("Imputacion");
    // Left without saving: nothing either.
    host.script("tcarpimpu", [](Driver& r) {
        r.type("Carpimputa", "50");
        r.screen().release();
    });
    d.click("Imputacion");
    EXPECT_EQ(audits().size(), 1u);
    EXPECT_EQ(imputationOf("AB", 15), "12.50");
    // A change made elsewhere meanwhile is audited with this one.
    host.script("tcarpimpu", [this](Driver& r) {
        exec("UPDATE FOLDER SET Carpimputa = 20 WHERE CarpTipo = 'AB' AND CarpNro = 100");
        r.close();
    });
    d.row(1);
    d.click("Imputacion");
    EXPECT_EQ(audits(), QStringList({line + "|7",
                                     "La imputación de AB         100 -    2.50 por   20.00|7"}));
}

TEST_F(CostCentresTest, TheImputationScreenTakesZeroTo9999Point99) {
    VUK_SKIP_WITHOUT_ENGINE();
    host.script("tcarpimpu", [](Driver& r) {
        EXPECT_EQ(r.text("CarpTipo") + " " + r.text("CarpNro"), "AB 100");
        EXPECT_FALSE(r.screen().type("Carpimputa", "10000.00"));
        EXPECT_EQ(r.shown("Carpimputa"), "   2.50");
        EXPECT_TRUE(r.screen().type("Carpimputa", "9999.99"));
        r.tab();
        r.record().confirm();
        r.close();
    });
    Value tipo = Value(Text(4, u"AB")), nro = Value(100);
    call("tcarpimpu", {tipo, nro});
    EXPECT_EQ(imputationOf("AB", 100), "9999.99");
    EXPECT_EQ(tipo.str() + " " + nro.str(), "AB 100");
    // pcarpimpu gives what is stored, 0.00 for no folder.
    Value result = Value(Num::fromRaw(0, 2));
    call("pcarpimpu", {tipo, nro, result});
    EXPECT_EQ(result.str(), "9999.99");
    call("pcarpimpu", {Value(Text(4, u"AB")), Value(99), result});
    EXPECT_EQ(result.str(), "0.00");
    // No folder of that number: said, and nothing opens.
    clearLog();
    call("tcarpimpu", {Value(Text(4, u"AB")), Value(99)});
    EXPECT_EQ(errors(), QStringList{"No existe \"Carpeta\".."});
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(CostCentresTest, AddingAFolderOfAType) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A type handed in: only the description is asked.
    host.script("pnuevacarpeta", [](Driver& p) {
        EXPECT_TRUE(p.field("CarpTipo").readOnly);
        EXPECT_EQ(p.text("CarpTipo"), "AB");
        p.type("CarpDes1", "caja chica").tab();
    });
    Value type = Value(Text(4, u"AB"));
    call("pnuevacarpeta", {type});
    EXPECT_EQ(type.str(), "AB");
    EXPECT_EQ(columnOf("CarpDes1", "AB", 131), "CAJA CHICA");
    EXPECT_EQ(statusOf("AB", 131), "0");
    EXPECT_TRUE(columnOf("CarpFch1", "AB", 131).startsWith("2026-12-27"));
    // A blank type is asked, F4 offering the types; the status follows the
    // family; nothing chosen, nothing added and the type back as it was.
    Registry::instance().intercept("wselctipo", [](Args& a) { a[0] = Value(Text(4, u"PRES")); });
    struct Case {
        const char* typed;  // nullptr: F4
        const char* back;
        int number;
        const char* status;
    };
    const Case cases[] = {
        {nullptr, "PRES", 1, "-1"}, {"ci02", "CI02", 1, "-2"}, {"cd", "CD", 8, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        host.script("pnuevacarpeta", [&](Driver& p) {
            EXPECT_FALSE(p.field("CarpTipo").readOnly);
            if (c.typed)
                p.type("CarpTipo", c.typed);
            else
                p.key(Key::F4);
            p.tab();
            p.type("CarpDes1", "NUEVA").tab();
        });
        type = Value(Text(4));
        call("pnuevacarpeta", {type});
        EXPECT_EQ(type.str(), c.back);
        EXPECT_EQ(statusOf(c.back, c.number), c.status);
    }
    EXPECT_EQ(Registry::instance().calls("wselctipo").size(), 1u);
    clearLog();
    for (const char* typed : {"", "ZZ"}) {
        host.script("pnuevacarpeta", [&](Driver& p) {
            p.type("CarpTipo", typed).tab();
            p.type("CarpDes1", "NADA").tab();
            EXPECT_TRUE(p.open());
            p.close();
        });
        type = Value(Text(4, u""));
        call("pnuevacarpeta", {type});
        EXPECT_EQ(type.str(), "");
    }
    EXPECT_EQ(errors(),
              QStringList({"Debe Seleccionar un tipo de carpeta", "No existe el tipo de carpeta"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM FOLDER WHERE CarpDes1 = 'NADA'"), "0");
}

TEST_F(CostCentresTest, TwoWorkstationsAddingFoldersOfOneTypeGetTwoNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    host.script("pnuevacarpeta", [](Driver& p) { p.type("CarpDes1", "OTRA").tab(); });
    QStringList added;
    for (int i = 0; i < 4; ++i) {
        Context::instance().setDb(i % 2 ? other.get() : db.get());
        Value type = Value(Text(4, u"CD"));
        call("pnuevacarpeta", {type});
        added << type.str();
    }
    Context::instance().setDb(db.get());
    EXPECT_EQ(added, QStringList(4, "CD"));
    EXPECT_EQ(scalar("SELECT count(*) FROM FOLDER WHERE CarpTipo = 'CD'"), "5");
    EXPECT_EQ(scalar("SELECT max(CarpNro) FROM FOLDER WHERE CarpTipo = 'CD'"), "11");
}

TEST_F(CostCentresTest, TheFoldersRecordScreen) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Handed the kept type with 0: the first folder of the type.
    host.script("tcarpet", [](Driver& r) {
        EXPECT_EQ(r.screen().mode(), "UPD");
        EXPECT_EQ(r.text("CarpNro"), "15");
        EXPECT_EQ(r.text("CarpDes1"), "ABONOS");
        EXPECT_EQ(r.text("EstadoTx"), "Sin Datos");
        EXPECT_FALSE(r.screen().type("Carpimputa", "1"));
        EXPECT_FALSE(r.screen().type("CarpStat", "2"));
        r.record().next();
        EXPECT_EQ(r.text("CarpNro"), "100");
        r.type("CarpDes1", "alquiler del local").tab();
        r.record().confirm();
        r.close();
    });
    Value tipo = Value(Text(4, u"AB")), nro = Value(0);
    call("tcarpet", {tipo, nro});
    EXPECT_EQ(tipo.str() + " " + nro.str(), "AB 100");
    EXPECT_EQ(columnOf("CarpDes1", "AB", 100), "ALQUILER DEL LOCAL");
    EXPECT_EQ(imputationOf("AB", 100), "2.50");
    EXPECT_FALSE(db->inTransaction());
    // A number typed with no folder is no new folder.
    host.script("tcarpet", [this](Driver& r) {
        r.type("CarpNro", "500").tab();
        EXPECT_EQ(errors(), QStringList{"No existe \"Carpeta\".."});
        r.close();
    });
    clearLog();
    call("tcarpet", {Value(Text(4, u"CD")), Value(7)});
    EXPECT_EQ(scalar("SELECT count(*) FROM FOLDER WHERE CarpNro = 500"), "0");
}

TEST_F(CostCentresTest, TheCostCentresReport) {
    VUK_SKIP_WITHOUT_ENGINE();
    addSupplier(77, "PROVEEDOR SETENTA Y SIETE");
    addDocument("FC", 20, 77, 0, "800.00", "AB", 15);
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = "SCR"; });
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    // The kept type with 0: no folder, nothing printed.
    call("wbalcarp", {Value(Text(4, u"AB")), Value(0)});
    EXPECT_EQ(errors(), QStringList{"Debe seleccionar una carpeta"});
    EXPECT_TRUE(pages.empty());
    clearLog();
    call("wbalcarp", {Value(Text(4, u"AB")), Value(15)});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages.front().join('\n');
    for (const char* part : {"Centro de Costo AB 15", "ABONOS", "Sin Datos", "Imputación: 10.00",
                             "FC             20 PROVEEDOR SETENTA Y SIETE", "800.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    setPreviewHook({});
}

}  // namespace
}  // namespace vuk::folders::test

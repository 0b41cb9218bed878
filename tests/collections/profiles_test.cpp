// The due-date profiles: the list wperfil (its filter, columns, option walk
// and events), the record screen tkplazo and the report rplazos.

#include <QTableView>

#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "tests/collections/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::collections::test {
namespace {

const QString kNone = QString::fromUtf8("No hay registros que cumplan la condición");

class ProfilesTest : public vuk::test::Arranged<CollectionsTest> {
  protected:
    void arrange() override {
        exec(
            "INSERT INTO [KMPAG] ([MPagCod], [MPagDesc]) VALUES (1, 'Contado'), (2, "
            "'Credito')");
        profile(4, "Tres cuotas", 2, "C");
        profile(7, "Fin de mes", 9, "T");  // its payment mode has no row
        profile(9, "Raro", 1, "Q");        // a type of no list
        profile(12, "Factura", 1, "F");
    }
    void profile(int code, const char* desc, int mode, const char* type) {
        exec(
            "INSERT INTO [PERFIL] ([PlazCod], [PlazDesc], [MPagCod], [PlazTip]) VALUES (?, ?, "
            "?, ?)",
            {code, Text(30, QString::fromLatin1(desc)), mode, Text(1, QString::fromLatin1(type))});
    }
    static QStringList codes(const Driver& d) { return d.columnValues("PlazCod"); }
    QStringList tkplazo() {
        QStringList out;
        for (const auto& c : Registry::instance().calls("tkplazo")) out << c.in[0].str();
        return out;
    }
};

TEST_F(ProfilesTest, TheListFromACode) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wperfil");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Trabajar con Perfiles de Venc.");
    EXPECT_EQ(codes(d), QStringList({"4", "7", "9", "12"}));
    QStringList shown;
    for (int r = 0; r < d.rows(); ++r)
        shown << d.list().shownCell(r, 2) + "|" + d.cell(r, "PlazDesc").trimmed() + "|" +
                     d.list().shownCell(r, 4).trimmed();
    EXPECT_EQ(shown, QStringList({"Comercial|Tres cuotas|CREDITO", "por Cierre|Fin de mes|",
                                  "Q|Raro|CONTADO", "Fecha de Factura|Factura|CONTADO"}));
    EXPECT_EQ(d.cell(1, "MPagCod"), "9");
    struct Case {
        const char* filter;
        QStringList rows;
    };
    for (const Case& c :
         {Case{"7", {"7", "9", "12"}}, Case{"13", {}}, Case{"0", {"4", "7", "9", "12"}}}) {
        SCOPED_TRACE(c.filter);
        d.type("CodPlaz", c.filter).tab();
        EXPECT_EQ(codes(d), c.rows);
        EXPECT_EQ(d.statusLine(), c.rows.isEmpty() ? kNone : QString());
    }
    // Left unchanged, the filter reloads nothing.
    profile(5, "Nuevo", 1, "F");
    d.focus("CodPlaz").type("CodPlaz", "0").tab();
    EXPECT_EQ(codes(d), QStringList({"4", "7", "9", "12"}));
    d.key(Key::F5);
    EXPECT_EQ(codes(d), QStringList({"4", "5", "7", "9", "12"}));
    // The hidden buttons and the tooltips.
    EXPECT_FALSE(d.button("Visualizar").shown);
    EXPECT_FALSE(d.button("Eliminar").shown);
    EXPECT_FALSE(d.button("Elegir").shown);
    EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar de Perfiles ->F6");
    EXPECT_EQ(d.button("Imprimir").tooltip, "Emite Reportes de Perfiles ->F3");
}

TEST_F(ProfilesTest, TheOptionWalk) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().intercept("tkplazo", [](Args&) {});
    struct Case {
        const char* name;
        std::vector<std::pair<int, QChar>> marks;
        QStringList calls;
        int refusals;
    };
    const std::vector<Case> cases = {
        {"two rows edited, lower code first", {{2, '1'}, {0, '1'}}, {"4", "9"}, 0},
        {"2, 6 and Z", {{0, '2'}, {1, '6'}, {3, 'Z'}}, {}, 3},
        {"all blank", {}, {}, 0},
    };
    int extra = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = Driver::launch("wperfil");
        ASSERT_EQ(d.rows(), 4);
        for (const auto& [row, code] : c.marks) d.option(row, code);
        d.row(2);
        profile(extra++, "Otro", 1, "F");
        d.dblClick(2);
        EXPECT_EQ(tkplazo(), c.calls);
        EXPECT_EQ(svc.errors,
                  std::vector<QString>(size_t(c.refusals), QString::fromUtf8("Verificar Opción")));
        EXPECT_EQ(d.rows(), 5);  // one reload, keeping the row
        EXPECT_EQ(d.cursor(), 2);
        EXPECT_EQ(d.columnValues("Op").join(""), "");
        d.close();
        exec("DELETE FROM [PERFIL] WHERE [PlazCod] >= 20");
    }
    // A letter typed in lower case is taken in upper case.
    Driver d = Driver::launch("wperfil");
    d.row(1).focusGrid(0);
    d.list().typeCell("z");
    EXPECT_EQ(d.cell(1, "Op"), "Z");
    svc.errors.clear();
    d.enter();
    EXPECT_EQ(svc.errors, std::vector<QString>({QString::fromUtf8("Verificar Opción")}));
    // An empty grid: nothing to walk, no reload.
    d.type("CodPlaz", "99").tab();
    profile(50, "Despues", 1, "F");
    d.click("Confirmar");
    EXPECT_EQ(d.rows(), 0);
}

TEST_F(ProfilesTest, AgregarEditarAndImprimir) {
    VUK_SKIP_WITHOUT_ENGINE();
    bool added = false;
    Registry::instance().intercept("tkplazo", [this, &added](Args& a) {
        if (a[0].toInt() == 0 && !added) profile(3, "Agregado", 1, "X");
        added = true;
    });
    QString destination;
    Registry::instance().intercept("wmedio",
                                   [&destination](Args& a) { a[2] = Value(Text(3, destination)); });
    Registry::instance().intercept("rplazos", [](Args&) {});
    Driver d = Driver::launch("wperfil");
    d.row(2);
    d.key(Key::F6);
    EXPECT_EQ(tkplazo(), QStringList({"0"}));
    EXPECT_EQ(codes(d), QStringList({"3", "4", "7", "9", "12"}));
    EXPECT_EQ(d.cursor(), 0);
    d.row(3);
    d.click("Editar");
    EXPECT_EQ(tkplazo(), QStringList({"0", "9"}));
    EXPECT_EQ(d.cursor(), 3);
    // No destination: the message, and no report.
    svc.errors.clear();
    d.key(Key::F3);
    EXPECT_EQ(svc.errors,
              std::vector<QString>({QString::fromUtf8("Debe Seleccionar Medio de Emisión")}));
    ASSERT_EQ(Registry::instance().calls("wmedio").size(), 1u);
    EXPECT_EQ(Registry::instance().calls("wmedio")[0].in[0].str(),
              "Haberes y Descuentos Fijos por Cargo");
    EXPECT_TRUE(Registry::instance().calls("rplazos").empty());
    destination = "PRN";
    d.click("Imprimir");
    ASSERT_EQ(Registry::instance().calls("rplazos").size(), 1u);
    EXPECT_EQ(Registry::instance().calls("rplazos")[0].in[0].str(), "PRN");
    // Editar on an empty grid calls nothing.
    d.type("CodPlaz", "99").tab();
    d.click("Editar");
    EXPECT_EQ(tkplazo(), QStringList({"0", "9"}));
    // The commands by caption.
    EXPECT_TRUE(d.menu("agregar"));
    EXPECT_EQ(tkplazo(), QStringList({"0", "9", "0"}));
}

TEST_F(ProfilesTest, AProfileWithItsInstalmentsAndOneInUse) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("tkplazo", Value(0));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().mode(), "INS");
    d.type("PlazCod", "15").tab();
    d.type("PlazDesc", "Dos cuotas").tab();
    d.type("PlazTip", "C").tab();
    d.type("MPagCod", "8").tab();
    EXPECT_EQ(svc.lastError(), QString::fromUtf8("No existe \"Modo de Pago\".."));
    d.type("MPagCod", "2").tab();
    EXPECT_EQ(d.shown("MPagDesc").trimmed(), "CREDITO");
    d.tab();
    ASSERT_EQ(d.record().currentSection(), 52832) << svc.lastError().toStdString();
    d.type("PVtoCuota", "1").tab();
    d.type("PVtoDias", "30").tab();
    d.type("PVtoPorc", "150").tab();
    EXPECT_EQ(d.record().currentSection(), 52832);
    d.type("PVtoPorc", "50").tab();
    d.type("PVtoCuota", "2").tab();
    d.type("PVtoDias", "60").tab();
    d.type("PVtoPorc", "50").tab();
    d.close();
    d.close();
    EXPECT_EQ(scalar("SELECT [PlazDesc] FROM [PERFIL] WHERE [PlazCod] = 15"), "Dos cuotas");
    EXPECT_EQ(count("SELECT count(*) FROM [PLAZVT] WHERE [PlazCod] = 15"), 2);

    // The report lists it with the others.
    std::vector<QStringList> pages;
    setPreviewHook([&pages](Preview& p) { pages = p.report().pageTexts(60); });
    call("rplazos", {"SCR"});
    setPreviewHook({});
    ASSERT_FALSE(pages.empty());
    const QString t = pages.front().join('\n');
    for (const char* s : {" 15  DOS CUOTAS", "Comercial", "2 CREDITO", "por Cierre", "Q", "60"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_LT(t.indexOf("TRES CUOTAS"), t.indexOf("DOS CUOTAS"));

    // Profile 4 is a customer's: its deletion is refused; 15 goes with its
    // instalments.
    svc.boxAnswers = {kAnswerYes};
    svc.errors.clear();
    Driver e = Driver::launch("tkplazo", Value(Num(4)));
    ASSERT_EQ(e.screen().mode(), "UPD");
    e.click("Eliminar");
    EXPECT_EQ(svc.errors, std::vector<QString>({QString::fromUtf8(
                              "Eliminación no válida, hay información en Clientes")}));
    e.close();
    EXPECT_EQ(count("SELECT count(*) FROM [PERFIL] WHERE [PlazCod] = 4"), 1);
    svc.boxAnswers = {kAnswerYes};
    Driver f = Driver::launch("tkplazo", Value(Num(15)));
    f.click("Eliminar");
    f.close();
    EXPECT_EQ(count("SELECT count(*) FROM [PERFIL] WHERE [PlazCod] = 15"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [PLAZVT] WHERE [PlazCod] = 15"), 0);
}

// In the real view: the filter typed and left with Tab, "z" and "1" typed
// in the option column and Enter there.
TEST_F(ProfilesTest, TheClerkTypesTheFilterAndTheOptionsInTheView) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().intercept("tkplazo", [](Args&) {});
    Driver d = Driver::launch("wperfil");
    auto view = vuk::test::View::of(d.ptr());
    ASSERT_NE(view.window(), nullptr);
    auto* grid = view.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 2)).toString().trimmed(), "Comercial");
    view.click("CodPlaz");
    view.retype("5");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.rows(), 3);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    grid->setFocus();
    QCoreApplication::processEvents();
    d.focusGrid(0);
    QTest::keyClicks(grid, "z");
    EXPECT_EQ(d.cell(0, "Op"), "Z");
    d.row(1);
    d.focusGrid(0);
    QTest::keyClicks(grid, "1");
    svc.errors.clear();
    Registry::instance().clearLog();
    QTest::keyClick(grid, Qt::Key_Return);
    view.settle();
    EXPECT_EQ(svc.errors, std::vector<QString>({QString::fromUtf8("Verificar Opción")}));
    EXPECT_EQ(tkplazo(), QStringList({"9"}));
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString().trimmed(), "");
}

}  // namespace
}  // namespace vuk::collections::test

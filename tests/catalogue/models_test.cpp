// wmodelos: the models of one brand, its option walk, events, brand picker
// and models report, with the programs it calls intercepted; and the
// programs of one model on the tables.

#include "tests/catalogue/fixture.h"

namespace vuk::cattest {
namespace {

// Checks the model list by typing filters, marking options and firing events through a Driver,
// then comparing rows, cursor and the recorded calls of the programs named here. Models::arrange
// fills COMODE, and model() also adds rows while a screen is open, so that a reload can be told
// from a list left alone. The entries in answers play the part of the dialogs by writing into
// their arguments. ModelProducts intercepts just the product picker, so wpromode and tpromod work
// there on MODPRO.
const QStringList kPrograms{"tmodelo", "wpromode", "tpromod", "wselmark",
                            "wmedio",  "wexpxls",  "pemimode"};

class Models : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override { return kPrograms; }
    void arrange() override {
        // AB and ABC test that a brand is compared whole, x1aa that case is ignored, and
        // LARGOLARGOLARGO fills the 15 characters of the code.
        model("AB", "X100", "MODELO X CIEN");
        model("AB", "X1ZZ", "MODELO X UNO");
        model("AB", "Y200", "MODELO Y");
        model("AB", "x1aa", "MINUSCULAS");
        model("ABC", "X150", "OTRA MARCA");
        model("", "SINMARCA", "SIN MARCA");
        model("AB", "LARGOLARGOLARGO", "QUINCE");
    }
    void model(const QString& brand, const QString& code, const QString& name) {
        exec("INSERT INTO COMODE (MarkCod, Cod_modelo, Des_modelo) VALUES (?, ?, ?)",
             {Text(10, brand), Text(15, code), Text(30, name)});
    }
    Driver open() {
        Driver d = Driver::launch("wmodelos");
        EXPECT_TRUE(d.open());
        return d;
    }
    static QStringList codes(const Driver& d) { return d.columnValues("Cod_modelo"); }
};

TEST_F(Models, OneBrandExactlyAndAModelPrefix) {
    Driver d = open();
    // The list starts empty and is filled when the filters are left.
    EXPECT_EQ(d.rows(), 0);
    d.tab();  // the blank brand, unchanged, the first time: the blank brand's models
    EXPECT_EQ(codes(d), QStringList{"SINMARCA"});
    struct Case {
        const char* brand;
        const char* model;
        QStringList codes;
    };
    // X_0 finds X100 because the underscore stands for one character of whatever kind. The order
    // does heed case, so x1aa comes after Y200. Brand A finds nothing, although AB and ABC begin
    // with it.
    const Case cases[] = {
        {"AB", "", {"LARGOLARGOLARGO", "X100", "X1ZZ", "Y200", "x1aa"}},  // not ABC's
        {"ab", "x1", {"X100", "X1ZZ", "x1aa"}},                           // both tests ignore case
        {"ABC", "", {"X150"}},
        {"AB", "LARGOLARGOLARGO", {"LARGOLARGOLARGO"}},
        {"AB", "X_0", {"X100"}},
        {"A", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " / " + c.model);
        d.type("Marca", c.brand).type("Model", c.model).tab();
        EXPECT_EQ(codes(d), c.codes);
    }
    EXPECT_EQ(d.text("Marca"), "A");
}

TEST_F(Models, TheWalkCallsByRowAndAlwaysReloadsFromTheTop) {
    Driver d = open();
    d.type("Marca", "AB").tab();
    ASSERT_EQ(d.rows(), 5);
    // The program overwrites its argument; the call after it must still receive Y200, the code of
    // its own row.
    answers["wpromode"] = [](Args& a) { a[0] = Value(Text(15, u"CAMBIADO")); };
    // By row index the list is LARGOLARGOLARGO, X100, X1ZZ, Y200, x1aa. Options 1, 2 and 3 each
    // call their program with the row's code, 6 gives the error and a blank does nothing.
    d.option(1, '1').option(2, '2').option(3, '3').option(4, '6').option(0, ' ');
    // The cursor starts away from the top, so ending at 0 shows the jump.
    d.row(3);
    model("AB", "A000", "NUEVO");
    d.enter();
    EXPECT_EQ(called({"tmodelo", "wpromode", "tpromod"}),
              QStringList({"tmodelo(X100)", "wpromode(X1ZZ)", "tpromod(Y200)"}));
    EXPECT_EQ(errors(), QStringList{QString::fromUtf8("Opción Desconocida")});
    EXPECT_EQ(d.rows(), 6);
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(d.columnValues("Op").join(""), "");
    // Confirmar with nothing marked still reloads.
    model("AB", "A001", "OTRO");
    d.row(2).click("Confirmar");
    EXPECT_EQ(d.rows(), 7);
    EXPECT_EQ(d.cursor(), 0);
}

TEST_F(Models, EventsOnTheCurrentRow) {
    struct Case {
        const char* act;
        QStringList calls;
        // 0: the list is not read again; 1: read again with the cursor at the top; 2: read again
        // with the cursor kept on its row.
        int reload;
    };
    const Case cases[] = {
        {"Agregar", {"tmodelo()"}, 0},
        {"Editar", {"tmodelo(X1ZZ)"}, 0},
        {"Visualizar", {"wpromode(X1ZZ)"}, 0},
        {"Productos", {"tpromod(X1ZZ)"}, 0},
        {"menu:Agregar Productos", {"tpromod(X1ZZ)"}, 0},
        {"menu:Eliminar", {}, 2},
        {"Renovar", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.act);
        Registry::instance().clearLog();
        Driver d = open();
        d.type("Marca", "AB").tab();
        d.row(2);
        // ZZNUEVO sorts after X1ZZ, so a cursor kept at 2 is still on the same model.
        model("AB", "ZZNUEVO", "NUEVO");
        EXPECT_TRUE(d.act(QString::fromUtf8(c.act)));
        EXPECT_EQ(called(kPrograms), c.calls);
        EXPECT_EQ(d.rows(), c.reload ? 6 : 5);
        EXPECT_EQ(d.cursor(), c.reload == 1 ? 0 : 2);
        closeAllScreens();
        // The next case expects to start from 5 rows again.
        exec("DELETE FROM COMODE WHERE Cod_modelo = 'ZZNUEVO'");
    }
    // With an empty grid the programs still run, on a blank model.
    Registry::instance().clearLog();
    Driver d = open();
    d.type("Marca", "NADA").tab();
    ASSERT_EQ(d.rows(), 0);
    d.click("Editar").click("Visualizar").click("Productos");
    EXPECT_EQ(called(kPrograms), QStringList({"tmodelo()", "wpromode()", "tpromod()"}));
}

TEST_F(Models, TheBrandPickerOnlyInTheBrandFilter) {
    answers["wselmark"] = [](Args& a) { a[0] = Value(Text(10, u"ABC")); };
    Driver d = open();
    d.focus("Model").key(Key::F4);
    EXPECT_TRUE(argsOf("wselmark").empty());
    // AB is typed but the picker still gets a blank argument, and its answer replaces the typed
    // text.
    d.focus("Marca").type("Marca", "AB").key(Key::F4);
    ASSERT_EQ(argsOf("wselmark").size(), 1u);
    EXPECT_EQ(argsOf("wselmark")[0][0].str(), "");  // handed blank
    EXPECT_EQ(d.text("Marca"), "ABC");
    EXPECT_EQ(codes(d), QStringList{"SINMARCA"});  // the new brand counts once the filter is left
    d.tab();
    EXPECT_EQ(codes(d), QStringList{"X150"});
    // A blank answer blanks the filter.
    answers["wselmark"] = [](Args& a) { a[0] = Value(Text(10)); };
    d.focus("Marca").key(Key::F4);
    EXPECT_EQ(d.text("Marca"), "");
}

TEST_F(Models, TheReportGoesWhereTheDestinationDialogSays) {
    struct Case {
        const char* destination;
        const char* file;  // what wexpxls gives; nullptr: it is not asked
        QStringList calls;
        const char* error;
    };
    // SCR and PRN go straight into the third argument; the other reports send FIL there and a
    // format in the second. For XLS and TXT both file and format come from wexpxls, which is why
    // TXT ends as XLS. A blank file name stops the report without an error.
    const Case cases[] = {
        {"", nullptr, {}, "Debe Seleccionar Medio de Emisión"},
        {"SCR", nullptr, {"pemimode(, , SCR)"}, nullptr},
        {"PRN", nullptr, {"pemimode(, , PRN)"}, nullptr},
        {"MSE", nullptr, {"pemimode(, MSE, FIL)"}, nullptr},
        {"XLS", "modelos.xlsx", {"wexpxls(, )", "pemimode(modelos.xlsx, XLS, FIL)"}, nullptr},
        {"XLS", "", {"wexpxls(, )"}, nullptr},  // cancelled: nothing, silently
        {"TXT", "modelos.xlsx", {"wexpxls(, )", "pemimode(modelos.xlsx, XLS, FIL)"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        Registry::instance().clearLog();
        svc.errors.clear();
        // Both answers hold a reference to c, valid for this turn of the loop; they are replaced
        // after it, before another screen is opened.
        answers["wmedio"] = [&c](Args& a) {
            a[2] = Value(Text(3, QString::fromUtf8(c.destination)));
        };
        answers["wexpxls"] = [&c](Args& a) {
            a[0] = Value(Text(40, QString::fromUtf8(c.file)));
            a[1] = Value(Text(3, u"XLS"));
        };
        Driver d = open();
        d.key(Key::F3);
        EXPECT_EQ(called({"wexpxls", "pemimode"}), c.calls);
        ASSERT_EQ(argsOf("wmedio").size(), 1u);
        EXPECT_EQ(argsOf("wmedio")[0], (Args{Value("Modelos"), Value("S"), Value(Text(3))}));
        EXPECT_EQ(errors(), c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList());
        closeAllScreens();
    }
    // A second export offers the file chosen the first time.
    Registry::instance().clearLog();
    answers["wmedio"] = [](Args& a) { a[2] = Value(Text(3, u"XLS")); };
    answers["wexpxls"] = [](Args& a) {
        // Keeps a name it is handed, so the second call shows what the screen remembered: blank
        // the first time, primero.csv and CSV the second.
        if (a[0].str().isEmpty()) a[0] = Value(Text(40, u"primero.csv"));
        a[1] = Value(Text(3, u"CSV"));
    };
    Driver d = open();
    d.key(Key::F3).key(Key::F3);
    ASSERT_EQ(argsOf("wexpxls").size(), 2u);
    EXPECT_EQ(argsOf("wexpxls")[1][0].str().trimmed(), "primero.csv");
    EXPECT_EQ(argsOf("wexpxls")[1][1].str().trimmed(), "CSV");
}

// ---------------------------------------------------------------- one model's programs

class ModelProducts : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override { return {"wselprod"}; }
    void arrange() override {
        exec("INSERT INTO COMODE (MarkCod, Cod_modelo, Des_modelo) VALUES ('AB', 'X100', 'CIEN')");
        product(10, "TORNILLO");
        product(20, "TUERCA");
        exec("INSERT INTO MODPRO (Cod_modelo, Cod_prod) VALUES ('X100', 20)");
    }
};

TEST_F(ModelProducts, ShownAddedAndTakenOut) {
    Driver view = Driver::launch("wpromode", Value(Text(15, u"X100")));
    ASSERT_TRUE(view.open());
    EXPECT_EQ(view.text("Des_modelo"), "CIEN");
    EXPECT_EQ(view.text("MarkCod"), "AB");
    EXPECT_EQ(view.columnValues("Des_prod"), QStringList{"TUERCA"});
    view.close();

    // The picker gives 10 both times, so the first Agregar adds it and the second is refused as a
    // duplicate.
    answers["wselprod"] = [](Args& a) { a[0] = Value(Num(10)); };
    Driver d = Driver::launch("tpromod", Value(Text(15, u"X100")));
    ASSERT_TRUE(d.open());
    d.click("Agregar");
    EXPECT_EQ(d.columnValues("Cod_prod"), QStringList({"10", "20"}));
    d.click("Agregar");
    EXPECT_EQ(svc.lastError(), "El producto ya está en el modelo");
    svc.boxAnswers = {kAnswerYes};
    // Product 10 now sorts first, so row 1 is 20, the one removed.
    d.option(1, '6').enter();
    EXPECT_EQ(rows("SELECT Cod_modelo, Cod_prod FROM MODPRO"), QStringList{"X100|10"});
    d.close();

    // A blank model is refused with a message, by both.
    for (const char* program : {"wpromode", "tpromod"}) {
        // The duplicate message is still in the list and would fail the exact comparison below.
        svc.errors.clear();
        EXPECT_FALSE(Driver::launch(program, Value(Text(15))).open()) << program;
        EXPECT_EQ(errors(), QStringList{"Debe Seleccionar un Modelo"});
    }
}

}  // namespace
}  // namespace vuk::cattest

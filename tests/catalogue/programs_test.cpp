// The catalogue's small programs on the tables: what the enquiry leads to,
// the pickers, the guarded deletes of the record screens and the reports.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "framework/frames/picker.h"
#include "framework/output/report.h"
#include "tests/catalogue/fixture.h"

namespace vuk::cattest {
namespace {

// Runs the catalogue's programs against rows in the tables, with just the two output dialogs
// intercepted. arrange() builds families, sub-families, products and models that refer to one
// another, and the tests add prices, groups or measures as they need them. Screens are worked in
// two ways: launched through a Driver the test holds, or entered with call() while a script
// registered beforehand drives them and the result returns in the Value arguments. Reports go
// through previewed(), which collects their text from the preview.
class Programs : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override { return {"wmedio", "wexpxls"}; }
    void arrange() override {
        family(1, "ALMACEN");
        family(2, "BEBIDAS");
        subfamily(1, 1, "S", "ACEITES");
        subfamily(1, 2, "N", "HARINAS", "CJ");
        subfamily(2, 1, "S", "AGUAS");
        product(10, "ACEITE", 1, 1, "7790010");
        product(20, "HARINA", 1, 2, "7790020");
        product(30, "AGUA", 2, 1, "7790010");  // the same barcode: the lowest code wins
        exec(
            "INSERT INTO COMODE (MarkCod, Cod_modelo, Des_modelo) VALUES ('ACME', 'M1', 'UNO'), "
            "('ACME', 'M2', 'DOS'), ('BETA', 'B1', 'BE'), ('', 'S1', 'SIN')");
        // Product 10 belongs to B1 and M1, models of different brands, which lets the order of
        // wwprod4 be seen: by model, B1 before M1, though ACME sorts before BETA.
        exec("INSERT INTO MODPRO (Cod_modelo, Cod_prod) VALUES ('M1', 10), ('B1', 10), ('M2', 20)");
        // destination is read when the dialog is called, so a test may change it after arrange().
        answers["wmedio"] = [this](Args& a) { a[2] = Value(Text(3, destination)); };
    }
    // The text a report shows in the preview.
    QString previewed(const QString& program, std::vector<Arg> args) {
        QString text;
        setPreviewHook([&](Preview& p) {
            // Pages are joined with no line break between them, so the text suits contains()
            // checks and not a comparison line by line.
            for (const QStringList& page : p.report().pageTexts(60)) text += page.join('\n');
        });
        EXPECT_TRUE(call(program, std::move(args)));
        // The hook refers to the local text, so it must be removed before returning; a later
        // preview would otherwise write to a dead variable.
        setPreviewHook({});
        return text;
    }
    QString destination = QStringLiteral("SCR");
};

TEST_F(Programs, ListPricesModelsAndNotesOfAProduct) {
    inList(1, 10, 1);
    price(1, 10, Date(2026, 1, 1), "10.00");
    price(1, 10, Date(2026, 6, 1), "12.00");
    price(2, 10, Date(2026, 1, 1), "99.00");
    price(1, 20, Date(2026, 3, 1), "5.50");
    Driver prices = Driver::launch("wverprec");
    ASSERT_TRUE(prices.open());
    EXPECT_EQ(prices.value("Codlis").toInt(), 1);
    // Product 10's June price comes before its January one, then product 20's; the 99.00 of list 2
    // stays out.
    EXPECT_EQ(prices.columnValues("Precio_lis"), QStringList({"12.0000", "10.0000", "5.5000"}));
    EXPECT_EQ(prices.cell(0, "Des_prod"), "ACEITE");
    prices.type("Codlis", "2").tab();
    EXPECT_EQ(prices.columnValues("Precio_lis"), QStringList{"99.0000"});
    // Codprod is a lower bound: from 15 on, product 10 drops out and 20 remains.
    prices.type("Codlis", "1").type("Codprod", "15").tab();
    EXPECT_EQ(prices.columnValues("Cod_prod"), QStringList{"20"});
    prices.close();

    Value code(Num(10)), name(Text(40, u"ACEITE"));
    host.script("wwprod4", [](Driver& d) {
        EXPECT_EQ(d.text("Desprod"), "ACEITE");
        EXPECT_EQ(d.columnValues("Cod_modelo"), QStringList({"B1", "M1"}));
        EXPECT_EQ(d.columnValues("MarkCod"), QStringList({"BETA", "ACME"}));
        d.close();
    });
    ASSERT_TRUE(call("wwprod4", {code, name, 0}));
    EXPECT_EQ(code.toInt(), 10);

    // Notes: written on Confirmar, read back the next time.
    host.script("wprodobs", [](Driver& d) {
        EXPECT_EQ(d.text("Des_prod"), "ACEITE");
        d.type("ProdObs", "Se vende por caja");
        d.click("Confirmar");
    });
    ASSERT_TRUE(call("wprodobs", {code}));
    EXPECT_EQ(rows("SELECT Cod_prod, ProdObs FROM PROOBS"), QStringList{"10|Se vende por caja"});
    host.script("wprodobs", [](Driver& d) {
        EXPECT_EQ(d.text("ProdObs"), "Se vende por caja");
        // Confirming a blank note removes the row from PROOBS instead of keeping an empty one.
        d.type("ProdObs", "");
        d.click("Confirmar");
    });
    call("wprodobs", {code});
    EXPECT_TRUE(rows("SELECT Cod_prod FROM PROOBS").isEmpty());
    Value missing(Num(77));
    call("wprodobs", {missing});
    EXPECT_EQ(svc.lastError(), "No existe el producto 77");
}

TEST_F(Programs, ThePictureIsTheFileNamedAfterTheProduct) {
    QTemporaryDir dir;
    // The temporary QFile creates an empty file and closes it at the end of the statement; the
    // program just needs it to exist.
    QFile(dir.filePath("10.png")).open(QIODevice::WriteOnly);
    QSettings settings(QStringLiteral("VUK"), QStringLiteral("vuk"));
    // The setting outlives the test, so its value is kept and put back at the end. An absent key
    // gives an invalid QVariant, and then the key is removed. The checks between are EXPECT, so a
    // failed one still reaches the restoring lines.
    const QVariant before = settings.value("fotosProductos");
    settings.setValue("fotosProductos", dir.path());
    settings.sync();
    Value code(Num(10)), other(Num(20));
    call("wwprfoto", {code});
    EXPECT_EQ(svc.opened, std::vector<QString>{QDir(dir.path()).filePath("10.png")});
    call("wwprfoto", {other});
    EXPECT_EQ(svc.lastError(), "No existe la imagen del producto 20");
    if (before.isValid())
        settings.setValue("fotosProductos", before);
    else
        settings.remove("fotosProductos");
}

TEST_F(Programs, ABarcodeFindsItsProduct) {
    struct Case {
        const char* typed;
        const char* back;
        const char* error;
    };
    // The argument starts at 500: a barcode that is found replaces it, and a failure must leave it
    // alone.
    const Case cases[] = {
        {"7790010", "10", nullptr},
        {"7790020", "20", nullptr},
        {"9999", "500", "No existe un producto con el código 9999"},
        {"", "500", "Debe ingresar un código"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        svc.errors.clear();
        host.script("wingcbar", [&c](Driver& d) {
            d.type("Codbar", c.typed);
            d.click("Confirmar");
            // The screen closes itself once the product is found; after an error it stays open and
            // the script has to close it.
            if (d.open()) d.close();
        });
        Value code(Num(500));
        call("wingcbar", {code});
        EXPECT_EQ(code.toInt(), QString::fromUtf8(c.back).toInt());
        EXPECT_EQ(errors(), c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList());
    }
}

TEST_F(Programs, PickersOfFamiliesSubFamiliesAndBrands) {
    host.script("wselfami", [](Driver& d) {
        EXPECT_EQ(d.columnValues("Cod_famili"), QStringList({"1", "2"}));
        d.row(1).enter();
    });
    Value fam(0);
    call("wselfami", {fam});
    EXPECT_EQ(fam.toInt(), 2);
    host.script("wselsfam", [](Driver& d) {
        EXPECT_EQ(d.columnValues("SFamDes"), QStringList({"ACEITES", "HARINAS"}));
        d.row(1).enter();
    });
    Value f1(1), sub(0);
    // The family goes in first and limits the list: family 1 gives ACEITES and HARINAS, not AGUAS,
    // and the second row is sub-family 2.
    call("wselsfam", {f1, sub});
    EXPECT_EQ(sub.toInt(), 2);
    // The brands in use, each once, in order; a brand filter from its beginning.
    host.script("wselmark", [](Driver& d) {
        // ACME has two models but appears once; the blank brand of S1 counts as a brand in use.
        EXPECT_EQ(d.columnValues("MarkCod"), QStringList({"", "ACME", "BETA"}));
        d.type(kPickCodeFilter, "B").tab();
        EXPECT_EQ(d.columnValues("MarkCod"), QStringList{"BETA"});
        d.focusGrid().enter();
    });
    Value brand(Text(10));
    call("wselmark", {brand});
    EXPECT_EQ(brand.str(), "BETA");
}

TEST_F(Programs, DeletesAreRefusedWhileRowsReferToThem) {
    struct Case {
        const char* program;
        Value key;
        const char* refused;
    };
    exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (4, 'OFERTAS')");
    exec("INSERT INTO GRUPRO (Cod_prod, ProdGrupCo) VALUES (10, 4)");
    const Case cases[] = {
        {"tfamili", Value(1), "SubFamilias"},
        {"tprodgr", Value(4), "Productos por Grupo"},
        {"tmodelo", Value(Text(15, u"M1")), "Productos del Modelo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        svc.errors.clear();
        // With a Yes at hand, a refusal cannot be mistaken for a delete left unconfirmed.
        svc.boxAnswers = {kAnswerYes};
        Driver d = Driver::launch(c.program, c.key);
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.screen().mode(), "UPD");
        d.click("Eliminar");
        EXPECT_EQ(errors(),
                  QStringList{QString::fromUtf8("Eliminación no válida, hay información en %1")
                                  .arg(QString::fromUtf8(c.refused))});
        d.close();
    }
    // A sub-family is refused only for the products of its own family.
    Value f2(2), s1(1);
    svc.errors.clear();
    svc.boxAnswers = {kAnswerYes};
    Driver d = Driver::launch("tsubfam", f2);
    ASSERT_TRUE(d.open());
    d.click("Eliminar");
    EXPECT_EQ(svc.lastError(), "Eliminación no válida, hay información en Productos");
    d.close();
    // Product 30 was the one in family 2. Product 10 also has sub-family 1, but under family 1, so
    // it must not stop the delete: 2|1 goes while 1|1 and 1|2 stay.
    exec("DELETE FROM PRODUC WHERE Cod_prod = 30");
    svc.boxAnswers = {kAnswerYes};
    Driver again = Driver::launch("tsubfam", f2);
    again.click("Eliminar");
    again.close();
    EXPECT_EQ(rows("SELECT Cod_famili, SFamCod FROM SUBFAM ORDER BY Cod_famili, SFamCod"),
              QStringList({"1|1", "1|2"}));
}

TEST_F(Programs, TheReportsListTheirTables) {
    // wmrepfam: the families with their sub-families, through wmedio "S".
    family(3, "VACIA");
    // Family 3 has no sub-families and brings out the line (sin subfamilias); group 5 below does
    // the same for products.
    const QString families = previewed("wmrepfam", {0});
    EXPECT_EQ(argsOf("wmedio").back()[0], Value("Familias"));
    EXPECT_EQ(argsOf("wmedio").back()[1], Value("S"));
    for (const char* line : {"Familia 001  ALMACEN", "ACEITES", "HARINAS", "Familia 002  BEBIDAS",
                             "AGUAS", "Familia 003  VACIA", "(sin subfamilias)"})
        EXPECT_TRUE(families.contains(QString::fromUtf8(line))) << line;
    // wrepgrup: the groups with their products.
    exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (4, 'OFERTAS'), (5, 'NADA')");
    exec("INSERT INTO GRUPRO (Cod_prod, ProdGrupCo) VALUES (10, 4), (30, 4)");
    const QString groups = previewed("wrepgrup", {0});
    for (const char* line : {"Grupo 004  OFERTAS", "ACEITE", "AGUA", "(sin productos)"})
        EXPECT_TRUE(groups.contains(QString::fromUtf8(line))) << line;
    // pemimode: the models by brand, to the destination of its tail.
    const QString models = previewed("pemimode", {"", "", "SCR"});
    for (const char* line : {"Marca ACME", "Marca BETA", "Sin marca", "UNO", "Total de modelos"})
        EXPECT_TRUE(models.contains(QString::fromUtf8(line))) << line;
    // rmedidas and the others: the whole table to the destination given.
    exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO'), (2, 'LITRO')");
    exec("INSERT INTO ELABOR (ElabCod) VALUES (1), (2)");
    // ELABOR has 1 and 2, SECCIO 1 and 3, so just code 1 has both and HORNEADO is printed while
    // SOLO SECCION is not.
    exec("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (1, 'HORNEADO'), (3, 'SOLO SECCION')");
    exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (4, 'CAJA')");
    Value dest(Text(3, u"SCR"));
    EXPECT_TRUE(previewed("rmedidas", {dest}).contains("LITRO"));
    const QString elab = previewed("relaboracion", {dest});
    EXPECT_TRUE(elab.contains("HORNEADO"));
    EXPECT_FALSE(elab.contains("SOLO SECCION"));
    EXPECT_TRUE(previewed("rempaque", {dest}).contains("CAJA"));
    // No errors are cleared in this test, so this covers all the reports above.
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
}

}  // namespace
}  // namespace vuk::cattest

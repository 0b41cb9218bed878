// What a clerk does from the menu: a family with a sub-family on sale, a
// product in it through "Trabajar con productos", and the product found in
// the enquiry with its list-1 price with VAT; the record screens of the
// classification lists adding their rows. Only the rights question is
// answered by the test.

#include "app/menutree.h"
#include "tests/catalogue/fixture.h"

namespace vuk::cattest {
namespace {

class Flow : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override { return {"ptienepermiso", "wvconsol"}; }
    void arrange() override {
        answers["ptienepermiso"] = [this](Args& a) { a[2] = right; };
        vat(1, Date(2020, 1, 1), "22");
    }
    int right = 1;
};

TEST_F(Flow, AFamilyASubFamilyAProductAndItsPriceInTheEnquiry) {
    // The catalogue's screens are on the menu.
    QString error;
    QStringList programs;
    for (const auto& m : app::menuTree(*db, 1, &error))
        for (const auto& o : m.options) programs << o.program;
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const char* p : {"wwprod7", "wprodalt", "wfamilia", "wgrupos", "wmodelos", "wtramedi",
                          "wtraelab", "wtraempa"})
        EXPECT_TRUE(programs.contains(QString::fromLatin1(p))) << p;

    // wfamilia's Agregar: tfamili for a new family.
    host.script("tfamili", [](Driver& t) {
        t.type("Cod_famili", "4").tab();
        EXPECT_EQ(t.screen().mode(), "INS");
        t.type("Des_famili", "lacteos").tab();
        t.type("FamiComis", "2.5").tab();
        t.close();
    });
    Driver fam = Driver::launch("wfamilia");
    ASSERT_TRUE(fam.open());
    fam.click("Agregar");
    EXPECT_EQ(fam.columnValues("Des_famili"), QStringList{"LACTEOS"});
    // "2" opens its sub-families, where Agregar adds one on sale.
    host.script("wsubfam", [](Driver& w) {
        EXPECT_EQ(w.text("Des_famili"), "LACTEOS");
        w.click("Agregar");
        EXPECT_EQ(w.columnValues("SFamDes"), QStringList{"QUESOS"});
        EXPECT_EQ(w.list().shownCell(0, 3), "Si");
        w.close();
    });
    host.script("tsubfam", [](Driver& t) {
        EXPECT_EQ(t.text("Cod_famili"), "4");
        t.type("SFamCod", "2").tab();
        t.type("SFamDes", "quesos").tab().tab().tab();
        t.close();
    });
    fam.option(0, '2').enter();
    fam.close();
    EXPECT_EQ(rows("SELECT Cod_famili, SFamCod, VenActua, SFamDes FROM SUBFAM"),
              QStringList{"4|2|S|QUESOS"});

    // The enquiry's F8 opens "Trabajar con productos", whose Agregar adds a
    // product; a family or sub-family that does not exist is refused.
    host.script("tproduc", [this](Driver& t) {
        t.type("Cod_prod", "123").tab();
        t.type("Des_prod", "queso dambo").tab();
        t.type("ProdCodAlt", "7791234").tab();
        t.type("ProdStkMed", "5").tab();
        t.type("Cod_famili", "9").tab();
        EXPECT_EQ(svc.lastError(), "No existe \"Familia\"..");
        t.type("Cod_famili", "4").tab();
        EXPECT_EQ(t.text("Des_famili"), "LACTEOS");
        t.type("SFamCod", "3").tab();
        EXPECT_EQ(svc.lastError(), "No existe \"SubFamilia\"..");
        svc.errors.clear();
        t.type("SFamCod", "2").tab();  // the last field: the product is written
        EXPECT_TRUE(svc.lastError().isEmpty()) << svc.lastError().toStdString();
        t.close();
    });
    host.script("wprodalt", [](Driver& w) {
        w.click("Agregar");
        EXPECT_EQ(w.columnValues("Cod_prod"), QStringList{"123"});
        w.close();
    });
    Driver enq = Driver::launch("wwprod7");
    ASSERT_TRUE(enq.open());
    enq.key(Key::F8);
    EXPECT_EQ(rows("SELECT Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod FROM PRODUC"),
              QStringList{"123|QUESO DAMBO|7791234|4|2"});
    EXPECT_EQ(rows("SELECT Cod_prod FROM PRODUC WHERE ProdStkMed = 5"), QStringList{"123"});
    // Its price arrives from the supplier's lists; the enquiry finds it (F5).
    inList(1, 123, 1);
    price(1, 123, Date(2026, 12, 1), "100.00");
    enq.key(Key::F5);
    ASSERT_EQ(enq.rows(), 1);
    EXPECT_EQ(enq.cell(0, "Des_prod"), "QUESO DAMBO");
    EXPECT_EQ(enq.cell(0, "Precio"), "122.00");
    // F9 finds it by its barcode.
    host.script("wingcbar", [](Driver& w) {
        w.type("Codbar", "7791234");
        w.click("Confirmar");
    });
    enq.type("Codprod", "500").key(Key::F9);
    EXPECT_EQ(enq.value("Codprod").toInt(), 123);
    // A user without right 11/13 is refused the sales console.
    enq.close();
    right = 0;
    Driver refused = Driver::launch("wwprod7");
    refused.click("Consola");
    EXPECT_EQ(svc.lastError(), "El usuario no tiene permiso para la consola de ventas");
    EXPECT_TRUE(argsOf("wvconsol").empty());
}

TEST_F(Flow, TheOtherListsAddRowsThroughTheirRecordScreens) {
    // wgrupos' Agregar: tprodgr for a new group.
    host.script("tprodgr", [](Driver& t) {
        t.type("ProdGrupCo", "7").tab().type("ProdGrupDe", "ofertas").tab();
        t.close();
    });
    Driver g = Driver::launch("wgrupos", Value(0));
    g.click("Agregar");
    EXPECT_EQ(g.columnValues("ProdGrupDe"), QStringList{"OFERTAS"});
    g.close();
    // wmodelos' Agregar: tmodelo with a blank code opens for a new model.
    host.script("tmodelo", [](Driver& t) {
        EXPECT_EQ(t.screen().mode(), "INS");
        t.type("Cod_modelo", "x100").tab().type("MarkCod", "acme").tab();
        t.type("Des_modelo", "Modelo cien").tab();
        t.close();
    });
    Driver m = Driver::launch("wmodelos");
    m.type("Marca", "ACME").tab();
    m.click("Agregar");
    m.key(Key::F5);
    EXPECT_EQ(m.columnValues("Cod_modelo"), QStringList{"X100"});
    m.close();
    // The measures: the record screen opens on the first row in code order;
    // a new code adds one.
    exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (3, 'KILO'), (1, 'GRAMO')");
    host.script("tmedida", [](Driver& t) {
        EXPECT_EQ(t.text("Cod_medida"), "1");
        EXPECT_EQ(t.text("Des_medida"), "GRAMO");
        t.type("Cod_medida", "2").tab().type("Des_medida", "litro").tab();
        t.close();
    });
    Driver me = Driver::launch("wtramedi");
    me.click("Agregar");
    EXPECT_EQ(me.columnValues("Des_medida"), QStringList({"GRAMO", "LITRO", "KILO"}));
    me.close();
    host.script("tempaqu", [](Driver& t) {
        t.type("EmpaCod", "6").tab().type("EmpaDes", "caja de carton").tab();
        t.close();
    });
    Driver em = Driver::launch("wtraempa");
    em.key(Key::F6);
    EXPECT_EQ(em.columnValues("EmpaDes"), QStringList{"CAJA DE CARTON"});
}

TEST_F(Flow, AnElaborationIsSavedWithItsSection) {
    exec("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (5, 'HORNEADO')");
    auto other = test::openAgain(url);
    ASSERT_TRUE(other);
    const auto committed = [&](const QString& sql) {
        auto& st = other->prepare(sql, sql);
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << st.str(0).trimmed() + "|" + st.str(1).trimmed();
        st.close();
        return out;
    };
    Driver t = Driver::launch("telabor");
    ASSERT_TRUE(t.open());
    // A new code whose section exists takes its description; a new one too.
    t.type("ElabCod", "5").tab();
    EXPECT_EQ(t.screen().mode(), "INS");
    EXPECT_EQ(t.text("Des_seccio"), "HORNEADO");
    t.type("Des_seccio", "horneado lento").tab();
    t.type("ElabCod", "7").tab().type("Des_seccio", "frito").tab();
    t.close();
    EXPECT_FALSE(t.open());
    EXPECT_EQ(committed("SELECT ElabCod, ElabCod FROM ELABOR ORDER BY ElabCod"),
              QStringList({"5|5", "7|7"}));
    EXPECT_EQ(committed("SELECT Cod_seccio, Des_seccio FROM SECCIO ORDER BY Cod_seccio"),
              QStringList({"5|HORNEADO LENTO", "7|FRITO"}));
    // Both are listed.
    Driver w = Driver::launch("wtraelab");
    EXPECT_EQ(w.columnValues("ElabDes"), QStringList({"HORNEADO LENTO", "FRITO"}));
}

}  // namespace
}  // namespace vuk::cattest

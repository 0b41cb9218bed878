// The record screens the geography lists start: a country edited from the
// countries list and seen after its reload, new countries, a department in
// each of the modes its list hands it.

#include "tests/currency/currency_fixture.h"

namespace vuk::ui::test {
namespace {

class GeographyRecords : public CurrencyTest {
  protected:
    void SetUp() override {
        CurrencyTest::SetUp();
        if (!db) return;
        for (auto [code, name] : {std::pair{32, "ARGENTINA"}, {76, "BRASIL"}})
            exec(
                "INSERT INTO PAISES (Cod_pais, Des_pais, PaiMTSS, PaisSufijo) VALUES (?, ?, 0, "
                "'')",
                {code, name});
    }
};

TEST_F(GeographyRecords, OptionOneEditsTheCountryAndTheListShowsItAfterTheReload) {
    host.script("tppais", [](Driver& s) {
        EXPECT_EQ(s.text("Cod_pais"), "76");
        EXPECT_EQ(s.text("Des_pais"), "BRASIL");
        EXPECT_EQ(s.screen().mode(), "UPD");
        s.type("Des_pais", "brasil federal").tab().type("PaisSufijo", "br").click("Confirmar");
        s.close();
    });
    Driver d = Driver::launch("wpaises");
    const int row = int(d.columnValues("Cod_pais").indexOf("76"));
    ASSERT_GE(row, 0);
    d.option(row, '1').enter();
    EXPECT_EQ(d.cell(row, "Des_pais"), "BRASIL FEDERAL");
    EXPECT_EQ(d.cell(row, "PaisSufijo"), "BR");
    EXPECT_EQ(seen("SELECT Des_pais FROM PAISES WHERE Cod_pais = 76"),
              QStringList{"BRASIL FEDERAL"});
}

TEST_F(GeographyRecords, AgregarOpensForANewCountry) {
    host.script("tpaises", [](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "INS");
        EXPECT_EQ(s.text("Des_pais"), "");  // the first country is not shown
        s.type("Cod_pais", "32").tab();
        EXPECT_EQ(s.errors().back(), "Ya existe el registro");
        s.type("Cod_pais", "600").tab().type("Des_pais", "paraguay").click("Confirmar");
        EXPECT_EQ(s.text("Cod_pais"), "0");  // ready for the next one
        s.close();
    });
    Driver d = Driver::launch("wpaises");
    d.click("Agregar");
    EXPECT_TRUE(d.columnValues("Cod_pais").contains("600"));
    EXPECT_EQ(seen("SELECT Des_pais FROM PAISES WHERE Cod_pais = 600"), QStringList{"PARAGUAY"});
}

// A text that holds the NUL character is refused for what it is, not taken
// for a key that exists; nothing is written.
TEST_F(GeographyRecords, ANulInANewRecordsTextIsSaidForWhatItIs) {
    host.script("tpaises", [](Driver& s) {
        s.type("Cod_pais", "600").tab();
        s.type("Des_pais", QStringLiteral("para") + QChar(0) + QStringLiteral("guay"));
        s.click("Confirmar");
        ASSERT_FALSE(s.errors().empty());
        EXPECT_EQ(s.errors().back(), QString::fromUtf8(data::kNulInText));
        EXPECT_EQ(s.errors().back(),
                  "Un texto contiene el carácter nulo (código 0), que no se puede grabar");
        s.close();
    });
    Driver d = Driver::launch("wpaises");
    d.click("Agregar");
    EXPECT_TRUE(seen("SELECT Des_pais FROM PAISES WHERE Cod_pais = 600").isEmpty());
}

TEST_F(GeographyRecords, TheDepartmentScreenInEachMode) {
    Value code = 3;
    host.script("tpdep", [](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "UPD");
        EXPECT_EQ(s.text("Des_dep"), "CERRO LARGO");
        s.type("DepMTSS", "1234").click("Confirmar");
        s.close();
    });
    vuk::call("tpdep", {code, "UPD"});
    EXPECT_EQ(seen("SELECT DepMTSS FROM DEPART WHERE Cod_dep = 3"), QStringList{"1234"});

    // "DLT" deletes through the question; No keeps the department.
    svc.boxAnswers = {kAnswerNo};
    host.script("tpdep", [](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "DLT");
        s.click("Confirmar");
        s.close();
    });
    vuk::call("tpdep", {code, "DLT"});
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "Realmente desea eliminar estos datos?");
    EXPECT_EQ(seen("SELECT Cod_dep FROM DEPART WHERE Cod_dep = 3"), QStringList{"3"});
    svc.boxAnswers = {kAnswerYes};
    vuk::call("tpdep", {code, "DLT"});
    EXPECT_TRUE(seen("SELECT Cod_dep FROM DEPART WHERE Cod_dep = 3").isEmpty());

    Value none = 0;
    host.script("tpdep", [](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "INS");
        s.type("Cod_dep", "20").tab().type("Des_dep", "nuevo").click("Confirmar");
        s.close();
    });
    vuk::call("tpdep", {none, "INS"});
    EXPECT_EQ(seen("SELECT Des_dep FROM DEPART WHERE Cod_dep = 20"), QStringList{"NUEVO"});
}

TEST_F(GeographyRecords, LocalitiesAddedAndEdited) {
    host.script("tlocali", [](Driver& s) {
        s.type("Cod_loc", "5").tab().type("Des_loc", "minas").click("Confirmar");
        s.close();
    });
    vuk::call("tlocali", {0});
    Value code = 5;
    host.script("tploc", [](Driver& s) {
        EXPECT_EQ(s.text("Des_loc"), "MINAS");
        s.type("LocMTSS", "77").click("Confirmar");
        s.close();
    });
    vuk::call("tploc", {code});
    EXPECT_EQ(seen("SELECT Des_loc, LocMTSS FROM LOCALI WHERE Cod_loc = 5"),
              QStringList{"MINAS|77"});
}

}  // namespace
}  // namespace vuk::ui::test

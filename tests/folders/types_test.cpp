// The folder types: the list wtracart (its filters, walk and buttons) and
// the record screen tcarpti, which keeps a type while anything carries it.

#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

class TypesTest : public FoldersTest {
  protected:
    void fill() override {
        for (const char* t : {"AB01", "CE01", "CE02", "CI02", "GESA", "PRES"}) addType(t);
        addType("CA01", "CAJA DE AHORRO");
        Registry::instance().intercept("tcarpti", [](Args&) {});
    }
    QStringList types(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r) out << d.cell(r, "CarpTipo");
        return out;
    }
    QStringList tcarptiCalls() {
        QStringList out;
        for (const auto& c : Registry::instance().calls("tcarpti"))
            out << c.in[0].str() + "|" + c.in[1].str();
        return out;
    }
};

TEST_F(TypesTest, TheListLoadsAtOnceAndFiltersByCodeAndDescription) {
    VUK_SKIP_WITHOUT_ENGINE();
    const std::vector<FilterRow> cases{
        {"", {"", ""}, {"AB01", "CA01", "CE01", "CE02", "CI02", "GESA", "PRES"}},
        {"", {"ce", ""}, {"CE01", "CE02", "CI02", "GESA", "PRES"}},
        {"", {"", "tipo c"}, {"CE01", "CE02", "CI02"}},
        {"", {"", "caja"}, {"CA01"}},
        {"", {"ZZ", ""}, {}},
    };
    Driver d = Driver::launch("wtracart");
    EXPECT_EQ(d.rows(), 7) << "loaded right after START";
    EXPECT_FALSE(d.button("Visualizar").shown);
    EXPECT_FALSE(d.button("Eliminar").shown);
    EXPECT_FALSE(d.button("Elegir").shown);
    EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar Datos ->F6");
    expectFiltered(
        d, {"Tipo", "Des"}, Reload::TabOut, cases, [this](Driver& v) { return types(v); },
        [&](const FilterRow& c) { EXPECT_EQ(d.text("Tipo"), c.typed[0].toUpper()); }, true);
}

TEST_F(TypesTest, TheWalkCallsInGridOrderAndReloadsOnceKeepingTheRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wtracart");
    ASSERT_EQ(d.rows(), 7);
    int reads = 0;
    Registry::instance().intercept("tcarpti", [&](Args&) {
        ++reads;
        EXPECT_EQ(d.rows(), 7) << "no reload inside the walk";
    });
    d.option(4, '6').option(1, '1').option(5, '1').option(0, '2').option(6, 'x');
    addType("CE03");
    d.row(3).enter();
    EXPECT_EQ(tcarptiCalls(), QStringList({"CA01|UPD", "CI02|DLT", "GESA|UPD"}));
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(d.rows(), 8) << "read again";
    EXPECT_EQ(d.cursor(), 3);
    for (int r = 0; r < d.rows(); ++r) EXPECT_EQ(d.cell(r, "Op"), "") << r;

    // "2" and "X" alone call nothing and do not reload.
    Registry::instance().clearLog();
    addType("CE04");
    d.option(0, '2').option(1, 'X').enter();
    EXPECT_TRUE(tcarptiCalls().isEmpty());
    EXPECT_EQ(d.rows(), 8);
    EXPECT_EQ(d.cell(0, "Op"), "");
    EXPECT_EQ(d.cell(1, "Op"), "");
}

TEST_F(TypesTest, TheButtonsOnAnEmptyGridAndOnARow) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wtracart");
    d.type("Tipo", "ZZ").tab();
    ASSERT_EQ(d.rows(), 0);
    d.click("Editar");
    EXPECT_EQ(errors(), QStringList({"Debe seleccionar un tipo"}));
    clearLog();
    EXPECT_TRUE(d.menu("Eliminar"));
    EXPECT_EQ(errors(), QStringList({"Debe seleccionar un tipo"}));
    EXPECT_TRUE(tcarptiCalls().isEmpty());
    // Agregar whatever the grid holds, then a reload.
    Registry::instance().intercept("tcarpti", [this](Args&) { addType("ZZ01"); });
    d.key(Key::F6);
    Registry::instance().intercept("tcarpti", [](Args&) {});
    EXPECT_EQ(tcarptiCalls(), QStringList({"|INS"}));
    EXPECT_EQ(d.rows(), 1);
    clearLog();
    d.row(0).click("Editar");
    EXPECT_TRUE(d.menu("Eliminar"));
    EXPECT_EQ(tcarptiCalls(), QStringList({"ZZ01|UPD", "ZZ01|DLT"}));
    // F3, F4 and Imprimir run nothing.
    clearLog();
    d.key(Key::F3).key(Key::F4).click("Imprimir");
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(TypesTest, ATypeThatAnythingCarriesIsNotDeleted) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().clearIntercepts();
    struct Case {
        const char* table;
        const char* insert;
    };
    const Case cases[] = {
        {"Carpetas", "INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('CE02', 1)"},
        {"Documentos de Venta",
         "INSERT INTO DOCUME (DocuTip, DocuNro, CarpTipo) VALUES ('FCEX', 1, 'CE02')"},
        {"Documentos de Compra",
         "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CarpTipo) VALUES ('FC', 1, 7, "
         "'CE02')"},
        {"Trasiegos",
         "INSERT INTO TRASIE (RasiTip, RasiNro, RasiMoneda, RasiDepoOr, RasiDepoDe, CarpTipo) "
         "VALUES ('TING', 1, 1, 1, 2, 'CE02')"},
        {"Rubros", "INSERT INTO RUBROS (Cod_rubro, Nom_rubro, CarpTip) VALUES (9, 'X', 'CE02')"},
    };
    const char* const tables[] = {"FOLDER", "DOCUME", "CDOCUM", "TRASIE", "RUBROS"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].table);
        clearLog();
        exec(cases[i].insert);
        svc.boxAnswers = {kAnswerYes};
        host.script("tcarpti", [](Driver& s) {
            EXPECT_EQ(s.screen().mode(), "DLT");
            s.click("Confirmar");
            s.close();
        });
        Value type = Value(Text(4, u"CE02"));
        call("tcarpti", {type, "DLT"});
        EXPECT_EQ(errors(), QStringList({QString("Eliminación no válida, hay información en ") +
                                         cases[i].table}));
        EXPECT_EQ(scalar("SELECT CarpTipo FROM CARPTI WHERE CarpTipo = 'CE02'"), "CE02");
        exec(QString("DELETE FROM %1").arg(tables[i]));
    }
    // Carried by nothing: deleted after the question.
    clearLog();
    svc.boxAnswers = {kAnswerYes};
    host.script("tcarpti", [](Driver& s) {
        s.click("Confirmar");
        s.close();
    });
    Value type = Value(Text(4, u"CE02"));
    call("tcarpti", {type, "DLT"});
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(scalar("SELECT CarpTipo FROM CARPTI WHERE CarpTipo = 'CE02'"), "<none>");
}

TEST_F(TypesTest, ANewTypeIsTypedInCapitalsAndNeverBlank) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().clearIntercepts();
    host.script("tcarpti", [this](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "INS");
        s.type("CarpTipo", "").tab();
        EXPECT_EQ(errors(), QStringList({"El Tipo de Carpeta no Puede ser Nulo"}));
        s.type("CarpTipo", "ce07").tab();
        EXPECT_EQ(s.text("CarpTipo"), "CE07");
        EXPECT_EQ(s.screen().mode(), "INS");
        s.type("CarpTipoDe", "exportacion sur").click("Confirmar");
        s.close();
    });
    call("tcarpti", {Value(QString()), "INS"});
    EXPECT_EQ(errors(), QStringList({"El Tipo de Carpeta no Puede ser Nulo"}));
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(scalar("SELECT CarpTipoDe FROM CARPTI WHERE CarpTipo = 'CE07'"), "EXPORTACION SUR");
}

}  // namespace
}  // namespace vuk::folders::test

// The needs manager: the sessions list with its bounds and events, a new
// session numbered in its series, a session's transfer for the products
// below their critical stock, its documents and its report.

#include "framework/frames/dialog.h"
#include "framework/output/report.h"
#include "stock/parts.h"
#include "tests/stock/fixture.h"

namespace vuk::stock::test {

class NeedsTest : public StockTest {
  protected:
    static QStringList listed(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r) out << d.cell(r, "RasiNro");
        return out;
    }
};

TEST_F(NeedsTest, TheSessionsFromTodayAndANumberOnInNumberOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    addSession(5, kToday);
    addSession(3, Date(2026, 12, 28));
    addSession(2, Date(2026, 12, 26));
    add({.tip = "TMOV", .nro = 4});
    Driver d = Driver::launch("wtrbadmi");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.value("Fecha").date(), kToday);
    EXPECT_EQ(listed(d), QStringList({"3", "5"}));
    d.type("Fecha", "26/12/26").tab();
    EXPECT_EQ(listed(d), QStringList({"2", "3", "5"}));
    d.type("Nro", "3").tab();
    EXPECT_EQ(listed(d), QStringList({"3", "5"}));
    EXPECT_FALSE(d.screen().button("Eliminar")->shown);
    EXPECT_FALSE(d.screen().button("Elegir")->shown);
    EXPECT_EQ(d.screen().button("Visualizar")->picture, "docume");
}

TEST_F(NeedsTest, TheEventsCallTheSessionsProgramsAndWriteBackWhatComes) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* p : {"wnewadmi", "wadmidoc", "radmirep"})
        Registry::instance().intercept(p, [](Args&) {});
    Registry::instance().intercept("wadmi", [](Args& a) { a[0] = Value(9); });
    // On an empty grid Editar and Visualizar call nothing; Imprimir asks
    // and reports all the same.
    Driver d = Driver::launch("wtrbadmi");
    clearLog();
    svc.boxAnswers = {kAnswerNo};
    d.click("Editar").click("Visualizar").click("Imprimir");
    EXPECT_EQ(Registry::instance().calls("wadmi").size(), 0u);
    EXPECT_EQ(Registry::instance().calls("wadmidoc").size(), 0u);
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "Listar documentos creados en la sesión seleccionada.");
    EXPECT_EQ(svc.boxes[0].title, "Sesiones del Administrador de Necesidades");
    EXPECT_EQ(svc.boxes[0].style, 36);
    const auto& r = Registry::instance().calls("radmirep");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].in[0].toInt(), 0);
    EXPECT_EQ(r[0].in[3].str(), "N");

    addSession(4, kToday);
    d.key(Key::F5);
    clearLog();
    svc.boxAnswers = {kAnswerYes};
    d.click("Imprimir");
    EXPECT_EQ(Registry::instance().calls("radmirep")[0].in[3].str(), "S");
    d.click("Visualizar");
    EXPECT_EQ(Registry::instance().calls("wadmidoc")[0].in[1].text().padded(), " ");
    d.click("Editar");
    EXPECT_EQ(d.cell(0, "RasiNro"), "9");
    // Eliminar deletes nothing and reloads keeping the row.
    d.screen().menu("Eliminar");
    EXPECT_EQ(d.cell(0, "RasiNro"), "4");
    EXPECT_EQ(count("SELECT count(*) FROM TRASIE"), 1);
}

TEST_F(NeedsTest, ASessionIsCreatedItsTransferMadeAndListedWithIt) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("UPDATE PRODUC SET ProdStkMed = 10 WHERE Cod_prod = 100");
    exec("UPDATE PRODUC SET ProdStkMed = 5 WHERE Cod_prod = 200");
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 2, 100, 4)");
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 2, 200, 5)");
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 100, 50)");
    addSession(7, Date(2026, 1, 1));
    // A new session: the next number of its series, dated today.
    host.script("wnewadmi", [](Driver& w) {
        w.type("Coment", "FIN DE SEMANA");
        w.screen().runEvent("ENTER");
    });
    Driver list = Driver::launch("wtrbadmi");
    list.key(Key::F6);
    ASSERT_EQ(list.rows(), 1);
    EXPECT_EQ(list.cell(0, "RasiNro"), "8");
    EXPECT_EQ(list.cell(0, "RasiComent").trimmed(), "FIN DE SEMANA");
    closeAllScreens();

    Driver w = Driver::launch("wadmi", Value(8));
    ASSERT_TRUE(w.open());
    w.type("Depo", "2").tab();
    w.type("DepoOr", "1").tab();
    ASSERT_EQ(w.rows(), 1);  // product 200 is at its critical stock
    EXPECT_EQ(w.cell(0, "Cod_prod"), "100");
    EXPECT_EQ(w.cell(0, "Falta"), "6.0000");
    EXPECT_EQ(w.cell(0, "StockOr"), "50.0000");
    w.option(0, 'X');
    w.click("Generar");
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    EXPECT_EQ(value("SELECT RasiStatus FROM TRASIE WHERE RasiTip = 'TMOV'"), "-1");
    EXPECT_EQ(value("SELECT RasiAfcTip FROM TRASIE WHERE RasiTip = 'TMOV'"), "ADMI");
    EXPECT_EQ(value("SELECT RasiAfcNro FROM TRASIE WHERE RasiTip = 'TMOV'"), "8");
    EXPECT_EQ(value("SELECT RasiDepoOr FROM TRASIE WHERE RasiTip = 'TMOV'"), "1");
    EXPECT_EQ(value("SELECT TraCantid FROM TRALIN", {}, 4), "6.0000");
    closeAllScreens();

    Driver docs = Driver::launch("wadmidoc", Value(8));
    ASSERT_TRUE(docs.open());
    ASSERT_EQ(docs.rows(), 1);
    EXPECT_EQ(docs.cell(0, "RasiTip"), "TMOV");
    closeAllScreens();

    // The report: the session's transfer and its line after "S", the
    // session alone after "N".
    QString pages;
    setPreviewHook([&pages](Preview& p) {
        pages.clear();
        for (const QStringList& page : p.report().pageTexts(200)) pages += page.join('\n');
    });
    clearLog();
    call("radmirep", {8, Value(kToday), Value(Text(60, u"FIN DE SEMANA")), "S"});
    EXPECT_TRUE(pages.contains("TMOV 1")) << pages.toStdString();
    EXPECT_TRUE(pages.contains("TORNILLO"));
    call("radmirep", {8, Value(kToday), Value(Text(60, u"FIN DE SEMANA")), "N"});
    EXPECT_FALSE(pages.contains("TORNILLO"));
    EXPECT_TRUE(pages.contains("FIN DE SEMANA"));
    call("radmirep", {0, Value(Date()), Value(Text(60)), "S"});
    EXPECT_FALSE(pages.contains("TORNILLO"));
    setPreviewHook({});
    EXPECT_TRUE(svc.errors.empty());
}

}  // namespace vuk::stock::test

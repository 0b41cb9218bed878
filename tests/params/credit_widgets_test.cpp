// The credit-control dialogs where the clerk's hands are: their real views,
// offscreen, typed into, ticked and chosen in with QTest; what the engine
// says and whom it calls with what.

#include "widgets.h"

namespace vuk::paramtest {
namespace {

using test::View;
using namespace ui;

class CreditWidgets : public DialogWidgets {
  public:
    void SetUp() override {
        DialogWidgets::SetUp();
        Registry::instance().intercept("pifsist", [](Args& a) { a[1] = Value(1); });
    }
};

// Hands that fill each field with its text, in order, then press `button`
// (nothing when blank).
std::function<void(View&)> filled(std::vector<std::pair<const char*, const char*>> texts,
                                  const char* button = "") {
    return [texts, button](View& v) {
        for (const auto& [field, text] : texts)
            v.fill(QString::fromUtf8(field), QString::fromUtf8(text));
        if (*button) v.press(QString::fromUtf8(button));
    };
}

const QStringList kStatements{"rctacte", "rctact2", "rctact3", "rctact6", "rctacte5", "pctactex"};

TEST_F(CreditWidgets, TheStatementTakesWhatIsTypedTickedAndChosen) {
    const QStringList tail{"N", "N", "", "N", "N", "", "0.00"};
    const std::vector<WidgetCase> cases{
        {"customers and period typed, printed",
         filled({{"DesdeCli", "25"}, {"HastaCli", "300"}, {"DesdeFch", "01102026"}}, "Impresora"),
         "",
         {"rctacte", "1", "01/10/2026", "30/11/2026", "25", "300", "S", "S", "N", "N", "PRN", "",
          "N", "N", "", "0.00"}},
        {"today typed as the start ends the period today",
         [](View& v) {
             v.fill("DesdeFch", "27122026");
             EXPECT_EQ(v.text("HastaFch"), "27/12/2026");
             v.press("Pantalla");
         },
         "",
         {"rctacte", "1", "27/12/2026", "27/12/2026", "1", "999999", "S", "S", "N", "N", "SCR", "",
          "N", "N", "", "0.00"}},
        {"reversed customers",
         filled({{"DesdeCli", "9"}, {"HastaCli", "3"}}, "Pantalla"),
         "Verificar Rango de Clientes",
         {}},
        {"a currency nobody has",
         filled({{"Mon", "77"}}, "Impresora"),
         "Código de Moneda Desconocido",
         {}},
        {"a comment without the detail",
         [](View& v) {
             v.tick("IDDocs", false);
             v.tick("IComent");
             v.press("Pantalla");
         },
         "No se Puede Incluir Comentario sin Detalle de Comprobantes",
         {}},
        {"the running balance chosen with the previous one and a threshold",
         [](View& v) {
             v.fill("Despreciar", "10");
             EXPECT_EQ(v.text("Despreciar"), "10.00");
             v.choose("Fmt", "Debe Haber Saldo");
             v.tick("ISaFaAn");
             v.press("Impresora");
         },
         "",
         {"rctact3", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S", "N", "N", "S", "PRN",
          "", "N", "N", "", "10.00"}},
        {"the letterhead ticked is cleared on screen",
         [](View& v) {
             v.tick("ICCorr");
             v.press("Pantalla");
             EXPECT_EQ(v.text("ICCorr"), "N");
         },
         "",
         {"rctacte", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S", "N", "N", "SCR", "",
          "N", "N", "", "0.00"}},
        {"mail from its button",
         [](View& v) { v.press("mail"); },
         "",
         {"pctactex", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S", "N", "N", "", "N",
          "N", "SND", "", "", "0.00"}},
        {"a text file in another format",
         [](View& v) {
             v.choose("Fmt", "Con Carpeta");
             v.press("Archivo");
         },
         "Este formato de reporte no es exportable",
         {"wexpxls", "", "TXT"}},
        {"the message typed, Shift+Tab stays, Tab issues it",
         [this](View& v) {
             v.click("CMsg");
             v.retype("Gracias por su pago");
             v.key(Qt::Key_Backtab);
             EXPECT_TRUE(callsOf("rctacte").isEmpty());
             v.click("CMsg");
             v.key(Qt::Key_Tab);
         },
         "",
         {"rctacte", "1", "01/11/2026", "30/11/2026", "1", "999999", "S", "S", "N", "N", "SCR",
          "Gracias por su pago", "N", "N", "", "0.00"}},
    };
    run("wctacte", kStatements + QStringList{"wexpxls"}, cases);
}

TEST_F(CreditWidgets, TheTextFileNameComesBackWithOneExtension) {
    for (const QString& p : kStatements) record(p);
    Registry::instance().intercept("wexpxls", [](Args& a) { a[0] = Value(Text(40, u"estado")); });
    Driver d = Driver::launch("wctacte");
    View view = View::of(d.ptr());
    view.press("Archivo");
    view.press("Archivo");
    ASSERT_EQ(callsOf("pctactex").size(), 2);
    EXPECT_EQ(callsOf("pctactex")[1][13], "estado.txt");
    EXPECT_EQ(callsOf("pctactex")[1][12], "TXT");
    // Documented accounts without "Caja y Fondos": said, and the box cleared.
    Registry::instance().intercept("pifsist", [](Args& a) { a[1] = Value(0); });
    view.tick("ICtaD");
    view.press("Pantalla");
    EXPECT_EQ(svc.lastError(), u("No está Habilitada Cuenta Documentada"));
    EXPECT_EQ(view.text("ICtaD"), "N");
    EXPECT_TRUE(callsOf("rctacte").isEmpty());
}

TEST_F(CreditWidgets, PendingCreditsTakeTheTypedAreasAndThreshold) {
    Registry::instance().intercept("pfecbloq", [](Args& a) { a[0] = Value(Date(2026, 12, 1)); });
    const std::vector<WidgetCase> cases{
        {"areas and threshold typed",
         [](View& v) {
             EXPECT_EQ(v.text("DFch"), "01/12/2026");
             EXPECT_EQ(v.text("HFch"), "27/12/2026");
             v.fill("darea", "20");
             v.fill("harea", "35");
             v.click("Despre");
             v.retype("5.5");
             v.press("Impresora");
         },
         "",
         {"pvcredpend", "01/12/2026", "27/12/2026", "20", "35", "5.50", "", "", "PRN"}},
        {"Tab out of the threshold issues to the screen",
         filled({{"Despre", "1"}}),
         "",
         {"pvcredpend", "01/12/2026", "27/12/2026", "0", "9999", "1.00", "", "", "SCR"}},
        {"reversed areas",
         filled({{"darea", "20"}, {"harea", "10"}}, "Pantalla"),
         "Verificar rango de areas",
         {}},
        {"a period typed backwards",
         filled({{"HFch", "30112026"}}, "Pantalla"),
         "Verificar Período",
         {}},
        {"the area picked with F4",
         [](View& v) {
             Registry::instance().intercept("wselarea", [](Args& a) { a[0] = Value(42); });
             v.click("harea");
             v.key(Qt::Key_F4);
             EXPECT_EQ(v.text("harea"), "42");
             v.press("Excel");
         },
         "",
         {"pvcredpend", "01/12/2026", "27/12/2026", "0", "42", "0.00", "", "MSE", "FIL"}},
    };
    run("wvcredpend", {"pvcredpend", "wexpxls"}, cases);
}

TEST_F(CreditWidgets, DocumentsByTypeCopyTheTypeAndOfferTheCollectors) {
    const std::vector<WidgetCase> cases{
        {"a type typed in small letters, one collector chosen",
         [](View& v) {
             v.fill("Tip", "fc");
             EXPECT_EQ(v.text("Tip"), "FC");
             EXPECT_EQ(v.text("HTip"), "FC");
             v.choose("DCob", "CABAL SP AC SEG DOLARES");
             v.press("Impresora");
         },
         "",
         {"rrexti3", "FC", "FC", "01/11/2026", "30/11/2026", "406", "PRN", "", ""}},
        {"a range of types to Excel",
         filled({{"Tip", "dc"}, {"HTip", "fc"}}, "Excel"),
         "",
         {"rrexti3", "DC", "FC", "01/11/2026", "30/11/2026", "0", "FIL", "Reporte por Tipos",
          "MSE"}},
        {"no type", [](View& v) { v.press("Pantalla"); }, "Debe Indicarse Tipo de Comprobante", {}},
        {"a customer's documents on screen",
         filled({{"Tip", "pa"}, {"Cli", "1234"}}, "Pantalla"),
         "",
         {"rreporti", "1234", "PA", "01/11/2026", "30/11/2026", "SCR"}},
        {"a customer to a file",
         filled({{"Tip", "pa"}, {"Cli", "1234"}}, "Archivo"),
         "Si se indica un cliente los medios son pantalla o impresora",
         {}},
    };
    run("wrexti2", {"rrexti3", "rreporti", "wexpxls"}, cases);
}

TEST_F(CreditWidgets, CollectionControlTakesTheTypeInCapitalsAndTheCurrencyFromItsList) {
    const std::vector<WidgetCase> cases{
        {"seña typed, dollars chosen, to Excel",
         [](View& v) {
             v.click("T");
             v.retype(u("seña"));
             EXPECT_EQ(v.text("T"), u("SEÑA"));
             v.choose("Mon", u("Dólares"));
             v.press("Excel");
         },
         "",
         {"pexctrcd", "01/11/2026", "30/11/2026", "1", "99", "2", "S", "S", u("SEÑA"), "N", "",
          "MSE", "FIL"}},
        {"branches typed, unconfirmed cleared, paid documents ticked",
         [](View& v) {
             v.fill("DSuc", "3");
             v.fill("HSuc", "7");
             v.tick("ICNoCo", false);
             v.tick("IDocAs");
             v.press("Pantalla");
         },
         "",
         {"rctrlcob", "01/11/2026", "30/11/2026", "3", "7", "1", "S", "N", "S", "SCR"}},
        {"an invoice type refused before the file dialog",
         [](View& v) {
             v.click("T");
             v.retype("fc");
             v.press("Archivo");
         },
         "Sólo PAGOs, SEÑAs, NCRFs, DEVOs y CCDOs",
         {}},
        {"Tab out of the type issues to the screen, after its checks",
         [](View& v) {
             v.fill("T", "pago");
             EXPECT_EQ(v.text("T"), "PAGO");
         },
         "",
         {"rctrcobd", "01/11/2026", "30/11/2026", "1", "99", "1", "S", "S", "PAGO", "N", "SCR"}},
        {"Tab out of a wrong type",
         filled({{"T", "fc"}}),
         "Sólo PAGOs, SEÑAs, NCRFs, DEVOs y CCDOs",
         {}},
        {"both boxes cleared",
         [](View& v) {
             v.tick("ICConf", false);
             v.tick("ICNoCo", false);
             v.press("Pantalla");
         },
         "No Existen Comprobantes que Cumplan las Condiciones",
         {}},
        {"a third currency from the picker",
         [](View& v) {
             Registry::instance().intercept("wselmone", [](Args& a) {
                 EXPECT_EQ(a[0].toInt(), 1);
                 a[0] = Value(3);
             });
             auto* box = v.editor("Mon");
             box->setFocus();
             View::settle();
             v.key(Qt::Key_F4);
             EXPECT_EQ(v.text("Mon"), "3");
             v.press("Pantalla");
         },
         "Debe Especificarse la Moneda",
         {}},
    };
    run("wctrlcob", {"rctrlcob", "rctrcobd", "pexctrco", "pexctrcd", "wexpxls"}, cases);
}

}  // namespace
}  // namespace vuk::paramtest

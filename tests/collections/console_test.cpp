// The collection console: what it shows on opening, what pvcarga lists for
// a customer, a currency and a criterion, the totals and the line
// activation, the customer check, 'IMPRIMIR' and the Real cell.

#include "app/launch.h"
#include "tests/collections/fixture.h"

namespace vuk::collections::test {
namespace {

// A list that pvcarga hands back, item by item: pending, A Cobrar.
struct Item {
    const char* pend;
    const char* toCollect;
    const char* type = "FC";
    int nro = 1;
    Date due = Date(2026, 9, 18);
};

class ConsoleTest : public CollectionsTest {
  protected:
    // pvcarga answers these items, whatever it is asked.
    void listOf(std::vector<Item> items) {
        Registry::instance().intercept("pvcarga", [items](Args& a) {
            Array list;
            int r = 0;
            for (const Item& it : items) {
                ++r;
                list.set(r, 1, Value(it.nro));
                list.set(r, 2, Value(0));
                list.set(r, 3, Value(n(it.pend)));
                list.set(r, 4, Value(n("0")));
                list.set(r, 5, Value(Text(7, QString::fromLatin1(it.type))));
                list.set(r, 6, Value(Text(5, u"$")));
                list.set(r, 7, Value(Text(3, u"  N")));
                list.set(r, 8, Value(Date(2026, 9, 1)));
                list.set(r, 9, Value(it.due));
                list.set(r, 10, Value(Text(7, u"PEDI")));
                list.set(r, 11, Value(77));
                list.set(r, 12, Value(Text(30, u"COMENTARIO")));
                list.set(r, 13, Value(n(it.toCollect)));
            }
            a[6] = Value(list);
            a[7] = Value(r);
        });
    }
};

TEST_F(ConsoleTest, OpensOnCustomerZeroWithItsHeaderButtonsAndKeysAndLoadsOnLeavingCliente) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wcobran2");
    ASSERT_TRUE(d.open());
    // It loads on demand: the cursor waits in Cliente and nothing is asked
    // until the clerk leaves it.
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("Cli")}));
    EXPECT_TRUE(d.calls("pvcarga").empty());
    EXPECT_EQ(svc.statusLine(), "");
    d.tab();
    EXPECT_EQ(d.screen().caption(), "Cobranza por Vencimientos");
    EXPECT_EQ(d.text("Pgmname"), "WCobran2");
    EXPECT_FALSE(d.screen().programNameShown());
    EXPECT_EQ(d.screen().helpContext(), 263230);
    EXPECT_EQ(d.text("Cli"), "0");
    EXPECT_EQ(d.text("Mon"), "0");
    EXPECT_EQ(d.text("Crit"), "");
    EXPECT_EQ(d.shown("Crit"), "Todo");
    EXPECT_EQ(d.text("Puesto"), "CAJA1");
    // Leaving Cliente as it stands loaded customer 0: pvcarga was asked,
    // nothing listed.
    const auto asked = d.calls("pvcarga");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].in[0].str(), "0");
    EXPECT_EQ(asked[0].in[3].date(), kToday);
    EXPECT_EQ(asked[0].in[4].date(), Date(2027, 1, 27));
    EXPECT_EQ(asked[0].in[5].date(), kToday);
    EXPECT_EQ(asked[0].in[8].str(), "1.2200");
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(svc.statusLine(), "No hay registros que cumplan la condición");
    EXPECT_EQ(d.value("Serie").str(), "01");
    // Buttons as START leaves them.
    struct B {
        const char* name;
        const char* picture;
        const char* tooltip;
        bool shown, enabled;
    };
    for (const B& b : {B{"Agregar", "Agregar", "Agregar", false, true},
                       B{"Eliminar", "Eliminar", "Eliminar Información", false, true},
                       B{"Editar", "modifica", "Editar", false, true},
                       B{"Visualizar", "Ver", "2=Ver Cabezal del Comprobante", true, true},
                       B{"Confirmar", "confirma", "Cobrar Item Seleccionado", true, true},
                       B{"Imprimir", "cuenta", "Imprimir", true, true},
                       B{"Aplicar", "aplicar", "F7=Aplicar", true, true},
                       B{"Negociar", "negociar", "F8=Negociar", true, true},
                       B{"Ayuda", "Ayuda", "Ayuda sobre este Diálogo", true, true},
                       B{"Cuenta", "Cuenta", "Imprimir", true, true},
                       B{"Creditos", "VerCred", "Creditos", true, false},
                       B{"Procesar", "procesar", "F9=Procesar", true, true}}) {
        SCOPED_TRACE(b.name);
        const Button& btn = d.button(b.name);
        EXPECT_EQ(btn.picture, b.picture);
        EXPECT_EQ(btn.tooltip, QString::fromUtf8(b.tooltip));
        EXPECT_EQ(btn.shown, b.shown);
        EXPECT_EQ(btn.enabled, b.enabled);
    }
    // F10 to F12 do nothing; F6 reloads keeping the row.
    Registry::instance().clearLog();
    d.key(Key::F10).key(Key::F11).key(Key::F12);
    EXPECT_TRUE(d.calls("pvcarga").empty());
    d.key(Key::F6);
    EXPECT_EQ(d.calls("pvcarga").size(), 1u);
}

TEST_F(ConsoleTest, FromTheMenuTheConsoleOpens) {
    VUK_SKIP_WITHOUT_ENGINE();
    EXPECT_EQ(app::startProgram(*db, 1, "wcobran2", nullptr), app::StartResult::Started);
    Driver d = Driver::of("wcobran2");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Cobranza por Vencimientos");
}

TEST_F(ConsoleTest, TheListOfACustomerByCriterionCurrencyAndSecondDate) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Customer 10 in pesos: one due date of each due type, one partly paid,
    // one paid in full, one after the second date, one unconfirmed; in
    // dollars one; customer 20 one.
    doc("FC", 1, 10, 1, "300.00", Date(2026, 9, 1), "Comentario de la factura uno largo de mas");
    due("FC", 1, Date(2026, 9, 18), "100.00", "  N");
    due("FC", 1, Date(2026, 12, 27), "100.00", "  P");
    due("FC", 1, Date(2027, 1, 27), "100.00", "  R");
    paid("FC", 1, Date(2026, 12, 27), "PAGO", 5, "40.00");
    doc("DCRE", 4, 10, 1, "60.00");
    due("DCRE", 4, Date(2027, 1, 10), "30.00", " NP");
    due("DCRE", 4, Date(2027, 1, 20), "30.00", "F R");
    paid("DCRE", 4, Date(2027, 1, 20), "NCRF", 2, "30.00");
    doc("DCDOT", 5, 10, 1, "12.00");
    due("DCDOT", 5, Date(2027, 1, 5), "12.00", "M C");
    doc("FC", 6, 10, 1, "15.00");
    due("FC", 6, Date(2027, 2, 1), "15.00");  // after the second date
    doc("FC", 7, 10, 2, "70.00");
    due("FC", 7, Date(2026, 12, 1), "70.00");
    doc("FC", 8, 20, 1, "80.00");
    due("FC", 8, Date(2026, 12, 1), "80.00");
    doc("FC", 9, 10, 1, "90.00");
    exec("UPDATE [DOCUME] SET [DocuStatus] = -1 WHERE [DocuNro] = 9");
    due("FC", 9, Date(2026, 12, 1), "90.00");

    Driver d = console(10, 1);
    ASSERT_TRUE(d.open());
    EXPECT_EQ(column(d, "Tip"), QStringList({"FC", "FC", "DCDOT", "DCRE", "FC"}));
    EXPECT_EQ(column(d, "Nro"), QStringList({"1", "1", "5", "4", "1"}));
    EXPECT_EQ(column(d, "VTip"), QStringList({"  N", "  P", "M C", " NP", "  R"}));
    EXPECT_EQ(column(d, "Pend"), QStringList({"100.00", "60.00", "12.00", "30.00", "100.00"}));
    // 100 days late: 8.20 of arrears, 10.00 with VAT; the others not yet due.
    EXPECT_EQ(column(d, "Cobrar"), QStringList({"110.00", "60.00", "12.00", "30.00", "100.00"}));
    EXPECT_EQ(column(d, "SMon"), QStringList({"$", "$", "$", "$", "$"}));
    EXPECT_EQ(d.cell(0, "Fecha"), "01/09/2026");
    EXPECT_EQ(d.cell(0, "PDesc"), "Comentario de la factura uno l");
    EXPECT_EQ(d.list().cell(0, "PAfc").text().padded(), "PEDI        7");
    EXPECT_EQ(d.list().def().rowHint(d.list(), 0),
              "PEDI        7 Comentario de la factura uno l 01/09/2026");
    EXPECT_EQ(d.text("Total"), "312.00");
    EXPECT_EQ(d.text("TotMora"), "10.00");
    EXPECT_EQ(d.text("CliNom"), "Comercial Diez");
    EXPECT_EQ(d.shown("CliNom").trimmed(), "COMERCIAL DIEZ");
    EXPECT_EQ(d.text("habicod"), "3");
    EXPECT_EQ(d.text("Habides"), "Buen pagador");
    EXPECT_EQ(d.text("deudwindow"), "5000.00");
    EXPECT_EQ(d.text("statcli"), "ATRASO DE 100 DÍAS");

    struct Case {
        const char* crit;
        QStringList types;
    };
    for (const Case& c :
         {Case{"P", {"  P", " NP"}}, Case{"N", {"  N"}}, Case{"R", {"  R"}}, Case{"X", {" NP"}},
          Case{"$", {}}, Case{" ", {"  N", "  P", "M C", " NP", "  R"}}}) {
        SCOPED_TRACE(c.crit);
        d.type("Crit", QString::fromLatin1(c.crit)).tab();
        EXPECT_EQ(column(d, "VTip"), c.types);
    }
    // Pattern "P" is two blanks and P: " NP" matches it, "  N" does not.
    d.type("Crit", "P").tab();
    EXPECT_EQ(column(d, "Tip"), QStringList({"FC", "DCRE"}));
    // Dollars, another customer; a customer that is none, customer 0,
    // currency 0 list nothing.
    d.type("Crit", " ").tab().focus("Mon").type("Mon", "2").tab();
    EXPECT_EQ(column(d, "Nro"), QStringList({"7"}));
    EXPECT_EQ(column(d, "SMon"), QStringList({"U$S"}));
    d.focus("Cli").type("Cli", "20").tab().focus("Mon").type("Mon", "1").tab();
    EXPECT_EQ(column(d, "Nro"), QStringList({"8"}));
    for (const auto& [cli, mon] : {std::pair{"77", "1"}, {"0", "1"}, {"10", "0"}}) {
        d.focus("Cli").type("Cli", cli).tab().focus("Mon").type("Mon", mon).tab();
        EXPECT_EQ(d.rows(), 0) << cli << "/" << mon;
    }
}

TEST_F(ConsoleTest, TheLoadTotalsAndTheLineActivationOverAHandMadeList) {
    VUK_SKIP_WITHOUT_ENGINE();
    listOf({{"100.00", "110.00", "FC", 1},
            {"0.00", "100.00", "FC", 2},
            {"50.00", "50.00", "FC", 3},
            {"100.00", "200.00", "FC", 4}});
    Driver d = console();
    ASSERT_EQ(d.rows(), 4);
    // Pending 0 and 100.00 to collect adds 100.00 to TotMora; pending equal
    // to A Cobrar adds nothing.
    EXPECT_EQ(d.text("Total"), "460.00");
    EXPECT_EQ(d.text("TotMora"), "210.00");
    EXPECT_EQ(d.text("Acum"), "0.00");
    struct Case {
        int row;
        const char* real;
        const char* acum;
        const char* acMora;
    };
    // Each row's share rounded by itself; the pending-0 row and the row
    // without arrears add to Acum only.
    for (const Case& c : {Case{0, "55.00", "55.00", "5.00"}, Case{1, "80.00", "135.00", "5.00"},
                          Case{2, "50.00", "185.00", "5.00"}, Case{3, "0.05", "185.05", "5.03"},
                          Case{0, "33.33", "163.38", "3.06"}}) {
        SCOPED_TRACE(c.row);
        typeReal(d, c.row, c.real);
        d.enter();  // the validation moves the cursor: a line activation
        EXPECT_EQ(d.text("Acum"), c.acum);
        EXPECT_EQ(d.text("AcMora"), c.acMora);
    }
}

TEST_F(ConsoleTest, TenThousandRowsAtMostAndTotalsWithTheNextItem) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::vector<Item> items(10002, Item{"1.00", "1.50"});
    listOf(items);
    Driver d = console();
    svc.errors.clear();
    d.key(Key::F5);
    EXPECT_EQ(d.rows(), 10000);
    int shown = 0;
    for (const QString& e : svc.errors) shown += e == "Número de lineas excedió el límite de10000";
    EXPECT_EQ(shown, 1);
    // The 10,001st item counts, the 10,002nd does not.
    EXPECT_EQ(d.text("Total"), "15001.50");
    EXPECT_EQ(d.text("TotMora"), "5000.50");
}

TEST_F(ConsoleTest, TheCustomerCheckCallsPwarningOncePerCustomerValue) {
    VUK_SKIP_WITHOUT_ENGINE();
    int credits = 0, foreign = 0;
    Registry::instance().intercept("pwarning", [&](Args& a) {
        a[1] = Value(credits);
        a[2] = Value(foreign);
    });
    Driver d = Driver::launch("wcobran2");
    ASSERT_TRUE(d.open());
    struct Case {
        const char* cli;
        int credits, foreign;
        size_t calls;
        bool creditos;
        bool message;
    };
    for (const Case& c : {Case{"10", 2, 1, 1, true, true}, Case{"10", 0, 0, 1, true, false},
                          Case{"20", 0, 0, 2, false, false}, Case{"10", 0, 1, 3, false, true}}) {
        SCOPED_TRACE(c.cli);
        credits = c.credits;
        foreign = c.foreign;
        svc.errors.clear();
        d.focus("Cli").type("Cli", c.cli).tab();
        EXPECT_EQ(d.calls("pwarning").size(), c.calls);
        EXPECT_EQ(d.button("Creditos").enabled, c.creditos);
        EXPECT_EQ(
            !svc.errors.empty() &&
                svc.errors.front() == " El Cliente tiene Débitos Pendientes en Moneda Extranjera",
            c.message);
    }
    // Creditos calls wcreditos with the customer and reloads.
    credits = 1;
    d.focus("Cli").type("Cli", "20").tab();
    Registry::instance().clearLog();
    d.click("Creditos");
    ASSERT_EQ(d.calls("wcreditos").size(), 1u);
    EXPECT_EQ(d.calls("wcreditos")[0].in[0].str(), "20");
    EXPECT_EQ(d.calls("pvcarga").size(), 1u);
}

TEST_F(ConsoleTest, ImprimirHandsTheFlagsOfTheCriterion) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wcobran2");
    ASSERT_TRUE(d.open());
    d.key(Key::F3);
    EXPECT_EQ(svc.lastError(), "Debe Seleccionar un Cliente");
    EXPECT_TRUE(d.calls("wctasoc").empty());
    d.focus("Cli").type("Cli", "10").tab();
    struct Case {
        const char* crit;
        const char* flags;
    };
    for (const Case& c : {Case{" ", "SSSSN"}, Case{"P", "NSNNN"}, Case{"N", "SNNNN"},
                          Case{"R", "NNSNN"}, Case{"X", "NNNSN"}, Case{"$", "NNNNS"}}) {
        SCOPED_TRACE(c.crit);
        d.focus("Crit").type("Crit", QString::fromLatin1(c.crit)).tab();
        Registry::instance().clearLog();
        d.click("Cuenta");
        const auto calls = d.calls("wctasoc");
        ASSERT_EQ(calls.size(), 1u);
        QString flags;
        for (size_t i = 1; i < 6; ++i) flags += calls[0].in[i].str();
        EXPECT_EQ(calls[0].in[0].str(), "10");
        EXPECT_EQ(flags, QString::fromLatin1(c.flags));
    }
}

TEST_F(ConsoleTest, TheRealCellMovesTheCursorAndATypedAmountCountsForF9AtOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    listOf({{"10.00", "10.00", "FC", 1}, {"20.00", "20.00", "FC", 2}, {"30.00", "30.00", "FC", 3}});
    Driver d = console();
    ASSERT_EQ(d.rows(), 3);
    // The focus is in the Real cell; a change on the last row goes up one
    // row, on another row down one.
    typeReal(d, 2, "5");
    d.enter();
    EXPECT_EQ(d.cursor(), 1);
    typeReal(d, 0, "6");
    d.key(Key::Tab);
    EXPECT_EQ(d.cursor(), 1);
    // An unchanged cell and Enter: the next row.
    d.enter();
    EXPECT_EQ(d.cursor(), 2);
    // Typed and F9 at once: PROCESAR sees it (refused here: above A Cobrar).
    svc.boxAnswers.push_back(kAnswerYes);
    typeReal(d, 1, "25");
    svc.errors.clear();
    d.key(Key::F9);
    EXPECT_EQ(svc.errors, std::vector<QString>({"No se Puede Indicar un Importe Mayor al de la "
                                                "columna A Cobrar"}));
    EXPECT_EQ(d.cell(1, "Real"), "25.00");
    // 'VISUALIZAR' and the right click on A Cobrar show the row's document.
    d.row(2).click("Visualizar");
    d.list().rightClick(0, 5);
    ASSERT_EQ(d.calls("wvvercab").size(), 1u);
    EXPECT_EQ(d.calls("wvvercab")[0].in[1].str(), "3");
    ASSERT_EQ(d.calls("wvervenc").size(), 1u);
    EXPECT_EQ(d.calls("wvervenc")[0].in[1].str(), "1");
    // F6 reloads keeping the row and clears every Real.
    d.key(Key::F6);
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(column(d, "Real"), QStringList({"0.00", "0.00", "0.00"}));
}

TEST_F(ConsoleTest, ElegirOpensThePickerOfTheFieldLastEntered) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().intercept("wseldeud", [](Args& a) { a[0] = Value(20); });
    Registry::instance().intercept("wselmone", [](Args& a) { a[0] = Value(2); });
    Driver d = Driver::launch("wcobran2");
    ASSERT_TRUE(d.open());
    d.focus("Cli");
    d.click("Flecha Mon");  // the arrow beside Moneda, with the cursor last in Cliente
    EXPECT_EQ(d.calls("wseldeud").size(), 1u);
    EXPECT_EQ(d.calls("wseldeud")[0].in[0].str(), "0");
    EXPECT_EQ(d.text("Cli"), "20");
    d.focus("Mon").key(Key::F4);
    EXPECT_EQ(d.text("Mon"), "2");
    // From the grid, nothing.
    d.focusGrid();
    d.click("Elegir");
    EXPECT_EQ(d.calls("wseldeud").size() + d.calls("wselmone").size(), 2u);
}

}  // namespace
}  // namespace vuk::collections::test

// The sales console driven without a person: opening and the lost branch,
// the day query and its rows, day stepping, every option code of the walk,
// the print rule and the tax-authority options, and the buttons.

#include <QDir>

#include "tests/sales/fixture.h"

namespace vuk::sales::test {
namespace {

// (type, number) of each listed row.
QStringList listed(const Driver& d) {
    QStringList out;
    for (int r = 0; r < d.rows(); ++r) out << d.cell(r, "DocuTip") + " " + d.cell(r, "DocuNro");
    return out;
}

QStringList todaysInOrder(int fromNumber = 0, const QString& fromType = {}) {
    std::vector<std::pair<QString, int>> docs;
    for (const Doc& d : dayDocs())
        if (d.nro >= fromNumber && d.tip >= fromType) docs.push_back({d.tip, d.nro});
    std::sort(docs.begin(), docs.end());
    QStringList out;
    for (const auto& [t, n] : docs) out << t + " " + QString::number(n);
    return out;
}

// ---------------------------------------------------------------- opening

TEST_F(ConsoleTest, OpensEmptyOnTodayAndLoadsWhenTheDayIsLeft) {
    Driver d = Driver::launch("wvconsol");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.value("Fecha").date(), kToday);
    EXPECT_EQ(d.shown("Fecha"), "27/12/2026");
    EXPECT_EQ(d.screen().focus().kind, Focus::Field);
    EXPECT_EQ(d.screen().underCursor(), "Fecha");
    // START asked its services once, in order, and kept what came back.
    QStringList start;
    for (const CallRecord& c : Registry::instance().log()) start << c.name;
    EXPECT_EQ(start, QStringList({"wvconsol", "puspusu", "pgetnemp", "pfecbloq", "ptienepermiso",
                                  "pgetprofi"}));
    const auto right = d.calls("ptienepermiso");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].in, Args({965, 1, 0}));
    EXPECT_EQ(d.text("Tit"), "Empresa Titulo");
    EXPECT_EQ(d.value("KPermi"), Value(1));
    EXPECT_FALSE(d.field("Pgmname").visible);
    EXPECT_EQ(d.text("Pgmname"), "WvConsol");
    EXPECT_EQ(d.button("Imprimir").tooltip, "7=Imprime Copia");
    EXPECT_EQ(d.button("Salir").tooltip, "Vuelve al Dialogo Anterior");
    EXPECT_EQ(d.button("Anterior").tooltip, "Ir al Día Anterior");
    EXPECT_EQ(d.button("Buscar").tooltip, "Buscar Comprobante - F4");
    EXPECT_EQ(d.field("Sucu").tooltip, "Sucursal Activa");

    d.tab();  // out of the untouched day
    EXPECT_EQ(listed(d), todaysInOrder());
    EXPECT_TRUE(db->isPrepared("wvconsol"));
    const int before = int(Registry::instance().log().size());
    d.focus("Fecha").tab();  // left again unchanged: no reload
    EXPECT_EQ(int(Registry::instance().log().size()), before);
    EXPECT_EQ(d.rows(), int(dayDocs().size()));
}

TEST_F(ConsoleTest, AWorkstationWithoutBranchNeverSeesTheConsole) {
    branch = 0;
    Driver d = Driver::launch("wvconsol");
    EXPECT_FALSE(d.open());
    EXPECT_EQ(svc.errors,
              std::vector<QString>{"Este Puesto ha perdido la Sucursal. Imposible Continuar"});
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(d.calls("pfecbloq").empty());
    EXPECT_TRUE(d.calls("ptienepermiso").empty());
    // The next launch prepares it anew.
    branch = 3;
    svc.errors.clear();
    Driver again = Driver::launch("wvconsol");
    EXPECT_TRUE(again.open());
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(ConsoleTest, TheUserNameIsAskedOnlyWhenTheSessionHasNone) {
    for (const char* name : {"MARIA", ""}) {
        SCOPED_TRACE(name);
        userName = name;
        Registry::instance().clearLog();
        Driver d = Driver::launch("wvconsol");
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.calls("pgetusua").size(), QString(name).isEmpty() ? 1u : 0u);
        EXPECT_EQ(d.text("Usuanom"), QString(name).isEmpty() ? "PEDRO" : "MARIA");
        d.close();
    }
}

// ---------------------------------------------------------------- query and rows

TEST_F(ConsoleTest, TheDayFromATypeAndANumberOn) {
    Driver d = openLoaded();
    vuk::test::expectDayFilters(d,
                                {
                                    {"", "0", todaysInOrder()},
                                    {"NC", "100", todaysInOrder(100, "NC")},
                                    {"nc", "100", todaysInOrder(100, "NC")},  // held in capitals
                                    {"FC", "100", todaysInOrder(100, "FC")},
                                    {"PAGO", "0", todaysInOrder(0, "PAGO")},
                                    {"Z", "0", {}},
                                    {"", "9999999", {}},
                                },
                                listed, kNoRows);
    // "Número >=" takes seven digits at most.
    d.focus("Nro");
    EXPECT_FALSE(d.screen().type("Nro", "12345678"));
    // An NC numbered 50 comes after FC but under the number bound.
    d.focus("Tip").type("Tip", "FC").tab().type("Nro", "100").tab();
    EXPECT_EQ(rowOf(d, "NC", 50), -1);
    EXPECT_GE(rowOf(d, "NC", 150), 0);
}

TEST_F(ConsoleTest, RowsShowStatusReferenceCurrencyAndCustomer) {
    struct Case {
        const char* tip;
        int nro;
        const char *stat, *refe, *mon, *cliente, *asiento;
    };
    const Case cases[] = {
        // Confirmed: 1 once the pending amount is below the total, else 0.
        {"FC", 100, " 1", "Comentario de la factura de cien que pas", "$", "  1,500", "     0"},
        {"DCRE", 9, " 1", "", "$", "      0", "     0"},
        {"NC", 50, " 0", "", "$", "      0", "     0"},
        {"FC", 101, "-1", "", "$", "      0", "     0"},    // unconfirmed, whatever is pending
        {"FCEFE", 103, " 0", "", "", "      0", "   345"},  // total 0, no currency row
        {"PEDI", 60, " 0", "FAMILIA GOMEZ", "U$S", "     42", "     0"},  // the delivery name
        {"OCOB A1", 20, " 0", "CLIENTE CUARENTA Y DOS", "$", "     42", "     0"},
        {"PAGO", 30, " 0", "", "$", "999,999", "     0"},   // customer missing from DEUDOR
        {"FCRE", 104, "-8", "", "$", "      0", "     0"},  // its order has no delivery name
    };
    Driver d = openLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro));
        const int r = rowOf(d, c.tip, c.nro);
        ASSERT_GE(r, 0);
        auto& l = d.list();
        EXPECT_EQ(l.shownCell(r, 7).trimmed(), QString(c.stat).trimmed());
        EXPECT_EQ(l.shownCell(r, 4).trimmed(), c.refe);
        EXPECT_EQ(l.shownCell(r, 5).trimmed(), c.mon);
        EXPECT_EQ(l.shownCell(r, 3).trimmed(), QString(c.cliente).trimmed());
        EXPECT_EQ(l.shownCell(r, 8).trimmed(), QString(c.asiento).trimmed());
    }
    // Hidden values of the row's own order.
    const int fcre = rowOf(d, "FCRE", 104);
    EXPECT_EQ(d.cell(fcre, "PediAsoTip"), "PEDI");
    EXPECT_EQ(d.cell(fcre, "PediAsoNro"), "65");
    EXPECT_EQ(d.cell(rowOf(d, "FC", 100), "PediAsoNro"), "0");
}

// ---------------------------------------------------------------- day stepping

TEST_F(ConsoleTest, DaySteppingAcrossMonthAndYearEnds) {
    Driver d = openLoaded();
    vuk::test::expectDaySteps(d, {{"28/02/2028", "Siguiente", "29/02/2028"},
                                  {"29/02/2028", "Siguiente", "01/03/2028"},
                                  {"01/03/2028", "Anterior", "29/02/2028"},
                                  {"01/03/2027", "Anterior", "28/02/2027"},
                                  {"31/12/2026", "Siguiente", "01/01/2027"},
                                  {"01/01/2027", "Anterior", "31/12/2026"},
                                  {"30/04/2026", "Siguiente", "01/05/2026"}});
    // A typed day then the next-day button lists the day after the typed one.
    vuk::test::expectDayWalk(d, "27/12/2026", listed, "Siguiente", QStringList({"FC 200"}),
                             QStringList({"FC 99"}), todaysInOrder());
}

// ---------------------------------------------------------------- the option walk

using vuk::test::OptionCase;

TEST_F(ConsoleTest, EveryOptionCodeByTypeAndStatus) {
    const QString conf = "No se puede Eliminar un Comprobante Confirmado";
    const QString unknown = "Opción Desconocida";
    const QString noSend = "Este Comprobante no puede enviarse a DGI";
    const QString noResend = "Este comprobante no se puede Reenviar a DGI";
    const std::vector<OptionCase> cases = {
        {"FC", 100, '1', {"peditar(FC|100|1||0)"}, {}},
        {"FCAEX", 102, '1', {"peditar(FCAEX|102|1|TICKET|77)"}, {}},
        {"NC", 50, '2', {"wvvercab(NC|50)"}, {}},
        {"PEDI", 60, '3', {"wpdentr(PEDI|60|1)"}, {}},
        {"FCRE", 104, '3', {"wpdentr(PEDI|65|1)"}, {}},
        {"FC", 100, '3', {}, {"No Existe Información de Entregas"}},
        {"PAXX", 33, '4', {"wvervafc(PAXX|33)"}, {}},
        {"SEÑA", 80, '4', {"wvervafc(SEÑA|80)"}, {}},
        {"CCDO", 5, '4', {"wvervafc(CCDO|5)"}, {}},
        {"OCOB A1", 20, '4', {"wvervafc(OCOB A1|20)"}, {}},
        {"NCRF", 151, '4', {"wvervafc(NCRF|151)"}, {}},
        {"DEVO", 11, '4', {"wvervenc(DEVO|11)"}, {}},
        {"FC", 100, '4', {"wvervenc(FC|100)"}, {}},
        {"PAGO", 30, '5', {"rpdhist2(PAGO|30)"}, {}},
        {"PAXX", 33, '5', {"ppdhist(PAXX|33)"}, {}},
        {"SEÑA", 80, '5', {"rpdhist2(SEÑA|80)"}, {}},
        {"CCDOE", 6, '5', {"rpdhist2(CCDOE|6)"}, {}},
        {"OCOB A1", 20, '5', {"rpdhist2(OCOB A1|20)"}, {}},
        {"NCEFE", 152, '5', {"rpdhist2(NCEFE|152)"}, {}},
        {"DCRE", 9, '5', {"ppdhist(DCRE|9)"}, {}},
        {"PEDI", 60, '6', {"wdelpedi(1|30/12/2026|3|7|MARIA)"}, {}},
        {"PEDIE", 62, '6', {"wdelpedi(1|30/12/2026|4|7|MARIA)"}, {}},
        {"PEDI", 61, '6', {"wdeldocu(PEDI|61|7|MARIA)"}, {}},  // no order number
        {"FC", 101, '6', {"wdeldocu(FC|101|7|MARIA)"}, {}},
        {"FCRE", 104, '6', {}, {conf}},  // -8: only the Eliminar button
        {"FC", 100, '6', {}, {conf}},
        {"FC", 101, '7', {"pvprint(FC|101|5|-1|)"}, {}},
        {"PAGO", 30, '8', {"tmodpafe(PAGO|30)"}, {}},
        {"CCDO", 5, '8', {"tmodpafe(CCDO|5)"}, {}},
        {"DEVO", 11, '8', {"tmodpafe(DEVO|11)"}, {}},
        {"PAXX", 33, '8', {}, {"Solo Pagos, Cancelaciones Contado y DEVOs"}},
        {"FC", 100, 'R', {"pafectar(FC|100|R|7|MARIA)"}, {}},
        {"NC", 50, 'd', {"pafectar(NC|50|D|7|MARIA)"}, {}},  // typed in lower case
        {"FC", 100, 'K', {"ppacking(FC|100)"}, {}},
        {"PEDI", 60, 'P', {"tvlines(PEDI|60)"}, {}},
        {"FC", 100, 'P', {}, {}},
        {"FC", 100, 'X', {"pajust(FC|100|0.00|0.00|0|0|0|0)"}, {}},
        {"NC", 50, 'X', {"pajust(NC|50|0.00|0.00|0|0|0|0)"}, {}},
        {"DCDOT", 8, 'X', {"pajust(DCDOT|8|0.00|0.00|0|0|0|0)"}, {}},
        {"ERESG", 12, 'X', {"pajust(ERESG|12|0.00|0.00|0|0|0|0)"}, {}},
        {"PAGO", 30, 'X', {}, {"Solo Facturas y Notas de Crédito"}},
        {"FC", 100, 'T', {"rrotulo(FC|100|SCR)"}, {}},
        {"FC", 100, 'E', {"pvexplorar(FC|100)"}, {}},
        {"FC", 100, 'G', {"tgesmodcg(FC|100)"}, {}},
        {"FC", 100, 'I', {"wvdocrtftxt(FC|100)"}, {}},
        {"FC", 100, 'W', {"tkvencim(FC|100)"}, {}},
        {"FC", 100, 'C', {}, {unknown}},
        {"PEDI", 61, 'C', {}, {"El Pedido no puede Trasladarse al Punto de Venta"}},
        {"PEDIE", 62, 'C', {}, {"El Pedido no puede Trasladarse al Punto de Venta"}},
        {"FC", 100, '?', {}, {unknown}},
        // Posting: status, then type, then the lock date, then the entry.
        {"PEDI", 61, '*', {}, {"El Comprobante no ha sido confirmado"}},
        {"PEDI", 60, '*', {}, {"No se permite generar asiento de este tipo de comprobante"}},
        {"FCEFE", 103, '*', {}, {"La generación de asiento ya fue realizada"}},
        {"FC", 100, '*', {"pasiven2(FC|100)"}, {}},
        {"DCRE", 9, '*', {"pasiven2(DCRE|9)"}, {}},
        {"NC", 50, '*', {"pasiven2(NC|50)"}, {}},
        // To the tax authority.
        {"FC", 100, '<', {}, {noSend}},    // paper
        {"FCRE", 104, '<', {}, {noSend}},  // paper at -8
        {"PAGOE", 31, '<', {}, {noSend}},  // unconfirmed at -1
        {"ERESG", 12, '<', {}, {noSend}},  // tax-authority state 1
        {"FCEFE",
         103,
         '<',
         {"pzerodgi(FCEFE|103)", "penviacfe(FCEFE|103|0)"},
         {"Sobre Generado con éxito"}},
        {"NCEFE",
         152,
         '<',
         {"pzerodgi(NCEFE|152)", "penviacfe(NCEFE|152|0)"},
         {"Sobre Generado con éxito"}},
        {"FCEFE", 103, '>', {"psobre1(FCEFE|103|0)"}, {"Sobre Generado con éxito"}},
        {"ERESG", 12, '>', {"psobre1(ERESG|12|0)"}, {"Sobre Generado con éxito"}},
        {"NCEFE", 152, '>', {}, {unknown}},  // unconfirmed
        {"NCRFE", 153, '>', {}, {noResend}},
        {"NC", 150, '>', {}, {noResend}},
        {"NCRF", 151, '>', {}, {noResend}},
        {"FC", 100, '>', {}, {noResend}},
        {"CCDOE", 6, '>', {"penviacfe3(CCDOE|6|0)"}, {"Sobre Reenviado"}},
        {"DEVO", 11, '>', {"penviacfe3(DEVO|11|0)"}, {"Sobre Reenviado"}},  // paper at 2
        // Dissociation asks; with no answer queued the default is No.
        {"PAGO", 30, 'Z', {}, {}},
        {"FC", 100, 'Z', {}, {"Solo se permite desasociar Comprobantes de pago"}},
        {"PAGOE", 31, 'Z', {}, {"Solo se permite desasociar Comprobantes confirmados"}},
    };
    Driver d = openLoaded();
    vuk::test::runOptionCases(d, cases, probe());
}

TEST_F(ConsoleTest, PostingAgainstTheLockDate) {
    struct Case {
        Date lock;
        bool posted;
    };
    const Case cases[] = {{Date(), true}, {kToday, true}, {kToday.addDays(1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock.toIso().toStdString());
        lockDate = c.lock;
        Driver d = openLoaded();
        clearLog();
        d.option(rowOf(d, "FC", 100), '*').enter();
        EXPECT_EQ(calls(), c.posted ? QStringList{"pasiven2(FC|100)"} : QStringList{});
        EXPECT_EQ(
            svc.errors,
            c.posted ? std::vector<QString>{}
                     : std::vector<QString>{"Feha de emisión menor que fecha de bloqueo de datos"});
        const bool told =
            std::find(svc.statuses.begin(), svc.statuses.end(),
                      "Procesando generación de asiento de ventas") != svc.statuses.end();
        EXPECT_EQ(told, c.posted);
        d.close();
    }
}

TEST_F(ConsoleTest, DissociationNeedsTheRightAndAYes) {
    struct Case {
        int right;
        std::deque<int> answers;
        QStringList calls;
        QStringList errors;
    };
    const Case cases[] = {
        {1, {6}, {"pvdesven(CCDO|5|7)"}, {}},
        {1, {7}, {}, {}},
        {0, {6}, {}, {"El usuario no tiene permiso para desasociar"}},
    };
    for (const Case& c : cases) {
        right = c.right;
        Driver d = openLoaded();
        clearLog();
        svc.boxAnswers = c.answers;
        d.option(rowOf(d, "CCDO", 5), 'Z').enter();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(QStringList(svc.errors.begin(), svc.errors.end()), c.errors);
        if (c.right) {
            ASSERT_EQ(svc.boxes.size(), 1u);
            EXPECT_EQ(svc.boxes[0].text, "Realmente Desea Desasociar este Comprobante?");
            EXPECT_EQ(svc.boxes[0].title, "VUK Ventas");
            EXPECT_EQ(svc.boxes[0].style, 276);
        }
        d.close();
    }
}

TEST_F(ConsoleTest, ResendAnsweredNoCallsAndShowsNothing) {
    Driver d = openLoaded();
    clearLog();
    svc.boxAnswers = {7};
    d.option(rowOf(d, "CCDOE", 6), '>').enter();
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_TRUE(svc.errors.empty());
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "Reenviar Sobre al Cliente ? ");
    EXPECT_EQ(svc.boxes[0].title, "VUK Facturacion Electronica");
    EXPECT_EQ(svc.boxes[0].style, 36);
}

TEST_F(ConsoleTest, EnvelopeFailuresAndTheErrorValueCarriedBetweenThem) {
    // The sending programs set the error; the next one receives it.
    Registry::instance().intercept("penviacfe", [](Args& a) { a[2] = 5; });
    Registry::instance().intercept("psobre1", [](Args& a) { a[2] = 0; });
    Registry::instance().intercept("penviacfe3", [](Args& a) { a[2] = 9; });
    Driver d = openLoaded();
    clearLog();
    d.option(rowOf(d, "FCEFE", 103), '<')
        .option(rowOf(d, "ERESG", 12), '>')
        .option(rowOf(d, "NCEFE", 152), '<')
        .option(rowOf(d, "CCDOE", 6), '>')
        .enter();
    // Grid order: CCDOE, ERESG, FCEFE, NCEFE; each sending program gets the
    // error value the one before it left.
    EXPECT_EQ(calls(), QStringList({"penviacfe3(CCDOE|6|0)", "psobre1(ERESG|12|9)",
                                    "pzerodgi(FCEFE|103)", "penviacfe(FCEFE|103|0)",
                                    "pzerodgi(NCEFE|152)", "penviacfe(NCEFE|152|5)"}));
    EXPECT_EQ(
        QStringList(svc.errors.begin(), svc.errors.end()),
        QStringList({" No se pudo Reenviar ", "Sobre Generado con éxito",
                     "No se ha podido Generar el Sobre", "No se ha podido Generar el Sobre"}));
}

TEST_F(ConsoleTest, LabelsAskTheDestinationForEveryRow) {
    Driver d = openLoaded();
    clearLog();
    medium = "";
    d.option(rowOf(d, "FC", 100), 'T').option(rowOf(d, "NC", 50), 'T').enter();
    EXPECT_EQ(d.calls("wmedio").size(), 2u);
    EXPECT_EQ(d.calls("wmedio")[0].in, Args({"Rótulos", "N", "   "}));
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_EQ(svc.errors, std::vector<QString>(2, "Debe Seleccionar Medio de Emisión"));
}

TEST_F(ConsoleTest, SeveralRowsTopDownThenTheGridIsReadAgain) {
    // What a called program hands back shows in the row until the reload.
    Registry::instance().intercept("peditar", [](Args& a) { a[0] = "FCX"; });
    Driver d = openLoaded();
    clearLog();
    d.option(rowOf(d, "PRESUP", 70), '2')
        .option(rowOf(d, "CCDO", 5), '2')
        .option(rowOf(d, "FC", 100), '1')
        .row(3);
    d.dblClick(3);
    EXPECT_EQ(calls(),
              QStringList({"wvvercab(CCDO|5)", "peditar(FC|100|1||0)", "wvvercab(PRESUP|70)"}));
    EXPECT_EQ(listed(d), todaysInOrder());
    // With no code anywhere the walk calls nothing and still reloads.
    clearLog();
    d.row(5);
    d.click("Confirmar");
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_EQ(d.cursor(), 0);
}

TEST_F(ConsoleTest, AnOrderGoesToThePointOfSaleWithItsLinesInLineOrder) {
    addDoc({.tip = "PEDI",
            .nro = 63,
            .status = 0,
            .total = "250.00",
            .moneda = 1,
            .deudor = 1500,
            .coment = "PEDIDO EN PESOS"});
    addLine("PEDI", 63, 3, 3003, "3.0000");
    addLine("PEDI", 63, 1, 1001, "1.0000");
    addLine("PEDI", 63, 2, 2002, "2.5000");
    addLine("PEDI", 64, 1, 9009, "9.0000");  // another order's
    Driver d = openLoaded();
    clearLog();
    d.option(rowOf(d, "PEDI", 63), 'C').option(rowOf(d, "PEDI", 60), 'C').enter();
    // Pesos in the fifteenth place, a foreign currency in the sixteenth.
    EXPECT_EQ(calls(),
              QStringList({"pikventa(PEDI|60|0|42|0|||||CAJA1|2|FAMILIA GOMEZ||0|0|100.00|1)",
                           "pikventa(PEDI|63|0|1500|0|||||CAJA1|1|PEDIDO EN PESOS||0|250.00|0|1)",
                           "pikvent1(PEDI|63|1|1001|1.0000|12.50000|22.00|0|V|N|10|7|0|1.50|1)",
                           "pikvent1(PEDI|63|2|2002|2.5000|12.50000|22.00|0|V|N|20|7|0|1.50|1)",
                           "pikvent1(PEDI|63|3|3003|3.0000|12.50000|22.00|0|V|N|30|7|0|1.50|1)"}));
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(ConsoleTest, ACancelDuringTheLinesEndsTheWalkAfterThatRow) {
    addDoc({.tip = "PEDI", .nro = 63, .status = 0, .total = "250.00"});
    for (int l = 1; l <= 3; ++l) addLine("PEDI", 63, l, 1000 + l, "1.0000");
    Driver d = openLoaded();
    clearLog();
    svc.interrupt = true;
    svc.cancelAnswers = {true};
    d.option(rowOf(d, "PEDI", 63), 'C').option(rowOf(d, "PRESUP", 70), '2').enter();
    QStringList got = calls();
    EXPECT_EQ(got.size(), 2);
    EXPECT_TRUE(got.value(0).startsWith("pikventa(PEDI|63"));
    EXPECT_TRUE(got.value(1).startsWith("pikvent1(PEDI|63|1|1001"));
    // The reload after the walk reads the whole day again.
    EXPECT_EQ(d.rows(), int(dayDocs().size()) + 1);
}

// ---------------------------------------------------------------- printing

TEST_F(ConsoleTest, ThePrintRuleOfOptionFAndOfTheCopy) {
    dgi = {{"FCEFE", 122}, {"NCEFE", 0}, {"PEDIE", 222}, {"NCRFE", 221}};
    struct Case {
        const char* tip;
        int nro;
        const char* profi;
        QStringList option;  // "F" in the walk
        QStringList copy;    // 'IMPRIMIR COPIA' on the row
    };
    const Case cases[] = {
        {"PAGO", 30, "", {"ppruvfmt(PAGO|30|)"}, {"rimpvpa(PAGO|30|SCR)"}},
        {"PAGO", 30, "PROFI", {"rimpvpa(PAGO|30|SCR)"}, {"rimpvpa(PAGO|30|SCR)"}},
        {"PAGOE", 31, "", {"ppruvfmt(PAGOE|31|)"}, {"rimpvpa(PAGOE|31|SCR)"}},
        {"CCDO", 5, "", {"ppruvfmt(CCDO|5|)"}, {"pvprint(CCDO|5|5|0|)"}},
        {"CCDO", 5, "PROFI", {"rimpvpa(CCDO|5|SCR)"}, {"pvprint(CCDO|5|5|0|)"}},
        {"FC", 101, "", {"ppruvfmt(FC|101|)"}, {"pvprint(FC|101|4|-1|)"}},  // export folder
        {"FC", 100, "", {"ppruvfmt(FC|100|)"}, {"pvprint(FC|100|5|0|)"}},
        {"NCEFE", 152, "", {"ppruvfmt(NCEFE|152|)"}, {"pvprint(NCEFE|152|5|-8|)"}},  // DGI 0
        {"FCAEX", 102, "", {"pkimpr(FCAEX|102)"}, {"pkimpr(FCAEX|102)"}},  // from a ticket
        {"FCEFE", 103, "", {"rimpcfe2(FCEFE|103)"}, {"rimpcfe2(FCEFE|103)"}},
        {"NCRFE", 153, "", {"rimpcfe2(NCRFE|153)"}, {"rimpcfe2(NCRFE|153)"}},
        {"ERESG", 12, "", {"rimpcfe4(ERESG|12)"}, {"rimpcfe4(ERESG|12)"}},
        {"PEDIE",
         62,
         "",
         {"rimpcfe(PEDIE|62|1|SCR)"},
         {"rimpcfe(PEDIE|62|1|SCR)", "pvsendpdf(PEDIE|62|1|SND||0)"}},
        {"CCDOE",
         6,
         "",
         {"ppruvfmt(CCDOE|6|)"},
         {"rimpcfe(CCDOE|6|1|SCR)", "pvsendpdf(CCDOE|6|1|SND||0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + c.profi);
        profi = c.profi;
        Driver d = openLoaded();
        clearLog();
        d.option(rowOf(d, c.tip, c.nro), 'F').enter();
        EXPECT_EQ(calls(), c.option);
        EXPECT_EQ(d.calls("pgete2").size(), 1u);
        clearLog();
        const int r = rowOf(d, c.tip, c.nro);
        d.row(r).click("Imprimir");
        EXPECT_EQ(calls(), c.copy);
        EXPECT_EQ(d.calls("pgete2").size(), 1u);
        EXPECT_EQ(d.cursor(), r);  // no reload after the copy
        d.close();
    }
}

TEST_F(ConsoleTest, TheCopyKeepsTheFileNameThePdfSendHandsBack) {
    Registry::instance().intercept("pvsendpdf", [](Args& a) {
        a[4] = a[4].str().isEmpty() ? "uno.pdf" : "dos.pdf";
        a[5] = 3;
    });
    Driver d = openLoaded();
    clearLog();
    d.row(rowOf(d, "PEDIE", 62)).click("Imprimir").click("Imprimir");
    const auto sends = d.calls("pvsendpdf");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[1].in[4], Value("uno.pdf"));
    EXPECT_EQ(d.text("CFile"), "dos.pdf");
    // A failed send is shown in the error window, each time.
    EXPECT_EQ(svc.errors, std::vector<QString>(2,
                                               "No se pudo enviar el comprobante por correo "
                                               "(error 3)"));
    clearLog();
    svc.errors.clear();
    Registry::instance().intercept("pvsendpdf", [](Args& a) { a[5] = 0; });
    d.click("Imprimir");
    EXPECT_EQ(d.calls("pvsendpdf").size(), 1u);
    EXPECT_TRUE(svc.errors.empty());
}

// ---------------------------------------------------------------- buttons, keys, menu

TEST_F(ConsoleTest, RowButtonsByTypeAndStatus) {
    const QString conf = "No se puede Eliminar un Comprobante Confirmado";
    const vuk::test::RowButtonCase cases[] = {
        {"FC", 100, "Editar", {"peditar(FC|100|1||0)"}, {}, true},
        {"NC", 50, "Visualizar", {"wvvercab(NC|50)"}, {}, false},
        {"PEDI", 60, "Entregas", {"wpdentr(PEDI|60|1)"}, {}, false},
        {"FCRE", 104, "Entregas", {"wpdentr(PEDI|65|1)"}, {}, false},
        {"FC", 100, "Entregas", {}, {"No Existe Información de Entregas"}, false},
        {"NC", 50, "Vencimientos", {"wvervafc(NC|50)"}, {}, false},
        {"DCRE", 9, "Vencimientos", {"wvervenc(DCRE|9)"}, {}, false},
        {"SEÑA", 80, "Historia", {"rpdhist2(SEÑA|80)"}, {}, false},
        {"FC", 100, "Historia", {"ppdhist(FC|100)"}, {}, false},
        {"FC", 100, "Eliminar", {}, {conf}, true},
        {"NC", 50, "Eliminar", {}, {conf}, true},
        {"OCOB A1", 20, "Eliminar", {"wdeldocu(OCOB A1|20|7|MARIA)"}, {}, true},
        {"FCRE", 104, "Eliminar", {"wdeldocu(FCRE|104|7|MARIA)"}, {}, true},
        {"FC", 101, "Eliminar", {"wdeldocu(FC|101|7|MARIA)"}, {}, true},
        {"PEDI", 60, "Eliminar", {"wdelpedi(1|30/12/2026|3|7|MARIA)"}, {}, true},
        {"PEDI", 61, "Eliminar", {"wdeldocu(PEDI|61|7|MARIA)"}, {}, true},
        {"PAGO", 30, "Explorar", {"pvexplorar(PAGO|30)"}, {}, false},
        {"FC", 100, "Notas", {"wvmemo(FC|100)"}, {}, false},
        {"FC", 100, "Ingresar T.R.", {"pafectar(|0|A|7|MARIA)"}, {}, true},
        {"FC", 100, "Ingresar Dif.", {"pafectar(|0|B|7|MARIA)"}, {}, true},
    };
    Driver d = openLoaded();
    for (const auto& c : cases) vuk::test::expectRowButton(d, c, probe());
}

TEST_F(ConsoleTest, RowEventsOnAnEmptyGridSelectNothing) {
    Driver d = openLoaded();
    d.focus("Fecha").type("Fecha", "01/01/2020").tab();
    ASSERT_EQ(d.rows(), 0);
    struct Case {
        const char* button;
        const char* error;
    };
    const Case cases[] = {
        {"Editar", "Debe seleccionar un comprobante"},
        {"Visualizar", "Debe seleccionar un comprobante"},
        {"Vencimientos", "Debe seleccionar un comprobante"},
        {"Historia", "Debe seleccionar un comprobante"},
        {"Imprimir", "Debe seleccionar un comprobante"},
        {"Explorar", "Debe seleccionar un comprobante"},
        {"Notas", "Debe seleccionar un comprobante"},
        {"Entregas", "No Existe Información de Entregas"},
        {"Eliminar", "No se puede Eliminar un Comprobante Confirmado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        clearLog();
        d.click(c.button);
        EXPECT_EQ(calls(), QStringList{});
        EXPECT_EQ(svc.errors, std::vector<QString>{c.error});
    }
    clearLog();
    d.click("Confirmar");
    EXPECT_EQ(calls(), QStringList{});
}

TEST_F(ConsoleTest, DayEventsFromKeysAndMenu) {
    Registry::instance().intercept("wvbuscar", [](Args& a) {
        a[0] = "NC";
        a[1] = 100;
        a[2] = Date(2026, 12, 27);
    });
    Registry::instance().intercept("wreparto", [](Args& a) { a[0] = Date(2026, 12, 28); });
    Driver d = openLoaded();
    struct Case {
        std::function<void()> run;
        QStringList calls;
    };
    const Case cases[] = {
        {[&] { d.key(Key::F3); }, {"welabwks()"}},
        {[&] { d.key(Key::F6); }, {"pafectar(|0|A|7|MARIA)"}},
        {[&] { d.key(Key::F7); }, {"pafectar(|0|B|7|MARIA)"}},
        {[&] { d.key(Key::F11); }, {"rrotuwks(27/12/2026|SCR)"}},
        {[&] { d.menu("rótulos"); }, {"rrotuwks(27/12/2026|SCR)"}},
        {[&] { d.menu("ELABORACION"); }, {"welabwks()"}},
        {[&] { d.key(Key::F9).key(Key::F10); }, {}},
    };
    for (const Case& c : cases) {
        clearLog();
        c.run();
        EXPECT_EQ(calls(), c.calls);
    }
    // F4: the search hands back the day, type and number the grid then shows.
    clearLog();
    d.key(Key::F4);
    EXPECT_EQ(calls(), QStringList({"wvbuscar(|0|27/12/2026)"}));
    EXPECT_EQ(listed(d), todaysInOrder(100, "NC"));
    // F12: the deliveries of the day; the day comes back, the grid stays.
    clearLog();
    d.key(Key::F12);
    EXPECT_EQ(calls(), QStringList({"wreparto(27/12/2026)"}));
    EXPECT_EQ(d.shown("Fecha"), "28/12/2026");
    EXPECT_EQ(listed(d), todaysInOrder(100, "NC"));
    // A caption the console does not have goes to the common commands.
    EXPECT_FALSE(d.menu("Agregar"));
    EXPECT_TRUE(d.menu("refresh"));
    EXPECT_EQ(listed(d), QStringList({}));  // 28/12 from NC 100: FC 200 is before NC
    // Labels without a destination print nothing.
    medium = "";
    clearLog();
    d.key(Key::F11);
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_EQ(svc.errors, std::vector<QString>{"Debe Seleccionar Medio de Emisión"});
}

TEST_F(ConsoleTest, F8PagesTheGridForward) {
    Driver d = openLoaded();
    d.list().setPageRows(5);
    d.focusGrid();
    d.key(Key::F8);
    EXPECT_EQ(d.cursor(), 5);
    d.key(Key::F7);  // not paging: a deferred entry
    EXPECT_EQ(d.calls("pafectar").size(), 1u);
}

}  // namespace
}  // namespace vuk::sales::test

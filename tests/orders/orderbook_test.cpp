// The order book: its defaults, what its statement lists, the entry the
// sales preferences choose, a new order's checks, the option walk and the
// move of an order to the point-of-sale queue.

#include "tests/orders/fixture.h"

namespace vuk::orders::test {
namespace {

// The order book runs here against rows written straight into the tables. The programs it opens
// are replaced by empty ones, so a test reads the call log for the program and arguments, the
// error log for messages, and the grid for the rows. The grid starts empty and loads when a filter
// is left, which makes the moment a row is added matter: one added after the load shows only if
// the book reloads. Moving an order to the point of sale is not replaced, except in the walk test,
// and is checked in KCOLA and KCOLALI.
class OrderBookTest : public vuk::test::Arranged<OrdersTest> {
  protected:
    void arrange() override { interceptOrderBook(); }
    // The book opened and loaded from its first filter, unchanged.
    Driver openLoaded() {
        // Rows a test wants listed must exist before this call. The log is cleared last, so it
        // holds only what the test does next.
        Driver d = Driver::launch("wfrontp");
        d.focus("Sucu1").tab();
        clearLog();
        return d;
    }
    // The queue's header of that type and number: customer, workstation,
    // currency, total in pesos, total in another currency, branch.
    QStringList queued(const QString& tip, int nro) {
        // Gives six strings when the header exists and an empty list when it does not, so a size
        // of 6 alone proves there is a header.
        auto& st = db->prepare("queued",
                               "SELECT [Nro_deudor], [KPuesto], [KMoneda], [KTotal], [KTotalME], "
                               "[SucuCod] FROM [KCOLA] WHERE [KTip] = ? AND [KNro] = ?");
        st.bindAll({Value(Text(7, tip)), Value(nro)});
        QStringList out;
        if (st.fetchFirst() == data::kRow)
            out << st.str(0) << st.str(1) << st.str(2) << st.num(3, 2).toString()
                << st.num(4, 2).toString() << st.str(5);
        st.close();
        return out;
    }
    // The queued lines, "line product quantity user".
    QStringList queuedLines(const QString& tip, int nro) {
        // Sorted by line number, so a position in the result can be compared whatever order the
        // lines were added in.
        auto& st = db->prepare("queued_lines",
                               "SELECT [KLin], [Cod_prod], [KCantid], [UsuaCod] FROM [KCOLALI] "
                               "WHERE [KTip] = ? AND [KNro] = ? ORDER BY [KLin]");
        st.bindAll({Value(Text(7, tip)), Value(nro)});
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QStringList{st.str(0), st.num(1, 0).toString(), st.num(2, 4).toString(),
                               st.str(3)}
                       .join(' ');
        st.close();
        return out;
    }
};

TEST_F(OrderBookTest, StartSetsTheBranchAndTomorrowAndLoadsNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        int branch;
        QDate today;
        const char* sucu;
        QDate fent;
    };
    // The last case crosses the end of a year: 31/12/2024 must give 1/1/2025. Branch 0 is taken as
    // it stands, without an error.
    const Case cases[] = {
        {7, QDate(2026, 12, 27), "7", QDate(2026, 12, 28)},
        {0, QDate(2026, 12, 27), "0", QDate(2026, 12, 28)},
        {7, QDate(2024, 12, 31), "7", QDate(2025, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch);
        // Branch and date are set before the launch because the screen takes its defaults from
        // them as it starts.
        session().branch = c.branch;
        svc.fixedToday = c.today;
        // The order already matches the defaults, so the 0 rows after the launch prove that
        // nothing was loaded, not that nothing was there.
        addOrder({.nro = 1, .pedi = 1, .sucu = c.branch, .fch = Date(c.fent)});
        Driver d = Driver::launch("wfrontp");
        EXPECT_EQ(d.text("Sucu1"), c.sucu);
        EXPECT_EQ(d.value("FEnt").date(), Date(c.fent));
        EXPECT_EQ(d.text("VNro"), "0");
        EXPECT_EQ(d.rows(), 0);
        EXPECT_TRUE(errors().isEmpty());
        // Leaving the first filter unchanged loads that branch's orders.
        d.focus("Sucu1").tab();
        EXPECT_EQ(d.rows(), 1);
        d.close();
        // The next case adds document 1 again.
        exec("DELETE FROM [DOCUME]");
    }
}

TEST_F(OrderBookTest, TheStatementListsTheOrdersOfTheBranchAndDate) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Order i + 1 gets statuses[i]: -1 is listed as NC, 2 as TF, and the other three, -8 among
    // them, as OK.
    const int statuses[] = {-1, 2, 0, 1, -8};
    for (int i = 0; i < 5; ++i) {
        const Order o{.nro = 100 + i, .pedi = i + 1, .status = statuses[i]};
        if (i == 2)
            addOrder(o);  // no delivery row
        else
            addOrderWithDelivery(o, {.familia = QString("FAMILIA %1").arg(i + 1),
                                     .dir = "RIVERA 1234",
                                     .entre = "Y SORIANO",
                                     .cami = 3,
                                     .hora = 10 + i});
    }
    // An invoice with the key of order 2, an order of another branch, one
    // of another day, and one numbered 6.
    addOrder({.tip = "FC", .nro = 200, .pedi = 2, .status = 0});
    addOrder({.nro = 201, .pedi = 1, .sucu = 2});
    addOrder({.nro = 202, .pedi = 1, .fch = kToday});
    // PEDIE is listed beside PEDI, while the FC above is not, though it shares the key of order 2.
    addOrderWithDelivery({.tip = "PEDIE", .nro = 203, .pedi = 6, .status = 0});

    Driver d = openLoaded();
    EXPECT_EQ(column(d, "PediNro"), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(column(d, "Stat"), QStringList({"NC", "TF", "OK", "OK", "OK", "OK"}));
    EXPECT_EQ(column(d, "DocuTip"), QStringList({"PEDI", "PEDI", "PEDI", "PEDI", "PEDI", "PEDIE"}));
    // The order without delivery data: columns 3, 4, 5, 7 and 8 empty.
    for (const char* var : {"PediAsoTip", "EntrFamiNo"}) EXPECT_EQ(d.cell(2, var), "") << var;
    // Without a delivery row the numeric columns read 0, not blank.
    for (const char* var : {"PediAsoNro", "HoraCod", "CamiCod"})
        EXPECT_EQ(d.cell(2, var), "0") << var;
    EXPECT_EQ(d.cell(1, "PediAsoTip"), "PEDI");
    EXPECT_EQ(d.cell(1, "PediAsoNro"), "101");
    EXPECT_EQ(d.cell(1, "EntrFamiNo"), "FAMILIA 2");
    EXPECT_EQ(d.cell(1, "HoraCod"), "11");
    EXPECT_EQ(d.cell(1, "CamiCod"), "3");
    // The row description follows the current row in the status line.
    d.row(1);
    // The address fills its 30 places before the second text, so that text starts at the same
    // column for any address.
    EXPECT_EQ(d.statusLine(), QString("RIVERA 1234").leftJustified(30) + "Y SORIANO");
    d.row(2);
    // Moving to a row without delivery data must clear the description left by the row before.
    EXPECT_EQ(d.statusLine(), "");

    // VNro is a lower bound, not an exact number: 5 keeps orders 5 and 6.
    d.type("VNro", "5").tab();
    EXPECT_EQ(column(d, "PediNro"), QStringList({"5", "6"}));
    // VNro is still 5, and the only order of branch 2 has number 1, so nothing is left to list.
    d.type("Sucu1", "2").tab();
    EXPECT_EQ(column(d, "PediNro"), QStringList());
    EXPECT_EQ(d.statusLine(), QString::fromUtf8("No hay registros que cumplan la condición"));
}

TEST_F(OrderBookTest, TheStatementReadsThroughTheOrderKey) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openLoaded();
    // The values are the filters openLoaded() leaves: branch 7, tomorrow, from number 0. On a
    // table this small PostgreSQL tends to choose a sequential scan even where an index fits,
    // hence the two scan kinds named at the end.
    const QString text =
        vuk::test::planOf(*db, "W26101", {"7", "'2026-12-28'", "0"}, {"seqscan", "bitmapscan"});
    EXPECT_TRUE(text.contains("docume_pedi", Qt::CaseInsensitive)) << text.toStdString();
}

TEST_F(OrderBookTest, ThePreferencesChooseTheOrderEntry) {
    VUK_SKIP_WITHOUT_ENGINE();
    addOrderWithDelivery({.nro = 100, .pedi = 1});
    struct Case {
        const char* pref;  // nullptr: no row
        const char* program;
    };
    // Only a capital S selects tfrontp. No row, N, a blank and a small s all lead to tpedabr.
    const Case cases[] = {{nullptr, "tpedabr"},
                          {"N", "tpedabr"},
                          {" ", "tpedabr"},
                          {"s", "tpedabr"},
                          {"S", "tfrontp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pref ? c.pref : "none");
        exec("DELETE FROM [PREFVE]");
        // Each case expects the new order to get number 2, so PEDNUM is emptied along with the
        // preference.
        exec("DELETE FROM [PEDNUM]");
        if (c.pref) setPreference(c.pref);
        Driver d = openLoaded();
        const QString p = c.program;
        d.option(0, '1').enter();
        d.click("Editar");
        d.click("Agregar");
        // The option and Editar both open order 1 of the current row. Agregar first checks the
        // branch, then asks for a number, and opens the entry on 2 because 1 is taken.
        EXPECT_EQ(calls(), QStringList({p + "(7|28/12/2026|1||0)", p + "(7|28/12/2026|1||0)",
                                        "pestasucu(7|0)", "pgetpedi(7|28/12/2026|READ|0)",
                                        p + "(7|28/12/2026|2||0)"}));
        EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
        d.close();
    }
}

TEST_F(OrderBookTest, ANewOrderChecksDateBranchAndNumberInThatOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    // With 41 in use in branch 2, the next number there is 42.
    addOrderWithDelivery({.nro = 100, .pedi = 41, .sucu = 2});
    struct Case {
        const char* sucu;
        const char* fent;
        bool numberFails;
        QString error;
        QStringList calls;
    };
    const QString entry = "tpedabr(2|28/12/2026|42||0)";
    // Each case gets one check further than the one before. The first has both a blank date and
    // branch 0, and only the date is reported; branch 9 is not among the two the fixture adds.
    const Case cases[] = {
        {"0", "", false, "Tiene que digitar una fecha de entrega", {}},
        {"0", "28/12/2026", false, "La sucursal no puede ser nula", {}},
        {"9", "28/12/2026", false, "No se pudo encontrar la sucursal", {"pestasucu(9|0)"}},
        {"2",
         "28/12/2026",
         true,
         QString::fromUtf8("No se pudo adjudicar el número de día"),
         {"pestasucu(2|0)", "pgetpedi(2|28/12/2026|READ|0)"}},
        {"2", "28/12/2026", false, {}, {"pestasucu(2|0)", "pgetpedi(2|28/12/2026|READ|0)", entry}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.sucu, c.fent).toStdString());
        // An empty pgetpedi hands back no number, which the book must report instead of opening
        // the entry.
        if (c.numberFails) Registry::instance().intercept("pgetpedi", [](Args&) {});
        Driver d = Driver::launch("wfrontp");
        d.type("Sucu1", c.sucu).type("FEnt", c.fent);
        clearLog();
        // The entry saves an order: the grid shows it, read again.
        Registry::instance().intercept(
            "tpedabr", [&](Args&) { addOrder({.nro = 142, .pedi = 42, .sucu = 2}); });
        // The replaced entry stores order 42 itself, so finding 41 and 42 in the grid proves the
        // book read the table again.
        d.click("Agregar");
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
        if (c.error.isEmpty()) {
            EXPECT_EQ(column(d, "PediNro"), QStringList({"41", "42"}));
        }
        d.close();
        // This also drops the book's own replacements, so they are put back. The real pgetpedi
        // returns with it, which the last case needs to get 42.
        Registry::instance().clearIntercepts();
        interceptOrderBook();
    }
}

TEST_F(OrderBookTest, TheWalkWorksTheRowsInOrderAndReloads) {
    VUK_SKIP_WITHOUT_ENGINE();
    // With these replaced, the move to the point of sale is only logged and its arguments can be
    // compared.
    Registry::instance().intercept("pikventa", [](Args&) {});
    Registry::instance().intercept("pikvent1", [](Args&) {});
    // Enter while no load has found a document does nothing: no walk, no
    // reload.
    Driver d = Driver::launch("wfrontp");
    d.focus("Sucu1").tab();
    clearLog();
    d.focusGrid();
    // Added after the empty load, so a reload on Enter would show it as a row.
    addOrderWithDelivery({.nro = 110, .pedi = 10, .status = 0});
    d.enter();
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(d.rows(), 0);
    d.close();
    exec("DELETE FROM [SPED]");
    exec("DELETE FROM [DOCUME]");
    for (int i = 1; i <= 4; ++i) addOrderWithDelivery({.nro = 100 + i, .pedi = i, .status = 0});

    d = openLoaded();
    // Four codes are set and a single Enter works them all; the small c counts as C, while 9 and 7
    // are unknown.
    d.option(0, '2').option(1, 'c').option(2, '9').option(3, '7');
    d.enter();
    // The tenth value is the workstation, the eleventh the currency, the fifteenth the total in
    // pesos and the last the session's branch.
    EXPECT_EQ(calls(), QStringList({"wpdlin(PEDI|101)",
                                    "pikventa(PEDI|102|0|0|0|||||CAJA-NORTE|1|||0|0.00|0|7)"}));
    // Two messages show that an unknown code does not end the walk: row 3 is still worked after
    // row 2 fails.
    EXPECT_EQ(errors(), QStringList({QString::fromUtf8("Opción Desconocida"),
                                     QString::fromUtf8("Opción Desconocida")}));
    for (int r = 0; r < d.rows(); ++r) EXPECT_EQ(d.cell(r, "Op"), "") << r;
    EXPECT_EQ(d.cursor(), 0);

    // Each code calls its program with the row's values.
    struct Case {
        QChar code;
        QString call;
    };
    // Row index 1 is order 2 with document 102, so some programs get the order key and others the
    // document.
    const Case cases[] = {
        {'1', "tpedabr(7|28/12/2026|2||0)"},  {'3', "wpdentr(PEDI|102|1)"},
        {'4', "wvervenc(PEDI|102)"},          {'5', "ppdhist(PEDI|102)"},
        {'6', "wdelpedi(7|28/12/2026|2|0|)"},
    };
    for (const Case& c : cases) {
        clearLog();
        d.option(1, c.code).enter();
        EXPECT_EQ(calls(), QStringList{c.call}) << c.code.toLatin1();
    }
}

TEST_F(OrderBookTest, AnOrderGoesToThePointOfSaleOnlyWhenItIsOk) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Orders of branch 2: the queue carries the session's branch, 7.
    const Order nc{.nro = 101, .pedi = 1, .status = -1, .sucu = 2};
    const Order tf{.nro = 102, .pedi = 2, .status = 2, .sucu = 2};
    // The status would let this order through; what it lacks is the delivery row.
    const Order bare{.nro = 103, .pedi = 3, .status = 0, .sucu = 2};
    const Order pesos{
        .nro = 104, .pedi = 4, .status = 0, .sucu = 2, .deudor = 42, .total = "350.25"};
    const Order dollars{.tip = "PEDIE",
                        .nro = 105,
                        .pedi = 5,
                        .status = 1,
                        .sucu = 2,
                        .moneda = 2,
                        .deudor = 43,
                        .total = "99.50"};
    addOrderWithDelivery(nc);
    addOrderWithDelivery(tf);
    addOrder(bare);
    addOrderWithDelivery(pesos, {.familia = "FAMILIA PEREZ"});
    addOrderWithDelivery(dollars);
    // Lines go in as 3, 1, 2 with quantities 3.5, 1.5 and 2.5, so insertion order and line order
    // differ.
    for (const Order& o : {pesos, dollars})
        for (int lin : {3, 1, 2})
            addLine(o.tip, o.nro, lin, 10 + lin, QString("%1.5").arg(lin), "10");

    Driver d = Driver::launch("wfrontp");
    d.type("Sucu1", "2").tab();
    ASSERT_EQ(d.rows(), 5);
    clearLog();
    const QString refused = "El Pedido no puede Trasladarse al Punto de Venta";
    // NC and TF are turned away for their status, the third for its missing delivery data. All
    // three messages appear, so a refusal does not stop the walk.
    d.option(0, 'C').option(1, 'C').option(2, 'C').enter();
    EXPECT_EQ(errors(), QStringList({refused, refused, "El pedido no tiene datos de entrega"}));
    EXPECT_EQ(count("SELECT count(*) FROM [KCOLA]"), 0);

    clearLog();
    d.option(3, 'C').option(4, 'C').enter();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // Pesos in the fifteenth place, any other currency in the sixteenth.
    EXPECT_EQ(queued("PEDI  ", 104), QStringList({"42", "CAJA-NORTE", "1", "350.25", "0.00", "7"}));
    // Document 105 is a PEDIE but is found in the queue under PEDI.
    EXPECT_EQ(queued("PEDI  ", 105), QStringList({"43", "CAJA-NORTE", "2", "0.00", "99.50", "7"}));
    const QStringList lines = queuedLines("PEDI  ", 104);
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QString::number(i + 1) + " ")) << lines[i].toStdString();
        // Each line ends with the session's user, 5.
        EXPECT_TRUE(lines[i].endsWith(" 5")) << lines[i].toStdString();
    }
    EXPECT_EQ(queuedLines("PEDI  ", 105).size(), 3);

    // A cancel after the first line leaves the header and that line queued
    // and ends the walk.
    exec("DELETE FROM [KCOLALI]");
    exec("DELETE FROM [KCOLA]");
    clearLog();
    // The interrupt is raised beforehand and its question answered yes once, so the walk stops at
    // the first point where it asks.
    svc.interrupt = true;
    svc.cancelAnswers = {true};
    d.option(3, 'C').option(4, 'C').enter();
    EXPECT_EQ(queued("PEDI  ", 104).size(), 6);
    EXPECT_EQ(queuedLines("PEDI  ", 104).size(), 1);
    // Only 104 has a header: the walk ended before it came to row 4.
    EXPECT_EQ(count("SELECT count(*) FROM [KCOLA]"), 1);
    EXPECT_EQ(d.cursor(), 0);
    // A cancelled walk still clears the codes, including that of the row it never reached.
    for (int r = 0; r < d.rows(); ++r) EXPECT_EQ(d.cell(r, "Op"), "") << r;
}

TEST_F(OrderBookTest, TheButtonsOnAnEmptyGridAndOnARow) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString none = "Tiene que seleccionar un pedido";
    struct Case {
        const char* button;
        QStringList empty;
        QStringList shown;  // on the empty grid
        QStringList onRow;
        bool reloads;
    };
    // The first six need a row and only report its absence. Imprimir runs without one, passing a
    // blank type and number 0, and the last two take nothing from the grid. Eliminar alone
    // reloads.
    const Case cases[] = {
        {"Editar", {}, {none}, {"tpedabr(7|28/12/2026|1||0)"}, false},
        {"Visualizar", {}, {none}, {"wpdlin(PEDI|100)"}, false},
        {"Entregas", {}, {none}, {"wpdentr(PEDI|100|1)"}, false},
        {"Ver Vencimientos", {}, {none}, {"wvervenc(PEDI|100)"}, false},
        {"Historia", {}, {none}, {"ppdhist(PEDI|100)"}, false},
        {"Eliminar", {}, {none}, {"wdelpedi(7|28/12/2026|1|0|)"}, true},
        {"Imprimir", {"pvprint(|0|5|0|)"}, {}, {"pvprint(PEDI|100|5|-1|)"}, false},
        {"Reparto", {"wreparto()"}, {}, {"wreparto()"}, false},
        {"Elaboración", {"welabwks()"}, {}, {"welabwks()"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Driver d = Driver::launch("wfrontp");
        d.type("VNro", "9").tab();
        ASSERT_EQ(d.rows(), 0);
        clearLog();
        d.click(c.button);
        EXPECT_EQ(calls(), c.empty);
        EXPECT_EQ(errors(), c.shown);
        d.close();
    }
    addOrderWithDelivery({.nro = 100, .pedi = 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Driver d = openLoaded();
        // An order added meanwhile shows only where the event reloads.
        addOrderWithDelivery({.nro = 101, .pedi = 2});
        d.click(c.button);
        EXPECT_EQ(calls(), c.onRow);
        EXPECT_EQ(d.rows(), c.reloads ? 2 : 1);
        d.close();
        // Order 1 stays, since the replaced wdelpedi deletes nothing; removing order 2 gives the
        // next case one row again.
        exec("DELETE FROM [SPED] WHERE [PediNro] = 2");
        exec("DELETE FROM [DOCUME] WHERE [PediNro] = 2");
    }
    // F7 and F3 run the delivery round and the elaboration; F4 nothing.
    Driver d = openLoaded();
    // The replaced program writes a date into its argument. The first F7 is logged without it and
    // the second passes it, so the book keeps what the delivery round hands back.
    Registry::instance().intercept("wreparto", [](Args& a) { a[0] = Value(kToday); });
    d.key(Key::F7).key(Key::F3).key(Key::F4).key(Key::F7);
    EXPECT_EQ(calls(), QStringList({"wreparto()", "welabwks()", "wreparto(27/12/2026)"}));
}

}  // namespace
}  // namespace vuk::orders::test

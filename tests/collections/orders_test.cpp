// 'CALCULAR ASIGNACIÓN' and 'PROCESAR': the allocation of a total, the
// refusals of the verification, and the collection order with its arrears
// note written all at once, or not at all.

#include "tests/collections/fixture.h"

namespace vuk::collections::test {
namespace {

const char* kNotMade = "No se ha Podido Generar la Orden de Cobro";
// The refusal when the first due date is no longer as the grid loaded it.
const QString kFirstChanged = QString::fromUtf8(kNotMade) +
                              ": el vencimiento FC 1 del 18/09/2026 cambió; renueve la pantalla "
                              "(F5)";

class OrdersTest : public CollectionsTest {
  protected:
    // The three due dates loaded and 150.00 allocated with F7.
    Driver allocated150() {
        threeDueDates();
        Driver d = console();
        allocate = "150";
        d.key(Key::F7);
        return d;
    }
    // F9, answered Yes.
    void process(Driver& d) {
        svc.boxAnswers.push_back(kAnswerYes);
        d.key(Key::F9);
    }
};

TEST_F(OrdersTest, TheAllocationSpreadsATotalOverTheRowsStillAtZero) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = allocated150();
    ASSERT_EQ(d.rows(), 3);
    EXPECT_EQ(column(d, "Cobrar"), QStringList({"110.00", "110.00", "50.00"}));
    // wcalcasg was offered Total and the criterion's pattern.
    ASSERT_EQ(d.calls("wcalcasg").size(), 1u);
    EXPECT_EQ(d.calls("wcalcasg")[0].in[0].str(), "270.00");
    EXPECT_EQ(allocated, QStringList({"   "}));
    EXPECT_EQ(column(d, "Real"), QStringList({"110.00", "40.00", "0.00"}));
    EXPECT_EQ(d.text("Acum"), "150.00");
    EXPECT_EQ(d.text("AcMora"), "13.64");
    // Again with 50: only the third row.
    allocate = "50";
    d.key(Key::F7);
    EXPECT_EQ(column(d, "Real"), QStringList({"110.00", "40.00", "50.00"}));
    EXPECT_EQ(d.text("Acum"), "200.00");
    EXPECT_EQ(d.text("AcMora"), "0.00");
    // Cancelled: 0 comes back, no row changes.
    allocate = "0";
    d.click("Aplicar");
    EXPECT_EQ(column(d, "Real"), QStringList({"110.00", "40.00", "50.00"}));
    EXPECT_EQ(d.text("Acum"), "200.00");
    EXPECT_EQ(d.text("AcMora"), "0.00");
    // Criterion "X": its pattern, and no row matches it.
    d.focus("Crit").type("Crit", "X").tab();
    d.key(Key::F7);
    EXPECT_EQ(allocated.back(), " NP");
}

TEST_F(OrdersTest, TheVerificationsRefusalsWriteNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    // FC 1 has two due dates, the earlier one on the same day as FC 2's.
    doc("FC", 1, 10, 1, "200.00");
    due("FC", 1, Date(2026, 9, 18), "100.00");
    due("FC", 1, Date(2026, 12, 27), "100.00");
    doc("FC", 2, 10, 1, "100.00");
    due("FC", 2, Date(2026, 9, 18), "100.00");
    doc("FC", 3, 10, 1, "100.00");
    due("FC", 3, Date(2026, 9, 18), "100.00");
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> reals;  // row, amount
        std::vector<QString> errors;
        const char* acum;
    };
    // Rows: FC 1 (18/09, 110.00), FC 2 (18/09, 110.00), FC 3 (18/09, 110.00), FC 1 (27/12, 100.00).
    const std::vector<Case> cases = {
        {"above A Cobrar",
         {{0, "110.06"}, {1, "20.00"}},
         {"No se Puede Indicar un Importe Mayor al de la columna A Cobrar"},
         "0.00"},
        {"a second partial payment with arrears",
         {{0, "50.00"}, {1, "110.00"}, {2, "60.00"}},
         {"No se Puede Indicar un Importe Parcial en más de un Vencimiento con Mora"},
         "160.00"},
        {"not the oldest of its document",
         {{3, "100.00"}, {1, "20.00"}},
         {"El vencimiento indicado no es el más antiguo"},
         "20.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d = console();
        ASSERT_EQ(d.rows(), 4);
        for (const auto& [row, real] : c.reals) {
            typeReal(d, row, real);
            d.enter();
        }
        svc.errors.clear();
        process(d);
        EXPECT_EQ(svc.errors, c.errors);
        EXPECT_EQ(d.text("Acum"), c.acum);
        expectNothingWritten();
        EXPECT_EQ(svc.statusLine(), " ");
        d.close();
    }
    // The same day counts as earlier: a list with two items of one document
    // on one day, the first left at 0.
    Registry::instance().intercept("pvcarga", [](Args& a) {
        Array list;
        for (int r = 1; r <= 2; ++r) {
            list.set(r, 1, Value(1));
            list.set(r, 3, Value(n("100.00")));
            list.set(r, 4, Value(n("0")));
            list.set(r, 5, Value(Text(7, u"FC")));
            list.set(r, 7, Value(Text(3, u"  N")));
            list.set(r, 9, Value(Date(2026, 9, 18)));
            list.set(r, 13, Value(n("100.00")));
        }
        a[6] = Value(list);
        a[7] = Value(2);
    });
    Driver d = console();
    typeReal(d, 1, "100.00");
    d.enter();
    svc.errors.clear();
    process(d);
    EXPECT_EQ(svc.errors, std::vector<QString>({"El vencimiento indicado no es el más antiguo"}));
    expectNothingWritten();
    // Any answer but Yes: nothing, and the totals at 0.
    svc.errors.clear();
    svc.boxAnswers.push_back(kAnswerNo);
    d.key(Key::F9);
    EXPECT_EQ(svc.boxes.back().text, "Confirma ORDEN DE COBRO");
    EXPECT_EQ(svc.boxes.back().title, "VUK 2015");
    EXPECT_EQ(svc.boxes.back().style, 51);
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(d.text("Acum"), "0.00");
}

TEST_F(OrdersTest, NoAmountOrNoCustomerOrCurrencyWritesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    threeDueDates();
    Driver d = console();
    process(d);  // no Real above 0: no message
    EXPECT_TRUE(svc.errors.empty());
    // A grid filled by hand for customer 0 or currency 0 is refused.
    typeReal(d, 0, "10.00");
    for (const auto& [field, message] : {std::pair{"Cli", "Debe Seleccionar un Cliente"},
                                         {"Mon", "Debe Especificarse la Moneda"}}) {
        d.screen().var(field) = Value(0);
        svc.errors.clear();
        process(d);
        EXPECT_EQ(svc.errors, std::vector<QString>({message}));
        d.screen().var(field) = Value(field == QLatin1String("Cli") ? 10 : 1);
    }
    expectNothingWritten();
}

TEST_F(OrdersTest, AnOrderWithItsArrearsNoteAndTheQueue) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (int mon : {1, 2}) {
        SCOPED_TRACE(mon);
        if (mon == 2) {
            // The same in dollars, after the pesos' order is taken back.
            exec("DELETE FROM [VENCIM]");
            exec("DELETE FROM [DOCUME]");
            exec("DELETE FROM [DOCULI]");
            exec("DELETE FROM [KCOLA]");
            exec("UPDATE [NUMDOC] SET [NDocUlt] = 0");
            exec(
                "INSERT INTO [POLITE] ([PoliCod], [PoliMoneda], [Cod_famili], [SFamCod], "
                "[PlazCod], [PlazRecF]) VALUES (999, 2, 999, 1, 999, 29.93)");
        }
        threeDueDates();
        if (mon == 2) exec("UPDATE [DOCUME] SET [DocuMoneda] = 2");
        Driver d = console(10, mon);
        allocate = "150";
        d.key(Key::F7);
        // rkordenvuk comes after the commit: another workstation sees the order.
        auto other = vuk::test::openAgain(url);
        QString seen;
        Registry::instance().intercept("rkordenvuk", [&](Args& a) {
            seen = a[0].str() + " " + a[1].str() + " " +
                   scalar("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'", {},
                          other.get());
        });
        svc.errors.clear();
        process(d);
        EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
        EXPECT_EQ(seen, "OCOB 01 1 1");

        // The arrears note: 13.64, its one due date today, paid by the order.
        EXPECT_EQ(scalar("SELECT [DocuComent] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"),
                  "Automático por Mora");
        EXPECT_EQ(money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), "13.64");
        EXPECT_EQ(scalar("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), "0");
        EXPECT_EQ(scalar("SELECT [DocuMoneda] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"),
                  QString::number(mon));
        EXPECT_EQ(scalar("SELECT [VencTipo] FROM [VENCIM] WHERE [DocuTip] = 'DCDOT' AND "
                         "[DocuAsoTip] = 'DCDOT'"),
                  "M C");
        EXPECT_EQ(scalar("SELECT [PlazCod] FROM [VENCIM] WHERE [DocuTip] = 'DCDOT' AND "
                         "[DocuAsoTip] = 'DCDOT'"),
                  "999");
        EXPECT_EQ(openOn("DCDOT", 1, kToday), "0.00");
        EXPECT_EQ(pending("DCDOT", 1), "0.00");
        // Its line posts it: 11.18 and 22 % of VAT.
        EXPECT_EQ(money("SELECT [Precio] FROM [DOCULI] WHERE [DocuTip] = 'DCDOT'"), "11.18");
        EXPECT_EQ(money("SELECT [Por_iva] FROM [DOCULI] WHERE [DocuTip] = 'DCDOT'"), "22.00");

        // The order: 150.00, issued today at the branch, nothing left on it.
        EXPECT_EQ(money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), "150.00");
        EXPECT_EQ(pending("OCOB 01", 1), "0.00");
        EXPECT_EQ(scalar("SELECT [Nro_deudor] FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), "10");
        EXPECT_EQ(scalar("SELECT [SucuCod] FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), "1");
        // The first due date closed, the second open for 63.64, the third untouched.
        EXPECT_EQ(openOn("FC", 1, Date(2026, 9, 18)), "0.00");
        EXPECT_EQ(openOn("FC", 2, Date(2026, 9, 18)), "63.64");
        EXPECT_EQ(openOn("FC", 3, Date(2027, 1, 10)), "50.00");
        EXPECT_EQ(pending("FC", 1), "0.00");
        EXPECT_EQ(pending("FC", 2), "63.64");
        // The two arrears lines pay the note's due date in one row.
        EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuAsoTip] = 'OCOB 01'"), 3);

        // The queue: the order's total in the currency's place, the reference
        // naming the rows with arrears.
        const auto queued = d.calls("pikventa");
        ASSERT_EQ(queued.size(), 1u);
        const Args& q = queued[0].in;
        EXPECT_EQ(q[0].str(), "OCOB 01");
        EXPECT_EQ(q[1].str(), "1");
        EXPECT_EQ(q[2].str(), "-4");
        EXPECT_EQ(q[3].str(), "10");
        EXPECT_EQ(q[9].str(), "CAJA1");
        EXPECT_EQ(q[10].str(), QString::number(mon));
        EXPECT_EQ(q[11].text().padded(),
                  " RECIBO contra OCOB 01      1FC           1/FC           2/");
        EXPECT_EQ(q[14].str(), mon == 1 ? "150.00" : "0.00");
        EXPECT_EQ(q[15].str(), mon == 1 ? "0.00" : "150.00");
        EXPECT_EQ(q[16].str(), "1");
        // The queue's row as it was handed over.
        EXPECT_EQ(count("SELECT count(*) FROM [KCOLA]"), 1);
        EXPECT_EQ(scalar("SELECT [KTip] FROM [KCOLA]"), "OCOB 01");
        EXPECT_EQ(scalar("SELECT [KNro] FROM [KCOLA]"), "1");
        EXPECT_EQ(scalar("SELECT [KClaDoc] FROM [KCOLA]"), "-4");
        EXPECT_EQ(scalar("SELECT [Nro_deudor] FROM [KCOLA]"), "10");
        EXPECT_EQ(scalar("SELECT [KPuesto] FROM [KCOLA]"), "CAJA1");
        EXPECT_EQ(scalar("SELECT [KMoneda] FROM [KCOLA]"), QString::number(mon));
        EXPECT_EQ(scalar("SELECT [KRefe] FROM [KCOLA]"),
                  " RECIBO contra OCOB 01      1FC           1/FC           2/");
        EXPECT_EQ(money("SELECT [KTotal] FROM [KCOLA]"), mon == 1 ? "150.00" : "0.00");
        EXPECT_EQ(money("SELECT [KTotalME] FROM [KCOLA]"), mon == 1 ? "0.00" : "150.00");
        EXPECT_EQ(scalar("SELECT [SucuCod] FROM [KCOLA]"), "1");
        // The grid is not reloaded and keeps its amounts.
        EXPECT_EQ(column(d, "Real"), QStringList({"110.00", "40.00", "0.00"}));
        EXPECT_EQ(d.text("Acum"), "150.00");
        EXPECT_EQ(d.text("AcMora"), "13.64");
        Registry::instance().clearLog();
        d.close();
    }
}

TEST_F(OrdersTest, WithoutThePointOfSaleTheNumberIsShownAndRowsWithoutArrearsMakeNoNote) {
    VUK_SKIP_WITHOUT_ENGINE();
    pos = false;
    threeDueDates();
    Driver d = console();
    typeReal(d, 2, "50.00");
    d.enter();
    process(d);
    EXPECT_EQ(svc.errors, std::vector<QString>({"Se ha generado la Orden de Cobro Nro.       1"}));
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [KCOLA]"), 0);
    EXPECT_TRUE(d.calls("rkordenvuk").empty());
    EXPECT_EQ(money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), "50.00");
    EXPECT_EQ(openOn("FC", 3, Date(2027, 1, 10)), "0.00");
    // A Real a few cents above A Cobrar: the order keeps what the due date
    // could not take.
    d.key(Key::F5);
    svc.errors.clear();
    doc("FC", 4, 10, 1, "20.00");
    due("FC", 4, Date(2027, 1, 10), "20.00");
    d.key(Key::F5);
    typeReal(d, d.rows() - 1, "20.04");
    d.enter();
    process(d);
    EXPECT_EQ(svc.errors, std::vector<QString>({"Se ha generado la Orden de Cobro Nro.       2"}));
    EXPECT_EQ(money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01' AND "
                    "[DocuNro] = 2"),
              "20.04");
    EXPECT_EQ(pending("OCOB 01", 2), "0.04");
    EXPECT_EQ(pending("FC", 4), "0.00");
}

TEST_F(OrdersTest, ASecondF9IsRefusedAndLeavesOneOrderAndOneNote) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = allocated150();
    process(d);
    ASSERT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), 1);
    svc.errors.clear();
    process(d);
    EXPECT_EQ(svc.errors, std::vector<QString>({kFirstChanged}));
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), 1);
    EXPECT_EQ(pending("FC", 2), "63.64");
    EXPECT_EQ(count("SELECT count(*) FROM [KCOLA]"), 1);
    // After F5 the list shows what is left, without the arrears paid.
    d.key(Key::F5);
    EXPECT_EQ(column(d, "Tip"), QStringList({"FC", "FC"}));
    EXPECT_EQ(column(d, "Pend"), QStringList({"63.64", "50.00"}));
}

TEST_F(OrdersTest, TwoWorkstationsCollectingTheSameDueDateMakeOneOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = allocated150();
    // The other workstation holds FC 1 while it writes its own order.
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other->begin());
    auto& lock = other->prepare("hold",
                                "SELECT [DocuNro] FROM [DOCUME] WITH (UPDLOCK) WHERE "
                                "[DocuTip] = 'FC' AND [DocuNro] = 1");
    ASSERT_EQ(lock.fetchFirst(), 0) << lock.lastError().toStdString();
    lock.close();
    svc.errors.clear();
    process(d);
    ASSERT_EQ(svc.errors.size(), 1u);
    EXPECT_TRUE(svc.errors[0].startsWith(QString::fromUtf8(kNotMade) + ": "))
        << svc.errors[0].toStdString();
    // It collects the first due date and commits.
    exec(
        "INSERT INTO [VENCIM] ([DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], [DocuAsoNro], "
        "[VencTipo], [DocuMonto]) VALUES ('FC', 1, '2026-09-18', 'OCOB 02', 1, 'APL', -100)",
        {}, other.get());
    ASSERT_TRUE(other->commit());
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] LIKE 'OCOB%'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuAsoTip] <> ''"), 1);
    svc.errors.clear();
    process(d);
    EXPECT_EQ(svc.errors, std::vector<QString>({kFirstChanged}));
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] LIKE 'OCOB%'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), 0);
}

TEST_F(OrdersTest, AFaultAtAnyWriterStepLeavesNothingWritten) {
    VUK_SKIP_WITHOUT_ENGINE();
    threeDueDates();
    // Each step of each writer the order goes through, and the queue.
    for (const char* step : {"pgetdnum", "pnewdocu header", "pnewdocu line", "pvencim",
                             "pnewocob header", "pnewocob line", "pnewocob pending", "pikventa"}) {
        SCOPED_TRACE(step);
        const QString failing = QString::fromLatin1(step);
        sales::docs::setPostingFault([failing](const QString& s) { return s != failing; });
        if (failing == "pikventa")
            Registry::instance().intercept("pikventa", [](Args&) {
                services().error("No se pudo pasar al punto de venta: sin conexión");
            });
        Driver d = console();
        allocate = "150";
        d.key(Key::F7);
        svc.errors.clear();
        process(d);
        ASSERT_EQ(svc.errors.size(), 1u);
        EXPECT_TRUE(svc.errors[0].startsWith(QString::fromUtf8(kNotMade)))
            << svc.errors[0].toStdString();
        EXPECT_EQ(d.text("Acum"), "0.00");
        expectNothingWritten();
        EXPECT_TRUE(d.calls("rkordenvuk").empty());
        EXPECT_FALSE(db->inTransaction());
        d.close();
        Registry::instance().clearLog();
    }
    // No number for the note: the order's message alone.
    sales::docs::setPostingFault({});
    Registry::instance().intercept("pgetdnum", [](Args& a) { a[2] = Value(0); });
    Driver d = console();
    allocate = "150";
    d.key(Key::F7);
    svc.errors.clear();
    process(d);
    EXPECT_EQ(svc.errors, std::vector<QString>({QString::fromUtf8(kNotMade)}));
    expectNothingWritten();
}

}  // namespace
}  // namespace vuk::collections::test

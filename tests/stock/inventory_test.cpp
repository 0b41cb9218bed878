// Physical inventories: the list and each action with its checks, the
// output routing, the restricted mode; the stock update from a count, all
// or nothing and once; the quick entry; the record screen.

#include <thread>

#include "framework/frames/record.h"
#include "framework/output/docform.h"
#include "framework/output/report.h"
#include "stock/parts.h"
#include "tests/stock/fixture.h"

namespace vuk::stock::test {

namespace {

const QStringList kCalled{"tinvfis",  "rinvfis",   "wanainvf", "wupdstok",
                          "wprodinv", "weifa4x10", "wexpxls",  "wseldepo"};

}  // namespace

class InventoryTest : public StockTest {
  protected:
    void addCount(const Date& fch, int depot, int prod, const char* qty) {
        exec("INSERT INTO INVELI (InvFFch, Cod_deposi, Cod_prod, InvLCant) VALUES (?, ?, ?, ?)",
             {fch, depot, prod, n(qty, 4)});
    }
    void setStock(int depot, int prod, const char* qty) {
        exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', ?, ?, ?)",
             {depot, prod, n(qty, 4)});
    }
    void interceptAll() {
        for (const QString& p : kCalled) Registry::instance().intercept(p, [](Args&) {});
        Registry::instance().intercept("wmedio", [this](Args& a) { a[2] = Value(Text(3, dest)); });
    }
    static QStringList calls() {
        return vuk::test::loggedCalls(
            [](const QString& name) { return kCalled.contains(name) || name == "wmedio"; },
            vuk::test::argDated);
    }
    Driver openList(const Value& mode = Value()) {
        Driver d = Driver::launch("wtrainfi", mode);
        if (d.open()) d.key(Key::F5);
        return d;
    }
    static QStringList listed(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "InvFFch") + " " + d.cell(r, "Cod_deposi");
        return out;
    }
    QString dest;
};

TEST_F(InventoryTest, TheFiltersAreIndependentLowerBoundsOverAnInnerJoin) {
    VUK_SKIP_WITHOUT_ENGINE();
    addInventory(Date(2026, 3, 2), 3);
    addInventory(Date(2026, 3, 1), 7);
    addInventory(Date(2026, 3, 1), 5);
    addInventory(Date(2026, 3, 1), 0);  // forced: no depot 0 yet
    addInventory(Date(2026, 3, 1), 9);  // no such depot
    exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (5, 'cinco', 1)");
    exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (7, 'SIETE', 1)");
    Driver d = Driver::launch("wtrainfi");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), 0);  // loads on demand
    d.type("Fecha", "01/03/2026").tab();
    d.type("Depo", "5").tab();
    EXPECT_EQ(listed(d), QStringList({"01/03/2026 5", "01/03/2026 7"}));
    EXPECT_EQ(d.list().shownCell(0, 3).trimmed(), "CINCO");
    d.type("Depo", "0").tab();
    EXPECT_EQ(listed(d), QStringList({"01/03/2026 5", "01/03/2026 7", "02/03/2026 3"}));
    exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (0, 'FORZADO', 0)");
    d.key(Key::F5);
    EXPECT_EQ(listed(d),
              QStringList({"01/03/2026 0", "01/03/2026 5", "01/03/2026 7", "02/03/2026 3"}));
}

TEST_F(InventoryTest, TheDateFilterStartsOneCalendarMonthBack) {
    VUK_SKIP_WITHOUT_ENGINE();
    const std::pair<QDate, const char*> cases[] = {{QDate(2028, 3, 31), "29/02/2028"},
                                                   {QDate(2027, 3, 31), "28/02/2027"},
                                                   {QDate(2026, 12, 27), "27/11/2026"}};
    for (const auto& [today, shown] : cases) {
        closeAllScreens();
        svc.fixedToday = today;
        Driver d = Driver::launch("wtrainfi");
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.text("Fecha"), shown);
        EXPECT_EQ(d.text("Depo"), "0");
    }
}

TEST_F(InventoryTest, TheRowActionsCheckTheRowThenTheForcedInventory) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (0, 'FORZADO', 0)");
    interceptAll();
    dest = "SCR";
    struct Event {
        const char* name;
        const char* call;  // on an ordinary inventory
        bool forcedRefused;
        const char* none;
    };
    const char* kNone = "Debe seleccionar un inventario físico";
    const Event events[] = {
        {"EDITAR", "tinvfis(01/12/2026|1)", true, kNone},
        {"IMPRIMIR", "rinvfis(01/12/2026|1|||SCR)", false,
         "Debe seleccionar seleccionar un inventario físico"},
        {"ANáLISIS", "wanainvf(01/12/2026|1)", true, kNone},
        {"ACTUALIZAR", "wupdstok(01/12/2026|1)", true, kNone},
        {"INGRESO RAPIDO", "wprodinv(01/12/2026|1)", true, kNone},
        {"ETIQUETAS", "weifa4x10(01/12/2026|1)", false, kNone},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        const QString event = QString::fromUtf8(e.name);
        for (int grid = 0; grid < 3; ++grid) {  // empty, forced, ordinary
            closeAllScreens();
            exec("DELETE FROM INVEFI");
            if (grid == 1) addInventory(Date(2026, 12, 1), 0);
            if (grid == 2) addInventory(Date(2026, 12, 1), 1);
            Driver d = openList();
            clearLog();
            d.screen().menu(event);
            QStringList expected;
            std::vector<QString> errors;
            if (grid == 0) {
                errors = {QString::fromUtf8(e.none)};
            } else if (grid == 1 && e.forcedRefused) {
                errors = {"Los Inventarios Forzados son de sólo lectura"};
            } else {
                QString call = QString::fromUtf8(e.call);
                if (grid == 1) call.replace("|1)", "|0)").replace("|1||", "|0||");
                if (event == "IMPRIMIR") expected << "wmedio(Inventario Físico|S|)";
                expected << call;
            }
            EXPECT_EQ(calls(), expected) << grid;
            EXPECT_EQ(svc.errors, errors) << grid;
        }
    }
}

TEST_F(InventoryTest, TheOutputRoutingOfferedThroughWmedio) {
    VUK_SKIP_WITHOUT_ENGINE();
    addInventory(Date(2026, 12, 1), 1);
    interceptAll();
    QString file;
    Registry::instance().intercept("wexpxls", [&file](Args& a) {
        a[0] = Value(Text(40, file));
        a[1] = Value(Text(3, u"XLS"));
    });
    struct Case {
        const char* dest;
        const char* file;
        QStringList calls;
        std::vector<QString> errors;
    };
    const Case cases[] = {
        {"", "", {"wmedio(Inventario Físico|S|)"}, {"Debe Seleccionar Medio de Emisión"}},
        {"SCR", "", {"wmedio(Inventario Físico|S|)", "rinvfis(01/12/2026|1|||SCR)"}, {}},
        {"PRN", "", {"wmedio(Inventario Físico|S|)", "rinvfis(01/12/2026|1|||PRN)"}, {}},
        {"MSE", "", {"wmedio(Inventario Físico|S|)", "rinvfis(01/12/2026|1||MSE|FIL)"}, {}},
        {"XLS", "", {"wmedio(Inventario Físico|S|)", "wexpxls(|)"}, {}},
        {"XLS",
         "INV.XLS",
         {"wmedio(Inventario Físico|S|)", "wexpxls(|XLS)", "rinvfis(01/12/2026|1|INV.XLS|XLS|FIL)"},
         {}},
        // The name and format chosen last are offered again.
        {"XLS",
         "INV.XLS",
         {"wmedio(Inventario Físico|S|)", "wexpxls(INV.XLS|XLS)",
          "rinvfis(01/12/2026|1|INV.XLS|XLS|FIL)"},
         {}},
    };
    Driver d = openList();
    ASSERT_EQ(d.rows(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        dest = QString::fromUtf8(c.dest);
        file = QString::fromUtf8(c.file);
        clearLog();
        d.option(0, '2').enter();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(svc.errors, c.errors);
    }
}

TEST_F(InventoryTest, TheWalkRefusesAForcedRowAndOpensAnOrdinaryOne) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (0, 'FORZADO', 0)");
    addInventory(Date(2026, 12, 1), 0);
    addInventory(Date(2026, 12, 1), 1);
    addInventory(Date(2026, 12, 2), 2);
    interceptAll();
    Driver d = openList();
    d.row(2);
    clearLog();
    d.option(0, '1').option(1, '1').option(2, 'Z');
    d.enter();
    EXPECT_EQ(calls(), QStringList({"tinvfis(01/12/2026|1)"}));
    EXPECT_EQ(svc.errors, std::vector<QString>{"Los Inventarios Forzados son de sólo lectura"});
    EXPECT_EQ(d.cursor(), 2);
    EXPECT_EQ(d.cell(0, "Op"), "");  // reloaded
}

TEST_F(InventoryTest, TheRestrictedModeDisablesFiveButtonsAndSkipsCodeOne) {
    VUK_SKIP_WITHOUT_ENGINE();
    addInventory(Date(2026, 12, 1), 1);
    interceptAll();
    dest = "SCR";
    Driver d = openList(Value(Text(3, u"ING")));
    ASSERT_EQ(d.rows(), 1);
    for (const char* b : {"Agregar", "Confirmar", "Editar", "Análisis", "Actualizar"})
        EXPECT_FALSE(d.screen().button(QString::fromUtf8(b))->enabled) << b;
    for (const char* b : {"Imprimir", "Elegir", "etiquetas", "Ingreso Rapido", "Renovar"})
        EXPECT_TRUE(d.screen().button(QString::fromUtf8(b))->enabled) << b;
    clearLog();
    d.option(0, '1').enter();
    d.option(0, '2').enter();
    d.screen().menu("Ingreso Rapido");
    d.key(Key::F6);
    EXPECT_EQ(calls(), QStringList({"wmedio(Inventario Físico|S|)", "rinvfis(01/12/2026|1|||SCR)",
                                    "wprodinv(01/12/2026|1)", "tinvfis(|0)"}));
    EXPECT_TRUE(svc.errors.empty());
    // pinginfi opens the same screen so.
    closeAllScreens();
    clearLog();
    call("pinginfi");
    const auto& c = Registry::instance().calls("wtrainfi");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].in[0].str(), "ING");
}

TEST_F(InventoryTest, AgregarPassesTheDateTheLastOneGotBackAndElegirOnlyOnTheDepot) {
    VUK_SKIP_WITHOUT_ENGINE();
    interceptAll();
    Registry::instance().intercept("tinvfis", [](Args& a) {
        if (a[0].date().isEmpty()) a[0] = Value(Date(2026, 12, 5));
    });
    Registry::instance().intercept("wseldepo", [](Args& a) { a[0] = Value(2); });
    Driver d = openList();
    clearLog();
    d.key(Key::F6).key(Key::F6);
    EXPECT_EQ(calls(), QStringList({"tinvfis(|0)", "tinvfis(05/12/2026|0)"}));
    clearLog();
    d.focus("Fecha").key(Key::F4);
    EXPECT_TRUE(calls().isEmpty());
    d.focus("Depo").key(Key::F4);
    EXPECT_EQ(calls(), QStringList({"wseldepo(0)"}));
    EXPECT_EQ(d.text("Depo"), "2");
}

// ---------------------------------------------------------------- the stock update

TEST_F(InventoryTest, TheUpdateSetsTheStockToTheCountOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date day(2026, 12, 1);
    addInventory(day, 1);
    addCount(day, 1, 100, "7");
    addCount(day, 1, 200, "4");
    setStock(1, 100, "10");
    setStock(1, 200, "4");
    setStock(1, 300, "5");  // not counted: kept
    setStock(2, 100, "8");  // another depot
    svc.boxAnswers = {kAnswerYes};
    call("wupdstok", {Value(day), 1});
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    EXPECT_EQ(stockOf(1, 100), "7.0000");
    EXPECT_EQ(stockOf(1, 200), "4.0000");
    EXPECT_EQ(stockOf(1, 300), "5.0000");
    EXPECT_EQ(stockOf(2, 100), "8.0000");
    EXPECT_EQ(value("SELECT MovCant FROM STKMOV WHERE MovTip = 'INVF' AND Cod_prod = 100", {}, 4),
              "-3.0000");
    EXPECT_EQ(value("SELECT MovDeTip FROM STKMOV WHERE Cod_prod = 100"), "D");
    EXPECT_EQ(value("SELECT MovOrTip FROM STKMOV WHERE Cod_prod = 100").trimmed(), "");
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV"), 2);
    const QString mov = value("SELECT InvFMov FROM INVEFI");
    EXPECT_EQ(mov, value("SELECT MovNro FROM STKMOV WHERE Cod_prod = 100"));
    EXPECT_NE(mov, "0");
    ASSERT_EQ(svc.boxes.size(), 2u);
    EXPECT_EQ(svc.boxes[1].text, "Stock actualizado: 1 productos cambiaron");
    // A second run changes nothing more.
    clearLog();
    svc.boxAnswers = {kAnswerYes};
    call("wupdstok", {Value(day), 1});
    EXPECT_EQ(svc.errors, std::vector<QString>{"El inventario ya actualizó el stock"});
    EXPECT_EQ(stockOf(1, 100), "7.0000");
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV"), 2);
    // A No asks and changes nothing.
    exec("UPDATE INVEFI SET InvFMov = 0");
    clearLog();
    svc.boxAnswers = {kAnswerNo};
    call("wupdstok", {Value(day), 1});
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV"), 2);
}

TEST_F(InventoryTest, AFaultHalfwayLeavesStockAndInventoryAsTheyWere) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date day(2026, 12, 1);
    addInventory(day, 1);
    addCount(day, 1, 100, "7");
    addCount(day, 1, 200, "2");
    setStock(1, 100, "10");
    setStock(1, 200, "4");
    int steps = 0;
    setFault([&steps](const QString& step) { return step != "inventory line" || ++steps < 2; });
    QString error;
    EXPECT_EQ(applyInventory(*db, day, 1, &error), -1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(stockOf(1, 100), "10.0000");
    EXPECT_EQ(stockOf(1, 200), "4.0000");
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV"), 0);
    EXPECT_EQ(value("SELECT InvFMov FROM INVEFI"), "0");
    setFault(nullptr);
    EXPECT_EQ(applyInventory(*db, day, 1, &error), 2);
    EXPECT_EQ(stockOf(1, 200), "2.0000");
}

TEST_F(InventoryTest, TwoWorkstationsUpdatingAtOnceApplyTheCountOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date day(2026, 12, 1);
    addInventory(day, 1);
    addCount(day, 1, 100, "7");
    setStock(1, 100, "10");
    auto a = vuk::test::openAgain(url);
    auto b = vuk::test::openAgain(url);
    int ra = 0, rb = 0;
    QString ea, eb;
    std::thread ta([&] { ra = applyInventory(*a, day, 1, &ea); });
    std::thread tb([&] { rb = applyInventory(*b, day, 1, &eb); });
    ta.join();
    tb.join();
    EXPECT_EQ((ra == 1) + (rb == 1), 1) << ea.toStdString() << " / " << eb.toStdString();
    EXPECT_EQ(stockOf(1, 100), "7.0000");
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV"), 1);
}

TEST_F(InventoryTest, TheQuickEntryAddsToTheCountedLine) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date day(2026, 12, 1);
    addInventory(day, 1);
    QString error;
    ASSERT_TRUE(addCounted(*db, day, 1, Num(100), n("2.5", 4), &error));
    ASSERT_TRUE(addCounted(*db, day, 1, Num(100), n("1", 4), &error));
    EXPECT_EQ(value("SELECT InvLCant FROM INVELI WHERE Cod_prod = 100", {}, 4), "3.5000");
    exec("UPDATE INVEFI SET InvFMov = 5");
    EXPECT_FALSE(addCounted(*db, day, 1, Num(100), n("1", 4), &error));
    EXPECT_EQ(error, "El inventario ya actualizó el stock");
    EXPECT_EQ(value("SELECT InvLCant FROM INVELI WHERE Cod_prod = 100", {}, 4), "3.5000");
}

// ---------------------------------------------------------------- report and labels

TEST_F(InventoryTest, TheReportAndTheLabelsListTheCountedProducts) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date day(2026, 12, 1);
    addInventory(day, 1);
    for (int p = 1; p <= 41; ++p) {
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)",
             {1000 + p, Text(40, QString("ITEM %1").arg(p))});
        addCount(day, 1, 1000 + p, "1");
    }
    QStringList texts;
    setPreviewHook([&texts](Preview& p) {
        for (const QStringList& page : p.report().pageTexts(200)) texts += page;
    });
    call("rinvfis", {Value(day), 1, "", "", "SCR"});
    setPreviewHook({});
    EXPECT_TRUE(texts.join('\n').contains("ITEM 41"));
    std::vector<docform::Page> pages;
    docform::setPreviewHook([&pages](const docform::Form& f) { pages = docform::layout(f); });
    call("weifa4x10", {Value(day), 1});
    docform::setPreviewHook({});
    // 41 labels: a full sheet of 4 x 10 and one on the next.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].texts().join(QChar(10)).contains("ITEM 40"));
    EXPECT_FALSE(pages[0].texts().join(QChar(10)).contains("ITEM 41"));
    EXPECT_TRUE(pages[1].texts().join(QChar(10)).contains("ITEM 41"));
    EXPECT_TRUE(svc.errors.empty());
}

// ---------------------------------------------------------------- the record screen

TEST_F(InventoryTest, ANewInventoryIsEnteredWithItsCountedProducts) {
    VUK_SKIP_WITHOUT_ENGINE();
    Value fch{Date()}, depot{0};
    host.script("tinvfis", [](Driver& d) {
        d.type("InvFFch", "01/12/2026").tab();
        d.type("Cod_deposi", "1").tab();
        d.record().confirm();
        d.type("Cod_prod", "100").tab();
        d.type("InvLCant", "7").tab();
        d.record().confirm();
        d.type("Cod_prod", "200").tab();
        d.type("InvLCant", "2.5").tab();
        d.record().confirm();
        d.close();
    });
    call("tinvfis", {fch, depot});
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM INVEFI WHERE Cod_deposi = 1"), 1);
    EXPECT_EQ(value("SELECT InvLCant FROM INVELI WHERE Cod_prod = 200", {}, 4), "2.5000");
    EXPECT_EQ(fch.date(), Date(2026, 12, 1));
    EXPECT_EQ(depot.toInt(), 1);
}

TEST_F(InventoryTest, AnAppliedInventoryOpensForDisplayOnly) {
    VUK_SKIP_WITHOUT_ENGINE();
    addInventory(Date(2026, 12, 1), 1, 4);
    QString mode;
    host.script("tinvfis", [&mode](Driver& d) {
        mode = d.screen().mode();
        d.close();
    });
    call("tinvfis", {Value(Date(2026, 12, 1)), 1});
    EXPECT_EQ(mode, "DSP");
}

}  // namespace vuk::stock::test

// The needs manager and the physical inventories where the clerk's hands
// are: the real windows, offscreen, typed into with QTest; what they show
// and what the tables then hold.

#include "tests/support/widgets.h"

#include <QTableView>

#include "framework/output/report.h"
#include "tests/stock/fixture.h"

namespace vuk::stock::test {

using vuk::test::View;

class StockWidgets : public StockTest {
  protected:
    void SetUp() override {
        vuk::test::widgetApp();
        StockTest::SetUp();
    }
    static QTableView* gridOf(const View& v) { return v.window()->findChild<QTableView*>(); }
    // A column of the grid as the window shows it.
    static QStringList shown(const View& v, int column) {
        QStringList out;
        QAbstractItemModel* m = gridOf(v)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, column)).toString().trimmed();
        return out;
    }
    // A letter typed into the option column of a row of the window's grid.
    static void mark(View& v, Driver& d, int row, const char* letter) {
        gridOf(v)->setFocus();
        View::settle();
        d.focusGrid(0);
        d.row(row);
        QTest::keyClicks(gridOf(v), letter);
        View::settle();
    }
    QStringList called(const QStringList& programs) const {
        return vuk::test::callsAmong(programs, vuk::test::argDated);
    }
};

// ---------------------------------------------------------------- the needs manager

TEST_F(StockWidgets, TheSessionsFilteredByATwoDigitYearAndANumber) {
    VUK_SKIP_WITHOUT_ENGINE();
    addSession(5, kToday);
    addSession(3, Date(2026, 12, 28));
    addSession(2, Date(2026, 12, 26));
    addSession(1, Date(1926, 12, 26));
    Driver d = Driver::launch("wtrbadmi");
    View view = View::of(d.ptr());
    EXPECT_EQ(view.text("Fecha"), "27/12/26");
    EXPECT_EQ(shown(view, 0), QStringList({"3", "5"}));
    view.fill("Fecha", "261226");
    EXPECT_EQ(view.text("Fecha"), "26/12/26");
    EXPECT_EQ(d.value("Fecha").date(), Date(2026, 12, 26));
    EXPECT_EQ(shown(view, 0), QStringList({"2", "3", "5"}));
    view.fill("Nro", "3");
    EXPECT_EQ(shown(view, 0), QStringList({"3", "5"}));
    EXPECT_EQ(shown(view, 1), QStringList({"28/12/2026", "27/12/2026"}));
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(StockWidgets, ANewSessionTypedIsNumberedInItsSeries) {
    VUK_SKIP_WITHOUT_ENGINE();
    addSession(7, Date(2026, 1, 1));
    Value nro(0);
    Driver d = Driver::launch("wnewadmi", nro);
    View view = View::of(d.ptr());
    view.click("Coment");
    view.keys("Fin de semana");
    view.key(Qt::Key_Return);
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(value("SELECT RasiComent FROM TRASIE WHERE RasiTip = 'ADMI' AND RasiNro = 8"),
              "Fin de semana");
    auto& st =
        db->prepare("made", "SELECT RasiFch FROM TRASIE WHERE RasiTip = 'ADMI' AND RasiNro = 8");
    ASSERT_EQ(st.fetchFirst(), data::kRow);
    EXPECT_EQ(st.date(0), kToday);
    st.close();
}

TEST_F(StockWidgets, TheSessionsButtonsCallWithTheRowUnderTheCursor) {
    VUK_SKIP_WITHOUT_ENGINE();
    addSession(3, kToday, "LUNES");
    addSession(5, kToday, "MARTES");
    for (const char* p : {"wadmidoc", "radmirep"}) Registry::instance().intercept(p, [](Args&) {});
    Registry::instance().intercept("wadmi", [](Args&) {});
    Driver d = Driver::launch("wtrbadmi");
    View view = View::of(d.ptr());
    gridOf(view)->setFocus();
    View::settle();
    d.row(1);
    struct Press {
        const char* button;
        int answer;  // to the question of Imprimir
        const char* call;
    };
    for (const Press& p : {Press{"Editar", 0, "wadmi(5)"}, Press{"Visualizar", 0, "wadmidoc(5|)"},
                           Press{"Imprimir", kAnswerYes, "radmirep(5|27/12/2026|MARTES|S)"},
                           Press{"Imprimir", kAnswerNo, "radmirep(5|27/12/2026|MARTES|N)"}}) {
        clearLog();
        svc.boxAnswers = {p.answer};
        view.press(QString::fromLatin1(p.button));
        EXPECT_EQ(called({"wadmi", "wadmidoc", "radmirep"}),
                  QStringList{QString::fromLatin1(p.call)})
            << p.button;
    }
    // F6: a new session typed in its own window, listed on coming back.
    host.script("wnewadmi", [](Driver& w) {
        View nv = View::of(w.ptr());
        nv.click("Coment");
        nv.keys("Inventario");
        nv.key(Qt::Key_Return);
    });
    view.activate();
    gridOf(view)->setFocus();
    View::settle();
    view.key(Qt::Key_F6);
    EXPECT_EQ(shown(view, 0), QStringList({"3", "5", "6"}));
    EXPECT_EQ(shown(view, 2).value(2), "Inventario");
}

TEST_F(StockWidgets, TheMarkedProductsBecomeOneTransferOfTheSession) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("UPDATE PRODUC SET ProdStkMed = 10 WHERE Cod_prod = 100");
    exec("UPDATE PRODUC SET ProdStkMed = 8 WHERE Cod_prod = 200");
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 2, 100, 4)");
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 2, 200, 5)");
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 100, 50)");
    struct Case {
        const char* name;
        const char* depot;
        const char* source;
        const char* marks;  // one letter per row, blank: none
        const char* message;
        QStringList moved;  // product quantity of the transfer's lines
    };
    const Case cases[] = {
        {"nothing marked", "2", "1", "  ", "Debe marcar los productos a trasladar", {}},
        {"the same depot",
         "2",
         "2",
         "x ",
         "El depósito origen debe ser otro que el depósito a abastecer",
         {}},
        {"no source",
         "2",
         "0",
         "x ",
         "Debe indicar el depósito a abastecer y el depósito origen",
         {}},
        {"the first marked", "2", "1", "x ", "", {"100 6.0000"}},
        {"both marked", "2", "1", "xX", "", {"100 6.0000", "200 3.0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        exec("DELETE FROM TRALIN");
        exec("DELETE FROM TRASIE");
        Driver d = Driver::launch("wadmi", Value(8));
        {
            View view = View::of(d.ptr());
            EXPECT_EQ(view.text("Sesion"), "8");
            view.fill("Depo", c.depot);
            view.fill("DepoOr", c.source);
            if (QString(c.depot) != c.source) {
                ASSERT_EQ(shown(view, 1), QStringList({"100", "200"}));
                EXPECT_EQ(shown(view, 5), QStringList({"6.0000", "3.0000"}));
            }
            for (int r = 0; r < 2 && r < d.rows(); ++r)
                if (c.marks[r] != ' ') {
                    const char letter[2] = {c.marks[r], 0};
                    mark(view, d, r, letter);
                    EXPECT_EQ(shown(view, 0).value(r), "X") << "shown in capitals";
                }
            view.press("Generar");
            EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
        }
        closeAllScreens();
        QStringList moved;
        auto& st = db->prepare("moved", "SELECT Cod_prod, TraCantid FROM TRALIN ORDER BY TraLin");
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            moved << st.str(0) + " " + st.num(1, 4).toString();
        st.close();
        EXPECT_EQ(moved, c.moved);
        if (!c.moved.isEmpty()) {
            EXPECT_EQ(value("SELECT RasiAfcNro FROM TRASIE WHERE RasiTip = 'TMOV' AND "
                            "RasiAfcTip = 'ADMI' AND RasiStatus = -1"),
                      "8");
        }
    }
}

// ---------------------------------------------------------------- the inventories

TEST_F(StockWidgets, TheInventoriesFilteredAndTheRowsButtonsCallWithTheRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    addInventory(Date(2026, 11, 20), 1);
    addInventory(Date(2026, 12, 1), 1);
    addInventory(Date(2026, 12, 2), 2);
    for (const char* p : {"tinvfis", "wanainvf", "wupdstok", "wprodinv", "weifa4x10"})
        Registry::instance().intercept(p, [](Args&) {});
    Driver d = Driver::launch("wtrainfi");
    View view = View::of(d.ptr());
    EXPECT_EQ(view.text("Fecha"), "27/11/2026");
    view.fill("Fecha", "01122026");
    view.fill("Depo", "2");
    view.key(Qt::Key_F5);
    EXPECT_EQ(shown(view, 1), QStringList({"02/12/2026"}));
    view.fill("Depo", "0");
    view.key(Qt::Key_F5);
    ASSERT_EQ(shown(view, 1), QStringList({"01/12/2026", "02/12/2026"}));
    EXPECT_EQ(shown(view, 3), QStringList({"CENTRAL", "NORTE"}));
    gridOf(view)->setFocus();
    View::settle();
    d.row(1);
    struct Press {
        const char* button;
        const char* call;
    };
    for (const Press& p : {Press{"Actualizar", "wupdstok(02/12/2026|2)"},
                           Press{"Ingreso Rapido", "wprodinv(02/12/2026|2)"},
                           Press{"etiquetas", "weifa4x10(02/12/2026|2)"},
                           Press{"Editar", "tinvfis(02/12/2026|2)"}}) {
        clearLog();
        view.press(QString::fromUtf8(p.button));
        EXPECT_EQ(called({"tinvfis", "wanainvf", "wupdstok", "wprodinv", "weifa4x10"}),
                  QStringList{QString::fromUtf8(p.call)})
            << p.button;
    }
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(StockWidgets, TheRestrictedModeGreysFiveButtons) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wtrainfi", Value(Text(3, u"ING")));
    View view = View::of(d.ptr());
    QStringList greyed;
    for (auto* b : view.window()->findChildren<QToolButton*>())
        if (b->isVisible() && !b->isEnabled()) greyed << b->accessibleName();
    greyed.sort();
    EXPECT_EQ(greyed, QStringList({"Actualizar", "Agregar", QString::fromUtf8("Análisis"),
                                   "Confirmar", "Editar"}));
}

TEST_F(StockWidgets, ANewInventoryIsTypedWithItsCountedProducts) {
    VUK_SKIP_WITHOUT_ENGINE();
    Value fch{Date()}, depot{0};
    host.script("tinvfis", [this](Driver& d) {
        View view = View::of(d.ptr());
        view.fill("InvFFch", "01122026");
        view.fill("Cod_deposi", "1");
        EXPECT_EQ(view.text("Des_deposi").trimmed(), "CENTRAL");
        view.press("Confirmar");
        for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
        struct Line {
            const char* prod;
            const char* qty;
            const char* name;
        };
        for (const Line& l : {Line{"100", "7", "TORNILLO"}, Line{"200", "2.5", "TUERCA"}}) {
            view.fill("Cod_prod", l.prod);
            EXPECT_EQ(view.text("Des_prod").trimmed(), l.name);
            view.fill("InvLCant", l.qty);
            view.press("Confirmar");
        }
        for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
        // A product nobody has is refused where it was typed.
        view.fill("Cod_prod", "999");
        EXPECT_EQ(svc.lastError(), QString::fromUtf8("No existe \"Producto\".."));
        EXPECT_EQ(view.focused(), view.editor("Cod_prod"));
        EXPECT_EQ(view.text("Des_prod").trimmed(), "");
        d.close();
    });
    call("tinvfis", {fch, depot});
    EXPECT_EQ(fch.date(), Date(2026, 12, 1));
    EXPECT_EQ(depot.toInt(), 1);
    closeAllScreens();
    EXPECT_EQ(count("SELECT count(*) FROM INVEFI WHERE Cod_deposi = 1"), 1);
    EXPECT_EQ(value("SELECT InvLCant FROM INVELI WHERE Cod_prod = 100", {}, 4), "7.0000");
    EXPECT_EQ(value("SELECT InvLCant FROM INVELI WHERE Cod_prod = 200", {}, 4), "2.5000");
    EXPECT_EQ(count("SELECT count(*) FROM INVELI"), 2);
}

TEST_F(StockWidgets, TheQuickEntryAddsEachEnterToTheCountedLine) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date day(2026, 12, 1);
    addInventory(day, 1);
    host.script("wprodinv", [this](Driver& d) {
        View view = View::of(d.ptr());
        EXPECT_EQ(view.text("InvFFch"), "01/12/2026");
        EXPECT_EQ(view.text("Cod_deposi"), "1");
        struct Entry {
            const char* prod;
            const char* qty;
            const char* message;
            const char* counted;  // product 100's line afterwards
        };
        for (const Entry& e : {Entry{"100", "2.5", "", "2.5000"}, Entry{"100", "1", "", "3.5000"},
                               Entry{"999", "4", "No existe el producto", "3.5000"}}) {
            SCOPED_TRACE(e.prod);
            svc.errors.clear();
            view.fill("Cod_prod", e.prod);
            view.click("Cant");
            view.retype(e.qty);
            view.key(Qt::Key_Return);
            EXPECT_EQ(svc.lastError(), QString::fromUtf8(e.message));
            EXPECT_EQ(value("SELECT InvLCant FROM INVELI WHERE Cod_prod = 100", {}, 4), e.counted);
            ASSERT_NE(view.focused(), nullptr);
            EXPECT_EQ(view.focused()->objectName(), "Cod_prod") << "the next product";
            if (!*e.message) {
                EXPECT_EQ(view.text("Cod_prod"), "0");
            }
        }
        d.close();
    });
    call("wprodinv", {Value(day), Value(1)});
    EXPECT_EQ(count("SELECT count(*) FROM INVELI"), 1);
}

TEST_F(StockWidgets, TheAnalysisShowsStockCountAndDifferenceFromItsButton) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date day(2026, 12, 1);
    addInventory(day, 1);
    exec("INSERT INTO INVELI (InvFFch, Cod_deposi, Cod_prod, InvLCant) VALUES (?, 1, 100, 7)",
         {day});
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 100, 10)");
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 200, 5)");
    QStringList lines;
    setPreviewHook([&lines](Preview& p) {
        for (const QStringList& page : p.report().pageTexts(200)) lines += page;
    });
    host.script("wanainvf", [](Driver& d) {
        View view = View::of(d.ptr());
        EXPECT_EQ(view.text("InvFFch"), "01/12/2026");
        EXPECT_EQ(view.text("Cod_deposi"), "1");
        view.press("Pantalla");
        d.close();
    });
    call("wanainvf", {Value(day), Value(1)});
    setPreviewHook({});
    EXPECT_TRUE(svc.errors.empty());
    const auto line = [&lines](const char* product) {
        for (const QString& l : lines)
            if (l.contains(QString::fromLatin1(product))) return l.simplified();
        return QString();
    };
    EXPECT_TRUE(line("TORNILLO").endsWith("10.0000 7.0000 -3.0000"))
        << line("TORNILLO").toStdString();
    EXPECT_TRUE(line("TUERCA").endsWith("5.0000 0.0000 -5.0000")) << line("TUERCA").toStdString();
}

}  // namespace vuk::stock::test

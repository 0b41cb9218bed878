// The transfers still waiting for confirmation: what the list holds, the
// option walk with its questions, calls, audit lines and reload, and the
// buttons on the current row.

#include <QTableView>
#include <QTest>

#include "stock/parts.h"
#include "tests/stock/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::stock::test {

namespace {

const QStringList kCalled{"ptafecta", "wrvercab", "wverlitr", "psprint", "pdelrasi", "paudit"};

}  // namespace

class UnconfirmedTest : public vuk::test::Arranged<StockTest> {
  protected:
    void arrange() override {
        for (const QString& p : kCalled) Registry::instance().intercept(p, [](Args&) {});
    }
    static QStringList calls() { return vuk::test::callsAmong(kCalled); }
    static QStringList listed(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r) out << d.cell(r, "RasiTip") + " " + d.cell(r, "RasiNro");
        return out;
    }
    int loads() { return int(Registry::instance().calls("pgetsude").size()); }
};

TEST_F(UnconfirmedTest, TheListHoldsTheUnconfirmedTransfersOfTheThreeTypesOldestFirst) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        Row row;
        bool listed;
    };
    const Case cases[] = {
        {{.tip = "TING", .nro = 1, .fch = Date(2026, 12, 20)}, true},
        {{.tip = "TEGR", .nro = 2, .fch = Date(2026, 11, 2)}, true},
        {{.tip = "TMOV", .nro = 3, .depoOr = 3, .fch = Date(2026, 12, 1), .moneda = 9}, true},
        {{.tip = "TING", .nro = 4, .status = 0}, false},
        {{.tip = "TEGR", .nro = 5, .status = -2}, false},
        {{.tip = "TZZZ", .nro = 6}, false},
        {{.tip = "ADMI", .nro = 7}, false},
    };
    for (const Case& c : cases) add(c.row);
    Driver d = Driver::launch("wtrbtrsc");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(listed(d), QStringList({"TEGR 2", "TMOV 3", "TING 1"}));
    // A missing currency shows a blank symbol; the origin branch of each row
    // travels with it.
    EXPECT_EQ(d.cell(0, "Simbolo_mo"), "$");
    EXPECT_EQ(d.cell(1, "Simbolo_mo"), "");
    EXPECT_EQ(d.cell(1, "SucuOr"), "2");
    EXPECT_EQ(d.cell(2, "SucuOr"), "1");
    EXPECT_EQ(d.cell(1, "RasiStatus"), "-1");
    EXPECT_EQ(loads(), 3);
    // The header hides the codes; no button is hidden, two are disabled.
    EXPECT_FALSE(d.screen().field("Ucod")->visible);
    EXPECT_FALSE(d.screen().field("Scod")->visible);
    EXPECT_FALSE(d.screen().button("Agregar")->enabled);
    EXPECT_FALSE(d.screen().button("Elegir")->enabled);
    EXPECT_TRUE(d.screen().button(QString::fromUtf8("Ver Líneas"))->shown);
}

TEST_F(UnconfirmedTest, NothingUnconfirmedSaysSoAndTheButtonsAskForARow) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1, .status = 0});
    Driver d = Driver::launch("wtrbtrsc");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(svc.statusLine(), QString::fromUtf8(ui::kNoRows));
    clearLog();
    for (const char* b : {"Eliminar", "Editar", "Visualizar", "Imprimir", "Ver Líneas"})
        d.click(QString::fromUtf8(b));
    EXPECT_EQ(svc.errors, std::vector<QString>(5, "Debe seleccionar un Comprobante"));
    EXPECT_TRUE(calls().isEmpty());
    // ENTER does nothing on an empty grid.
    d.enter();
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(UnconfirmedTest, TheWalkAsksForEachDeletionInGridOrderAndAuditsEach) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1, .fch = Date(2026, 12, 1)});
    add({.tip = "TEGR", .nro = 2, .fch = Date(2026, 12, 2)});
    Driver d = Driver::launch("wtrbtrsc");
    ASSERT_TRUE(d.open());
    clearLog();
    svc.boxAnswers = {kAnswerYes, kAnswerYes};
    d.option(0, '6').option(1, '6').enter();
    ASSERT_EQ(svc.boxes.size(), 2u);
    EXPECT_EQ(svc.boxes[0].text, "Realmente Desea Eliminar este Trasiego?");
    EXPECT_EQ(svc.boxes[0].title, "VUK Stock");
    EXPECT_EQ(svc.boxes[0].style, 276);
    EXPECT_EQ(calls(),
              QStringList({"pdelrasi(TING|1)", "paudit(7|Elimina: TING        1 no Confirmado)",
                           "pdelrasi(TEGR|2)", "paudit(7|Elimina: TEGR        2 no Confirmado)"}));
    EXPECT_EQ(QString("Elimina: TING        1 no Confirmado").size(), 36);
}

TEST_F(UnconfirmedTest, TheBranchRuleJudgesEachMovementByItsOwnOriginBranch) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        int session;
        QStringList called;
        int refusals;
    };
    const Case cases[] = {
        // Depot 1 is of branch 1, depot 3 of branch 2.
        {1,
         {"pdelrasi(TMOV|1)", "paudit(7|Elimina: TMOV        1 no Confirmado)", "pdelrasi(TING|3)",
          "paudit(7|Elimina: TING        3 no Confirmado)"},
         1},
        {2,
         {"pdelrasi(TMOV|2)", "paudit(7|Elimina: TMOV        2 no Confirmado)", "pdelrasi(TING|3)",
          "paudit(7|Elimina: TING        3 no Confirmado)"},
         1},
        {0, {"pdelrasi(TING|3)", "paudit(7|Elimina: TING        3 no Confirmado)"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        closeAllScreens();
        exec("DELETE FROM TRASIE");
        add({.tip = "TMOV", .nro = 1, .depoOr = 1, .fch = Date(2026, 12, 1)});
        add({.tip = "TMOV", .nro = 2, .depoOr = 3, .fch = Date(2026, 12, 2)});
        add({.tip = "TING", .nro = 3, .depoOr = 3, .fch = Date(2026, 12, 3)});
        branch = c.session;
        Driver d = Driver::launch("wtrbtrsc");
        ASSERT_TRUE(d.open());  // branch 0 opens as any other
        clearLog();
        svc.boxAnswers = {kAnswerYes, kAnswerYes, kAnswerYes};
        d.option(0, '6').option(1, '6').option(2, '6').enter();
        EXPECT_EQ(calls(), c.called);
        EXPECT_EQ(svc.errors,
                  std::vector<QString>(size_t(c.refusals),
                                       "No se Puede Eliminar un Trasiego de Movimiento de otra "
                                       "Sucursal"));
    }
}

TEST_F(UnconfirmedTest, TheWalkReloadsByTheCodeItSetLast) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        QChar first, second;
        bool fromTop;  // code 1, else 2
    };
    const Case cases[] = {{'6', '1', false}, {'1', '6', true}};
    for (const Case& c : cases) {
        closeAllScreens();
        exec("DELETE FROM TRASIE");
        for (int i = 1; i <= 3; ++i) add({.tip = "TING", .nro = i, .fch = Date(2026, 12, i)});
        // The deletion really happens, so the reload shows it.
        Registry::instance().intercept("pdelrasi", [this](Args& a) {
            exec("DELETE FROM TRASIE WHERE RasiTip = ? AND RasiNro = ?", {a[0], a[1]});
        });
        Driver d = Driver::launch("wtrbtrsc");
        ASSERT_TRUE(d.open());
        d.row(2);
        svc.boxAnswers = {kAnswerYes};
        d.option(0, c.first).option(1, c.second);
        d.row(2).enter();
        EXPECT_EQ(d.rows(), 2);
        EXPECT_EQ(d.cursor(), c.fromTop ? 0 : 1) << c.first.toLatin1();
        Registry::instance().intercept("pdelrasi", [](Args&) {});
    }
}

TEST_F(UnconfirmedTest, UnknownCodesAreClearedSilentlyAndTheOthersCallTheirPrograms) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1, .fch = Date(2026, 12, 1)});
    Registry::instance().intercept("psprint", [](Args& a) { a[3] = Value(4); });
    Driver d = Driver::launch("wtrbtrsc");
    ASSERT_TRUE(d.open());
    clearLog();
    const int before = loads();
    for (QChar c : {QChar('4'), QChar('X'), QChar('2'), QChar('3'), QChar('5')})
        d.option(0, c).enter();
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(calls(),
              QStringList({"wrvercab(TING|1)", "wverlitr(TING|1)", "psprint(TING|1|5|-1)"}));
    EXPECT_EQ(d.cell(0, "Op"), "");
    // No row edited or deleted: no reload.
    EXPECT_EQ(loads(), before);
    clearLog();
    d.option(0, '1').enter();
    EXPECT_EQ(calls(), QStringList({"ptafecta(TING|1|E|7|MARIA|)"}));
    EXPECT_EQ(loads(), 1);
}

TEST_F(UnconfirmedTest, ADeletionRefusedByTheWriterWritesNoAuditLine) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    Registry::instance().clearIntercepts();
    interceptSession();
    Driver d = Driver::launch("wtrbtrsc");
    ASSERT_TRUE(d.open());
    // Confirmed at another workstation after this load.
    auto other = vuk::test::openAgain(url);
    QString error;
    addLine("TING", 1, 1, 100, "1", "1");
    ASSERT_TRUE(confirm(*other, "TING", 1, &error));
    clearLog();
    svc.boxAnswers = {kAnswerYes, kAnswerYes};
    d.option(0, '6').enter();
    EXPECT_EQ(count("SELECT count(*) FROM TRASIE"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM AUDITO"), 0);
    EXPECT_EQ(svc.errors.size(), 1u);
    // The same through Eliminar.
    d.row(0).click("Eliminar");
    EXPECT_EQ(count("SELECT count(*) FROM AUDITO"), 0);
    // An unconfirmed one is deleted and audited by the real programs.
    add({.tip = "TEGR", .nro = 8});
    d.key(Key::F5);
    ASSERT_EQ(d.rows(), 1);  // the confirmed one is gone
    svc.boxAnswers = {kAnswerYes};
    d.row(0).click("Eliminar");
    EXPECT_EQ(count("SELECT count(*) FROM TRASIE WHERE RasiTip = 'TEGR'"), 0);
    EXPECT_EQ(value("SELECT AudiTexto FROM AUDITO"), "Elimina: TEGR        8 no Confirmado");
}

TEST_F(UnconfirmedTest, TheRowLimitIsShownOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    db->begin();
    for (int i = 1; i <= ui::kRowLimit + 1; ++i)
        exec(
            "INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiHora, RasiMoneda, RasiDepoOr, "
            "RasiDepoDe, RasiStatus, RasiAfcTip, RasiAfcNro, RasiNAsie, CarpTipo, CarpNro, "
            "RasiComent) VALUES ('TING', ?, ?, '10:30', 1, 1, 2, -1, '', 0, 0, '', 0, '')",
            {i, kToday});
    db->commit();
    Driver d = Driver::launch("wtrbtrsc");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.rows(), ui::kRowLimit);
    EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(ui::kRowLimitMessage)});
}

TEST_F(UnconfirmedTest, TheOptionTypedIntoTheWindowsGridRunsOnItsRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    add({.tip = "TEGR", .nro = 2, .fch = Date(2026, 11, 2)});
    add({.tip = "TING", .nro = 1, .fch = Date(2026, 12, 1)});
    Driver d = Driver::launch("wtrbtrsc");
    ASSERT_TRUE(d.open());
    vuk::test::View v = vuk::test::View::of(d.ptr());
    auto* grid = v.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 1)).toString().trimmed(), "TING");
    grid->setFocus();
    d.row(1);
    clearLog();
    QTest::keyClick(grid, Qt::Key_2, Qt::NoModifier);
    EXPECT_EQ(d.cell(1, "Op"), "2");
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 0)).toString(), "2");
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(calls(), QStringList({"wrvercab(TING|1)"}));
    EXPECT_EQ(d.cell(1, "Op"), "");
}

}  // namespace vuk::stock::test

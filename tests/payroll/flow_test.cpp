// A payroll run from the main menu, as the clerk goes: the console lists the
// runs, a run is entered, two employees' amounts, their net amounts
// previewed, the run locked and then refused; the items and the works from
// their own menu options. Only the option menus' choices are scripted.

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/output/report.h"
#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {
namespace {

const QString kLock = "El bloqueo no permite la operación";

class FlowTest : public PayrollTest {
  protected:
    void fill() override {
        Registry::instance().clearIntercepts();  // the audit lines are written
        Session s = session();
        s.user = 1;
        Context::instance().setSession(s);
        addPerson(1, "PEREZ");
        addPerson(2, "GOMEZ");
        addItem(10, "SUELDO", "HAB");
        addItem(20, "APORTE", "DES", "A");
        addRun("ME", Date(2026, 11, 30));
    }
    static QStringList runs(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "Liq_tipo") + " " + d.cell(r, "Fech_liq");
        return out;
    }
    QStringList auditLines(const char* like) {
        QStringList out;
        auto& st = db->prepare("flow_audits",
                               "SELECT AudiTexto FROM AUDITO WHERE AudiTexto LIKE ? ORDER BY "
                               "AudiTexto");
        st.bind(0, Value(Text::of(QString::fromLatin1(like))));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) out << st.str(0);
        st.close();
        return out;
    }
    // One movement typed into its dialog from the list of the run's movements.
    void scriptMovements(const std::vector<std::pair<const char*, const char*>>& typed) {
        auto next = std::make_shared<size_t>(0);
        host.script("tliqmov", [typed, next](Driver& m) {
            const auto& [per, amount] = typed[(*next)++];
            m.type("Cod_per", per).tab();
            m.type("Cod_hade", *next % 2 ? "10" : "20").tab();
            m.type("LiqMovCan", "1").tab();
            m.type("LiqMovImp", amount).tab();
            if (m.open()) m.close();
        });
    }
};

TEST_F(FlowTest, ARunEnteredPaidPreviewedLockedAndThenRefused) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList offered;
    for (const app::Menu& m : app::menuTree(*db, 1))
        if (m.code == 1400)
            for (const app::MenuOption& o : m.options) offered << o.program;
    for (const char* p : {"wtraliq", "wtrahyd", "wtraobr", "tperson"})
        EXPECT_TRUE(offered.contains(p)) << p;

    ASSERT_EQ(app::startProgram(*db, 1, "wtraliq"), app::StartResult::Started);
    Driver d = Driver::of("wtraliq");
    EXPECT_EQ(d.rows(), 0);
    d.key(Key::F5);
    EXPECT_EQ(runs(d), QStringList{"ME 30/11/2026"});

    // F6: a new run "LI " of today, which then heads the grid.
    host.script("tlitife", [](Driver& r) {
        r.type("Liq_tipo", "li").tab();
        r.type("Fech_liq", "27/12/2026").tab();
        r.type("FechaPago", "31/12/2026").tab();
        r.type("LiqDetalle", "licencias de diciembre").tab();
        r.enter();
        if (r.open()) r.close();
    });
    d.key(Key::F6);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_FALSE(runs(d).isEmpty());
    EXPECT_EQ(runs(d).first(), "LI 27/12/2026");
    d.row(0);

    // F3, option 4: the amounts of two employees, 1,234.56 less 234.57 and
    // 0.10 less 0.20.
    scriptMovements({{"1", "1234.56"}, {"1", "234.57"}, {"2", "0.10"}, {"2", "0.20"}});
    host.script("wmovxfu", [](Driver& m) {
        for (int i = 0; i < 4; ++i) m.key(Key::F6);
        EXPECT_EQ(column(m, "Cod_per"), QStringList({"1", "1", "2", "2"}));
        m.close();
    });
    menuAnswers("wolimenu", {4, 0});
    d.key(Key::F3);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(count("LIQMOV", "Liq_tipo = 'LI'"), 4);

    // F12, report 17 on the screen: each employee's net and the total.
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = Value(Text(3, u"SCR")); });
    QString preview;
    setPreviewHook([&](Preview& p) {
        const auto pages = p.report().pageTexts(60);
        if (!pages.empty()) preview = pages.front().join('\n');
    });
    menuAnswers("wrlimenu", {17, 0});
    d.key(Key::F12);
    for (const char* line : {"PEREZ ANA", "999.99", "GOMEZ ANA", "-0.10", "999.89"})
        EXPECT_TRUE(preview.contains(QString::fromLatin1(line))) << line << "\n"
                                                                 << preview.toStdString();

    // Option 30 locks the run on today; leaving the menu reloads.
    host.script("tlitifebloqueo", [](Driver& b) {
        b.type("LiTiFeBloq", "27/12/2026").tab();
        b.enter();
        if (b.open()) b.close();
    });
    menuAnswers("wolimenu", {30, 0});
    d.key(Key::F3);
    EXPECT_EQ(scalar("SELECT LiTiFeBloq FROM LITIFE WHERE Liq_tipo = 'LI'").left(10), "2026-12-27");
    d.type("Estado", "N").tab();
    EXPECT_FALSE(runs(d).contains("LI 27/12/2026")) << runs(d).join(", ").toStdString();
    d.type("Estado", "S").tab();
    ASSERT_EQ(runs(d), QStringList{"LI 27/12/2026"});
    d.row(0);
    for (int option : {4, 8}) {
        clearLog();
        menuAnswers("wolimenu", {option, 0});
        d.key(Key::F3);
        EXPECT_EQ(errors(), QStringList{kLock}) << option;
    }
    EXPECT_EQ(count("LIQMOV", "Liq_tipo = 'LI'"), 4);
    EXPECT_EQ(auditLines("Reporte Liqu.%"), QStringList({"Reporte Liqu. LI 27/12/2026 Op. 0",
                                                         "Reporte Liqu. LI 27/12/2026 Op. 17"}));
    d.close();
}

TEST_F(FlowTest, TheItemsAndTheWorksFromTheirMenuOptions) {
    VUK_SKIP_WITHOUT_ENGINE();
    addItem(30, "APORTE FRL", "DES", "A", 901);
    ASSERT_EQ(app::startProgram(*db, 1, "wtrahyd"), app::StartResult::Started);
    Driver items = Driver::of("wtrahyd");
    EXPECT_EQ(column(items, "Cod_hade"), QStringList({"10", "20", "30"}));
    host.script("thabyde", [](Driver& r) {
        r.tab();
        r.type("Des_hade", "horas extra").tab();
        r.type("Tmo_hade", "HAB").tab();
        r.key(Key::AltC);
        if (r.open()) r.close();
    });
    items.key(Key::F6);
    EXPECT_TRUE(column(items, "Cod_hade").contains("31"))
        << column(items, "Cod_hade").join(", ").toStdString() << errors().join('\n').toStdString();
    clearLog();
    const int row = int(column(items, "Cod_hade").indexOf("30"));
    ASSERT_GE(row, 0);
    items.option(row, '2').enter();
    EXPECT_EQ(errors(), QStringList{"Verificar Opción (F)ijo, (V)ariable o (A)porte"});
    items.close();

    ASSERT_EQ(app::startProgram(*db, 1, "wtraobr"), app::StartResult::Started);
    Driver works = Driver::of("wtraobr");
    host.script("tobras", [](Driver& r) {
        r.type("ObrNomIn", "nueva obra").tab();
        r.type("ObrEstado", "a").tab();
        r.key(Key::AltC);
        if (r.open()) r.close();
    });
    works.key(Key::F6);
    ASSERT_EQ(column(works, "ObrNomIn"), QStringList{"NUEVA OBRA"});
    const QString code = column(works, "ObrCod").value(0);
    // The hours entry opens on no work: the clerk types it.
    host.script("whotrxdi", [code](Driver& h) {
        h.type("ObrCod", code);
        h.type("ObrHorFch", "20/12/2026");
        h.type("Cod_per", "1").type("ObrHoras", "8");
        h.click("Confirmar");
        h.close();
    });
    clearLog();
    works.row(0).key(Key::F4);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    const QStringList report =
        csv("rcohoob", {Value(code.toInt()), Value(code.toInt()), Value(Date(2026, 12, 1)),
                        Value(Date(2026, 12, 31))});
    EXPECT_TRUE(report.contains("1;PEREZ;ANA;8,00")) << report.join("\n").toStdString();
    works.close();
}

}  // namespace
}  // namespace vuk::payroll::test

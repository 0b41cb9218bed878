// 'OPERACIONES' and 'REPORTES LIQUIDACIóN' of the payroll-run console: each
// option under the run, lock and type guards, with its calls, audit lines and
// the one reload when the menu is left.

#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {
namespace {

const QString kNoRun = "Debe Seleccionar Liquidación";
const QString kLock = "El bloqueo no permite la operación";

const char* const kOperationPrograms[] = {
    "tlicenc",  "wgemofi",  "pintapeg",    "pinaplir", "pintapli", "wintremu",      "wmovxfu",
    "wmovxhd",  "wliqui",   "wrascon",     "welimliq", "wexpliq",  "wbcomat",       "winthrl",
    "winomret", "wgnomret", "wpedtickets", "wcsbrou",  "wlbcomat", "tlitifebloqueo"};
const char* const kReportPrograms[] = {"wlmovxfu", "wlmovxhd", "wrecibos", "wpplaliq", "wcambio",
                                       "wprhyd",   "wrdenoap", "wprelss",  "wpplamoi", "wlxcodhd",
                                       "wplaliq",  "wrhyd",    "wrelss",   "whistfun", "wacumagu",
                                       "wacumhe",  "pemiliqc", "wcrdirpf", "wmedio",   "wexpxls"};

class OperationsTest : public PayrollTest {
  protected:
    void fill() override {
        QStringList all;
        for (const char* p : kOperationPrograms) all << p;
        for (const char* p : kReportPrograms) all << p;
        silence(all);
        Registry::instance().intercept("pgethodd", [this](Args& a) { a[1] = Value(rounding); });
    }
    // The console on one run of that type and lock, or on none.
    Driver console(const QString& type, const Date& lock, bool selected = true) {
        exec("DELETE FROM LITIFE");
        if (selected) addRun(type, kRun, lock);
        Driver d = Driver::launch("wtraliq");
        d.type("Estado", "T").tab();
        EXPECT_EQ(d.rows(), selected ? 1 : 0);
        clearLog();
        return d;
    }
    // What the option did after the menu: the calls but the menu's, then
    // "error: " lines and "audit: " lines in that order.
    static QStringList without(const char* menu, const QStringList& calls) {
        QStringList out;
        for (const QString& c : calls)
            if (!c.startsWith(QString::fromLatin1(menu))) out << c;
        return out;
    }
    int rounding = 0;
};

TEST_F(OperationsTest, EachOptionUnderItsGuards) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date none;
    const Date after = kToday.addDays(1), same = kToday, before = kToday.addDays(-1);
    struct Case {
        int option;
        const char* type;  // nullptr: no run selected
        Date lock;
        QStringList calls;
        QString error;
        QStringList audit;
    };
    const QString run = "|30/11/2026";
    const Case cases[] = {
        {1, "LI", none, {"tlicenc(LI" + run + ")"}, {}, {}},
        {1, "EG", after, {"tlicenc(EG" + run + ")"}, {}, {}},
        {1, "RLI", none, {}, "Ingreso Días solo Licencias o Egresos", {}},
        {1, "REG", none, {}, "Ingreso Días solo Licencias o Egresos", {}},
        {1, "ME", same, {}, kLock, {}},  // the lock comes before the type
        {1, "LI", before, {}, kLock, {}},
        {2, "EG", none, {"wgemofi(EG" + run + "|1|7)"}, {}, {}},
        {2, "REG", none, {"wgemofi(REG" + run + "|0|7)"}, {}, {}},
        {2, "LI", same, {}, kLock, {}},
        {4, "ME", none, {"wmovxfu(ME" + run + "|7)"}, {}, {}},
        {4, "ME", after, {"wmovxfu(ME" + run + "|7)"}, {}, {}},
        {4, "ME", same, {}, kLock, {}},
        {5, "ME", none, {"wmovxhd(ME" + run + "|7)"}, {}, {}},
        {6, "ME", before, {}, kLock, {}},
        {6, "ME", none, {"wliqui(ME" + run + "|7)"}, {}, {}},
        {7, "ME", none, {"wrascon(ME" + run + "|7)"}, {}, {}},
        {8, "ME", none, {"welimliq(ME" + run + "|7)"}, {}, {}},
        {8, "ME", same, {}, kLock, {}},
        {9, "ME", same, {"wexpliq(ME" + run + ")"}, {}, {"Exportar Liq. ME 30/11/2026"}},
        {9, nullptr, none, {"wexpliq(|)"}, {}, {"Exportar Liq."}},
        {10, "ME", same, {"wbcomat(ME" + run + "|7)"}, {}, {}},
        {11, "QU", same, {"winthrl(QU" + run + ")"}, {}, {"Integra H.R.  QU 30/11/2026"}},
        {11, "LI", none, {}, "Esta Liquidación no Requiere Horas", {}},
        {12, "ME", same, {}, kLock, {}},
        {12, "ME", after, {"winomret(ME" + run + ")"}, {}, {}},
        {13, "ME", same, {"wgnomret(ME" + run + ")"}, {}, {}},
        {14, "ME", same, {"wpedtickets(ME" + run + ")"}, {}, {}},
        {15, nullptr, none, {"wcsbrou()"}, {}, {}},
        {15, "ME", same, {"wcsbrou()"}, {}, {}},
        {16, "LI", same, {"wlbcomat(LI" + run + "|7)"}, {}, {}},
        {16, "RLI", none, {}, "Solo se aceptan liquidaciones de licencias", {}},
        {30, "ME", same, {"tlitifebloqueo(ME" + run + "||7)"}, {}, {}},
        {17, "ME", none, {}, {}, {}},
        {29, "ME", none, {}, {}, {}},
        {31, "ME", none, {}, {}, {}},
        {4, nullptr, none, {}, kNoRun, {}},
        {30, nullptr, none, {}, kNoRun, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("option %1 on %2 locked %3")
                         .arg(c.option)
                         .arg(c.type ? c.type : "none")
                         .arg(c.lock.isEmpty() ? QString("never") : c.lock.toIso())
                         .toStdString());
        Driver d = console(c.type ? c.type : "", c.lock, c.type != nullptr);
        menuAnswers("wolimenu", {c.option});
        d.key(Key::F3);
        const QStringList all = calls();
        ASSERT_FALSE(all.isEmpty());
        EXPECT_EQ(all.first(), "wolimenu(1500|99|7|maria)");
        EXPECT_EQ(all.last(), QString("wolimenu(1500|%1|7|maria)").arg(c.option));
        EXPECT_EQ(without("wolimenu", all), c.calls);
        QStringList expected;
        if (!c.error.isEmpty()) expected << c.error;
        if (!c.type) expected << kNoRun;  // leaving the menu with no run
        EXPECT_EQ(errors(), expected);
        EXPECT_EQ(audits, c.audit);
        d.close();
    }
}

TEST_F(OperationsTest, OptionThreeByRunTypeAndRoundingCode) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* type;
        int rounding;
        QStringList calls;
        QStringList audit;
    };
    const Case cases[] = {
        {"EG", 5, {"pintapeg(EG|30/11/2026)"}, {"Int.Ade. EG 30/11/2026"}},
        {"REG", 0, {"pintapeg(REG|30/11/2026)"}, {"Int.Ade. REG 30/11/2026"}},
        {"RLI", 0, {"pgethodd(14|0)", "pintapli(RLI|30/11/2026|0)"}, {"Int.Ade. RLI 30/11/2026"}},
        {"RLI",
         5,
         {"pgethodd(14|0)", "pinaplir(RLI|30/11/2026|5)", "pintapli(RLI|30/11/2026|5)"},
         {"Int.Ade.Redondeo RLI 30/11/2026", "Int.Ade. RLI 30/11/2026"}},
        {"LI",
         5,
         {"pgethodd(14|0)", "pinaplir(LI|30/11/2026|5)", "pintapli(LI|30/11/2026|5)"},
         {"Int.Ade.Redondeo LI 30/11/2026", "Int.Ade. LI 30/11/2026"}},
        {"ME", 5, {"pgethodd(14|0)", "wintremu(ME|30/11/2026|7|5)"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.type).arg(c.rounding).toStdString());
        rounding = c.rounding;
        Driver d = console(c.type, Date());
        menuAnswers("wolimenu", {3});
        d.key(Key::F3);
        EXPECT_EQ(without("wolimenu", calls()), c.calls);
        EXPECT_EQ(audits, c.audit);
        d.close();
    }
}

TEST_F(OperationsTest, OneReloadWhenTheMenuIsLeftAndTheLockDateSlot) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The lock slot comes back from the first 30 and goes to the second.
    std::vector<QString> handed;
    Registry::instance().intercept("tlitifebloqueo", [&](Args& a) {
        handed.push_back(a[2].str());
        a[2] = Value(Date(2027, 1, 15));
    });
    struct Case {
        std::vector<int> options;
        int rows;    // after the menu, a run added meanwhile
        int cursor;  // the row current again
    };
    const Case cases[] = {
        {{8, 30}, 3, 1},  // the later asks for the current row kept
        {{30, 8}, 3, 0},  // from the first row
        {{4, 5}, 2, 1},   // neither: no reload
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0]);
        exec("DELETE FROM LITIFE");
        addRun("ME", kRun);
        addRun("ME", kRun.addDays(1));
        Driver d = Driver::launch("wtraliq");
        d.key(Key::F5);
        d.row(1);
        clearLog();
        addRun("ME", kRun.addDays(-1));
        menuAnswers("wolimenu", c.options);
        d.key(Key::F3);
        EXPECT_EQ(d.rows(), c.rows);
        EXPECT_EQ(d.cursor(), c.cursor);
        // After option 8 the next still names the same run.
        EXPECT_TRUE(
            without("wolimenu", calls()).last().section('(', 1).startsWith("ME|01/12/2026|"))
            << calls().join(" ").toStdString();
        d.close();
    }
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0], "");
    EXPECT_EQ(handed[1], "");  // each console starts with an empty slot
    // Twice in one console: the second is handed what the first returned.
    handed.clear();
    Driver d = console("ME", Date());
    menuAnswers("wolimenu", {30, 30});
    d.key(Key::F3);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1], "15/01/2027");
}

TEST_F(OperationsTest, EachReportWithItsAuditLineAndNoReload) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = Value(Text(3, u"PRN")); });
    struct Case {
        int option;
        bool selected;
        QStringList calls;
    };
    const QString run = "ME|30/11/2026";
    const Case cases[] = {
        {1, true, {"wlmovxfu(" + run + ")"}},
        {2, true, {"wlmovxhd(" + run + ")"}},
        {3, true, {"wrecibos(" + run + "|05/12/2026)"}},
        {4, true, {"wpplaliq(" + run + ")"}},
        {5, true, {"wcambio(" + run + ")"}},
        {6, true, {"wprhyd(" + run + ")"}},
        {7, true, {"wrdenoap(" + run + ")"}},
        {8, true, {"wprelss(" + run + ")"}},
        {9, true, {"wpplamoi(" + run + ")"}},
        {10, true, {"wlxcodhd(" + run + ")"}},
        {11, true, {"wplaliq()"}},
        {12, false, {"wrhyd()"}},
        {13, false, {"wrelss()"}},
        {14, false, {"whistfun()"}},
        {15, false, {"wacumagu()"}},
        {16, false, {"wacumhe()"}},
        {18, false, {"wcrdirpf()"}},
        {17, true, {"wmedio(Importes Líquidos a Cobrar|S|)", "pemiliqc(" + run + "|||PRN)"}},
        {19, true, {}},
        {19, false, {}},
        {1, false, {}},
        {10, false, {}},
        {17, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("report %1 %2").arg(c.option).arg(c.selected).toStdString());
        exec("DELETE FROM LITIFE");
        if (c.selected) addRun("ME", kRun, Date(), "", Date(2026, 12, 5));
        Driver d = Driver::launch("wtraliq");
        d.key(Key::F5);
        clearLog();
        addRun("ZZ", kRun);  // no reload would show it
        menuAnswers("wrlimenu", {c.option});
        d.key(Key::F12);
        EXPECT_EQ(without("wrlimenu", calls()), c.calls);
        const bool guarded = c.option <= 10 || c.option == 17;
        const QString key = c.selected ? "ME 30/11/2026" : " ";
        QStringList audit;
        if (c.selected || !guarded)
            audit << "Reporte Liqu. " + key + " Op. " + QString::number(c.option);
        if (c.selected) audit << "Reporte Liqu. " + key + " Op. 0";
        EXPECT_EQ(audits, audit);
        QStringList expected;
        if (!c.selected && guarded) expected << kNoRun;
        if (!c.selected) expected << kNoRun;
        EXPECT_EQ(errors(), expected);
        EXPECT_EQ(d.rows(), c.selected ? 1 : 0);
        d.close();
    }
}

TEST_F(OperationsTest, NetAmountsToEachDestinationAndTheKeptFileName) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::deque<QString> dests;
    Registry::instance().intercept("wmedio", [&](Args& a) {
        a[2] = Value(Text(3, dests.front()));
        dests.pop_front();
    });
    std::deque<std::pair<QString, QString>> files;
    QStringList offered;
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        offered << a[0].str() + "/" + a[1].str();
        a[0] = Value(Text(40, files.front().first));
        a[1] = Value(Text(3, files.front().second));
        files.pop_front();
    });
    Driver d = console("ME", Date());
    dests = {"", "SCR", "MSE", "XLS", "XLS", "XLS"};
    files = {{"", ""}, {"NETOS.CSV", "CSV"}, {"", ""}};
    menuAnswers("wrlimenu", {17, 17, 17, 17, 17, 17});
    d.key(Key::F12);
    QStringList emitted;
    for (const QString& c : calls())
        if (c.startsWith("pemiliqc")) emitted << c;
    EXPECT_EQ(emitted,
              QStringList({"pemiliqc(ME|30/11/2026|||SCR)", "pemiliqc(ME|30/11/2026||MSE|FIL)",
                           "pemiliqc(ME|30/11/2026|NETOS.CSV|CSV|FIL)"}));
    EXPECT_EQ(offered, QStringList({"/", "/", "NETOS.CSV/CSV"}));
    EXPECT_EQ(errors(), QStringList{"Debe Seleccionar Medio de Emisión"});
    EXPECT_EQ(audits.size(), 7);
}

}  // namespace
}  // namespace vuk::payroll::test

// The cash-entry editor: lines checked and written with the header's totals
// in the same transaction, a locked day display-only, and the programs that
// open it refusing a number that names no cash entry.

#include "framework/frames/record.h"
#include "tests/cash/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::cashtest {
namespace {

class EditorTest : public vuk::test::Arranged<CashTest> {
  protected:
    void arrange() override {
        entry(1, kToday, 1, kAna.code, 2, "Caja de Ana");
        entry(2, Date(2026, 12, 19), 1, kAna.code);  // before the lock date
        entry(3, kToday, 1, kAna.code, 3);           // a sales entry
        line(2, 1, "1111.01", "5.00", "0.00");
        line(3, 1, "1121.00", "12.20", "0.00");
    }
    // The group's name shown beside the account, as the line is entered.
    QString group;
    void enterLine(Driver& d, const char* lin, const char* account, const char* debit,
                   const char* credit, const char* memo = "") {
        d.type("LAsiLin", QString::fromLatin1(lin)).tab();
        d.type("Cod_imputa", QString::fromLatin1(account)).tab();
        group = d.text("Nom_rubro");
        d.type("LAsiDebe", QString::fromLatin1(debit)).tab();
        d.type("LAsiHaber", QString::fromLatin1(credit)).tab();
        d.type("LAsiConcep", QString::fromUtf8(memo)).tab();
        d.record().confirm();
    }
    QStringList lines(int entry) {
        auto& st = db->prepare("t.lines",
                               "SELECT LAsiLin, Cod_imputa, LAsiDebe, LAsiHaber FROM LINAST "
                               "WHERE Nro_asient = ? ORDER BY LAsiLin");
        st.bind(0, Value(entry));
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(st.integer(0))
                       .arg(st.num(1, 2).toString(), st.num(2, 2).toString(),
                            st.num(3, 2).toString());
        st.close();
        return out;
    }
};

TEST_F(EditorTest, EachLineKeepsTheHeadersTotals) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    host.script("tasicaj", [&](Driver& d) {
        seen << d.text("Nro_asient") << d.text("AsieConcep") << d.text("CSucuCod");
        d.type("AsieConcep", "Caja del sábado");
        d.record().confirm();
        seen << QString::number(d.record().currentSection());
        enterLine(d, "1", "1111.01", "150", "0", "Cobros");
        seen << group << d.text("Tmn_debe") << d.text("AsieDifer");
        enterLine(d, "2", "1111.02", "0", "40.25");
        enterLine(d, "3", "4111.00", "0", "109.75");
        seen << d.text("Tmn_debe") + '/' + d.text("Tmn_haber") + '/' + d.text("AsieDifer");
        // The line's debit or its credit, never both or neither; a known
        // account; no folder the folders' table lacks.
        svc.errors.clear();
        enterLine(d, "4", "5111.00", "1", "1");
        enterLine(d, "4", "5111.00", "0", "0");
        d.type("LAsiLin", "4").tab();
        d.type("Cod_imputa", "9999.99").tab();
        d.type("Cod_imputa", "5111.00").tab();
        d.type("LAsiDebe", "3").tab();
        d.type("CarpTipo", "CI").tab();
        d.type("CarpNro", "17").tab();
        d.record().confirm();
        seen << QString::number(svc.errors.size());
        d.type("CarpTipo", "").tab();
        d.record().confirm();
        seen << d.text("Tmn_debe");
        // A line taken away takes its amount with it.
        d.type("LAsiLin", "4").tab();
        svc.boxAnswers.push_back(kAnswerYes);
        d.record().remove();
        seen << d.text("Tmn_debe") + '/' + d.text("AsieDifer");
        d.record().back();
    });
    call("wjconsol", {Value(kToday), Value(1)});
    EXPECT_EQ(seen, (QStringList{"1", "Caja de Ana", "1", "11012", "CAJA MONEDA NACIONAL", "150.00",
                                 "150.00", "150.00/150.00/0.00", "5", "153.00", "150.00/0.00"}));
    ASSERT_EQ(svc.errors.size(), 5u);
    EXPECT_EQ(svc.errors[0], "Indique el importe en el Debe o en el Haber, en uno solo de ellos");
    EXPECT_EQ(svc.errors[1], svc.errors[0]);
    EXPECT_EQ(svc.errors[2], "No existe \"Cuenta\"..");
    // Said as the folder's number is left, and again at the confirmation.
    EXPECT_EQ(svc.errors[3], "No existe la carpeta CI 17");
    EXPECT_EQ(svc.errors[4], svc.errors[3]);
    EXPECT_EQ(lines(1), (QStringList{"1 1111.01 150.00 0.00", "2 1111.02 0.00 40.25",
                                     "3 4111.00 0.00 109.75"}));
    EXPECT_EQ(totals(1), "150.00 150.00");
    EXPECT_EQ(column("SELECT AsieConcep FROM CABAST WHERE Nro_asient = 1"),
              QStringList{"Caja del sábado"});
    EXPECT_FALSE(db->inTransaction());
}

// The clerk's hands on the real view: the header's concept and a line typed
// key by key, Tab from field to field; the group's name and the totals read
// from the widgets.
TEST_F(EditorTest, ALineTypedIntoTheEditorsView) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList focus, shown;
    host.script("tasicaj", [&](Driver& d) {
        vuk::test::View view = vuk::test::View::of(d.ptr());
        const auto at = [&] { focus << view.focused()->objectName(); };
        view.click("AsieConcep");
        view.retype("Caja");
        view.key(Qt::Key_Tab);  // the header is written: on to its lines
        shown << QString::number(d.record().currentSection());
        at();
        view.keys("1");
        view.key(Qt::Key_Tab);
        at();
        view.keys("1111.01");
        view.key(Qt::Key_Tab);
        shown << view.text("Nom_rubro");
        at();
        view.keys("150");
        view.key(Qt::Key_Tab);
        at();
        view.key(Qt::Key_Tab);
        at();
        view.keys("Cobros");
        view.key(Qt::Key_Tab);
        at();
        view.key(Qt::Key_Tab);
        view.key(Qt::Key_Tab);  // out of the last field: the line is written
        shown << view.text("Tmn_debe") << view.text("Tmn_haber") << view.text("AsieDifer");
        d.record().back();
    });
    call("wcaja", {Value(1)});
    EXPECT_EQ(focus, (QStringList{"LAsiLin", "Cod_imputa", "LAsiDebe", "LAsiHaber", "LAsiConcep",
                                  "CarpTipo"}));
    EXPECT_EQ(shown, (QStringList{"11012", "CAJA MONEDA NACIONAL", "150.00", "0.00", "150.00"}));
    EXPECT_EQ(lines(1), QStringList{"1 1111.01 150.00 0.00"});
    EXPECT_EQ(totals(1), "150.00 0.00");
    EXPECT_EQ(column("SELECT AsieConcep FROM CABAST WHERE Nro_asient = 1"), QStringList{"Caja"});
    EXPECT_EQ(column("SELECT LAsiConcep FROM LINAST WHERE Nro_asient = 1"), QStringList{"Cobros"});
}

// A line confirmed with Alt+C, then Tab through the next, empty line to
// Confirmar and Space: only the line typed is stored, and the empty one is
// neither written nor refused for its account.
TEST_F(EditorTest, OnlyTheLinesTypedAreStored) {
    VUK_SKIP_WITHOUT_ENGINE();
    bool reached = false;
    host.script("tasicaj", [&](Driver& d) {
        vuk::test::View view = vuk::test::View::of(d.ptr());
        view.fill("AsieConcep", "Caja");
        view.tabThrough({"1", "1111.01", "150"});
        reached = view.confirmThenPress("Confirmar");
        d.record().back();
    });
    call("wcaja", {Value(1)});
    EXPECT_TRUE(reached);
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(lines(1), QStringList{"1 1111.01 150.00 0.00"});
    EXPECT_EQ(totals(1), "150.00 0.00");
}

// A line to an account the chart no longer holds is refused before it is
// written, naming the account and the entry.
TEST_F(EditorTest, ALineToAnAccountOutOfTheChartIsRefused) {
    VUK_SKIP_WITHOUT_ENGINE();
    host.script("tasicaj", [&](Driver& d) {
        d.type("AsieConcep", "Caja").tab();
        d.type("LAsiLin", "1").tab();
        d.type("Cod_imputa", "1111.01").tab();
        d.type("LAsiDebe", "10").tab();
        exec("DELETE FROM IMPUTA WHERE Cod_imputa = ?", {Value(*Num::parse(u"1111.01", 2))});
        d.record().confirm();
        d.record().back();
    });
    call("wcaja", {Value(1)});
    EXPECT_EQ(svc.errors.front(),
              "La cuenta 1111.01 no existe en el plan de cuentas: no se graba el asiento de "
              "caja 1");
    EXPECT_EQ(lines(1), QStringList{});
}

TEST_F(EditorTest, ALineWhoseTotalsCannotBeKeptIsNotWrittenEither) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString shown;
    host.script("tasicaj", [&](Driver& d) {
        d.record().confirm();
        cash::setEntryFault([](const QString& step) { return step != "totals"; });
        enterLine(d, "1", "1111.01", "10", "0");
        shown = d.text("Tmn_debe");
        cash::setEntryFault({});
        enterLine(d, "2", "1111.01", "7", "0");
        d.record().back();
    });
    call("wcaja", {Value(1)});
    EXPECT_EQ(shown, "0.00");
    EXPECT_EQ(lines(1), QStringList{"2 1111.01 7.00 0.00"});
    EXPECT_EQ(totals(1), "7.00 0.00");
    EXPECT_EQ(svc.errors.size(), 1u);
}

TEST_F(EditorTest, TheOpenersRefuseANumberThatNamesNoCashEntry) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* program;
        std::vector<Value> args;
        int number;
        const char* opens;  // the screen shown, or none
    };
    const Case cases[] = {
        {"wjconsol", {Value(kToday), Value(1)}, 1, "tasicaj"},
        {"wcaja", {Value(1)}, 1, "tasicaj"},
        {"tjpagos",
         {Value(kToday), Value(1), Value(Text(1)), Value(0), Value("INS")},
         1,
         "tasicaj"},
        {"wjconsol", {Value(kToday), Value(0)}, 0, nullptr},
        {"wcaja", {Value(0)}, 0, nullptr},
        {"tjpagos", {Value(kToday), Value(0), Value(Text(1)), Value(0), Value("INS")}, 0, nullptr},
        {"wcaja", {Value(3)}, 3, nullptr},    // a sales entry
        {"wcaja", {Value(55)}, 55, nullptr},  // none at all
        // A locked day opens display-only.
        {"wcaja", {Value(2)}, 2, "tasiver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + std::to_string(c.number));
        ui::closeAllScreens();
        svc.errors.clear();
        host.shown.clear();
        std::vector<Arg> args(c.args.begin(), c.args.end());
        call(QString::fromLatin1(c.program), std::move(args));
        if (c.opens) {
            EXPECT_EQ(host.shown, std::vector<QString>{QString::fromLatin1(c.opens)});
            EXPECT_TRUE(svc.errors.empty());
        } else {
            EXPECT_TRUE(host.shown.empty());
            EXPECT_EQ(svc.errors,
                      std::vector<QString>{
                          QStringLiteral("No existe el asiento de caja %1").arg(c.number)});
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM LINAST"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 3);
}

TEST_F(EditorTest, ALockedDayAndTheViewerAreDisplayOnly) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    host.script("tasiver", [&](Driver& d) {
        seen << d.text("Nro_asient") << d.text("Tmn_debe") << d.text("Nom_rubro");
        d.type("AsieConcep", "cambiado");
        d.record().confirm();
        d.record().back();
    });
    call("wcaja", {Value(2)});
    call("wasver", {Value(3), Value(3)});  // any journal
    EXPECT_EQ(seen, (QStringList{"2", "5.00", "", "3", "12.20", ""}));
    EXPECT_TRUE(column("SELECT AsieConcep FROM CABAST WHERE Nro_asient = 2").value(0).isEmpty());
    svc.errors.clear();
    call("wasver", {Value(3), Value(2)});  // not of that journal
    EXPECT_EQ(svc.errors, std::vector<QString>{"No existe el asiento 3"});
}

}  // namespace
}  // namespace vuk::cashtest

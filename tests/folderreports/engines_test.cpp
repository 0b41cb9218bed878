// On both engines: the closings record the closing day in their own
// transaction, a folder closed today is listed for today's period, START of
// the imported goods dialog walks the types and items as stored, and each
// report's statement reads through its index.

#include "tests/folderreports/fixture.h"

namespace vuk::foldertest {
namespace {

using namespace ui;

QString closingDay(data::Database& db, const char* tipo, int nro) {
    auto& st = db.prepare("t.cie",
                          "SELECT CarpFchCie, CarpStat FROM FOLDER WHERE CarpTipo = ? "
                          "AND CarpNro = ?");
    st.bindAll({t(4, tipo), nro});
    QString out;
    if (st.fetchFirst() == data::kRow)
        out = QStringLiteral("%1 %2").arg(st.integer(1)).arg(formatDate(st.date(0)));
    st.close();
    return out;
}

TEST_F(FolderReports, ClosingsRecordTheirDayAndTheClosedReportListsThem) {
    svc.fixedToday = QDate(2026, 12, 27);
    const Value none(Text(1, u"N"));
    call("pcimpcierre", {t(4, "CI01"), 1, t(1, "T"), t(1, "S"), none});
    call("pcexpcierre", {t(4, "CE01"), 2, t(1, "T"), none});
    // Refused: a draft with "S" (linked only), a pending export folder.
    call("pcimpcierre", {t(4, "CI01"), 4, t(1, "T"), t(1, "S"), none});
    call("pcexpcierre", {t(4, "CE01"), 1, t(1, "T"), none});
    EXPECT_FALSE(db->inTransaction());
    // Another workstation sees what each closing committed.
    auto other = test::openAgain(url);
    ASSERT_TRUE(other);
    EXPECT_EQ(closingDay(*other, "CI01", 1), "2 27/12/2026");
    EXPECT_EQ(closingDay(*other, "CE01", 2), "2 27/12/2026");
    EXPECT_EQ(closingDay(*other, "CI01", 4), "-2 ");
    EXPECT_EQ(closingDay(*other, "CE01", 1), "0 ");

    // Emisión de Carpetas Cerradas for today's period lists both.
    Driver d = Driver::launch("wcarcerr");
    d.type("DFch", "27/12/2026");
    d.click("Pantalla");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    ASSERT_EQ(previews, 1);
    QStringList all;
    for (const QStringList& p : pages) all << p.join('\n');
    EXPECT_EQ(folders(all.join('\n')), (QStringList{"CE01 2", "CI01 1"}));
    d.close();
}

TEST_F(FolderReports, ImportedGoodsStartWalksTypesAndItemsAsStored) {
    exec("DELETE FROM CARPTI", {});
    struct Defaults {
        const char* name;
        QStringList types;
        std::vector<std::pair<int, const char*>> items;
        std::deque<bool> cancels;  // the answers to the cancel check, when offered
        const char* type;
        int freight, insurance;
    };
    const std::vector<std::pair<int, const char*>> items{{2, "Flete interno"},
                                                         {4, "FLETE MARITIMO"},
                                                         {5, "FLETE AEREO"},
                                                         {6, " SEGURO"},
                                                         {8, "SEGUROS"}};
    const Defaults cases[] = {
        {"the first import type and the first items as stored",
         {"CE  ", "CEXP", "CIAA", "CIBB"},
         items,
         {},
         "CIAA",
         4,
         8},
        {"no import type, no items", {"CE  ", "CEXP"}, {}, {}, "", 0, 0},
        {"a cancel in the type walk ends both walks",
         {"CE  ", "CEXP", "CIAA"},
         items,
         {false, true},
         "",
         0,
         0},
        {"a cancel in the item walk keeps what was found",
         {"CE  ", "CIAA"},
         items,
         {false, false, true},
         "CIAA",
         4,
         0},
    };
    for (const Defaults& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CARPTI", {});
        exec("DELETE FROM PRRUBR", {});
        for (const QString& type : c.types)
            exec("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES (?, ?)",
                 {Value(Text(4, type)), t(30, "tipo")});
        for (const auto& [code, desc] : c.items)
            exec("INSERT INTO PRRUBR (CRubCod, CRubDesc, CRubSis) VALUES (?, ?, ?)",
                 {code, t(30, desc), t(3, "CEX")});
        svc.interrupt = !c.cancels.empty();
        svc.cancelAnswers = c.cancels;
        Driver d = Driver::launch("wmerimpp");
        EXPECT_EQ(d.text("carpti"), u(c.type));
        EXPECT_EQ(d.value("flete").toInt(), c.freight);
        EXPECT_EQ(d.value("seguro").toInt(), c.insurance);
        EXPECT_TRUE(d.open());
        // F4 on the freight item hands the picker its current code.
        Registry::instance().clearLog();
        Registry::instance().intercept("wselgimp", [](Args& a) { a[0] = Value(Num(2)); });
        d.focus("flete").key(Key::F4);
        ASSERT_EQ(callsOf("wselgimp").size(), 1);
        EXPECT_EQ(callsOf("wselgimp")[0], (QStringList{QString::number(c.freight), "CEX"}));
        EXPECT_EQ(d.value("flete").toInt(), 2);
        d.close();
        svc.interrupt = false;
    }
}

TEST_F(FolderReports, EachReportReadsThroughItsIndex) {
    const Value none(Text(40)), nofmt(Text(3)), all(Text(4)), ce = t(4, "CE01");
    const Value S = t(1, "S"), N = t(1, "N");
    const Value from(Date(2026, 3, 1)), to(Date(2026, 4, 30));
    issue("rcarpend", {all, none, nofmt, screenTail()});
    issue("rcarpenh", {all, Value(Date(2026, 3, 31)), S, none, nofmt, screenTail()});
    issue("pcarcerr", {from, to, all, N, none, nofmt, screenTail()});
    issue("pcarcum", {from, to, ce, none, nofmt, screenTail()});
    issue("pcaexeb", {from, to, ce, S, S, S, S, none, nofmt, screenTail()});
    issue("pcexprein", {from, N, Value(Num(1)), none, nofmt, screenTail()});
    issue("pmerimpp", {from, to, all, Value(Num(4)), Value(Num(8)), none, nofmt, screenTail()});
    issue("pvrextc", {ce, from, to, screenTail(), none, nofmt});
    struct Plan {
        const char* statement;
        const char* index;
    };
    for (const Plan& p :
         {Plan{"pcarcerr_rows", "folder_cie"}, Plan{"pcarcum_rows", "folder_fch2"},
          Plan{"pcaexeb_rows", "folder_fch2"}, Plan{"pcexprein_rows", "folder_fch2"},
          Plan{"pvrextc_rows", "folder_fch1"}, Plan{"rcarpenh_rows", "folder_"},
          Plan{"rcarpend_rows", "folder"}, Plan{"pmerimpp_rows", "folder"},
          Plan{"pmerimpp_invoices", "cdocum_carp"}, Plan{"folderreports_sales", "doccar_carp"},
          Plan{"folderreports_affecting", "docume_afc"},
          Plan{"folderreports_purchases", "cdocum_carp"}, Plan{"pcaexeb_cash", "linast_carp"}}) {
        const QString plan = test::planOfLastRun(*db, u(p.statement));
        EXPECT_TRUE(plan.contains(u(p.index))) << p.statement << "\n" << plan.toStdString();
    }
}

}  // namespace
}  // namespace vuk::foldertest

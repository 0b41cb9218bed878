#pragma once
// Agency folders with their customers, suppliers and brokers, the session of
// a workstation, and every program the agency screens call, intercepted and
// logged.

#include "tests/support/apptest.h"
#include "tests/support/arranged.h"

namespace vuk::agency::test {

using namespace vuk::ui;

struct F {
    QString tipo;
    int nro = 0;
    int cli = 0;
    int acr = 0;
    int cor = 0;
    QString nro1{};
    QString nro4{};
    QString sipa{};
    Date ini{};
    Date fch1{};
};

// The programs the console and the lists hand folders to; the name programs
// run for real.
inline const char* const kCalled[] = {
    "pgvifurc",   "wcgesreport", "wtragesp", "tgesobs",   "wctagest", "pexpcarp",
    "thisfol",    "wgbuscar",    "wgesfact", "wgesahpre", "wgesncge", "wgesncfc",
    "wgesncre",   "wgescanc",    "wgescanr", "wgescafp",  "wgescapr", "tgesaut",
    "wgeslstprv", "wmantges",    "wseldeud", "wselacre"};

class AgencyTest : public vuk::test::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!db) return;
        Session s = session();
        s.userName = "MARIA";
        s.branch = branch;
        Context::instance().setSession(s);
        auto& reg = Registry::instance();
        reg.clearIntercepts();
        reg.clearLog();
        for (const char* p : kCalled) reg.intercept(p, [](Args&) {});
        reg.intercept("wgmenu", [this](Args& a) { a[1] = Value(option); });
        reg.intercept("psitcli", [this](Args& a) { a[2] = Value(Text(1, flag)); });
        reg.intercept("pfixgestor", [this](Args& a) {
            a[6] = Value(failing.contains(int(a[1].toInt())) ? 1 : 0);
        });
    }
    // The first column of the first row, as its value shows it; "?" for none.
    QString stored(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        const QString out = st.fetchFirst() == data::kRow ? st.value(0).str().trimmed() : "?";
        st.close();
        return out;
    }
    void addFolder(const F& f) {
        exec(
            "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpCli, CarpAcr, CarpCor, CarpNro1, "
            "CarpNro4, CarpSiPa, CarpFchIni, CarpFch1, CarpStat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, 1)",
            {Text(4, f.tipo), f.nro, f.cli, f.acr, f.cor, Text(15, f.nro1), Text(10, f.nro4),
             Text(1, f.sipa), f.ini, f.fch1});
    }
    void addCustomer(int nro, const QString& name) {
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (?, ?)", {nro, Text(30, name)});
    }
    void addSupplier(int nro, const QString& name) {
        exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, ?)", {nro, Text(30, name)});
    }
    void addBroker(int cod, const QString& name) {
        exec("INSERT INTO CORRED (CorrCod, CorrNom) VALUES (?, ?)", {cod, Text(30, name)});
    }

    // Every call since the log was last cleared, "name(arg|arg|...)", the
    // session and the name look-ups left out.
    static QStringList calls() {
        static const QStringList quiet{"puspusu", "pgetclin", "pgetacrnom", "pgetcorn"};
        return vuk::test::callsExcept(quiet, vuk::test::argTrimmed);
    }
    static QStringList listed(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "CarpTipo").trimmed() + " " + d.cell(r, "CarpNro");
        return out;
    }

    int branch = 1;
    int option = 0;      // what wgmenu answers
    QString flag = "S";  // what psitcli answers
    QList<int> failing;  // folders pfixgestor finds wrong
};

}  // namespace vuk::agency::test

#pragma once
// Orders of a branch and delivery date with their delivery rows, quotes
// with their documents, customers, and the session of a workstation; the
// programs the order book, the quotes list and the returns picker call,
// intercepted and logged where a test asks for it.

#include <vector>

#include "tests/support/apptest.h"
#include "tests/support/arranged.h"

namespace vuk::orders::test {

using namespace vuk::ui;

// The workstation's date of the scripted services, and tomorrow.
inline const Date kToday{2026, 12, 27};
inline const Date kTomorrow{2026, 12, 28};

struct Order {
    QString tip = "PEDI";
    int nro = 0;
    int pedi = 0;
    int status = -1;
    int sucu = 7;
    Date fch = kTomorrow;
    int moneda = 1;
    int deudor = 0;
    QString total = "0.00";
};

struct Delivery {
    QString asoTip = "PEDI";
    int asoNro = 0;
    QString familia{};
    QString dir{};
    QString entre{};
    int cami = 0;
    int hora = 0;
};

// Every program the order book calls that another part of the system owns.
inline const char* const kOrderBookPrograms[] = {"tfrontp",  "tpedabr", "wpdlin",   "wpdentr",
                                                 "wvervenc", "ppdhist", "wdelpedi", "pvprint",
                                                 "wreparto", "welabwks"};

class OrdersTest : public vuk::test::AppTest {
  protected:
    Session seatedAt() const override {
        return vuk::test::seat(5, "MARIA", "CAJA-NORTE", 7, "NORTE", "Empresa de Prueba");
    }
    void SetUp() override {
        AppTest::SetUp();
        if (!db) return;
        Registry::instance().intercept("paudit", [](Args&) {});
        exec("INSERT INTO [SUCU] ([SucuCod], [SucuNom]) VALUES (7, 'NORTE')");
        exec("INSERT INTO [SUCU] ([SucuCod], [SucuNom]) VALUES (2, 'SUR')");
        // The products the entries' lines name.
        for (int prod : {7, 8})
            exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod]) VALUES (?, ?)",
                 {Num(prod), Text(40, QString("PRODUCTO %1").arg(prod))});
    }

    void interceptOrderBook() {
        for (const char* p : kOrderBookPrograms) Registry::instance().intercept(p, [](Args&) {});
    }

    // A money column of the first row, to the cent.
    QString amount(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        const QString out = st.fetchFirst() == data::kRow ? st.num(0, 2).toString() : "<none>";
        st.close();
        return out;
    }
    int count(const QString& sql, const std::vector<Value>& params = {}) {
        return scalar(sql, params).toInt();
    }
    void addOrder(const Order& o) {
        exec(
            "INSERT INTO [DOCUME] ([DocuTip], [DocuNro], [DocuFchEmi], [Nro_deudor], "
            "[DocuMoneda], [DocuTotal], [DocuPend], [DocuStatus], [SucuCod], [PediFch], "
            "[PediNro]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Text(7, o.tip), o.nro, kToday, o.deudor, o.moneda, *Num::parse(o.total),
             *Num::parse(o.total), o.status, o.sucu, o.fch, o.pedi});
    }
    void addDelivery(const Order& o, const Delivery& e) {
        exec(
            "INSERT INTO [SPED] ([SucuCod], [PediFch], [PediNro], [PediAsoTip], [PediAsoNro], "
            "[EntrFamiNo], [EntrDir], [EntrEntre], [CamiCod], [HoraCod]) VALUES (?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)",
            {o.sucu, o.fch, o.pedi, Text(7, e.asoTip), e.asoNro, Text(30, e.familia),
             Text(30, e.dir), Text(30, e.entre), e.cami, e.hora});
    }
    // An order with its delivery row, the order's own document associated.
    void addOrderWithDelivery(const Order& o, Delivery e = {}) {
        addOrder(o);
        e.asoTip = o.tip;
        e.asoNro = o.nro;
        addDelivery(o, e);
    }
    void addLine(const QString& tip, int nro, int lin, int prod, const QString& qty,
                 const QString& price, const QString& rate = "22.00", int orden = 0,
                 const QString& boni = "0.00") {
        exec(
            "INSERT INTO [DOCULI] ([DocuTip], [DocuNro], [DocuNroLin], [Cod_prod], [DocuCantid], "
            "[Precio], [Por_iva], [DocuBoniLi], [DocuORDEN]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Text(7, tip), nro, lin, Num(prod), *Num::parse(qty), *Num::parse(price),
             *Num::parse(rate), *Num::parse(boni), orden});
    }
    void addCustomer(int nro, const QString& name, const QString& ruc = {}) {
        exec("INSERT INTO [DEUDOR] ([Nro_deudor], [Nom_deudor], [Ruc_deudor]) VALUES (?, ?, ?)",
             {nro, Text(30, name), Text(20, ruc)});
    }
    void addQuote(int nro, const QString& des, int stat, int deudor = -1) {
        exec(
            "INSERT INTO [FOLDER] ([CarpTipo], [CarpNro], [CarpDes1], [CarpStat], [CarpFch1]) "
            "VALUES ('PRES', ?, ?, ?, ?)",
            {nro, Text(30, des), stat, kToday});
        if (deudor >= 0)
            exec(
                "INSERT INTO [DOCUME] ([DocuTip], [DocuNro], [DocuFchEmi], [Nro_deudor], "
                "[DocuMoneda], [DocuStatus], [CarpTipo]) VALUES ('PRESUP', ?, ?, ?, 1, ?, "
                "'PRES')",
                {nro, kToday, deudor, stat == -1 ? -1 : 0});
    }
    void setPreference(const QString& pediCo) {
        exec("INSERT INTO [PREFVE] ([PrefCod], [PrefPediCo], [PrefCCteMs]) VALUES (0, ?, '')",
             {Text(1, pediCo)});
    }

    // Every call since the log was last cleared, the START services left out.
    static QStringList calls() { return callsSkipping({"puspusu"}); }
};

// Two workstations on the same database: the other one's connection.
class TwoWorkstationsTest : public vuk::test::Arranged<OrdersTest> {
  protected:
    void arrange() override {
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
    }
    std::unique_ptr<data::Database> other;
};

}  // namespace vuk::orders::test

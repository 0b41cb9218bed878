/*
 * Gives the stock tests a small known world and the helpers to change and inspect it. SetUp
 * replaces the session's programs with fixed answers and then fills depots, products, currencies
 * and accounts, on which the numbers in the tests depend. Rows added by the helpers go straight
 * into the tables, so they move no stock and pass no check; the programs under test do that
 * afterwards. Results are read back as text with a fixed number of decimals, which keeps
 * comparisons exact.
 */
#pragma once
// Depots of two branches, products, currencies and accounts; transfers
// written straight into the tables; the stock and accounting they leave
// read back.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <vector>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "stock/transfer.h"
#include "tests/support/arranged.h"
#include "tests/support/program.h"
#include "tests/support/program_test.h"
#include "tests/support/session_context.h"
#include "tests/support/testdb.h"

// GoogleTest finds this by the argument's namespace, so it stays in the global one, where QString
// lives; moved into the test namespace it would not be picked up for failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::stock::test {

using namespace vuk::ui;

// Some tests spell this date out, as in "27/12/2026", and have to change along with it.
inline const Date kToday{2026, 12, 27};

// Builds the number from text, so no binary fraction comes in. The text must be a valid number,
// since the parsed result is used at once.
inline Num n(const char* s, int decimals) {
    return Num::parse(QString::fromLatin1(s))->rounded(decimals);
}

// The defaults describe an unconfirmed transfer from depot 1 to 2 in currency 1. Tests name the
// fields they change, and C++ wants such names in the order declared, so reordering the members
// breaks those calls.
struct Row {
    QString tip;
    int nro = 0;
    // -1 is unconfirmed, 0 confirmed.
    int status = -1;
    int depoOr = 1;
    int depoDe = 2;
    Date fch = kToday;
    int moneda = 1;
    int nasie = 0;
    QString carp{};
    QString afcTip{};
    int afcNro = 0;
};

class StockTest : public vuk::test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Without an engine there is no database to fill; the tests then skip by their first line.
        if (!opened()) return;
        interceptSession();
        exec("DELETE FROM DEPOSI");
        exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (1, 'CENTRAL', 1)");
        exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (2, 'NORTE', 1)");
        // The one depot of another branch, needed by the tests of the branch rules.
        exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (3, 'SALTO', 2)");
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'TORNILLO')");
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (200, 'TUERCA')");
        exec("DELETE FROM MONEDA");
        exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$')");
        exec(
            "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (2, 'DOLARES', "
            "'U$S')");
        exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, ?)",
             {kToday, n("40.1234", 4)});
        // Each depot's stock account, in the chart of accounts.
        exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (130100000, 'MERCADERIA')");
        for (int depot : {1, 2, 3}) {
            const Num account = n(depot == 1 ? "1301.01" : depot == 2 ? "1301.02" : "1301.03", 2);
            exec("INSERT INTO STKCTA (Cod_deposi, Cod_imputa) VALUES (?, ?)", {depot, account});
            exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 130100000)", {account});
        }
    }
    // The session and lock date the screens ask for at START; every other
    // program runs as built.
    void interceptSession() {
        auto& reg = Registry::instance();
        // Clears everything first, so a test's own intercepts must be added after SetUp.
        reg.clearIntercepts();
        // The branch is read when the function runs and not when it is registered, so a test can
        // still change the member; the lock date below works the same way.
        vuk::test::answerSession([this] {
            return vuk::test::seat(7, "MARIA", "CAJA1", branch, "CENTRO", "Empresa de Prueba");
        });
        reg.intercept("pfecbloq", [this](Args& a) { a[0] = lockDate; });
    }
    void TearDown() override {
        // Removes a fault a test may have set before the base class cleans up.
        setFault(nullptr);
        ProgramTest::TearDown();
    }
    Session seatedAt() const override {
        return vuk::test::seat(7, "MARIA", "CAJA1", 1, {}, "Empresa de Prueba");
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    void add(const Row& r) {
        exec(
            "INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiHora, RasiMoneda, RasiDepoOr, "
            "RasiDepoDe, RasiStatus, RasiAfcTip, RasiAfcNro, RasiNAsie, CarpTipo, CarpNro, "
            "RasiComent) VALUES (?, ?, ?, '10:30', ?, ?, ?, ?, ?, ?, ?, ?, 0, '')",
            {Text(7, r.tip), r.nro, r.fch, r.moneda, r.depoOr, r.depoDe, r.status,
             Text(7, r.afcTip), r.afcNro, r.nasie, Text(4, r.carp)});
    }
    void addLine(const QString& tip, int nro, int lin, int prod, const char* qty,
                 const char* price) {
        exec(
            "INSERT INTO TRALIN (RasiTip, RasiNro, TraLin, Cod_prod, TraCantid, TraPrecio) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {Text(7, tip), nro, lin, prod, n(qty, 4), n(price, 5)});
    }
    // A session of the needs manager (a record "ADMI" of TRASIE).
    void addSession(int nro, const Date& fch, const QString& coment = "REPOSICION") {
        exec(
            "INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiHora, RasiMoneda, RasiDepoOr, "
            "RasiDepoDe, RasiStatus, RasiAfcTip, RasiAfcNro, RasiNAsie, CarpTipo, CarpNro, "
            "RasiComent) VALUES ('ADMI', ?, ?, '', 0, 0, 0, 0, '', 0, 0, '', 0, ?)",
            {nro, fch, Text(60, coment)});
    }
    // A physical inventory; `mov` the movement that applied it, 0 before.
    void addInventory(const Date& fch, int depot, int mov = 0) {
        exec("INSERT INTO INVEFI (InvFFch, Cod_deposi, InvFMov) VALUES (?, ?, ?)",
             {fch, depot, mov});
    }
    // One value of the first row, as text.
    QString value(const QString& sql, const std::vector<Value>& params = {}, int decimals = 0) {
        // The SQL text is also the statement's key. The value is taken out before the close.
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        QString out;
        if (st.fetchFirst() == data::kRow)
            out = decimals > 0 ? st.num(0, decimals).toString() : st.str(0);
        st.close();
        return out;
    }
    // The stock of a product in a depot, 4 decimals; "" without a row.
    QString stockOf(int depot, int prod) {
        return value(
            "SELECT ExisCant FROM EXISTE WHERE ExisTipo = 'D' AND ExisNro = ? AND "
            "Cod_prod = ?",
            {depot, prod}, 4);
    }
    // A missing transfer also gives 0, because "" converts to 0, so a 0 alone does not prove that
    // the row exists.
    int statusOf(const QString& tip, int nro) {
        return value("SELECT RasiStatus FROM TRASIE WHERE RasiTip = ? AND RasiNro = ?",
                     {Text(7, tip), nro})
            .toInt();
    }
    int count(const QString& sql) { return value(sql).toInt(); }
    // Empties what was recorded; intercepts stay in force.
    void clearLog() {
        Registry::instance().clearLog();
        svc.errors.clear();
        svc.boxes.clear();
        svc.statuses.clear();
    }

    int branch = 1;
    Date lockDate;
};

}  // namespace vuk::stock::test

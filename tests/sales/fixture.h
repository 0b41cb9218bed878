#pragma once
// A day of sales documents of every type prefix, the sales console over
// them, and every program the console calls intercepted and logged.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "tests/support/console_cases.h"
#include "tests/support/program.h"
#include "tests/support/session_context.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::sales::test {

using namespace vuk::ui;

// The workstation's date of the scripted services.
inline const Date kToday{2026, 12, 27};

struct Doc {
    QString tip{};
    int nro = 0;
    int status = 0;
    int statDG = 0;
    QString total = "100.00";
    QString pend = "100.00";
    int moneda = 1;
    int deudor = 0;
    QString coment{};
    QString afcTip{};
    int afcNro = 0;
    QString carp{};
    int sucu = 0;
    Date pediFch{};
    int pediNro = 0;
    int nasie = 0;
    Date emi = kToday;
    QString dto1 = "0.00", dto2 = "0.00";
};

struct Sped {
    int sucu;
    Date fch;
    int nro;
    QString asoTip;
    int asoNro;
    QString familia;
};

// The day's documents, one or more of every type prefix, in the order the
// console lists them (type, then number).
inline std::vector<Doc> dayDocs() {
    const Date order{2026, 12, 30};
    std::vector<Doc> d;
    d.push_back({.tip = "CCDO", .nro = 5, .status = 0});
    d.push_back({.tip = "CCDOE", .nro = 6, .status = 0, .statDG = 2});
    d.push_back({.tip = "DCDOT", .nro = 8, .status = -1, .deudor = 1500});
    d.push_back({.tip = "DCRE", .nro = 9, .status = 0, .pend = "40.00"});
    d.push_back({.tip = "DEVO", .nro = 11, .status = 0, .statDG = 2});
    d.push_back({.tip = "ERESG", .nro = 12, .status = 0, .statDG = 1});
    d.push_back({.tip = "FC",
                 .nro = 100,
                 .status = 0,
                 .pend = "0.00",
                 .deudor = 1500,
                 .coment = "Comentario de la factura de cien que pasa de cuarenta letras"});
    d.push_back({.tip = "FC", .nro = 101, .status = -1, .pend = "40.00", .carp = "CEXP"});
    d.push_back({.tip = "FCAEX",
                 .nro = 102,
                 .status = 0,
                 .moneda = 2,
                 .deudor = 42,
                 .afcTip = "TICKET",
                 .afcNro = 77});
    d.push_back({.tip = "FCEFE",
                 .nro = 103,
                 .status = 0,
                 .total = "0.00",
                 .pend = "0.00",
                 .moneda = 9,
                 .nasie = 345});
    d.push_back(
        {.tip = "FCRE", .nro = 104, .status = -8, .sucu = 2, .pediFch = order, .pediNro = 7});
    d.push_back({.tip = "NC", .nro = 50, .status = 0});
    d.push_back({.tip = "NC", .nro = 150, .status = 0, .statDG = -3});
    d.push_back({.tip = "NCRF", .nro = 151, .status = 0, .statDG = 3});
    d.push_back({.tip = "NCEFE", .nro = 152, .status = -8});
    d.push_back({.tip = "NCRFE", .nro = 153, .status = 0, .statDG = -3});
    d.push_back({.tip = "OCOB A1", .nro = 20, .status = 0, .deudor = 42});
    d.push_back({.tip = "PAGO", .nro = 30, .status = 0, .deudor = 999999});
    d.push_back({.tip = "PAGOE", .nro = 31, .status = -1});
    d.push_back({.tip = "PAXX", .nro = 33, .status = 0});
    d.push_back({.tip = "PEDI",
                 .nro = 60,
                 .status = 0,
                 .moneda = 2,
                 .deudor = 42,
                 .sucu = 1,
                 .pediFch = order,
                 .pediNro = 3});
    d.push_back(
        {.tip = "PEDI", .nro = 61, .status = -1, .sucu = 1, .pediFch = order, .pediNro = 0});
    d.push_back(
        {.tip = "PEDIE", .nro = 62, .status = 2, .sucu = 1, .pediFch = order, .pediNro = 4});
    d.push_back({.tip = "PRESUP", .nro = 70, .status = 0, .carp = "PRES"});
    d.push_back({.tip = "SEÑA", .nro = 80, .status = 0});
    return d;
}

class ConsoleTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        // Currencies and customers belong to their own subsystems; a
        // database without their declarations still needs the two columns
        // the console joins.
        ASSERT_EQ(
            vuk::test::openProgram(db, url, svc, Session{}, [] { vuk::test::declareJoined(true); }),
            QString());
        auto& reg = Registry::instance();
        vuk::test::answerSession([this] {
            return vuk::test::seat(7, userName, "CAJA1", branch, "CENTRO", "Empresa de Prueba");
        });
        reg.intercept("pgetnemp", [](Args& a) { a[0] = "Empresa Titulo"; });
        reg.intercept("pfecbloq", [this](Args& a) { a[0] = lockDate; });
        reg.intercept("ptienepermiso", [this](Args& a) { a[2] = right; });
        reg.intercept("pgetusua", [](Args& a) {
            a[0] = 8;
            a[1] = "PEDRO";
        });
        reg.intercept("pgetprofi", [this](Args& a) { a[0] = profi; });
        reg.intercept("pgete2", [this](Args& a) { a[1] = dgiOf(a[0].str()); });
        reg.intercept("wmedio", [this](Args& a) { a[2] = medium; });
        for (const char* p :
             {"peditar",   "wvvercab", "wpdentr",   "wvervenc",    "wvervafc",   "ppdhist",
              "rpdhist2",  "wdeldocu", "wdelpedi",  "pafectar",    "pvexplorar", "pvprint",
              "tmodpafe",  "ppacking", "tvlines",   "pajust",      "rrotulo",    "pasiven2",
              "pikventa",  "pikvent1", "tgesmodcg", "wvdocrtftxt", "tkvencim",   "pvdesven",
              "rimpvpa",   "ppruvfmt", "pkimpr",    "rimpcfe2",    "rimpcfe4",   "rimpcfe",
              "pvsendpdf", "pzerodgi", "penviacfe", "psobre1",     "penviacfe3", "wvbuscar",
              "welabwks",  "rrotuwks", "wreparto",  "wvmemo"})
            reg.intercept(p, [](Args&) {});

        addCurrency(1, "$");
        addCurrency(2, "U$S");
        addCustomer(42, "CLIENTE CUARENTA Y DOS");
        addCustomer(1500, "CLIENTE MIL QUINIENTOS");
        for (const Doc& d : dayDocs()) addDoc(d);
        addSped({1, Date(2026, 12, 30), 3, "PEDI", 60, "FAMILIA GOMEZ"});
        addSped({2, Date(2026, 12, 30), 7, "PEDI", 65, ""});
        // Another day's documents are never listed today.
        addDoc({.tip = "FC", .nro = 99, .emi = Date(2026, 12, 26)});
        addDoc({.tip = "FC", .nro = 200, .emi = Date(2026, 12, 28)});
    }
    void TearDown() override { vuk::test::closeProgram(); }

    int exec(const QString& sql, const std::vector<Value>& params) {
        return vuk::test::execSql(*db, sql, params);
    }
    // The starter currencies may be there already: the test's own replace them.
    void addCurrency(int code, const QString& symbol) {
        exec("DELETE FROM MONEDA WHERE Cod_moneda = ?", {code});
        exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (?, ?)", {code, Text(5, symbol)});
    }
    void addCustomer(int code, const QString& name) {
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (?, ?)", {code, Text(30, name)});
    }
    void addDoc(const Doc& d) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuTotal, DocuPend, DocuStatus, DocuStatDG, DocuAfcTip, DocuAfcNro, DocuDto1, "
            "DocuDto2, DocuComent, CarpTipo, SucuCod, PediFch, PediNro, DocuNAsie) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Text(7, d.tip), d.nro, d.emi, d.deudor, d.moneda, *Num::parse(d.total),
             *Num::parse(d.pend), d.status, d.statDG, Text(7, d.afcTip), d.afcNro,
             *Num::parse(d.dto1), *Num::parse(d.dto2), Text(60, d.coment), Text(4, d.carp), d.sucu,
             d.pediFch, d.pediNro, d.nasie});
    }
    void addSped(const Sped& s) {
        exec(
            "INSERT INTO SPED (SucuCod, PediFch, PediNro, PediAsoTip, PediAsoNro, EntrFamiNo) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {s.sucu, s.fch, s.nro, Text(7, s.asoTip), s.asoNro, Text(30, s.familia)});
    }
    void addLine(const QString& tip, int nro, int line, int prod, const QString& qty) {
        exec(
            "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
            "Por_iva, DocuBoniLi, DocuORDEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Text(7, tip), nro, line, prod, *Num::parse(qty), *Num::parse(u"12.50000"),
             *Num::parse(u"22.00"), *Num::parse(u"1.50"), line * 10});
    }

    // Opens the console and loads today's documents (Tab out of the day).
    Driver openLoaded() {
        Driver d = Driver::launch("wvconsol");
        if (d.open()) d.tab();
        return d;
    }
    // The row of a document in the grid, -1 when not listed.
    static int rowOf(const Driver& d, const QString& tip, int nro) {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "DocuTip") == tip && d.cell(r, "DocuNro") == QString::number(nro))
                return r;
        return -1;
    }
    // Every call since the log was last cleared, "name(arg|arg|...)", the
    // START services left out.
    static QStringList calls() {
        static const QStringList session{"puspusu",  "pgetnemp",  "pfecbloq", "ptienepermiso",
                                         "pgetusua", "pgetprofi", "pgete2",   "wmedio"};
        return vuk::test::callsExcept(session);
    }
    void clearLog() { vuk::test::forgetShown(svc); }
    // The console as the shared case tables read it.
    vuk::test::ConsoleProbe probe() {
        return {svc, [this] { clearLog(); }, [] { return calls(); },
                [](const Driver& d, const QString& tip, int nro) { return rowOf(d, tip, nro); }};
    }
    // The engine's plan for a prepared statement (tests/support/testdb.h).
    QString planOf(const QString& statement, const QStringList& values, const QStringList& pgOff) {
        return vuk::test::planOf(*db, statement, values, pgOff);
    }
    int dgiOf(const QString& tip) const {
        auto it = dgi.find(tip);
        return it == dgi.end() ? 111 : it->second;
    }

    ScriptedServices svc;
    ScriptedHost host;
    int branch = 1;
    QString userName = "MARIA";
    Date lockDate;
    int right = 1;
    QString profi;
    QString medium = "SCR";
    std::map<QString, int> dgi;  // DGI code by type; 111 for the others
};

}  // namespace vuk::sales::test

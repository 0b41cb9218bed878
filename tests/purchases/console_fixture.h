#pragma once
// A day of purchase documents of every kind the console's rules name, the
// purchase console over them, and every program it calls intercepted.

#include <algorithm>
#include <map>

#include "tests/purchases/fixture.h"
#include "tests/support/arranged.h"
#include "tests/support/console_cases.h"
#include "tests/support/session_context.h"

namespace vuk::purchases::test {

// The day's documents, in the order the console lists them (type, number).
inline std::vector<Doc> dayDocs() {
    std::vector<Doc> d;
    d.push_back({.tip = "CCDO", .nro = 5});
    d.push_back({.tip = "DC", .nro = 8});
    d.push_back({.tip = "DEVO", .nro = 11});
    d.push_back({.tip = "FC",
                 .nro = 100,
                 .coment = "Factura contra la orden",
                 .afcTip = "ORDC",
                 .afcNro = 40});
    d.push_back({.tip = "FC", .nro = 101, .status = -2});
    d.push_back({.tip = "FCRE", .nro = 102, .status = -9, .moneda = 9});
    d.push_back({.tip = "FCRE", .nro = 103, .nasie = 345});
    d.push_back({.tip = "NC", .nro = 50});
    d.push_back({.tip = "NC", .nro = 50, .acreed = 8, .moneda = 2});
    d.push_back({.tip = "NC", .nro = 150, .status = -1});
    d.push_back({.tip = "OPAG", .nro = 20});
    d.push_back({.tip = "OPAG", .nro = 21, .status = 1});
    d.push_back({.tip = "ORDC", .nro = 40, .total = "250.00", .carp = "CI01", .carpNro = 15});
    d.push_back({.tip = "ORDC", .nro = 41, .status = -9});
    d.push_back({.tip = "PAGO", .nro = 30, .afcTip = "FC", .afcNro = 100});
    d.push_back({.tip = "PAGO", .nro = 31, .status = -1});
    d.push_back({.tip = "PAXX", .nro = 33});
    d.push_back({.tip = "RESG", .nro = 60});
    d.push_back({.tip = "SEÑA", .nro = 80});
    return d;
}

class ConsoleTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    void arrange() override {
        auto& reg = Registry::instance();
        vuk::test::answerSession(
            [this] { return vuk::test::seat(7, "MARIA", "CAJA1", branch, "CENTRO", company); });
        reg.intercept("ptienepermiso", [this](Args& a) { a[2] = right; });
        reg.intercept("pordcescala", [this](Args& a) { a[0] = scale; });
        for (const char* p :
             {"pceditar", "wcvercab", "wocentr",   "pverdoc2015", "wcvervenc", "wcvervaf",
              "rochist2", "pochist",  "waudiordc", "wdelordc",    "wdelcdoc",  "popag2",
              "pcprint",  "wcverlin", "pcafecta",  "pcexplorar",  "pprucfmt",  "pasicom2",
              "pcajust",  "tkcvenci", "pcdescom",  "wcbuscar",    "wcconsmc"})
            reg.intercept(p, [](Args&) {});
        for (const Doc& d : dayDocs()) addDoc(d);
        // A supplier missing from ACREED, a currency missing from MONEDA.
        addDoc({.tip = "FC", .nro = 104, .acreed = 99});
        // Another day's documents are never listed today.
        addDoc({.tip = "FC", .nro = 99, .emi = Date(2026, 12, 26)});
        addDoc({.tip = "FC", .nro = 200, .emi = Date(2026, 12, 28)});
        exec("DELETE FROM MONEDA WHERE Cod_moneda = 9");
    }

    // Opens the console and loads today's documents (Tab out of the day).
    Driver openLoaded() {
        Driver d = Driver::launch("wcconsol");
        if (d.open()) d.tab();
        return d;
    }
    static int rowOf(const Driver& d, const QString& tip, int nro, int acreed = 7) {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "CDocuTip") == tip && d.cell(r, "CDocuNro") == QString::number(nro) &&
                d.cell(r, "Nro_acreed") == QString::number(acreed))
                return r;
        return -1;
    }
    // (type, number, supplier) of each listed row.
    static QStringList listed(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "CDocuTip") + " " + d.cell(r, "CDocuNro") + " " +
                       d.cell(r, "Nro_acreed");
        return out;
    }
    // The day's documents from a type and a number on, in the console's order.
    static QStringList todays(const QString& fromType = {}, int fromNumber = 0) {
        std::vector<std::tuple<QString, int, int>> docs;
        for (const Doc& d : dayDocs())
            if (d.tip >= fromType && d.nro >= fromNumber) docs.emplace_back(d.tip, d.nro, d.acreed);
        std::sort(docs.begin(), docs.end());
        QStringList out;
        for (const auto& [t, n, a] : docs) out << QString("%1 %2 %3").arg(t).arg(n).arg(a);
        return out;
    }
    // Every call since the log was last cleared, "name(arg|arg|...)", the
    // START services left out.
    static QStringList calls() {
        static const QStringList session{"puspusu", "pfecbloq", "ptienepermiso", "pordcescala"};
        return vuk::test::callsExcept(session);
    }
    void clearLog() { vuk::test::forgetShown(svc); }
    // The console as the shared case tables read it.
    vuk::test::ConsoleProbe probe() {
        return {svc, [this] { clearLog(); }, [] { return calls(); },
                [](const Driver& d, const QString& tip, int nro) { return rowOf(d, tip, nro); }};
    }

    int branch = 1;
    int right = 1;
    int scale = 0;
    QString company = "Empresa de Prueba";
};

}  // namespace vuk::purchases::test

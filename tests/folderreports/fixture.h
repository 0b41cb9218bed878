#pragma once
// One small set of import and export folders with their documents, cash
// lines, expense items and rates, for the folder report programs.
//
//   CI01 1  open (0), ORDC 10, started 01/02       CE01 1  pending (0), PEDI 20
//   CI01 2  closed 15/03, ORDC 11, its invoices    CE01 2  shipped 10/03 (1), PEDI 21
//   CI01 3  closed with no date recorded           CE01 3  closed 05/04, shipped 20/02
//   CI01 4  draft (-2), started 10/04              OT01 1  another family

#include <QApplication>
#include <QRegularExpression>
#include <deque>
#include <iostream>

#include "tests/params/reports_fixture.h"
#include "tests/support/qtapp.h"

namespace vuk::foldertest {

using paramtest::t;
using vuk::u;

inline Num n(const char* s) {
    return *Num::parse(u(s));
}

inline QApplication& app() {
    return test::offscreenApp("folderreports_tests");
}

class FolderReports : public paramtest::ReportsTest {
  protected:
    FolderReports() : ReportsTest(200) {}
    void SetUp() override {
        app();
        ReportsTest::SetUp();
        if (!db) return;
        for (const char* type : {"CE01", "CEXP", "CI01", "CI02", "OT01"})
            exec("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES (?, ?)",
                 {t(4, type), t(30, type)});
        supplier(1, "PROV UNO");
        customer(1, "ACME SA");
        customer(2, "BETA SRL");
        for (int p : {7, 8, 9}) product(p, QStringLiteral("Producto %1").arg(p));
        rate(2, Date(2026, 2, 1), n("39.0000"));
        rate(2, Date(2026, 3, 1), n("40.0000"));
        rate(2, Date(2026, 5, 1), n("42.0000"));

        folder("CI01", 1, "Importación abierta", 0, "ORDC", 10, 1, Date(2026, 2, 1), {}, {});
        folder("CI01", 2, "Cerrada en marzo", 2, "ORDC", 11, 1, Date(2026, 1, 10), {},
               Date(2026, 3, 15));
        folder("CI01", 3, "Cerrada sin fecha", 2, "", 0, 0, Date(2025, 12, 1), {}, {});
        folder("CI01", 4, "Borrador", -2, "", 0, 0, Date(2026, 4, 10), {}, {});
        folder("CE01", 1, "Exportación pendiente", 0, "PEDI", 20, 1, Date(2026, 2, 5), {}, {});
        folder("CE01", 2, "Embarcada", 1, "PEDI", 21, 2, Date(2026, 2, 10), Date(2026, 3, 10), {});
        folder("CE01", 3, "Cerrada exp", 2, "PEDI", 22, 1, Date(2026, 1, 5), Date(2026, 2, 20),
               Date(2026, 4, 5));
        folder("OT01", 1, "Otra familia", 0, "", 0, 0, Date(2026, 2, 1), {}, {});

        // The import folder's purchase order and invoices.
        purchase("ORDC", 11, Date(2026, 3, 2), 2, "0.00", 0, "CI01", 2);
        purchaseLine("ORDC", 11, 1, 7, "3.0000", "10.00000");
        purchase("FCRE", 30, Date(2026, 3, 5), 2, "30.00", 0, "CI01", 2);
        purchaseLine("FCRE", 30, 1, 7, "1.0000", "5.00000");
        purchaseLine("FCRE", 30, 2, 8, "2.0000", "10.00000");
        purchase("FCRE", 31, Date(2026, 4, 2), 1, "200.00", 0, "CI01", 2);
        purchaseLine("FCRE", 31, 1, 9, "1.0000", "200.00000");
        purchase("FCRE", 32, Date(2026, 6, 1), 1, "999.00", 0, "CI01", 2);  // after
        purchaseLine("FCRE", 32, 1, 9, "1.0000", "999.00000");
        purchase("FCRE", 33, Date(2026, 4, 3), 1, "999.00", -1, "CI01", 2);  // unconfirmed
        purchaseLine("FCRE", 33, 1, 9, "1.0000", "999.00000");
        expense("CI01", 2, 4, "100.00", 1);  // freight, pesos
        expense("CI01", 2, 8, "2.50", 2);    // insurance, dollars

        // The export folders' orders, sales and costs.
        sale("PEDI", 22, Date(2026, 1, 20), 1, 2, "120.00", "0.00");
        saleLine("PEDI", 22, 1, 8, n("4.0000"), n("30.00000"));
        sale("FC", 100, Date(2026, 3, 12), 2, 2, "500.00", "500.00", "CE01", 2);
        saleLine("FC", 100, 1, 7, n("1.0000"), n("500.00000"));
        sale("FC", 101, Date(2026, 3, 20), 2, 2, "300.00", "100.00", "", 0, "PEDI", 21);
        purchase("FCRE", 40, Date(2026, 3, 11), 1, "1000.00", 0, "CE01", 2);
        insert("CEXPRO", {{"CarpTipo", t(4, "CE01")},
                          {"CarpNro", 2},
                          {"Cod_prod", Value(Num(7))},
                          {"CExpCant", Value(n("1.0000"))},
                          {"CExpVenta", Value(n("20000.00"))},
                          {"CExpCosto", Value(n("12000.00"))},
                          {"CExpReint", Value(n("1000.00"))}});
        // Cash: a journal-2 line on the folder, and one of another journal.
        entry(900, 2, Date(2026, 3, 15));
        entryLine(900, 1, "50.00", "0.00", "CE01", 2, "Flete al puerto");
        entry(901, 3, Date(2026, 3, 15));
        entryLine(901, 1, "70.00", "0.00", "CE01", 2, "Asiento de ventas");
    }

    void folder(const char* tipo, int nro, const char* des, int stat, const char* dTipo, int dNro,
                int dCuent, const Date& fch1, const Date& fch2, const Date& cie) {
        insert("FOLDER", {{"CarpTipo", t(4, tipo)},
                          {"CarpNro", nro},
                          {"CarpDes1", t(30, des)},
                          {"CarpStat", stat},
                          {"CarpDepo", 3},
                          {"CarpDTipo", t(7, dTipo)},
                          {"CarpDNro", dNro},
                          {"CarpDCuent", dCuent},
                          {"CarpFch1", Value(fch1)},
                          {"CarpFch2", Value(fch2)},
                          {"CarpFchCie", Value(cie)}});
    }
    // A purchase of supplier 1.
    void purchase(const char* tip, int nro, const Date& day, int currency, const char* total,
                  int status, const char* ctip, int cnro) {
        ReportsTest::purchase(tip, nro, 1, day,
                              {{"CDocuMoned", currency},
                               {"CDocuTotal", Value(n(total))},
                               {"CDocuStatu", status},
                               {"CarpTipo", t(4, ctip)},
                               {"CarpNro", cnro}});
    }
    void purchaseLine(const char* tip, int nro, int line, int prod, const char* qty,
                      const char* price) {
        ReportsTest::purchaseLine(tip, nro, 1, line, prod, n(qty), n(price));
    }
    void sale(const char* tip, int nro, const Date& day, int customer, int currency,
              const char* total, const char* pend, const char* ctip = "", int cnro = 0,
              const char* afcTip = "", int afcNro = 0) {
        ReportsTest::sale(tip, nro, day, customer,
                          {{"DocuMoneda", currency},
                           {"DocuTotal", Value(n(total))},
                           {"DocuPend", Value(n(pend))},
                           {"DocuAfcTip", t(7, afcTip)},
                           {"DocuAfcNro", afcNro}});
        if (cnro != 0)
            insert("DOCCAR", {{"DocuTip", t(7, tip)},
                              {"DocuNro", nro},
                              {"CarpTipo", t(4, ctip)},
                              {"CarpNro", cnro}});
    }
    void expense(const char* tipo, int nro, int item, const char* amount, int currency) {
        insert("CARRUB", {{"CarpTipo", t(4, tipo)},
                          {"CarpNro", nro},
                          {"CRubSis", t(3, "CEX")},
                          {"CRubCod", item},
                          {"CRubImpo", Value(n(amount))},
                          {"CRubMone", currency}});
    }
    void entryLine(int nro, int line, const char* debit, const char* credit, const char* tipo,
                   int cnro, const char* text) {
        ReportsTest::entryLine(
            nro, line, n(debit), n(credit),
            {{"CarpTipo", t(4, tipo)}, {"CarpNro", cnro}, {"LAsiConcep", t(40, text)}});
    }

    // The folders a report's lines name, "CI01 2", in their order, once each
    // where they follow one another.
    static QStringList folders(const QString& text) {
        static const QRegularExpression re(QStringLiteral("^\\s*(C[EI]01|OT01)\\s+(\\d+)\\s"));
        QStringList out;
        for (const QString& line : text.split('\n')) {
            const auto m = re.match(line);
            if (!m.hasMatch()) continue;
            const QString key = m.captured(1) + ' ' + m.captured(2);
            if (out.isEmpty() || out.back() != key) out << key;
        }
        return out;
    }
    static QString lineWith(const QString& text, const QString& part) {
        for (const QString& line : text.split('\n'))
            if (line.simplified().contains(part)) return line.simplified();
        return {};
    }
};

inline Value screenTail() {
    return Value(Text(3, u"SCR"));
}

}  // namespace vuk::foldertest

#pragma once
// A few customers of two brokers with their documents, comments, member
// files and creation dates, a product and a supplier of each kind, for the
// customer report programs.
//
//   1 ACME SA    broker 7, PUEBLO / DEPTO, zone NO, born 29/02/1980,
//                a sale 05/10/2026, a payment and an unconfirmed invoice after,
//                created 10/12/2026, two November comments and one of October
//   2 BETA SRL   broker 7, DEPTO, zone SU, born 20/12/1975, only a return,
//                created 01/10/2026
//   3 ZETA       broker 8, born 10/01/1990, created before the date was kept,
//                a November comment
//   4 ALFA       broker 7, no locality nor department, born 01/03/1985

#include <QApplication>

#include "tests/params/reports_fixture.h"
#include "tests/support/qtapp.h"

namespace vuk::custtest {

using paramtest::t;
using vuk::u;

inline Value d(int y, int m, int day) {
    return Value(Date(y, m, day));
}

inline QApplication& app() {
    return test::offscreenApp("custreports_tests");
}

// 200 characters, the column's whole width.
inline const char* kLongComment =
    "Pide que se lo llame antes de las diez para coordinar la entrega semanal en el deposito "
    "nuevo de la calle Rivera, y que la factura salga a nombre de la sociedad y no del titular "
    "como el mes pasado.";

class CustomerReports : public paramtest::ReportsTest {
  protected:
    CustomerReports() : ReportsTest(200) {}
    void SetUp() override {
        app();
        ReportsTest::SetUp();
        if (!db) return;
        exec("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (901, 'DEPTO')", {});
        exec("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (901, 'PUEBLO')", {});
        customer(1, "ACME SA", 7, 901, 901, "NO", Date(2026, 12, 10));
        customer(2, "BETA SRL", 7, 901, 0, "SU", Date(2026, 10, 1));
        customer(3, "ZETA", 8, 0, 0, "NO", Date());
        customer(4, "ALFA", 7, 0, 0, "", Date(2026, 11, 30));
        member("1", 1, Date(1980, 2, 29));
        member("2", 2, Date(1975, 12, 20));
        member("3", 3, Date(1990, 1, 10));
        member("4", 4, Date(1985, 3, 1));
        sale("FC", 1, Date(2026, 10, 5), 1, {{"DocuMoneda", 1}, {"DocuStatus", 0}});
        sale("PAGO", 2, Date(2026, 11, 20), 1, {{"DocuMoneda", 1}, {"DocuStatus", 0}});
        sale("FC", 3, Date(2026, 12, 1), 1, {{"DocuMoneda", 1}, {"DocuStatus", -1}});
        sale("NC", 4, Date(2026, 11, 1), 2, {{"DocuMoneda", 1}, {"DocuStatus", 0}});
        comment(1, 1, Date(2026, 10, 30), "De octubre");
        comment(1, 2, Date(2026, 11, 3), kLongComment);
        comment(1, 3, Date(2026, 11, 25), "Pago al dia");
        comment(3, 1, Date(2026, 11, 10), "Otro cliente");
        product(7, u("YERBA"), {{"ProdFchAlt", Value(Date(2026, 12, 5))}});
        product(8, u("ARROZ"), {{"ProdFchAlt", Value(Date(2026, 6, 1))}});
        product(9, u("PAN"), {{"ProdFchAlt", Value(Date())}});
        supplier(1, "PROVEEDOR NUEVO", {{"AcreFchAlt", Value(Date(2026, 12, 20))}});
        supplier(2, "PROVEEDOR VIEJO", {{"AcreFchAlt", Value(Date())}});
    }

    void customer(int n, const char* name, int broker, int dep, int loc, const char* zone,
                  const Date& created) {
        ReportsTest::customer(n, name,
                              {{"Dir_deudor", Value(Text(40, QStringLiteral("Calle %1").arg(n)))},
                               {"Tel_fax_de", Value(Text(30, QStringLiteral("099 00%1").arg(n)))},
                               {"DeudCorr", broker},
                               {"Cod_dep", dep},
                               {"Cod_loc", loc},
                               {"ZonaCod", t(4, zone)},
                               {"DeudFchAlt", Value(created)}});
    }
    void member(const char* code, int customer, const Date& born) {
        insert("SOCFIC",
               {{"SFicCod", t(14, code)}, {"Nro_deudor", customer}, {"SFicNac", Value(born)}});
    }
    void comment(int customer, int nro, const Date& day, const char* text) {
        insert("DEUCOM", {{"Nro_deudor", customer},
                          {"DComNro", nro},
                          {"DComFch", Value(day)},
                          {"DComTxt", t(200, text)},
                          {"UsuaNom", t(10, "ANA")}});
    }

    // The customers a report's rows name, by the name in their line.
    static QStringList named(const QString& text, const QStringList& names) {
        QStringList out;
        for (const QString& line : text.split('\n'))
            for (const QString& n : names)
                if (line.contains(n) && !line.contains(QStringLiteral("Cliente:"))) out << n;
        return out;
    }
};

}  // namespace vuk::custtest

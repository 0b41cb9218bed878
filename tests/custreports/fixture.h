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

#include "framework/output/report.h"
#include "tests/params/fixture.h"
#include "tests/support/qtapp.h"

namespace vuk::custtest {

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

inline Value t(int w, const char* s) {
    return Value(Text(w, u(s)));
}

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

class CustomerReports : public paramtest::ParamTest {
  protected:
    void SetUp() override {
        app();
        VUK_SKIP_WITHOUT_ENGINE();
        ParamTest::SetUp();
        withDatabase();
        setPreviewHook([this](Preview& p) {
            ++previews;
            pages = p.report().pageTexts(200);
        });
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
        sale("FC", 1, Date(2026, 10, 5), 1, 0);
        sale("PAGO", 2, Date(2026, 11, 20), 1, 0);
        sale("FC", 3, Date(2026, 12, 1), 1, -1);
        sale("NC", 4, Date(2026, 11, 1), 2, 0);
        comment(1, 1, Date(2026, 10, 30), "De octubre");
        comment(1, 2, Date(2026, 11, 3), kLongComment);
        comment(1, 3, Date(2026, 11, 25), "Pago al dia");
        comment(3, 1, Date(2026, 11, 10), "Otro cliente");
        product(7, "YERBA", Date(2026, 12, 5));
        product(8, "ARROZ", Date(2026, 6, 1));
        product(9, "PAN", Date());
        supplier(1, "PROVEEDOR NUEVO", Date(2026, 12, 20));
        supplier(2, "PROVEEDOR VIEJO", Date());
    }
    void TearDown() override {
        setPreviewHook({});
        ParamTest::TearDown();
    }

    void exec(const QString& sql, const std::vector<Value>& params) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        ASSERT_EQ(st.execute(), data::kRow) << sql.toStdString() << st.lastError().toStdString();
    }
    void customer(int n, const char* name, int broker, int dep, int loc, const char* zone,
                  const Date& created) {
        exec(
            "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Dir_deudor, Tel_fax_de, DeudCorr, "
            "Cod_dep, Cod_loc, ZonaCod, DeudFchAlt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {n, t(30, name), Value(Text(40, QStringLiteral("Calle %1").arg(n))),
             Value(Text(30, QStringLiteral("099 00%1").arg(n))), broker, dep, loc, t(4, zone),
             Value(created)});
    }
    void member(const char* code, int customer, const Date& born) {
        exec("INSERT INTO SOCFIC (SFicCod, Nro_deudor, SFicNac) VALUES (?, ?, ?)",
             {t(14, code), customer, Value(born)});
    }
    void sale(const char* tip, int nro, const Date& day, int customer, int status) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuStatus) VALUES (?, ?, ?, ?, 1, ?)",
            {t(7, tip), nro, Value(day), customer, status});
    }
    void comment(int customer, int nro, const Date& day, const char* text) {
        exec(
            "INSERT INTO DEUCOM (Nro_deudor, DComNro, DComFch, DComTxt, UsuaNom) VALUES (?, ?, "
            "?, ?, ?)",
            {customer, nro, Value(day), t(200, text), t(10, "ANA")});
    }
    void product(int code, const char* name, const Date& created) {
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdFchAlt) VALUES (?, ?, ?)",
             {Value(Num(code)), t(40, name), Value(created)});
    }
    void supplier(int n, const char* name, const Date& created) {
        exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed, AcreFchAlt) VALUES (?, ?, ?)",
             {n, t(30, name), Value(created)});
    }

    // Runs a report program (to the screen) and gives its text.
    QString issue(const char* program, std::vector<Value> args) {
        pages.clear();
        previews = 0;
        std::vector<Arg> a(args.begin(), args.end());
        call(u(program), a);
        QStringList all;
        for (const QStringList& p : pages) all << p.join('\n');
        return all.join(QStringLiteral("\n"));
    }
    // The customers a report's rows name, by the name in their line.
    static QStringList named(const QString& text, const QStringList& names) {
        QStringList out;
        for (const QString& line : text.split('\n'))
            for (const QString& n : names)
                if (line.contains(n) && !line.contains(QStringLiteral("Cliente:"))) out << n;
        return out;
    }

    std::vector<QStringList> pages;
    int previews = 0;
};

}  // namespace vuk::custtest

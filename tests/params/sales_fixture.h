#pragma once
// The sales reports' fixture: one period of documents of every kind, saved
// as the entry saves them, and the preview's text of a report.

#include <QApplication>

#include "framework/output/report.h"
#include "sales/entry.h"
#include "tests/params/fixture.h"
#include "tests/support/qtapp.h"

namespace vuk::paramtest {

inline QApplication& app() {
    return test::offscreenApp("params_tests");
}

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

class SalesReports : public ParamTest {
  protected:
    void SetUp() override {
        app();
        VUK_SKIP_WITHOUT_ENGINE();
        ParamTest::SetUp();
        withDatabase();
    }
    void TearDown() override {
        setPreviewHook({});
        ParamTest::TearDown();
    }
    void exec(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        EXPECT_EQ(st.execute(), data::kRow)
            << sql.toStdString() << ": " << st.lastError().toStdString();
    }
    // A document saved and confirmed as the entry does, with its nets.
    void doc(const char* tip, int deudor, const Date& emi, int moneda, int status,
             std::vector<sales::docs::Line> lines, const char* dto1 = "0", const char* dto2 = "0",
             int sucu = 1) {
        sales::docs::Header h;
        h.tip = u8(tip);
        h.emi = emi;
        h.deudor = deudor;
        h.moneda = moneda;
        h.sucu = sucu;
        h.dto1 = *Num::parse(u8(dto1), 2);
        h.dto2 = *Num::parse(u8(dto2), 2);
        QString error;
        ASSERT_TRUE(sales::docs::saveNew(*db, h, lines, &error)) << error.toStdString();
        exec("UPDATE DOCUME SET DocuStatus = ? WHERE DocuTip = ? AND DocuNro = ?",
             {status, Text(7, h.tip), h.nro});
    }
    static sales::docs::Line line(const char* qty, const char* price, const char* rate) {
        return {Num(1),
                *Num::parse(u8(qty), 4),
                *Num::parse(u8(price), 5),
                *Num::parse(u8(rate), 2),
                Num::fromRaw(0, 2),
                0};
    }
    // One period: an invoice with two rates and both discounts, a credit
    // note, a "DEVO", an "NCRF", a "DCDOT", a payment, a delivery note, an
    // unconfirmed invoice and a dollar invoice.
    void fixture() {
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (10, 'DIEZ')");
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (20, 'VEINTE')");
        const Date d1(2026, 11, 3), d2(2026, 11, 4);
        doc("FCCR", 10, d1, 1, 0,
            {line("3", "3.33", "22"), line("1", "0.01", "22"), line("2", "7.77", "10"),
             line("1", "0.05", "10")},
            "7.5", "3.33");                                   // net 22.88
        doc("NCCR", 10, d2, 1, 0, {line("1", "5", "22")});    // -5.00
        doc("DEVO", 10, d2, 1, 0, {line("1", "7", "0")});     // no sale
        doc("NCRF", 20, d2, 1, 0, {line("1", "1.10", "0")});  // financial
        doc("DCDOT", 20, d2, 1, 0, {line("1", "2.20", "0")});
        doc("PAGO", 10, d2, 1, 0, {line("1", "100", "0")});
        doc("REMI", 10, d2, 1, 0, {line("1", "100", "0")});
        doc("FCCR", 10, d2, 1, -1, {line("1", "300", "22")});  // unconfirmed
        doc("FCCR", 20, d2, 2, 0, {line("1", "10", "22")});    // dollars
    }
    std::vector<QStringList> pages;
    QString previewed(const QString& program, std::vector<Arg> args) {
        pages.clear();
        setPreviewHook([this](Preview& p) { pages = p.report().pageTexts(200); });
        call(program, std::move(args));
        QStringList all;
        for (const auto& p : pages) all << p.join('\n');
        return all.join('\n');
    }
};

}  // namespace vuk::paramtest

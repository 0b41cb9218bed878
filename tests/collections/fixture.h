#pragma once
// Customers with due dates in two currencies, the collections' arrears
// rate, the VAT rates of the starter accounts, a collection-order series at
// the workstation's branch, and the collection console over them.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "sales/entry.h"
#include "tests/support/arranged.h"
#include "tests/support/program.h"
#include "tests/support/program_test.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::collections::test {

using namespace vuk::ui;

// The workstation's date of the scripted services.
inline const Date kToday{2026, 12, 27};

inline Num n(const char* s) {
    return *Num::parse(QString::fromLatin1(s), 2);
}

class CollectionsTest : public vuk::test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (!opened()) return;
        auto& reg = Registry::instance();
        for (const char* p : {"paudit", "wvvercab", "wvervenc", "wcreditos", "rkordenvuk",
                              "wseldeud", "wselmone", "wctasoc"})
            reg.intercept(p, [](Args&) {});
        reg.intercept("pifsist", [this](Args& a) { a[1] = pos ? 1 : 0; });
        reg.intercept("wcalcasg", [this](Args& a) {
            a[0] = Value(n(allocate));
            allocated.push_back(a[1].text().padded());
        });
        exec("INSERT INTO [HABILI] ([HabiCod], [HabiDes]) VALUES (3, 'Buen pagador')");
        exec(
            "INSERT INTO [DEUDOR] ([Nro_deudor], [Nom_deudor], [HabiCod], [DeudWindow], "
            "[PlazCod]) VALUES (10, 'Comercial Diez', 3, 5000, 4)");
        exec(
            "INSERT INTO [DEUDOR] ([Nro_deudor], [Nom_deudor], [HabiCod], [DeudWindow]) VALUES "
            "(20, 'Veinte', 9, 0)");
        exec("DELETE FROM [MONEDA]");
        exec("INSERT INTO [MONEDA] ([Cod_moneda], [Simbolo_mo]) VALUES (1, '$'), (2, 'U$S')");
        // The rate collections keep for pesos: 29.930 % a year, so that 100.00
        // due 100 days ago owes 8.20 of arrears, 10.00 with VAT.
        exec(
            "INSERT INTO [POLITE] ([PoliCod], [PoliMoneda], [Cod_famili], [SFamCod], [PlazCod], "
            "[PlazRecF]) VALUES (999, 1, 999, 1, 999, 29.93)");
        exec("INSERT INTO [NUMDOC] ([DocuTip], [SucuCod], [NDocUlt]) VALUES ('OCOB 01', 1, 0)");
    }
    void TearDown() override {
        sales::docs::setPostingFault({});
        ProgramTest::TearDown();
    }
    Session seatedAt() const override {
        return vuk::test::seat(7, "MARIA", "CAJA1", 1, "CENTRO", "Empresa de Prueba");
    }

    void exec(const QString& sql, const std::vector<Value>& params = {},
              data::Database* on = nullptr) {
        data::Database& d = on ? *on : *db;
        auto& st = d.prepare(sql, sql);
        st.bindAll(params);
        ASSERT_EQ(st.execute(), 0) << st.lastError().toStdString();
    }
    QString scalar(const QString& sql, const std::vector<Value>& params = {},
                   data::Database* on = nullptr) {
        data::Database& d = on ? *on : *db;
        auto& st = d.prepare(sql, sql);
        st.bindAll(params);
        QString out;
        if (st.fetchFirst() == data::kRow) out = st.str(0);
        st.close();
        return out;
    }
    QString money(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        QString out;
        if (st.fetchFirst() == data::kRow) out = st.num(0, 2).toString();
        st.close();
        return out;
    }
    int count(const QString& sql, const std::vector<Value>& params = {}) {
        return scalar(sql, params).toInt();
    }

    // A confirmed document, pending for its total.
    void doc(const QString& tip, int nro, int deudor, int moneda, const char* total,
             const Date& emi = Date(2026, 9, 1), const QString& coment = {}) {
        exec(
            "INSERT INTO [DOCUME] ([DocuTip], [DocuNro], [DocuFchEmi], [Nro_deudor], "
            "[DocuMoneda], [DocuTotal], [DocuPend], [DocuStatus], [DocuAfcTip], [DocuAfcNro], "
            "[DocuComent], [SucuCod]) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 'PEDI', 77, ?, 1)",
            {Text(7, tip), nro, emi, deudor, moneda, n(total), n(total), Text(60, coment)});
    }
    // One of a document's own due dates.
    void due(const QString& tip, int nro, const Date& when, const char* amount,
             const char* type = "  N") {
        exec(
            "INSERT INTO [VENCIM] ([DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], "
            "[DocuAsoNro], [VencTipo], [DocuMonto]) VALUES (?, ?, ?, '', 0, ?, ?)",
            {Text(7, tip), nro, when, Text(3, QString::fromLatin1(type)), n(amount)});
    }
    // What another document paid of a due date, as the sales operations
    // store it.
    void paid(const QString& tip, int nro, const Date& when, const QString& by, int byNro,
              const char* amount) {
        exec(
            "INSERT INTO [VENCIM] ([DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], "
            "[DocuAsoNro], [VencTipo], [DocuMonto]) VALUES (?, ?, ?, ?, ?, 'APL', ?)",
            {Text(7, tip), nro, when, Text(7, by), byNro, -n(amount)});
    }
    // The three due dates of the allocation: two 100 days late, 100.00
    // pending and 110.00 to collect each, and one of 50.00 not due yet.
    void threeDueDates() {
        doc("FC", 1, 10, 1, "100.00");
        due("FC", 1, Date(2026, 9, 18), "100.00");
        doc("FC", 2, 10, 1, "100.00");
        due("FC", 2, Date(2026, 9, 18), "100.00");
        doc("FC", 3, 10, 1, "50.00");
        due("FC", 3, Date(2027, 1, 10), "50.00");
    }
    // The console open on a customer and a currency, loaded.
    Driver console(int cli = 10, int mon = 1) {
        Driver d = Driver::launch("wcobran2");
        if (!d.open()) return d;
        d.type("Cli", QString::number(cli)).tab();
        d.type("Mon", QString::number(mon)).tab();
        return d;
    }
    // Typed into a row's Real cell, left with Enter.
    static void typeReal(Driver& d, int row, const char* amount) {
        d.row(row);
        d.focusGrid(7);
        d.list().typeCell(QString::fromLatin1(amount));
    }
    // A document's pending amount and its own due dates' open amounts.
    QString pending(const QString& tip, int nro) {
        return money("SELECT [DocuPend] FROM [DOCUME] WHERE [DocuTip] = ? AND [DocuNro] = ?",
                     {Value(Text(7, tip)), Value(nro)});
    }
    // Own rows name no associated document or the document itself.
    QString openOn(const QString& tip, int nro, const Date& when) {
        return money(
            "SELECT sum(CASE WHEN [DocuAsoTip] = '' OR ([DocuAsoTip] = [DocuTip] AND "
            "[DocuAsoNro] = [DocuNro]) THEN [DocuMonto] ELSE -abs([DocuMonto]) END) FROM "
            "[VENCIM] WHERE [DocuTip] = ? AND [DocuNro] = ? AND [DocuFchVto] = ?",
            {Value(Text(7, tip)), Value(nro), Value(when)});
    }
    // Nothing of an order anywhere.
    void expectNothingWritten() {
        EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] LIKE 'OCOB%'"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM [DOCULI]"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuAsoTip] <> ''"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM [KCOLA]"), 0);
        EXPECT_EQ(scalar("SELECT [NDocUlt] FROM [NUMDOC] WHERE [DocuTip] = 'OCOB 01'"), "0");
        EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuPend] <> [DocuTotal]"), 0);
    }
    static QStringList column(const Driver& d, const char* var) {
        return d.columnValues(QString::fromLatin1(var));
    }

    bool pos = true;
    const char* allocate = "0";
    QStringList allocated;  // the patterns wcalcasg was handed
};

}  // namespace vuk::collections::test

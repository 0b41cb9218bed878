#pragma once
// A database with customers, due-date profiles, the starter accounts and
// VAT rates, the document programs registered, and helpers to enter
// documents as a workstation does.

#include <gtest/gtest.h>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "sales/entry.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::docs::test {

using sales::docs::Header;
using sales::docs::Line;

inline Num n(const char* s, int decimals) {
    return *Num::parse(QString::fromLatin1(s), decimals);
}

inline const Date kDay{2026, 12, 27};
inline constexpr int kShortWaitMs = 100;

// What an operation says when the row it waited for stayed held.
inline QString busy(const QString& row) {
    return QStringLiteral("%1 (%2); intente de nuevo en unos momentos")
        .arg(QString::fromUtf8(data::kHeldMessage), row);
}

// A document of that type dated kDay, of the customer given.
inline Header docHeader(const QString& tip, int deudor = 0) {
    Header h;
    h.tip = tip;
    h.emi = kDay;
    h.deudor = deudor;
    return h;
}

// A line of product 1.
inline Line line(const char* qty, const char* price, const char* rate, const char* bonus = "0") {
    return {Num(1), n(qty, 4), n(price, 5), n(rate, 2), n(bonus, 2), 0};
}

class DocsTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        ASSERT_EQ(vuk::test::openProgram(db, url, svc, Session{}), QString());
        // A row held on purpose by another workstation is waited for only
        // a moment.
        ASSERT_TRUE(db->setLockWait(kShortWaitMs));
        auto& reg = Registry::instance();
        reg.intercept("pfecbloq", [this](Args& a) { a[0] = lockDate; });
        reg.intercept("paudit", [](Args&) {});
        // Customer 10 pays in two instalments, at 30 and 60 days; 20 has no
        // profile and pays on the issue date.
        exec(
            "INSERT INTO [DEUDOR] ([Nro_deudor], [Nom_deudor], [PlazCod], [DeudWindow]) "
            "VALUES (10, 'DIEZ', 5, 1000)");
        exec(
            "INSERT INTO [DEUDOR] ([Nro_deudor], [Nom_deudor], [PlazCod]) VALUES (20, 'VEINTE', "
            "0)");
        exec(
            "INSERT INTO [PLAZVT] ([PlazCod], [PVtoCuota], [PVtoDias], [PVtoPorc]) VALUES (5, 1, "
            "30, 50)");
        exec(
            "INSERT INTO [PLAZVT] ([PlazCod], [PVtoCuota], [PVtoDias], [PVtoPorc]) VALUES (5, 2, "
            "60, 50)");
        if (!HasFatalFailure()) fill();
    }
    // What a fixture adds once the customers are there; nothing by default.
    virtual void fill() {}
    void TearDown() override {
        sales::docs::setPostingFault({});
        vuk::test::closeProgram();
    }

    void exec(const char* sql, data::Database* on = nullptr) {
        data::Database& d = on ? *on : *db;
        auto& st = d.prepare(QString::fromUtf8(sql), QString::fromUtf8(sql));
        ASSERT_EQ(st.execute(), 0) << st.lastError().toStdString();
    }
    // The first column of the first row, as text ("" when none).
    QString scalar(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::scalarOf(*db, sql, params);
    }
    // The same as an exact amount.
    QString amount(const QString& sql, const std::vector<Value>& params = {}, int decimals = 2) {
        return vuk::test::amountOf(*db, sql, params, decimals);
    }
    int count(const QString& sql, const std::vector<Value>& params = {}) {
        return scalar(sql, params).toInt();
    }
    QString pending(const QString& tip, int nro) {
        return amount("SELECT [DocuPend] FROM [DOCUME] WHERE [DocuTip] = ? AND [DocuNro] = ?",
                      {Value(Text(7, tip)), Value(nro)});
    }

    // An invoice of customer 10 entered and confirmed.
    int invoice(const std::vector<Line>& lines, const char* tip = "FC", int deudor = 10) {
        Header h = docHeader(QString::fromLatin1(tip), deudor);
        QString error;
        EXPECT_TRUE(sales::docs::saveNew(*db, h, lines, &error)) << error.toStdString();
        EXPECT_TRUE(sales::docs::confirm(*db, h.tip, h.nro, &error)) << error.toStdString();
        return h.nro;
    }

    // A payment of customer 10 against the invoice `fc`, saved and
    // confirmed at once with one line of `amount`.
    void payment(int fc, const char* amount, Header* pay) {
        *pay = docHeader("PAGO", 10);
        pay->afcTip = "FC";
        pay->afcNro = fc;
        QString error;
        ASSERT_TRUE(sales::docs::saveConfirmed(*db, *pay, {line("1", amount, "0")}, &error))
            << error.toStdString();
    }
    // Another workstation takes the document's row under lock, in the
    // transaction the caller has opened on `other`.
    static void holdDocument(data::Database& other, const char* tip, int nro) {
        auto& lock = other.prepare("hold_docume",
                                   "SELECT [DocuNro] FROM [DOCUME] WITH (UPDLOCK) WHERE "
                                   "[DocuTip] = ? AND [DocuNro] = ?");
        lock.bind(0, Value(Text(7, QString::fromLatin1(tip)))).bind(1, Value(nro));
        ASSERT_EQ(lock.fetchFirst(), 0) << lock.lastError().toStdString();
        lock.close();
    }

    ScriptedServices svc;
    Date lockDate{2026, 1, 1};
};

}  // namespace vuk::docs::test

/*
 * Prepares the database for each purchases test and gives it the means to act on it and read the
 * result. Set-up shortens the lock wait, takes over the lock-date and audit programs, and seeds
 * two suppliers and two currencies, but only once the base class has opened the database. A test
 * then writes documents, either as bare rows or through the docs functions, calls programs by name
 * and reads back columns by document key. The lock date and the audit list are shared with the
 * intercepted programs, which read and fill them during a call.
 */
#pragma once
// A database with suppliers, currencies and purchase documents, every
// program registered; helpers to enter documents as a workstation does and
// to read what was written.

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "purchases/entry.h"
#include "tests/support/arranged.h"
#include "tests/support/program.h"
#include "tests/support/program_test.h"
#include "tests/support/testdb.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace,
// where QString lives. It makes failed comparisons show readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::purchases::test {

using namespace vuk::ui;
using docs::Header;
using docs::Line;

// The workstation's date of the scripted services.
inline const Date kToday{2026, 12, 27};

// The text must be a number that parse accepts, since the result is dereferenced at once.
inline Num n(const char* s, int decimals) {
    return *Num::parse(QString::fromLatin1(s), decimals);
}

// A line of product 1.
inline Line line(const char* qty, const char* price, const char* rate, const char* bonus = "0") {
    return {Num(1), n(qty, 4), n(price, 5), n(rate, 2), n(bonus, 2), 0};
}

// A purchase document header row as the console lists it.
struct Doc {
    // The type has no usable default, so a test sets it; supplier 7 and currency 1 below are ones
    // that SetUp seeds.
    QString tip{};
    int nro = 0;
    int acreed = 7;
    int status = 0;
    QString total = "100.00";
    int moneda = 1;
    QString coment{};
    QString afcTip{};
    int afcNro = 0;
    QString carp{};
    int carpNro = 0;
    int nasie = 0;
    Date emi = kToday;
};

inline constexpr int kShortWaitMs = 100;

// What a writer says when the row it waited for stayed held.
inline QString busy(const QString& row) {
    // The text is built on the data layer's own message, so a change of wording there carries over
    // to the tests. Both places are filled in one arg call, so a percent sign in the row's name is
    // not taken for a marker.
    return QStringLiteral("%1 (%2); intente de nuevo en unos momentos")
        .arg(QString::fromUtf8(data::kHeldMessage), row);
}

class PurchasesTest : public vuk::test::ProgramTest {
  protected:
    void SetUp() override {
        // The base goes first because it opens db; when that did not happen, the return below
        // keeps the rest from using it.
        ProgramTest::SetUp();
        if (!opened()) return;
        // A row held on purpose by another workstation is waited for only
        // a moment.
        ASSERT_TRUE(db->setLockWait(kShortWaitMs));
        auto& reg = Registry::instance();
        // The lambda reads lockDate on each call, so a test can still change it after SetUp.
        reg.intercept("pfecbloq", [this](Args& a) { a[0] = lockDate; });
        reg.intercept("paudit", [this](Args& a) {
            audits << QString::number(a[0].toInt()) + " " + a[1].str();
        });
        addSupplier(7, "PROVEEDOR SIETE");
        addSupplier(8, "PROVEEDOR OCHO");
        addCurrency(1, "$");
        addCurrency(2, "U$S");
    }
    void TearDown() override {
        // The write fault is held outside the fixture, so it is reset here lest one test's fault
        // reach the next.
        docs::setWriteFault({});
        ProgramTest::TearDown();
    }
    Session seatedAt() const override {
        return vuk::test::seat(7, "MARIA", "CAJA1", 1, {}, "Empresa de Prueba");
    }

    // Passing another connection in `on` runs the statement there, as a second workstation would;
    // null means the test's own.
    int exec(const QString& sql, const std::vector<Value>& params = {},
             data::Database* on = nullptr) {
        return vuk::test::execSql(on ? *on : *db, sql, params);
    }
    // The first column of the first row, as text ("" when none).
    QString scalar(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::scalarOf(*db, sql, params);
    }
    QString amount(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::amountOf(*db, sql, params);
    }
    int count(const QString& sql, const std::vector<Value>& params = {}) {
        // No row gives an empty text and so 0, which means status and entryOf also return 0 for a
        // document that does not exist.
        return scalar(sql, params).toInt();
    }

    void addSupplier(int code, const QString& name, int list = 0) {
        // Deleting first lets a test call this again for a code that SetUp has seeded, to change
        // its name or list.
        exec("DELETE FROM ACREED WHERE Nro_acreed = ?", {code});
        exec(
            "INSERT INTO ACREED (Nro_acreed, Nom_acreed, ProvApLst, ProvLst1, ProvLst2) VALUES "
            "(?, ?, 'S', ?, 0)",
            {code, Text(30, name), list});
    }
    void addCurrency(int code, const QString& symbol) {
        exec("DELETE FROM MONEDA WHERE Cod_moneda = ?", {code});
        exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (?, ?)", {code, Text(5, symbol)});
    }
    void addDoc(const Doc& d, data::Database* on = nullptr) {
        // Writes the header row alone, past the checks of saveNew: no lines and no due dates, so
        // pending has nothing to add up for it.
        exec(
            "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuMoned, "
            "CDocuTotal, CDocuStatu, CDocuComen, CDocuAfcTi, CDocuAfcNr, CarpTipo, CarpNro, "
            "C_NCRF_Nro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Text(7, d.tip), d.nro, d.acreed, d.emi, d.moneda, *Num::parse(d.total), d.status,
             Text(60, d.coment), Text(7, d.afcTip), d.afcNro, Text(4, d.carp), d.carpNro, d.nasie},
            on);
    }

    // A document entered and, unless told, confirmed, as tcfactu leaves it.
    Key enter(const QString& tip, int acreed, const std::vector<Line>& lines, bool confirmIt = true,
              const QString& afcTip = {}, int afcNro = 0, int nro = 0) {
        Header h;
        h.tip = tip;
        h.nro = nro;
        h.acreed = acreed;
        h.emi = kToday;
        h.afcTip = afcTip;
        h.afcNro = afcNro;
        QString error;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(docs::saveNew(*db, h, lines, &error)) << error.toStdString();
        // The key is taken from the header after saving: called with number 0, saveNew puts the
        // assigned number there.
        const Key k{h.tip, h.nro, h.acreed};
        if (confirmIt) {
            EXPECT_TRUE(docs::confirm(*db, k, &error)) << error.toStdString();
        }
        return k;
    }
    QString pending(const Key& k) {
        // Adds up what remains on the due dates, so it goes down as payments are applied.
        return amount(
            "SELECT sum(CVenMonto) FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND "
            "Nro_acreed = ?",
            {Text(7, k.tip), k.nro, k.acreed});
    }
    int status(const Key& k) {
        return count(
            "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND "
            "Nro_acreed = ?",
            {Text(7, k.tip), k.nro, k.acreed});
    }
    int entryOf(const Key& k) {
        return count(
            "SELECT C_NCRF_Nro FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND "
            "Nro_acreed = ?",
            {Text(7, k.tip), k.nro, k.acreed});
    }
    // Another workstation takes the document's row under lock, in the
    // transaction the caller has opened on `other`.
    static void hold(data::Database& other, const Key& k) {
        // UPDLOCK lasts until the transaction on `other` ends. Without an open transaction it
        // would be gone as soon as the statement finished.
        auto& lock = other.prepare("hold_cdocum",
                                   "SELECT CDocuNro FROM CDOCUM WITH (UPDLOCK) WHERE CDocuTip = ? "
                                   "AND CDocuNro = ? AND Nro_acreed = ?");
        lock.bindAll({Value(Text(7, k.tip)), Value(k.nro), Value(k.acreed)});
        ASSERT_EQ(lock.fetchFirst(), 0) << lock.lastError().toStdString();
        // Closes the statement only; the row stays locked.
        lock.close();
    }
    static std::vector<Arg> keyArgs(const Key& k) {
        return {Value(Text(7, k.tip)), Value(Num(k.nro)), Value(Num(k.acreed))};
    }
    static Args keyArgsOf(const Key& k) {
        return {Value(Text(7, k.tip)), Value(Num(k.nro)), Value(Num(k.acreed))};
    }
    // A program called with literals.
    static bool run(const QString& program, const Args& a) {
        // The arguments are const here, so whatever the program writes to them is lost. A test
        // that needs them back builds its own Arg list and uses call.
        std::vector<Arg> args(a.begin(), a.end());
        return call(program, std::move(args));
    }

    // Early enough for documents dated kToday to pass unless a test moves it.
    Date lockDate{2026, 1, 1};
    QStringList audits;  // "user text" of every audit line
};

}  // namespace vuk::purchases::test

#pragma once
// A few dozen customers with categories, statuses, qualifications, payment
// classes and sub-clients, and the customer screens driven over them.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/driver.h"
#include "tests/support/arranged.h"
#include "tests/support/program.h"
#include "tests/support/program_test.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::custtest {

using namespace vuk::ui;

// Customer i (1..36) is number 10*i. Every third is a member (category 2);
// every fourth has sub-clients; the profile cycles over prepaid (1), cash
// (2), a profile whose payment mode is missing (3), scheduled (4) and a
// missing profile (9); credit by grade "N" for every fifth, blank after it.
struct Customer {
    int number;
    QString name;
    QString ruc;
    int category;
    QString subFlag;
    int profile;
    int policy;
    QString creditByGrade;
    int key;
};

inline std::vector<Customer> customers() {
    std::vector<Customer> out;
    const int profiles[] = {1, 2, 3, 4, 9};
    for (int i = 1; i <= 36; ++i) {
        Customer c;
        c.number = 10 * i;
        c.name = QStringLiteral("cliente %1").arg(i, 2, 10, QLatin1Char('0'));
        c.category = i % 3 == 0 ? 2 : 1;
        // Members hold a cédula, the others a RUT; one member's cédula is
        // longer than 14 characters with leading blanks.
        c.ruc = c.category == 2 ? QStringLiteral("%1").arg(1000000 + i)
                                : QStringLiteral("21%1").arg(i, 10, 10, QLatin1Char('0'));
        if (i == 9) c.ruc = QStringLiteral("  4567890-1 ext 22");
        c.subFlag = i % 4 == 0 ? QStringLiteral("S") : QStringLiteral("N");
        c.profile = profiles[(i - 1) % 5];
        c.policy = i % 7 == 0 ? 77 : 1 + i % 2;
        c.creditByGrade = i % 5 == 0 ? QStringLiteral("N") : i % 5 == 1 ? QString() : "S";
        c.key = i % 4;
        out.push_back(c);
    }
    return out;
}

inline int exec(data::Database& db, const QString& sql, const std::vector<Value>& params = {}) {
    auto& st = db.prepare(sql, sql);
    st.bindAll(params);
    const int s = st.execute();
    EXPECT_EQ(s, data::kRow) << sql.toStdString() << ": " << st.lastError().toStdString();
    return s;
}

class CustomersTest : public vuk::test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (!opened()) return;
        setUserCancel(false);
        fill();
        auto& reg = Registry::instance();
        // The programs the screens start are intercepted: the tests read
        // their calls from the log.
        for (const char* p :
             {"tdeudor",  "tclient",  "wverdeud", "wctacli",  "wdocume",    "wverdoc3",
              "tsubcli",  "wvisitas", "wcredcl",  "tdeucom",  "tcontcob",   "rficli",
              "rficsoc",  "wrepsoc",  "tficha",   "tauxrub",  "wclifolder", "pcc_import",
              "wretdeud", "wfunfoto", "tpsubcli", "wverscli", "rsocauto",   "wvxpxsui",
              "wctascli", "wvsubcli", "wrsubcli", "pupdwind"})
            reg.intercept(p, [](Args&) {});
        reg.intercept("wmedio", [this](Args& a) { a[2] = Value(Text(3, destination)); });
        reg.intercept("pgetdisp", [this](Args& a) { a[2] = Value(available); });
        reg.intercept("ptienepermiso", [this](Args& a) { a[2] = Value(Num(right ? 1 : 0)); });
        reg.intercept("wbusccli", [this](Args& a) { a[0] = Value(Num(found)); });
    }
    void TearDown() override {
        ProgramTest::TearDown();
        setUserCancel(false);
    }
    Session seatedAt() const override {
        return vuk::test::seat(5, "ANA", "CAJA1", 1, "CENTRO", "Empresa de Prueba");
    }

    void fill() {
        struct Mode {
            int code;
            const char *cls, *name;
        };
        for (const Mode& m :
             {Mode{1, "X", "Prepago"}, Mode{2, "C", "Contado"}, Mode{3, "P", "Pautado"}})
            exec(*db, "INSERT INTO KMPAG (MPagCod, MPagClase, MPagDesc) VALUES (?, ?, ?)",
                 {m.code, Text(1, QString::fromUtf8(m.cls)), Text(30, QString::fromUtf8(m.name))});
        const std::pair<int, int> profiles[] = {{1, 1}, {2, 2}, {3, 99}, {4, 3}};
        for (auto [plaz, mpag] : profiles)
            exec(*db,
                 "INSERT INTO PERFIL (PlazCod, PlazDesc, MPagCod, PlazTip) VALUES (?, ?, ?, ?)",
                 {plaz, Text(30, QStringLiteral("Perfil %1").arg(plaz)), mpag, Text(1)});
        for (int p : {1, 2})
            exec(*db, "INSERT INTO POLITI (PoliCod, PoliDes) VALUES (?, ?)",
                 {p, Text(40, QStringLiteral("Politica %1").arg(p))});
        for (int h : {1, 2, 3})
            exec(*db, "INSERT INTO HABILI (HabiCod, HabiDes) VALUES (?, ?)",
                 {h, Text(40, QStringLiteral("Calificacion %1").arg(h))});
        for (const Customer& c : customers())
            exec(*db,
                 "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, Dir_deudor, Tel_fax_de, "
                 "CateTip, PoliCod, PlazCod, DeudAbre, DeudCredxG, DeudWindow, DeudKey, HabiCod, "
                 "DeudMail) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {c.number, Text(30, c.name), Text(20, c.ruc), Text(40, u"Calle 1"),
                  Text(30, u"099 123"), c.category, c.policy, c.profile, Text(1, c.subFlag),
                  Text(1, c.creditByGrade), Num::fromRaw(10000 + c.number, 2), c.key,
                  1 + c.number % 3, Text(60)});
        // Sub-clients: customer 40 (flag "S") numbered 3, 1, 2 with every
        // status; customer 50 (flag "N") has one all the same.
        struct Sub {
            int customer, number;
            const char* name;
            int ced, cd, status;
            const char* mode;
        };
        const Sub subs[] = {{40, 3, "tercero", 3333333, 3, -2, "a"},
                            {40, 1, "primero", 1111111, 1, 1, "B"},
                            {40, 2, "segundo", 2222222, 2, -3, "C"},
                            {50, 1, "unico", 5555555, 5, 2, "D"}};
        for (const Sub& s : subs)
            exec(*db,
                 "INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed, SCliChDNro, "
                 "SCliStatus, SCliSConta) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {s.customer, s.number, Text(30, QString::fromUtf8(s.name)), s.ced, s.cd, s.status,
                  Text(1, QString(s.mode).toUpper())});
    }

    // The numbers of the grid's rows.
    static QStringList numbers(const Driver& d) { return d.columnValues("Nro_deudor"); }
    static QStringList range(int from, int to) {
        QStringList out;
        for (int n = from; n <= to; n += 10) out << QString::number(n);
        return out;
    }
    // Every logged call of the intercepted programs, as "name(a, b, ...)".
    QStringList calls() const {
        static const QStringList quiet{"puspusu", "ptienepermiso", "wmedio", "pgetdisp",
                                       "wbusccli"};
        return vuk::test::callsExcept(quiet, vuk::test::argText, QStringLiteral(", "));
    }
    void clearLog() {
        Registry::instance().clearLog();
        svc.errors.clear();
    }

    // Customer i's row in a list loaded from 0.
    static int rowOf(int number) { return number / 10 - 1; }
    // An option code typed on a customer's row of a customer list, then
    // Enter: the calls it makes and the one error it shows, if any; where
    // the list reloads, the code is cleared from the row.
    struct OptionCase {
        int customer;
        char code;
        QStringList calls;
        QString error;
    };
    void expectOptions(Driver& d, const std::vector<OptionCase>& cases, bool reloads) {
        for (const OptionCase& c : cases) {
            SCOPED_TRACE(std::string(1, c.code) + " on " + std::to_string(c.customer));
            clearLog();
            d.option(rowOf(c.customer), QChar(c.code)).enter();
            EXPECT_EQ(calls(), c.calls);
            EXPECT_EQ(svc.errors,
                      c.error.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.error});
            if (reloads) {
                EXPECT_EQ(d.cell(rowOf(c.customer), "Op"), "");
            }
        }
    }

    QString destination;                 // what wmedio answers
    Num available = Num::fromRaw(0, 2);  // what pgetdisp answers
    bool right = true;                   // what ptienepermiso answers
    int found = 0;                       // what wbusccli answers
};

}  // namespace vuk::custtest

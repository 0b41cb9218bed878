#pragma once
// Payroll runs, their movements, the items, the works and the employees, the
// session of a workstation, and the programs the payroll screens call, each
// intercepted and logged where a test asks for it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::payroll::test {

using namespace vuk::ui;

// The workstation's date of the scripted services.
inline const Date kToday{2026, 12, 27};

class PayrollTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        setServices(&svc);
        app::registerAll();
        ASSERT_EQ(data::ensureSchema(*db), QString());
        Context::instance().setDb(db.get());
        Session s;
        s.user = 7;
        s.userName = "maria";
        s.workstation = "CAJA1";
        s.branch = 1;
        s.branchName = "CENTRO";
        s.company = "Empresa de Prueba";
        Context::instance().setSession(s);
        auto& reg = Registry::instance();
        reg.clearIntercepts();
        reg.clearLog();
        reg.intercept("paudit", [this](Args& a) { audits << a[1].str(); });
    }
    void TearDown() override {
        closeAllScreens();
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
        Context::instance().setDb(nullptr);
        Context::instance().setSession(Session());
        setServices(nullptr);
    }

    // Every program named answers nothing.
    static void silence(const QStringList& programs) {
        for (const QString& p : programs) Registry::instance().intercept(p, [](Args&) {});
    }
    // The option menu answers the queue, then 0.
    void menuAnswers(const char* program, std::vector<int> answers) {
        auto queue = std::make_shared<std::deque<int>>(answers.begin(), answers.end());
        Registry::instance().intercept(program, [queue](Args& a) {
            a[1] = Value(queue->empty() ? 0 : queue->front());
            if (!queue->empty()) queue->pop_front();
        });
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        const int r = st.execute();
        EXPECT_EQ(r, 0) << st.lastError().toStdString() << "\n" << sql.toStdString();
        return r;
    }
    QString scalar(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        const QString out = st.fetchFirst() == data::kRow ? st.str(0) : QString("<none>");
        st.close();
        return out;
    }
    void addRun(const QString& tipo, const Date& fecha, const Date& lock = Date(),
                const QString& detail = {}, const Date& pago = Date()) {
        exec(
            "INSERT INTO LITIFE (Liq_tipo, Fech_liq, FechaPago, LiqDetalle, LiTiFeBloq) VALUES "
            "(?, ?, ?, ?, ?)",
            {Text(3, tipo), fecha, pago, Text(50, detail), lock});
    }
    void addPerson(int cod, const QString& apellido, const QString& nombre = "ANA") {
        exec(
            "INSERT INTO PERSON (Cod_per, Cedula_per, Priape_per, Segape_per, Prinom_per, "
            "Segnom_per) VALUES (?, ?, ?, ?, ?, ?)",
            {cod, cod * 10 + 1, Text(16, apellido), Text(15), Text(15, nombre), Text(15)});
    }
    void addItem(int cod, const QString& des, const QString& tmo, const QString& kind = "V",
                 int formula = 0, const QString& tli = "LI", int pcal = 0) {
        exec(
            "INSERT INTO HABYDE (Cod_hade, Des_hade, Tmo_hade, Tli_hade, FioVar_had, Form_hade, "
            "Pcal_hade, Cod_imputa) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
            {cod, Text(25, des), Text(3, tmo), Text(3, tli), Text(1, kind), formula, pcal});
    }
    void addMovement(const QString& tipo, const Date& fecha, int per, int hade, const char* amount,
                     const char* quantity = "1") {
        exec(
            "INSERT INTO LIQMOV (Liq_tipo, Fech_liq, Cod_per, Cod_hade, LiqMovCan, LiqMovImp) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {Text(3, tipo), fecha, per, hade, *Num::parse(QString::fromLatin1(quantity), 2),
             *Num::parse(QString::fromLatin1(amount), 2)});
    }
    void addWork(int cod, const QString& name, const QString& estado = "A") {
        exec("INSERT INTO OBRAS (ObrCod, ObrNomIn, ObrEstado) VALUES (?, ?, ?)",
             {cod, Text(40, name), Text(1, estado)});
    }
    int count(const QString& table, const QString& where = "1 = 1") {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    }

    // Every call since the log was last cleared, "name(arg|arg|...)", the
    // session and audit services left out.
    static QStringList calls() {
        static const QStringList skipped{"puspusu", "paudit"};
        QStringList out;
        for (const CallRecord& c : Registry::instance().log()) {
            if (skipped.contains(c.name)) continue;
            QStringList args;
            for (const Value& v : c.in) args << v.str();
            out << c.name + "(" + args.join('|') + ")";
        }
        return out;
    }
    void clearLog() {
        Registry::instance().clearLog();
        svc.errors.clear();
        svc.boxes.clear();
        svc.statuses.clear();
        audits.clear();
    }
    QStringList errors() const { return QStringList(svc.errors.begin(), svc.errors.end()); }
    static QStringList column(const Driver& d, const QString& var) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r) out << d.cell(r, var);
        return out;
    }
    // A report rendered to a CSV file of the test's own directory, its lines.
    QStringList csv(const QString& program, std::vector<Value> args) {
        const QString path = dir.filePath(program + QString::number(++files) + ".csv");
        args.push_back(Value(path));
        args.push_back(Value(QStringLiteral("CSV")));
        args.push_back(Value(QStringLiteral("FIL")));
        std::vector<Arg> in(args.begin(), args.end());
        call(program, in);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
        return QString::fromUtf8(f.readAll())
            .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    }

    ScriptedServices svc;
    ScriptedHost host;
    QStringList audits;
    QTemporaryDir dir;
    int files = 0;
};

}  // namespace vuk::payroll::test

#pragma once
// Doctors, annotations, cards, sub-clients, the session of a workstation and
// the programs the clinic's screens call, each intercepted and logged where a
// test asks for it.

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

namespace vuk::clinic::test {

using namespace vuk::ui;

// The workstation's date of the scripted services.
inline const Date kToday{2026, 12, 27};

class ClinicTest : public vuk::test::DatabaseTest {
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
    void addDoctor(int cod, const QString& name) {
        exec("INSERT INTO MEDICO (MediCod, MediNom) VALUES (?, ?)", {cod, Text(50, name)});
    }
    // A sub-client of account `account` with the cédula and status; the
    // account admits sub-clients unless told.
    void addSubClient(int account, int number, int ced, int status, const QString& name,
                      const QString& abre = "S") {
        if (count("DEUDOR", QStringLiteral("Nro_deudor = %1").arg(account)) == 0)
            exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeudAbre) VALUES (?, ?, ?)",
                 {account, Text(30, QStringLiteral("CUENTA %1").arg(account)), Text(1, abre)});
        exec(
            "INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed, SCliStatus) VALUES (?, "
            "?, ?, ?, ?)",
            {account, number, Text(30, name), ced, status});
    }
    void addCard(int patient, int doctor, const Date& issued, const Date& valid, int number = 0,
                 const QString& datum = "DATO") {
        exec(
            "INSERT INTO REPMED (RepPaci, MediCod, RepFchExp, RepUsua, RepDato, RepFchVig, "
            "RepCarnet) VALUES (?, ?, ?, 7, ?, ?, ?)",
            {patient, doctor, issued, Text(30, datum), valid, number});
    }
    void addMedication(int patient, int doctor, const Date& issued, int line, const QString& med) {
        exec(
            "INSERT INTO REPMEDLI (RepPaci, MediCod, RepFchExp, RepLin, RepMedic, RepDosis, "
            "RepCant) VALUES (?, ?, ?, ?, ?, ?, 2)",
            {patient, doctor, issued, line, Text(40, med), Text(40, QStringLiteral("1 DIARIA"))});
    }
    void addAnnotation(int patient, const Date& day, int doctor, const QString& text = "nota") {
        exec(
            "INSERT INTO HCLINI (HCliPaci, HCliFech, MediCod, HCliAutori, HCliTexto) VALUES (?, "
            "?, ?, 7, ?)",
            {patient, day, doctor, Value(text)});
    }
    int count(const QString& table, const QString& where = "1 = 1") {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    }

    // Every call since the log was last cleared, "name(arg|arg|...)", the
    // session and audit services left out.
    static QStringList calls(bool lookups = false) {
        QStringList skipped{"puspusu", "paudit"};
        if (!lookups) skipped << "pgetnopa";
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

}  // namespace vuk::clinic::test

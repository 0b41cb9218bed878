#pragma once
// The base of the subsystems' screen tests: a fresh database with the
// schema, every program registered, the session of a workstation of branch
// 1, scripted services and host, and the readers the tests share.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::test {

using namespace vuk::ui;

class AppTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        ASSERT_EQ(openProgram(db, url, svc, seatedAt()), QString());
        // A file named without its folder goes into the test's own.
        setExportDirectory(dir.path());
        auto& reg = Registry::instance();
        reg.intercept("paudit", [this](Args& a) { audits << a[1].str(); });
        for (const QString& p : intercepted())
            reg.intercept(p, [this, p](Args& a) {
                if (auto it = answers.find(p); it != answers.end()) it->second(a);
            });
    }
    // The programs a fixture replaces, each doing what `answers` holds for
    // it (nothing when it holds nothing); the rest run as built.
    virtual QStringList intercepted() const { return {}; }
    // The workstation the tests sit at; a fixture may seat them elsewhere.
    virtual Session seatedAt() const {
        return seat(7, "maria", "CAJA1", 1, "CENTRO", "Empresa de Prueba");
    }
    // The supervisor at the head office's first till.
    static Session supervisor() {
        return seat(1, "SUPERVISOR", "CAJA1", 1, "CASA CENTRAL", "Comercial del Sur");
    }
    void TearDown() override {
        closeProgram();
        setExportDirectory(QString());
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

    int exec(const QString& sql, const std::vector<Value>& params = {},
             data::Database* on = nullptr) {
        return execSql(on ? *on : *db, sql, params);
    }
    QString scalar(const QString& sql, const std::vector<Value>& params = {}) {
        return scalarOf(*db, sql, params, QStringLiteral("<none>"));
    }
    // Every row, its columns trimmed and joined by "|".
    QStringList rows(const QString& sql) {
        auto& st = db->prepare(sql, sql);
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            QStringList cols;
            for (int c = 0; c < st.columnCount(); ++c) cols << st.str(c).trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        st.close();
        return out;
    }
    int count(const QString& table, const QString& where = "1 = 1") {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    }

    // Every call since the log was last cleared, "name(arg|arg|...)", those
    // of the programs skipped left out.
    static QStringList callsSkipping(const QStringList& skipped) { return callsExcept(skipped); }
    // The arguments of every call of a program, in order.
    static std::vector<Args> argsOf(const QString& program) {
        std::vector<Args> out;
        for (const auto& c : Registry::instance().calls(program)) out.push_back(c.in);
        return out;
    }
    // Every call of the programs named, as "name(arg, arg)", in order.
    static QStringList called(const QStringList& programs) {
        return callsAmong(programs, argTrimmed, QStringLiteral(", "));
    }
    void clearLog() {
        forgetShown(svc);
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
    // What an intercepted program does with its arguments.
    std::map<QString, std::function<void(Args&)>> answers;
    QStringList audits;
    QTemporaryDir dir;
    int files = 0;
};

}  // namespace vuk::test

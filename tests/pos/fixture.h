#pragma once
// A database with the whole schema, a session, scripted services and host,
// the programs the point of sale and the delivery tables call replaced by
// recorders where a test says so, and helpers that write their rows.

#include "tests/support/apptest.h"
#include "tests/support/arranged.h"

namespace vuk::postest {

using namespace vuk::ui;

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

class PosTest : public vuk::test::AppTest {
  protected:
    Session seatedAt() const override { return supervisor(); }
    void clear() {
        Registry::instance().clearLog();
        svc.errors.clear();
    }

    // One more row of a code-and-name table, named "NUEVO".
    void addRow(const QString& table, const QString& codeColumn, const QString& nameColumn,
                int code) {
        exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 'NUEVO')")
                 .arg(table, codeColumn, nameColumn),
             {code});
    }

    // A range dialog opened by `open`, the ranges typed where a case gives
    // them (from, to, and the two codes into `fields`, in that order), then a
    // destination chosen: the calls `seen` reads and the one error shown.
    struct DispatchCase {
        const char* how;
        const char *from, *to, *d, *h;  // typed where not empty
        QStringList calls;
        const char* error;
    };
    void expectDispatches(const std::function<Driver()>& open, const QStringList& fields,
                          const std::function<QStringList()>& seen,
                          const std::vector<DispatchCase>& cases) {
        for (const DispatchCase& c : cases) {
            SCOPED_TRACE(std::string(c.how) + " " + c.from + " " + c.d);
            clear();
            Driver d = open();
            const char* typed[] = {c.from, c.to, c.d, c.h};
            for (int i = 0; i < 4; ++i)
                if (*typed[i]) d.type(fields[i], typed[i]);
            EXPECT_TRUE(d.act(u(c.how)));
            EXPECT_EQ(seen(), c.calls);
            EXPECT_EQ(errors(), c.error ? QStringList{u(c.error)} : QStringList());
            closeAllScreens();
        }
    }

    // A list over `table` shows 10,000 rows in silence; one row more and it
    // stops at 10,000 and says so.
    void expectRowLimit(const char* program, const QString& table, const QString& code,
                        const QString& name) {
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 'X')").arg(table, code, name);
        exec(QStringLiteral("DELETE FROM %1").arg(table));
        db->begin();
        for (int i = 1; i <= 10000; ++i) exec(insert, {i});
        db->commit();
        {
            Driver d = Driver::launch(program);
            EXPECT_EQ(d.rows(), 10000);
            EXPECT_TRUE(errors().isEmpty());
            closeAllScreens();
        }
        exec(insert, {10001});
        Driver d = Driver::launch(program);
        EXPECT_EQ(d.rows(), 10000);
        EXPECT_EQ(errors(), QStringList{u("Número de lineas excedió el límite de10000")});
        closeAllScreens();
    }

    // A row deleted from its record screen: refused, with `why`, while
    // another table still names it, and its row stays; gone otherwise. The
    // screen opens on the code (`opensOnCode`), else the code is typed.
    struct DeleteCase {
        const char* program;
        const char* key;
        const char* table;
        int code;
        bool refused;
    };
    void expectDeletes(const std::vector<DeleteCase>& cases, const char* why, bool opensOnCode) {
        for (const DeleteCase& c : cases) {
            SCOPED_TRACE(std::string(c.program) + " " + std::to_string(c.code));
            clear();
            svc.boxAnswers = {kAnswerYes};
            Driver d = opensOnCode ? Driver::launch(c.program, Value(Num(c.code)))
                                   : Driver::launch(c.program);
            ASSERT_TRUE(d.open());
            if (!opensOnCode) d.type(c.key, QString::number(c.code)).tab();
            EXPECT_EQ(d.screen().mode(), "UPD");
            if (opensOnCode) {
                EXPECT_EQ(d.value(c.key).toInt(), c.code);
            }
            d.click("Eliminar");
            d.close();
            const QStringList left = rows(
                QStringLiteral("SELECT %1 FROM %2 WHERE %1 = %3").arg(c.key, c.table).arg(c.code));
            if (c.refused) {
                EXPECT_EQ(errors(), QStringList{u(why)});
                EXPECT_EQ(left.size(), 1);
            } else {
                EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
                EXPECT_TRUE(left.isEmpty());
            }
        }
    }
};

}  // namespace vuk::postest

#pragma once
// A database with the whole schema, a session, scripted services and host,
// the programs the point of sale and the delivery tables call replaced by
// recorders where a test says so, and helpers that write their rows.

#include "tests/support/apptest.h"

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

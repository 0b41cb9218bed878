#pragma once
// The audit and database tools' tests: the session of a workstation, the
// audit lines and users they list, and readers of the log.

#include "tests/support/apptest.h"
#include "tests/support/arranged.h"

namespace vuk::tools::test {

using namespace vuk::ui;

class ToolsTest : public vuk::test::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!db) return;
        exec("DELETE FROM AUDITO");
        addUser(2, "ana");
    }
    // The session of user `code` (1 the supervisor).
    static void asUser(int code) {
        Session s = Context::instance().session();
        s.user = code;
        s.userName = code == 1 ? QStringLiteral("SUPERVISOR") : QStringLiteral("ana");
        Context::instance().setSession(s);
    }
    void addUser(int code, const QString& name) {
        if (count("USUARI", QStringLiteral("UsuaCod = %1").arg(code)) > 0) return;
        exec(
            "INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaFecBaj, UsuaPwdFec, UsuaNoLogi) VALUES "
            "(?, ?, ?, ?, ?)",
            {code, Text(10, name), Date::empty(), Date::empty(), Text(1)});
    }
    void addLine(int user, const QString& text, const QString& wkst, const Date& day,
                 const QString& hour) {
        exec(
            "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, AudiHora) VALUES (?, "
            "?, ?, ?, ?)",
            {user, Text(80, text), Text(10, wkst), day, Text(12, hour)});
    }
    // The real paudit in place of the fixture's.
    void realAudit() {
        auto& reg = Registry::instance();
        reg.clearIntercepts();
    }
    QStringList auditTexts() {
        QStringList out;
        auto& st = db->prepare("t_audit_texts",
                               "SELECT AudiTexto FROM AUDITO ORDER BY AudiFecha, AudiHora");
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) out << st.str(0);
        st.close();
        return out;
    }
};

}  // namespace vuk::tools::test

// The mail recipient dialog and the reports mailed through it: the address
// is checked as the mail layer checks it, the user's last address is offered
// to him the next time (and to no other user), and the report's PDF reaches
// an SMTP server on loopback under its accented name.

#include <QSettings>
#include <QTemporaryDir>

#include "framework/frames/param.h"
#include "framework/output/mail.h"
#include "output_fixture.h"
#include "tests/cfe/smtp_server.h"
#include "tests/support/scratch_temp.h"

namespace vuk::outtest {
namespace {

using ui::Driver;

class MailDialog : public OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        // The local settings of this test program alone, empty for each test.
        static QTemporaryDir settings(test::runTempPath() + QStringLiteral("/XXXXXX"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings(QStringLiteral("VUK"), QStringLiteral("vuk")).remove(QStringLiteral("mail"));
    }
    void TearDown() override {
        for (const char* v :
             {"VUK_SMTP_SERVER", "VUK_SMTP_PORT", "VUK_SMTP_SENDER", "VUK_SMTP_SECURITY"})
            qunsetenv(v);
        OutputTest::TearDown();
    }
    static void mailTo(const test::SmtpServer& smtp) {
        qputenv("VUK_SMTP_SERVER", "127.0.0.1");
        qputenv("VUK_SMTP_PORT", QByteArray::number(smtp.port));
        qputenv("VUK_SMTP_SENDER", "ventas@example.com");
        qputenv("VUK_SMTP_SECURITY", "none");  // loopback only
    }
    static void asUser(int code) {
        Session s = Context::instance().session();
        s.user = code;
        Context::instance().setSession(s);
    }
    // The message of the session, as it went after DATA.
    static QByteArray message(const QByteArray& transcript) {
        const qsizetype at = transcript.indexOf("DATA\r\n");
        const qsizetype end = transcript.indexOf("\r\n.\r\n", at);
        if (at < 0 || end < 0) return {};
        QByteArray m = transcript.mid(at + 6, end - at - 4);
        return m.replace("\r\n..", "\r\n.");
    }
    // The first attachment's bytes and the header lines above them.
    static std::pair<QByteArray, QByteArray> attachment(const QByteArray& m) {
        const qsizetype at = m.indexOf("Content-Disposition: attachment");
        if (at < 0) return {};
        const qsizetype body = m.indexOf("\r\n\r\n", at) + 4;
        const qsizetype end = m.indexOf("\r\n--", body);
        QByteArray b64 = m.mid(body, end - body);
        b64.replace("\r\n", "");
        return {m.mid(at, body - at), QByteArray::fromBase64(b64)};
    }
};

TEST_F(MailDialog, TheAddressIsCheckedAsTheMailLayerChecksIt) {
    struct Case {
        const char* typed;
        const char* how;
        const char* message;  // empty: the dialog closes
        const char* given;
    };
    const Case cases[] = {
        {"", "Confirmar", "El destinatario no tiene dirección de correo", ""},
        {"jefe@example.com, otro@example.com", "Confirmar",
         "Dirección de correo no válida: jefe@example.com, otro@example.com", ""},
        {"sin-arroba", "AltC", "Dirección de correo no válida: sin-arroba", ""},
        {"jefe@example.com<x>", "menu:Confirmar",
         "Dirección de correo no válida: jefe@example.com<x>", ""},
        {"  jefe@example.com", "Confirmar", "", "jefe@example.com"},
        {"jefe@example.com", "AltC", "", "jefe@example.com"},
        {"jefe@example.com", "Salir", "", ""},
        {"jefe@example.com", "Esc", "", ""},
    };
    for (const Case& c : cases) {
        svc.errors.clear();
        bool stayed = false;
        QString focused;
        host.script("wcorreo", [&](Driver& d) {
            const ui::Focus f = d.screen().focus();
            if (f.kind == ui::Focus::Field) focused = d.screen().fields()[size_t(f.index)].name;
            d.type("Para", QString::fromUtf8(c.typed));
            d.act(QString::fromUtf8(c.how));
            stayed = d.open();
            if (stayed) d.close();
        });
        Value to{Text(mail::kAddressWidth)};
        call("wcorreo", {"Control de Facturación", to});
        EXPECT_EQ(focused, "Para") << "opens on the address";
        EXPECT_EQ(stayed, *c.message != 0) << c.typed << " " << c.how;
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(to.str(), QString::fromUtf8(c.given)) << c.typed << " " << c.how;
    }
}

// A report dialog with the mail output, over a report whose title has
// accents; the report program takes file, format and destination.
void declareMailedReport() {
    static bool done = false;
    if (done) return;
    done = true;
    ui::ParamDef d("wpruemail", "WPrueMail", "Ventas por correo", 0);
    d.period("DFec", "HFec");
    d.report("rpruemail", {"DFec", "HFec"});
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "MAIL"});
    ui::registerParamDialog(d);
    Registry::instance().add("rpruemail", [](Args& a) {
        Report r(QStringLiteral("Año 2026: ventas del período"));
        r.rows(std::vector<report::Row>{{Value(Num(1)), Value(QStringLiteral("Ñandú"))}})
            .column("Código", 6, "999", 0)
            .column("Nombre", 20, "", 1);
        r.run(outputFromArgs(a, TailForm::FileFormatDest));
    });
}

TEST_F(MailDialog, AReportMailedFromItsDialogReachesTheServerUnderItsName) {
    declareMailedReport();
    test::SmtpServer smtp;
    mailTo(smtp);
    QStringList offered;
    host.script("wcorreo", [&](Driver& d) {
        offered << d.text("Para");
        d.type("Para", "jefe@example.com").click("Confirmar");
    });
    Driver d = Driver::launch("wpruemail");
    ASSERT_TRUE(d.open());
    QStringList shown;
    for (const ui::Button& b : d.screen().buttons())
        if (b.shown) shown << b.name;
    EXPECT_EQ(shown.indexOf("mail") + 1, shown.indexOf("Pantalla")) << "mail first in the row";
    EXPECT_TRUE(d.screen().menuEntries().contains("Mail"));
    d.click("mail");
    smtp.finish();
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(callsOf("rpruemail").value(0).mid(2), QStringList({"", "", "SND"}));
    EXPECT_EQ(callsOf("wcorreo").value(0), QStringList({"Año 2026: ventas del período", ""}));
    EXPECT_EQ(offered, QStringList{""}) << "nothing to offer the first time";
    EXPECT_TRUE(smtp.transcript.contains("RCPT TO:<jefe@example.com>"));
    const QByteArray m = message(smtp.transcript);
    ASSERT_FALSE(m.isEmpty());
    const auto [headers, pdf] = attachment(m);
    EXPECT_TRUE(headers.contains("filename*=UTF-8''A%C3%B1o_2026_ventas_del_per%C3%ADodo.pdf"))
        << headers.toStdString();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(d.open()) << "the dialog stays open";

    // The same user is offered his last address; leaving the dialog sends
    // nothing and says nothing. Another user is offered none.
    offered.clear();
    host.script("wcorreo", [&](Driver& w) {
        offered << w.text("Para");
        w.click("Salir");
    });
    d.click("mail");
    asUser(2);
    d.menu("Mail");
    EXPECT_EQ(offered, QStringList({"jefe@example.com", ""}));
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(callsOf("rpruemail").size(), 3);
    asUser(1);
    EXPECT_EQ(mail::lastRecipient(1), "jefe@example.com");
}

TEST_F(MailDialog, TheBillingControlByMailAsksTheRecipient) {
    test::SmtpServer smtp;
    mailTo(smtp);
    host.script("wcorreo", [](Driver& d) { d.type("Para", "control@example.com").enter(); });
    Value out(Text(3, u"SND"));
    call("rctrlfac",
         {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99, 1, "S", "S", out});
    smtp.finish();
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_TRUE(smtp.transcript.contains("RCPT TO:<control@example.com>"));
    const auto [headers, pdf] = attachment(message(smtp.transcript));
    EXPECT_TRUE(headers.contains("filename*=UTF-8''Control_de_Facturaci%C3%B3n.pdf"))
        << headers.toStdString();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

}  // namespace
}  // namespace vuk::outtest

// Mail over SMTP: the message as it goes over the wire, the refusals before
// anything is sent, a delivery to a scripted SMTP server on loopback, and
// "SND" as a destination of the output layer.

#include "framework/output/mail.h"

#include <gtest/gtest.h>

#include "framework/core/services.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "tests/cfe/smtp_server.h"

namespace vuk::mail {
namespace {

TEST(Mail, ComposeCarriesTextAndAttachmentsInBase64) {
    Message m;
    m.to = "cliente@example.com";
    m.subject = "Comprobante electrónico A 17";
    m.body = "Adjuntamos el comprobante.";
    m.attachments.push_back({"CFE_1.xml", "application/xml", QByteArray("<CFE/>")});
    const QByteArray out = compose(m, "ventas@example.com", "LIMITE");
    EXPECT_TRUE(out.contains("From: <ventas@example.com>\r\n"));
    EXPECT_TRUE(out.contains("To: <cliente@example.com>\r\n"));
    EXPECT_TRUE(out.contains("Subject: =?UTF-8?B?" + m.subject.toUtf8().toBase64() + "?=\r\n"));
    EXPECT_TRUE(out.contains("multipart/mixed; boundary=\"LIMITE\""));
    EXPECT_TRUE(out.contains(m.body.toUtf8().toBase64()));
    EXPECT_TRUE(out.contains("filename=\"CFE_1.xml\""));
    EXPECT_TRUE(out.contains(QByteArray("<CFE/>").toBase64()));
    EXPECT_TRUE(out.endsWith("--LIMITE--\r\n"));
}

TEST(Mail, RefusedBeforeSending) {
    Settings s;
    s.server = "127.0.0.1";
    s.sender = "ventas@example.com";
    struct Case {
        QString to;
        Settings settings;
        QString message;
    };
    const Case cases[] = {
        {"", s, kNoAddress},
        {"   ", s, kNoAddress},
        {"a@b.com, otro@c.com", s, "Dirección de correo no válida: a@b.com, otro@c.com"},
        {"a@b.com\r\nBcc: x@y.com", s, "Dirección de correo no válida: a@b.com\r\nBcc: x@y.com"},
        {"sin-arroba", s, "Dirección de correo no válida: sin-arroba"},
        {"a@b.com", Settings{}, kNoServer},
    };
    for (const Case& c : cases) {
        Message m;
        m.to = c.to;
        QString err;
        EXPECT_FALSE(send(m, c.settings, &err));
        EXPECT_EQ(err, c.message);
    }
}

TEST(Mail, DeliveredToTheServer) {
    vuk::test::SmtpServer smtp;
    Settings s;
    s.server = "127.0.0.1";
    s.port = smtp.port;
    s.sender = "ventas@example.com";
    s.security = "none";  // loopback only
    Message m;
    m.to = "cliente@example.com";
    m.subject = "Estado de cuenta";
    m.body = "Adjunto.";
    m.attachments.push_back({"estado.pdf", "application/pdf", QByteArray("%PDF-1.4")});
    QString err;
    EXPECT_TRUE(send(m, s, &err)) << err.toStdString();
    smtp.finish();
    EXPECT_TRUE(smtp.transcript.contains("MAIL FROM:<ventas@example.com>"));
    EXPECT_TRUE(smtp.transcript.contains("RCPT TO:<cliente@example.com>"));
    EXPECT_TRUE(smtp.transcript.contains(QByteArray("%PDF-1.4").toBase64()));
}

TEST(Mail, SndDestination) {
    ScriptedServices svc;
    setServices(&svc);
    const Output o = Output::fromCode("SND");
    EXPECT_EQ(o.kind, Output::Kind::Mail);
    EXPECT_EQ(tailArgs(o, TailForm::Dest)[0].str(), "SND");
    // The report engine refuses a mail without an address before rendering.
    Report r("Estado de cuenta");
    r.rows(std::vector<report::Row>{}, {"a"});
    r.column("A", 5, "XXXXX", 0);
    const report::Outcome out = r.run(o);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, kNoAddress);
    EXPECT_EQ(svc.lastError(), kNoAddress);
    setServices(nullptr);
}

}  // namespace
}  // namespace vuk::mail

// Mail over SMTP: the message as it goes over the wire, the refusals before
// anything is sent, a delivery to a scripted SMTP server on loopback, and
// "SND" as a destination of the output layer.

#include "framework/output/mail.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>

#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "tests/cfe/smtp_server.h"

namespace vuk::mail {
namespace {

// The boundary is passed in as LIMITE, so the message's delimiters are known beforehand and can be
// looked up as plain substrings. The texts are short enough for their encoded form to stay
// unbroken.
TEST(Mail, ComposeCarriesTextAndAttachmentsInBase64) {
    Message m;
    m.to = "cliente@example.com";
    m.subject = "Comprobante electrónico A 17";
    m.body = "Adjuntamos el comprobante.";
    m.attachments.push_back({"CFE_1.xml", "application/xml", QByteArray("<CFE/>")});
    const QByteArray out = compose(m, "ventas@example.com", "LIMITE");
    EXPECT_TRUE(out.contains("From: <ventas@example.com>\r\n"));
    EXPECT_TRUE(out.contains("To: <cliente@example.com>\r\n"));
    // The subject is 28 characters and 29 bytes in UTF-8, which gives 40 base64 characters and 52
    // with the encoded-word frame. That is below 75, so it stands as one word; a longer subject
    // would be split and this lookup would fail.
    EXPECT_TRUE(out.contains("Subject: =?UTF-8?B?" + m.subject.toUtf8().toBase64() + "?=\r\n"));
    EXPECT_TRUE(out.contains("multipart/mixed; boundary=\"LIMITE\""));
    // 26 bytes make 36 base64 characters, less than one line of 76, so no line break falls inside
    // the text looked for.
    EXPECT_TRUE(out.contains(m.body.toUtf8().toBase64()));
    EXPECT_TRUE(out.contains("filename=\"CFE_1.xml\""));
    EXPECT_TRUE(out.contains(QByteArray("<CFE/>").toBase64()));
    // The two hyphens after the boundary close the multipart; without them a reader can't tell a
    // complete message from one cut short.
    EXPECT_TRUE(out.endsWith("--LIMITE--\r\n"));
}

// The header lines of a composed message, folded lines kept apart.
QList<QByteArray> headerLines(const QByteArray& message) {
    // Splitting at the line feed leaves the carriage return at the end of each line but the last,
    // so callers must strip it before they measure a line.
    return message.left(message.indexOf("\r\n\r\n")).split('\n');
}

// The text of a header's encoded words, each checked against RFC 2047's
// limits: at most 75 characters a word, 76 a line, whole characters each.
QString decodedWords(const QByteArray& message, const QByteArray& name) {
    const QList<QByteArray> lines = headerLines(message);
    QString out;
    bool in = false;
    for (QByteArray l : lines) {
        // The carriage return goes first, so the limit of 76 below counts only the characters of
        // the line itself. The loop variable is a copy because of this.
        l.chop(l.endsWith('\r') ? 1 : 0);
        if (l.startsWith(name + ": "))
            in = true;
        else if (!l.startsWith(' '))
            in = false;
        // A line that starts with the name opens the header, a line that starts with a space
        // continues it, and any other line ends it. Encoded words of other headers are therefore
        // not collected.
        if (!in) continue;
        EXPECT_LE(l.size(), 76) << l.toStdString();
        // The captured class holds no question mark, so a match ends at its own terminator and two
        // words on one line are found separately.
        static const QRegularExpression word("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=");
        auto it = word.globalMatch(QString::fromLatin1(l));
        while (it.hasNext()) {
            const auto m = it.next();
            EXPECT_LE(m.capturedLength(0), 75) << l.toStdString();
            const QByteArray bytes = QByteArray::fromBase64(m.captured(1).toLatin1());
            const QString text = QString::fromUtf8(bytes);
            // Had a word ended in the middle of a character, fromUtf8 would put a replacement
            // character there, and encoding the text again would give other bytes.
            EXPECT_EQ(text.toUtf8(), bytes) << "a word splits no character";
            // The pieces are joined with nothing between them: the line break and space that
            // separate adjacent encoded words are not part of the text.
            out += text;
        }
    }
    return out;
}

TEST(Mail, EveryMessageHasAnIdAndADate) {
    Message m;
    m.to = "cliente@example.com";
    m.subject = "Estado";
    // No boundary is given here. The same message is composed twice so that whatever differs
    // between the two ids comes from compose and not from the input.
    const QByteArray a = compose(m, "ventas@example.com");
    const QByteArray b = compose(m, "ventas@example.com");
    // The part after the at sign is the sender's domain, and the part before it has the length of
    // a UUID without braces. The pattern takes in the carriage return, which stands before the
    // line feed that ends the line.
    const QRegularExpression id("^Message-ID: <[0-9a-f-]{36}@example\\.com>\r?$",
                                QRegularExpression::MultilineOption);
    const auto ma = id.match(QString::fromLatin1(a));
    const auto mb = id.match(QString::fromLatin1(b));
    ASSERT_TRUE(ma.hasMatch()) << a.toStdString();
    ASSERT_TRUE(mb.hasMatch());
    EXPECT_NE(ma.captured(0), mb.captured(0)) << "one id per message";
    // The carriage return is matched outside the group; inside it, the strict pattern below would
    // fail on it.
    const QRegularExpression date("^Date: (.*)\r$", QRegularExpression::MultilineOption);
    const auto md = date.match(QString::fromLatin1(a));
    ASSERT_TRUE(md.hasMatch());
    // The shape is checked apart from the parse below, which may accept looser forms: English
    // short names, a two-digit day and a numeric offset.
    EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} "
                                   "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$")
                    .match(md.captured(1))
                    .hasMatch())
        << md.captured(1).toStdString();
    const QDateTime when = QDateTime::fromString(md.captured(1), Qt::RFC2822Date);
    ASSERT_TRUE(when.isValid()) << md.captured(1).toStdString();
    // secsTo compares instants, so a wrong zone offset shows up as a difference of many minutes or
    // hours, while a slow run has a minute to spare.
    EXPECT_LE(std::abs(when.secsTo(QDateTime::currentDateTime())), 60);
}

TEST(Mail, LongSubjectsSplitIntoEncodedWordsAndNamesKeepTheirAccents) {
    struct Case {
        QString subject;
        QString attachment;
        QByteArray disposition;  // how the name stands in Content-Disposition
    };
    // The rows cover the three ways a file name is written: a short accented name in one extended
    // parameter, where ñ becomes %C3%B1; a long one cut into numbered segments, the first being
    // *0*; and a plain ASCII name in quotes. The last subject adds a character of four bytes,
    // which must not be split between words.
    const Case cases[] = {
        {"Año", "Año.pdf", "filename*=UTF-8''A%C3%B1o.pdf"},
        {"Resumen de cuenta del período diciembre 2026 — Comercial del Sur S.A., "
         "sucursal Maldonado, cliente Ñandú",
         "Resumen_de_cuenta_del_período_diciembre_2026_Comercial_del_Sur_Ñandú.pdf",
         "filename*0*=UTF-8''Resumen_de_cuenta_del_per%C3%ADodo_diciembre_2026_"},
        {"Emoji 📄 y acentos áéíóú ÁÉÍÓÚ ñÑ üÜ repetidos: áéíóú ÁÉÍÓÚ ñÑ üÜ", "plain.pdf",
         "filename=\"plain.pdf\""},
    };
    for (const Case& c : cases) {
        Message m;
        m.to = "cliente@example.com";
        m.subject = c.subject;
        m.attachments.push_back({c.attachment, "application/pdf", QByteArray("%PDF-1.4")});
        const QByteArray out = compose(m, "ventas@example.com", "LIMITE");
        EXPECT_EQ(decodedWords(out, "Subject"), c.subject);
        EXPECT_TRUE(out.contains(c.disposition)) << out.toStdString();
        // The whole message is measured, body and attachment included. Each line still has its
        // carriage return, so 78 leaves 77 characters of content.
        for (const QByteArray& l : out.split('\n')) EXPECT_LE(l.size(), 78) << l.toStdString();

        // Python's mail parser, a reader of its own, reads both back.
        QProcess py;
        // The script prints the decoded subject and the file name of the first attachment, one to
        // a line, in UTF-8.
        py.start("python3", {"-c",
                             "import sys, email, email.policy\n"
                             "m = email.message_from_bytes(sys.stdin.buffer.read(), "
                             "policy=email.policy.default)\n"
                             "a = [p for p in m.iter_attachments()][0]\n"
                             "sys.stdout.buffer.write((str(m['subject']) + '\\n' + "
                             "a.get_filename() + '\\n').encode())\n"});
        // A machine without python3 fails the test instead of passing unnoticed, yet the remaining
        // cases still get their checks above.
        if (!py.waitForStarted(10000)) {
            ADD_FAILURE() << "python3 is not installed: the message is not parsed";
            continue;
        }
        py.write(out);
        // The script reads to the end of its input, so it would wait until the timeout if the
        // channel stayed open.
        py.closeWriteChannel();
        py.waitForFinished(30000);
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        const QStringList read = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
        // Two printed lines split into three items, the last one empty; the check guards the two
        // indexes below.
        ASSERT_GE(read.size(), 2);
        EXPECT_EQ(read[0], c.subject);
        EXPECT_EQ(read[1], c.attachment);
    }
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
    // The first five rows have complete settings, so the address alone causes the refusal; the
    // last has a good address and empty settings. Blanks count as no address, a list of two is not
    // accepted, and a line break, which could start a header of its own, is refused with the text
    // echoed as typed.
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
        // Comparing the exact text tells these refusals apart from a failed connection, which
        // would also make send return false.
        EXPECT_EQ(err, c.message);
    }
}

TEST(Mail, DeliveredToTheServer) {
    vuk::test::SmtpServer smtp;
    Settings s;
    s.server = "127.0.0.1";
    // The port is the one the scripted server holds, so the server has to be constructed before
    // the settings are filled.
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
    // These two are commands of the SMTP dialogue, not the From and To headers of the message, and
    // carry the addresses without a space after the colon.
    EXPECT_TRUE(smtp.transcript.contains("MAIL FROM:<ventas@example.com>"));
    EXPECT_TRUE(smtp.transcript.contains("RCPT TO:<cliente@example.com>"));
    EXPECT_TRUE(smtp.transcript.contains(QByteArray("%PDF-1.4").toBase64()));
}

TEST(Mail, SndDestination) {
    ScriptedServices svc;
    // The services are a global pointer to a local object, so it must be reset before the test
    // returns.
    setServices(&svc);
    const Output o = Output::fromCode("SND");
    EXPECT_EQ(o.kind, Output::Kind::Mail);
    EXPECT_EQ(tailArgs(o, TailForm::Dest)[0].str(), "SND");
    // With no address handed in, the report engine asks the mail dialog
    // before rendering; left blank, nothing is sent and nothing said.
    std::vector<QString> asked;
    // The handler stands in for the dialog and only notes its first argument, the report's title.
    // It leaves the other arguments as they came, which is the same as a clerk who enters no
    // address.
    Registry::instance().intercept("wcorreo", [&](Args& a) { asked.push_back(a[0].str()); });
    Report r("Estado de cuenta");
    r.rows(std::vector<report::Row>{}, {"a"});
    r.column("A", 5, "XXXXX", 0);
    const report::Outcome out = r.run(o);
    // The registry outlives the test and the handler refers to a local vector, so the intercept is
    // removed before anything is checked.
    Registry::instance().clearIntercepts();
    EXPECT_FALSE(out.ok);
    // A cancelled run is not ok either; this flag is what separates it from a failure, which would
    // be reported.
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(asked, std::vector<QString>{"Estado de cuenta"});
    EXPECT_TRUE(svc.errors.empty());
    setServices(nullptr);
}

}  // namespace
}  // namespace vuk::mail

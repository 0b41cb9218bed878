#include "framework/output/mail.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QUuid>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "framework/core/secrets.h"

namespace vuk::mail {

namespace {

QString setting(const char* env, const char* key) {
    const QByteArray e = qgetenv(env);
    if (!e.isEmpty()) return QString::fromUtf8(e);
    QSettings st(QStringLiteral("VUK"), QStringLiteral("vuk"));
    return st.value(QStringLiteral("mail/") + QLatin1String(key)).toString();
}

bool plain(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 126 || c.unicode() < 32) return false;
    return true;
}

// The code points of a text in UTF-8 chunks of at most `bytes` bytes, never
// splitting a character.
std::vector<QByteArray> utf8Chunks(const QString& s, qsizetype bytes) {
    std::vector<QByteArray> out;
    QByteArray chunk;
    for (char32_t u : s.toUcs4()) {
        const QByteArray ch = QString::fromUcs4(&u, 1).toUtf8();
        if (!chunk.isEmpty() && chunk.size() + ch.size() > bytes) {
            out.push_back(chunk);
            chunk.clear();
        }
        chunk += ch;
    }
    if (!chunk.isEmpty()) out.push_back(chunk);
    return out;
}

// A header's value after "Name: ". Plain ASCII as it is, folded at blanks;
// anything else as RFC 2047 encoded words, each at most 75 characters, one
// to a line so that no line passes 76 (39 bytes make 52 base64 characters,
// 64 with the word's frame: "Subject: " and the first still fit).
QByteArray headerValue(const QString& s) {
    if (plain(s)) {
        QByteArray out;
        qsizetype line = 10;  // room a short header name takes
        for (const QString& w : s.split(QLatin1Char(' '))) {
            if (!out.isEmpty()) {
                if (line + w.size() + 1 > 76) {
                    out += "\r\n";
                    line = 0;
                }
                out += ' ';
                ++line;
            }
            out += w.toLatin1();
            line += w.size();
        }
        return out;
    }
    QByteArray out;
    for (const QByteArray& p : utf8Chunks(s, 39)) {
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + p.toBase64() + "?=";
    }
    return out;
}

// A MIME parameter (RFC 2045; RFC 2231 for what is not plain ASCII, in
// numbered chunks when long), preceded by its "; " and a fold.
QByteArray parameter(const char* name, const QString& value) {
    if (plain(value)) {
        QByteArray v = value.toLatin1();
        v.replace('\\', "\\\\").replace('"', "\\\"");
        return QByteArray(";\r\n ") + name + "=\"" + v + "\"";
    }
    // attribute-char: what is neither a blank, a control, "*", "'", "%" nor a
    // tspecial goes as it is; the rest percent-encoded.
    const QByteArray keep = "!#$&+-.^_`|~";
    QByteArray encoded;
    std::vector<QByteArray> chunks;
    for (const QByteArray& ch : utf8Chunks(value, 1)) {
        QByteArray e;
        for (char c : ch) {
            const auto b = static_cast<unsigned char>(c);
            if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                keep.contains(c))
                e += c;
            else
                e += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        }
        // A chunk never splits an escape or a character.
        if (!encoded.isEmpty() && encoded.size() + e.size() > 50) {
            chunks.push_back(encoded);
            encoded.clear();
        }
        encoded += e;
    }
    if (!encoded.isEmpty()) chunks.push_back(encoded);
    if (chunks.size() == 1) return QByteArray(";\r\n ") + name + "*=UTF-8''" + chunks[0];
    QByteArray out;
    for (size_t i = 0; i < chunks.size(); ++i) {
        out += QByteArray(";\r\n ") + name + '*' + QByteArray::number(qulonglong(i)) +
               "*=" + (i == 0 ? "UTF-8''" : "") + chunks[i];
    }
    return out;
}

QByteArray domainOf(const QString& sender) {
    const qsizetype at = sender.lastIndexOf(QLatin1Char('@'));
    const QString d = at >= 0 ? sender.mid(at + 1).trimmed() : QString();
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9.-]+$"));
    return ok.match(d).hasMatch() ? d.toLatin1() : QByteArray("localhost");
}

QByteArray wrapped(const QByteArray& b64) {
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

size_t readBody(char* buf, size_t size, size_t n, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t left = size_t(u->data.size() - u->pos);
    const size_t k = std::min(left, size * n);
    memcpy(buf, u->data.constData() + u->pos, k);
    u->pos += qsizetype(k);
    return k;
}

}  // namespace

Settings settings() {
    Settings s;
    s.server = setting("VUK_SMTP_SERVER", "server").trimmed();
    const QString port = setting("VUK_SMTP_PORT", "port").trimmed();
    if (!port.isEmpty()) s.port = port.toInt();
    s.sender = setting("VUK_SMTP_SENDER", "sender").trimmed();
    s.user = setting("VUK_SMTP_USER", "user");
    // Taken out of the environment at the first read and kept for the run.
    if (std::optional<QString> pw = keptSecret("VUK_SMTP_PASSWORD"); pw && !pw->isEmpty())
        s.password = *pw;
    else
        s.password = setting("VUK_SMTP_PASSWORD", "password");
    const QString sec = setting("VUK_SMTP_SECURITY", "security").trimmed().toLower();
    if (!sec.isEmpty()) s.security = sec;
    return s;
}

QByteArray compose(const Message& m, const QString& sender, const QString& boundaryIn) {
    const QByteArray boundary =
        (boundaryIn.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : boundaryIn).toUtf8();
    QByteArray out;
    // RFC 5322's date: English names and the offset, whatever the locale.
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    out += "Date: " +
           QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() +
           QString::asprintf(" %c%02d%02d\r\n", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                             std::abs(offset) % 60)
               .toLatin1();
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
           domainOf(sender) + ">\r\n";
    out += "From: <" + sender.toUtf8() + ">\r\n";
    out += "To: <" + m.to.trimmed().toUtf8() + ">\r\n";
    out += "Subject: " + headerValue(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += wrapped(m.body.toUtf8().toBase64());
    for (const Attachment& a : m.attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + a.mimeType.toUtf8() + parameter("name", a.name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment" + parameter("filename", a.name) + "\r\n\r\n";
        out += wrapped(a.data.toBase64());
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

bool checkAddress(const QString& address, QString* error) {
    const QString to = address.trimmed();
    if (to.isEmpty()) {
        if (error) *error = QString::fromUtf8(kNoAddress);
        return false;
    }
    static const QRegularExpression unsafe(QStringLiteral("[\\s,;<>\\r\\n]"));
    if (to.contains(unsafe) || !to.contains(QLatin1Char('@'))) {
        if (error) *error = QStringLiteral("Dirección de correo no válida: %1").arg(to);
        return false;
    }
    return true;
}

QString lastRecipient(int user) {
    QSettings st(QStringLiteral("VUK"), QStringLiteral("vuk"));
    return st.value(QStringLiteral("mail/lastRecipient/%1").arg(user)).toString().trimmed();
}

void rememberRecipient(int user, const QString& to) {
    QSettings st(QStringLiteral("VUK"), QStringLiteral("vuk"));
    st.setValue(QStringLiteral("mail/lastRecipient/%1").arg(user), to.trimmed());
}

bool send(const Message& m, QString* error) {
    return send(m, settings(), error);
}

bool send(const Message& m, const Settings& s, QString* error) {
    const QString to = m.to.trimmed();
    if (!checkAddress(to, error)) return false;
    if (s.server.isEmpty() || s.sender.isEmpty()) {
        if (error) *error = QString::fromUtf8(kNoServer);
        return false;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        if (error) *error = QStringLiteral("No se pudo iniciar el envío de correo");
        return false;
    }
    const bool implicitTls = s.security == QLatin1String("tls");
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? "smtps" : "smtp", s.server)
                               .arg(s.port)
                               .toUtf8();
    const QByteArray from = "<" + s.sender.toUtf8() + ">";
    const QByteArray rcpt = "<" + to.toUtf8() + ">";
    const QByteArray user = s.user.toUtf8(), pw = s.password.toUtf8();
    Upload up{compose(m, s.sender)};
    curl_slist* rcpts = curl_slist_append(nullptr, rcpt.constData());
    char err[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpts);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(c, CURLOPT_READDATA, &up);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (s.security != QLatin1String("none"))
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pw.constData());
    }
    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(rcpts);
    curl_easy_cleanup(c);
    if (rc != CURLE_OK) {
        // libcurl's text names the server and the failure, never the password.
        if (error)
            *error = QStringLiteral("No se pudo enviar el correo: %1")
                         .arg(QString::fromUtf8(*err ? err : curl_easy_strerror(rc)));
        return false;
    }
    return true;
}

}  // namespace vuk::mail

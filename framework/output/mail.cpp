#include "framework/output/mail.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSettings>
#include <QUuid>
#include <cstring>

namespace vuk::mail {

namespace {

QString setting(const char* env, const char* key) {
    const QByteArray e = qgetenv(env);
    if (!e.isEmpty()) return QString::fromUtf8(e);
    QSettings st(QStringLiteral("VUK"), QStringLiteral("vuk"));
    return st.value(QStringLiteral("mail/") + QLatin1String(key)).toString();
}

// Encoded-word for a header with non-ASCII text.
QByteArray header(const QString& s) {
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() > 126 || c.unicode() < 32) ascii = false;
    if (ascii) return s.toUtf8();
    return "=?UTF-8?B?" + s.toUtf8().toBase64() + "?=";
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
    s.password = setting("VUK_SMTP_PASSWORD", "password");
    const QString sec = setting("VUK_SMTP_SECURITY", "security").trimmed().toLower();
    if (!sec.isEmpty()) s.security = sec;
    return s;
}

QByteArray compose(const Message& m, const QString& sender, const QString& boundaryIn) {
    const QByteArray boundary =
        (boundaryIn.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : boundaryIn).toUtf8();
    QByteArray out;
    out += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8() + "\r\n";
    out += "From: <" + sender.toUtf8() + ">\r\n";
    out += "To: <" + m.to.trimmed().toUtf8() + ">\r\n";
    out += "Subject: " + header(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += wrapped(m.body.toUtf8().toBase64());
    for (const Attachment& a : m.attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + a.mimeType.toUtf8() + "; name=\"" + header(a.name) + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + header(a.name) + "\"\r\n\r\n";
        out += wrapped(a.data.toBase64());
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

bool send(const Message& m, QString* error) {
    return send(m, settings(), error);
}

bool send(const Message& m, const Settings& s, QString* error) {
    const QString to = m.to.trimmed();
    // A bare address only: anything that could add a recipient or a header
    // is refused.
    if (to.isEmpty()) {
        if (error) *error = QString::fromUtf8(kNoAddress);
        return false;
    }
    if (to.contains(QRegularExpression(QStringLiteral("[\\s,;<>\\r\\n]"))) || !to.contains('@')) {
        if (error) *error = QStringLiteral("Dirección de correo no válida: %1").arg(to);
        return false;
    }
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

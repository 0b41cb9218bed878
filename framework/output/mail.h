#pragma once
// Mail through SMTP (libcurl, TLS). The server, port, sender and user come
// from the local settings ("VUK"/"vuk", group "mail") or the environment
// (VUK_SMTP_SERVER, VUK_SMTP_PORT, VUK_SMTP_SENDER, VUK_SMTP_USER,
// VUK_SMTP_PASSWORD, the environment first). The password is read only from
// there, never from the database, and never appears in a message or a log;
// the environment's is taken out of it at its first read.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace vuk::mail {

struct Settings {
    QString server;  // host name; blank: mail is not set up
    int port = 587;
    QString sender;
    QString user;
    QString password;
    // "starttls" (default, port 587), "tls" (implicit, port 465) or "none"
    // (loopback test servers only).
    QString security = QStringLiteral("starttls");
};
Settings settings();

struct Attachment {
    QString name;  // the file name the receiver sees
    QString mimeType;
    QByteArray data;
};

struct Message {
    QString to;
    QString subject;
    QString body;
    std::vector<Attachment> attachments;
};

// The MIME text of a message as it goes over the wire: a Date and a
// Message-ID, the Subject in encoded words of at most 75 characters where it
// is not plain ASCII, attachment names in RFC 2231 form where they are not.
QByteArray compose(const Message& m, const QString& sender, const QString& boundary = {});

inline constexpr const char* kNoAddress = "El destinatario no tiene dirección de correo";
inline constexpr const char* kNoServer = "No se ha configurado el servidor de correo";
inline constexpr int kAddressWidth = 60;

// Whether the mail layer sends to this address: one bare address, nothing
// that could add a recipient or a header. False with *error (kNoAddress for
// a blank one).
bool checkAddress(const QString& to, QString* error);

// The address a user last mailed a report to, kept in the local settings by
// user code; blank the first time.
QString lastRecipient(int user);
void rememberRecipient(int user, const QString& to);

// Sends the message; false with *error (a line for the error window) when it
// cannot. A blank address is refused before anything is sent.
bool send(const Message& m, QString* error);
bool send(const Message& m, const Settings& s, QString* error);

}  // namespace vuk::mail

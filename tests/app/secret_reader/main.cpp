// secret_reader: reads the login's, the certificate's and the mail server's
// passwords from its environment as the program does, prints "read NAME
// VALUE" for each, then "left NAME" for each whose value /proc/self/environ
// still shows, and "environ" once that was read.

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "app/startup.h"
#include "framework/output/mail.h"
#include "sales/dgi.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const vuk::app::Unattended u = vuk::app::Unattended::fromEnvironment();
    const QString cfe = vuk::dgi::config().password;
    const QString smtp = vuk::mail::settings().password;
    // Read twice: the program reads these at each use.
    const QString cfeAgain = vuk::dgi::config().password;
    const QString smtpAgain = vuk::mail::settings().password;
    const std::pair<const char*, QString> read[] = {
        {"VUK_PASSWORD", u.password.value_or(QString())},
        {"VUK_SUPERVISOR_PASSWORD", u.supervisorPassword.value_or(QString())},
        {"VUK_CFE_PASSWORD", cfe},
        {"VUK_SMTP_PASSWORD", smtp},
        {"VUK_CFE_PASSWORD", cfeAgain},
        {"VUK_SMTP_PASSWORD", smtpAgain}};
    for (const auto& [name, value] : read) out << "read " << name << ' ' << value << '\n';
    QFile environ(QStringLiteral("/proc/self/environ"));
    if (!environ.open(QIODevice::ReadOnly)) return 1;
    const QByteArray block = environ.readAll();
    out << "environ\n";
    for (const auto& [name, value] : read)
        if (!value.isEmpty() && block.contains(value.toUtf8())) out << "left " << name << '\n';
    return 0;
}

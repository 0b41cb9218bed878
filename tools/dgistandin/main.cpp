// vuk_dgi_standin: a local stand-in of the tax authority's reception service
// (SOAP 1.1, operation EFACRECEPCIONSOBRE) on 127.0.0.1. Each CFE of an
// envelope is extracted into a document of its own and its signature checked
// against the certificate of the envelope's Caratula; the answer is an
// ACKSobre with AS, or BS and the reason. A daily report (operation
// EFACRECEPCIONREPORTE) has its signature checked against the certificate
// its Caratula carries and is answered by an ACKRepDiario with AR, or BR.
//
//   vuk_dgi_standin [--port N] [--reject REASON] [--dir DIR]
//
// --port 0 (the default) takes a free port; the port is printed first as
// "PORT n". --reject answers BS with REASON to every envelope. --dir keeps
// each envelope received and each answer given.

#include <arpa/inet.h>
#include <libxml/tree.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstring>

#include "sales/cfe_sign.h"
#include "sales/dgi_transport.h"
#include "sales/dgi_xml.h"

namespace {

struct Options {
    int port = 0;
    QString reject;
    QString dir;
};

int received = 0;

vuk::dgi::Answer judge(const QByteArray& request, const Options& o) {
    vuk::dgi::Answer a;
    a.id = QString::number(++received);
    QString err;
    const QByteArray env = vuk::dgi::envelopeOfRequest(request, &err);
    std::vector<QByteArray> cfes;
    QByteArray cert;
    if (env.isEmpty() || !vuk::cfe::extractEnvelope(env, &cfes, &cert, &err)) {
        a.state = "BS";
        a.reason = "S01 Formato del sobre no es correcto: " + err;
        return a;
    }
    if (!o.dir.isEmpty()) {
        QFile f(QDir(o.dir).filePath(QStringLiteral("recibido_%1.xml").arg(received)));
        if (f.open(QIODevice::WriteOnly)) f.write(env);
    }
    if (cfes.empty() || cert.isEmpty()) {
        a.state = "BS";
        a.reason = QStringLiteral("S02 Sobre sin comprobantes o sin certificado");
        return a;
    }
    for (const QByteArray& c : cfes) {
        if (!vuk::cfe::verify(c, cert, &err)) {
            a.state = "BS";
            a.reason = "S05 " + err;
            return a;
        }
    }
    if (!o.reject.isEmpty()) {
        a.state = "BS";
        a.reason = o.reject;
        return a;
    }
    a.state = "AS";
    return a;
}

vuk::dgi::Answer judgeReport(const QByteArray& request, const Options& o) {
    vuk::dgi::Answer a;
    a.id = QString::number(++received);
    QString err;
    const QByteArray report = vuk::dgi::envelopeOfRequest(request, &err);
    if (!o.dir.isEmpty() && !report.isEmpty()) {
        QFile f(QDir(o.dir).filePath(QStringLiteral("reporte_%1.xml").arg(received)));
        if (f.open(QIODevice::WriteOnly)) f.write(report);
    }
    QByteArray cert;
    if (xmlDoc* doc = report.isEmpty() ? nullptr : vuk::dgi::parseUntrusted(report, &err)) {
        cert = QByteArray::fromBase64(
            vuk::dgi::textOf(vuk::dgi::findElement(xmlDocGetRootElement(doc), "X509Certificate"))
                .toLatin1());
        xmlFreeDoc(doc);
    }
    if (cert.isEmpty()) {
        a.state = "BR";
        a.reason = "R01 Formato del reporte no es correcto: " + err;
        return a;
    }
    if (!vuk::cfe::verify(report, cert, &err)) {
        a.state = "BR";
        a.reason = "R05 " + err;
        return a;
    }
    if (!o.reject.isEmpty()) {
        a.state = "BR";
        a.reason = o.reject;
        return a;
    }
    a.state = "AR";
    return a;
}

// One request per connection, read whole by its Content-Length.
QByteArray readRequest(int fd) {
    QByteArray in;
    char buf[65536];
    qsizetype need = -1;
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        in.append(buf, n);
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end >= 0 && need < 0) {
            const QByteArray head = in.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            if (at < 0) return {};
            need = end + 4 +
                   head.mid(at + 15, head.indexOf('\n', at) - at - 15).trimmed().toLongLong();
            if (need > (64 << 20)) return {};
        }
        if (need >= 0 && in.size() >= need) break;
    }
    const qsizetype end = in.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : in.mid(end + 4);
}

void reply(int fd, int code, const QByteArray& body) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(code) +
                     (code == 200 ? " OK" : " Bad Request") +
                     "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n"
                     "Content-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body;
    for (qsizetype off = 0; off < out.size();) {
        const ssize_t n = write(fd, out.constData() + off, size_t(out.size() - off));
        if (n <= 0) break;
        off += n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--port"))
            o.port = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--reject"))
            o.reject = QString::fromUtf8(argv[i + 1]);
        else if (!strcmp(argv[i], "--dir"))
            o.dir = QString::fromUtf8(argv[i + 1]);
    }
    vuk::dgi::initXml();
    const int srv = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(srv, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(o.port));
    if (bind(srv, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || listen(srv, 16) < 0) {
        perror("vuk_dgi_standin");
        return 1;
    }
    socklen_t len = sizeof addr;
    getsockname(srv, reinterpret_cast<sockaddr*>(&addr), &len);
    printf("PORT %d\n", ntohs(addr.sin_port));
    fflush(stdout);
    for (;;) {
        const int fd = accept(srv, nullptr, nullptr);
        if (fd < 0) continue;
        const QByteArray req = readRequest(fd);
        if (req.isEmpty()) {
            reply(fd, 400, {});
        } else {
            const bool report =
                vuk::dgi::operationOfRequest(req).endsWith(QLatin1String("EFACRECEPCIONREPORTE"));
            const vuk::dgi::Answer a = report ? judgeReport(req, o) : judge(req, o);
            const QByteArray body = report ? vuk::dgi::soapReportResponse(vuk::dgi::ackReport(
                                                 QStringLiteral("214844360018"), a))
                                           : vuk::dgi::soapResponse(vuk::dgi::ackSobre(
                                                 QStringLiteral("214844360018"), received, a));
            if (!o.dir.isEmpty()) {
                QFile f(QDir(o.dir).filePath(QStringLiteral("respuesta_%1.xml").arg(received)));
                if (f.open(QIODevice::WriteOnly)) f.write(body);
            }
            reply(fd, 200, body);
        }
        close(fd);
    }
}

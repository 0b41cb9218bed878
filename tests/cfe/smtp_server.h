/*
 * Listens on a loopback port from the constructor on and answers one client from a background
 * thread, so a test can connect to port at once and read afterwards what was sent. The thread
 * appends to transcript without a lock, so call finish(), which joins it, before reading
 * transcript. The join returns once the client has sent QUIT or closed the connection, so a client
 * has to connect first.
 */
#pragma once
// A scripted SMTP server on a free loopback port for one session.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <cstring>
#include <thread>

namespace vuk::test {

// One SMTP session, answered line by line; the transcript of what the
// client said.
class SmtpServer {
  public:
    SmtpServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at 0, so the kernel picks a free one; getsockname below reads back
        // which.
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 1);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // Started last, because serve() needs fd_ already listening.
        t_ = std::thread([this] { serve(); });
    }
    ~SmtpServer() {
        if (t_.joinable()) t_.join();
        close(fd_);
    }
    void finish() {
        if (t_.joinable()) t_.join();
    }
    int port = 0;
    QByteArray transcript;

  private:
    void serve() {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        say(c, "220 prueba ESMTP\r\n");
        QByteArray buf;
        bool data = false;
        char chunk[4096];
        for (;;) {
            const ssize_t n = read(c, chunk, sizeof chunk);
            if (n <= 0) break;
            // A read may end in mid-line or bring several lines, so buf keeps whatever is not yet
            // answered.
            buf.append(chunk, n);
            transcript.append(chunk, n);
            for (;;) {
                if (data) {
                    // The message body is dropped through the five bytes of its end mark.
                    const qsizetype end = buf.indexOf("\r\n.\r\n");
                    if (end < 0) break;
                    buf.remove(0, end + 5);
                    data = false;
                    say(c, "250 recibido\r\n");
                    continue;
                }
                const qsizetype eol = buf.indexOf("\r\n");
                if (eol < 0) break;
                const QByteArray line = buf.left(eol).toUpper();
                buf.remove(0, eol + 2);
                if (line.startsWith("EHLO")) {
                    say(c, "250 prueba\r\n");
                } else if (line.startsWith("DATA")) {
                    data = true;
                    say(c, "354 siga\r\n");
                } else if (line.startsWith("QUIT")) {
                    say(c, "221 adios\r\n");
                    close(c);
                    return;
                } else {
                    say(c, "250 ok\r\n");
                }
            }
        }
        close(c);
    }
    static void say(int c, const char* s) { (void)!write(c, s, strlen(s)); }
    int fd_ = -1;
    std::thread t_;
};

}  // namespace vuk::test

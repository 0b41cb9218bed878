// The authority's answers: SOAP around an ACKSobre, parsed with network
// access and entity expansion off.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "sales/dgi_transport.h"
#include "sales/dgi_xml.h"

namespace vuk::dgi {
namespace {

// Checks that parseAnswer turns a SOAP answer into a state, a reason and an id, and that it
// returns false with a message for answers it can't accept. Answers built by ackSobre and
// soapResponse go through the round trip, while hand-written XML covers wrong structure, entities
// and values out of place. The last tests watch what surrounds the parsing: descriptor 2 while
// libxml fails, and a loopback server that keeps sending until post gives up.
TEST(DgiAnswer, AcceptedAndRejected) {
    Answer in{"BS", "S05 Firma electrónica no es válida", "77"};
    Answer out;
    QString err;
    ASSERT_TRUE(parseAnswer(soapResponse(ackSobre("210000000018", 5, in)), &out, &err))
        << err.toStdString();
    EXPECT_EQ(out.state, "BS");
    EXPECT_EQ(out.reason, in.reason);
    EXPECT_EQ(out.id, "77");
    ASSERT_TRUE(
        parseAnswer(soapResponse(ackSobre("210000000018", 6, {"AS", "", "78"})), &out, &err));
    // The same out object served the first answer, so these checks also show that the second one
    // replaces the earlier state and reason.
    EXPECT_EQ(out.state, "AS");
    EXPECT_EQ(out.reason, "");
}

// The envelope holds both markup and an already escaped ampersand. It has to come back byte for
// byte, so one level of escaping, no more and no less, may be undone on the way out.
TEST(DgiAnswer, RequestCarriesTheEnvelope) {
    const QByteArray env = "<EnvioCFE xmlns=\"http://cfe.dgi.gub.uy\"><Caratula/>&amp;</EnvioCFE>";
    QString err;
    EXPECT_EQ(envelopeOfRequest(soapRequest(env), &err), env);
}

// Every case must return false and leave a message, whichever layer the trouble sits in: the SOAP
// text, the ACKSobre carried inside xmlData, or the state value itself.
TEST(DgiAnswer, UnsafeOrBrokenAnswersAreRefused) {
    // An answer that asks for a local file or a network resource through an
    // entity, or expands entities, is refused whole.
    const QByteArray soapHead =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><x><xmlData>";
    const QByteArray soapTail = "</xmlData></x></soapenv:Body></soapenv:Envelope>";
    struct Case {
        const char* name;
        QByteArray soap;
    };
    // The entity cases differ in the layer that declares the entity. In the first three the SOAP
    // document has the DOCTYPE; the bomb's &b; would expand to ASASASAS. In the fourth the DOCTYPE
    // is escaped, so the SOAP parser sees plain text and the declaration only comes to life when
    // the inner ACKSobre is parsed, which means that both parses have to refuse it.
    const Case cases[] = {
        {"external entity in the SOAP",
         "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
             soapHead + "&x;" + soapTail},
        {"network entity in the SOAP",
         "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]>" +
             soapHead + "&x;" + soapTail},
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"AS\"><!ENTITY b \"&a;&a;&a;&a;\">]>" +
             soapHead + "&b;" + soapTail},
        {"entity inside the ACKSobre", soapHead +
                                           "&lt;!DOCTYPE a [&lt;!ENTITY s "
                                           "\"AS\"&gt;]&gt;&lt;ACKSobre&gt;&lt;Estado&gt;&amp;s;&"
                                           "lt;/Estado&gt;&lt;/ACKSobre&gt;" +
                                           soapTail},
        {"not XML", "HTTP 500 Internal error"},
        {"no xmlData",
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"/>"},
        {"not an ACKSobre", soapHead + "&lt;Otro/&gt;" + soapTail},
        {"state neither AS nor BS",
         soapHead + "&lt;ACKSobre&gt;&lt;Estado&gt;XX&lt;/Estado&gt;&lt;/ACKSobre&gt;" + soapTail},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a;
        QString err;
        EXPECT_FALSE(parseAnswer(c.soap, &a, &err));
        EXPECT_FALSE(err.isEmpty());
        // Even a caller that overlooks the return value must not find an accepted state in the
        // output.
        EXPECT_NE(a.state, "AS");
    }
}

// The text put between kSoapHead and kSoapTail must be escaped first, because xmlData carries the
// ACKSobre as character data and not as child elements.
const QByteArray kSoapHead =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soapenv:Body><r><d><xmlData>";
const QByteArray kSoapTail = "</xmlData></d></r></soapenv:Body></soapenv:Envelope>";

// The ampersand is replaced first; done last, it would turn a fresh &lt; into &amp;lt;. The copy
// is needed because replace changes its object in place. For example, <a> becomes &lt;a&gt;.
QByteArray escaped(const QByteArray& xml) {
    return QByteArray(xml).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
}

// The state is read only at its place (ACKSobre, Detalle, Estado), and the
// ACKSobre only at its place in the SOAP answer.
TEST(DgiAnswer, EachValueIsReadAtItsPlace) {
    struct Case {
        const char* name;
        QByteArray soap;
        bool ok;
        const char* state;
    };
    // In the first case the misplaced AS comes before the real BS, so a search for the first
    // Estado by name would report acceptance. The last case has a complete ACKSobre with AS at its
    // proper inner place, and only its position in the SOAP Header rules it out.
    const Case cases[] = {
        {"a reason that names another state",
         kSoapHead +
             escaped("<ACKSobre><Caratula><IDReceptor>9</IDReceptor></Caratula><Detalle>"
                     "<MotivosRechazo><Glosa><Estado>AS</Estado></Glosa></MotivosRechazo>"
                     "<Estado>BS</Estado></Detalle></ACKSobre>") +
             kSoapTail,
         true, "BS"},
        {"a state only inside the reasons",
         kSoapHead +
             escaped("<ACKSobre><Detalle><MotivosRechazo><Estado>AS</Estado></MotivosRechazo>"
                     "</Detalle></ACKSobre>") +
             kSoapTail,
         false, ""},
        {"a state in the heading",
         kSoapHead + escaped("<ACKSobre><Caratula><Estado>AS</Estado></Caratula></ACKSobre>") +
             kSoapTail,
         false, ""},
        {"an xmlData in the SOAP header",
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soapenv:Header><xmlData>" +
             escaped("<ACKSobre><Detalle><Estado>AS</Estado></Detalle></ACKSobre>") +
             "</xmlData></soapenv:Header><soapenv:Body/></soapenv:Envelope>",
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a;
        QString err;
        EXPECT_EQ(parseAnswer(c.soap, &a, &err), c.ok) << err.toStdString();
        if (c.ok) {
            EXPECT_EQ(a.state, c.state);
        } else {
            EXPECT_FALSE(err.isEmpty());
        }
    }
}

// What libxml says of a broken answer reaches the caller's message, with
// its line, and nothing of it standard error.
TEST(DgiAnswer, ParserMessagesGoToTheErrorNotToStandardError) {
    // Text already buffered must leave through the real standard error before descriptor 2 is
    // redirected, or it would be counted as parser output.
    fflush(stderr);
    const int saved = dup(2);
    FILE* capture = tmpfile();
    ASSERT_TRUE(capture);
    // Redirecting the descriptor rather than the stream also catches code that writes to
    // descriptor 2 directly. No assertion stands between here and the restore, so a failed check
    // can't leave standard error redirected.
    dup2(fileno(capture), 2);
    Answer a;
    QString err;
    const bool parsed = parseAnswer("<soapenv:Envelope>\n<a>\n</b>", &a, &err);
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Descriptor 2 and the capture file shared one file offset after dup2, so the position equals
    // the number of bytes written to standard error.
    const long written = ftell(capture);
    fclose(capture);
    EXPECT_FALSE(parsed);
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(err.contains("línea")) << err.toStdString();
}

// An answer larger than the cap is refused, whether read from a file or
// while it arrives.
TEST(DgiAnswer, AnAnswerPastItsSizeIsRefused) {
    QString err;
    Answer a;
    // A run of blanks would fail as XML too, so it is the "MB" in the message that ties the
    // refusal to the size.
    EXPECT_FALSE(parseAnswer(QByteArray(kMaxAnswerBytes + 1, ' '), &a, &err));
    EXPECT_TRUE(err.contains("MB")) << err.toStdString();

    // A server that answers without end: the transfer stops at the cap.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port stays zero, so the kernel picks a free one; getsockname reads it back below for the
    // URL.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::atomic<qint64> sent{0};
    // The ASSERT checks come before the thread starts: returning from the test while the thread is
    // still joinable would end the program.
    std::thread server([&] {
        const int c = accept(listener, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        recv(c, buf, sizeof buf, 0);
        // Without a Content-Length the body lasts until the connection closes, so the client can't
        // refuse on an announced size and has to count what arrives.
        const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        send(c, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
        const QByteArray block(64 * 1024, 'x');
        // The limit of 64 caps lets the thread finish, and join return, even if the client never
        // stops reading.
        while (sent < 64 * kMaxAnswerBytes) {
            // MSG_NOSIGNAL makes a connection closed by the client show up as a failed send, which
            // ends the loop, instead of a SIGPIPE that would kill the test process.
            const ssize_t n = send(c, block.constData(), size_t(block.size()), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += n;
        }
        close(c);
    });
    QByteArray answer;
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(addr.sin_port));
    EXPECT_FALSE(post(url, "<x/>", &answer, &err));
    server.join();
    close(listener);
    EXPECT_TRUE(err.contains("supera")) << err.toStdString();
    EXPECT_TRUE(answer.isEmpty());
    // The count covers bytes handed to the kernel, including those in socket buffers that the
    // client never read, so the bound is eight caps rather than one. A client that read everything
    // would let it reach 64.
    EXPECT_LT(sent.load(), 8 * kMaxAnswerBytes);
}

}  // namespace
}  // namespace vuk::dgi

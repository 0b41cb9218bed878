// The authority's answers: SOAP around an ACKSobre, parsed with network
// access and entity expansion off.

#include <gtest/gtest.h>

#include "sales/dgi_transport.h"

namespace vuk::dgi {
namespace {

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
    EXPECT_EQ(out.state, "AS");
    EXPECT_EQ(out.reason, "");
}

TEST(DgiAnswer, RequestCarriesTheEnvelope) {
    const QByteArray env = "<EnvioCFE xmlns=\"http://cfe.dgi.gub.uy\"><Caratula/>&amp;</EnvioCFE>";
    QString err;
    EXPECT_EQ(envelopeOfRequest(soapRequest(env), &err), env);
}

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
        EXPECT_NE(a.state, "AS");
    }
}

}  // namespace
}  // namespace vuk::dgi

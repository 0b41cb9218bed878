// prepdiar against the stand-in of the authority: the day's report made,
// signed, written into the exchange directory and sent; what CFEREP keeps
// of each outcome.

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <utility>

#include "fixture.h"
#include "sales/cfe_sign.h"
#include "sales/dgi_xml.h"
#include "tests/cfe/cfe_fixture.h"

namespace vuk::acctest {
namespace {

using cfe::test::CertsSuite;
using cfe::test::StandIn;

class DailyReport : public CertsSuite<AccountingTest> {
  protected:
    void SetUp() override {
        CertsSuite<AccountingTest>::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(certs_->ok);
        ASSERT_TRUE(exchange.isValid());
        addDocs();
        exec("DELETE FROM CFEEMI");
        exec(
            "INSERT INTO CFEEMI (CEmiCod, CEmiRuc, CEmiRzn, CEmiSucDgi) VALUES (1, "
            "'210000000018', 'EMPRESA DE PRUEBA SA', 3)");
        // An e-Ticket, an e-Factura with discounts and a credit note that day.
        const struct {
            const char* tip;
            int nro, type, number;
        } cfes[] = {{"FCCR", 1, 111, 7}, {"NCCR", 2, 112, 3}, {"FCEX", 3, 101, 20}};
        for (const auto& c : cfes)
            exec(
                "INSERT INTO CFEDOC (DocuTip, DocuNro, CDocTipo, CDocSerie, CDocNro, CAE_ID, "
                "CCaeDesde, CCaeHasta) VALUES (?, ?, ?, 'A', ?, 90261234567, 1, 1000)",
                {Text(7, QString::fromLatin1(c.tip)), c.nro, c.type, c.number});
        exec("UPDATE DOCUME SET DocuFchEmi = ? WHERE DocuNro IN (1, 2, 3)", {Date(2026, 11, 3)});
        cfe::test::useCfeSettings(certs_->p12, exchange.path());
    }
    void TearDown() override {
        cfe::test::dropCfeSettings();
        CertsSuite<AccountingTest>::TearDown();
    }
    struct Run {
        int code;
        QString file;
    };
    Run run(const Date& day = Date(2026, 11, 3)) {
        Value date(day), file(Text(100, u"OLD.xml")), code(5);
        Registry::instance().call("prepdiar", {date, file, 0, code});
        return {int(code.toInt()), file.str().trimmed()};
    }
    QStringList row(const Date& day = Date(2026, 11, 3)) {
        auto& st = db->prepare("t.cferep",
                               "SELECT CRepSec, CRepArch, CRepEstado, CRepMotivo FROM CFEREP WHERE "
                               "CRepFch = ?");
        st.bind(0, Value(day));
        QStringList r;
        if (st.fetchFirst() == data::kRow) r << st.str(0) << st.str(1) << st.str(2) << st.str(3);
        st.close();
        return r;
    }
    QStringList files() const {
        return QDir(exchange.path()).entryList({"*.xml", "*.tmp"}, QDir::Files, QDir::Name);
    }
    QTemporaryDir exchange;
};

// The text of the first element of that name inside each RsmnData of a type.
QString summaryOf(const QByteArray& xml, int type, const char* element) {
    cfe::test::XmlDoc doc(xml);
    for (xmlNode* s = doc.root() ? doc.root()->children : nullptr; s; s = s->next) {
        if (s->type != XML_ELEMENT_NODE || xmlStrcmp(s->name, BAD_CAST "RsmnData")) continue;
        const QString t = dgi::textOf(dgi::findElement(s, "TipoComp"));
        if (t.toInt() == type) return dgi::textOf(dgi::findElement(s, element));
    }
    return {};
}

TEST_F(DailyReport, MadeSignedWrittenAndAcceptedThenRefusedAsAccepted) {
    StandIn dgi;
    ASSERT_GT(dgi.port(), 0);
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    const Run first = run();
    ASSERT_EQ(first.code, 0) << svc.lastError().toStdString();
    EXPECT_EQ(first.file, QStringLiteral("RepDiario_210000000018_20261103_1.xml"));
    EXPECT_EQ(files(), QStringList{first.file}) << "no temporary file is left";
    QFile f(QDir(exchange.path()).filePath(first.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    cfe::Certificate cert;
    QString error;
    ASSERT_TRUE(cert.load(certs_->p12, cfe::test::kPassword, &error));
    EXPECT_TRUE(cfe::verify(xml, cert.der(), &error)) << error.toStdString();
    for (const FixtureDoc& d : fixtureDocs()) {
        if (d.nro > 3) continue;
        const int type = d.nro == 1 ? 111 : d.nro == 2 ? 112 : 101;
        EXPECT_EQ(summaryOf(xml, type, "MntTotal"), cfeTotalsOf(d).total.toString()) << type;
        EXPECT_EQ(summaryOf(xml, type, "CantDocsUtil"), "1");
    }
    EXPECT_EQ(row(), (QStringList{"1", first.file, "A", ""}));
    EXPECT_EQ(run().code, 2);
    // A day without CFEs has its report too.
    EXPECT_EQ(run(Date(2026, 11, 5)).code, 0);
}

TEST_F(DailyReport, RejectedIsMadeAgainWithTheNextSequence) {
    {
        StandIn dgi({"--reject", "R07 Fecha incorrecta"});
        qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
        EXPECT_EQ(run().code, 0);
        const QStringList r = row();
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[2], "R");
        EXPECT_EQ(r[3], "R07 Fecha incorrecta");
    }
    StandIn dgi;
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    const Run second = run();
    EXPECT_EQ(second.code, 0);
    EXPECT_TRUE(second.file.endsWith("_2.xml")) << second.file.toStdString();
    EXPECT_EQ(row().value(2), "A");
}

TEST_F(DailyReport, WithoutAnAnswerItIsSentAgainNextRun) {
    int closed = 0;
    {
        StandIn gone;
        closed = gone.port();
    }
    qputenv("VUK_CFE_ENDPOINT",
            QStringLiteral("http://127.0.0.1:%1/ePrueba/ws_eprueba").arg(closed).toUtf8());
    EXPECT_EQ(run().code, 0);
    EXPECT_EQ(row().value(2), "G");
    StandIn dgi;
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    const Run again = run();
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.file, QString()) << "a name left by an earlier run is cleared";
    EXPECT_EQ(row().value(2), "A");
    EXPECT_EQ(files().size(), 1);
}

TEST_F(DailyReport, NoDirectoryOrCertificateWritesNothing) {
    qputenv("VUK_CFE_DIR", QDir(exchange.path()).filePath("nada").toUtf8());
    Run r = run();
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(r.file, QString());
    qputenv("VUK_CFE_DIR", exchange.path().toUtf8());
    qputenv("VUK_CFE_CERTIFICATE", QDir(exchange.path()).filePath("no.p12").toUtf8());
    EXPECT_EQ(run().code, 8);
    qunsetenv("VUK_CFE_CERTIFICATE");
    EXPECT_EQ(run().code, 8);
    // A certificate that cannot be read: 4, with its cause.
    qputenv("VUK_CFE_CERTIFICATE", certs_->p12.toUtf8());
    qputenv("VUK_CFE_PASSWORD", "otra");
    EXPECT_EQ(run().code, 4);
    EXPECT_TRUE(svc.lastError().startsWith("Reporte Diario DGI: "))
        << svc.lastError().toStdString();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(row().isEmpty());
}

TEST_F(DailyReport, TheDialogSaysTheFileAndThenThatItWasAccepted) {
    StandIn dgi;
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    svc.fixedToday = QDate(2026, 11, 3);
    ui::Driver d = ui::Driver::launch("wrepdiar");
    d.focus("HFch").enter();
    ASSERT_EQ(svc.boxes.size(), 1u) << svc.lastError().toStdString();
    EXPECT_EQ(svc.boxes[0].text,
              QStringLiteral("Se ha creado el Archivo RepDiario_210000000018_20261103_1.xml"));
    d.focus("HFch").enter();
    EXPECT_EQ(svc.lastError(), QStringLiteral("El Reporte figura como Aceptado para esta fecha"));
    d.close();
}

// The scripted services, running `during` once at the first reading of the
// clock: prepdiar reads it between the day's row and the row it records.
class ClockHook : public ScriptedServices {
  public:
    std::function<void()> during;
    QDateTime now() override {
        if (auto fn = std::exchange(during, {})) fn();
        return ScriptedServices::now();
    }
};

// Two workstations making one date's report at the same moment: the second
// one's run comes while the first is making its report. One report is
// made, written and recorded; the second workstation is refused (SQLite
// holds the whole file for the first) or finds the first one's report.
TEST_F(DailyReport, TwoWorkstationsAtOnceMakeOneReport) {
    StandIn dgi;
    ASSERT_GT(dgi.port(), 0);
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    auto other = test::openAgain(url);
    ASSERT_TRUE(other);
    other->setLockWait(50);
    ClockHook clock;
    setServices(&clock);
    Run second{-1, {}};
    clock.during = [&] {
        Context::instance().setDb(other.get());
        second = run();
        Context::instance().setDb(db.get());
    };
    const Run first = run();
    setServices(&svc);
    ASSERT_NE(second.code, -1) << "the other workstation ran";
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(other->inTransaction());
    const QString name = QStringLiteral("RepDiario_210000000018_20261103_1.xml");
    EXPECT_EQ(files(), QStringList{name}) << "one file, no temporary one left";
    EXPECT_EQ(row(), (QStringList{"1", name, "A", ""}));
    if (test::usingPg()) {
        // The other recorded the day first: this one finds it accepted.
        EXPECT_EQ(second.code, 0);
        EXPECT_EQ(second.file, name);
        EXPECT_EQ(first.code, 2);
        EXPECT_EQ(first.file, QString());
    } else {
        EXPECT_EQ(second.code, 4);
        EXPECT_EQ(second.file, QString());
        ASSERT_EQ(clock.errors.size(), 1u);
        EXPECT_TRUE(clock.errors[0].startsWith("Reporte Diario DGI: "))
            << clock.errors[0].toStdString();
        EXPECT_EQ(first.code, 0) << clock.lastError().toStdString();
        EXPECT_EQ(first.file, name);
    }
    // Asked again from either workstation, the date is accepted.
    EXPECT_EQ(run().code, 2);
    Context::instance().setDb(other.get());
    EXPECT_EQ(run().code, 2);
    Context::instance().setDb(db.get());
    EXPECT_EQ(files().size(), 1);
}

// The VAT books hold every sale. A day of an e-Factura and its credit note,
// an e-Ticket with an exempt line, its credit note and its debit note (types
// that begin neither "FC", "NC" nor "DC", known by their CFE kind): the VAT
// reports' totals by rate equal the daily report's totals by kind, the
// credit notes taken away, and the stored documents'; the journal's too.
TEST_F(DailyReport, TheVatBooksOfAMixedDayEqualTheDailyReportAndTheDocuments) {
    const Date day(2026, 11, 5);
    struct Doc {
        const char* tip;
        int nro, kind, number;
        std::vector<FixtureLine> lines;
        const char *net, *total;
    };
    // By hand: 200 at 22% is 200.00 + 44.00; 20 at 22%, 20.00 + 4.40; 100
    // at 22% and 5 exempt, 105.00 + 22.00; 50 at 22%, 50.00 + 11.00; 2 x 10
    // at 10%, 20.00 + 2.00.
    const Doc docs[] = {
        {"FCCR", 10, 111, 30, {{101, "1", "200", "22", "0", 3}}, "200.00", "244.00"},
        {"NCCR", 11, 112, 31, {{101, "1", "20", "22", "0", 3}}, "20.00", "24.40"},
        {"TCKEF",
         12,
         101,
         40,
         {{101, "1", "100", "22", "0", 3}, {103, "1", "5", "0", "0", 1}},
         "105.00",
         "127.00"},
        {"TCKNC", 13, 102, 41, {{101, "1", "50", "22", "0", 3}}, "50.00", "61.00"},
        {"TCKDB", 14, 103, 42, {{102, "2", "10", "10", "0", 2}}, "20.00", "22.00"},
    };
    Num stored = Num::fromRaw(0, 2);
    for (const Doc& d : docs) {
        const QString tip = QString::fromLatin1(d.tip);
        exec("INSERT INTO CFETDO (DocuTip, CTdoTipo) VALUES (?, ?)", {Text(7, tip), d.kind});
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
            "DocuNeto, DocuPend, DocuStatus, DocuDto1, DocuDto2, CarpTipo, SucuCod, DocuNAsie) "
            "VALUES (?, ?, ?, 7, 1, ?, ?, 0, 0, 0, 0, '', 1, 0)",
            {Text(7, tip), d.nro, day, n(d.total), n(d.net)});
        int lin = 0;
        for (const FixtureLine& l : d.lines)
            exec(
                "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
                "Por_iva, DocuBoniLi, DocuORDEN) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)",
                {Text(7, tip), d.nro, ++lin, Num(l.prod), n(l.qty), n(l.price), n(l.rate)});
        exec(
            "INSERT INTO CFEDOC (DocuTip, DocuNro, CDocTipo, CDocSerie, CDocNro, CAE_ID, "
            "CCaeDesde, CCaeHasta) VALUES (?, ?, ?, 'A', ?, 90261234567, 1, 1000)",
            {Text(7, tip), d.nro, d.kind, d.number});
        const bool credit = d.kind % 10 == 2;
        stored += credit ? Num(0) - n(d.total) : n(d.total);
    }
    EXPECT_EQ(stored, n("307.60"));  // 244.00 - 24.40 + 127.00 - 61.00 + 22.00

    // The daily report to the tax authority, by kind.
    StandIn dgi;
    ASSERT_GT(dgi.port(), 0);
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());
    const Run made = run(day);
    ASSERT_EQ(made.code, 0) << svc.lastError().toStdString();
    QFile f(QDir(exchange.path()).filePath(made.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    const struct {
        int kind;
        const char *total, *exempt, *netBasic, *vatBasic, *netMin, *vatMin;
    } kinds[] = {{111, "244.00", "0.00", "200.00", "44.00", "0.00", "0.00"},
                 {112, "24.40", "0.00", "20.00", "4.40", "0.00", "0.00"},
                 {101, "127.00", "5.00", "100.00", "22.00", "0.00", "0.00"},
                 {102, "61.00", "0.00", "50.00", "11.00", "0.00", "0.00"},
                 {103, "22.00", "0.00", "0.00", "0.00", "20.00", "2.00"}};
    // exempt, net basic, VAT basic, net minimum, VAT minimum, total: the
    // kinds summed, credit notes taken away.
    std::array<Num, 6> byKinds;
    byKinds.fill(Num::fromRaw(0, 2));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const char* const names[] = {"MntNoGrv",         "MntNetoIVATasaBasica",
                                     "MntIVATasaBasica", "MntNetoIvaTasaMin",
                                     "MntIVATasaMin",    "MntTotal"};
        const char* const want[] = {k.exempt, k.netBasic, k.vatBasic, k.netMin, k.vatMin, k.total};
        EXPECT_EQ(summaryOf(xml, k.kind, "CantDocsUtil"), "1");
        for (size_t i = 0; i < 6; ++i) {
            const QString got = summaryOf(xml, k.kind, names[i]);
            EXPECT_EQ(got, QString::fromLatin1(want[i])) << names[i];
            byKinds[i] += k.kind % 10 == 2 ? Num(0) - n(want[i]) : n(want[i]);
        }
    }
    const std::array<Num, 6> byHand{n("5.00"),  n("230.00"), n("50.60"),
                                    n("20.00"), n("2.00"),   n("307.60")};
    EXPECT_EQ(byKinds, byHand);
    EXPECT_EQ(byKinds[5], stored);

    // The VAT reports of the day, their Total General by rate.
    const auto grand = [this](const char* program, std::vector<Arg> args) {
        QString line =
            lineWith(previewOf(QString::fromLatin1(program), std::move(args)), "Total General");
        return line.remove("Total General").split(' ', Qt::SkipEmptyParts);
    };
    const Value from(day), to(day), scr(Text(3, u"SCR"));
    // Exempt, basic net and VAT, minimum net and VAT, other rates, total.
    EXPECT_EQ(grand("rresume2", {from, to, 0, 99, Value(n("22")), Value(n("10")),
                                 Value(Text(40, u"")), Value(Text(3, u"")), scr}),
              QStringList({"5.00", "230.00", "50.60", "20.00", "2.00", "0.00", "307.60"}));
    // Exempt, exports, minimum net and VAT, basic net and VAT, other, total.
    EXPECT_EQ(grand("rresum5", {from, to, 0, 99, Value(Text(1, u"T")), Value(Text(40, u"")), scr}),
              QStringList({"5.00", "0.00", "20.00", "2.00", "230.00", "50.60", "0.00", "307.60"}));
    // By branch: the five documents, the same total.
    const QStringList branches = grand("rresume3", {from, to, 0, 99, scr});
    EXPECT_EQ(branches.value(0), "5");
    EXPECT_EQ(branches.value(8), "307.60");
    // The journal: net, VAT and total; the net holds the exempt 5.00.
    EXPECT_EQ(grand("rdiavent", {from, to, 0, 99, 1, Value(Text(1, u"N")), scr}),
              QStringList({"255.00", "52.60", "307.60"}));
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

}  // namespace
}  // namespace vuk::acctest

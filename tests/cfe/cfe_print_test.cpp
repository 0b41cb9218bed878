// The DGI code of a document type, the document's discounts in the CFE (its
// totals those of the stored document), and the printed CFE: what it shows,
// the QR's text, and the unsigned document's legend.

#include "sales/cfe_print.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/docform.h"
#include "sales/cfe.h"
#include "sales/cfe_sign.h"
#include "sales/entry.h"
#include "tests/cfe/cfe_fixture.h"
#include "tests/support/program.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& s, std::ostream* os) {
    *os << '[' << s.join(" | ").toStdString() << ']';
}

namespace vuk::cfe::test {
namespace {

QString textOf(xmlNode* n) {
    if (!n) return QStringLiteral("<none>");
    xmlChar* c = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return s.trimmed();
}

// The first element of that name anywhere below n.
xmlNode* find(xmlNode* n, const char* name) {
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(c->name, BAD_CAST name) == 0) return c;
        if (xmlNode* f = find(c, name)) return f;
    }
    return nullptr;
}

// --- The document's discounts -----------------------------------------

struct DiscountLine {
    const char *qty, *price, *rate, *bonus;
    int ind;
};

// The same lines as the stored document and as the CFE.
std::vector<sales::docs::Line> storedLines(const std::vector<DiscountLine>& ls) {
    std::vector<sales::docs::Line> out;
    for (const DiscountLine& l : ls)
        out.push_back({Num(1), n(l.qty), n(l.price), n(l.rate), n(l.bonus), 0});
    return out;
}

Document discounted(const std::vector<DiscountLine>& ls, const char* d1, const char* d2) {
    Document d = sampleDocument(111);
    d.lines.clear();
    for (const DiscountLine& l : ls) {
        Line c = line(int(d.lines.size()) + 1, l.qty, l.price, l.rate, l.ind);
        c.discountAmount = n(l.bonus);
        d.lines.push_back(c);
    }
    d.discount1 = n(d1);
    d.discount2 = n(d2);
    return d;
}

TEST(CfeDiscounts, TotalsAreTheStoredDocumentsToTheCent) {
    struct Case {
        const char* name;
        std::vector<DiscountLine> lines;
        const char *d1, *d2;
    };
    const Case cases[] = {
        {"two rates, both discounts",
         {{"2", "12.50000", "22.00", "1.50", 3},
          {"3", "33.33000", "22.00", "0", 3},
          {"1", "100.00000", "10.00", "0", 2}},
         "10.00",
         "5.00"},
        // Each line's discount alone would round differently from the sum's.
        {"discounts rounding on the rate's sum",
         {{"1", "0.05000", "22.00", "0", 3},
          {"1", "0.05000", "22.00", "0", 3},
          {"1", "0.05000", "22.00", "0", 3},
          {"7", "1.11111", "10.00", "0.01", 2}},
         "3.33",
         "7.77"},
        {"exempt beside a taxed rate, one discount",
         {{"4", "2.25000", "0", "0", 1}, {"1", "19.99000", "22.00", "0", 3}},
         "12.50",
         "0"},
        {"only the second discount", {{"1", "10.01000", "22.00", "0", 3}}, "0", "33.33"},
        {"a surcharge as a negative discount", {{"1", "80.00000", "10.00", "0", 2}}, "-5.00", "0"},
        {"no discounts", {{"2", "12.50000", "22.00", "1.00", 3}}, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sales::docs::Totals want =
            sales::docs::totals(storedLines(c.lines), n(c.d1), n(c.d2));
        const Document d = discounted(c.lines, c.d1, c.d2);
        const Totals t = totals(d);
        const auto rate = [&](const char* r) {
            auto it = want.byRate.find(n(r));
            return it == want.byRate.end() ? sales::docs::RateTotal{} : it->second;
        };
        EXPECT_EQ(t.netBasic, rate("22.00").base);
        EXPECT_EQ(t.vatBasic, rate("22.00").vat);
        EXPECT_EQ(t.netMin, rate("10.00").base);
        EXPECT_EQ(t.vatMin, rate("10.00").vat);
        EXPECT_EQ(t.exempt, rate("0").base);
        EXPECT_EQ(t.total, want.total);
        EXPECT_EQ(t.toPay, want.total);
        // The global lines are what separates the items from the totals.
        Num items = Num::fromRaw(0, 2), off = Num::fromRaw(0, 2);
        for (const Line& l : d.lines) items += lineAmount(l);
        for (const auto& [ind, amount] : t.globalDiscounts) off += amount;
        EXPECT_EQ(items - off, want.net);
    }
}

class CfeDiscountSign : public CertsSuite<> {};

TEST_F(CfeDiscountSign, GlobalDiscountLinesInSchemaOrderAndSigned) {
    ASSERT_TRUE(certs_->ok);
    Certificate cert;
    QString err;
    ASSERT_TRUE(cert.load(certs_->p12, kPassword, &err)) << err.toStdString();
    const std::vector<DiscountLine> ls = {{"2", "12.50000", "22.00", "1.50", 3},
                                          {"3", "33.33000", "22.00", "0", 3},
                                          {"1", "100.00000", "10.00", "0", 2}};
    const sales::docs::Totals want = sales::docs::totals(storedLines(ls), n("10"), n("5"));
    for (int type : {101, 111}) {
        SCOPED_TRACE(type);
        Document d = discounted(ls, "10.00", "5.00");
        d.type = type;
        const QByteArray signedCfe = sign(build(d, sampleIssuer(), kSigned, &err), cert, &err);
        ASSERT_FALSE(signedCfe.isEmpty()) << err.toStdString();
        EXPECT_TRUE(verify(signedCfe, cert.der(), &err)) << err.toStdString();
        EXPECT_TRUE(xmlsecVerifies(signedCfe, certs_->pem));

        XmlDoc x(signedCfe);
        xmlNode* kind = x.root() ? x.root()->children : nullptr;
        while (kind && kind->type != XML_ELEMENT_NODE) kind = kind->next;
        ASSERT_TRUE(kind);
        EXPECT_EQ(childNames(kind),
                  QStringList({"TmstFirma", "Encabezado", "Detalle", "DscRcgGlobal", "CAEData"}));
        xmlNode* tot = child(child(kind, "Encabezado"), "Totales");
        EXPECT_EQ(textOf(child(tot, "MntNetoIVATasaBasica")),
                  want.byRate.at(n("22.00")).base.toString());
        EXPECT_EQ(textOf(child(tot, "MntIVATasaBasica")),
                  want.byRate.at(n("22.00")).vat.toString());
        EXPECT_EQ(textOf(child(tot, "MntNetoIvaTasaMin")),
                  want.byRate.at(n("10.00")).base.toString());
        EXPECT_EQ(textOf(child(tot, "MntIVATasaMin")), want.byRate.at(n("10.00")).vat.toString());
        EXPECT_EQ(textOf(child(tot, "MntTotal")), want.total.toString());
        EXPECT_EQ(textOf(child(tot, "MntPagar")), want.total.toString());

        // One line per indicator, amounts in the schema's order of elements.
        xmlNode* drg = child(kind, "DscRcgGlobal");
        QStringList items;
        for (xmlNode* it = drg ? drg->children : nullptr; it; it = it->next) {
            if (it->type != XML_ELEMENT_NODE) continue;
            EXPECT_EQ(childNames(it), QStringList({"NroLinDR", "TpoMovDR", "TpoDR", "GlosaDR",
                                                   "ValorDR", "IndFactDR"}));
            items << textOf(child(it, "IndFactDR")) + "=" + textOf(child(it, "ValorDR"));
            EXPECT_EQ(textOf(child(it, "TpoMovDR")), "D");
            EXPECT_EQ(textOf(child(it, "GlosaDR")), "Descuento 10.00% y 5.00%");
        }
        // Indicator 2: 100.00 -> 85.50; indicator 3: 23.50 + 99.99 = 123.49 -> 105.58.
        EXPECT_EQ(items, QStringList({"2=14.50", "3=17.91"}));
        // The line's own discount, an amount, stays on the item.
        xmlNode* item = child(child(kind, "Detalle"), "Item");
        EXPECT_EQ(textOf(child(item, "DescuentoMonto")), "1.50");
        EXPECT_EQ(child(item, "DescuentoPct"), nullptr);
        EXPECT_EQ(textOf(child(item, "MontoItem")), "23.50");
    }
    // A remittance carries no amounts: no global lines.
    Document r = sampleDocument(181);
    r.discount1 = n("10");
    EXPECT_FALSE(build(r, sampleIssuer(), kSigned, &err).contains("DscRcgGlobal"));
}

// --- Printing, on a database --------------------------------------------

class CfePrint : public CertsSuite<vuk::test::DatabaseTest> {
  public:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        static int argc = 1;
        static char name[] = "cfe_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        ASSERT_EQ(vuk::test::openProgram(db, url, svc,
                                         vuk::test::seat(1, {}, {}, 0, {}, "EMPRESA DE PRUEBA SA")),
                  QString());
        docform::setPreviewHook([this](const docform::Form& f) { shown.push_back(f); });
        qputenv("VUK_CFE_DIR", exchange.path().toUtf8());
        qputenv("VUK_CFE_QR_URL", "");

        exec("DELETE FROM CFEEMI");
        exec(
            "INSERT INTO CFEEMI (CEmiCod, CEmiRuc, CEmiRzn, CEmiSucDgi, CEmiDom, CEmiCiu, CEmiDep, "
            "CEmiRutRec) VALUES (1, '210000000018', 'EMPRESA DE PRUEBA SA', 3, 'Av. 18 de Julio "
            "1234', 'Montevideo', 'Montevideo', '')");
        for (const char* t : {"PRODUC", "DEUDOR"}) exec(QString("DELETE FROM %1").arg(t));
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (501, 'YERBA 1 KG'), (502, 'PAN')");
        exec(
            "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, Dir_deudor) VALUES "
            "(42, 'CLIENTE SA', '21.111111.0019', 'Rambla 1')");
        exec("INSERT INTO CFETDO (DocuTip, CTdoTipo) VALUES ('FCEFE', 111), ('FCEXE', 121)");
        // 2 x 12.50 less 1.50 at 22 %, 100.00 at 10 %; 10 % and 5 % off.
        addDocument("FCEFE", 103);
        addDocument("FCEFE", 104);
        addDocument("FCEXE", 7);
        addDocument("ERESG", 12);
    }
    void TearDown() override {
        docform::setPreviewHook(nullptr);
        qunsetenv("VUK_CFE_DIR");
        qunsetenv("VUK_CFE_QR_URL");
        vuk::test::closeProgram();
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    void addDocument(const QString& tip, int nro) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
            "DocuPend, DocuStatus, DocuStatDG, DocuDto1, DocuDto2) VALUES (?, ?, ?, 42, 1, 0, 0, "
            "0, 0, 10, 5)",
            {Text(7, tip), nro, Date(2026, 12, 27)});
        exec(
            "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
            "Por_iva, DocuBoniLi, DocuORDEN) VALUES (?, ?, 1, 501, 2, 12.5, 22, 1.5, 0), (?, ?, 2, "
            "502, 1, 100, 10, 0, 0)",
            {Text(7, tip), nro, Text(7, tip), nro});
        QString err;
        data::Transaction tx(*db);
        sales::docs::retotal(*db, tip, nro, &err);
        EXPECT_TRUE(tx.commit());
        EXPECT_EQ(err, QString());
    }
    // The document's CFE row, as the sending programs leave it, and its
    // signed file in the exchange directory.
    QByteArray sign(const QString& tip, int nro, int type, const QString& code = {}) {
        Certificate cert;
        QString err;
        EXPECT_TRUE(cert.load(certs_->p12, kPassword, &err));
        Document d = sampleDocument(type);
        const QByteArray s = cfe::sign(build(d, sampleIssuer(), kSigned, &err), cert, &err);
        const QString file = QStringLiteral("CFE_%1_%2.xml").arg(tip).arg(nro);
        QFile f(exchange.filePath(file));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(s);
        exec(
            "INSERT INTO CFEDOC (DocuTip, DocuNro, CDocTipo, CDocSerie, CDocNro, CAE_ID, "
            "CCaeDesde, CCaeHasta, CCaeVto, CDocSobre, CDocEstado, CDocMotivo, CDocArch, "
            "CDocCodSeg) VALUES (?, ?, ?, 'A', 1, 90261234567, 1, 1000, ?, 1, 'AS', '', ?, ?)",
            {Text(7, tip), nro, type, Date(2027, 12, 31), Text(200, file), Text(6, code)});
        return s;
    }
    // The security code as libxml reads the digest.
    static QString digestHead(const QByteArray& signedCfe) {
        XmlDoc x(signedCfe);
        return textOf(find(x.root(), "DigestValue")).left(6);
    }
    docform::Form print(const char* program, std::vector<Arg> args) {
        shown.clear();
        Registry::instance().call(program, std::move(args));
        EXPECT_EQ(shown.size(), 1u)
            << program << " " << (svc.errors.empty() ? "" : svc.errors.back().toStdString());
        return shown.empty() ? docform::Form() : shown.back();
    }
    static QStringList texts(const docform::Form& f) {
        QStringList out;
        for (const docform::Page& p : docform::layout(f)) out += p.texts();
        return out;
    }
    static std::vector<QString> qrs(const docform::Form& f) {
        std::vector<QString> out;
        for (const docform::Block& b : f.blocks())
            if (b.kind == docform::Block::Kind::Qr) out.push_back(b.text);
        return out;
    }

    ScriptedServices svc;
    QTemporaryDir exchange;
    std::vector<docform::Form> shown;
};

TEST_F(CfePrint, DgiCodeOfEachType) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec(
        "INSERT INTO CFETDO (DocuTip, CTdoTipo) VALUES ('TCKEF', 101), ('NCTKE', 102), "
        "('DCTKE', 103), ('NCFEE', 112), ('DCFEE', 113), ('NCEXE', 122), ('DCEXE', 123), "
        "('REEXE', 124), ('EREMI', 181), ('FCCOE', 211), ('EXCOE', 224), ('RECOE', 281), "
        "('RSCOE', 282), ('BOLEE', 151), ('RAROE', 999), ('FC   ', 111), ('FCD', 111)");
    struct Case {
        const char* tip;
        int code;
    };
    const Case cases[] = {
        {"FCEFE", 111}, {"TCKEF", 101}, {"NCTKE", 102}, {"DCTKE", 103},
        {"NCFEE", 112}, {"DCFEE", 113}, {"FCEXE", 121}, {"NCEXE", 122},
        {"DCEXE", 123}, {"REEXE", 124}, {"EREMI", 181}, {"ERESG", 182},  // the starter row
        {"FCCOE", 211}, {"EXCOE", 224}, {"RECOE", 281}, {"RSCOE", 282},
        {"BOLEE", 0},                  // a kind this system does not issue
        {"RAROE", 0},   {"NOHAY", 0},  // not in the table
        {"FC", 0},      {"FCD", 0},    // paper: the fifth character is blank
        {"OCOB A1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        Value tip = Text(7, QString::fromLatin1(c.tip)), code = Value(0);
        ASSERT_TRUE(Registry::instance().call("pgete2", {tip, code}));
        EXPECT_EQ(code.toInt(), c.code);
        EXPECT_EQ(tip.str(), QString::fromLatin1(c.tip).trimmed());
    }
}

TEST_F(CfePrint, SignedInvoiceShowsTheAuthoritysBlockAndQr) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QByteArray s = sign("FCEFE", 103, 111);
    const QString code = digestHead(s);
    ASSERT_EQ(code.size(), 6);
    EXPECT_EQ(securityCode(s), code);
    qputenv("VUK_CFE_QR_URL", "https://consulta.example/cfe");

    // The console's four arguments and the viewer's two print alike.
    Value tip = Text(7, u"FCEFE"), nro = Num(103);
    const docform::Form f = print("rimpcfe", {tip, nro, 1, "SCR"});
    const docform::Form g = print("rimpcfe", {tip, nro});
    EXPECT_EQ(texts(f), texts(g));
    const QStringList t = texts(f);
    // 23.50 -> 20.09 and 4.42 VAT; 100.00 -> 85.50 and 8.55.
    for (const char* want : {"EMPRESA DE PRUEBA SA",
                             "RUC 210000000018",
                             "e-Factura",
                             "Serie A Nro. 0000001",
                             "Fecha 27/12/2026",
                             "Moneda UYU",
                             "RUT COMPRADOR 211111110019",
                             "CLIENTE SA (Cliente 42)",
                             "Rambla 1",
                             "YERBA 1 KG",
                             "PAN",
                             "1.50",
                             "23.50",
                             "Descuentos del documento 10.00% 5.00%",
                             "Neto IVA 10.00%",
                             "85.50",
                             "IVA 10.00%",
                             "8.55",
                             "Neto IVA 22.00%",
                             "20.09",
                             "IVA 22.00%",
                             "4.42",
                             "TOTAL UYU",
                             "118.56",
                             "CAE Nro. 90261234567",
                             "Rango autorizado: Serie A del 1 al 1000",
                             "Fecha de vencimiento 31/12/2027"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want;
    EXPECT_TRUE(t.contains("Código de seguridad: " + code));
    EXPECT_TRUE(t.contains("Puede verificar comprobante en https://consulta.example/cfe"));
    EXPECT_FALSE(t.contains("Comprobante no firmado"));
    // The stored total is what the QR states.
    QString stored;
    {
        auto& st = db->prepare("t_total", "SELECT DocuTotal FROM DOCUME WHERE DocuNro = 103");
        if (st.fetchFirst() == data::kRow) stored = st.num(0, 2).toString();
        st.close();
    }
    EXPECT_EQ(stored, "118.56");
    EXPECT_EQ(qrs(f), std::vector<QString>({"https://consulta.example/cfe?210000000018,111,A,1,"
                                            "118.56,27%2F12%2F2026," +
                                            QString::fromLatin1(QUrl::toPercentEncoding(code))}));
    ASSERT_EQ(docform::layout(f).size(), 1u);
    EXPECT_GT(docform::qrMatrix(qrs(f)[0]).version, 0);

    // A person looks at this one.
    const QImage png = docform::renderPage(f, 0, 110);
    EXPECT_TRUE(png.save(QDir::current().absoluteFilePath("cfe_print.png")));

    // The code kept in CFEDOC wins over the file's; without a URL, no QR
    // and no legend, the rest as before.
    exec("UPDATE CFEDOC SET CDocCodSeg = 'ABC123' WHERE DocuNro = 103");
    qputenv("VUK_CFE_QR_URL", "");
    const QStringList u = texts(print("rimpcfe", {tip, nro, 1, "SCR"}));
    EXPECT_TRUE(u.contains("Código de seguridad: ABC123"));
    EXPECT_TRUE(qrs(shown.back()).empty());
    for (const QString& line : u)
        EXPECT_FALSE(line.startsWith("Puede verificar")) << line.toStdString();
    EXPECT_TRUE(u.contains("CAE Nro. 90261234567"));
}

TEST_F(CfePrint, UnsignedAndMissingDocuments) {
    VUK_SKIP_WITHOUT_ENGINE();
    qputenv("VUK_CFE_QR_URL", "https://consulta.example/cfe");
    exec("UPDATE DOCUME SET DocuAfcTip = 'FCEFE', DocuAfcNro = 103 WHERE DocuNro = 104");
    Value tip = Text(7, u"FCEFE"), nro = Num(104);
    const docform::Form f = print("rimpcfe", {tip, nro, 1, "SCR"});
    const QStringList t = texts(f);
    EXPECT_TRUE(t.contains("Comprobante no firmado"));
    EXPECT_TRUE(t.contains("Referencia: FCEFE 103"));
    EXPECT_TRUE(t.contains("e-Factura"));  // the kind from the type's DGI code
    EXPECT_TRUE(t.contains("FCEFE 104"));
    EXPECT_TRUE(t.contains("118.56"));
    for (const QString& line : t) {
        EXPECT_FALSE(line.startsWith("CAE")) << line.toStdString();
        EXPECT_FALSE(line.startsWith("Código de seguridad")) << line.toStdString();
    }
    EXPECT_TRUE(qrs(f).empty());

    shown.clear();
    Value none = Num(999);
    Registry::instance().call("rimpcfe", {tip, none});
    EXPECT_TRUE(shown.empty());
    ASSERT_FALSE(svc.errors.empty());
    EXPECT_EQ(svc.errors.back(), "No existe el Comprobante FCEFE 999");
}

TEST_F(CfePrint, ExportAndWithholdingForms) {
    VUK_SKIP_WITHOUT_ENGINE();
    sign("FCEXE", 7, 121);
    sign("ERESG", 12, 182);
    Value et = Text(7, u"FCEXE"), en = Num(7);
    const docform::Form ef = print("rimpcfe2", {et, en});
    const QStringList e = texts(ef);
    for (const char* want : {"e-Factura de Exportación", "Cláusula de venta: FOB",
                             "Documento 211111110019", "CAE Nro. 90261234567"})
        EXPECT_TRUE(e.contains(QString::fromUtf8(want))) << want;

    qputenv("VUK_CFE_QR_URL", "https://consulta.example/cfe?");
    Value rt = Text(7, u"ERESG"), rn = Num(12);
    const docform::Form rf = print("rimpcfe4", {rt, rn});
    const QStringList r = texts(rf);
    // The QR states what was withheld.
    ASSERT_EQ(qrs(rf).size(), 1u);
    EXPECT_TRUE(qrs(rf)[0].startsWith("https://consulta.example/cfe?210000000018,182,A,1,15.17,"))
        << qrs(rf)[0].toStdString();
    // Withheld: 23.50 x 22 % = 5.17 and 100.00 x 10 % = 10.00.
    for (const char* want : {"e-Resguardo", "Retenido", "Monto sujeto", "5.17", "10.00",
                             "Total retenido UYU", "15.17", "CAE Nro. 90261234567"})
        EXPECT_TRUE(r.contains(QString::fromUtf8(want))) << want;
    EXPECT_FALSE(r.contains("TOTAL UYU"));
    EXPECT_TRUE(r.contains("Puede verificar comprobante en https://consulta.example/cfe"));
}

}  // namespace
}  // namespace vuk::cfe::test

namespace vuk::cfe {

// A reader of the query gets back every value as it was: the base64
// security code's "+", "/" and "=" are percent-encoded, and so is the date.
TEST(CfeQrPayload, EveryValueIsPercentEncoded) {
    struct Case {
        const char* code;
        const char* encoded;
    };
    const Case cases[] = {
        {"Ab3dEf", "Ab3dEf"},
        {"a+b/c=", "a%2Bb%2Fc%3D"},
        {"++//++", "%2B%2B%2F%2F%2B%2B"},
    };
    for (const Case& c : cases) {
        const QString got = qrPayload("https://consulta.example/cfe", "210000000018", 111, "A", 7,
                                      Num::fromRaw(11856, 2), Date(2026, 12, 1), c.code);
        EXPECT_EQ(got, QStringLiteral("https://consulta.example/cfe?210000000018,111,A,7,118.56,"
                                      "01%2F12%2F2026,") +
                           QString::fromLatin1(c.encoded))
            << c.code;
        const QUrl url(got);
        ASSERT_TRUE(url.isValid()) << c.code;
        EXPECT_EQ(url.path(), "/cfe");
        QStringList values;
        for (const QString& v : url.query(QUrl::FullyEncoded).split(','))
            values << QUrl::fromPercentEncoding(v.toLatin1());
        EXPECT_EQ(values, QStringList({"210000000018", "111", "A", "7", "118.56", "01/12/2026",
                                       QString::fromLatin1(c.code)}));
    }
}

TEST(CfeVerificationUrl, TheAuthoritysAddressUnlessSetOtherwise) {
    qunsetenv("VUK_CFE_QR_URL");
    EXPECT_EQ(verificationUrl(), QString::fromLatin1(kVerificationUrl));
    qputenv("VUK_CFE_QR_URL", "");
    EXPECT_EQ(verificationUrl(), QString());
    qputenv("VUK_CFE_QR_URL", " https://consulta.example/cfe ");
    EXPECT_EQ(verificationUrl(), "https://consulta.example/cfe");
    qunsetenv("VUK_CFE_QR_URL");
}

}  // namespace vuk::cfe

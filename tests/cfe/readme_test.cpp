// A new company follows the README to its first electronic documents: the
// statements of its section on electronic invoices, read from the README
// itself, run on a new database; then a clerk enters an e-Ticket and an
// e-Factura in "Facturas" and sends them from the sales console to the
// stand-in of the authority, which accepts them; each CFE and envelope is
// valid against the authority's schemas.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "sales/dgi.h"
#include "tests/cfe/cfe_fixture.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::cfe::test {
namespace {

using namespace vuk::ui;

// The statements of the README's section on a new company's electronic
// invoices, in its order: each line of its examples that is a statement.
QStringList readmeStatements() {
    QFile f(QStringLiteral(VUK_README));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QStringList out;
    bool in = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("## ")))
            in = line.contains(QLatin1String("first electronic invoice"));
        if (!in || !line.startsWith(QLatin1String("    "))) continue;
        const QString sql = line.trimmed();
        for (const char* verb : {"INSERT ", "UPDATE ", "DELETE "})
            if (sql.startsWith(QLatin1String(verb)) && sql.endsWith(QLatin1Char(';')))
                out << sql.chopped(1);
    }
    return out;
}

class ReadmeTest : public CertsSuite<vuk::test::DatabaseTest> {
  public:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        ASSERT_TRUE(certs_->ok);
        setServices(&svc);
        app::registerAll();
        ASSERT_EQ(vuk::test::withSchema(db, url), QString());
        Context::instance().setDb(db.get());
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
        qputenv("VUK_CFE_CERTIFICATE", certs_->legacy.toUtf8());
        qputenv("VUK_CFE_PASSWORD", kPassword);
        qputenv("VUK_CFE_DIR", exchange.path().toUtf8());
    }
    void TearDown() override {
        closeAllScreens();
        dropCfeSettings();
        Registry::instance().clearIntercepts();
        Context::instance().setDb(nullptr);
        setServices(nullptr);
    }
    // The company's own rows, which its screens keep: customers, a product
    // and its price.
    void exec(const QString& sql) {
        auto& st = db->prepare(sql, sql);
        EXPECT_EQ(st.execute(), 0) << sql.toStdString() << " " << st.lastError().toStdString();
    }
    QString one(const QString& sql) {
        auto& st = db->prepare(sql, sql);
        const QString v = st.fetchFirst() == data::kRow ? st.str(0) : QString("<none>");
        st.close();
        return v;
    }
    // An invoice of a customer entered in "Facturas" as a clerk does; the
    // type the screen offered for him.
    QString enterInvoice(int customer) {
        QString offered;
        host.script("tfactur", [&](Driver& d) {
            d.type("Nro_deudor", QString::number(customer)).tab();
            offered = d.text("DocuTip");
            d.record().confirm();
            d.type("DocuNroLin", "1").tab();
            d.type("Cod_prod", "100").tab();
            d.type("DocuCantid", "2").tab();
            d.record().confirm();
            d.record().back();
            d.click("Confirmar Comprobante");
            d.close();
        });
        EXPECT_TRUE(call("pfactur"));
        return offered;
    }
    // "<" on the document's row of the sales console.
    QString send(const QString& tip, int nro) {
        Driver d = Driver::launch("wvconsol");
        if (!d.open()) return "no console";
        d.tab();
        int row = -1;
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "DocuTip") == tip && d.cell(r, "DocuNro") == QString::number(nro))
                row = r;
        if (row < 0) return "no row";
        svc.errors.clear();
        d.option(row, '<').enter();
        d.close();
        return svc.errors.empty() ? QString() : svc.errors.back();
    }
    QByteArray file(const QString& name) {
        QFile f(exchange.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScriptedServices svc;
    ScriptedHost host;
    QTemporaryDir exchange;
};

TEST_F(ReadmeTest, ANewCompanyIssuesAnETicketAndAnEFacturaFollowingTheReadme) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QStringList statements = readmeStatements();
    ASSERT_GE(statements.size(), 8) << "the README's statements were not found";
    // A new database holds no workstation of its own.
    EXPECT_EQ(one("SELECT count(*) FROM PUESUC"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM LOGIN"), "0");
    for (const QString& sql : statements)
        ASSERT_TRUE(db->execRaw(sql)) << sql.toStdString() << "\n" << db->lastError().toStdString();

    // The company's own data, from its screens.
    exec(
        "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, Dir_deudor) VALUES (20, 'JUAN "
        "PEREZ', '', 'Rivera 100'), (42, 'CLIENTE SA', '21.111111.0019', 'Rambla 1')");
    exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'YERBA 1 KG')");
    exec(
        "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (1, 100, "
        "'2026-12-01', 125)");

    // The clerk at the README's workstation, on its branch.
    Context::instance().setSession(sessionFor(*db, 1, QStringLiteral("CAJA1")));
    ASSERT_EQ(session().branch, 1);
    StandIn dgi;
    ASSERT_GT(dgi.port(), 0);
    qputenv("VUK_CFE_ENDPOINT", dgi.url().toUtf8());

    // A consumer gets an e-Ticket, a holder of a RUT an e-Factura.
    EXPECT_EQ(enterInvoice(20), "FCETK");
    EXPECT_EQ(enterInvoice(42), "FCEFE");
    for (const QString& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(one("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCETK' AND DocuNro = 1"), "0");
    EXPECT_EQ(one("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCEFE' AND DocuNro = 1"), "0");
    // Confirming sent nothing.
    EXPECT_TRUE(QDir(exchange.path()).entryList(QDir::Files).isEmpty());

    EXPECT_EQ(send("FCETK", 1), "Sobre Generado con éxito");
    EXPECT_EQ(send("FCEFE", 1), "Sobre Generado con éxito");
    EXPECT_EQ(one("SELECT DocuStatDG FROM DOCUME WHERE DocuTip = 'FCETK'"), "2");
    EXPECT_EQ(one("SELECT DocuStatDG FROM DOCUME WHERE DocuTip = 'FCEFE'"), "2");
    for (const auto& [type, name] : {std::pair{101, "CFE_210000000018_101_A0000001.xml"},
                                     {111, "CFE_210000000018_111_A0000001.xml"}}) {
        SCOPED_TRACE(name);
        const QByteArray cfe = file(QString::fromLatin1(name));
        ASSERT_FALSE(cfe.isEmpty());
        EXPECT_EQ(schemaErrors(cfe, "cfe_root.xsd"), QString());
        EXPECT_TRUE(xmlsecVerifies(cfe, certs_->pem));
        EXPECT_TRUE(cfe.contains(QByteArray("<TipoCFE>") + QByteArray::number(type)));
        // 2 x 125 at the basic rate: 250 and 55 of VAT.
        EXPECT_TRUE(cfe.contains("<MntNetoIVATasaBasica>250.00</MntNetoIVATasaBasica>"));
        EXPECT_TRUE(cfe.contains("<MntTotal>305.00</MntTotal>"));
        EXPECT_TRUE(cfe.contains("<RUCEmisor>210000000018</RUCEmisor>"));
    }
    EXPECT_TRUE(file("CFE_210000000018_111_A0000001.xml").contains("<DocRecep>211111110019"));
    const QStringList envelopes =
        QDir(exchange.path()).entryList({QStringLiteral("Sobre_*.xml")}, QDir::Files);
    ASSERT_EQ(envelopes.size(), 2);
    for (const QString& e : envelopes) EXPECT_EQ(schemaErrors(file(e), "EnvioCFE.xsd"), QString());
}

}  // namespace
}  // namespace vuk::cfe::test

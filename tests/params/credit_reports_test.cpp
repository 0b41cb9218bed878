// The credit-control reports over one small fixture: the account statement
// in its five formats with its options, the text file and the mail, pending
// credits, documents by type and collection control, and one report at
// every destination.

#include <QApplication>
#include <QFile>
#include <QPrinter>

#include "tests/cfe/smtp_server.h"
#include "tests/framework/output/report/report_fixture.h"
#include "tests/params/reports_fixture.h"
#include "tests/support/qtapp.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

QApplication& app() {
    return test::offscreenApp("params_tests");
}

class CreditReports : public ReportsTest {
  protected:
    CreditReports() : ReportsTest(60) {}
    void SetUp() override {
        app();
        ReportsTest::SetUp();
        if (!db) return;
        customer(1, "ACME SA", 1, 10, 406, "acme@example.com", "");
        customer(2, "PEREZ JUAN", 2, 20, 0, "", "1234567-8");
        // Before the period: an invoice of ACME, a credit note of PEREZ.
        doc("FC", 1, Date(2026, 10, 15), 1, 1, "100.00", "100.00", 0);
        doc("NC", 8, Date(2026, 10, 1), 2, 1, "10.00", "10.00", 0);
        // Inside it: an invoice partly paid, its payment, a credit note.
        doc("FC", 2, Date(2026, 11, 5), 1, 1, "200.00", "150.00", 0, "entrega parcial", "COAC");
        doc("PAGO", 3, Date(2026, 11, 10), 1, 1, "50.00", "0.00", 0);
        doc("NC", 4, Date(2026, 11, 12), 1, 1, "30.00", "30.00", 0);
        doc("DC", 5, Date(2026, 11, 20), 2, 1, "40.00", "40.00", 0);
        doc("PAGO", 6, Date(2026, 11, 21), 2, 1, "25.00", "25.00", -1);  // unconfirmed
        doc("FC", 7, Date(2026, 11, 6), 1, 2, "999.00", "999.00", 0);    // dollars
        due("FC", 2, Date(2026, 12, 5), "", 0, "  P", "200.00");
        due("FC", 2, Date(2026, 12, 5), "PAGO", 3, "APL", "-50.00");
    }
    void customer(int n, const char* name, int cate, int area, int collector, const char* mail,
                  const char* ruc) {
        ReportsTest::customer(n, name,
                              {{"CateTip", cate},
                               {"DeudArea", area},
                               {"DeudCobr", collector},
                               {"DeudMail", t(60, mail)},
                               {"Ruc_deudor", t(20, ruc)},
                               {"Dir_deudor", t(40, "Rambla 1")}});
    }
    void doc(const char* tip, int nro, const Date& emi, int cli, int mon, const char* total,
             const char* pend, int status, const char* comment = "", const char* folder = "",
             int sucu = 1) {
        sale(tip, nro, emi, cli,
             {{"DocuMoneda", mon},
              {"DocuTotal", Value(*Num::parse(u(total)))},
              {"DocuPend", Value(*Num::parse(u(pend)))},
              {"DocuStatus", status},
              {"DocuComent", t(60, comment)},
              {"CarpTipo", t(4, folder)},
              {"SucuCod", sucu}});
    }
    void due(const char* tip, int nro, const Date& vto, const char* aso, int asoNro,
             const char* type, const char* amount) {
        ReportsTest::due(tip, nro, vto, aso, asoNro, type, *Num::parse(u(amount)));
    }
    // The statement's fifteen (format 3: sixteen) arguments from named
    // options over the dialog's defaults.
    QString statement(const char* program, std::map<QString, QString> set = {}) {
        std::map<QString, QString> v{{"Mon", "1"},       {"IDDocs", "S"}, {"IBSald", "N"},
                                     {"IHAfct", "N"},    {"ICCorr", "N"}, {"ISaFaAn", "N"},
                                     {"CMsg", ""},       {"ICtaD", "N"},  {"IComent", "N"},
                                     {"Desp", "0.00"},   {"Out", "SCR"},  {"Desde", "1"},
                                     {"Hasta", "999999"}};
        for (const auto& [k, x] : set) v[k] = x;
        std::vector<Value> a{Value(int(v["Mon"].toInt())),   Value(Date(2026, 11, 1)),
                             Value(Date(2026, 11, 30)),      Value(int(v["Desde"].toInt())),
                             Value(int(v["Hasta"].toInt())), Value(Text(1, v["IDDocs"])),
                             Value(Text(1, v["IBSald"])),    Value(Text(1, v["IHAfct"])),
                             Value(Text(1, v["ICCorr"]))};
        const bool three = QString::fromLatin1(program) == "rctact3";
        if (three) a.push_back(Value(Text(1, v["ISaFaAn"])));
        a.push_back(Value(Text(3, v["Out"])));
        a.push_back(Value(Text(40, v["CMsg"])));
        a.push_back(Value(Text(1, v["ICtaD"])));
        a.push_back(Value(Text(1, v["IComent"])));
        a.push_back(Value(Text(1)));
        a.push_back(Value(*Num::parse(v["Desp"], 2)));
        return issue(QString::fromLatin1(program), a, QStringLiteral("\n\f\n"));
    }
};

TEST_F(CreditReports, TheFiveFormatsTotalAndPendPerCustomer) {
    struct Case {
        const char* program;
        std::map<QString, QString> set;
        QStringList present, absent;
    };
    const Case cases[] = {
        // ACME: 200 / 150, -50 / 0, -30 / -30; PEREZ: 40 / 40. Not the
        // dollars, not the unconfirmed payment, not before the period.
        {"rctacte",
         {},
         {"Totales y Pendientes", "ACME SA", "PEREZ JUAN", "200.00", "150.00", "-50.00", "-30.00",
          "120.00", "40.00"},
         {"999.00", "25.00", "100.00"}},
        {"rctact2", {}, {"Debe y Haber", "Debe", "Haber", "200.00", "80.00"}, {"-50.00"}},
        {"rctact6", {}, {"Tot. Pend. Socios", "PEREZ JUAN", "C.I. 1234567-8", "40.00"}, {"ACME"}},
        {"rctacte5", {}, {"Con Carpeta", "COAC", "120.00"}, {}},
        {"rctacte", {{"Mon", "2"}}, {"999.00"}, {"PEREZ", "200.00"}},
        {"rctacte", {{"Desde", "2"}, {"Hasta", "2"}}, {"PEREZ JUAN"}, {"ACME"}},
        // Only the totals line of each customer.
        {"rctacte", {{"IDDocs", "N"}}, {"ACME SA", "120.00", "40.00"}, {"PAGO", "-50.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const QString text = statement(c.program, c.set);
        expectIn(text, c.present, c.absent);
    }
}

TEST_F(CreditReports, TheRunningBalanceStartsFromThePreviousOneOnlyWhenAsked) {
    // Without it: 200, 150, 120; with it, from ACME's 100 before the period.
    const QString plain = statement("rctact3");
    expectIn(plain, {"Debe Haber Saldo", "200.00", "150.00", "120.00"},
             {"Saldo anterior", "300.00"});
    const QString previous = statement("rctact3", {{"ISaFaAn", "S"}});
    expectIn(previous, {"Saldo anterior", "100.00", "300.00", "250.00", "220.00"}, {});
    // PEREZ's previous -10 and his debit note end at 30.
    expectIn(previous, {"-10.00", "30.00"}, {});
}

TEST_F(CreditReports, TheThresholdLeavesOutOnlyTheSmallerBalances) {
    customer(3, "TRES", 1, 0, 0, "", "");
    customer(4, "CUATRO", 1, 0, 0, "", "");
    customer(5, "CINCO", 1, 0, 0, "", "");
    doc("FC", 30, Date(2026, 11, 2), 3, 1, "9.99", "9.99", 0);
    doc("FC", 40, Date(2026, 11, 2), 4, 1, "10.00", "10.00", 0);
    doc("NC", 50, Date(2026, 11, 2), 5, 1, "10.00", "10.00", 0);
    const QString none = statement("rctacte", {{"Desde", "3"}, {"Hasta", "5"}});
    expectIn(none, {"TRES", "CUATRO", "CINCO"}, {});
    const QString ten = statement("rctacte", {{"Desde", "3"}, {"Hasta", "5"}, {"Desp", "10.00"}});
    expectIn(ten, {"CUATRO", "CINCO"}, {"TRES"});
}

TEST_F(CreditReports, EachOptionAddsItsLines) {
    struct Case {
        const char* name;
        std::map<QString, QString> set;
        QStringList present, absent;
    };
    const Case cases[] = {
        {"comments", {{"IComent", "S"}}, {"entrega parcial"}, {"Pagado por"}},
        {"history",
         {{"IHAfct", "S"}},
         {"Pagado por PAGO 3 vto. 05/12/2026 50.00", "Aplicado a FC 2 vto. 05/12/2026 50.00"},
         {"entrega parcial"}},
        {"balances",
         {{"IBSald", "S"}},
         {"Saldo anterior: 100.00", u("Débitos del período: 200.00"),
          u("Créditos del período: 80.00"), "Saldo final: 220.00", "Saldo anterior: -10.00",
          "Saldo final: 30.00"},
         {}},
        {"open due dates",
         {{"ICtaD", "S"}},
         {"Vencimientos pendientes", "05/12/2026 FC 2 150.00 Pautado"},
         {}},
        {"message", {{"CMsg", "Gracias por su preferencia"}}, {"Gracias por su preferencia"}, {}},
        {"none", {}, {}, {"Saldo final", "Pagado por", "Vencimientos", "entrega parcial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectIn(statement("rctacte", c.set), c.present, c.absent);
    }
}

TEST_F(CreditReports, TheLetterheadStartsEachCustomerOnAPage) {
    statement("rctacte");
    EXPECT_EQ(pages.size(), 1u);
    const QString text = statement("rctacte", {{"ICCorr", "S"}});
    ASSERT_EQ(pages.size(), 2u) << text.toStdString();
    EXPECT_TRUE(pages[0].join('\n').contains("ACME SA  Rambla 1"));
    EXPECT_TRUE(pages[1].join('\n').contains("PEREZ JUAN  Rambla 1"));
}

std::vector<Value> exportArgs(const char* dest, const char* file) {
    return {Value(1),
            Value(Date(2026, 11, 1)),
            Value(Date(2026, 11, 30)),
            Value(1),
            Value(999999),
            Value(Text(1, u"S")),
            Value(Text(1, u"N")),
            Value(Text(1, u"N")),
            Value(Text(1, u"N")),
            Value(Text(40)),
            Value(Text(1, u"N")),
            Value(Text(1, u"N")),
            Value(Text(3, u(dest))),
            Value(Text(40, u(file))),
            Value(Text(1)),
            Value(Num::fromRaw(0, 2))};
}

TEST_F(CreditReports, TheTextFileHasFixedColumns) {
    std::vector<Value> a = exportArgs("TXT", "estado.txt");
    std::vector<Arg> args(a.begin(), a.end());
    call("pctactex", args);
    QFile f(dir.filePath("estado.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "written in the export directory";
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    for (const QString& l : lines) EXPECT_EQ(l.size(), 89) << l.toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("D     1%1%2FC     %3%4%5")
                  .arg(QString(30, ' '), "05/11/2026", "      2",
                       QString("200.00").rightJustified(14), QString("150.00").rightJustified(14)));
    EXPECT_EQ(lines[3].left(37), QStringLiteral("T     1ACME SA") + QString(23, ' '));
    EXPECT_EQ(lines[3].mid(61),
              QString("120.00").rightJustified(14) + QString("120.00").rightJustified(14));
    EXPECT_TRUE(lines[4].startsWith("D     2"));
}

TEST_F(CreditReports, MailGoesToEachCustomerWithAnAddressAndNamesTheOthers) {
    test::SmtpServer smtp;
    qputenv("VUK_SMTP_SERVER", "127.0.0.1");
    qputenv("VUK_SMTP_PORT", QByteArray::number(smtp.port));
    qputenv("VUK_SMTP_SENDER", "cobranzas@empresa.com.uy");
    qputenv("VUK_SMTP_SECURITY", "none");
    std::vector<Value> a = exportArgs("SND", "estado.txt");
    std::vector<Arg> args(a.begin(), a.end());
    call("pctactex", args);
    smtp.finish();
    for (const char* v :
         {"VUK_SMTP_SERVER", "VUK_SMTP_PORT", "VUK_SMTP_SENDER", "VUK_SMTP_SECURITY"})
        qunsetenv(v);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_TRUE(smtp.transcript.contains("RCPT TO:<acme@example.com>"))
        << smtp.transcript.toStdString();
    EXPECT_TRUE(smtp.transcript.contains("Resumen de Cuenta"));
    EXPECT_TRUE(smtp.transcript.contains("application/pdf"));
    EXPECT_FALSE(QFile::exists(dir.filePath("estado.txt"))) << "mail writes no file";
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_TRUE(svc.boxes[0].text.contains("2 PEREZ JUAN")) << svc.boxes[0].text.toStdString();
    EXPECT_FALSE(svc.boxes[0].text.contains("ACME"));
}

TEST_F(CreditReports, PendingCreditsByAreaAndThreshold) {
    doc("NC", 9, Date(2026, 11, 25), 2, 2, "7.50", "7.50", 0);  // PEREZ in dollars
    const auto run = [&](int from, int to, const char* threshold) {
        pages.clear();
        Value out(Text(3, u"SCR"));
        call("pvcredpend",
             {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), from, to,
              Value(*Num::parse(u(threshold), 2)), Value(Text(40)), Value(Text(3)), out});
        QStringList all;
        for (const QStringList& p : pages) all << p.join('\n');
        // Each currency on a page of its own.
        if (from == 0 && *threshold == '0') {
            EXPECT_EQ(pages.size(), 2u);
        }
        return all.join('\n');
    };
    // Only ACME's credit note is pending in the period; PAGO 3 is settled.
    expectIn(run(0, 9999, "0.00"), {"NC", "30.00", "7.50", "Total Moneda"},
             {"PAGO", "Total General"});
    expectIn(run(20, 9999, "0.00"), {"7.50"}, {"30.00"});
    expectIn(run(0, 9999, "30.00"), {"30.00"}, {"7.50"});
    expectIn(run(0, 9999, "30.01"), {}, {"30.00", "7.50"});
}

TEST_F(CreditReports, DocumentsByTypeForEveryCollectorAndForOne) {
    const auto run = [&](const char* from, const char* to, int collector) {
        pages.clear();
        call("rrexti3", {t(7, from), t(7, to), Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)),
                         collector, t(3, "SCR"), Value(Text(40)), Value(Text(3))});
        return pages.empty() ? QString() : pages[0].join('\n');
    };
    expectIn(run("DC", "FC", 0), {"PEREZ JUAN", "40.00", "200.00", "999.00", "Confirmado"},
             {"PAGO"});
    expectIn(run("DC", "FC", 406), {"200.00", "999.00"}, {"PEREZ"});
    expectIn(run("PAGO", "PAGO", 0), {"No Confirmado", "25.00", "Confirmado"}, {});
    const QString reversed = run("FC", "DC", 0);
    EXPECT_EQ(reversed.contains("200.00"), false) << "a reversed range lists none";
    EXPECT_TRUE(reversed.contains("Reporte por Tipos")) << "its headings alone";
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();

    pages.clear();
    call("rreporti",
         {1, t(7, "FC"), Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), t(3, "SCR")});
    ASSERT_FALSE(pages.empty());
    // Pesos and dollars are totalled apart and never together.
    const QString text = pages[0].join('\n');
    expectIn(text, {"200.00", "999.00", "Confirmado"}, {"1,199.00", "Total General"});
}

TEST_F(CreditReports, CollectionControlByStatusAndWithWhatEachPaid) {
    const auto run = [&](const char* conf, const char* noConf, const char* type, const char* paid) {
        pages.clear();
        std::vector<Value> a{Value(Date(2026, 11, 1)),
                             Value(Date(2026, 11, 30)),
                             1,
                             99,
                             1,
                             t(1, conf),
                             t(1, noConf)};
        const bool typed = *type != 0;
        if (typed) a.push_back(t(4, type));
        a.push_back(t(1, paid));
        a.push_back(t(3, "SCR"));
        std::vector<Arg> args(a.begin(), a.end());
        call(typed ? "rctrcobd" : "rctrlcob", args);
        return pages.empty() ? QString() : pages[0].join('\n');
    };
    expectIn(run("S", "N", "", "N"), {"PAGO", "50.00", "Confirmado"}, {"25.00", "NC"});
    expectIn(run("N", "S", "", "N"), {"25.00", "No Confirmado"}, {"50.00"});
    expectIn(run("S", "S", "", "N"), {"25.00", "50.00", "75.00"}, {"200.00"});
    expectIn(run("S", "S", "PAGO", "S"), {"Aplicado a FC 2 vto. 05/12/2026 50.00"}, {});
}

// The statement streams its customers: printed or exported from its
// preview, once or again, it is the same statement.
TEST_F(CreditReports, TheStatementIsWholeFromEveryActionOfItsPreview) {
    for (const char* detail : {"S", "N"}) {
        SCOPED_TRACE(detail);
        test::expectTheSameFromEveryAction(
            [&] {
                statement("rctacte", {{"IDDocs", detail}});
            },
            "ACME SA");
    }
    test::expectTheSameFromEveryAction(
        [&] {
            call("rctrlcob", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 1, 99, 1,
                              t(1, "S"), t(1, "S"), t(1, "S"), t(3, "SCR")});
        },
        "PEREZ JUAN");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

TEST_F(CreditReports, OneReportAtEveryDestinationCountsTheSameRowsAndTotals) {
    doc("NC", 10, Date(2026, 11, 26), 1, 1, "12.25", "12.25", 0);
    const auto args = [](const char* file, const char* fmt, const char* dest) {
        return std::vector<Value>{Value(Date(2026, 11, 1)),
                                  Value(Date(2026, 11, 30)),
                                  0,
                                  9999,
                                  Value(Num::fromRaw(0, 2)),
                                  t(40, file),
                                  t(3, fmt),
                                  t(3, dest)};
    };
    const auto run = [&](const char* file, const char* fmt, const char* dest) {
        std::vector<Value> a = args(file, fmt, dest);
        call("pvcredpend", std::vector<Arg>(a.begin(), a.end()));
    };
    // Preview.
    run("", "", "SCR");
    ASSERT_FALSE(pages.empty());
    const QString preview = pages[0].join('\n');
    expectIn(preview, {"30.00", "12.25", "42.25"}, {});
    // The printer, into a PDF.
    const QString pdf = dir.filePath("creditos.pdf");
    setPrinterSetup([&](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    run("", "", "PRN");
    setPrinterSetup({});
    EXPECT_TRUE(QFile::exists(pdf));
    // The files: CSV and TXT read back, XLSX written.
    for (const char* fmt : {"CSV", "TXT", "XLS"}) {
        SCOPED_TRACE(fmt);
        const QString name = QStringLiteral("creditos.%1").arg(QString(fmt).toLower());
        run(name.toUtf8().constData(), fmt, "FIL");
        const QString path = dir.filePath(QString(fmt) == "XLS" ? "creditos.xlsx" : name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        if (QString(fmt) == "XLS") continue;
        const QString body = QString::fromUtf8(f.readAll());
        EXPECT_EQ(body.count("NC"), 2) << body.toStdString();
        // The CSV writes the locale's decimal comma.
        EXPECT_TRUE(body.contains(QString(fmt) == "CSV" ? "42,25" : "42.25")) << body.toStdString();
    }
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

// Each report's statements read through the index their filter needs, on
// both engines: the statement by customer, currency and day, the history
// by each side of the due dates, the period's documents by day, the types
// by type and day; never a whole table of documents or due dates.
TEST_F(CreditReports, EachStatementReadsThroughTheIndexItsFilterNeeds) {
    // Two years of invoices and payments before the period, as an account
    // has, so that PostgreSQL's planner weighs the indexes as on a real
    // database.
    for (int i = 0; i < 300; ++i) {
        const Date day = Date(2024, 1, 1).addDays(i * 2);
        doc(i % 3 ? "FC" : "PAGO", 1000 + i, day, 1 + i % 2, 1, "10.00", "0.00", 0, "", "",
            1 + i % 4);
        due(i % 3 ? "FC" : "PAGO", 1000 + i, day.addDays(30), "", 0, "  P", "10.00");
        // Each payment applied to the invoice after it.
        if (i % 3 == 0) due("FC", 1001 + i, day.addDays(32), "PAGO", 1000 + i, "APL", "-10.00");
    }
    if (test::usingPg()) {
        ASSERT_TRUE(db->execRaw("ANALYZE docume"));
        ASSERT_TRUE(db->execRaw("ANALYZE vencim"));
        ASSERT_TRUE(db->execRaw("ANALYZE deudor"));
    }
    statement("rctacte", {{"IHAfct", "S"}, {"ICtaD", "S"}, {"IBSald", "S"}});
    statement("rctact6");
    call("pvcredpend", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 9999,
                        Value(Num::fromRaw(0, 2)), Value(Text(40)), Value(Text(3)), t(3, "SCR")});
    call("rreporti",
         {1, t(7, "FC"), Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), t(3, "SCR")});
    call("rrexti3", {t(7, "DC"), t(7, "FC"), Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)),
                     406, t(3, "SCR"), Value(Text(40)), Value(Text(3))});
    for (const char* type : {"", "PAGO"}) {
        std::vector<Value> a{
            Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 1, 99, 1, t(1, "S"), t(1, "S")};
        if (*type) a.push_back(t(4, type));
        a.push_back(t(1, "S"));
        a.push_back(t(3, "SCR"));
        call(*type ? "rctrcobd" : "rctrlcob", std::vector<Arg>(a.begin(), a.end()));
    }
    ASSERT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    struct Plan {
        const char* statement;
        QStringList anyOf;  // one of these indexes; none: only no whole scan
    };
    const Plan plans[] = {
        {"rctacte.customers.0", {}},
        {"rctacte.customers.1", {}},
        // Everything before the period counts in the previous balance.
        {"rctacte.previous", {}},
        // The customers' range or the period's days, whichever is narrower.
        {"rctacte.documents", {"docume_climon", "docume_clifch", "docume_dia"}},
        {"rctacte.paidby", {}},
        {"rctacte.paid", {"vencim_aso"}},
        {"rctacte.opendues", {"docume_climon", "docume_clifch"}},
        {"pvcredpend", {"docume_dia"}},
        {"rreporti", {"docume_climon", "docume_clifch", "docume_tipfch"}},
        // Each type's period, or each of the collector's customers' period.
        {"rrexti3", {"docume_tipfch", "docume_clifch"}},
        {"rctrlcob.1.11", {"docume_dia"}},
        {"rctrlcob.0.11", {"docume_dia"}},
        {"rctrlcob.paid", {"vencim_aso"}},
    };
    for (const Plan& c : plans) {
        SCOPED_TRACE(c.statement);
        const QString plan = test::planOfLastRun(*db, u(c.statement));
        bool found = c.anyOf.isEmpty();
        for (const QString& index : c.anyOf) found = found || plan.contains(index);
        EXPECT_TRUE(found) << c.anyOf.join(", ").toStdString() << "\n" << plan.toStdString();
        EXPECT_FALSE(test::scansWhole(plan, {"d", "v", "c", "docume", "vencim", "deudor"}))
            << plan.toStdString();
    }
}

// What the clerk gets in Excel from each dialog's report, read back from the
// workbook: the rows in order, amounts as numbers, days as dates, each
// currency's total apart.
TEST_F(CreditReports, EachReportInExcelHoldsTheRowsAsNumbersAndDates) {
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const auto sheet = [this]() {
        if (svc.opened.empty()) return QStringList{QStringLiteral("<nothing opened>")};
        const QStringList rows = test::xlsxRows(svc.opened.back());
        QFile::remove(svc.opened.back());
        svc.opened.clear();
        return rows;
    };
    // Each wanted row in the sheet, in this order.
    const auto expectRows = [](const QStringList& sheetRows, const QStringList& wanted) {
        int at = -1;
        for (const QString& w : wanted) {
            const int found = int(sheetRows.indexOf(w, at + 1));
            EXPECT_GT(found, at) << w.toStdString() << "\n" << sheetRows.join('\n').toStdString();
            if (found > at) at = found;
        }
    };

    statement("rctacte", {{"Out", "MSE"}});
    expectRows(sheet(),
               {"Fecha|Tipo|Número|Total|Pendiente|Detalle", "Cliente 1 ACME SA",
                "2026-11-05|FC|#2.00|#200.00|#150.00", "2026-11-10|PAGO|#3.00|#-50.00|#0.00",
                "2026-11-12|NC|#4.00|#-30.00|#-30.00", "Total Cliente 1|||#120.00|#120.00",
                "Cliente 2 PEREZ JUAN", "2026-11-20|DC|#5.00|#40.00|#40.00",
                "Total Cliente 2|||#40.00|#40.00"});

    // The balance lines carry no amount in the Total and Pending columns.
    statement("rctacte", {{"Out", "MSE"}, {"IBSald", "S"}});
    const QStringList balances = sheet();
    expectRows(balances, {"Cliente 1 ACME SA", "2026-11-05|FC|#2.00|#200.00|#150.00",
                          "|||||Débitos del período: 200.00", "|||||Créditos del período: 80.00"});
    for (const QString& row : balances) {
        if (row.contains("Saldo") || row.contains("del período")) {
            EXPECT_TRUE(row.startsWith("|||||")) << row.toStdString();
        }
    }

    call("pvcredpend", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 9999,
                        Value(Num::fromRaw(0, 2)), Value(Text(40)), t(3, "MSE"), t(3, "FIL")});
    expectRows(sheet(), {"Tipo|Número|Fecha|Total|Pendiente", "Moneda: 1", "  Area: 10",
                         "    Cliente: 1  Nombre: ACME SA", "NC|#4.00|2026-11-12|#30.00|#30.00",
                         "Total Area: 10||||#30.00", "Total Moneda: 1||||#30.00"});

    // Each type, its status and currency head its rows; dollars apart.
    call("rrexti3", {t(7, "DC"), t(7, "PAGO"), Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)),
                     0, t(3, "MSE"), Value(Text(40)), Value(Text(3))});
    const QStringList types = sheet();
    expectRows(
        types,
        {"Fecha|Número|Cliente|Nombre|Total|Pendiente", "Tipo: DC",
         "2026-11-20|#5.00|#2.00|PEREZ JUAN|#40.00|#40.00", "Tipo: FC",
         "2026-11-05|#2.00|#1.00|ACME SA|#200.00|#150.00", "Total Moneda: 1||||#200.00|#150.00",
         "    Moneda: 2", "2026-11-06|#7.00|#1.00|ACME SA|#999.00|#999.00",
         "Total Moneda: 2||||#999.00|#999.00", "Tipo: NC", "Tipo: PAGO", "  Estado: Confirmado",
         "2026-11-10|#3.00|#1.00|ACME SA|#50.00|#0.00", "  Estado: No Confirmado",
         "2026-11-21|#6.00|#2.00|PEREZ JUAN|#25.00|#25.00"});
    EXPECT_FALSE(types.join('\n').contains("1,199")) << "never across currencies";

    call("rctrlcob", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 1, 99, 1, t(1, "S"),
                      t(1, "S"), t(1, "S"), t(3, "MSE")});
    // What a document paid is a row of its detail alone, no amount under Total.
    expectRows(sheet(), {"Fecha|Número|Cliente|Nombre|Total|Estado|Detalle", "Sucursal: 1",
                         "2026-11-10|#3.00|#1.00|ACME SA|#50.00|Confirmado",
                         "||||||Aplicado a FC 2 vto. 05/12/2026 50.00",
                         "2026-11-21|#6.00|#2.00|PEREZ JUAN|#25.00|No Confirmado",
                         "Total Tipo: PAGO||||#75.00", "Total General||||#75.00"});
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

}  // namespace
}  // namespace vuk::paramtest

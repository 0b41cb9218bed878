// The customer search, the comment import, the photo and the file reports.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "customers/parts.h"
#include "framework/output/report.h"
#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

TEST_F(CustomersTest, SearchFindsByTheNameAndHandsTheNumberBack) {
    // SetUp answers wbusccli with a stub; it has to go for the real search to run.
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    struct Case {
        const char* typed;
        int row;
        int expected;
    };
    // The names are stored in lower case, so the entry in capitals also checks that case does not
    // matter.
    const Case cases[] = {
        {"cliente 2", 3, 230},  // rows 20..29 by name: the fourth is "cliente 23"
        {"CLIENTE 36", 0, 360},
        {"nadie", 0, 0},  // nothing to choose: closing hands back 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.script("wbusccli", [&](Driver& d) {
            d.type("Nomdeu", c.typed).tab();
            if (d.rows() == 0) return;
            d.row(c.row).key(Key::Enter);
        });
        // Starts at 55, a number no customer has, so the 0 expected for "nadie" shows that the
        // search overwrites its argument even when nothing is chosen.
        Value number(Num(55));
        call("wbusccli", {number});
        EXPECT_EQ(number, Value(c.expected));
    }
}

TEST_F(CustomersTest, ImportOfCommentsSkipsAndReportsUnknownCustomers) {
    Registry::instance().clearIntercepts();
    QTemporaryDir dir;
    const QString path = dir.filePath("comentarios.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Row numbers in the message count the heading as row 1, so customer 999 is row 3 and the
    // impossible date row 5. Both date forms are taken, quotes protect the comma, and the blank
    // row is passed over without a report. That leaves two comments for customer 10 and one for
    // 30.
    f.write(
        "cliente;fecha;texto\n"
        "10;01/12/2026;Llamar el lunes\n"
        "999;02/12/2026;No existe\n"
        "10;2026-12-03;\"Pago, con cheque\"\n"
        "20;32/13/2026;fecha mala\n"
        "\n"
        "30;05/12/2026;Visitado\n");
    // Closing flushes the text to disk before the import opens the file by its path.
    f.close();
    svc.fileAnswers = {path};
    Value user(Text(10, u"ANA"));
    call("pcc_import", {user});
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text,
              "Se importaron 3 comentarios; filas omitidas:\nfila 3: cliente 999 inexistente\n"
              "fila 5: fecha inválida");
    auto& st = db->prepare("t_com",
                           "SELECT Nro_deudor, DComNro, DComFch, DComTxt, UsuaNom "
                           "FROM DEUCOM ORDER BY Nro_deudor, DComNro");
    QStringList rows;
    for (int s = st.fetchFirst(); s == data::kRow; s = st.fetchNext())
        rows << QStringLiteral("%1/%2 %3 %4 %5")
                    .arg(st.integer(0))
                    .arg(st.integer(1))
                    .arg(st.date(2).toIso(), st.str(3), st.str(4));
    // Comments are numbered within each customer: 10 gets 1 and 2, and 30 starts again at 1.
    EXPECT_EQ(rows, (QStringList{"10/1 2026-12-01 Llamar el lunes ANA",
                                 "10/2 2026-12-03 Pago, con cheque ANA",
                                 "30/1 2026-12-05 Visitado ANA"}));
    // The dialog cancelled: nothing happens.
    svc.boxes.clear();
    // The only path in fileAnswers went to the first call, so this time the dialog returns no
    // file.
    call("pcc_import", {user});
    EXPECT_TRUE(svc.boxes.empty());
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(CustomersTest, PhotoIsTheFileNamedAfterTheCedula) {
    Registry::instance().clearIntercepts();
    QTemporaryDir dir;
    // An empty file is enough, since the test looks only at which path is opened.
    QFile(dir.filePath("1000003.jpg")).open(QIODevice::WriteOnly);
    QSettings settings(QStringLiteral("VUK"), QStringLiteral("vuk"));
    // These settings outlive the test run, so the earlier value is kept and put back below; a key
    // that was not set is removed again instead of being left blank.
    const QVariant before = settings.value("fotos");
    settings.setValue("fotos", dir.path());
    settings.sync();
    Value ced(Num(1000003));
    call("wfunfoto", {"Foto del Socio", ced});
    EXPECT_EQ(svc.opened, std::vector<QString>{QDir(dir.path()).filePath("1000003.jpg")});
    Value missing(Num(1000006));
    call("wfunfoto", {"Foto del Socio", missing});
    EXPECT_EQ(svc.lastError(), "No existe la foto de la cédula 1000006");
    if (before.isValid())
        settings.setValue("fotos", before);
    else
        settings.remove("fotos");
    // Leading blanks are skipped and reading stops at the first character that is not a digit;
    // text that starts with a letter gives 0.
    EXPECT_EQ(customers::leadingNumber("  4567890-1 ext"), Num(4567890));
    EXPECT_EQ(customers::leadingNumber("x12"), Num(0));
}

TEST_F(CustomersTest, CustomerFileReportListsTheRange) {
    Registry::instance().clearIntercepts();
    std::vector<QStringList> pages;
    // The hook collects the report's pages as text for the checks below. It holds a reference to
    // the local list, so it is taken off before the test ends.
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    // Both ends belong to the range: customers 10, 20 and 30 are "cliente 01" to "cliente 03", and
    // 40 stays out. Customer 10 has profile 1, whose payment mode is "Prepago".
    Value from(10), to(30);
    call("rficli", {from, to, "SCR"});
    ASSERT_FALSE(pages.empty());
    const QString text = pages[0].join('\n');
    EXPECT_TRUE(text.contains("Ficha de Cliente"));
    EXPECT_TRUE(text.contains("cliente 01"));
    EXPECT_TRUE(text.contains("cliente 03"));
    EXPECT_FALSE(text.contains("cliente 04"));
    EXPECT_TRUE(text.contains("Prepago"));
    // Emptied before each report, so that the check for pages cannot pass on those of the report
    // before.
    pages.clear();
    Value member(40);
    call("rsocauto", {member, "M", "SCR"});
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].join('\n').contains("Inactiva con Servico Médico"));
    // The member reports: the destination first, then the member's file.
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = Value(Text(3, u"SCR")); });
    pages.clear();
    Value m(30);
    call("wrepsoc", {m});
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].join('\n').contains("Ficha de Socio"));
    EXPECT_TRUE(pages[0].join('\n').contains("cliente 03"));
    // This stub leaves the destination as it was handed over, as if none had been chosen, and the
    // report stops with an error.
    Registry::instance().intercept("wmedio", [](Args&) {});
    call("wrepsoc", {m});
    EXPECT_EQ(svc.lastError(), "Debe Seleccionar Medio de Emisión");
    setPreviewHook({});
}

}  // namespace
}  // namespace vuk::custtest

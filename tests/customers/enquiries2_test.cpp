// The credit change and the sub-client enquiries: sales by sub-client, by
// product, the sub-client's statement and the printed list of sub-clients.

#include "framework/output/report.h"
#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

Num n(const char* s, int decimals) {
    return *Num::parse(QString::fromLatin1(s), decimals);
}

// Customer 40 holds sub-clients 1 "primero", 2 "segundo" and 3 "tercero";
// customer 50 (credit "N", 100.50) one sub-client numbered 1. Today is
// 27/12/2026, so the period starts on 01/12/2026.
class SubclientEnquiriesTest : public vuk::test::Arranged<CustomersTest> {
  protected:
    void arrange() override {
        auto& reg = Registry::instance();
        reg.clearIntercepts();
        reg.intercept("wmedio", [this](Args& a) { a[2] = Value(Text(3, destination)); });
        exec(*db, "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (7, 'YERBA')");
        // Product 8 has no PRODUC row.
        struct Doc {
            const char* tip;
            int nro;
            Date day;
            int customer;
            const char *total, *pend;
            int status;
            const char* dto1;
            int sub;  // 0: no sub-client
        };
        const Doc docs[] = {
            {"FC", 101, Date(2026, 12, 2), 40, "121.00", "121.00", 1, "0", 1},
            {"FC", 102, Date(2026, 12, 10), 40, "300.00", "0", 1, "10", 2},
            {"NC", 103, Date(2026, 12, 15), 40, "61.00", "0", 1, "0", 1},
            {"FC", 104, Date(2026, 11, 20), 40, "30.00", "30.00", 1, "0", 1},
            {"FC", 105, Date(2026, 12, 5), 40, "999.00", "999.00", -1, "0", 1},  // unconfirmed
            {"FC", 106, Date(2026, 12, 6), 40, "70.00", "70.00", 1, "0", 0},
            {"PAGO", 107, Date(2026, 12, 20), 40, "40.00", "0", 1, "0", 1},
            {"PEDIDO", 108, Date(2026, 12, 3), 40, "55.00", "0", 1, "0", 1},
            {"FC", 109, Date(2026, 12, 8), 50, "500.00", "500.00", 1, "0", 1},
        };
        for (const Doc& d : docs) {
            exec(*db,
                 "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuTotal, "
                 "DocuPend, DocuStatus, DocuDto1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {Text(7, QString::fromLatin1(d.tip)), d.nro, d.day, d.customer, n(d.total, 2),
                  n(d.pend, 2), d.status, n(d.dto1, 2)});
            if (d.sub)
                exec(*db,
                     "INSERT INTO DOCSCL (DocuTip, DocuNro, Nro_deudor, SCliNro) VALUES (?, ?, "
                     "?, ?)",
                     {Text(7, QString::fromLatin1(d.tip)), d.nro, d.customer, d.sub});
        }
        struct Line {
            const char* tip;
            int nro, lin, prod;
            const char *qty, *price, *bonus;
        };
        const Line lines[] = {
            {"FC", 101, 1, 7, "2", "50", "0"},  {"FC", 101, 2, 8, "0.5", "21", "0"},
            {"FC", 102, 1, 7, "3", "50", "10"}, {"NC", 103, 1, 7, "1", "50", "0"},
            {"FC", 104, 1, 8, "1", "30", "0"},  {"FC", 105, 1, 7, "100", "1", "0"},
            {"FC", 106, 1, 7, "7", "10", "0"},  {"PEDIDO", 108, 1, 7, "9", "5", "0"},
            {"FC", 109, 1, 7, "10", "50", "0"},
        };
        for (const Line& l : lines)
            exec(*db,
                 "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, "
                 "Precio, DocuBoniLi) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {Text(7, QString::fromLatin1(l.tip)), l.nro, l.lin, l.prod, n(l.qty, 4),
                  n(l.price, 5), n(l.bonus, 2)});
        clearLog();
    }
    void intercept(const char* program) {
        Registry::instance().intercept(program, [](Args&) {});
    }
    QString scalar(const QString& sql, const std::vector<Value>& params = {}) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        QString out;
        if (st.fetchFirst() == data::kRow) out = st.str(0);
        st.close();
        return out;
    }
    QString credit(int customer) {
        return scalar("SELECT DeudWindow FROM DEUDOR WHERE Nro_deudor = ?", {customer});
    }
    QString audits() { return scalar("SELECT count(*) FROM AUDITO"); }
};

// ---------------------------------------------------------------- wcredcl

TEST_F(SubclientEnquiriesTest, CreditChangeWritesTheNewCreditWithANote) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString shownCredit, shownAvailable, name;
    host.script("wcredcl", [&](Driver& d) {
        shownCredit = d.text("Credito");
        shownAvailable = d.text("Disponible");
        name = d.shown("Nom_deudor").trimmed();
        EXPECT_EQ(d.text("Nuevo"), "100.50");
        d.type("Nuevo", "2500.75").enter();
        EXPECT_FALSE(d.open());
    });
    const QString before = audits();
    Value customer(50);
    call("wcredcl", {customer});
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(customer, Value(50));
    EXPECT_EQ(name, "CLIENTE 05");
    EXPECT_EQ(shownCredit, "100.50");
    // What pgetdisp counts: 100.50 granted less the 500.00 invoice.
    EXPECT_EQ(shownAvailable, "-399.50");
    EXPECT_EQ(Num::parse(credit(50), 2)->toString(), "2500.75");
    EXPECT_EQ(audits().toInt(), before.toInt() + 1);
    EXPECT_EQ(scalar("SELECT UsuaCod FROM AUDITO WHERE AudiTexto LIKE ?",
                     {Value(Text(80, u"Crédito cliente 50%"))}),
              "5");
}

TEST_F(SubclientEnquiriesTest, CreditChangeRefusalsLeaveTheCustomerAlone) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Refused as it opens: the dialog never shows.
    struct Case {
        int customer;
        const char* message;
    };
    const Case cases[] = {
        {10, "El Crédito de este Cliente depende del Grado"},  // blank flag
        {20, "El Crédito de este Cliente depende del Grado"},  // "S"
        {999, "No existe el cliente 999"},
    };
    const QString before = audits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer);
        svc.errors.clear();
        host.shown.clear();
        const QString stored = credit(c.customer);
        Value customer(c.customer);
        call("wcredcl", {customer});
        EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(c.message)});
        EXPECT_TRUE(host.shown.empty());
        EXPECT_EQ(credit(c.customer), stored);
        EXPECT_EQ(customer, Value(c.customer));
    }

    // A negative credit keeps the dialog open; the flag changed by another
    // workstation meanwhile is found under lock and nothing is written.
    const QString stored = credit(50);
    Driver d = Driver::launch("wcredcl", Value(50));
    ASSERT_TRUE(d.open());
    svc.errors.clear();
    // Typed with its sign, as a clerk types it.
    d.type("Nuevo", "-5").click("Confirmar");
    EXPECT_EQ(svc.errors, std::vector<QString>{"El Crédito no puede ser negativo"});
    EXPECT_TRUE(d.open());
    exec(*db, "UPDATE DEUDOR SET DeudCredxG = 'S' WHERE Nro_deudor = 50");
    svc.errors.clear();
    d.type("Nuevo", "900").enter();
    EXPECT_EQ(svc.errors, std::vector<QString>{"El Crédito de este Cliente depende del Grado"});
    EXPECT_FALSE(d.open());
    EXPECT_EQ(credit(50), stored);
    EXPECT_EQ(audits(), before);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(SubclientEnquiriesTest, CreditChangeWaitsForACustomerHeldElsewhere) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString stored = credit(50);
    auto other = test::openAgain(url);
    ASSERT_TRUE(other);
    auto& lock = other->prepare("lock",
                                "SELECT Nro_deudor FROM DEUDOR WITH (UPDLOCK) WHERE "
                                "Nro_deudor = 50");
    ASSERT_EQ(lock.fetchFirst(), data::kRow);
    lock.close();
    Driver d = Driver::launch("wcredcl", Value(50));
    d.type("Nuevo", "900").enter();
    EXPECT_EQ(svc.errors, std::vector<QString>{"Registro reservado por otro"});
    EXPECT_TRUE(d.open());
    EXPECT_FALSE(db->inTransaction());
    other->rollback();
    EXPECT_EQ(credit(50), stored);
    svc.errors.clear();
    d.click("Confirmar");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_FALSE(d.open());
    EXPECT_EQ(Num::parse(credit(50), 2)->toString(), "900.00");
}

// ---------------------------------------------------------------- wvsubcli

TEST_F(SubclientEnquiriesTest, SalesBySubclientInThePeriod) {
    VUK_SKIP_WITHOUT_ENGINE();
    intercept("wvxpxsui");
    intercept("wctascli");
    Driver d = Driver::launch("wvsubcli", Value(40));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.shown("Desde"), "01/12/2026");
    EXPECT_EQ(d.shown("Hasta"), "27/12/2026");
    EXPECT_EQ(d.shown("Nom_deudor").trimmed(), "CLIENTE 04");
    // The unconfirmed invoice, the one without a sub-client, the order, the
    // payment and the other customer's invoice count for nothing.
    EXPECT_EQ(d.columnValues("SCliNro"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(d.columnValues("SCliNom"), (QStringList{"primero", "segundo", "tercero"}));
    EXPECT_EQ(d.columnValues("Comprob"), (QStringList{"2", "1", "0"}));
    EXPECT_EQ(d.columnValues("Ventas"), (QStringList{"121.00", "300.00", "0.00"}));
    EXPECT_EQ(d.columnValues("Creditos"), (QStringList{"61.00", "0.00", "0.00"}));
    EXPECT_EQ(d.columnValues("Neto"), (QStringList{"60.00", "300.00", "0.00"}));
    // A wider period takes November's invoice in.
    d.type("Desde", "01/11/2026").enter();
    EXPECT_EQ(d.columnValues("Ventas"), (QStringList{"151.00", "300.00", "0.00"}));
    EXPECT_EQ(d.columnValues("Neto"), (QStringList{"90.00", "300.00", "0.00"}));
    // The row's sub-client goes on to its sales by product and its account.
    clearLog();
    d.option(1, 'P').option(0, '3').enter();
    EXPECT_EQ(calls(), (QStringList{"wctascli(40, cliente 04, 1, 1)",
                                    "wvxpxsui(40, cliente 04, 2, segundo)"}));
    d.close();
    EXPECT_EQ(d.argument(), Value(40));
}

// ---------------------------------------------------------------- wvxpxsui

TEST_F(SubclientEnquiriesTest, SalesByProductOfOneSubclient) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        int sub;
        const char* name;
        QStringList products, names, quantities, amounts;
    };
    const Case cases[] = {
        // 2 x 50 less the credit note's 1 x 50; 0.5 x 21 of an unknown product.
        {1, "primero", {"7", "8"}, {"YERBA", ""}, {"1.0000", "0.5000"}, {"50.00", "10.50"}},
        // 3 x 50 less 10 of discount, less the document's 10%.
        {2, "segundo", {"7"}, {"YERBA"}, {"3.0000"}, {"126.00"}},
        {3, "tercero", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        QStringList products, names, quantities, amounts;
        QString shownSub;
        host.script("wvxpxsui", [&](Driver& d) {
            shownSub = d.shown("SCliNom").trimmed();
            products = d.columnValues("Cod_prod");
            names = d.columnValues("Des_prod");
            quantities = d.columnValues("Cantidad");
            amounts = d.columnValues("Importe");
        });
        Value customer(40), name(Text(30, u"cliente 04")), sub(c.sub),
            subName(Text(30, QString::fromLatin1(c.name)));
        call("wvxpxsui", {customer, name, sub, subName});
        EXPECT_EQ(shownSub, QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(products, c.products);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(quantities, c.quantities);
        EXPECT_EQ(amounts, c.amounts);
        // Every argument comes back as it went.
        EXPECT_EQ(customer, Value(40));
        EXPECT_EQ(name.str(), "cliente 04");
        EXPECT_EQ(sub, Value(c.sub));
        EXPECT_EQ(subName.str(), QString::fromLatin1(c.name));
    }
}

// ---------------------------------------------------------------- wctascli

TEST_F(SubclientEnquiriesTest, SubclientStatementAndTheSubclientHandedBack) {
    VUK_SKIP_WITHOUT_ENGINE();
    intercept("wvvercab");
    QStringList tips, debe, haber, saldo, otherNumbers;
    QString shownSub;
    host.script("wctascli", [&](Driver& d) {
        tips = d.columnValues("DocuTip");
        debe = d.columnValues("Debe");
        haber = d.columnValues("Haber");
        saldo = d.columnValues("Saldo");
        shownSub = d.shown("SCliNom").trimmed();
        d.option(1, '2').enter();
        // Another sub-client of the account, from December on.
        d.type("SCliNro", "2").enter();
        d.type("Desde", "01/12/2026").enter();
        otherNumbers = d.columnValues("DocuNro");
    });
    Value customer(40), name(Text(30, u"cliente 04")), sub(1), shown(1);
    call("wctascli", {customer, name, sub, shown});
    EXPECT_EQ(shownSub, "PRIMERO");
    EXPECT_EQ(tips, (QStringList{"FC", "FC", "NC", "PAGO"}));
    EXPECT_EQ(debe, (QStringList{"30.00", "121.00", "0.00", "0.00"}));
    EXPECT_EQ(haber, (QStringList{"0.00", "0.00", "61.00", "40.00"}));
    EXPECT_EQ(saldo, (QStringList{"30.00", "151.00", "90.00", "50.00"}));
    EXPECT_EQ(calls(), (QStringList{"wctascli(40, cliente 04, 1, 1)", "wvvercab(FC, 101)"}));
    EXPECT_EQ(otherNumbers, QStringList{"102"});
    EXPECT_EQ(customer, Value(40));
    EXPECT_EQ(name.str(), "cliente 04");
    EXPECT_EQ(sub, Value(1));
    EXPECT_EQ(shown, Value(2));

    // The caller passes its row's sub-client twice: it keeps the one shown.
    host.script("wctascli", [](Driver& d) { d.type("SCliNro", "3").enter(); });
    Value row(1);
    call("wctascli", {customer, name, row, row});
    EXPECT_EQ(row, Value(3));
}

// ---------------------------------------------------------------- wrsubcli

TEST_F(SubclientEnquiriesTest, PrintedListOfTheSubclients) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    destination = "SCR";
    Value customer(40);
    call("wrsubcli", {customer});
    ASSERT_FALSE(pages.empty());
    const QString text = pages[0].join('\n');
    for (const char* s : {"Listado de SubClientes", "40 cliente 04", "primero", "segundo",
                          "tercero", "Inactiva con Servico Médico", "Pagante", "Total SubClientes"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains("unico"));
    EXPECT_EQ(customer, Value(40));
    const auto asked = Registry::instance().calls("wmedio");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].in[1].str(), "S");
    // No destination chosen: nothing is issued.
    pages.clear();
    destination = "";
    call("wrsubcli", {customer});
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(svc.lastError(), "Debe Seleccionar Medio de Emisión");
    setPreviewHook({});
}

}  // namespace
}  // namespace vuk::custtest

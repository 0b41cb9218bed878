// The type of a new document in the entry screens: the installation's
// electronic types of the document's family while the company issues them,
// the e-Factura kind for a customer with a RUT and the e-Ticket kind
// otherwise, a note following the document it affects, the paper type for
// contingency, and the paper type alone without e-invoicing; then the real
// window, the clerk choosing the type from the keyboard.

#include <QComboBox>

#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "tests/docs/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::docs::test {

using namespace vuk::ui;

class TypesTest : public DocsTest {
  protected:
    void fill() override {
        session().branch = 1;
        exec(
            "INSERT INTO [DEUDOR] ([Nro_deudor], [Nom_deudor], [Ruc_deudor]) VALUES (30, "
            "'EMPRESA SA', '21.111111.0019')");
        exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod]) VALUES (7, 'SIETE')");
        exec("INSERT INTO [PRODPR] ([Cod_lista], [Cod_prod], [Pcod_iva]) VALUES (1, 7, 3)");
        exec(
            "INSERT INTO [FECHAP] ([Cod_lista], [Cod_prod], [Fecha_prec], [Precio_lis]) VALUES "
            "(1, 7, '2026-12-01', 10)");
        exec(
            "INSERT INTO [CFETDO] ([DocuTip], [CTdoTipo]) VALUES ('FCETK', 101), ('FCEFE', 111), "
            "('FCCTK', 201), ('NCETK', 102), ('NCEFE', 112), ('TCKEF', 101)");
        for (const char* kind : {"101", "111", "201", "102", "112"})
            exec(QString("INSERT INTO [CFECAE] ([CCaeTipo], [CCaeSerie], [CCaeDesde], "
                         "[CCaeHasta], [CAE_ID], [CCaeVto], [CCaeUlt]) VALUES (%1, 'A', 1, 100, "
                         "90261234567, '2027-06-30', 0)")
                     .arg(kind)
                     .toUtf8()
                     .constData());
    }
    void TearDown() override {
        closeAllScreens();
        DocsTest::TearDown();
    }
    void issuer() {
        exec(
            "INSERT INTO [CFEEMI] ([CEmiCod], [CEmiRuc], [CEmiRzn]) VALUES (1, '210000000018', "
            "'EMPRESA DE PRUEBA SA')");
    }
    // What "Facturas" offers a customer: the type it shows and the choices.
    struct Offer {
        QString type;
        QStringList choices;
        bool enterable = false;
    };
    Offer offered(int customer, const char* program = "tfactur") {
        Offer o;
        host.script(QString::fromLatin1(program), [&](Driver& d) {
            d.type("Nro_deudor", QString::number(customer)).tab();
            o.type = d.text("DocuTip");
            for (const auto& [value, text] : d.field("DocuTip").choices) o.choices << text;
            const RecordScreen& r = d.record();
            o.enterable = r.enterable(r.fieldIndex("DocuTip"));
        });
        EXPECT_TRUE(call(program, {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0)}));
        return o;
    }

    ScriptedHost host;
};

TEST_F(TypesTest, WithoutElectronicInvoicingOnlyThePaperTypeIsOffered) {
    VUK_SKIP_WITHOUT_ENGINE();
    // No issuer row: the ranges alone issue nothing.
    const Offer o = offered(30);
    EXPECT_EQ(o.type, "FC");
    EXPECT_EQ(o.choices, QStringList{"Factura en papel, FC"});
    EXPECT_FALSE(o.enterable);
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(TypesTest, TheKindTheLawAsksForByDefault) {
    VUK_SKIP_WITHOUT_ENGINE();
    issuer();
    const QStringList invoices{"e-Ticket (Contingencia), FCCTK", "e-Factura, FCEFE",
                               "e-Ticket, FCETK", "Factura en papel, FC"};
    struct Case {
        const char* name;
        const char* setup;  // run before the screen opens
        int customer;
        const char* type;
        QStringList choices;
    };
    const Case cases[] = {
        {"a consumer", "", 20, "FCETK", invoices},
        {"a holder of a RUT", "", 30, "FCEFE", invoices},
        {"no e-Factura range left",
         "UPDATE [CFECAE] SET [CCaeUlt] = 100 WHERE [CCaeTipo] = 111",
         30,
         "FC",
         {"e-Ticket (Contingencia), FCCTK", "e-Ticket, FCETK", "Factura en papel, FC"}},
        {"an expired e-Ticket range",
         "UPDATE [CFECAE] SET [CCaeVto] = '2026-12-26'",
         20,
         "FC",
         {"Factura en papel, FC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setup) exec(c.setup);
        const Offer o = offered(c.customer);
        EXPECT_EQ(o.type, c.type);
        EXPECT_EQ(o.choices, c.choices);
        EXPECT_EQ(o.enterable, c.choices.size() > 1);
    }
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
}

// The clerk's choice stays, whoever the customer; the document is stored
// with it, electronic ones waiting to be sent (-8), paper ones at -1.
TEST_F(TypesTest, TheClerksChoiceIsKeptAndStored) {
    VUK_SKIP_WITHOUT_ENGINE();
    issuer();
    const auto enter = [&](int customer, const char* chosen, int otherCustomer) {
        host.script("tfactur", [&](Driver& d) {
            d.type("Nro_deudor", QString::number(customer)).tab();
            if (*chosen) d.type("DocuTip", chosen).tab();
            if (otherCustomer) d.type("Nro_deudor", QString::number(otherCustomer)).tab();
            d.record().confirm();
            d.type("DocuNroLin", "1").tab();
            d.type("Cod_prod", "7").tab();
            d.type("DocuCantid", "1").tab();
            d.record().confirm();
            d.record().back();
            d.close();
        });
        EXPECT_TRUE(call("pfactur"));
    };
    enter(30, "FC", 20);    // paper for contingency, then another customer
    enter(20, "FCCTK", 0);  // the contingency e-Ticket
    enter(20, "", 30);      // the customer changed: his kind
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    const QString sql =
        "SELECT [DocuTip], [DocuNro], [Nro_deudor], [DocuStatus] FROM [DOCUME] ORDER BY "
        "[DocuTip], [DocuNro]";
    QStringList stored;
    auto& st = db->prepare(sql, sql);
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        stored << QStringList{st.str(0), st.str(1), st.str(2), st.str(3)}.join(' ');
    st.close();
    EXPECT_EQ(stored, QStringList({"FC 1 20 -1", "FCCTK 1 20 -8", "FCEFE 1 30 -8"}));
}

// A credit note takes the kind of the document it affects.
TEST_F(TypesTest, ACreditNoteFollowsTheDocumentItAffects) {
    VUK_SKIP_WITHOUT_ENGINE();
    issuer();
    for (const auto& [tip, customer, note] :
         {std::tuple{"FCETK", 30, "NCETK"}, {"FCEFE", 20, "NCEFE"}, {"FC", 30, "NCEFE"}}) {
        SCOPED_TRACE(tip);
        exec(QString("INSERT INTO [DOCUME] ([DocuTip], [DocuNro], [Nro_deudor], [DocuStatus], "
                     "[DocuTotal], [DocuPend]) VALUES ('%1', 5, %2, 0, 10, 10)")
                 .arg(QString::fromLatin1(tip))
                 .arg(customer)
                 .toUtf8()
                 .constData());
        QString shown;
        host.script("tncredi", [&](Driver& d) { shown = d.text("DocuTip"); });
        call("pafectar", {Value(Text(7, QString::fromLatin1(tip))), Value(5), Value("R"), Value(1),
                          Value("SUPER")});
        EXPECT_EQ(shown, note);
    }
}

// In the real window: the type is a list the clerk reaches with Tab from
// the customer and chooses in by the letter its item begins with.
TEST_F(TypesTest, TheClerkChoosesTheTypeInTheWindow) {
    VUK_SKIP_WITHOUT_ENGINE();
    issuer();
    vuk::test::widgetApp();
    call("tfactur", {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0)});
    Driver d = Driver::of("tfactur");
    ASSERT_TRUE(d.open());
    auto view = vuk::test::View::of(d.ptr());
    view.fill("Nro_deudor", "30");
    ASSERT_NE(view.focused(), nullptr);
    EXPECT_EQ(view.focused()->objectName(), "DocuTip");
    EXPECT_EQ(view.text("DocuTip"), "e-Factura, FCEFE");
    // A letter chooses the item it begins: "f" the paper type.
    auto* box = qobject_cast<QComboBox*>(view.editor("DocuTip"));
    ASSERT_NE(box, nullptr);
    view.keys("f");
    EXPECT_EQ(box->currentText(), "Factura en papel, FC");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.text("DocuTip"), "FC");
    view.fill("Nro_deudor", "20");
    EXPECT_EQ(view.text("DocuTip"), "Factura en papel, FC");  // chosen, it stays
}

}  // namespace vuk::docs::test

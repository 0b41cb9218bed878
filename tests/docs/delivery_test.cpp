// The delivery programs over one day: two orders with their delivery data,
// an invoice and a payment, and an order of the next day. Labels, the
// packing list, the elaboration sums, the day's deliveries, the folder data
// of a document and the document as text.

#include "sales/delivery.h"

#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "tests/docs/fixture.h"

namespace vuk::docs::test {

using namespace vuk::ui;
using sales::kPostedDocument;

class DeliveryTest : public DocsTest {
  protected:
    void fill() override {
        exec("UPDATE [DEUDOR] SET [Dir_deudor] = 'RIVERA 100' WHERE [Nro_deudor] = 10");
        exec("UPDATE [DEUDOR] SET [Dir_deudor] = 'COLONIA 20' WHERE [Nro_deudor] = 20");
        exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod], [Cod_famili]) VALUES (7, 'PAN', 2)");
        exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod], [Cod_famili]) VALUES (8, 'LECHE', 1)");
        exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod], [Cod_famili]) VALUES (9, 'QUESO', 1)");
        exec("INSERT INTO [CAMION] ([CamiCod], [CamiDesc]) VALUES (3, 'FURGON')");
        exec("INSERT INTO [HORE] ([HoraCod], [HoraDesc]) VALUES (2, 'TARDE')");
        // Order 1 goes by truck 3 in the afternoon to the family's address;
        // order 2 has no delivery row; the invoice and the payment none
        // either; order 3 is of the next day.
        doc("PEDI", 1, kDay, 10, 1, 0, 101);
        doc("PEDI", 2, kDay, 20, 1, 0, 102);
        doc("FC", 5, kDay, 20, 0, 0, 0);
        doc("PAGO", 6, kDay, 10, 0, 0, 0);
        doc("PEDI", 3, kDay.addDays(1), 10, 1, 0, 103);
        exec(
            "INSERT INTO [SPED] ([SucuCod], [PediFch], [PediNro], [PediAsoTip], [PediAsoNro], "
            "[EntrFamiNo], [EntrDir], [EntrEntre], [CamiCod], [HoraCod]) VALUES (1, "
            "'2026-12-27', 101, 'PEDI', 1, 'FAMILIA PEREZ', 'ARTIGAS 55', 'SORIANO Y CANELONES', "
            "3, 2)");
        lineOf("PEDI", 1, 1, 7, "2");
        lineOf("PEDI", 1, 2, 8, "1.5");
        lineOf("PEDI", 1, 3, 7, "0.25");
        lineOf("PEDI", 2, 1, 7, "3");
        lineOf("PEDI", 2, 2, 9, "1");
        lineOf("FC", 5, 1, 7, "100");
        lineOf("PEDI", 3, 1, 8, "40");
        svc.fixedToday = kDay.qdate();
        setPreviewHook([this](Preview& p) {
            shown << p.report().title();
            pages = p.report().pageTexts(60);
        });
    }
    void TearDown() override {
        setPreviewHook({});
        closeAllScreens();
        DocsTest::TearDown();
    }
    void doc(const char* tip, int nro, const Date& day, int deudor, int sucu, int asiento,
             int pedi) {
        auto& st = db->prepare(
            "doc",
            "INSERT INTO [DOCUME] ([DocuTip], [DocuNro], [DocuFchEmi], [Nro_deudor], "
            "[DocuMoneda], [DocuTotal], [DocuStatus], [SucuCod], [PediFch], [PediNro], "
            "[DocuNAsie], [CarpTipo]) VALUES (?, ?, ?, ?, 1, 10, 0, ?, ?, ?, ?, 'IMP')");
        st.bindAll({Value(Text(7, QString::fromLatin1(tip))), Value(nro), Value(day), Value(deudor),
                    Value(sucu), Value(pedi ? day : Date()), Value(pedi), Value(asiento)});
        ASSERT_EQ(st.execute(), 0) << st.lastError().toStdString();
    }
    void lineOf(const char* tip, int nro, int lin, int prod, const char* qty) {
        auto& st = db->prepare("line",
                               "INSERT INTO [DOCULI] ([DocuTip], [DocuNro], [DocuNroLin], "
                               "[Cod_prod], [DocuCantid], [Precio]) VALUES (?, ?, ?, ?, ?, 2)");
        st.bindAll({Value(Text(7, QString::fromLatin1(tip))), Value(nro), Value(lin), Value(prod),
                    Value(n(qty, 4))});
        ASSERT_EQ(st.execute(), 0) << st.lastError().toStdString();
    }
    // The printed lines, blanks run together, that begin with `what`.
    QStringList linesWith(const QString& what) const {
        QStringList out;
        for (const QStringList& page : pages)
            for (const QString& l : page)
                if (l.simplified().startsWith(what)) out << l.simplified();
        return out;
    }
    QString folderOf(const char* tip, int nro) {
        return scalar("SELECT [CarpTipo] FROM [DOCUME] WHERE [DocuTip] = ? AND [DocuNro] = ?",
                      {Value(Text(7, QString::fromLatin1(tip))), Value(nro)});
    }

    ScriptedHost host;
    QStringList shown;
    std::vector<QStringList> pages;
};

TEST_F(DeliveryTest, TheLabelsOfADayAndOfOneDocument) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The day's labels: the order with delivery data goes to the family
    // at its address; the others to the customer at the customer's.
    ASSERT_TRUE(call("rrotuwks", {Value(kDay), Value(Text(3, u"SCR"))}));
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("Rótulos del Día")});
    EXPECT_TRUE(svc.errors.empty());
    struct Label {
        const char* doc;
        const char* line;
    };
    const Label day[] = {
        {"PEDI 1", "PEDI 1 10 FAMILIA PEREZ ARTIGAS 55 SORIANO Y CANELONES 3"},
        {"PEDI 2", "PEDI 2 20 VEINTE COLONIA 20 2"},
        {"FC 5", "FC 5 20 VEINTE COLONIA 20 1"},
        {"PAGO 6", "PAGO 6 10 DIEZ RIVERA 100 0"},
    };
    for (const Label& l : day) {
        SCOPED_TRACE(l.doc);
        EXPECT_EQ(linesWith(QString::fromLatin1(l.doc) + ' '),
                  QStringList{QString::fromLatin1(l.line)});
    }
    EXPECT_TRUE(linesWith("PEDI 3 ").isEmpty()) << "of the next day";
    EXPECT_EQ(linesWith("Total de Bultos"), QStringList{"Total de Bultos 6"});

    // One document's labels, to the destination it is handed.
    shown.clear();
    pages.clear();
    Value tip = Value(Text(7, u"PEDI")), nro = Value(3), out = Value(Text(3, u"SCR"));
    ASSERT_TRUE(call("rrotulo", {tip, nro, out}));
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("Rótulos")});
    EXPECT_EQ(linesWith("PEDI 3 "), QStringList{"PEDI 3 10 DIEZ RIVERA 100 1"});
    EXPECT_TRUE(linesWith("PEDI 1 ").isEmpty());
    EXPECT_EQ(out, Value(Text(3, u"SCR")));

    // A document that is not there prints nothing.
    shown.clear();
    call("rrotulo", {Value(Text(7, u"FC")), Value(99), Value(Text(3, u"SCR"))});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(svc.errors, std::vector<QString>{"No existe el comprobante FC 99"});
}

TEST_F(DeliveryTest, ThePackingListSumsEachProductByFamily) {
    VUK_SKIP_WITHOUT_ENGINE();
    ASSERT_TRUE(call("ppacking", {Value(Text(7, u"PEDI")), Value(1)}));
    EXPECT_EQ(shown, QStringList{"Lista de Empaque"});
    // Family 1 (milk) comes before family 2 (bread); the two lines of
    // bread are one product to pack.
    EXPECT_EQ(linesWith("8 "), QStringList{"8 LECHE 1.5000"});
    EXPECT_EQ(linesWith("7 "), QStringList{"7 PAN 2.2500"});
    QStringList order;
    for (const QStringList& page : pages)
        for (const QString& l : page)
            if (l.contains("LECHE") || l.contains("PAN"))
                order << l.simplified().section(' ', 1, 1);
    EXPECT_EQ(order, QStringList({"LECHE", "PAN"}));
    EXPECT_EQ(linesWith("Total General"), QStringList{"Total General 3.7500"});
}

TEST_F(DeliveryTest, TheElaborationSumsTheDaysOrdersPerProduct) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("welabwks");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.shown("Fecha"), "27/12/2026");
    // Bread 2 + 0.25 + 3 from the two orders; the invoice's 100 is not an
    // order's.
    EXPECT_EQ(d.columnValues("Cod_prod"), QStringList({"7", "8", "9"}));
    EXPECT_EQ(d.columnValues("ElabCant"), QStringList({"5.2500", "1.5000", "1.0000"}));
    EXPECT_EQ(d.columnValues("Des_prod"), QStringList({"PAN", "LECHE", "QUESO"}));
    d.click("Siguiente");
    EXPECT_EQ(d.columnValues("ElabCant"), QStringList({"40.0000"}));
    d.focus("Fecha").type("Fecha", "26/12/2026").tab();
    EXPECT_EQ(d.rows(), 0);
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(DeliveryTest, TheDeliveriesOfTheDayGiveTheDayBack) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    host.script("wreparto", [&](Driver& d) {
        // The documents with a truck come after those without one.
        seen << d.columnValues("DocuNro").join(',') << d.columnValues("CamiDesc").join(',')
             << d.columnValues("HoraDesc").join(',') << d.columnValues("EntrDir").join(',');
        d.click("Siguiente");
        seen << d.columnValues("DocuNro").join(',');
    });
    Value day = Value(kDay);
    ASSERT_TRUE(call("wreparto", {day}));
    EXPECT_EQ(seen, QStringList({"5,6,2,1", ",,,FURGON", ",,,TARDE", ",,,ARTIGAS 55", "3"}));
    EXPECT_EQ(day, Value(kDay.addDays(1)));

    // Handed the empty date, it shows today; closed at once, today comes back.
    host.script("wreparto", [&](Driver& d) { EXPECT_EQ(d.shown("Fecha"), "27/12/2026"); });
    Value none = Value(Date());
    call("wreparto", {none});
    EXPECT_EQ(none, Value(kDay));
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(DeliveryTest, TheFolderOfADocumentChangesUntilItIsPosted) {
    VUK_SKIP_WITHOUT_ENGINE();
    doc("FC", 7, kDay, 10, 1, 44, 0);  // posted in entry 44
    host.script("tgesmodcg", [](Driver& d) {
        EXPECT_EQ(d.text("Nom_deudor"), "VEINTE");
        EXPECT_EQ(d.text("CarpTipo"), "IMP");
        d.focus("CarpTipo").type("CarpTipo", "ce01").tab();
        d.record().confirm();
        d.close();
    });
    ASSERT_TRUE(call("tgesmodcg", {Value(Text(7, u"FC")), Value(5)}));
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    EXPECT_EQ(folderOf("FC", 5), "CE01");
    EXPECT_FALSE(db->inTransaction());

    struct Case {
        const char* what;
        int nro;
        const char* message;
    };
    const Case refused[] = {
        {"posted", 7, kPostedDocument},
        {"missing", 99, "No existe \"Comprobante\".."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        svc.errors.clear();
        bool ran = false;
        host.script("tgesmodcg", [&](Driver&) { ran = true; });
        call("tgesmodcg", {Value(Text(7, u"FC")), Value(c.nro)});
        EXPECT_FALSE(ran) << "the screen does not open";
        ASSERT_FALSE(svc.errors.empty());
        EXPECT_EQ(svc.errors.front(), QString::fromUtf8(c.message));
        EXPECT_FALSE(db->inTransaction());
    }
    EXPECT_EQ(folderOf("FC", 7), "IMP");

    // Posted while the screen was open: the write looks at the stored row.
    svc.errors.clear();
    host.script("tgesmodcg", [&](Driver& d) {
        d.focus("CarpTipo").type("CarpTipo", "XX");
        exec("UPDATE [DOCUME] SET [DocuNAsie] = 45 WHERE [DocuTip] = 'PAGO' AND [DocuNro] = 6");
        d.record().confirm();
        d.close();
    });
    call("tgesmodcg", {Value(Text(7, u"PAGO")), Value(6)});
    EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(kPostedDocument)});
    EXPECT_EQ(folderOf("PAGO", 6), "IMP");
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DeliveryTest, TheFolderScreenHoldsItsDocumentAgainstAnotherWorkstation) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->setLockWait(kShortWaitMs));
    const auto postElsewhere = [&](QString* error) {
        Context::instance().setDb(other.get());
        const bool ok = sales::docs::post(*other, "FC", 5, error);
        Context::instance().setDb(db.get());
        return ok;
    };
    const Value tip = Value(Text(7, u"FC"));
    host.script("tgesmodcg", [&](Driver& d) {
        // While the clerk changes it, the other workstation cannot post it.
        d.focus("CarpTipo").type("CarpTipo", "CE02");
        QString error;
        EXPECT_FALSE(postElsewhere(&error));
        EXPECT_EQ(error, busy("DOCUME FC, 5"));
        // Saved, the screen holds it no longer; posted meanwhile, it is
        // refused when the clerk comes back to it.
        d.tab();
        EXPECT_FALSE(db->inTransaction());
        EXPECT_TRUE(postElsewhere(&error)) << error.toStdString();
        d.focus("CarpTipo");
        EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(kPostedDocument)});
        EXPECT_FALSE(db->inTransaction());
        d.close();
    });
    call("tgesmodcg", {tip, Value(5)});
    EXPECT_FALSE(Driver::of("tgesmodcg").open());
    EXPECT_EQ(folderOf("FC", 5), "CE02");
    EXPECT_FALSE(db->inTransaction());

    // Held by the other workstation, the screen does not open.
    data::Transaction hold(*other);
    ASSERT_NO_FATAL_FAILURE(holdDocument(*other, "FC", 5));
    svc.errors.clear();
    bool ran = false;
    host.script("tgesmodcg", [&](Driver&) { ran = true; });
    call("tgesmodcg", {tip, Value(5)});
    EXPECT_FALSE(ran);
    EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(data::kHeldMessage)});
    EXPECT_FALSE(db->inTransaction());
    ASSERT_TRUE(hold.commit());
}

TEST_F(DeliveryTest, TheDocumentAsText) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int fc = invoice({line("2", "10", "22"), line("1", "5", "10", "1")});
    Registry::instance().call("wvdocrtftxt", {Value(Text(7, u"FC")), Value(fc)});
    Driver d = Driver::of("wvdocrtftxt");
    ASSERT_TRUE(d.open());
    QStringList text;
    for (const QString& l : d.columnValues("Linea")) text << l.simplified();
    ASSERT_GE(text.size(), 8);
    EXPECT_EQ(text[0], QStringLiteral("FC %1 Fecha: 27/12/2026").arg(fc));
    EXPECT_EQ(text[1], "Cliente: 10 DIEZ");
    // 2 x 10 at 22%, 1 x 5 less 1 at 10%: 20 + 4.40 + 4 + 0.40.
    for (const char* want : {"1 2.0000 10.00000 22.00 20.00", "1 1.0000 5.00000 10.00 4.00",
                             "Neto 24.00", "IVA 22.00 % 4.40", "IVA 10.00 % 0.40"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(want))) << want;
    EXPECT_TRUE(text.last().startsWith("Total") && text.last().endsWith(" 28.80"))
        << text.last().toStdString();
    // Printed as shown, to the destination chosen.
    Registry::instance().intercept("wmedio", [](Args& a) { a[2] = Value(Text(3, u"SCR")); });
    d.click("Imprimir");
    EXPECT_EQ(shown, QStringList{QStringLiteral("Comprobante FC %1").arg(fc)});
    EXPECT_EQ(linesWith("Cliente:"), QStringList{"Cliente: 10 DIEZ"});
    EXPECT_EQ(linesWith("Neto"), QStringList{"Neto 24.00"});
    closeAllScreens();
    EXPECT_EQ(sales::documentText(*db, "FC", 99), QStringList{"No existe el comprobante FC 99"});
}

}  // namespace vuk::docs::test

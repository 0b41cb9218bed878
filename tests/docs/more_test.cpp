// The history, explorer and partial editors of a document: an invoice of
// 100 in two due dates of 50, a payment of 30 applied to its first one.

#include <optional>

#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "tests/docs/fixture.h"

namespace vuk::docs::test {

using namespace vuk::ui;

class MoreTest : public DocsTest {
  protected:
    void fill() override {
        session().branch = 1;
        fc = invoice({line("1", "100", "0")});
        Header pay;
        ASSERT_NO_FATAL_FAILURE(payment(fc, "30", &pay));
        pago = pay.nro;
        setPreviewHook([this](Preview& p) {
            QStringList all;
            for (const QStringList& page : p.report().pageTexts(60)) all << page;
            previews << all.join('\n');
        });
    }
    void TearDown() override {
        setPreviewHook({});
        closeAllScreens();
        DocsTest::TearDown();
    }

    // A stored row as one text, to see that a refused write left it alone.
    QString row(const QString& sql, const std::vector<Value>& params) {
        auto& st = db->prepare(sql, sql);
        st.bindAll(params);
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c) cells << st.value(c).str();
            out << cells.join('|');
        }
        st.close();
        return out.join(';');
    }
    QString header(const QString& tip, int nro) {
        return row(
            "SELECT [DocuFchEmi], [DocuComent], [DocuTotal], [DocuPend], [DocuStatus], "
            "[DocuDto1], [DocuDto2], [DocuNAsie] FROM [DOCUME] WHERE [DocuTip] = ? AND "
            "[DocuNro] = ?",
            {Value(Text(7, tip)), Value(nro)});
    }
    QString dues(int nro) {
        return row(
            "SELECT [DocuFchVto], [DocuAsoTip], [DocuMonto] FROM [VENCIM] WHERE [DocuTip] = "
            "'FC' AND [DocuNro] = ? ORDER BY [DocuFchVto], [DocuAsoTip]",
            {Value(nro)});
    }
    QString lines(const QString& tip, int nro) {
        return row(
            "SELECT [DocuNroLin], [Cod_prod], [DocuCantid], [Precio] FROM [DOCULI] WHERE "
            "[DocuTip] = ? AND [DocuNro] = ? ORDER BY [DocuNroLin]",
            {Value(Text(7, tip)), Value(nro)});
    }
    static Value tip(const char* t) { return Value(Text(7, QString::fromUtf8(t))); }
    int draft(const char* type, const std::vector<Line>& ls) {
        Header h = docHeader(QString::fromLatin1(type), 10);
        QString error;
        EXPECT_TRUE(sales::docs::saveNew(*db, h, ls, &error)) << error.toStdString();
        return h.nro;
    }
    void expectNoErrors() {
        for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
        svc.errors.clear();
    }

    ScriptedHost host;
    QStringList previews;
    int fc = 0, pago = 0;
};

// ---------------------------------------------------------------- histories and explorer

TEST_F(MoreTest, TheHistoryOfAnInvoiceShowsThePaymentAppliedAndItsEntry) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("UPDATE [DOCUME] SET [DocuNAsie] = 77 WHERE [DocuTip] = 'FC'");
    call("ppdhist", {tip("FC"), Value(fc)});
    expectNoErrors();
    ASSERT_EQ(previews.size(), 1);
    const QString& text = previews[0];
    EXPECT_TRUE(text.contains("Historia del Comprobante")) << text.toStdString();
    // Issue, state, the payment with what it applied, the entry, what is left.
    QStringList events;
    for (const QString& l : text.split('\n')) {
        for (const char* e :
             {"Emisión", "Confirmado", "Afectado por", "Asiento contable", "Pendiente"})
            if (l.contains(QString::fromUtf8(e)) && !l.contains(':')) events << l.simplified();
    }
    EXPECT_EQ(events, QStringList({"27/12/2026 Emisión FC 1 100.00", "Confirmado",
                                   "27/12/2026 Afectado por PAGO 1 30.00", "Asiento contable 77",
                                   "Pendiente 70.00"}))
        << text.toStdString();

    // A document that is not there shows one line and no report.
    previews.clear();
    call("ppdhist", {tip("FC"), Value(99)});
    EXPECT_EQ(svc.errors, std::vector<QString>{"No existe el comprobante FC 99"});
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(MoreTest, ThePaymentHistoryListsWhatItWasAppliedTo) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A second invoice paid by the same payment, as collections do.
    const int fc2 = invoice({line("1", "40", "0")}, "FC", 20);
    exec(
        "INSERT INTO [VENCIM] ([DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], [DocuAsoNro], "
        "[VencTipo], [DocuMonto]) VALUES ('FC', 2, '2026-12-27', 'PAGO', 1, 'APL', -12.5)");
    ASSERT_EQ(fc2, 2);
    call("rpdhist2", {tip("PAGO"), Value(pago)});
    expectNoErrors();
    ASSERT_EQ(previews.size(), 1);
    QStringList applied;
    for (const QString& l : previews[0].split('\n'))
        if (l.trimmed().startsWith("FC") || l.contains("Total Aplicado")) applied << l.simplified();
    EXPECT_EQ(applied,
              QStringList({"FC 1 27/12/2026 26/01/2027 100.00 30.00",
                           "FC 2 27/12/2026 27/12/2026 40.00 12.50", "Total Aplicado 42.50"}))
        << previews[0].toStdString();
    EXPECT_TRUE(previews[0].contains("Afecta a: FC 1")) << previews[0].toStdString();
}

TEST_F(MoreTest, TheExplorerShowsTheLinesAndTheRelatedDocuments) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* type;
        int nro;
        QStringList classes, tips, amounts;
    };
    const Case cases[] = {
        {"FC",
         1,
         {"Comprobante", "Línea", "Afectado por"},
         {"FC", "", "PAGO"},
         {"100.00", "100.00", "30.00"}},
        {"PAGO",
         1,
         {"Comprobante", "Línea", "Afecta a"},
         {"PAGO", "", "FC"},
         {"30.00", "30.00", "30.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        call("pvexplorar", {tip(c.type), Value(c.nro)});
        Driver d = Driver::of("pvexplorar");
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.columnValues("Clase"), c.classes);
        EXPECT_EQ(d.columnValues("RelTip"), c.tips);
        EXPECT_EQ(d.columnValues("Importe"), c.amounts);
        EXPECT_EQ(d.cell(1, "DocuCantid"), "1.0000");
        d.close();
    }
    expectNoErrors();
}

// ---------------------------------------------------------------- tkvencim

TEST_F(MoreTest, DueDatesAreChangedAndAddedWhenTheyStillAddUpToThePending) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    host.script("tkvencim", [&](Driver& d) {
        seen << d.text("DocuPend") << d.text("VencSuma");
        d.record().confirm();
        seen << QString::number(d.record().currentSection());
        d.type("DocuFchVto", "25/02/2027").tab();
        seen << d.screen().mode() << d.text("DocuMonto");
        d.type("DocuMonto", "20");
        d.record().confirm();
        d.type("DocuFchVto", "27/03/2027").tab();
        seen << d.screen().mode();
        d.type("DocuMonto", "30");
        d.record().confirm();
        d.close();  // up to the document: the balance is checked and kept
        seen << d.text("VencSuma");
        d.close();
    });
    call("tkvencim", {tip("FC"), Value(fc)});
    expectNoErrors();
    EXPECT_EQ(seen, QStringList({"70.00", "70.00", "56612", "UPD", "50.00", "INS", "70.00"}));
    EXPECT_EQ(dues(fc),
              "26/01/2027||50.00;26/01/2027|PAGO|-30.00;25/02/2027||20.00;27/03/2027||30.00");
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(pending("FC", fc), "70.00");
}

TEST_F(MoreTest, DueDatesThatDoNotAddUpAreNotKept) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString before = dues(fc);
    QStringList seen;
    // The first time the change is kept on screen to be mended, the second
    // it is dropped.
    svc.boxAnswers = {kAnswerNo, kAnswerYes};
    host.script("tkvencim", [&](Driver& d) {
        d.record().confirm();
        d.type("DocuFchVto", "25/02/2027").tab();
        d.type("DocuMonto", "40");
        d.record().confirm();
        d.close();
        seen << QString::number(d.record().currentSection());
        d.close();
        seen << QString::number(d.record().currentSection());
        d.close();
        seen << (d.open() ? "open" : "closed");
    });
    call("tkvencim", {tip("FC"), Value(fc)});
    EXPECT_EQ(seen, QStringList({"56612", "56611", "closed"}));
    const QString msg =
        "La suma de los vencimientos (60.00) no coincide con el pendiente del comprobante (70.00)";
    EXPECT_EQ(svc.errors, std::vector<QString>({msg, msg}));
    EXPECT_EQ(dues(fc), before);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(MoreTest, ADueDateMovesByDeletingItAndAddingAnother) {
    VUK_SKIP_WITHOUT_ENGINE();
    svc.boxAnswers = {kAnswerYes};  // the deletion
    host.script("tkvencim", [&](Driver& d) {
        d.record().confirm();
        d.type("DocuFchVto", "25/02/2027").tab();
        d.record().remove();
        d.type("DocuFchVto", "10/02/2027").tab();
        d.type("DocuMonto", "50");
        d.record().confirm();
        d.close();
        d.close();
    });
    call("tkvencim", {tip("FC"), Value(fc)});
    expectNoErrors();
    EXPECT_EQ(dues(fc), "26/01/2027||50.00;26/01/2027|PAGO|-30.00;10/02/2027||50.00");
    EXPECT_FALSE(db->inTransaction());

    // An unconfirmed document has nothing pending: no due date of its own
    // is kept before it is confirmed.
    const int nro = draft("FC", {line("1", "10", "0")});
    svc.boxAnswers = {kAnswerYes};  // drop the change
    host.script("tkvencim", [&](Driver& d) {
        d.record().confirm();
        d.type("DocuFchVto", "10/01/2027").tab();
        d.type("DocuMonto", "10");
        d.record().confirm();
        d.close();
        d.close();
    });
    call("tkvencim", {tip("FC"), Value(nro)});
    EXPECT_EQ(svc.errors, std::vector<QString>{"La suma de los vencimientos (10.00) no coincide "
                                               "con el pendiente del comprobante (0.00)"});
    EXPECT_EQ(dues(nro), "");
    EXPECT_FALSE(db->inTransaction());
}

// ---------------------------------------------------------------- tmodpafe

TEST_F(MoreTest, APaymentsDateAndCommentChangeAndNothingElse) {
    VUK_SKIP_WITHOUT_ENGINE();
    lockDate = Date(2026, 12, 1);
    host.script("tmodpafe", [&](Driver& d) {
        d.type("DocuFchEmi", "28/12/2026").tab();
        d.type("DocuComent", "Cobrado en caja");
        d.value("DocuTotal") = Value(n("999", 2));  // not a field anyone types
        d.record().confirm();
        d.close();
    });
    call("tmodpafe", {tip("PAGO"), Value(pago)});
    expectNoErrors();
    EXPECT_EQ(header("PAGO", pago), "28/12/2026|Cobrado en caja|30.00|0.00|0|0.00|0.00|0");
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(MoreTest, APaymentIsNotChangedPastTheLockDateWhenPostedOrOfAnotherKind) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* name;
        Date lock;
        const char* posted;  // DocuNAsie
        const char* type;
        const char* day;
        const char* message;
    };
    const Case cases[] = {
        {"new date before the lock date", Date(2026, 12, 1), "0", "PAGO", "30/11/2026",
         "Feha de emisión menor que fecha de bloqueo de datos"},
        {"issued before the lock date", Date(2026, 12, 28), "0", "PAGO", "29/12/2026",
         "Feha de emisión menor que fecha de bloqueo de datos"},
        {"posted", Date(), "12", "PAGO", "28/12/2026", "El comprobante tiene asiento contable"},
        {"an invoice", Date(), "0", "FC", "28/12/2026",
         "Solo Pagos, Cancelaciones Contado y DEVOs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.errors.clear();
        lockDate = c.lock;
        auto& st =
            db->prepare("posted", "UPDATE [DOCUME] SET [DocuNAsie] = ? WHERE [DocuTip] = 'PAGO'");
        st.bind(0, Value(QString::fromLatin1(c.posted).toInt()));
        ASSERT_EQ(st.execute(), 0);
        const QString before = header(c.type, 1);
        host.script("tmodpafe", [&](Driver& d) {
            d.type("DocuFchEmi", c.day).tab();
            d.type("DocuComent", "Otro");
            d.record().confirm();
            d.close();
        });
        call("tmodpafe", {tip(c.type), Value(1)});
        EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(c.message)});
        EXPECT_EQ(header(c.type, 1), before);
        EXPECT_FALSE(db->inTransaction());
    }

    // Held by another workstation: the screen says so and changes nothing.
    svc.errors.clear();
    lockDate = Date();
    exec("UPDATE [DOCUME] SET [DocuNAsie] = 0 WHERE [DocuTip] = 'PAGO'");
    const QString before = header("PAGO", pago);
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    data::Transaction hold(*other);
    ASSERT_NO_FATAL_FAILURE(holdDocument(*other, "PAGO", pago));
    host.script("tmodpafe", [&](Driver& d) {
        d.type("DocuComent", "Otro");
        d.record().confirm();
        d.close();
    });
    call("tmodpafe", {tip("PAGO"), Value(pago)});
    ASSERT_TRUE(hold.commit());
    EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(data::kHeldMessage)});
    EXPECT_EQ(header("PAGO", pago), before);
    EXPECT_FALSE(db->inTransaction());
}

// ---------------------------------------------------------------- tvlines

TEST_F(MoreTest, AnOrdersLinesChangeWithItsTotal) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int ped = draft("PEDI", {line("2", "10", "22")});  // 24.40
    QStringList seen;
    svc.boxAnswers = {kAnswerYes};  // the line's deletion
    host.script("tvlines", [&](Driver& d) {
        d.record().confirm();
        d.type("DocuNroLin", "2").tab();
        d.type("Cod_prod", "8").tab();
        d.type("DocuCantid", "1.5").tab();
        d.type("Precio", "10").tab();
        d.type("Por_iva", "10");
        d.record().confirm();
        d.close();
        seen << d.text("PediTotal");  // 24.40 + 15 + 1.50
        d.record().confirm();
        d.type("DocuNroLin", "1").tab();
        d.record().remove();
        d.close();
        seen << d.text("PediTotal");
        d.close();
    });
    call("tvlines", {tip("PEDI"), Value(ped)});
    expectNoErrors();
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, kDeleteQuestion);
    EXPECT_EQ(seen, QStringList({"40.90", "16.50"}));
    EXPECT_EQ(lines("PEDI", ped), "2|8|1.5000|10.00000");
    EXPECT_EQ(amount("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'PEDI'"), "16.50");
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(MoreTest, AConfirmedOrdersLinesAreNotChanged) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int ped = draft("PEDI", {line("2", "10", "22")});
    QString error;
    ASSERT_TRUE(sales::docs::confirm(*db, "PEDI", ped, &error)) << error.toStdString();
    const QString before = lines("PEDI", ped) + header("PEDI", ped);
    host.script("tvlines", [&](Driver& d) {
        d.record().confirm();
        d.type("DocuNroLin", "2").tab();
        d.type("DocuCantid", "1");
        d.record().confirm();
        d.close();
        d.close();
    });
    call("tvlines", {tip("PEDI"), Value(ped)});
    ASSERT_FALSE(svc.errors.empty());
    EXPECT_EQ(svc.errors.front(), "No se puede modificar un Comprobante Confirmado");
    EXPECT_EQ(lines("PEDI", ped) + header("PEDI", ped), before);
    EXPECT_FALSE(db->inTransaction());

    // Not an order: the screen does not open.
    svc.errors.clear();
    call("tvlines", {tip("FC"), Value(fc)});
    EXPECT_EQ(svc.errors, std::vector<QString>{"Solo Pedidos"});
}

// ---------------------------------------------------------------- pajust

TEST_F(MoreTest, TheDiscountsOfAnUnconfirmedDocumentAreAdjusted) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int nro = draft("FC", {line("1", "100", "22")});  // 122.00
    host.script("pajust", [&](Driver& d) {
        EXPECT_EQ(d.text("DocuTotal"), "122.00");
        d.type("Dto1", "10").tab();
        d.type("Dto2", "5");
        d.click("Confirmar");
    });
    Value t = tip("FC"), number = Value(nro), d1 = Value(Num::fromRaw(0, 2)),
          d2 = Value(Num::fromRaw(0, 2));
    call("pajust", {t, number, d1, d2, 0, 0, 0, 0});
    expectNoErrors();
    // 100 less 10% less 5% is 85.50, with 22% VAT 18.81.
    EXPECT_EQ(d1.num().toString() + " " + d2.num().toString(), "10.00 5.00");
    EXPECT_EQ(header("FC", nro), "27/12/2026||104.31|0.00|-1|10.00|5.00|0");
    EXPECT_EQ(t.str() + number.str(), "FC" + QString::number(nro));
}

TEST_F(MoreTest, AnAdjustmentRefusedLeavesTheDocumentAndTheCallersDiscounts) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int nro = draft("FC", {line("1", "100", "22")});
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    struct Case {
        const char* name;
        int nro;
        const char* dto1;
        bool hold;
        QString message;
    };
    const Case cases[] = {
        {"confirmed", fc, "10", false, "No se puede modificar un Comprobante Confirmado"},
        {"not there", 99, "10", false, "No existe el comprobante FC 99"},
        {"held by another workstation", nro, "10", true,
         busy(QStringLiteral("DOCUME FC, %1").arg(nro))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.errors.clear();
        const QString before = header("FC", c.nro);
        std::optional<data::Transaction> hold;
        if (c.hold) {
            hold.emplace(*other);
            ASSERT_NO_FATAL_FAILURE(holdDocument(*other, "FC", c.nro));
        }
        host.script("pajust", [&](Driver& d) {
            d.type("Dto1", c.dto1);
            d.click("Confirmar");
        });
        Value d1 = Value(n("1", 2)), d2 = Value(n("2", 2));
        call("pajust", {tip("FC"), Value(c.nro), d1, d2, 0, 0, 0, 0});
        if (hold) {
            ASSERT_TRUE(hold->commit());
        }
        EXPECT_EQ(svc.errors, std::vector<QString>{c.message});
        EXPECT_EQ(d1.num().toString() + " " + d2.num().toString(), "1.00 2.00");
        EXPECT_EQ(header("FC", c.nro), before);
        EXPECT_FALSE(db->inTransaction());
    }
}

// ---------------------------------------------------------------- wvmemo

TEST_F(MoreTest, TheNotesOfADocumentAreKeptAndShownAgain) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString text = "Entregar por la tarde\n  llamar antes";
    host.script("wvmemo", [&](Driver& d) {
        EXPECT_EQ(d.text("Notas"), "");
        d.type("Notas", text);
        d.click("Confirmar");
    });
    Value t = tip("FC"), number = Value(fc);
    call("wvmemo", {t, number});
    expectNoErrors();
    EXPECT_EQ(t.str() + number.str(), "FC1");
    QString shown;
    host.script("wvmemo", [&](Driver& d) {
        shown = d.text("Notas");
        d.close();
    });
    call("wvmemo", {t, number});
    EXPECT_EQ(shown, text);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCMEM]"), 1);

    struct Case {
        int nro;
        const char* message;
    };
    for (const Case& c :
         {Case{0, "Debe seleccionar un comprobante"}, Case{99, "No existe el comprobante FC 99"}}) {
        svc.errors.clear();
        call("wvmemo", {tip("FC"), Value(c.nro)});
        EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(count("SELECT count(*) FROM [DOCMEM]"), 1);
}

}  // namespace vuk::docs::test

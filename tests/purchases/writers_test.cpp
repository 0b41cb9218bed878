// The purchase writers: numbers drawn once, confirming with due dates and
// applications, the adjustment, the posting (balanced, atomic, once, in
// pesos), deleting and dissociating, each tested again on the stored row.

#include "tests/purchases/fixture.h"

namespace vuk::purchases::test {
namespace {

class WritersTest : public PurchasesTest {
  protected:
    // The entry's lines as "account debit credit folder".
    QStringList entryLines(int entry) {
        auto& st = db->prepare("entry_lines",
                               "SELECT Cod_imputa, LAsiDebe, LAsiHaber, CarpTipo, CarpNro FROM "
                               "LINAST WHERE Nro_asient = ? ORDER BY LAsiLin");
        st.bind(0, Value(entry));
        QStringList out;
        for (int r = st.fetchFirst(); r == 0; r = st.fetchNext()) {
            QString line =
                QStringLiteral("%1 %2 %3")
                    .arg(st.num(0, 2).toString(), st.num(1, 2).toString(), st.num(2, 2).toString());
            if (!st.str(3).isEmpty())
                line += QStringLiteral(" %1/%2").arg(st.str(3)).arg(st.integer(4));
            out << line;
        }
        st.close();
        return out;
    }
    void setRate(int moneda, const Date& day, const char* rate) {
        exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (?, ?, ?)",
             {moneda, day, *Num::parse(QString::fromLatin1(rate), 4)});
    }
};

TEST_F(WritersTest, NumbersOfATypeAreDrawnOnceAndSkipThoseTaken) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A supplier's own number is kept as typed; the series passes it over.
    const Key typed = enter("ORDC", 7, {line("1", "10", "22")}, false, {}, 0, 2);
    EXPECT_EQ(typed.nro, 2);
    const Key a = enter("ORDC", 7, {line("1", "10", "22")}, false);
    const Key b = enter("ORDC", 8, {line("1", "10", "22")}, false);
    const Key c = enter("ORDC", 7, {line("1", "10", "22")}, false);
    EXPECT_EQ(QList<int>({a.nro, b.nro, c.nro}), QList<int>({1, 3, 4}));
    // A series of a kind ("ORDC A") starts its own row, with its kind's accounts.
    const Key series = enter("ORDC A", 7, {line("1", "10", "22")}, false);
    EXPECT_EQ(series.nro, 1);
    EXPECT_EQ(count("SELECT CTipUlt FROM CTIPDO WHERE CDocuTip = 'ORDC A'"), 1);
    // An unknown type draws nothing.
    Header h;
    h.tip = "ZZZZ";
    h.acreed = 7;
    h.emi = kToday;
    QString error;
    EXPECT_FALSE(docs::saveNew(*db, h, {}, &error));
    EXPECT_EQ(error, "No existe el tipo de comprobante ZZZZ");

    // While another workstation holds the series, nothing is drawn; after it
    // let go the next number follows the last.
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    {
        data::Transaction tx(*other);
        auto& lock = other->prepare("hold_series",
                                    "SELECT CTipUlt FROM CTIPDO WITH (UPDLOCK) WHERE CDocuTip = "
                                    "'ORDC'");
        ASSERT_EQ(lock.fetchFirst(), 0);
        lock.close();
        Header o;
        o.tip = "ORDC";
        o.acreed = 7;
        o.emi = kToday;
        EXPECT_FALSE(docs::saveNew(*db, o, {}, &error));
        EXPECT_EQ(error, busy("CTIPDO ORDC"));
        EXPECT_EQ(o.nro, 0);
    }
    EXPECT_EQ(enter("ORDC", 8, {}, false).nro, 5);
}

TEST_F(WritersTest, ConfirmingGivesAnInvoiceItsDueDateAndAPaymentAppliesOldestFirst) {
    VUK_SKIP_WITHOUT_ENGINE();
    // 100 at 22% and 50 at 10%: 150 + 22 + 5 = 177.
    const Key fc = enter("FCRE", 7, {line("4", "25", "22"), line("2", "25", "10")});
    EXPECT_EQ(status(fc), 0);
    EXPECT_EQ(amount("SELECT CDocuTotal FROM CDOCUM WHERE CDocuNro = ?", {fc.nro}), "177.00");
    EXPECT_EQ(pending(fc), "177.00");
    // The clerk splits the due date in two (tkcvenci's rows).
    exec("UPDATE CVENCI SET CVenMonto = 77 WHERE CDocuNro = ? AND CVenAsoTi = ''", {fc.nro});
    exec(
        "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CVenAsoTi, CVenAsoNr, CVenFch, "
        "CVenMonto) VALUES ('FCRE', ?, 7, '', 0, ?, 100)",
        {fc.nro, Date(2027, 1, 27)});

    const Key pago = enter("PAGO", 7, {line("1", "120", "0")}, true, "FCRE", fc.nro);
    EXPECT_EQ(pending(fc), "57.00");
    EXPECT_EQ(amount("SELECT CVenMonto FROM CVENCI WHERE CDocuNro = ? AND CVenAsoTi = 'PAGO' AND "
                     "CVenFch = ?",
                     {fc.nro, kToday}),
              "-77.00");
    EXPECT_EQ(amount("SELECT CVenMonto FROM CVENCI WHERE CDocuNro = ? AND CVenAsoTi = 'PAGO' AND "
                     "CVenFch = ?",
                     {fc.nro, Date(2027, 1, 27)}),
              "-43.00");
    // A credit note against it takes what is left, never more.
    const Key nc = enter("NC", 7, {line("1", "100", "0")}, true, "FCRE", fc.nro);
    EXPECT_EQ(pending(fc), "0.00");
    EXPECT_EQ(pending(nc), "0.00");  // no due dates of its own

    // Dissociating the payment gives back what it had paid, once.
    QString error;
    ASSERT_TRUE(docs::dissociate(*db, pago, &error)) << error.toStdString();
    EXPECT_EQ(pending(fc), "120.00");
    EXPECT_FALSE(docs::dissociate(*db, pago, &error));
    EXPECT_EQ(error, "El comprobante no tiene aplicaciones");

    // Confirming twice, or against an unconfirmed document, is refused.
    EXPECT_FALSE(docs::confirm(*db, fc, &error));
    EXPECT_EQ(error, "El Comprobante ya fue confirmado");
    const Key open = enter("FCRE", 7, {line("1", "10", "0")}, false);
    Header p;
    p.tip = "PAGO";
    p.acreed = 7;
    p.emi = kToday;
    p.afcTip = "FCRE";
    p.afcNro = open.nro;
    ASSERT_TRUE(docs::saveNew(*db, p, {line("1", "10", "0")}, &error));
    EXPECT_FALSE(docs::confirm(*db, {"PAGO", p.nro, 7}, &error));
    EXPECT_EQ(error, "El comprobante afectado no ha sido confirmado");
    EXPECT_EQ(status({"PAGO", p.nro, 7}), -1);
    // The affected document must be the same supplier's.
    p.nro = 0;
    p.acreed = 8;
    EXPECT_FALSE(docs::saveNew(*db, p, {}, &error));
    EXPECT_EQ(error, QString("El proveedor 8 no tiene el comprobante FCRE %1").arg(open.nro));
}

TEST_F(WritersTest, TheAdjustmentKeepsTheSuppliersTotalWithinOnePeso) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Key fc = enter("FCRE", 7, {line("3", "33.33333", "22")}, false);  // 100.00 + 22.00
    struct Case {
        const char* paper;
        bool ok;
        const char* total;
        int adjustmentLines;
    };
    const Case cases[] = {
        {"122.40", true, "122.40", 1},  {"121.00", true, "121.00", 1},
        {"120.99", false, "121.00", 1}, {"123.01", false, "121.00", 1},
        {"122.00", true, "122.00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        Num kept;
        QString error;
        EXPECT_EQ(docs::adjust(*db, fc, n(c.paper, 2), &kept, &error), c.ok) << error.toStdString();
        EXPECT_EQ(amount("SELECT CDocuTotal FROM CDOCUM WHERE CDocuNro = ?", {fc.nro}), c.total);
        EXPECT_EQ(
            count("SELECT count(*) FROM CDOCLI WHERE CDocuNro = ? AND CLinAjus = 'S'", {fc.nro}),
            c.adjustmentLines);
    }
    QString error;
    Num kept;
    const Key pago = enter("PAGO", 7, {line("1", "1", "0")}, false);
    EXPECT_FALSE(docs::adjust(*db, pago, n("1", 2), &kept, &error));
    EXPECT_EQ(error, "Solo Facturas y Notas de Crédito");
    ASSERT_TRUE(docs::confirm(*db, fc, &error));
    EXPECT_FALSE(docs::adjust(*db, fc, n("122.50", 2), &kept, &error));
    EXPECT_EQ(error, "No se puede modificar un Comprobante Confirmado");
}

TEST_F(WritersTest, AnInvoiceIsPostedBalancedInPesosWithItsFolder) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Key fc = enter("FCRE", 7, {line("4", "25", "22"), line("2", "25", "10")}, false);
    exec("UPDATE CDOCUM SET CarpTipo = 'CI01', CarpNro = 15 WHERE CDocuNro = ?", {fc.nro});
    QString error;
    ASSERT_TRUE(docs::confirm(*db, fc, &error));
    call("pasicom2", keyArgs(fc));
    ASSERT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    const int entry = entryOf(fc);
    ASSERT_GT(entry, 0);
    EXPECT_EQ(entryLines(entry),
              QStringList({"5111.00 150.00 0.00 CI01/15", "1141.00 5.00 0.00 CI01/15",
                           "1141.00 22.00 0.00 CI01/15", "2111.00 0.00 177.00 CI01/15"}));
    EXPECT_EQ(count("SELECT Tipo_diari FROM CABAST WHERE Nro_asient = ?", {entry}), 5);
    EXPECT_EQ(count("SELECT UsuaCod FROM CABAST WHERE Nro_asient = ?", {entry}), 7);
    EXPECT_EQ(count("SELECT CSucuCod FROM CABAST WHERE Nro_asient = ?", {entry}), 1);
    EXPECT_EQ(amount("SELECT Tmn_debe FROM CABAST WHERE Nro_asient = ?", {entry}), "177.00");
    EXPECT_EQ(scalar("SELECT DiarNom FROM TDIARI WHERE Tipo_diari = 5"), "Compras");

    // The second time, nothing more.
    call("pasicom2", keyArgs(fc));
    ASSERT_EQ(svc.errors.size(), 1u);
    EXPECT_EQ(svc.errors[0], "La generación de asiento ya fue realizada");
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 1);

    // A credit note in dollars the other way round, at the rate of its day:
    // 10.01 + 2.20 = 12.21 at 39.1235 is 477.70 (at the rate cut to three
    // decimals it would be 477.69), its VAT 86.07, its net what they leave.
    setRate(2, Date(2026, 12, 1), "40.000");
    setRate(2, Date(2026, 12, 20), "39.1235");
    setRate(2, Date(2026, 12, 28), "41.000");
    Header h;
    h.tip = "NC";
    h.acreed = 8;
    h.emi = kToday;
    h.moneda = 2;
    ASSERT_TRUE(docs::saveNew(*db, h, {line("1", "10.01", "22")}, &error));
    const Key nc{"NC", h.nro, 8};
    ASSERT_TRUE(docs::confirm(*db, nc, &error));
    ASSERT_TRUE(docs::post(*db, nc, &error)) << error.toStdString();
    EXPECT_EQ(entryOf(nc), entry + 1);  // one series for every journal
    EXPECT_EQ(entryLines(entryOf(nc)),
              QStringList({"5111.00 0.00 391.63", "1141.00 0.00 86.07", "2111.00 477.70 0.00"}));
    EXPECT_EQ(amount("SELECT sum(LAsiDebe) - sum(LAsiHaber) FROM LINAST"), "0.00");
}

TEST_F(WritersTest, APostingIsRefusedWithItsOwnMessageAndWritesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString error;
    const Key open = enter("FCRE", 7, {line("1", "10", "22")}, false);
    const Key pago = enter("PAGO", 7, {line("1", "10", "0")});
    const Key zero = enter("FCRE", 7, {}, true);
    Header h;
    h.tip = "FCRE";
    h.acreed = 7;
    h.emi = kToday;
    h.moneda = 3;
    ASSERT_TRUE(docs::saveNew(*db, h, {line("1", "10", "22")}, &error));
    const Key noRate{"FCRE", h.nro, 7};
    ASSERT_TRUE(docs::confirm(*db, noRate, &error));
    const Key dc = enter("DC", 7, {line("1", "10", "22")});
    exec("UPDATE CTIPDO SET CTipCtaIva = 0 WHERE CDocuTip = 'DC'");
    struct Case {
        Key key;
        Date lock;
        QString message;
    };
    const Case cases[] = {
        {open, {}, "El Comprobante no ha sido confirmado"},
        {pago, {}, "No se permite generar asiento de este tipo de comprobante"},
        {open, Date(2026, 12, 28), "El Comprobante no ha sido confirmado"},
        {zero,
         {},
         QString("El comprobante FCRE %1 prov. 7 no tiene importe: no se genera asiento")
             .arg(zero.nro)},
        {noRate, {}, "No hay cotización de la moneda 3 al 27/12/2026"},
        {dc, {}, "No hay cuentas de asiento para el tipo DC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        lockDate = c.lock;
        EXPECT_FALSE(docs::post(*db, c.key, &error));
        EXPECT_EQ(error, c.message);
    }
    lockDate = Date(2026, 12, 28);
    const Key fc = enter("FCRE", 7, {line("1", "10", "22")});
    EXPECT_FALSE(docs::post(*db, fc, &error));
    EXPECT_EQ(error, "Feha de emisión menor que fecha de bloqueo de datos");
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM LINAST"), 0);
    EXPECT_EQ(count("SELECT NAsiUlt FROM NUMASI"), 0);
}

// The starter types post to accounts of the starter chart; a posting to
// an account the chart no longer holds is refused, naming it and the
// document, and writes nothing.
TEST_F(WritersTest, APostingToAnAccountOutOfTheChartWritesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    EXPECT_EQ(scalar("SELECT count(*) FROM CTIPDO t WHERE (t.CTipCtaPro <> 0 OR t.CTipCtaCom <> "
                     "0 OR t.CTipCtaIva <> 0) AND (NOT EXISTS (SELECT i.Cod_imputa FROM IMPUTA i "
                     "WHERE i.Cod_imputa = t.CTipCtaPro) OR NOT EXISTS (SELECT i.Cod_imputa FROM "
                     "IMPUTA i WHERE i.Cod_imputa = t.CTipCtaCom) OR NOT EXISTS (SELECT "
                     "i.Cod_imputa FROM IMPUTA i WHERE i.Cod_imputa = t.CTipCtaIva))"),
              "0");
    const Key fc = enter("FCRE", 7, {line("4", "25", "22")});
    exec("DELETE FROM IMPUTA WHERE Cod_imputa = ?", {n("5111.00", 2)});
    QString error;
    EXPECT_FALSE(docs::post(*db, fc, &error));
    EXPECT_EQ(error, QStringLiteral("La cuenta 5111.00 no existe en el plan de cuentas: no se "
                                    "graba el asiento de FCRE %1 Prov. 7")
                         .arg(fc.nro));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM LINAST"), 0);
    EXPECT_EQ(entryOf(fc), 0);
    EXPECT_EQ(count("SELECT NAsiUlt FROM NUMASI"), 0);
}

TEST_F(WritersTest, AFaultHalfwayLeavesNoEntryAndNoNumber) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Key fc = enter("FCRE", 7, {line("4", "25", "22"), line("2", "25", "10")});
    for (const char* step : {"number", "header", "line", "mark"}) {
        SCOPED_TRACE(step);
        int lines = 0;
        docs::setWriteFault([&](const QString& s) {
            // The second line fails, when there is one to fail on.
            if (s == "line") return ++lines < 2 || QString::fromLatin1(step) != "line";
            return s != QString::fromLatin1(step);
        });
        QString error;
        EXPECT_FALSE(docs::post(*db, fc, &error));
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM LINAST"), 0);
        EXPECT_EQ(entryOf(fc), 0);
        EXPECT_EQ(count("SELECT NAsiUlt FROM NUMASI"), 0);
    }
    docs::setWriteFault({});
    QString error;
    ASSERT_TRUE(docs::post(*db, fc, &error)) << error.toStdString();
    EXPECT_EQ(entryOf(fc), 1);
}

// Two workstations act on the same document: while one holds it the other
// is refused, and afterwards the second finds the first one's work done.
TEST_F(WritersTest, TwoWorkstationsPostDeleteAndDissociateOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Key fc = enter("FCRE", 7, {line("1", "100", "0")});
    const Key pago = enter("PAGO", 7, {line("1", "60", "0")}, true, "FCRE", fc.nro);
    const Key draft = enter("FCRE", 7, {line("1", "5", "0")}, false);
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    using Op = bool (*)(data::Database&, const Key&, QString*);
    struct Case {
        const char* what;
        Op op;
        Key key;
        const char* second;
    };
    const Case cases[] = {
        {"post", docs::post, fc, "La generación de asiento ya fue realizada"},
        {"dissociate", docs::dissociate, pago, "El comprobante no tiene aplicaciones"},
        {"delete", docs::remove, draft, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            data::Transaction held(*other);
            ASSERT_NO_FATAL_FAILURE(hold(*other, c.key));
            QString error;
            EXPECT_FALSE(c.op(*db, c.key, &error));
            EXPECT_EQ(error, busy(QStringLiteral("CDOCUM %1, %2, %3")
                                      .arg(c.key.tip.trimmed())
                                      .arg(c.key.nro)
                                      .arg(c.key.acreed)));
            ASSERT_TRUE(held.commit());
        }
        QString error;
        ASSERT_TRUE(c.op(*db, c.key, &error)) << error.toStdString();
        Context::instance().setDb(other.get());
        EXPECT_FALSE(c.op(*other, c.key, &error));
        Context::instance().setDb(db.get());
        if (*c.second) {
            EXPECT_EQ(error, c.second);
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 1);
    EXPECT_EQ(pending(fc), "100.00");
    EXPECT_EQ(count("SELECT count(*) FROM CDOCUM WHERE CDocuNro = ?", {draft.nro}), 0);
}

TEST_F(WritersTest, DeletingFollowsTheStoredStatusAndWhatAffectsTheDocument) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Key order = enter("ORDC", 7, {line("5", "10", "22")});
    const Key fc = enter("FCRE", 7, {line("1", "100", "0")}, false, "ORDC", order.nro);
    const Key opag = enter("OPAG", 7, {line("1", "100", "0")});
    // An order that an invoice affects stays, whatever its status.
    const Args ord = {Value(Text(7, u"ORDC")), Value(Num(order.nro)), Value(Num(7)), Value(3),
                      Value("ANA")};
    run("wdelordc", ord);
    ASSERT_EQ(svc.errors.size(), 1u);
    EXPECT_EQ(svc.errors[0], "Eliminación no válida, hay información en Documentos de Compra");
    EXPECT_EQ(count("SELECT count(*) FROM CDOCUM WHERE CDocuTip = 'ORDC'"), 1);
    // The invoice goes, unconfirmed, with its lines, and then the order does.
    call("wdelcdoc",
         {Value(Text(7, u"FCRE")), Value(Num(fc.nro)), Value(Num(7)), Value(3), Value("ANA")});
    run("wdelordc", ord);
    EXPECT_EQ(svc.errors.size(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM CDOCUM WHERE CDocuTip IN ('ORDC', 'FCRE')"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM CDOCLI WHERE CDocuTip IN ('ORDC', 'FCRE')"), 0);
    EXPECT_EQ(audits, QStringList({QString("3 Eliminó FCRE %1 prov. 7").arg(fc.nro),
                                   QString("3 Eliminó ORDC %1 prov. 7").arg(order.nro)}));

    // A payment order still goes at 0; at 1, or an invoice at -2, it stays.
    struct Case {
        const char* tip;
        int status;
        bool gone;
    };
    const Case cases[] = {{"OPAG", 0, true},
                          {"OPAG", 1, false},
                          {"FCRE", -9, true},
                          {"FCRE", -2, false},
                          {"FCRE", 0, false}};
    int nro = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.status));
        addDoc({.tip = c.tip, .nro = ++nro, .status = c.status});
        svc.errors.clear();
        call("wdelcdoc", {Value(Text(7, QString(c.tip))), Value(Num(nro)), Value(Num(7)), Value(3),
                          Value("ANA")});
        EXPECT_EQ(count("SELECT count(*) FROM CDOCUM WHERE CDocuNro = ?", {nro}), c.gone ? 0 : 1);
        EXPECT_EQ(svc.errors.empty(), c.gone);
    }
    // A posted document never goes.
    addDoc({.tip = "FCRE", .nro = 600, .status = -1, .nasie = 12});
    svc.errors.clear();
    call("wdelcdoc",
         {Value(Text(7, u"FCRE")), Value(Num(600)), Value(Num(7)), Value(3), Value("ANA")});
    ASSERT_EQ(svc.errors.size(), 1u);
    EXPECT_EQ(svc.errors[0], "El comprobante tiene asiento contable");
    (void)opag;
}

}  // namespace
}  // namespace vuk::purchases::test

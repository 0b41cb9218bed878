// 'NEGOCIAR': the renegotiation by profile and by instalments, what each
// writes, and the refusals that leave nothing written.

#include "collections/rules.h"
#include "tests/collections/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::collections::test {
namespace {

const char* kNotMade = "No se ha Podido Generar la Negociación";

class RenegotiationTest : public vuk::test::Arranged<CollectionsTest> {
  protected:
    void arrange() override {
        // Profile 4: three instalments at 31, 61 and 92 days; 24 % a year.
        exec(
            "INSERT INTO [PERFIL] ([PlazCod], [PlazDesc], [MPagCod], [PlazTip]) VALUES (4, "
            "'Tres cuotas', 1, 'F')");
        for (const auto& [k, days, pct] :
             {std::tuple{1, 31, "33.33"}, {2, 61, "33.33"}, {3, 92, "33.34"}})
            exec(
                "INSERT INTO [PLAZVT] ([PlazCod], [PVtoCuota], [PVtoDias], [PVtoPorc]) VALUES "
                "(4, ?, ?, ?)",
                {k, days, n(pct)});
        exec(
            "INSERT INTO [POLITE] ([PoliCod], [PoliMoneda], [Cod_famili], [SFamCod], [PlazCod], "
            "[PlazRecF]) VALUES (999, 1, 999, 1, 4, 24)");
        Registry::instance().intercept("wnegociar", [this](Args& a) {
            negotiated.push_back(a[1].str());
            if (giveAmount) a[1] = Value(n(giveAmount));
            a[3] = Value(profile);
            a[4] = Value(n(cash));
        });
        Registry::instance().intercept("wnego2", [this](Args& a) {
            offered.push_back(a[1].str());
            Array t;
            for (size_t i = 0; i < plan.size(); ++i) {
                t.set(int(i) + 1, 1, Value(plan[i].due));
                t.set(int(i) + 1, 2, Value(plan[i].amount));
                t.set(int(i) + 1, 3, Value(plan[i].interest));
            }
            a[4] = Value(t);
            a[5] = Value(int(plan.size()));
            if (!planned) a[1] = Value(n("0"));
        });
    }

    // Rows of the customer's own documents FC 1.. with what each has
    // pending and what is to be collected on it, listed as loaded.
    struct Due {
        const char* pend;
        const char* cobrar;
        const char* type = "  N";
    };
    void rows(const std::vector<Due>& dues) {
        for (size_t i = 0; i < dues.size(); ++i) {
            const int nro = int(i) + 1;
            doc("FC", nro, 10, 1, dues[i].pend);
            due("FC", nro, dueDay(nro), dues[i].pend, dues[i].type);
        }
        Registry::instance().intercept("pvcarga", [this, dues](Args& a) {
            Array list;
            int r = 0;
            for (size_t i = 0; i < dues.size(); ++i) {
                const int nro = int(i) + 1;
                if (pending("FC", nro) == "0.00") continue;
                ++r;
                list.set(r, 1, Value(nro));
                list.set(r, 3, Value(n(dues[i].pend)));
                list.set(r, 4, Value(n("0")));
                list.set(r, 5, Value(Text(7, u"FC")));
                list.set(r, 7, Value(Text(3, QString::fromLatin1(dues[i].type))));
                list.set(r, 9, Value(dueDay(nro)));
                list.set(r, 13, Value(n(dues[i].cobrar)));
            }
            a[6] = Value(list);
            a[7] = Value(r);
        });
    }
    static Date dueDay(int nro) { return Date(2026, 9, nro); }

    // The console on criterion `crit`, F8 answered Yes.
    Driver console(const char* crit) {
        Driver d = CollectionsTest::console();
        d.focus("Crit").type("Crit", QString::fromLatin1(crit)).tab();
        return d;
    }
    void renegotiate(Driver& d, int answer = kAnswerYes) {
        svc.boxAnswers.push_back(answer);
        d.key(Key::F8);
    }

    // The customer's balance: what his debit documents have pending less
    // what his credits have.
    QString balance() {
        return money(
            "SELECT sum(CASE WHEN [DocuTip] LIKE 'NC%' THEN -[DocuPend] ELSE [DocuPend] "
            "END) FROM [DOCUME] WHERE [Nro_deudor] = 10");
    }
    QString total(const char* tip) {
        return money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = ?",
                     {Value(Text(7, QString::fromLatin1(tip)))});
    }
    // A note's own due dates, "dd/mm/yyyy amount type" each.
    QStringList duesOf(const char* tip) {
        QStringList out;
        const QString sql = QStringLiteral(
            "SELECT [DocuFchVto], [DocuMonto], [VencTipo], [PlazCod] FROM [VENCIM] WHERE "
            "[DocuTip] = ? AND [DocuAsoTip] = [DocuTip] ORDER BY [DocuFchVto]");
        auto& st = db->prepare(sql, sql);
        st.bind(0, Value(Text(7, QString::fromLatin1(tip))));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << formatDate(st.date(0)) + " " + st.num(1, 2).toString() + " " +
                       st.text(2, 3).padded() + " " + st.str(3);
        st.close();
        return out;
    }
    // Every written note's due dates add up to its amount; nothing pending
    // is negative.
    void expectSound() {
        const QString sql = QStringLiteral(
            "SELECT [DocuTip], [DocuNro], [DocuTotal] FROM [DOCUME] WHERE [DocuTip] IN ('DCRE', "
            "'DCDOT')");
        auto& st = db->prepare(sql, sql);
        std::vector<std::tuple<QString, int, QString>> notes;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            notes.emplace_back(st.str(0), int(st.integer(1)), st.num(2, 2).toString());
        st.close();
        for (const auto& [tip, nro, amount] : notes)
            EXPECT_EQ(money("SELECT coalesce(sum([DocuMonto]), 0) FROM [VENCIM] WHERE [DocuTip] = "
                            "? AND [DocuNro] = ? AND [DocuAsoTip] = [DocuTip] AND [DocuAsoNro] = "
                            "[DocuNro]",
                            {Value(Text(7, tip)), Value(nro)}),
                      amount)
                << tip.toStdString() << " " << nro;
        EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuPend] < 0"), 0);
    }
    // What each FC had applied by the credit note, in order.
    QStringList applied() {
        QStringList out;
        const QString sql = QStringLiteral(
            "SELECT T1.[DocuNro], coalesce(sum(T2.[DocuMonto]), 0) FROM [DOCUME] T1 LEFT JOIN "
            "[VENCIM] T2 ON T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = T1.[DocuNro] AND "
            "T2.[DocuAsoTip] = 'NCRF' WHERE T1.[DocuTip] = 'FC' GROUP BY T1.[DocuNro] ORDER BY "
            "T1.[DocuNro]");
        auto& st = db->prepare(sql, sql);
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << st.num(1, 2).toString();
        st.close();
        return out;
    }
    void expectNothing() {
        EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] IN ('NCRF', 'DCRE', "
                        "'DCDOT')"),
                  0);
        EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuAsoTip] <> ''"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM [DOCULI]"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuPend] <> [DocuTotal]"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM [NUMDOC] WHERE [NDocUlt] <> 0"), 0);
        EXPECT_FALSE(db->inTransaction());
    }

    int profile = 4;
    const char* giveAmount = nullptr;  // the amount wnegociar hands back; null: as given
    const char* cash = "0";
    QStringList negotiated, offered;
    std::vector<Instalment> plan;
    bool planned = true;
};

TEST_F(RenegotiationTest, TheSurchargeOfTheWorkedExample) {
    const Num rate = *Num::parse(u"24.000", 3);
    const Num thousand = n("1000.00");
    EXPECT_NEAR(double(grownAmount(thousand, rate, 31)), 1018.437646, 1e-6);
    EXPECT_NEAR(double(grownAmount(thousand, rate, 61)), 1036.604140, 1e-6);
    EXPECT_NEAR(double(grownAmount(thousand, rate, 92)), 1055.716681, 1e-6);
    Surcharge s;
    const Date day(2015, 3, 10);
    for (const Date& due :
         {Date(2015, 3, 10), Date(2015, 4, 10), Date(2015, 5, 10), Date(2015, 6, 10)})
        s.add(thousand, rate, int(day.qdate().daysTo(due.qdate())));
    EXPECT_EQ(s.count, 3);  // the day itself adds nothing
    EXPECT_NEAR(s.value().toDouble(), 110.758467, 1e-6);
    EXPECT_NEAR(s.share().toDouble(), 36.919489, 1e-6);
    EXPECT_EQ(s.value().decimals(), 9);
    // Instalments: equal, the last taking the rest, interest in cents.
    const auto p = planInstalments(n("100.00"), 3, day, Date(2015, 4, 9), 30, rate);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].amount.toString(), "33.33");
    EXPECT_EQ(p[2].amount.toString(), "33.34");
    EXPECT_EQ(p[1].due, Date(2015, 5, 9));
    EXPECT_EQ(p[0].interest.toString(), "0.66");  // 33.33 x 24 x 30 / 36500
    EXPECT_EQ(p[2].interest.toString(), "1.97");  // 33.34 x 24 x 90 / 36500
}

TEST_F(RenegotiationTest, ByProfileTheStoredSurchargeNote) {
    VUK_SKIP_WITHOUT_ENGINE();
    rows({{"3000.00", "3000.00"}});
    // The plan of three due dates of 1,000.00 at 31, 61 and 92 days, and one
    // on the day itself.
    Registry::instance().intercept("pkplanif", [](Args& a) {
        EXPECT_EQ(a[4].text().padded(), " NP");
        EXPECT_EQ(a[5].date(), kToday);
        for (const auto& [days, amount] :
             {std::pair{0, "0.01"}, {31, "1000.00"}, {61, "1000.00"}, {92, "999.99"}})
            call("pvencim", {a[0], a[1], a[0], a[1], Value(kToday.addDays(days)), Value(n(amount)),
                             a[3], a[4], Value(Date())});
    });
    Driver d = console("N");
    ASSERT_EQ(d.rows(), 1);
    const QString before = balance();
    renegotiate(d);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(svc.boxes.back().text, QString::fromUtf8("Confirma Negociación?"));
    EXPECT_EQ(svc.boxes.back().title, "VUK 2015");
    EXPECT_EQ(svc.boxes.back().style, 51);
    EXPECT_EQ(total("NCRF"), "3000.00");
    EXPECT_EQ(total("DCRE"), "3000.00");
    // 999.99 grows a cent less than 1,000.00: 110.758429... stored in cents.
    EXPECT_EQ(total("DCDOT"), "110.76");
    EXPECT_EQ(duesOf("DCDOT"), QStringList({"27/01/2027 36.92  NP 999", "26/02/2027 36.92  NP 999",
                                            "29/03/2027 36.92  NP 999"}));
    EXPECT_EQ(scalar("SELECT [DocuComent] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"),
              QString::fromUtf8("Recargos por Financiación"));
    EXPECT_EQ(scalar("SELECT [DocuAfcTip] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), "DCRE");
    EXPECT_EQ(scalar("SELECT [DocuComent] FROM [DOCUME] WHERE [DocuTip] = 'DCRE'"),
              QString::fromUtf8("Automático por Negociación"));
    EXPECT_EQ(scalar("SELECT [DocuAfcTip] FROM [DOCUME] WHERE [DocuTip] = 'DCRE'"), "NCRF");
    // The old due date closed, the balance grown by the surcharge alone.
    EXPECT_EQ(pending("FC", 1), "0.00");
    EXPECT_EQ((*Num::parse(balance(), 2) - *Num::parse(before, 2)).toString(), "110.76");
    expectSound();
    // Reloaded: the closed due date is gone from the list.
    EXPECT_EQ(d.rows(), 0);
}

TEST_F(RenegotiationTest, ByProfileTheCreditIsAppliedInGridOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* name;
        std::vector<Due> dues;
        const char* amount;  // handed back by the dialog; null: Total
        QStringList applied;
        const char* credit;
        const char* creditPending;
        int adjusted;  // pajust2 calls
    };
    const std::vector<Case> cases = {
        {"Total less the arrears",
         {{"500.00", "550.00"}, {"500.00", "550.00"}},
         nullptr,
         {"500.00", "500.00"},
         "1000.00",
         "0.00",
         2},
        {"the rows take what is left, the third nothing",
         {{"500.00", "500.00"}, {"400.00", "400.00"}, {"300.00", "300.00"}},
         "700.00",
         {"500.00", "200.00", "0.00"},
         "700.00",
         "0.00",
         2},
        {"more than the rows hold stays on the credit note",
         {{"500.00", "500.00"}, {"400.00", "400.00"}},
         "1000.00",
         {"500.00", "400.00"},
         "1000.00",
         "100.00",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows(c.dues);
        giveAmount = c.amount;
        Registry::instance().clearLog();
        Driver d = console("N");
        const QString before = balance();
        renegotiate(d);
        EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
        EXPECT_EQ(applied(), c.applied);
        EXPECT_EQ(total("NCRF"), c.credit);
        EXPECT_EQ(total("DCRE"), c.credit);
        EXPECT_EQ(pending("NCRF", 1), c.creditPending);
        EXPECT_EQ(d.calls("pajust2").size(), size_t(c.adjusted));
        // The applications carry the profile and the due type applied to.
        EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuAsoTip] = 'NCRF' AND "
                        "([PlazCod] <> 4 OR [VencTipo] <> '  N')"),
                  0);
        // The plan: three " NP" due dates of the profile.
        EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuTip] = 'DCRE' AND [VencTipo] = "
                        "' NP' AND [PlazCod] = 4"),
                  3);
        EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuTip] = 'DCDOT'"), 3);
        EXPECT_EQ((*Num::parse(balance(), 2) - *Num::parse(before, 2)).toString(), total("DCDOT"));
        expectSound();
        d.close();
        for (const char* t : {"VENCIM", "DOCUME", "DOCULI", "NUMDOC"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
    }
}

TEST_F(RenegotiationTest, ByProfileACashAmountAndARateOfZero) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("DELETE FROM [POLITE] WHERE [PlazCod] = 4");
    rows({{"1000.00", "1000.00"}});
    cash = "100.00";
    Driver d = console("N");
    renegotiate(d);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    // The cash on the day, the rest by the profile's shares.
    EXPECT_EQ(duesOf("DCRE"), QStringList({"27/12/2026 100.00  NP 4", "27/01/2027 299.97  NP 4",
                                           "26/02/2027 299.97  NP 4", "29/03/2027 300.06  NP 4"}));
    // No policy term: a note of 0 with a due date of 0 on each later date.
    EXPECT_EQ(total("DCDOT"), "0.00");
    EXPECT_EQ(duesOf("DCDOT"), QStringList({"27/01/2027 0.00  NP 999", "26/02/2027 0.00  NP 999",
                                            "29/03/2027 0.00  NP 999"}));
    expectSound();
    // The console keeps the cash amount for the next renegotiation.
    EXPECT_EQ(d.text("ContNeg"), "100.00");
}

TEST_F(RenegotiationTest, ByInstalments) {
    VUK_SKIP_WITHOUT_ENGINE();
    rows({{"800.00", "800.00"}, {"200.00", "200.00"}, {"300.00", "300.00"}});
    const auto instalment = [](int days, const char* amount, const char* interest) {
        return Instalment{kToday.addDays(days), n(amount), n(interest)};
    };
    struct Case {
        const char* name;
        const char* crit;
        std::vector<Instalment> plan;
        QStringList surchargeDues;
        const char* surcharge;  // null: no note
    };
    const std::vector<Case> cases = {
        {"interest on the second and fourth",
         " ",
         {instalment(30, "250.00", "0"), instalment(60, "250.00", "5.00"),
          instalment(90, "250.00", "0"), instalment(120, "250.00", "7.50")},
         {"25/02/2027 5.00 E R 999", "26/04/2027 7.50 E R 999"},
         "12.50"},
        {"no interest",
         "P",
         {instalment(30, "500.00", "0"), instalment(60, "500.00", "0")},
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan = c.plan;
        Registry::instance().clearLog();
        offered.clear();
        Driver d = console(c.crit);
        // The first row marked with less than it has pending, the second too.
        typeReal(d, 0, "50.00");
        d.enter();
        typeReal(d, 1, "10.00");
        d.enter();
        const QString before = balance();
        renegotiate(d);
        EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
        EXPECT_EQ(offered, QStringList({"1000.00"}));
        EXPECT_TRUE(negotiated.isEmpty());
        EXPECT_EQ(applied(), QStringList({"800.00", "200.00", "0.00"}));
        EXPECT_EQ(total("NCRF"), "1000.00");
        EXPECT_EQ(pending("NCRF", 1), "0.00");
        EXPECT_EQ(total("DCRE"), "1000.00");
        EXPECT_EQ(duesOf("DCRE").size(), c.plan.size());
        EXPECT_EQ(duesOf("DCRE").front(),
                  formatDate(c.plan[0].due) + " " + c.plan[0].amount.toString() + " F R 999");
        EXPECT_EQ(duesOf("DCDOT"), c.surchargeDues);
        QStringList drawn;
        for (const auto& call : d.calls("pgetdnum")) drawn << call.in[1].str();
        if (c.surcharge) {
            EXPECT_EQ(drawn, QStringList({"NCRF", "DCRE", "DCDOT"}));
            EXPECT_EQ(total("DCDOT"), c.surcharge);
            EXPECT_EQ(pending("DCDOT", 1), c.surcharge);
            EXPECT_EQ(scalar("SELECT [DocuAfcTip] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"),
                      "NCRF");
            // The number was drawn at the second instalment, after the
            // first's due date and before the second's interest.
            QStringList order;
            for (const auto& r : Registry::instance().log())
                if (r.name == "pgetdnum" || r.name == "pvencim")
                    order << r.name + " " + r.in[r.name == "pgetdnum" ? 1 : 0].str();
            EXPECT_EQ(order.mid(4, 4), QStringList({"pvencim DCRE", "pvencim DCRE",
                                                    "pgetdnum DCDOT", "pvencim DCDOT"}));
        } else {
            EXPECT_EQ(drawn, QStringList({"NCRF", "DCRE"}));
            EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), 0);
        }
        EXPECT_EQ((*Num::parse(balance(), 2) - *Num::parse(before, 2)).toString(),
                  c.surcharge ? c.surcharge : "0.00");
        expectSound();
        // Reloaded: the third row alone is left.
        EXPECT_EQ(d.rows(), 1);
        d.close();
        for (const char* t : {"DOCUME", "VENCIM", "DOCULI", "NUMDOC"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        rows({{"800.00", "800.00"}, {"200.00", "200.00"}, {"300.00", "300.00"}});
    }
}

TEST_F(RenegotiationTest, ByInstalmentsUnderEveryOtherCriterionAndNothingMarked) {
    VUK_SKIP_WITHOUT_ENGINE();
    rows({{"800.00", "800.00", " NP"}});
    planned = false;  // the dialog hands back 0
    for (const char* crit : {" ", "P", "X"}) {
        SCOPED_TRACE(crit);
        offered.clear();
        Driver d = console(crit);
        ASSERT_EQ(d.rows(), 1);
        renegotiate(d);
        EXPECT_EQ(offered, QStringList({"0.00"}));
        EXPECT_TRUE(negotiated.isEmpty());
        EXPECT_TRUE(svc.boxes.empty());
        expectNothing();
        d.close();
    }
}

TEST_F(RenegotiationTest, RefusalsBeforeTheDialogAndAPlanOfNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    rows({{"100.00", "150.00"}});
    Driver d = console("N");
    for (const auto& [field, message] : {std::pair{"Cli", "Debe Seleccionar un Cliente"},
                                         {"Mon", "Debe Especificarse la Moneda"}}) {
        d.screen().var(field) = Value(0);
        svc.errors.clear();
        renegotiate(d);
        EXPECT_EQ(svc.errors, std::vector<QString>({message}));
        d.screen().var(field) = Value(field == QLatin1String("Cli") ? 10 : 1);
    }
    EXPECT_TRUE(negotiated.isEmpty());
    svc.boxAnswers.clear();
    svc.errors.clear();
    // The amount at or below the arrears: nothing asked, nothing written.
    for (const char* amount : {"50.00", "0.00"}) {
        giveAmount = amount;
        renegotiate(d);
    }
    // No profile chosen, or an answer other than Yes.
    giveAmount = nullptr;
    profile = 0;
    renegotiate(d);
    EXPECT_TRUE(svc.boxes.empty());
    profile = 4;
    svc.boxAnswers.clear();
    renegotiate(d, kAnswerNo);
    EXPECT_EQ(svc.boxes.size(), 1u);
    EXPECT_TRUE(svc.errors.empty());
    expectNothing();
    EXPECT_EQ(d.rows(), 1);
}

TEST_F(RenegotiationTest, ANumberNotDrawnLeavesNothingWritten) {
    VUK_SKIP_WITHOUT_ENGINE();
    rows({{"500.00", "500.00"}, {"400.00", "400.00"}});
    // By profile: the first, second or third number refused.
    for (int refused : {1, 2, 3}) {
        SCOPED_TRACE(refused);
        int drawn = 0;
        Registry::instance().intercept("pgetdnum", [&drawn, refused](Args& a) {
            ++drawn;
            a[2] = Value(drawn == refused ? 0 : drawn);
        });
        Driver d = console("N");
        svc.errors.clear();
        renegotiate(d);
        EXPECT_EQ(svc.errors, std::vector<QString>({QString::fromUtf8(kNotMade)}));
        expectNothing();
        EXPECT_EQ(d.rows(), 2);
        EXPECT_EQ(column(d, "Real"), QStringList({"0.00", "0.00"}));
        d.close();
    }
    // By instalments, the surcharge note's number refused; and a writer
    // failing says why.
    plan = {Instalment{kToday.addDays(30), n("900.00"), n("9.00")}};
    Registry::instance().intercept(
        "pgetdnum", [](Args& a) { a[2] = Value(a[1].str() == QLatin1String("DCDOT") ? 0 : 1); });
    Driver d = console(" ");
    typeReal(d, 0, "1.00");
    d.enter();
    typeReal(d, 1, "1.00");
    d.enter();
    svc.errors.clear();
    renegotiate(d);
    EXPECT_EQ(svc.errors, std::vector<QString>({QString::fromUtf8(kNotMade)}));
    expectNothing();
}

TEST_F(RenegotiationTest, AWriterThatFailsSaysWhyAndLeavesNothingWritten) {
    VUK_SKIP_WITHOUT_ENGINE();
    rows({{"500.00", "500.00"}, {"400.00", "400.00"}});
    for (const char* step : {"pgetdnum", "pnewdocu header", "pvencim", "pajust2", "pfixdocu"}) {
        SCOPED_TRACE(step);
        const QString failing = QString::fromLatin1(step);
        sales::docs::setPostingFault([failing](const QString& s) { return s != failing; });
        Driver d = console("N");
        svc.errors.clear();
        renegotiate(d);
        ASSERT_EQ(svc.errors.size(), 1u);
        EXPECT_TRUE(svc.errors[0].startsWith(QString::fromUtf8(kNotMade) + ": "))
            << svc.errors[0].toStdString();
        expectNothing();
        d.close();
    }
}

TEST_F(RenegotiationTest, ACancelInAnyReadLeavesNothingWritten) {
    VUK_SKIP_WITHOUT_ENGINE();
    rows({{"3000.00", "3000.00"}});
    // Offered once in the rate's read, then at each of the three due dates
    // of each read of the plan.
    struct Case {
        const char* name;
        std::deque<bool> answers;
    };
    const std::vector<Case> cases = {
        {"the rate", {true}},
        {"the surcharge's read", {false, false, true}},
        {"the due dates' read", {false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d = console("N");
        svc.errors.clear();
        svc.interrupt = true;
        svc.cancelAnswers = c.answers;
        renegotiate(d);
        svc.interrupt = false;
        EXPECT_TRUE(svc.cancelAnswers.empty());
        EXPECT_EQ(svc.errors, std::vector<QString>({"Programa cancelado por el usuario"}));
        expectNothing();
        EXPECT_EQ(column(d, "Real"), QStringList({"0.00"}));
        d.close();
    }
}

TEST_F(RenegotiationTest, ADueDateChangedSinceTheLoadIsNotRefinancedTwice) {
    VUK_SKIP_WITHOUT_ENGINE();
    rows({{"500.00", "500.00"}, {"400.00", "400.00"}});
    Driver d = console("N");
    // Another workstation collects part of the first due date.
    auto other = vuk::test::openAgain(url);
    exec(
        "INSERT INTO [VENCIM] ([DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], [DocuAsoNro], "
        "[VencTipo], [DocuMonto]) VALUES ('FC', 1, ?, 'OCOB 02', 1, 'APL', -100)",
        {Value(dueDay(1))}, other.get());
    svc.errors.clear();
    renegotiate(d);
    EXPECT_EQ(svc.errors,
              std::vector<QString>({QString::fromUtf8(kNotMade) +
                                    ": el vencimiento FC 1 del 01/09/2026 cambió; renueve la "
                                    "pantalla (F5)"}));
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] IN ('NCRF', 'DCRE', "
                    "'DCDOT')"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuAsoTip] = 'NCRF'"), 0);
    // Put back as loaded, it goes through.
    exec("DELETE FROM [VENCIM] WHERE [DocuAsoTip] = 'OCOB 02'");
    svc.errors.clear();
    renegotiate(d);
    ASSERT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'NCRF'"), 1);
}

// The real dialogs in their views, typed into from the keyboard: a
// renegotiation by profile started with F8 in the console's own view, then
// one in instalments.
TEST_F(RenegotiationTest, TheDialogsAreTypedInto) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    for (const char* p : {"paudit", "wvvercab", "wvervenc", "wcreditos", "wctasoc"})
        reg.intercept(p, [](Args&) {});
    rows({{"500.00", "550.00"}, {"500.00", "550.00"}, {"300.00", "300.00"}});
    bool typed = false;
    host.script("wnegociar", [&typed](Driver& dlg) {
        auto v = vuk::test::View::of(dlg.ptr());
        // It opens on the amount, the list's total.
        EXPECT_EQ(v.focused(), v.editor("Importe"));
        EXPECT_EQ(v.text("Importe").trimmed(), "1400.00");
        v.retype("1100");
        v.key(Qt::Key_Return);
        v.retype("8");
        v.key(Qt::Key_Return);
        EXPECT_EQ(dlg.screen().var("PlazDesc").str(), "");  // no profile 8
        v.retype("4");
        v.key(Qt::Key_Return);
        EXPECT_EQ(v.text("PlazDesc").trimmed(), "TRES CUOTAS");
        v.retype("0");
        v.key(Qt::Key_Return);
        typed = !dlg.open();
    });
    Driver d = console("N");
    ASSERT_EQ(d.rows(), 3);
    auto view = vuk::test::View::of(d.ptr());
    d.focusGrid(7);
    view.settle();
    svc.errors.clear();
    svc.boxAnswers.push_back(kAnswerYes);
    view.key(Qt::Key_F8);
    EXPECT_TRUE(typed);
    EXPECT_EQ(svc.errors,
              std::vector<QString>({QString::fromUtf8("No existe el Perfil de Vencimientos 8")}));
    // 1,100.00 less the arrears of 100.00: the first two rows.
    EXPECT_EQ(total("NCRF"), "1000.00");
    EXPECT_EQ(applied(), QStringList({"500.00", "500.00", "0.00"}));
    EXPECT_EQ(d.rows(), 1);

    host.script("wnego2", [](Driver& dlg) {
        auto v = vuk::test::View::of(dlg.ptr());
        EXPECT_EQ(v.text("Importe").trimmed(), "300.00");
        EXPECT_EQ(v.focused(), v.editor("Cuotas"));
        v.retype("2");
        v.key(Qt::Key_Return);
        v.retype("27/12/2026");  // not after the day: refused at Confirmar
        v.key(Qt::Key_Return);
        v.retype("30");
        v.key(Qt::Key_Return);
        v.retype("12");
        v.key(Qt::Key_Return);
        ASSERT_TRUE(dlg.open());
        v.click("Primera");
        v.retype("27/01/2027");
        v.key(Qt::Key_Return);
        v.key(Qt::Key_Return);
        v.key(Qt::Key_Return);
        EXPECT_FALSE(dlg.open());
    });
    d.close();
    Driver e = console(" ");
    typeReal(e, 0, "1.00");
    e.enter();
    svc.errors.clear();
    svc.boxAnswers.push_back(kAnswerYes);
    e.key(Key::F8);
    EXPECT_EQ(svc.errors, std::vector<QString>({QString::fromUtf8(
                              "El Primer Vencimiento debe ser posterior a la fecha del puesto")}));
    // 150.00 each; 150 x 12 x 31 / 36500 and 150 x 12 x 61 / 36500.
    EXPECT_EQ(duesOf("DCRE").filter(" F R").join(", "),
              "27/01/2027 150.00 F R 999, 26/02/2027 150.00 F R 999");
    EXPECT_EQ(duesOf("DCDOT").filter(" E R").join(", "),
              "27/01/2027 1.53 E R 999, 26/02/2027 3.01 E R 999");
    EXPECT_EQ(money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'DCDOT' AND "
                    "[DocuAfcTip] = 'NCRF'"),
              "4.54");
    expectSound();
}

}  // namespace
}  // namespace vuk::collections::test

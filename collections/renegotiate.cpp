// The collection console's renegotiation (F8): the chosen due dates are
// cancelled with a refinancing credit note "NCRF" and the debt goes on a
// refinanced debit note "DCRE" with new due dates, planned by a due-date
// profile (criterion "N") or by instalments (any other), plus a debit note
// "DCDOT" for the financing surcharge.
//
// The whole renegotiation, from the first number drawn to the last write,
// is one transaction, after every refinanced due date has been read again
// under lock and found as the grid loaded it: a number not drawn, a writer
// that fails or a read the user cancels leaves nothing written, so the
// customer's debt never vanishes with a credit note whose new debit is
// missing.

#include "collections/console.h"
#include "collections/dues.h"
#include "collections/rules.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::collections {

using namespace vuk::ui;
using namespace console;

namespace {

const char* kNotMade = "No se ha Podido Generar la Negociación";
const char* kAuto = "Automático por Negociación";
const Num kZero = Num::fromRaw(0, 2);

Value tv(const char* tip) {
    return Value(Text(7, QString::fromLatin1(tip)));
}

// What one grid row is to the renegotiation.
struct Row {
    QString tip;
    int nro = 0;
    Date due;
    Num pend;
    Num real;
    static Row of(ListScreen& s) {
        return {s.str(u("Tip")), int(s.integer(u("Nro"))), s["FVto"].date(), amount(s, "Pend"),
                amount(s, "Real")};
    }
};

// One renegotiation's writing, inside its transaction: each step false once
// anything failed, and why when a writer said so.
struct Writing {
    Writing(ListScreen& screen, HeldErrors& errors) : s(screen), held(errors) {}
    ListScreen& s;
    HeldErrors& held;
    bool ok = true;
    bool cancelled = false;

    bool fine() {
        if (held.any()) ok = false;
        if (userCancelled()) ok = false, cancelled = true;
        return ok;
    }
    // A number for the type, with pvfixit after it when asked; false, and
    // nothing further written, when none came back.
    bool draw(const Value& tip, Value& nro, bool fix = true) {
        nro = Value(Num(0));
        s.call(u("pgetdnum"), {s["Scod"], Arg::byValue(tip), nro});
        if (nro.toInt() <= 0) return ok = false;
        if (fix) s.call(u("pvfixit"), {Arg::byValue(tip), nro, 0, 0});
        return fine();
    }
    void newDocument(const Value& tip, const Value& nro, Value amount, int code,
                     const QString& comment, const Value& asoTip, const Value& asoNro,
                     const Arg& vat, int vatCode) {
        if (!ok) return;
        s.call(u("pnewdocu"), {Arg::byValue(tip), Arg::byValue(nro), s["Cli"], s["Today"], s["Mon"],
                               amount, s["Scod"], 0, code, comment, Arg::byValue(asoTip),
                               Arg::byValue(asoNro), vat, vatCode, " ", 0});
        fine();
    }
    void due(const Value& tip, const Value& nro, const Value& asoTip, const Value& asoNro,
             const Value& when, Value amount, const Arg& profile, const Value& dueType) {
        if (!ok) return;
        s.call(u("pvencim"),
               {Arg::byValue(tip), Arg::byValue(nro), Arg::byValue(asoTip), Arg::byValue(asoNro),
                Arg::byValue(when), amount, profile, Arg::byValue(dueType), s["FVacia"]});
        fine();
    }
    void adjust(ListScreen& r) {
        if (!ok) return;
        r.call(u("pajust2"), {r["Tip"], r["Nro"]});
        fine();
    }
};

// Customer and currency before any dialog, as the order's processing asks.
bool customerAndCurrency(ListScreen& s) {
    if (s.integer(u("Cli")) == 0) {
        s.error(u("Debe Seleccionar un Cliente"));
        return false;
    }
    if (s.integer(u("Mon")) == 0) {
        s.error(u("Debe Especificarse la Moneda"));
        return false;
    }
    return true;
}

bool confirmed() {
    return services().messageBox(u("Confirma Negociación?"), u("VUK 2015"), 51) == kAnswerYes;
}

// Runs the writing in one transaction after the re-check of `paying`;
// false when nothing was written, after saying why.
bool inTransaction(ListScreen& s, const std::vector<LoadedDue>& paying,
                   const std::function<void(Writing&)>& write) {
    if (!Context::instance().hasDb()) return false;
    bool cancelled = false;
    const Written done = writeRechecked(db(), int(s.integer(u("Cli"))), int(s.integer(u("Mon"))),
                                        paying, [&](HeldErrors& held) {
                                            Writing w(s, held);
                                            write(w);
                                            w.fine();
                                            cancelled = w.cancelled;
                                            return w.ok;
                                        });
    const bool ok = done.ok;
    const QString why = done.why;
    if (ok) return true;
    if (!cancelled) s.error(why.isEmpty() ? u(kNotMade) : u(kNotMade) + QStringLiteral(": ") + why);
    return false;
}

// The grid's Real cells as they were, put back when nothing was written.
std::vector<Num> reals(ListScreen& s) {
    std::vector<Num> out;
    s.walkRows([&out](ListScreen& r) { out.push_back(amount(r, "Real")); });
    return out;
}
void restore(ListScreen& s, const std::vector<Num>& before) {
    const bool was = userCancelled();
    setUserCancel(false);
    size_t i = 0;
    s.walkRows([&](ListScreen& r) {
        if (i < before.size()) r["Real"] = Value(before[i++]);
    });
    setUserCancel(was);
}

void byProfile(ListScreen& s) {
    Value& amountV = s.declare(u("ImpNeg"), num(2));
    Value& profile = s.declare(u("PerfNeg"), num());
    // The cash amount lives as long as the console (declared at its START).
    Value& cash = s[u("ContNeg")];
    amountV = Value(amount(s, "Total"));
    profile = Value(Num(0));
    s.call(u("wnegociar"), {"N", amountV, s["Mon"], profile, cash});
    const Num refinanced = (amountV.num() - amount(s, "TotMora")).rounded(2);
    if (profile.toInt() <= 0 || amountV.num().sign() <= 0 || refinanced.sign() <= 0) return;
    if (!confirmed()) return;

    // What each row takes, in grid order; the rows that take something are
    // re-read under lock before anything is written.
    std::vector<Num> taken;
    std::vector<LoadedDue> paying;
    Num acum = kZero;
    s.walkRows([&](ListScreen& r) {
        const Row row = Row::of(r);
        const Num take = acum + row.pend <= refinanced ? row.pend : refinanced - acum;
        acum = acum + row.pend <= refinanced ? acum + row.pend : refinanced;
        taken.push_back(take);
        if (take.sign() > 0) paying.push_back({row.tip, row.nro, row.due, row.pend});
    });
    const std::vector<Num> before = reals(s);
    const Value today = s["Today"];
    const bool done = inTransaction(s, paying, [&](Writing& w) {
        const Value ncrf = tv("NCRF"), dcre = tv("DCRE"), dcdot = tv("DCDOT");
        Value ncrfNro, dcreNro, dcdotNro;
        // The credit note, then its application to the rows in grid order.
        if (!w.draw(ncrf, ncrfNro)) return;
        w.newDocument(ncrf, ncrfNro, Value(refinanced), 2, u(kAuto), Value(Text(7, u" ")),
                      Value(Num(0)), 1, 3);
        size_t i = 0;
        s["Acum"] = Value(kZero);
        s.walkRows([&](ListScreen& r) {
            if (!w.ok || i >= taken.size()) return;
            const Num take = taken[i++];
            r["Real"] = Value(take);
            r["Acum"] = Value((amount(r, "Acum") + take).rounded(2));
            if (take.sign() <= 0) return;
            w.due(r["Tip"], r["Nro"], ncrf, ncrfNro, r["FVto"], Value(take), profile, r["VTip"]);
            w.adjust(r);
        });
        if (!w.fine()) return;

        // The refinanced note, planned by the profile.
        if (!w.draw(dcre, dcreNro)) return;
        Value refV = Value(refinanced);
        s.call(u("pkplanif"), {Arg::byValue(dcre), dcreNro, refV, profile, " NP", today, " ", 0,
                               cash, 0, s["Cli"]});
        if (!w.fine()) return;
        w.newDocument(dcre, dcreNro, Value(refinanced), 0, u(kAuto), ncrf, ncrfNro, 1, 3);
        if (!w.fine()) return;

        // The annual rate of the profile's policy term.
        data::Database& d = db();
        auto& term = d.prepare(u("W10863"),
                               u("SELECT [PlazRecF] FROM [POLITE] WITH (NOLOCK) WHERE "
                                 "([PoliCod] = 999) AND ([PoliMoneda] = ?) AND ([Cod_famili] = "
                                 "999) AND ([SFamCod] = 1) AND ([PlazCod] = ?) ORDER BY "
                                 "[PoliCod], [PoliMoneda], [Cod_famili], [SFamCod], [PlazCod] "));
        term.setRowLimit(1);
        term.bindAll({s["Mon"], profile});
        Num rate = Num::fromRaw(0, 3);
        const int tr = term.fetchFirst();
        if (tr == data::kRow) {
            rate = term.num(0, 3);
            offerCancel();
        }
        term.close();
        if (tr == data::kFailed) w.held.error(term.lastError());
        if (!w.fine()) return;

        // The surcharge over the note's due dates after the day.
        auto& dues = d.prepare(u("W10864"),
                               u("SELECT [DocuAsoTip], [DocuAsoNro], [VencTipo], [DocuFchVto], "
                                 "[DocuNro], [DocuTip], [DocuMonto] FROM [VENCIM] WITH (NOLOCK) "
                                 "WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) AND ([DocuFchVto] > "
                                 "?) ORDER BY [DocuTip], [DocuNro], [DocuFchVto] "));
        dues.bindAll({dcre, dcreNro, today});
        Surcharge sur;
        int r = dues.fetchFirst();
        for (; r == data::kRow && !offerCancel(); r = dues.fetchNext())
            sur.add(dues.num(6, 2), rate, int(today.date().qdate().daysTo(dues.date(3).qdate())));
        dues.close();
        if (r == data::kFailed) w.held.error(dues.lastError());
        if (!w.fine()) return;
        const Num surcharge = sur.value();

        // The surcharge note, one due date of the share on each of them.
        if (!w.draw(dcdot, dcdotNro)) return;
        w.newDocument(dcdot, dcdotNro, Value(surcharge), 0, u("Recargos por Financiación"), dcre,
                      dcreNro, s["FactorIva"], 1);
        if (!w.fine()) return;
        const Num share = sur.share();
        auto& again =
            d.prepare(u("W10865"), u("SELECT [DocuAsoTip], [DocuAsoNro], [VencTipo], [DocuFchVto], "
                                     "[DocuNro], [DocuTip] FROM [VENCIM] WITH (NOLOCK) WHERE "
                                     "([DocuTip] = ?) AND ([DocuNro] = ?) AND ([DocuFchVto] > ?) "
                                     "ORDER BY [DocuTip], [DocuNro], [DocuFchVto] "));
        again.bindAll({dcre, dcreNro, today});
        std::vector<Date> when;
        r = again.fetchFirst();
        for (; r == data::kRow && !offerCancel(); r = again.fetchNext())
            when.push_back(again.date(3));
        again.close();
        if (r == data::kFailed) w.held.error(again.lastError());
        if (!w.fine()) return;
        for (const Date& day : when)
            w.due(dcdot, dcdotNro, dcdot, dcdotNro, Value(day), Value(share), 999,
                  Value(Text(3, u" NP")));
        if (!w.ok) return;
        Value surV = Value(surcharge);
        s.call(u("pfixdocu"), {Arg::byValue(dcdot), dcdotNro, surV, "S"});
        w.fine();
    });
    if (!done) {
        restore(s, before);
        s["Acum"] = Value(kZero);
        return;
    }
    s.setReload(1);
}

void byInstalments(ListScreen& s) {
    Value& amountV = s.declare(u("ImpNeg"), num(2));
    Value& profile = s.declare(u("PerfNeg"), num());
    Value& table = s.declare(u("TablaNeg"), Value(Array()));
    Value& count = s.declare(u("CuotasNeg"), num());
    Num sum = kZero;
    std::vector<LoadedDue> paying;
    s.walkRows([&](ListScreen& r) {
        const Row row = Row::of(r);
        if (row.real.sign() <= 0) return;
        sum += row.pend;
        paying.push_back({row.tip, row.nro, row.due, row.pend});
    });
    amountV = Value(sum.rounded(2));
    profile = Value(Num(0));
    table = Value(Array());
    count = Value(Num(0));
    s.call(u("wnego2"), {" ", amountV, s["Mon"], profile, table, count, s["Cli"]});
    if (amountV.num().sign() <= 0) return;
    if (!confirmed()) return;
    const Num refinanced = amountV.num().rounded(2);
    const Array plan = table.array();
    const int rows = int(count.toInt());

    const bool done = inTransaction(s, paying, [&](Writing& w) {
        const Value ncrf = tv("NCRF"), dcre = tv("DCRE"), dcdot = tv("DCDOT");
        Value ncrfNro, dcreNro, dcdotNro = Value(Num(0));
        if (!w.draw(ncrf, ncrfNro)) return;
        // The credit covers each marked row's whole pending amount.
        Num credit = kZero;
        s.walkRows([&](ListScreen& r) {
            if (!w.ok || amount(r, "Real").sign() <= 0) return;
            w.due(r["Tip"], r["Nro"], ncrf, ncrfNro, r["FVto"], r["Pend"], profile, r["VTip"]);
            w.adjust(r);
            credit += amount(r, "Pend");
        });
        if (!w.fine()) return;
        w.newDocument(ncrf, ncrfNro, Value(credit.rounded(2)), 2, u(kAuto), Value(Text(7, u" ")),
                      Value(Num(0)), 1, 3);
        if (!w.draw(dcre, dcreNro)) return;
        Num surcharge = kZero;
        for (int i = 1; i <= rows && w.ok; ++i) {
            const Value day = Value(plan.at(i, 1).date());
            w.due(dcre, dcreNro, dcre, dcreNro, day, Value(plan.at(i, 2).num().rounded(2)), 999,
                  Value(Text(3, u"F R")));
            const Num interest = plan.at(i, 3).num().rounded(2);
            if (!w.ok || interest.sign() <= 0) continue;
            if (dcdotNro.toInt() <= 0 && !w.draw(dcdot, dcdotNro, false)) return;
            w.due(dcdot, dcdotNro, dcdot, dcdotNro, day, Value(interest), 999,
                  Value(Text(3, u"E R")));
            surcharge += interest;
        }
        w.newDocument(dcre, dcreNro, Value(refinanced), 0, u(kAuto), ncrf, ncrfNro, 1, 3);
        if (!w.fine() || dcdotNro.toInt() <= 0) return;
        w.newDocument(dcdot, dcdotNro, Value(surcharge.rounded(2)), 0, u(kAuto), ncrf, ncrfNro, 1,
                      3);
        if (!w.ok) return;
        Value surV = Value(surcharge.rounded(2));
        s.call(u("pfixdocu"), {Arg::byValue(dcdot), dcdotNro, surV, "N"});
        w.fine();
    });
    if (done) s.setReload(1);
}

}  // namespace

void renegotiate(ListScreen& s) {
    if (!customerAndCurrency(s)) return;
    if (s.str(u("Crit")).trimmed() == QLatin1String("N"))
        byProfile(s);
    else
        byInstalments(s);
}

}  // namespace vuk::collections

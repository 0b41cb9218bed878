// The collection console's allocation of a total and its collection order.
//
// An order, its arrears note with the note's due date and its place in the
// point-of-sale queue are written in one transaction, after every collected
// due date has been read again under lock and found as the grid loaded it:
// two workstations, or one pressing F9 twice, never collect a due date
// twice, and a failure at any step leaves nothing written.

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

const char* kNotMade = "No se ha Podido Generar la Orden de Cobro";
const Num kZero = Num::fromRaw(0, 2);

QString number7(int64_t n) {
    return QString::number(n).rightJustified(7);
}

// What one row of the grid is to the order.
struct Due {
    QString tip;
    int nro = 0;
    Date due;
    Num pend, toCollect, real;
    static Due of(ListScreen& s) {
        return {s.str(u("Tip")),   int(s.integer(u("Nro"))), s["FVto"].date(),
                amount(s, "Pend"), amount(s, "Cobrar"),      amount(s, "Real")};
    }
    bool arrears() const { return hasArrears(pend, toCollect); }
};

// The checks of the second walk, row by row; the totals of what passed.
struct Verification {
    int error = 0;  // 1 above A Cobrar, 2 a second partial payment with arrears, 3 not the oldest
    bool ended = false;
    int partial = 0;
    Num acum = kZero;
    Num arrears = kZero;
};

void verifyRow(ListScreen& s, const std::vector<Due>& collectable, Verification& w) {
    if (w.ended) return;
    const Due d = Due::of(s);
    if (exceedsToCollect(d.real, d.toCollect)) {
        s.error(u("No se Puede Indicar un Importe Mayor al de la columna A Cobrar"));
        w.error = 1;
        w.ended = true;
        return;
    }
    if (d.real.sign() <= 0) return;
    if (d.real < d.toCollect && d.arrears()) ++w.partial;
    if (w.partial >= 2) {
        s.error(u("No se Puede Indicar un Importe Parcial en más de un Vencimiento con Mora"));
        w.error = 2;
        w.ended = true;
        return;
    }
    for (const Due& e : collectable) {
        if (e.tip == d.tip && e.nro == d.nro && e.due <= d.due && e.real.isZero()) {
            s.error(u("El vencimiento indicado no es el más antiguo"));
            w.error = 3;
            break;
        }
    }
    if (w.error != 0) return;
    w.acum += d.real;
    if (d.arrears() && d.pend.sign() > 0) w.arrears += arrearsShare(d.pend, d.toCollect, d.real);
}

// The third walk and the hand-off to the point of sale, inside the order's
// transaction; false at the first step that was not written.
struct Writing {
    Writing(ListScreen& screen, const QString& type) : s(screen), orderTip(Text(7, type)) {}
    ListScreen& s;
    Value orderTip;
    Value orderNro = Value(Num(0));
    Value noteTip = Value(Text(7));
    Value noteNro = Value(Num(0));
    Value lineFlag = Value(Num(0));
    bool noteMade = false;
    QString reference;
    Num acum = kZero;
    bool ok = true;

    // The arrears note: its number, its header and its one due date, for
    // the arrears the verification summed.
    bool makeNote() {
        noteTip = Value(Text(7, u"DCDOT"));
        noteNro = Value(Num(0));
        s.call(u("pgetdnum"), {s["Scod"], noteTip, noteNro});
        if (noteNro.toInt() <= 0) return false;
        s.call(u("pvfixit"), {noteTip, noteNro, 0, 0});
        s.call(u("pnewdocu"),
               {noteTip, noteNro, s["Cli"], s["Today"], s["Mon"], s["AcMora"], s["Scod"], 0, -1,
                u("Automático por Mora"), " ", 0, s["FactorIva"], 1, " ", 0});
        s.call(u("pvencim"), {noteTip, noteNro, noteTip, noteNro, s["Today"], s["AcMora"], 999,
                              "M C", s["FVacia"]});
        noteMade = true;
        return true;
    }

    void row(ListScreen& r, const HeldErrors& held) {
        if (!ok) return;
        const Due d = Due::of(r);
        if (d.real.sign() <= 0) return;
        lineFlag = Value(Num(1));
        Num net = d.real;
        if (d.arrears()) {
            const Num share = arrearsShare(d.pend, d.toCollect, d.real);
            net = d.real - share;
            if (!noteMade && !makeNote()) {
                ok = false;
                return;
            }
            reference += Text(7, d.tip).padded() + number7(d.nro) + u'/';
            Value shareValue = Value(share);
            r.call(u("pnewocob"), {orderTip, orderNro, r["Cli"], r["Today"], noteTip, noteNro,
                                   r["Today"], " ", r["Mon"], shareValue, lineFlag});
        }
        if (lineFlag.toInt() == 1) {
            lineFlag = Value(Num(0));
            Value netValue = Value(net);
            r.call(u("pnewocob"), {orderTip, orderNro, r["Cli"], r["FVto"], r["Tip"], r["Nro"],
                                   r["Fecha"], r["VTip"], r["Mon"], netValue, lineFlag});
        }
        if (lineFlag.toInt() == 1 && !held.any())
            acum += d.real;
        else
            ok = false;
    }

    // Into the point-of-sale queue when that system is implemented.
    bool queue(bool* pos) {
        Value flag = Value(Num(0));
        s.call(u("pifsist"), {"POS", flag});
        *pos = flag.toInt() == 1;
        if (!*pos) return true;
        const bool pesos = s.integer(u("Mon")) == 1;
        Value text = Value(Text::of(u(" RECIBO contra ") + orderTip.text().padded() +
                                    number7(orderNro.toInt()) + reference));
        Value total = Value(acum);
        s.call(u("pikventa"), {orderTip, orderNro, -4, s["Cli"], 0, "", "", "", " ", s["Puesto"],
                               s["Mon"], text, " ", 0, pesos ? Arg(total) : Arg(Value(kZero)),
                               pesos ? Arg(Value(kZero)) : Arg(total), s["Scod"]});
        return true;
    }
};

}  // namespace

void allocateTotal(ListScreen& s) {
    Value total = Value(amount(s, "Total"));
    Value pattern = Value(Text(3, duePattern(s.str(u("Crit")))));
    s.call(u("wcalcasg"), {total, pattern});
    Allocation a;
    a.remaining = total.num().rounded(2);
    a.pattern = pattern.text().padded();
    s.walkRows([&a](ListScreen& r) {
        AllocRow row{amount(r, "Pend"), amount(r, "Cobrar"), r[u("VTip")].text().padded(),
                     amount(r, "Real")};
        allocateRow(row, a);
        r[u("Real")] = Value(row.real.rounded(2));
    });
    s["Acum"] = Value(a.acum.rounded(2));
    s["AcMora"] = Value(a.arrears.rounded(2));
}

void processOrder(ListScreen& s) {
    s["Acum"] = Value(kZero);
    s["AcMora"] = Value(kZero);
    // Yes, No and Cancel with the exclamation icon.
    if (services().messageBox(u("Confirma ORDEN DE COBRO"), u("VUK 2015"), 51) != kAnswerYes)
        return;
    s.status(u("Procesando...Por Favor Espere"));
    const auto done = [&s] { s.status(QStringLiteral(" ")); };

    std::vector<Due> collectable;
    s.walkRows([&collectable](ListScreen& r) {
        if (amount(r, "Cobrar").sign() > 0) collectable.push_back(Due::of(r));
    });
    Verification w;
    s.walkRows([&](ListScreen& r) { verifyRow(r, collectable, w); });
    s["Acum"] = Value(w.acum.rounded(2));
    s["AcMora"] = Value(w.arrears.rounded(2));
    if (w.error != 0 || w.acum.isZero()) return done();
    if (s.integer(u("Cli")) == 0) {
        s.error(u("Debe Seleccionar un Cliente"));
        return done();
    }
    if (s.integer(u("Mon")) == 0) {
        s.error(u("Debe Especificarse la Moneda"));
        return done();
    }
    if (!Context::instance().hasDb()) return done();

    std::vector<LoadedDue> paying;
    s.walkRows([&paying](ListScreen& r) {
        const Due d = Due::of(r);
        if (d.real.sign() > 0) paying.push_back({d.tip, d.nro, d.due, d.pend});
    });
    Writing wr(s, QStringLiteral("OCOB ") + s.var(u("Serie")).text().padded());
    bool pos = false;
    const Written written = writeRechecked(db(), int(s.integer(u("Cli"))), int(s.integer(u("Mon"))),
                                           paying, [&](HeldErrors& held) {
                                               s.walkRows([&](ListScreen& r) { wr.row(r, held); });
                                               return wr.ok && wr.queue(&pos);
                                           });
    wr.ok = written.ok;
    const QString why = written.why;
    if (!wr.ok) {
        s["Acum"] = Value(kZero);
        s.error(why.isEmpty() ? u(kNotMade) : u(kNotMade) + QStringLiteral(": ") + why);
        return done();
    }
    s["Acum"] = Value(wr.acum.rounded(2));
    if (pos)
        s.call(u("rkordenvuk"), {wr.orderTip, wr.orderNro});
    else
        s.error(u("Se ha generado la Orden de Cobro Nro. ") + number7(wr.orderNro.toInt()));
    done();
}

}  // namespace vuk::collections

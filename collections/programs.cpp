// The programs around the collection console: its due-date list (pvcarga),
// the collection-order series (pgetseri), the VAT rate (pcargar2), the
// customer's account status (psitcli) and warnings (pwarning), the account
// report (wctasoc), the credits list (wcreditos), the allocation dialog
// (wcalcasg) and the printed order (rkordenvuk).

#include <algorithm>

#include "collections/dues.h"
#include "collections/parts.h"
#include "collections/rules.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/output/report.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::collections {

using namespace vuk::ui;
using data::kRow;

namespace {

const char* kNoMedium = "Debe Seleccionar Medio de Emisión";
// Every due date there is, for the reads that are not bounded by a date.
const Date kNoEnd{9999, 12, 31};

bool haveDb() {
    return Context::instance().hasDb();
}

// The customer's due-date profile; false when he is not a customer.
bool customerProfile(data::Database& db, int deudor, int* profile) {
    auto& st =
        db.prepare(u("pvcarga_deudor"),
                   u("SELECT [PlazCod] FROM [DEUDOR] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) "));
    st.bind(0, Value(deudor));
    const bool found = st.fetchFirst() == kRow;
    if (found) *profile = int(st.integer(0));
    st.close();
    return found;
}

// The annual rate collections keep for a currency: policy 999, family 999,
// sub-family 1, profile 999; 0 without one.
Num arrearsRate(data::Database& db, int moneda) {
    auto& st = db.prepare(u("pvcarga_rate"),
                          u("SELECT [PlazRecF] FROM [POLITE] WITH (NOLOCK) WHERE ([PoliCod] = 999) "
                            "AND ([PoliMoneda] = ?) AND ([Cod_famili] = 999) AND ([SFamCod] = 1) "
                            "AND ([PlazCod] = 999) ORDER BY [PoliCod], [PoliMoneda], "
                            "[Cod_famili], [SFamCod], [PlazCod] "));
    st.setRowLimit(1);
    st.bind(0, Value(moneda));
    Num rate = Num::fromRaw(0, 3);
    if (st.fetchFirst() == kRow) rate = st.num(0, 3);
    st.close();
    return rate;
}

// A text column whose value repeats from row to row (a type, a currency):
// the last row's text is shared while it does.
class Repeated {
  public:
    explicit Repeated(int width) : width_(width) {}
    const Value& of(const QString& s) {
        if (!made_ || s != last_) {
            last_ = s;
            value_ = Value(Text(width_, s));
            made_ = true;
        }
        return value_;
    }

  private:
    int width_;
    bool made_ = false;
    QString last_;
    Value value_;
};

// pvcarga: customer, currency, criterion, first date, second date, third
// date, list, item count, VAT factor. The open due dates of the customer
// in the currency due on or before the second date whose due type matches
// the criterion, thirteen columns an item: number, the customer's profile,
// the due date's own amount, what was applied to it, type, currency symbol,
// due type, issue date, due date, affected type and number, comment, and
// the open amount with its arrears (VAT included) when it fell due before
// the first date.
void pvcarga(Args& a) {
    if (a.size() < 9) return;
    Array list;
    int items = 0;
    const int deudor = int(arg(a, 0).toInt());
    const int moneda = int(arg(a, 1).toInt());
    int profile = 0;
    if (haveDb() && deudor != 0 && moneda != 0 && customerProfile(db(), deudor, &profile)) {
        const Num rate = arrearsRate(db(), moneda);
        const Num factor = arg(a, 8).num();
        const Date first = arg(a, 3).date();
        const QString pattern = duePattern(arg(a, 2).str());
        QString error;
        const std::vector<OpenDue> dues =
            openDueDates(db(), deudor, moneda, arg(a, 4).date(), &error);
        std::vector<const OpenDue*> matching;
        for (const OpenDue& d : dues)
            if (dueMatches(d.dueType, pattern)) matching.push_back(&d);
        Repeated tip(7), symbol(5), dueType(3), afcTip(7);
        for (const OpenDue* d : matching) {
            const int days = d->due < first ? int(d->due.qdate().daysTo(first.qdate())) : 0;
            const int r = ++items;
            // The first row shapes the columns; the list then grows once.
            if (r == 2) list.resize(int(matching.size()), 13);
            list.set(r, 1, Value(d->nro));
            list.set(r, 2, Value(profile));
            list.set(r, 3, Value(d->own));
            list.set(r, 4, Value(d->applied));
            list.set(r, 5, tip.of(d->tip));
            list.set(r, 6, symbol.of(d->symbol));
            list.set(r, 7, dueType.of(d->dueType));
            list.set(r, 8, Value(d->emi));
            list.set(r, 9, Value(d->due));
            list.set(r, 10, afcTip.of(d->afcTip));
            list.set(r, 11, Value(d->afcNro));
            list.set(r, 12, Value(Text(30, d->coment)));
            list.set(r, 13, Value(amountToCollect(d->open(), rate, days, factor)));
        }
        if (!error.isEmpty()) services().error(error);
    }
    a[6] = Value(std::move(list));
    a[7] = Value(items);
}

// pgetseri: prefix, series (2 characters, back). Characters 6 and 7 of the
// first series of the workstation's branch whose type is the prefix and a
// blank; two blanks when there is none.
void pgetseri(Args& a) {
    if (a.size() < 2) return;
    QString series = QStringLiteral("  ");
    if (haveDb()) {
        auto& st = db().prepare(u("pgetseri_read"),
                                u("SELECT [DocuTip] FROM [NUMDOC] WITH (NOLOCK) WHERE ([SucuCod] = "
                                  "?) AND ([DocuTip] LIKE ?) ORDER BY [DocuTip] "));
        st.setRowLimit(1);
        st.bind(0, Value(session().branch))
            .bind(1, Value(Text::of(arg(a, 0).str() + QStringLiteral(" %"))));
        if (st.fetchFirst() == kRow) series = st.text(0, 7).padded().mid(5, 2);
        st.close();
    }
    a[1] = Value(Text(2, series));
}

// pcargar2: the first VAT table (23 x 10), the second (23 x 8), a date
// (back unchanged). Row 21, column 10 of the first is the basic rate in
// force on the date: that of the VAT code the tax authority counts as 3.
void pcargar2(Args& a) {
    if (a.size() < 3) return;
    Num rate = Num::fromRaw(0, 2);
    if (haveDb()) {
        auto& st = db().prepare(u("pcargar2_rate"),
                                u("SELECT T1.[IvaPorc] FROM [IVAPOR] T1 WITH (NOLOCK) INNER JOIN "
                                  "[IVAS2] T2 WITH (NOLOCK) ON T2.[Cod_iva] = T1.[Cod_iva] WHERE "
                                  "(T2.[IvaEqDGI] = 3) AND (T1.[IvaFchDes] <= ?) ORDER BY "
                                  "T1.[IvaFchDes] DESC, T1.[Cod_iva] "));
        st.setRowLimit(1);
        st.bind(0, Value(arg(a, 2).date()));
        if (st.fetchFirst() == kRow) rate = st.num(0, 2);
        st.close();
    }
    a[0].array().set(21, 10, Value(rate));
}

// psitcli: customer, status text (25, back), flag (back). "AL DÍA" and "S"
// while no open due date is overdue; otherwise the days of the oldest and
// "N".
void psitcli(Args& a) {
    if (a.size() < 2) return;
    QString status = QString::fromUtf8("AL DÍA");
    bool upToDate = true;
    if (haveDb()) {
        const QDate today = services().today();
        QString error;
        const std::optional<Date> oldest =
            oldestOpenDueBefore(db(), int(arg(a, 0).toInt()), Date(today), &error);
        if (!error.isEmpty()) services().error(error);
        if (oldest) {
            status = QString::fromUtf8("ATRASO DE %1 DÍAS").arg(oldest->qdate().daysTo(today));
            upToDate = false;
        }
    }
    a[1] = Value(Text(25, status));
    if (a.size() > 2) a[2] = Value(Text(1, upToDate ? u"S" : u"N"));
}

// pwarning: customer, credits flag (back), foreign-currency flag (back). How
// many of his confirmed credits (payments, deposits, cash cancellations,
// collection orders, credit notes) have something pending; 1 when he owes a
// due date in another currency than pesos.
void pwarning(Args& a) {
    if (a.size() < 3) return;
    int credits = 0;
    int foreign = 0;
    if (haveDb()) {
        const int deudor = int(arg(a, 0).toInt());
        auto& st = db().prepare(
            u("pwarning_credits"),
            u("SELECT count(*) FROM [DOCUME] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) AND "
              "([DocuStatus] >= 0) AND ([DocuPend] > 0) AND (([DocuTip] LIKE 'PA%') OR ([DocuTip] "
              "LIKE 'SE%') OR ([DocuTip] LIKE 'CC%') OR ([DocuTip] LIKE 'OC%') OR ([DocuTip] LIKE "
              "'NC%')) "));
        st.bind(0, Value(deudor));
        if (st.fetchFirst() == kRow) credits = int(st.integer(0));
        st.close();
        if (oldestOpenDueOutside(db(), deudor, 1, kNoEnd)) foreign = 1;
    }
    a[1] = Value(credits);
    a[2] = Value(foreign);
}

// wctasoc: customer, then the flags Negociable, Pautado, Retención, Ya
// Negociado and Retención en Curso ("S" or "N"). The customer's open due
// dates whose due type matches the criterion of some flag set, to the
// destination wmedio gives.
void wctasoc(Args& a) {
    if (a.size() < 6 || !haveDb()) return;
    static const char* const criteria[] = {"N", "P", "R", "X", "$"};
    QStringList patterns;
    for (int i = 0; i < 5; ++i)
        if (arg(a, size_t(i + 1)).str() == QLatin1String("S"))
            patterns << duePattern(QString::fromLatin1(criteria[i]));
    Value dest = Value(Text(3));
    call(u("wmedio"), {u("Cuenta del Cliente"), "N", dest});
    if (dest.str().isEmpty()) {
        services().error(u(kNoMedium));
        return;
    }
    const int deudor = int(arg(a, 0).toInt());
    std::vector<report::Row> rows;
    for (const OpenDue& d : openDueDates(db(), deudor, 0, kNoEnd)) {
        const bool wanted = std::any_of(patterns.begin(), patterns.end(),
                                        [&](const QString& p) { return dueMatches(d.dueType, p); });
        if (!wanted) continue;
        rows.push_back({Value(Text(7, d.tip)), Value(d.nro), Value(d.emi), Value(d.due),
                        Value(Text(5, d.symbol)), Value(Text(3, d.dueType)), Value(d.open())});
    }
    QString name;
    auto& st =
        db().prepare(u("wctasoc_deudor"), u("SELECT [Nom_deudor] FROM [DEUDOR] WITH (NOLOCK) WHERE "
                                            "([Nro_deudor] = ?) "));
    st.bind(0, Value(deudor));
    if (st.fetchFirst() == kRow) name = st.str(0);
    st.close();
    Report r(u("Cuenta del Cliente"));
    r.param(u("Cliente"), QStringLiteral("%1 %2").arg(deudor).arg(name))
        .rows(std::move(rows))
        .column(u("Tipo"), 7, QString(), 0)
        .column(u("Número"), 7, u("9999999"), 1)
        .column(u("Emisión"), 10, u("99/99/9999"), 2)
        .column(u("Vencimiento"), 11, u("99/99/9999"), 3)
        .column(u("Moneda"), 6, QString(), 4)
        .column(u("Tipo Vto."), 9, QString(), 5)
        .column(u("Pendiente"), 14, u("99,999,999.99"), 6)
        .sum();
    r.run(Output::fromCode(dest.str()));
}

// wcreditos: customer, 0. The customer's confirmed credits with something
// pending, to look at.
void registerCredits() {
    ListDef d("wcreditos", "WCreditos", u("Créditos del Cliente"), 263230);
    d.field("Cliente", num(), Mask(u("999,999")), u("Cliente")).readOnly();
    d.statement(u("SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], T2.[Simbolo_mo] AS "
                  "[DocuSimbMo], T1.[DocuPend] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN [MONEDA] "
                  "T2 WITH (NOLOCK) ON T2.[Cod_moneda] = T1.[DocuMoneda] WHERE (T1.[Nro_deudor] "
                  "= ?) AND (T1.[DocuStatus] >= 0) AND (T1.[DocuPend] > 0) AND ((T1.[DocuTip] "
                  "LIKE 'PA%') OR (T1.[DocuTip] LIKE 'SE%') OR (T1.[DocuTip] LIKE 'CC%') OR "
                  "(T1.[DocuTip] LIKE 'OC%') OR (T1.[DocuTip] LIKE 'NC%')) ORDER BY "
                  "T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro] "),
                {Param::field("Cliente")});
    d.column(u(" Tipo "), "DocuTip", txt(7), caps(7));
    d.column(u(" Número "), "DocuNro", num(), Mask(u("9999999")));
    d.column(u(" Fecha "), "DocuFchEmi", date(), Mask(u("99/99/9999")));
    d.column(u(" Moneda "), "DocuSimbMo", txt(5), chars(5));
    d.column(u(" Pendiente "), "DocuPend", num(2), Mask(u("999999999.99")));
    d.pattern(Pattern::None);
    d.hide({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.noEnter();
    d.on("START", [](ListScreen& s) {
        if (const Args* a = s.launcherArguments()) s["Cliente"] = Value(Num(arg(*a, 0).toInt()));
    });
    registerList(d);
}

// wcalcasg: the total to spread (back), the due-type pattern (back as it
// came). Cancelling hands back 0.
void registerAllocation() {
    DialogDef d("wcalcasg", "WCalcAsg", u("Calcular Asignación"), 263230);
    d.arguments({"Total", "Patron"});
    d.field("Total", num(2), Mask(u("999999999.99")), u("Importe a Asignar"))
        .tooltip(u("Importe cobrado que se reparte entre los vencimientos"));
    d.field("Patron", txt(3), chars(3), u("Tipo de Vencimiento")).readOnly();
    d.declareVar("Confirmado", num());
    d.on("START", [](DialogScreen& s) {
        s["Confirmado"] = Value(0);
        s.focusOn(u("Total"));
    });
    d.on("ENTER", [](DialogScreen& s) {
        s["Confirmado"] = Value(1);
        s.close();
    });
    d.leaveCheck = [](DialogScreen& s) {
        if (s.integer(u("Confirmado")) == 0) s["Total"] = Value(Num::fromRaw(0, 2));
        return true;
    };
    registerDialog(d);
}

// rkordenvuk: type, number. The collection order's receipt, what it paid,
// on the sales printer.
void rkordenvuk(Args& a) {
    if (a.size() < 2) return;
    call(u("rimpvpa"), {Value(Text(7, arg(a, 0).str())), Value(Num(arg(a, 1).toInt())), "PRN"});
}

}  // namespace

void registerPrograms() {
    addPrograms({{"PVCarga", pvcarga},
                 {"PGetSeri", pgetseri},
                 {"PCargar2", pcargar2},
                 {"PSitCli", psitcli},
                 {"PWarning", pwarning},
                 {"WCtaSoc", wctasoc},
                 {"RKOrdenVuk", rkordenvuk}});
    registerCredits();
    registerAllocation();
}

}  // namespace vuk::collections

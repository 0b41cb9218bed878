// What the renegotiation asks of its own programs: the dialog of a
// renegotiation by profile (wnegociar), the dialog that plans instalments
// (wnego2) and the planning of a note's due dates by a profile (pkplanif).

#include <map>

#include "collections/parts.h"
#include "collections/rules.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "values/mask.h"

namespace vuk::collections {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

const char* kMoney = "999999999.99";
const Num kZero = Num::fromRaw(0, 2);

// The profile's description, blank when there is no such profile.
bool profileName(Screen& s) {
    s[q("PlazDesc")] = Value(Text(30));
    const int code = int(s.integer(q("PlazCod")));
    if (code <= 0 || !Context::instance().hasDb()) return code <= 0;
    auto& st = db().prepare(q("wnegociar_profile"),
                            q("SELECT [PlazDesc] FROM [PERFIL] WITH (NOLOCK) WHERE ([PlazCod] = "
                              "?) "));
    st.bind(0, Value(code));
    const bool found = st.fetchFirst() == data::kRow;
    if (found) s[q("PlazDesc")] = Value(Text(30, st.str(0)));
    st.close();
    if (!found) s.error(q("No existe el Perfil de Vencimientos %1").arg(code));
    return found;
}

// wnegociar: "N", amount, currency, profile (0 in), cash amount. Cancelled,
// the profile goes back as 0.
void profileDialog() {
    DialogDef d("wnegociar", "WNegociar", q("Negociación por Perfil"), 0);
    d.arguments({"Modo", "ArgImporte", "Moneda", "ArgPerfil", "ArgContado"});
    d.declareVar("Modo", txt(1))
        .declareVar("ArgImporte", num(2))
        .declareVar("Moneda", num())
        .declareVar("ArgPerfil", num())
        .declareVar("ArgContado", num(2));
    d.field("Importe", num(2), Mask(q(kMoney)), q("Importe a Negociar"));
    d.field("PlazCod", num(), Mask(q("999")), q("Perfil"))
        .picker(q("wselplaz"))
        .check(profileName)
        .line(1);
    d.field("PlazDesc", txt(30), chars(30)).readOnly().upper().line(1);
    d.field("Contado", num(2), Mask(q(kMoney)), q("Contado")).line(2);
    d.on("START", [](DialogScreen& s) {
        s[q("Importe")] = Value(s[q("ArgImporte")].num());
        s[q("Contado")] = Value(s[q("ArgContado")].num());
        s[q("PlazCod")] = Value(Num(0));
        s[q("ArgPerfil")] = Value(Num(0));
        s.focusOn(q("Importe"));
    });
    d.on("ENTER", [](DialogScreen& s) {
        if (s.integer(q("PlazCod")) <= 0) {
            s.error(q("Debe Indicar un Perfil de Vencimientos"));
            s.focusOn(q("PlazCod"));
            return;
        }
        if (!profileName(s)) return s.focusOn(q("PlazCod"));
        if (s[q("Contado")].num().sign() < 0 || s[q("Importe")].num().sign() <= 0) {
            s.error(q("Verifique los Importes"));
            return s.focusOn(q("Importe"));
        }
        s[q("ArgImporte")] = Value(s[q("Importe")].num().rounded(2));
        s[q("ArgContado")] = Value(s[q("Contado")].num().rounded(2));
        s[q("ArgPerfil")] = s[q("PlazCod")];
        s.close();
    });
    registerDialog(d);
}

// wnego2: " ", amount, currency, profile (0 back), table, row count,
// customer. Cancelled, the amount goes back as 0.
void instalmentsDialog() {
    DialogDef d("wnego2", "WNego2", q("Negociación en Cuotas"), 0);
    d.arguments({"Modo", "ArgImporte", "Moneda", "ArgPerfil", "Tabla", "Filas", "Cliente"});
    d.declareVar("Modo", txt(1))
        .declareVar("ArgImporte", num(2))
        .declareVar("Moneda", num())
        .declareVar("ArgPerfil", num())
        .declareVar("Tabla", Value(Array()))
        .declareVar("Filas", num())
        .declareVar("Cliente", num());
    d.field("Importe", num(2), Mask(q(kMoney)), q("Importe a Negociar")).readOnly();
    d.field("Cuotas", num(), Mask(q("99")), q("Cantidad de Cuotas")).start(Value(Num(1)));
    d.field("Primera", date(), Mask(q("99/99/9999")), q("Primer Vencimiento"));
    d.field("Dias", num(), Mask(q("999")), q("Días entre Cuotas")).start(Value(Num(30)));
    d.field("Tasa", num(3), Mask(q("999.999")), q("Tasa Anual %"));
    d.on("START", [](DialogScreen& s) {
        s[q("Importe")] = Value(s[q("ArgImporte")].num());
        s[q("ArgImporte")] = Value(kZero);
        s[q("ArgPerfil")] = Value(Num(0));
        s[q("Primera")] = Value(Date(services().today()).addMonths(1));
        s.focusOn(q("Cuotas"));
    });
    d.on("ENTER", [](DialogScreen& s) {
        const Date today(services().today());
        const int count = int(s.integer(q("Cuotas")));
        const int every = int(s.integer(q("Dias")));
        const Date first = s[q("Primera")].date();
        if (count < 1) {
            s.error(q("La Cantidad de Cuotas debe ser mayor que 0"));
            return s.focusOn(q("Cuotas"));
        }
        if (first.isEmpty() || !(first > today)) {
            s.error(q("El Primer Vencimiento debe ser posterior a la fecha del puesto"));
            return s.focusOn(q("Primera"));
        }
        if (count > 1 && every < 1) {
            s.error(q("Los Días entre Cuotas deben ser mayores que 0"));
            return s.focusOn(q("Dias"));
        }
        if (s[q("Tasa")].num().sign() < 0) {
            s.error(q("La Tasa no puede ser negativa"));
            return s.focusOn(q("Tasa"));
        }
        const Num amount = s[q("Importe")].num().rounded(2);
        Array table;
        int i = 0;
        for (const Instalment& r :
             planInstalments(amount, count, today, first, every, s[q("Tasa")].num())) {
            ++i;
            table.set(i, 1, Value(r.due));
            table.set(i, 2, Value(r.amount));
            table.set(i, 3, Value(r.interest));
        }
        s[q("Tabla")] = Value(table);
        s[q("Filas")] = Value(Num(i));
        s[q("ArgImporte")] = Value(amount);
        s.close();
    });
    registerDialog(d);
}

Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

// pkplanif: type, number, amount, profile, due type, start date, " ", 0,
// cash amount, 0, customer. The note's due dates by the profile's
// instalments, as a confirmed sale plans them: days after the start and a
// share each, the last taking what the others leave, two on one day one
// due date; no instalments, one due date on the start for the whole. A
// cash amount within the amount is a first due date on the start.
void pkplanif(Args& a) {
    if (a.size() < 9 || !Context::instance().hasDb()) return;
    const Value tip = arg(a, 0), nro = arg(a, 1);
    const Num amount = arg(a, 2).num().rounded(2);
    const int profile = int(arg(a, 3).toInt());
    const Value dueType = Value(Text(3, arg(a, 4).text().padded()));
    const Date start = arg(a, 5).date();
    const Num cash = arg(a, 8).num().rounded(2);
    struct Part {
        int days;
        Num pct;
    };
    std::vector<Part> parts;
    auto& st = db().prepare(q("pkplanif_parts"),
                            q("SELECT [PVtoDias], [PVtoPorc] FROM [PLAZVT] WITH (NOLOCK) WHERE "
                              "([PlazCod] = ?) ORDER BY [PlazCod], [PVtoCuota] "));
    st.bind(0, Value(profile));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        parts.push_back({int(st.integer(0)), st.num(1, 2)});
    st.close();
    std::map<QDate, Num> byDate;
    Num rest = amount;
    if (cash.sign() > 0 && cash <= amount) {
        byDate[start.qdate()] = cash;
        rest -= cash;
    }
    if (parts.empty()) parts.push_back({0, Num::fromRaw(10000, 2)});
    if (rest.sign() > 0) {
        Num left = rest;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Num part =
                i + 1 == parts.size() ? left : Num::divide(rest * parts[i].pct, Num(100), 2);
            left -= part;
            const QDate d = start.qdate().addDays(parts[i].days);
            byDate[d] = (byDate.count(d) ? byDate[d] : kZero) + part;
        }
    }
    for (const auto& [day, part] : byDate) {
        if (part.isZero()) continue;
        call(q("pvencim"), {tip, nro, tip, nro, Value(Date(day)), Value(part.rounded(2)), profile,
                            dueType, Value(Date())});
    }
}

}  // namespace

void registerNegotiation() {
    profileDialog();
    instalmentsDialog();
    Registry::instance().add(q("pkplanif"), pkplanif, q("PKPlanif"));
}

}  // namespace vuk::collections

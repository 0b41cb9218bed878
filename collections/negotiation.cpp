// What the renegotiation asks of its own programs: the dialog of a
// renegotiation by profile (wnegociar), the dialog that plans instalments
// (wnego2) and the planning of a note's due dates by a profile (pkplanif).

#include <map>

#include "collections/parts.h"
#include "collections/rules.h"
#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::collections {

using namespace vuk::ui;

namespace {

const char* kMoney = "999999999.99";
const Num kZero = Num::fromRaw(0, 2);

// The profile's description, blank when there is no such profile.
bool profileName(Screen& s) {
    s[u("PlazDesc")] = Value(Text(30));
    const int code = int(s.integer(u("PlazCod")));
    if (code <= 0 || !Context::instance().hasDb()) return code <= 0;
    auto& st = db().prepare(u("wnegociar_profile"),
                            u("SELECT [PlazDesc] FROM [PERFIL] WITH (NOLOCK) WHERE ([PlazCod] = "
                              "?) "));
    st.bind(0, Value(code));
    const bool found = st.fetchFirst() == data::kRow;
    if (found) s[u("PlazDesc")] = Value(Text(30, st.str(0)));
    st.close();
    if (!found) s.error(u("No existe el Perfil de Vencimientos %1").arg(code));
    return found;
}

// wnegociar: "N", amount, currency, profile (0 in), cash amount. Cancelled,
// the profile goes back as 0.
void profileDialog() {
    DialogDef d("wnegociar", "WNegociar", u("Negociación por Perfil"), 0);
    d.arguments({"Modo", "ArgImporte", "Moneda", "ArgPerfil", "ArgContado"});
    d.declareVar("Modo", txt(1))
        .declareVar("ArgImporte", num(2))
        .declareVar("Moneda", num())
        .declareVar("ArgPerfil", num())
        .declareVar("ArgContado", num(2));
    d.field("Importe", num(2), Mask(u(kMoney)), u("Importe a Negociar"));
    d.field("PlazCod", num(), Mask(u("999")), u("Perfil"))
        .picker(u("wselplaz"))
        .check(profileName)
        .line(1);
    d.field("PlazDesc", txt(30), chars(30)).readOnly().upper().line(1);
    d.field("Contado", num(2), Mask(u(kMoney)), u("Contado")).line(2);
    d.on("START", [](DialogScreen& s) {
        s[u("Importe")] = Value(s[u("ArgImporte")].num());
        s[u("Contado")] = Value(s[u("ArgContado")].num());
        s[u("PlazCod")] = Value(Num(0));
        s[u("ArgPerfil")] = Value(Num(0));
        s.focusOn(u("Importe"));
    });
    d.on("ENTER", [](DialogScreen& s) {
        if (s.integer(u("PlazCod")) <= 0) {
            s.error(u("Debe Indicar un Perfil de Vencimientos"));
            s.focusOn(u("PlazCod"));
            return;
        }
        if (!profileName(s)) return s.focusOn(u("PlazCod"));
        if (s[u("Contado")].num().sign() < 0 || s[u("Importe")].num().sign() <= 0) {
            s.error(u("Verifique los Importes"));
            return s.focusOn(u("Importe"));
        }
        s[u("ArgImporte")] = Value(s[u("Importe")].num().rounded(2));
        s[u("ArgContado")] = Value(s[u("Contado")].num().rounded(2));
        s[u("ArgPerfil")] = s[u("PlazCod")];
        s.close();
    });
    registerDialog(d);
}

// wnego2: " ", amount, currency, profile (0 back), table, row count,
// customer. Cancelled, the amount goes back as 0.
void instalmentsDialog() {
    DialogDef d("wnego2", "WNego2", u("Negociación en Cuotas"), 0);
    d.arguments({"Modo", "ArgImporte", "Moneda", "ArgPerfil", "Tabla", "Filas", "Cliente"});
    d.declareVar("Modo", txt(1))
        .declareVar("ArgImporte", num(2))
        .declareVar("Moneda", num())
        .declareVar("ArgPerfil", num())
        .declareVar("Tabla", Value(Array()))
        .declareVar("Filas", num())
        .declareVar("Cliente", num());
    d.field("Importe", num(2), Mask(u(kMoney)), u("Importe a Negociar")).readOnly();
    d.field("Cuotas", num(), Mask(u("99")), u("Cantidad de Cuotas")).start(Value(Num(1)));
    d.field("Primera", date(), Mask(u("99/99/9999")), u("Primer Vencimiento"));
    d.field("Dias", num(), Mask(u("999")), u("Días entre Cuotas")).start(Value(Num(30)));
    d.field("Tasa", num(3), Mask(u("999.999")), u("Tasa Anual %"));
    d.on("START", [](DialogScreen& s) {
        s[u("Importe")] = Value(s[u("ArgImporte")].num());
        s[u("ArgImporte")] = Value(kZero);
        s[u("ArgPerfil")] = Value(Num(0));
        s[u("Primera")] = Value(Date(services().today()).addMonths(1));
        s.focusOn(u("Cuotas"));
    });
    d.on("ENTER", [](DialogScreen& s) {
        const Date today(services().today());
        const int count = int(s.integer(u("Cuotas")));
        const int every = int(s.integer(u("Dias")));
        const Date first = s[u("Primera")].date();
        if (count < 1) {
            s.error(u("La Cantidad de Cuotas debe ser mayor que 0"));
            return s.focusOn(u("Cuotas"));
        }
        if (first.isEmpty() || !(first > today)) {
            s.error(u("El Primer Vencimiento debe ser posterior a la fecha del puesto"));
            return s.focusOn(u("Primera"));
        }
        if (count > 1 && every < 1) {
            s.error(u("Los Días entre Cuotas deben ser mayores que 0"));
            return s.focusOn(u("Dias"));
        }
        if (s[u("Tasa")].num().sign() < 0) {
            s.error(u("La Tasa no puede ser negativa"));
            return s.focusOn(u("Tasa"));
        }
        const Num amount = s[u("Importe")].num().rounded(2);
        Array table;
        int i = 0;
        for (const Instalment& r :
             planInstalments(amount, count, today, first, every, s[u("Tasa")].num())) {
            ++i;
            table.set(i, 1, Value(r.due));
            table.set(i, 2, Value(r.amount));
            table.set(i, 3, Value(r.interest));
        }
        s[u("Tabla")] = Value(table);
        s[u("Filas")] = Value(Num(i));
        s[u("ArgImporte")] = Value(amount);
        s.close();
    });
    registerDialog(d);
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
    auto& st = db().prepare(u("pkplanif_parts"),
                            u("SELECT [PVtoDias], [PVtoPorc] FROM [PLAZVT] WITH (NOLOCK) WHERE "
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
        call(u("pvencim"), {tip, nro, tip, nro, Value(Date(day)), Value(part.rounded(2)), profile,
                            dueType, Value(Date())});
    }
}

}  // namespace

void registerNegotiation() {
    profileDialog();
    instalmentsDialog();
    Registry::instance().add(u("pkplanif"), pkplanif, u("PKPlanif"));
}

}  // namespace vuk::collections

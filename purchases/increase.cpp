// The price increase of wctrbprc: the dialog that asks for it (wcincrem),
// its application to the sales list 1 from a supplier's list (pcincrem, a
// margin over cost) or from list 1 itself (pcincre2, a change of the sales
// price), and the clearing of a list's superseded prices (pmanpre).

#include <optional>

#include "data/database.h"
#include "data/keyread.h"
#include "documents/lookups.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

constexpr int kSalesList = 1;

void increaseDialog() {
    DialogDef d(u("wcincrem"), u("WCIncrem"), u("Incremento de Precios"), 263192);
    d.arguments({u("Fecha"), u("Coef"), u("Modo")});
    d.field(u("Fecha"), date(), Mask(u("99/99/9999")), u("Fecha"))
        .tooltip(u("Fecha desde la que rigen los nuevos precios"));
    // The sign is the field's, not the mask's: a mask led by "-" is a text
    // mask, which takes no typed number at all.
    d.field(u("Coef"), num(4), Mask(u("999.9999")), u("Porcentaje"))
        .negative()
        .tooltip(u("Porcentaje de incremento; negativo rebaja"));
    d.field(u("Modo"), txt(1), Mask(), u("Sobre"))
        .choices({{u("C"), u("Costo de la lista")}, {u("V"), u("Precio de venta")}});
    d.declareVar(u("Hecho"), Value(false));
    d.on("START", [](DialogScreen& s) {
        if (s[u("Fecha")].date().isEmpty()) s[u("Fecha")] = Value(Date(services().today()));
        if (s.str(u("Modo")) != QLatin1String("V")) s[u("Modo")] = Value(Text(1, u("C")));
        for (Field& f : s.fields()) f.old = f.value;
        s[u("Hecho")] = Value(false);
    });
    d.on("ENTER", [](DialogScreen& s) {
        s[u("Hecho")] = Value(true);
        s.close();
    });
    // Closed any other way, nothing is to be applied.
    d.leaveCheck = [](DialogScreen& s) {
        if (!s[u("Hecho")].toBool()) s[u("Coef")] = Value(Num::fromRaw(0, 4));
        return true;
    };
    registerDialog(d);
}

int listCurrency(data::Database& d, int list) {
    auto& st =
        d.prepare(u("pcincrem_moneda"),
                  u("SELECT [Cod_moneda] FROM [LISTA] WITH (NOLOCK) WHERE ([Cod_lista] = ?) "));
    st.bindAll({Value(list)});
    int currency = 0;
    if (st.fetchFirst() == data::kRow) currency = int(st.integer(0));
    st.close();
    return currency;
}

// Pesos are worth one; another currency its rate of the day, 0 when none.
Num pesosPerUnit(data::Database& d, int currency, const Date& day) {
    if (currency == 1 || currency <= 0) return Num(1);
    return documents::rateOn(d, currency, day);
}

struct Increase {
    int list = 0;
    Date day;
    Num percentage;
    bool fromCost = true;  // "C": the list's cost; "V": list 1's own price
};

// The price in force of a product in a list on a day, through the
// catalogue's rule.
bool priceOf(int list, const Value& product, const Date& day, Num* price) {
    Value p = Value(Num::fromRaw(0, 4)), vat = Value(0), found = Value(0);
    call(u("pgetprecio"), {list, product, Value(day), p, vat, found});
    *price = p.num();
    return found.toInt() != 0;
}

void apply(const Increase& in) {
    if (!Context::instance().hasDb()) return;
    if (in.day.isEmpty()) {
        services().error(u("Debe indicar la fecha del incremento"));
        return;
    }
    data::Database& d = db();
    // A cost in another currency than list 1's is converted at the day's rate.
    Num factorNum = Num(1), factorDen = Num(1);
    if (in.fromCost) {
        const int from = listCurrency(d, in.list), to = listCurrency(d, kSalesList);
        if (from != to && from > 0 && to > 0) {
            factorNum = pesosPerUnit(d, from, in.day);
            factorDen = pesosPerUnit(d, to, in.day);
            const int missing = factorNum.sign() == 0 ? from : factorDen.sign() == 0 ? to : 0;
            if (missing != 0) {
                services().error(u("No hay cotización de la moneda %1 al %2: no se modificó ningún "
                                   "precio")
                                     .arg(missing)
                                     .arg(in.day.qdate().toString(u("dd/MM/yyyy"))));
                return;
            }
        }
    }
    // The products of the list that list 1 also holds.
    auto& products = d.prepare(
        u("pcincrem_productos"),
        u("SELECT T1.[Cod_prod] FROM [PRODPR] T1 WITH (NOLOCK) INNER JOIN [PRODPR] T2 WITH "
          "(NOLOCK) ON T2.[Cod_lista] = 1 AND T2.[Cod_prod] = T1.[Cod_prod] WHERE "
          "(T1.[Cod_lista] = ?) ORDER BY T1.[Cod_prod] "));
    products.bindAll({Value(in.list)});
    data::RowsPage codes;
    const bool readOk =
        data::readPage(products, products.fetchFirst(), &codes, SIZE_MAX) != data::kFailed;
    const QString readError = products.lastError();
    products.close();
    if (!readOk) {
        services().error(readError);
        return;
    }
    const Num factor = Num(1) + Num::divide(in.percentage, Num(100), 6);
    auto& update = d.prepare(u("pcincrem_update"),
                             u("UPDATE [FECHAP] SET [Precio_lis] = ? WHERE ([Cod_lista] = 1) AND "
                               "([Cod_prod] = ?) AND ([Fecha_prec] = ?) "));
    auto& insert = d.prepare(u("pcincrem_insert"),
                             u("INSERT INTO [FECHAP] ([Cod_lista], [Cod_prod], [Fecha_prec], "
                               "[Precio_lis]) VALUES (1, ?, ?, ?)"));
    data::Transaction tx(d);
    // Every product's price is read before any is written, the products
    // served as one page: their prices come in a statement for hundreds.
    std::vector<std::optional<Num>> bases(codes.rows.size());
    {
        const data::ServingPage serving(d, codes);
        for (; codes.current < codes.rows.size(); ++codes.current) {
            Num base;
            if (priceOf(in.fromCost ? in.list : kSalesList, codes.rows[codes.current].front(),
                        in.day, &base))
                bases[codes.current] = base;
        }
    }
    int written = 0, skipped = 0;
    for (size_t k = 0; k < bases.size(); ++k) {
        const Value& code = codes.rows[k].front();
        if (!bases[k]) {
            ++skipped;
            continue;
        }
        Num base = *bases[k];
        if (in.fromCost && !(factorNum == factorDen))
            base = Num::divide(base * factorNum, factorDen, 6);
        const Num price = Num::multiply(base, factor, 4);
        const Value day = Value(in.day);
        update.bindAll({Value(price), code, day});
        bool ok = update.execute() != data::kFailed;
        if (ok && update.rowsAffected() == 0) {
            insert.bindAll({code, day, Value(price)});
            ok = insert.execute() == data::kRow;
        }
        if (!ok) {
            const QString why =
                update.lastError().isEmpty() ? insert.lastError() : update.lastError();
            services().error(u("No se pudo grabar el precio del producto %1: %2. No se modificó "
                               "ningún precio")
                                 .arg(code.str(), why));
            return;  // the transaction rolls back
        }
        ++written;
    }
    if (!tx.commit()) {
        services().error(
            u("No se pudo grabar: %1. No se modificó ningún precio").arg(d.lastError()));
        return;
    }
    services().status(
        u("Precios grabados: %1; productos sin precio: %2").arg(written).arg(skipped));
}

Increase increaseOf(const Args& a, bool fromCost) {
    Increase in;
    in.list = a.size() > 0 ? int(a[0].toInt()) : 0;
    in.day = a.size() > 1 ? a[1].date() : Date();
    in.percentage = a.size() > 2 ? a[2].num() : Num();
    in.fromCost = fromCost;
    return in;
}

// pcincrem: list, date, percentage: list 1's price on the date becomes the
// cost in force in the list raised by the percentage.
void increaseFromCost(Args& a) {
    apply(increaseOf(a, true));
}

// pcincre2: list, date, percentage: list 1's price in force on the date,
// for the list's products, raised or lowered by the percentage.
void increaseSales(Args& a) {
    const Increase in = increaseOf(a, false);
    if (in.percentage <= Num(-100)) {
        services().error(u("El Porcentaje tiene que ser mayor que -100"));
        return;
    }
    apply(in);
}

// pmanpre: list: after a question, every price of the list older than the
// one in force today for its product.
void clearSuperseded(Args& a) {
    if (a.empty() || !Context::instance().hasDb()) return;
    const int list = int(a[0].toInt());
    if (services().messageBox(
            u("¿Elimina los precios anteriores a los vigentes de la lista %1?").arg(list),
            u("VUK Compras"), kMsgYesNo) != kAnswerYes)
        return;
    data::Database& d = db();
    const Date today(services().today());
    auto& inForce =
        d.prepare(u("pmanpre_vigentes"),
                  u("SELECT [Cod_prod], MAX([Fecha_prec]) FROM [FECHAP] WITH (NOLOCK) WHERE "
                    "([Cod_lista] = ?) "
                    "AND ([Fecha_prec] <= ?) GROUP BY [Cod_prod] ORDER BY [Cod_prod] "));
    inForce.bindAll({Value(list), Value(today)});
    std::vector<std::pair<Value, Date>> rows;
    for (int st = inForce.fetchFirst(); st == data::kRow; st = inForce.fetchNext())
        rows.emplace_back(Value(inForce.num(0, 0)), inForce.date(1));
    inForce.close();
    auto& del = d.prepare(u("pmanpre_delete"),
                          u("DELETE FROM [FECHAP] WHERE ([Cod_lista] = ?) AND ([Cod_prod] = ?) AND "
                            "([Fecha_prec] < ?) "));
    data::Transaction tx(d);
    int removed = 0;
    for (const auto& [code, day] : rows) {
        del.bindAll({Value(list), code, Value(day)});
        if (del.execute() == data::kFailed) {
            services().error(
                u("No se pudo eliminar: %1. No se eliminó ningún precio").arg(del.lastError()));
            return;
        }
        removed += del.rowsAffected();
    }
    if (!tx.commit()) {
        services().error(
            u("No se pudo eliminar: %1. No se eliminó ningún precio").arg(d.lastError()));
        return;
    }
    services().status(u("Precios anteriores eliminados: %1").arg(removed));
}

}  // namespace

void registerIncrease() {
    increaseDialog();
    addPrograms({{"PCIncrem", increaseFromCost},
                 {"PCIncre2", increaseSales},
                 {"PManPre", clearSuperseded}});
}

}  // namespace vuk::purchases

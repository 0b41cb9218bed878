#include "documents/explorer.h"

#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::documents {

using namespace ui;

void explorerColumns(ListDef& d, const ExplorerNames& n) {
    d.column(u(" Clase "), "Clase", txt(20), chars(20));
    d.column(u(" Tipo "), "RelTip", txt(7), chars(7));
    d.column(u(" Número "), "RelNro", num(), Mask(u("9999999")));
    d.column(u(" Fecha "), "RelFch", date(), Mask(u("99/99/9999")));
    d.column(u(" Producto "), "Cod_prod", num(), Mask(u("999999999999999")));
    d.column(u(" Cantidad "), n.qty, num(4), Mask(u("999999999.9999")));
    d.column(u(" Precio "), n.price, num(5), Mask(u(n.priceMask)));
    d.column(u(" Importe "), "Importe", num(2), Mask(u("-999999999.99")));
}

void ExplorerRows::put(const QString& clase, const QString& tip, int nro, const Date& day,
                       const Num& amount) {
    s_["Cod_prod"] = Value(Num(0));
    s_[u(n_.qty)] = Value(Num::fromRaw(0, 4));
    s_[u(n_.price)] = Value(Num::fromRaw(0, 5));
    s_["Clase"] = Value(Text(20, clase));
    s_["RelTip"] = Value(Text(7, tip));
    s_["RelNro"] = Value(Num(nro));
    s_["RelFch"] = Value(day);
    s_["Importe"] = Value(amount.rounded(2));
}

int ExplorerRows::document(const QString& tip, int nro, const Date& emi, const Num& total) {
    put(u("Comprobante"), tip, nro, emi, total);
    return s_.append();
}

int ExplorerRows::line(const QString& clase, const Num& prod, const Num& qty, const Num& price,
                       const Num& amount) {
    put(clase, QString(), 0, Date(), amount);
    s_["Cod_prod"] = Value(prod);
    s_[u(n_.qty)] = Value(qty);
    s_[u(n_.price)] = Value(price);
    return s_.append();
}

int ExplorerRows::relation(const Relation& r) {
    put(kindText(r.kind), r.tip, r.nro, r.emi, r.applied.isZero() ? r.total : r.applied);
    return s_.append();
}

int ExplorerRows::all(const QString& tip, int nro, const Date& emi, const Num& total,
                      const std::vector<Line>& lines, const std::vector<Relation>& related) {
    if (document(tip, nro, emi, total) == 2) return 2;
    for (const Line& l : lines)
        if (line(l.clase, l.prod, l.qty, l.price, l.amount) == 2) return 2;
    for (const Relation& r : related)
        if (relation(r) == 2) return 2;
    return 1;
}

}  // namespace vuk::documents

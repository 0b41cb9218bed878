#include "documents/explorer.h"

#include "framework/frames/field.h"
#include "framework/frames/list.h"

namespace vuk::documents {

using namespace ui;

namespace {
QString q(const char* s) {
    return QString::fromUtf8(s);
}
}  // namespace

void explorerColumns(ListDef& d, const ExplorerNames& n) {
    d.column(q(" Clase "), "Clase", txt(20), chars(20));
    d.column(q(" Tipo "), "RelTip", txt(7), chars(7));
    d.column(q(" Número "), "RelNro", num(), Mask(q("9999999")));
    d.column(q(" Fecha "), "RelFch", date(), Mask(q("99/99/9999")));
    d.column(q(" Producto "), "Cod_prod", num(), Mask(q("999999999999999")));
    d.column(q(" Cantidad "), n.qty, num(4), Mask(q("999999999.9999")));
    d.column(q(" Precio "), n.price, num(5), Mask(q(n.priceMask)));
    d.column(q(" Importe "), "Importe", num(2), Mask(q("-999999999.99")));
}

void ExplorerRows::put(const QString& clase, const QString& tip, int nro, const Date& day,
                       const Num& amount) {
    s_["Cod_prod"] = Value(Num(0));
    s_[q(n_.qty)] = Value(Num::fromRaw(0, 4));
    s_[q(n_.price)] = Value(Num::fromRaw(0, 5));
    s_["Clase"] = Value(Text(20, clase));
    s_["RelTip"] = Value(Text(7, tip));
    s_["RelNro"] = Value(Num(nro));
    s_["RelFch"] = Value(day);
    s_["Importe"] = Value(amount.rounded(2));
}

int ExplorerRows::document(const QString& tip, int nro, const Date& emi, const Num& total) {
    put(q("Comprobante"), tip, nro, emi, total);
    return s_.append();
}

int ExplorerRows::line(const QString& clase, const Num& prod, const Num& qty, const Num& price,
                       const Num& amount) {
    put(clase, QString(), 0, Date(), amount);
    s_["Cod_prod"] = Value(prod);
    s_[q(n_.qty)] = Value(qty);
    s_[q(n_.price)] = Value(price);
    return s_.append();
}

int ExplorerRows::relation(const Relation& r) {
    put(kindText(r.kind), r.tip, r.nro, r.emi, r.applied.isZero() ? r.total : r.applied);
    return s_.append();
}

}  // namespace vuk::documents

// The reports over the period's document lines: rvxpxcxu (by product, then
// customer), pvxpxcui (by customer, then product), pvtsxhyc (by the
// customer's qualification) and pvtiuxdi (by day, family and sub-family).
// Each is one declaration for every destination.

#include <tuple>

#include "framework/core/registry.h"
#include "reports/products/parts.h"

namespace vuk::reports::products {

namespace {

using report::Row;

const QString kQty = QStringLiteral("99,999,999.99");
const QString kAmount = QStringLiteral("999,999,999.99");

bool yes(const Value& v) {
    return v.str().trimmed() == QLatin1String("S");
}

QString productLabel(const Row& v, int code, int name) {
    return QStringLiteral("Producto %1 %2").arg(v[size_t(code)].str(), v[size_t(name)].str());
}

int intArg(Args& a, int i) {
    return int(arg(a, i).toInt());
}

// The two arguments from `at` on, a range's ends.
std::pair<int, int> rangeArg(Args& a, int at) {
    return {intArg(a, at), intArg(a, at + 1)};
}

// Every report's first two arguments: the period.
LineQuery periodQuery(Args& a) {
    LineQuery q;
    q.from = arg(a, 0).date();
    q.to = arg(a, 1).date();
    return q;
}

void familyParams(Report& r, const LineQuery& q) {
    r.param(u("Familias"), sales::rangeText(q.famFrom, q.famTo));
    r.param(u("SubFamilias"), sales::rangeText(q.sfamFrom, q.sfamTo));
}

// The document's date, type and number from column `at` on.
void documentColumns(Report& r, int at) {
    r.column(u("Fecha"), 10, u("99/99/9999"), at);
    r.column(u("Tipo"), 7, QString(), at + 1);
    r.column(u("Número"), 7, u("9999999"), at + 2);
}

// The quantity and the net at `at` and the next, both summed.
void quantityAndNet(Report& r, int at, const QString& quantity = u("Cantidad")) {
    r.column(quantity, 15, kQty, at).sum();
    r.column(u("Neto"), 16, kAmount, at + 1).sum();
}

// rvxpxcxu: from, to, families, customers, sub-families, detail, then the
// destination alone ("XLS" asks the export file dialog here, "MSE" goes to
// Excel). Per currency, by product, then customer.
void rvxpxcxu(Args& a) {
    LineQuery q = periodQuery(a);
    std::tie(q.famFrom, q.famTo) = rangeArg(a, 2);
    std::tie(q.cliFrom, q.cliTo) = rangeArg(a, 4);
    std::tie(q.sfamFrom, q.sfamTo) = rangeArg(a, 6);
    const bool detail = yes(arg(a, 8));
    q.order =
        u("L.[Cod_prod], D.[Nro_deudor], D.[DocuFchEmi], D.[DocuTip], D.[DocuNro], "
          "L.[DocuNroLin]");
    Stream s = lineStream(u("rvxpxcxu"), q);
    // 0 currency, 1 product, 2 description, 3 customer, 4 name, then
    // date, type, number under detail, then quantity and net.
    s.make = [detail](data::Statement& st, Row& r) {
        r = {Value(int(st.integer(kMoneda))), Value(st.num(kProd, 0)), Value(st.str(kDesProd)),
             Value(int(st.integer(kDeudor))), Value(st.str(kNombre))};
        if (detail)
            r.insert(r.end(),
                     {Value(st.date(kFecha)), Value(st.str(kTip)), Value(int(st.integer(kNro)))});
        r.insert(r.end(), {Value(signedQuantity(st)), Value(signedNet(st))});
    };
    const size_t k = detail ? 8 : 5;
    if (!detail) {
        s.key = {0, 1, 3};
        s.summed = {k, k + 1};
    }
    Report r(u("Ventas por Productos/Clientes"));
    r.param(u("Período"), sales::periodText(q.from, q.to));
    familyParams(r, q);
    r.param(u("Clientes"), sales::rangeText(q.cliFrom, q.cliTo));
    streamInto(r, std::move(s));
    r.column(u("Moneda"), 4, QString(), 0).hidden();
    r.column(u("Producto"), 15, QString(), 1).hidden();
    r.column(u("Descripción"), 40, QString(), 2).hidden();
    r.column(u("Cliente"), 7, u("999,999"), 3);
    r.column(u("Nombre"), 30, QString(), 4);
    if (detail) documentColumns(r, 5);
    quantityAndNet(r, int(k));
    sales::groupByCurrency(r, 0);
    r.group(
        {0, 1}, [](const Row& v) { return productLabel(v, 1, 2); },
        [](const Row& v) { return u("Total Producto ") + v[1].str(); });
    r.run(outputFromArgs(a, TailForm::Dest));
}

// pvxpxcui: from, to, families, customers, currency, sub-families,
// departments, detail, then file, format, destination. By customer, then
// product; the customer's department by the rule for 0.
void pvxpxcui(Args& a) {
    LineQuery q = periodQuery(a);
    std::tie(q.famFrom, q.famTo) = rangeArg(a, 2);
    std::tie(q.cliFrom, q.cliTo) = rangeArg(a, 4);
    q.moneda = intArg(a, 6);
    std::tie(q.sfamFrom, q.sfamTo) = rangeArg(a, 7);
    q.departments = rangeArg(a, 9);
    const bool detail = yes(arg(a, 11));
    q.order =
        u("D.[Nro_deudor], L.[Cod_prod], D.[DocuFchEmi], D.[DocuTip], D.[DocuNro], "
          "L.[DocuNroLin]");
    Stream s = lineStream(u("pvxpxcui"), q);
    // 0 currency, 1 customer, 2 name, 3 product, 4 description, then date,
    // type, number, quantity, price, net under detail; quantity, net else.
    s.make = [detail](data::Statement& st, Row& r) {
        r = {Value(int(st.integer(kMoneda))), Value(int(st.integer(kDeudor))),
             Value(st.str(kNombre)), Value(st.num(kProd, 0)), Value(st.str(kDesProd))};
        if (detail)
            r.insert(r.end(),
                     {Value(st.date(kFecha)), Value(st.str(kTip)), Value(int(st.integer(kNro))),
                      Value(signedQuantity(st)), Value(st.num(kPrecio, 5)), Value(signedNet(st))});
        else
            r.insert(r.end(), {Value(signedQuantity(st)), Value(signedNet(st))});
    };
    if (!detail) {
        s.key = {0, 1, 3};
        s.summed = {5, 6};
    }
    Report r(u("Ventas por Cliente y Producto"));
    r.param(u("Período"), sales::periodText(q.from, q.to));
    r.param(u("Clientes"), sales::rangeText(q.cliFrom, q.cliTo));
    familyParams(r, q);
    r.param(u("Departamentos"), sales::rangeText(q.departments->first, q.departments->second));
    streamInto(r, std::move(s));
    r.column(u("Moneda"), 4, QString(), 0).hidden();
    r.column(u("Cliente"), 7, u("999,999"), 1).hidden();
    r.column(u("Nombre"), 30, QString(), 2).hidden();
    if (detail) {
        r.column(u("Producto"), 15, QString(), 3).hidden();
        r.column(u("Descripción"), 40, QString(), 4).hidden();
        documentColumns(r, 5);
        r.column(u("Cantidad"), 15, kQty, 8).sum();
        r.column(u("Precio"), 15, u("999,999,999.99"), 9);
        r.column(u("Neto"), 16, kAmount, 10).sum();
    } else {
        r.column(u("Producto"), 15, QString(), 3);
        r.column(u("Descripción"), 40, QString(), 4);
        quantityAndNet(r, 5);
    }
    currencyParam(r, q.moneda);
    r.group(
        {0, 1}, [](const Row& v) { return customerLabel(v, 1, 2); },
        [](const Row& v) { return u("Total Cliente ") + QString::number(v[1].toInt()); });
    if (detail)
        r.group(
            {0, 1, 3}, [](const Row& v) { return productLabel(v, 3, 4); },
            [](const Row& v) { return u("Total Producto ") + v[3].str(); });
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// pvtsxhyc: from, to, qualifications, customers, branches, families,
// sub-families, products, currency, detail by customer, then file, format,
// destination. By the customer's qualification (the rule for 0).
void pvtsxhyc(Args& a) {
    LineQuery q = periodQuery(a);
    q.qualifications = rangeArg(a, 2);
    std::tie(q.cliFrom, q.cliTo) = rangeArg(a, 4);
    q.branches = rangeArg(a, 6);
    std::tie(q.famFrom, q.famTo) = rangeArg(a, 8);
    std::tie(q.sfamFrom, q.sfamTo) = rangeArg(a, 10);
    q.products = {arg(a, 12).num(), arg(a, 13).num()};
    q.moneda = intArg(a, 14);
    const bool detail = yes(arg(a, 15));
    q.names = true;
    q.order = u("ISNULL(C.[HabiCod], 0), D.[Nro_deudor]");
    Stream s = lineStream(u("pvtsxhyc"), q);
    // 0 currency, 1 qualification, 2 its description, [3 customer, 4 name,]
    // then quantity and net.
    s.make = [detail](data::Statement& st, Row& r) {
        r = {Value(int(st.integer(kMoneda))), Value(int(st.integer(kHabi))),
             Value(st.str(kDesHabi))};
        if (detail) r.insert(r.end(), {Value(int(st.integer(kDeudor))), Value(st.str(kNombre))});
        r.insert(r.end(), {Value(signedQuantity(st)), Value(signedNet(st))});
    };
    const size_t k = detail ? 5 : 3;
    s.key = detail ? std::vector<size_t>{0, 1, 3} : std::vector<size_t>{0, 1};
    s.summed = {k, k + 1};
    Report r(u("Ventas Habilitación/Cliente"));
    r.param(u("Período"), sales::periodText(q.from, q.to));
    r.param(u("Habilitaciones"),
            sales::rangeText(q.qualifications->first, q.qualifications->second));
    r.param(u("Clientes"), sales::rangeText(q.cliFrom, q.cliTo));
    r.param(u("Sucursales"), sales::rangeText(q.branches->first, q.branches->second));
    familyParams(r, q);
    r.param(u("Productos"), QStringLiteral("%1 a %2").arg(q.products->first.toString(),
                                                          q.products->second.toString()));
    streamInto(r, std::move(s));
    r.column(u("Moneda"), 4, QString(), 0).hidden();
    // Under detail the qualification heads its customers.
    r.column(u("Habilitación"), 5, u("999"), 1);
    if (detail) r.hidden();
    r.column(u("Descripción"), 40, QString(), 2);
    if (detail) r.hidden();
    if (detail) {
        r.column(u("Cliente"), 7, u("999,999"), 3);
        r.column(u("Nombre"), 30, QString(), 4);
    }
    quantityAndNet(r, int(k));
    currencyParam(r, q.moneda);
    if (detail)
        r.group(
            {0, 1},
            [](const Row& v) {
                return QStringLiteral("Habilitación %1 %2").arg(v[1].toInt()).arg(v[2].str());
            },
            [](const Row& v) { return u("Total Habilitación ") + QString::number(v[1].toInt()); });
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// pvtiuxdi: from, to, families, sub-families, currency, then file, format,
// destination. By day, a row per family and sub-family: units and net.
void pvtiuxdi(Args& a) {
    LineQuery q = periodQuery(a);
    std::tie(q.famFrom, q.famTo) = rangeArg(a, 2);
    std::tie(q.sfamFrom, q.sfamTo) = rangeArg(a, 4);
    q.moneda = intArg(a, 6);
    q.names = true;
    q.order = u("D.[DocuFchEmi], ISNULL(P.[Cod_famili], 0), ISNULL(P.[SFamCod], 0)");
    Stream s = lineStream(u("pvtiuxdi"), q);
    // 0 currency, 1 day, 2 family, 3 its description, 4 sub-family, 5 its
    // description, 6 units, 7 net.
    s.make = [](data::Statement& st, Row& r) {
        r = {Value(int(st.integer(kMoneda))), Value(st.date(kFecha)),
             Value(int(st.integer(kFam))),    Value(st.str(kDesFam)),
             Value(int(st.integer(kSFam))),   Value(st.str(kDesSFam)),
             Value(signedQuantity(st)),       Value(signedNet(st))};
    };
    s.key = {0, 1, 2, 4};
    s.summed = {6, 7};
    Report r(u("Venta Diaria Importes/Unidades"));
    r.param(u("Período"), sales::periodText(q.from, q.to));
    familyParams(r, q);
    streamInto(r, std::move(s));
    r.column(u("Moneda"), 4, QString(), 0).hidden();
    r.column(u("Día"), 10, u("99/99/9999"), 1).hidden();
    r.column(u("Fam."), 4, u("999"), 2);
    r.column(u("Familia"), 30, QString(), 3);
    r.column(u("SubF."), 5, u("999"), 4);
    r.column(u("SubFamilia"), 30, QString(), 5);
    quantityAndNet(r, 6, u("Unidades"));
    currencyParam(r, q.moneda);
    r.group(
        {0, 1}, [](const Row& v) { return u("Día ") + formatDate(v[1].date()); },
        [](const Row& v) { return u("Total Día ") + formatDate(v[1].date()); });
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

void registerLineReports() {
    auto& reg = Registry::instance();
    reg.add("rvxpxcxu", rvxpxcxu);
    reg.add("pvxpxcui", pvxpxcui);
    reg.add("pvtsxhyc", pvtsxhyc);
    reg.add("pvtiuxdi", pvtiuxdi);
}

}  // namespace vuk::reports::products

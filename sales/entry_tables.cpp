// The tables of document entry and posting: the number series, the
// customers' due-date profiles, the accounts each type posts to and the
// point-of-sale queue.

#include "data/database.h"
#include "data/schema.h"
#include "sales/docparts.h"

namespace vuk::sales {

using namespace data;

namespace {

void run(Database& d, const char* name, const char* sql, const std::vector<Value>& values) {
    auto& st = d.prepare(QString::fromLatin1(name), QString::fromUtf8(sql));
    st.bindAll(values);
    st.execute();
}

// The starter accounts: customers' receivables and sales, and the VAT
// rates 0, 10 and 22 with their tax codes when none are loaded.
void seedPosting(Database& d) {
    for (const char* tip : {"FC", "NC", "DC"})
        run(d, "docs_seed_vtasie",
            "INSERT INTO [VTASIE] ([DocuTip], [AsieCtaDeu], [AsieCtaVta]) VALUES (?, ?, ?)",
            {Value(Text(7, QString::fromLatin1(tip))), Value(*Num::parse(u"1121.00", 2)),
             Value(*Num::parse(u"4111.00", 2))});
    std::vector<QStringList> rows;
    d.queryRaw(QStringLiteral("SELECT count(*) FROM IVAS"), &rows);
    const bool none = !rows.empty() && rows[0].value(0).toInt() == 0;
    struct Rate {
        int code;
        const char* name;
        const char* pct;
        const char* account;
        int dgi;
    };
    for (const Rate& r :
         {Rate{1, "EXENTO", "0.00", "2131.00", 1}, Rate{2, "MINIMA", "10.00", "2131.01", 2},
          Rate{3, "BASICA", "22.00", "2131.02", 3}}) {
        run(d, "docs_seed_ivapor",
            "INSERT INTO [IVAPOR] ([Cod_iva], [IvaFchDes], [IvaPorc]) VALUES (?, "
            "convert(DATETIME, '17530101', 112), ?)",
            {Value(r.code), Value(*Num::parse(QString::fromLatin1(r.pct), 2))});
        if (!none) continue;
        run(d, "docs_seed_ivas", "INSERT INTO [IVAS] ([Cod_iva], [Des_res_iv]) VALUES (?, ?)",
            {Value(r.code), Value(Text(10, QString::fromLatin1(r.name)))});
        run(d, "docs_seed_ivas2",
            "INSERT INTO [IVAS2] ([Cod_iva], [ItemIVA], [Cod_imputa], [IvaEqDGI]) VALUES (?, "
            "'01', ?, ?)",
            {Value(r.code), Value(*Num::parse(QString::fromLatin1(r.account), 2)), Value(r.dgi)});
    }
}

}  // namespace

void registerEntryTables() {
    Catalogue& cat = Catalogue::instance();
    // The last number of each type at each branch.
    cat.add(table("NUMDOC", {text("DocuTip", 7), smallint("SucuCod", 3), integer("NDocUlt", 7)},
                  {"DocuTip", "SucuCod"}));
    // A due-date profile: its instalments, days after the issue date and
    // share of the total.
    cat.add(table("PLAZVT",
                  {smallint("PlazCod", 3), smallint("PVtoCuota", 2), smallint("PVtoDias", 4),
                   numeric("PVtoPorc", 5, 2)},
                  {"PlazCod", "PVtoCuota"}));
    // The receivable and sales accounts of a type (or of its first two
    // characters).
    cat.add(table("VTASIE",
                  {text("DocuTip", 7), numeric("AsieCtaDeu", 7, 2), numeric("AsieCtaVta", 7, 2)},
                  {"DocuTip"}));
    // The point-of-sale queue: documents and their lines waiting at a till.
    cat.add(table("KVENTA",
                  {text("KTip", 6), integer("KNro", 7), integer("Nro_deudor", 6),
                   smallint("KPuesto", 3), smallint("KMoneda", 2), text("KRefe", 30),
                   numeric("KTotal", 11, 2), numeric("KTotalME", 11, 2), smallint("SucuCod", 3)},
                  {"KTip", "KNro"}));
    cat.add(table(
        "KVENLI",
        {text("KTip", 6), integer("KNro", 7), smallint("KLin", 4), numeric("Cod_prod", 15, 0),
         numeric("KCantid", 14, 4), numeric("KPrecio", 15, 5), numeric("KPorIva", 5, 2),
         text("KClase", 1), integer("KOrden", 9), smallint("UsuaCod", 3), numeric("KBoni", 11, 2)},
        {"KTip", "KNro", "KLin"}));
    cat.addSeed(QStringLiteral("sales_posting"), seedPosting);
}

}  // namespace vuk::sales

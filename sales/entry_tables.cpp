// The tables of document entry and posting: the number series, the
// customers' due-date profiles, the accounts each type posts to and the
// point-of-sale queue.

#include "data/database.h"
#include "data/schema.h"
#include "sales/docparts.h"
#include "sales/document.h"
#include "sales/entry.h"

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

// An earlier release queued into KVENTA and KVENLI, whose type had 6
// characters and whose workstation was a number; the rows they hold keep
// their values in the queue of today. The old tables stay as they are.
void copyOldQueue(Database& d) {
    if (hasTable(d, QStringLiteral("KVENTA"))) {
        auto& old = d.prepare(
            QStringLiteral("docs_queue_old"),
            QStringLiteral("SELECT [KTip], [KNro], [Nro_deudor], [KPuesto], [KMoneda], [KRefe], "
                           "[KTotal], [KTotalME], [SucuCod] FROM [KVENTA] "));
        auto& add = d.prepare(
            QStringLiteral("docs_queue_copy"),
            QStringLiteral("INSERT INTO [KCOLA] ([KTip], [KNro], [KClaDoc], [Nro_deudor], "
                           "[KPuesto], [KMoneda], [KRefe], [KTotal], [KTotalME], [SucuCod]) "
                           "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"));
        std::vector<std::vector<Value>> rows;
        for (int r = old.fetchFirst(); r == kRow; r = old.fetchNext())
            rows.push_back({Value(Text(7, old.str(0))), Value(Num(old.integer(1))),
                            Value(Num(old.integer(2))), Value(Text(10, old.str(3))),
                            Value(Num(old.integer(4))), Value(Text::of(old.str(5))),
                            Value(old.num(6, 2)), Value(old.num(7, 2)),
                            Value(Num(old.integer(8)))});
        old.close();
        for (const auto& row : rows) add.bindAll(row).execute();
    }
    if (hasTable(d, QStringLiteral("KVENLI"))) {
        auto& old = d.prepare(
            QStringLiteral("docs_queue_oldli"),
            QStringLiteral("SELECT [KTip], [KNro], [KLin], [Cod_prod], [KCantid], [KPrecio], "
                           "[KPorIva], [KClase], [KOrden], [UsuaCod], [KBoni] FROM [KVENLI] "));
        auto& add = d.prepare(
            QStringLiteral("docs_queue_copyli"),
            QStringLiteral("INSERT INTO [KCOLALI] ([KTip], [KNro], [KLin], [Cod_prod], "
                           "[KCantid], [KPrecio], [KPorIva], [KClase], [KOrden], [UsuaCod], "
                           "[KBoni]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        std::vector<std::vector<Value>> rows;
        for (int r = old.fetchFirst(); r == kRow; r = old.fetchNext())
            rows.push_back({Value(Text(7, old.str(0))), Value(Num(old.integer(1))),
                            Value(Num(old.integer(2))), Value(old.num(3, 0)), Value(old.num(4, 4)),
                            Value(old.num(5, 5)), Value(old.num(6, 2)), Value(Text(1, old.str(7))),
                            Value(Num(old.integer(8))), Value(Num(old.integer(9))),
                            Value(old.num(10, 2))});
        old.close();
        for (const auto& row : rows) add.bindAll(row).execute();
    }
}

// Ordinary due dates were once written with the type 'VTO', which no
// criterion selects: they take the customer's ordinary due type.
void seedDueTypes(Database& d) {
    auto& st =
        d.prepare(QStringLiteral("docs_seed_vto"),
                  QStringLiteral("SELECT DISTINCT T1.[DocuTip], T1.[DocuNro], T2.[Nro_deudor] "
                                 "FROM [VENCIM] T1 WITH (NOLOCK) LEFT JOIN [DOCUME] T2 WITH "
                                 "(NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = "
                                 "T1.[DocuNro] WHERE (T1.[VencTipo] = 'VTO') "));
    struct Owner {
        QString tip;
        int nro;
        int deudor;
    };
    std::vector<Owner> owners;
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        owners.push_back({st.str(0), int(st.integer(1)), int(st.integer(2))});
    st.close();
    for (const Owner& o : owners)
        run(d, "docs_seed_vto_set",
            "UPDATE [VENCIM] SET [VencTipo] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) AND "
            "([VencTipo] = 'VTO')",
            {Value(Text(3, docs::ordinaryDueType(d, o.deudor))), Value(Text(7, o.tip)),
             Value(o.nro)});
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
    // The point-of-sale queue: documents and their lines waiting at a till,
    // each document with its kind as its caller handed it (0 an order, -4 a
    // collection order), the workstation by name and the reference whole.
    cat.add(
        table("KCOLA",
              {text("KTip", 7), integer("KNro", 7), smallint("KClaDoc", 2),
               integer("Nro_deudor", 6), text("KPuesto", 10), smallint("KMoneda", 2), memo("KRefe"),
               numeric("KTotal", 11, 2), numeric("KTotalME", 11, 2), smallint("SucuCod", 3)},
              {"KTip", "KNro"}));
    cat.add(table(
        "KCOLALI",
        {text("KTip", 7), integer("KNro", 7), smallint("KLin", 4), numeric("Cod_prod", 15, 0),
         numeric("KCantid", 14, 4), numeric("KPrecio", 15, 5), numeric("KPorIva", 5, 2),
         text("KClase", 1), integer("KOrden", 9), smallint("UsuaCod", 3), numeric("KBoni", 11, 2)},
        {"KTip", "KNro", "KLin"}));
    cat.addSeed(QStringLiteral("sales_posting"), seedPosting);
    cat.addSeed(QStringLiteral("sales_queue_kcola"), copyOldQueue);
    cat.addSeed(QStringLiteral("sales_due_types"), seedDueTypes);
    cat.addSeed(QStringLiteral("sales_nets"), docs::seedNets);
}

}  // namespace vuk::sales

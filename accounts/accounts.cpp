#include "accounts/accounts.h"

#include <algorithm>

#include "accounts/parts.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/series.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"

namespace vuk {

using namespace data;

const std::vector<std::pair<int, QString>>& journalTypes() {
    static const std::vector<std::pair<int, QString>> types{
        {kCashJournal, QStringLiteral("Caja")},
        {kSalesJournal, QStringLiteral("Ventas")},
        {kTransfersJournal, QStringLiteral("Transferencias de Stock")},
        {kPurchasesJournal, QStringLiteral("Compras")},
    };
    return types;
}

namespace {

// The one series of entry numbers every journal draws from: a row per
// series, of which the entries use series 1.
void seedEntrySeries(Database& d) {
    auto& st =
        d.prepare(QStringLiteral("accounts_seed_numasi"),
                  QStringLiteral("INSERT INTO [NUMASI] ([NAsiSer], [NAsiUlt]) VALUES (1, 0)"));
    st.execute();
}

void seedJournals(Database& d) {
    auto& st =
        d.prepare(QStringLiteral("accounts_seed_journals"),
                  QStringLiteral("INSERT INTO [TDIARI] ([Tipo_diari], [DiarNom]) VALUES (?, ?)"));
    for (const auto& [type, name] : journalTypes()) {
        st.bindAll({Value(type), Value(Text(20, name))});
        st.execute();
    }
}

// Never below an entry already written (entries loaded from elsewhere).
int drawEntryNumber(Database& d) {
    data::Series s;
    s.name = QStringLiteral("pgenras");
    s.table = QStringLiteral("NUMASI");
    s.last = QStringLiteral("NAsiUlt");
    s.key = {{QStringLiteral("NAsiSer"), Value(1)}};
    s.documents = QStringLiteral("CABAST");
    s.number = QStringLiteral("Nro_asient");
    s.aboveHighest = true;
    QString error;
    return data::draw(d, s, &error);
}

}  // namespace

void register_accounts() {
    Catalogue& cat = Catalogue::instance();

    // Account groups and the postable accounts under them.
    cat.add(table("RUBROS",
                  {integer("Cod_rubro", 9), text("Nom_rubro", 30, true), smallint("Cod_moneda", 2),
                   text("CarpTip", 4), text("RubrCarpAb", 1), text("RubCeCoEs", 1)},
                  {"Cod_rubro"}));
    cat.add(table("IMPUTA", {numeric("Cod_imputa", 7, 2), integer("Cod_rubro", 9)}, {"Cod_imputa"},
                  {Index{"IMPUTA_RUBRO", {"Cod_rubro", "Cod_imputa"}}}));

    // Tax codes and their items, each item tied to its account. The sales
    // subsystem may have declared them already for its invoicing indicator.
    if (!cat.table("IVAS"))
        cat.add(table("IVAS", {smallint("Cod_iva", 3), text("Des_res_iv", 10)}, {"Cod_iva"}));
    if (!cat.table("IVAS2"))
        cat.add(table("IVAS2",
                      {smallint("Cod_iva", 3), text("ItemIVA", 2), numeric("Cod_imputa", 7, 2),
                       smallint("IvaEqDGI", 2)},
                      {"Cod_iva", "ItemIVA"}));

    // Entry headers of every journal: the number names one entry whatever
    // its journal.
    cat.add(table("CABAST",
                  {integer("Nro_asient", 6), smallint("Tipo_diari", 1), date("Fecha_asie"),
                   smallint("CSucuCod", 3), numeric("Tmn_debe", 13, 2), numeric("Tmn_haber", 13, 2),
                   smallint("UsuaCod", 3), text("AsieConcep", 40)},
                  {"Nro_asient"}, {Index{"CABAST_FECHA", {"Tipo_diari", "Fecha_asie"}}}));
    // Entry lines: one account, its debit or its credit, and the folder
    // the line is a cost of (blank and 0 for none).
    cat.add(table("LINAST",
                  {integer("Nro_asient", 6), smallint("LAsiLin", 4), numeric("Cod_imputa", 7, 2),
                   numeric("LAsiDebe", 13, 2), numeric("LAsiHaber", 13, 2), text("LAsiConcep", 40),
                   text("CarpTipo", 4), integer("CarpNro", 9)},
                  {"Nro_asient", "LAsiLin"},
                  // Every enquiry of an account reads its lines through this.
                  {Index{"LINAST_IMPUTA", {"Cod_imputa", "Nro_asient"}},
                   // A folder's cost lines, for the folder reports.
                   Index{"LINAST_CARP", {"CarpTipo", "CarpNro"}}}));
    // The account of a customer (or another holder of a kind) in each
    // currency: "DXV", the customer, the currency.
    cat.add(table("AUXRUB",
                  {text("AuxTipo", 3), integer("AuxCodigo", 9), smallint("Cod_moneda", 2),
                   numeric("Cod_imputa", 7, 2)},
                  {"AuxTipo", "AuxCodigo", "Cod_moneda"},
                  {Index{"AUXRUB_IMPUTA", {"Cod_imputa"}}}));
    // The journal types every entry header names, with their names: 2 cash,
    // 3 sales, 4 stock transfers, 5 purchases.
    cat.add(table("TDIARI", {smallint("Tipo_diari", 1), text("DiarNom", 20)}, {"Tipo_diari"}));
    cat.addSeed(QStringLiteral("accounts_journals"), seedJournals);
    // The entry-number series.
    cat.add(table("NUMASI", {smallint("NAsiSer", 2), integer("NAsiUlt", 6)}, {"NAsiSer"}));
    cat.addSeed(QStringLiteral("accounts_numasi"), seedEntrySeries);

    // pgenras: the next entry number of the shared series: part of the
    // caller's business operation, or committed at once (0 when the series
    // stayed held).
    Registry::instance().add(QStringLiteral("pgenras"), [](Args& a) {
        if (a.empty()) return;
        a[0] = Value(Context::instance().hasDb() ? drawEntryNumber(db()) : 0);
    });

    accounts::registerChart();
    accounts::registerEnquiry();
    accounts::registerLedgers();
    accounts::registerTaxCodes();
    accounts::registerExciseCodes();
    accounts::registerHolderAccounts();
}

}  // namespace vuk

// The tables of the orders: the sales preferences of the whole system and
// the last order number of each branch and delivery date; the one reading
// of the preferences.

#include "data/database.h"
#include "data/schema.h"
#include "orders/parts.h"
#include "orders/preferences.h"

namespace vuk::orders {

using namespace data;

void registerTables() {
    Catalogue& cat = Catalogue::instance();
    // One row, PrefCod 0; a missing row sends orders to tpedabr.
    cat.add(table("PREFVE", {smallint("PrefCod", 3), text("PrefPediCo", 1), text("PrefCCteMs", 40)},
                  {"PrefCod"}));
    // The last order number given for a branch and delivery date.
    cat.add(table("PEDNUM", {smallint("SucuCod", 3), date("PediFch"), integer("PediNroUlt", 6)},
                  {"SucuCod", "PediFch"}));
}

QString salesPreference(Database& db, const QString& column) {
    const QString name = QStringLiteral("prefve_") + column.toLower();
    auto& st = db.prepare(name, QStringLiteral("SELECT [PrefCod], [%1] FROM [PREFVE] WITH (NOLOCK) "
                                               "WHERE [PrefCod] = 0 ORDER BY [PrefCod] ")
                                    .arg(column));
    st.setRowLimit(1);
    const QString value = st.fetchFirst() == kRow ? st.str(1) : QString();
    st.close();
    return value;
}

}  // namespace vuk::orders

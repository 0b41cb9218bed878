#include "cash/cash.h"

#include "cash/parts.h"
#include "data/database.h"
#include "data/schema.h"

namespace vuk {

namespace {

// A starter chart for a new installation: the cash accounts in pesos and in
// dollars, the customers', sales and expenses, each under a group of its
// own. A chart already loaded is left as it is.
void seedStarterAccounts(data::Database& d) {
    std::vector<QStringList> rows;
    d.queryRaw(QStringLiteral("SELECT count(*) FROM IMPUTA"), &rows);
    if (rows.empty() || rows[0].value(0).toInt() != 0) return;
    struct Account {
        int group;
        const char* name;
        int currency;
        const char* account;
    };
    auto& group = d.prepare(
        QStringLiteral("cash_seed_rubros"),
        QStringLiteral("INSERT INTO [RUBROS] ([Cod_rubro], [Nom_rubro], [Cod_moneda]) VALUES (?, "
                       "?, ?)"));
    auto& account =
        d.prepare(QStringLiteral("cash_seed_imputa"),
                  QStringLiteral("INSERT INTO [IMPUTA] ([Cod_imputa], [Cod_rubro]) VALUES (?, ?)"));
    for (const Account& a : {Account{110101001, "CAJA MONEDA NACIONAL", 1, "1111.01"},
                             Account{110101002, "CAJA DOLARES", 2, "1111.02"},
                             Account{110201001, "DEUDORES POR VENTAS", 1, "1121.00"},
                             Account{410101001, "VENTAS", 1, "4111.00"},
                             Account{510101001, "GASTOS GENERALES", 1, "5111.00"}}) {
        group.bindAll(
            {Value(a.group), Value(Text(30, QString::fromUtf8(a.name))), Value(a.currency)});
        group.execute();
        account.bindAll({Value(*Num::parse(QString::fromLatin1(a.account), 2)), Value(a.group)});
        account.execute();
    }
}

}  // namespace

void register_cash() {
    data::Catalogue::instance().addSeed(QStringLiteral("cash_accounts"), seedStarterAccounts);
    cash::registerPrompts();
    cash::registerWriters();
    cash::registerEditor();
    cash::registerEntryList();
    cash::registerMenuEntry();
    cash::registerEntryReports();
    cash::registerCashSheet();
    cash::registerCashFlow();
}

}  // namespace vuk

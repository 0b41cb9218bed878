#include "framework/core/ledger.h"

#include "data/writer.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "values/utf8.h"

namespace vuk {

using namespace data::writing;

int postEntry(Database& db, const LedgerEntry& e, const data::FaultHook& faults, QString* error) {
    std::vector<Value> accounts;
    for (const Num& a : e.checked) accounts.push_back(Value(a));
    Value refused = Value(Text(200));
    call(QStringLiteral("pchkcta"), {Value(Array(1, std::move(accounts))), e.memo, refused});
    if (!refused.str().isEmpty()) return fail(error, refused.str());

    Value number = Value(0);
    call(QStringLiteral("pgenras"), {number});
    if (number.toInt() <= 0 || !faults.ask("number"))
        return fail(error, u("No se pudo obtener el número de asiento"));
    const int entry = int(number.toInt());
    const auto failed = [&] {
        return fail(error, QStringLiteral("No se pudo grabar el asiento: %1").arg(db.lastError()));
    };
    auto& head = prep(db, "ledger_post_head",
                      "INSERT INTO [CABAST] ([Nro_asient], [Tipo_diari], [Fecha_asie], "
                      "[CSucuCod], [Tmn_debe], [Tmn_haber], [UsuaCod], [AsieConcep]) VALUES (?, "
                      "?, ?, ?, ?, ?, ?, ?)");
    head.bindAll({Value(entry), Value(e.journal), Value(e.day), Value(e.branch), Value(e.total),
                  Value(e.total), Value(session().user), Value(Text(40, e.memo))});
    if (head.execute() != kRow || !faults.ask("header")) return failed();
    auto& line = prep(db, "ledger_post_line",
                      "INSERT INTO [LINAST] ([Nro_asient], [LAsiLin], [Cod_imputa], [LAsiDebe], "
                      "[LAsiHaber], [LAsiConcep], [CarpTipo], [CarpNro]) VALUES (?, ?, ?, ?, ?, ?, "
                      "?, ?)");
    int n = 0;
    for (const LedgerLine& l : e.lines) {
        line.bindAll({Value(entry), Value(++n), Value(l.account), Value(l.debit), Value(l.credit),
                      Value(Text(40, e.memo)), Value(Text(4, l.folderType)),
                      Value(l.folderNumber)});
        if (line.execute() != kRow || !faults.ask("line")) return failed();
    }
    return entry;
}

}  // namespace vuk

// The console's writers: the posting (pasicom2), deleting a document
// (wdelcdoc) or a purchase order (wdelordc) and dissociating a payment
// (pcdescom). Each works on the stored row under lock whatever the console
// read at its last reload, and audits what it did.

#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "purchases/entry.h"
#include "purchases/parts.h"

namespace vuk::purchases {

namespace {

bool haveDb() {
    return Context::instance().hasDb();
}

void audit(const Value& user, const QString& line) {
    call(QStringLiteral("paudit"), {Value(Num(user.toInt())), Value(line)});
}

// pasicom2: type, number, supplier.
void postDocument(Args& a) {
    if (!haveDb()) return;
    QString error;
    if (docs::post(db(), keyOf(a), &error))
        services().status(QString());
    else
        services().error(error);
}

// After a question, one of the two deletes; an audit line with the user
// code (the user name rides along for the caller's sake).
void deleteWith(Args& a, bool order) {
    if (!haveDb()) return;
    const Key k = keyOf(a);
    const QString what =
        order ? QStringLiteral("la orden de compra") : QStringLiteral("el comprobante");
    if (services().messageBox(QStringLiteral("¿Elimina %1 %2?").arg(what, nameOf(k)),
                              QStringLiteral("VUK Compras"), kMsgYesNo) != kAnswerYes)
        return;
    QString error;
    if (!(order ? docs::removeOrder(db(), k, &error) : docs::remove(db(), k, &error))) {
        services().error(error);
        return;
    }
    audit(arg(a, 3), QStringLiteral("Eliminó %1").arg(nameOf(k)));
}

// wdelcdoc: type, number, supplier, user code, user name.
void deleteDocument(Args& a) {
    deleteWith(a, false);
}

// wdelordc: type, number, supplier, user code, user name.
void deleteOrder(Args& a) {
    deleteWith(a, true);
}

// pcdescom: type, number, supplier, user code.
void dissociate(Args& a) {
    if (!haveDb()) return;
    const Key k = keyOf(a);
    QString error;
    if (!docs::dissociate(db(), k, &error)) {
        services().error(error);
        return;
    }
    audit(arg(a, 3), QStringLiteral("Desasoció %1").arg(nameOf(k)));
}

}  // namespace

void registerWriters() {
    addPrograms({{"PAsiCom2", postDocument},
                 {"WDelCDoc", deleteDocument},
                 {"WDelOrdC", deleteOrder},
                 {"PCDesCom", dissociate}});
}

}  // namespace vuk::purchases

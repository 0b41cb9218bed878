// The customer's document enquiries that the customer screens call: the
// account statement with its running balance, the documents, the pending
// documents, and the available amount.

#include "customers/parts.h"
#include "data/database.h"
#include "documents/totals.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/list.h"

namespace vuk::customers {

using namespace vuk::ui;

namespace {

using documents::AccountSide;
using documents::accountSide;

// pgetdisp: 1, customer, amount. The credit granted less what his confirmed
// invoices and debit notes still owe, plus what his payments and credit
// notes have not yet applied.
void available(Args& a) {
    if (a.size() < 3 || !Context::instance().hasDb()) return;
    data::Database& d = db();
    const Value customer = Value(Num(arg(a, 1).toInt()));
    Num credit = Num::fromRaw(0, 2), owed = Num::fromRaw(0, 2), unapplied = Num::fromRaw(0, 2);
    auto& w = d.prepare(QStringLiteral("pgetdisp_credit"),
                        QStringLiteral("SELECT [DeudWindow] FROM [DEUDOR] WITH (NOLOCK) WHERE "
                                       "([Nro_deudor] = ?) "));
    w.bind(0, customer);
    if (w.fetchFirst() == data::kRow) credit = w.num(0, 2);
    w.close();
    auto sum = [&](const char* name, AccountSide side, Num* out) {
        auto& st = d.prepare(QString::fromLatin1(name),
                             QStringLiteral("SELECT sum([DocuPend]) FROM [DOCUME] WITH (NOLOCK) "
                                            "WHERE ([Nro_deudor] = ?) AND ([DocuStatus] >= 0) "
                                            "AND %1 ")
                                 .arg(documents::accountSideCondition(side)));
        st.bind(0, customer);
        if (st.fetchFirst() == data::kRow && !st.isNull(0)) *out = st.num(0, 2);
        st.close();
    };
    sum("pgetdisp_owed", AccountSide::Debit, &owed);
    sum("pgetdisp_unapplied", AccountSide::Credit, &unapplied);
    a[2] = Value((credit - owed + unapplied).rounded(2));
}

// The customer handed in goes into the filter, and the list loads at once.
void takeCustomer(ListScreen& s) {
    s["Nro_deudor"] = Value(Num(s.argument().toInt()));
    s.field("Nro_deudor")->old = s["Nro_deudor"];
}

void viewHeader(ListScreen& s) {
    s.call(QStringLiteral("wvvercab"), {s["DocuTip"], s["DocuNro"]});
}

// wctacli: the confirmed documents from a date on, each as a debit or a
// credit, with the balance after it.
void registerAccountStatement() {
    ListDef d("wctacli", "WCtaCli", "Cuenta de Clientes", 262470);
    d.argument();
    d.filter("Nro_deudor", num(), Mask("999999"), QStringLiteral("Cliente ="));
    d.filter("Desde", date(), Mask("99/99/9999"), QStringLiteral("Desde >="));
    d.statement(
        QStringLiteral("SELECT [DocuFchEmi], [DocuTip], [DocuNro], [DocuTotal], [DocuPend], "
                       "[DocuMoneda] FROM [DOCUME] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) AND "
                       "([DocuFchEmi] >= ?) AND ([DocuStatus] >= 0) ORDER BY [Nro_deudor], "
                       "[DocuFchEmi], [DocuTip], [DocuNro] "),
        {Param::field("Nro_deudor"), Param::field("Desde")});
    d.optionColumn(" Op. ");
    balanceColumns(d);
    d.option('2', viewHeader);
    d.on("START", [](ListScreen& s) {
        takeCustomer(s);
        resetBalance(s);
    });
    d.on("REFRESH", resetBalance);
    d.onLoad(balanceRow);
    registerList(d);
}

// wdocume (every document of the customer) and wverdoc3 (those still
// pending), newest first.
void registerDocumentList(const char* program, const char* display, const char* caption, int number,
                          bool pendingOnly) {
    ListDef d(program, display, QString::fromUtf8(caption), number);
    d.argument();
    d.filter("Nro_deudor", num(), Mask("999999"), QStringLiteral("Cliente ="));
    d.statement(QStringLiteral("SELECT [DocuTip], [DocuNro], [DocuFchEmi], [DocuTotal], "
                               "[DocuPend], [DocuStatus], [DocuAfcTip], [DocuAfcNro] FROM "
                               "[DOCUME] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) %1 ORDER BY "
                               "[Nro_deudor], [DocuFchEmi] DESC, [DocuTip], [DocuNro] ")
                    .arg(pendingOnly ? QStringLiteral("AND ([DocuStatus] >= 0) AND "
                                                      "([DocuPend] <> 0)")
                                     : QString()),
                {Param::field("Nro_deudor")});
    d.optionColumn(" Op. ");
    d.column(" Tipo ", "DocuTip", txt(7), chars(7));
    d.column(" Número ", "DocuNro", num(), Mask("9999999"));
    d.column(" Fecha ", "DocuFchEmi", date(), Mask("99/99/9999"));
    d.column(" Total ", "DocuTotal", num(2), Mask("999999999.99"));
    d.column(" Pendiente ", "DocuPend", num(2), Mask("999999999.99"));
    d.column(" Est. ", "DocuStatus", num(), Mask("-9"));
    d.column(" Afecta ", "DocuAfcTip", txt(7), chars(7));
    d.column(" Nro. ", "DocuAfcNro", num(), Mask("9999999"));
    d.pattern(Pattern::None);
    d.option('2', viewHeader);
    d.option('4', [](ListScreen& s) {
        s.call(QStringLiteral("wvervenc"), {s["DocuTip"], s["DocuNro"]});
    });
    d.on("START", takeCustomer);
    registerList(d);
}

}  // namespace

void balanceColumns(ListDef& d) {
    d.column(" Fecha ", "DocuFchEmi", date(), Mask("99/99/9999"));
    d.column(" Tipo ", "DocuTip", txt(7), chars(7));
    d.column(" Número ", "DocuNro", num(), Mask("9999999"));
    d.column(" Debe ", "Debe", num(2), Mask("999999999.99"));
    d.column(" Haber ", "Haber", num(2), Mask("999999999.99"));
    d.column(" Saldo ", "Saldo", num(2), Mask("-999999999.99"));
    d.column(" Pendiente ", "DocuPend", num(2), Mask("999999999.99"));
    d.keep("DocuTotal", num(2)).keep("DocuMoneda", num());
}

void resetBalance(ListScreen& s) {
    s.declare("Balance", num(2)) = Value(Num::fromRaw(0, 2));
}

int balanceRow(ListScreen& s) {
    const QString tip = s.str("DocuTip");
    const AccountSide side = accountSide(tip);
    if (side == AccountSide::None) return 0;
    const bool debit = side == AccountSide::Debit;
    const Num total = s["DocuTotal"].num().rounded(2);
    const Num zero = Num::fromRaw(0, 2);
    s["Debe"] = Value(debit ? total : zero);
    s["Haber"] = Value(debit ? zero : total);
    Value& balance = s.declare("Balance", num(2));
    balance = Value((balance.num() + (debit ? total : -total)).rounded(2));
    s["Saldo"] = balance;
    return s.append();
}

void registerEnquiries() {
    Registry::instance().add(QStringLiteral("pgetdisp"), available, QStringLiteral("PGetDisp"));
    registerAccountStatement();
    registerDocumentList("wdocume", "WDocume", "Comprobantes del Cliente", 262471, false);
    registerDocumentList("wverdoc3", "WVerDoc3", "Documentos Pendientes del Cliente", 262472, true);
}

}  // namespace vuk::customers

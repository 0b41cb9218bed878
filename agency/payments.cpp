// A folder's payments: the list wtragesp with its record screen tgespag,
// the payment picker wselgpag the cancellation and the credit notes choose
// from, and wgescanr, which cancels one payment not yet invoiced. An
// invoiced or cancelled payment is neither changed nor deleted.

#include "agency/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"

namespace vuk::agency {

using namespace ui;
using data::Database;
using data::Statement;

namespace {

const std::vector<std::pair<QString, QString>>& statusTexts() {
    static const std::vector<std::pair<QString, QString>> texts{{"0", u("Vigente")},
                                                                {"-1", u("Anulado")}};
    return texts;
}

// The payment's stored state, under lock in the open transaction.
int lockPayment(Database& db, const QString& tipo, int nro, int line, int* stat, int* doc) {
    Statement& st =
        db.prepare(QStringLiteral("agency_payment_state"),
                   QStringLiteral("SELECT [GPagStat], [DocuNro] FROM [GESPAG] WITH (UPDLOCK) WHERE "
                                  "([CarpTipo] = ?) AND ([CarpNro] = ?) AND ([GPagLin] = ?) "));
    st.waitForLock();
    st.bindAll({type4(tipo), Value(nro), Value(line)});
    const int r = st.fetchFirst();
    if (r == data::kRow) {
        *stat = int(st.integer(0));
        *doc = int(st.integer(1));
    }
    st.close();
    return r;
}

bool deletePayment(Database& db, const QString& tipo, int nro, int line, QString* error) {
    data::Transaction tx(db);
    int stat = 0, doc = 0;
    const int r = lockPayment(db, tipo, nro, line, &stat, &doc);
    if (r != data::kRow) {
        *error = r == data::kNoMoreRows ? u(kPaymentGone)
                 : r == data::kHeld     ? u(data::kHeldMessage)
                                        : db.lastError();
        return false;
    }
    if (stat != 0 || doc != 0) return *error = u(kPaymentClosed), false;
    Statement& del = db.prepare(QStringLiteral("agency_payment_delete"),
                                QStringLiteral("DELETE FROM [GESPAG] WHERE ([CarpTipo] = ?) AND "
                                               "([CarpNro] = ?) AND ([GPagLin] = ?) "));
    del.bindAll({type4(tipo), Value(nro), Value(line)});
    if (del.execute() != data::kRow) return *error = del.lastError(), false;
    if (!writeHistory(db, tipo, nro, u("Eliminación del pago %1").arg(line)))
        return *error = db.lastError(), false;
    return tx.commit() || (*error = db.lastError(), false);
}

// ---- tgespag: one payment of the folder

QString tipoOf(Screen& s) {
    return s["CarpTipo"].text().padded();
}

bool paymentKey(RecordScreen& s) {
    if (s.sectionMode(s.currentSection()) != QLatin1String("INS")) return true;
    s["GPagLin"] = Value(0);
    s["GPagFch"] = Value(Date(services().today()));
    if (s["GPagMone"].toInt() == 0) s["GPagMone"] = Value(1);
    s["GPagStat"] = Value(0);
    s["GPagUsuA"] = Value(0);
    s["DocuTip"] = Value(Text(7));
    s["DocuNro"] = Value(0);
    return true;
}

// The folder's next line, in the saving transaction.
bool drawLine(RecordScreen& s) {
    Statement& st = vuk::db().prepare(
        QStringLiteral("agency_payment_last"),
        QStringLiteral("SELECT max([GPagLin]) FROM [GESPAG] WHERE ([CarpTipo] = ?) AND "
                       "([CarpNro] = ?) "));
    st.bindAll({type4(tipoOf(s)), s["CarpNro"]});
    if (st.fetchFirst() != data::kRow) {
        s.error(st.lastError());
        return false;
    }
    const int64_t last = st.isNull(0) ? 0 : st.integer(0);
    st.close();
    s["GPagLin"] = Value(int(last + 1));
    return true;
}

// A change is refused once the stored payment was invoiced or cancelled,
// whatever the screen showed when it opened.
bool paymentConfirm(RecordScreen& s) {
    if (s["GPagImpo"].num() <= Num(0)) {
        s.error(u("El importe debe ser mayor que cero"));
        return false;
    }
    if (s.sectionMode(s.currentSection()) == QLatin1String("INS")) return true;
    int stat = 0, doc = 0;
    const int r = lockPayment(vuk::db(), tipoOf(s), int(s["CarpNro"].toInt()),
                              int(s["GPagLin"].toInt()), &stat, &doc);
    if (r != data::kRow) {
        s.error(r == data::kHeld ? u(data::kHeldMessage) : u(kPaymentGone));
        return false;
    }
    if (stat != 0 || doc != 0) {
        s.error(u(kPaymentClosed));
        return false;
    }
    return true;
}

bool paymentHistory(RecordScreen& s) {
    const bool added = s.inserted(s.currentSection());
    const QString text = (added ? u("Alta del pago %1 por %2") : u("Modificación del pago %1 a %2"))
                             .arg(s["GPagLin"].toInt())
                             .arg(s["GPagImpo"].num().rounded(2).toString());
    return writeHistory(vuk::db(), tipoOf(s), int(s["CarpNro"].toInt()), text);
}

void registerPaymentRecord() {
    RecordDef d("tgespag", "TGesPag", u("Pago de Gestoría"), 263757);
    d.args({"CarpTipo", "CarpNro", "GPagLin"}, 3).openOnKey().newWhenBlank();
    d.var("GPagStat", Value(0))
        .var("GPagUsuA", Value(0))
        .var("DocuTip", txt(7))
        .var("DocuNro", Value(0));
    d.section(1, "GESPAG")
        .notNavigable()
        .title(" Pagos ")
        .keyRule(paymentKey)
        .confirmRule(paymentConfirm)
        .newKey(drawLine)
        .writesAlso(paymentHistory);
    d.key("CarpTipo", txt(4), caps(4), "Carpeta").readOnly();
    d.beside("CarpNro", num(), Mask("999999999"), u("Número")).readOnly();
    d.key("GPagLin", num(), Mask("999999"), u("Línea")).readOnly();
    d.header();
    d.field("GPagFch", date(), Mask("99/99/9999"), "Fecha");
    d.field("GPagMone", num(), Mask("99"), "Moneda").picker("wselmone").handCurrent();
    d.field("GPagImpo", num(2), Mask("999,999,999,999.99"), "Importe");
    d.field("GPagRecNro", num(), Mask("999999999"), "Recibo");
    d.field("GPagCom", txt(40), chars(40), "Comentario");
    d.confirmField();
    registerRecord(d);
}

// ---- wtragesp: the folder's payments

void folderFilters(ListDef& d) {
    d.filter("Tip", txt(4), caps(4), "Carpeta").readOnly();
    d.filter("Nro", num(), Mask("999999999"), u("Número")).readOnly();
    d.argumentsInto({"Tip", "Nro"});
}

void paymentColumns(ListDef& d) {
    d.column(u(" Línea "), "GPagLin", num(), Mask("999999"));
    d.column(" Fecha ", "GPagFch", date(), Mask("99/99/9999"));
    d.column(" Mon. ", "GPagMone", num(), Mask("99"));
    d.column(" Importe ", "GPagImpo", num(2), Mask("999,999,999,999.99"));
    d.column(" Recibo ", "GPagRecNro", num(), Mask("999999999"));
    d.column(" Comentario ", "GPagCom", txt(40), chars(40));
    d.column(" Estado ", "GPagStat", num(), Mask("-9")).choices(statusTexts());
    d.column(" Factura ", "DocuTip", txt(7), chars(7));
    d.column(u(" Número "), "DocuNro", num(), Mask("9999999"));
    d.keep("CarpTipo", txt(4)).keep("CarpNro", num());
}

const char* kPaymentColumns =
    "SELECT [CarpTipo], [CarpNro], [GPagLin], [GPagFch], [GPagMone], [GPagImpo], [GPagRecNro], "
    "[GPagCom], [GPagStat], [DocuTip], [DocuNro] FROM [GESPAG] WITH (NOLOCK) ";

bool noPayment(ListScreen& s) {
    return s["GPagLin"].toInt() == 0;
}

bool closed(ListScreen& s) {
    if (s["GPagStat"].toInt() == 0 && s["DocuNro"].toInt() == 0) return false;
    s.error(u(kPaymentClosed));
    return true;
}

void record(ListScreen& s, const char* mode) {
    s.call(QStringLiteral("tgespag"), {s["CarpTipo"], s["CarpNro"], s["GPagLin"], mode});
}

void edit(ListScreen& s) {
    if (closed(s)) return;
    record(s, "UPD");
    s.setReload(2);
}

void remove(ListScreen& s) {
    if (closed(s)) return;
    if (services().messageBox(u("¿Realmente desea eliminar el pago seleccionado?"), s.caption(),
                              kMsgYesNoDefNo) != kAnswerYes)
        return;
    QString error;
    if (!deletePayment(db(), s["CarpTipo"].text().padded(), int(s["CarpNro"].toInt()),
                       int(s["GPagLin"].toInt()), &error))
        s.error(error);
    s.setReload(2);
}

void registerPaymentList() {
    ListDef d("wtragesp", "WTraGesP", u("Pagos de Gestoría"), 263758);
    folderFilters(d);
    d.statement(QString::fromLatin1(kPaymentColumns) +
                    QStringLiteral("WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ORDER BY "
                                   "[CarpTipo], [CarpNro], [GPagLin] "),
                {Param::field("Tip"), Param::field("Nro")});
    d.optionColumn(" Op ");
    paymentColumns(d);
    d.walkWith({kUnknownOption, true, WalkReload::None});
    d.option('1', edit);
    d.option('2', [](ListScreen& s) { record(s, "DSP"); });
    d.option('6', remove);
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("tgespag"), {s["Tip"], s["Nro"], 0, "INS"});
        s.setReload(2);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (noPayment(s))
            s.error(u(kNoDocument));
        else
            edit(s);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (noPayment(s))
            s.error(u(kNoDocument));
        else
            record(s, "DSP");
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (noPayment(s))
            s.error(u(kNoDocument));
        else
            remove(s);
    });
    d.pattern(Pattern::Newer);
    d.without({"Elegir", "Confirmar", "Imprimir"});
    registerList(d);
}

// wselgpag (type, number, line, kind): a payment of the folder, "F" those
// invoiced, "P" those still to invoice; the line chosen comes back, 0 when
// the list was left.
void registerPaymentPicker() {
    ListDef d("wselgpag", "WSelGPag", u("Seleccionar Pago"), 263759);
    folderFilters(d);
    d.filter("Line", num(), Mask("999999"), u("Línea")).hidden();
    d.filter("Kind", txt(1), caps(1), "Pagos").hidden();
    d.argumentsInto({"Tip", "Nro", "Line", "Kind"});
    d.statement(
        QString::fromLatin1(kPaymentColumns) +
            QStringLiteral("WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) AND ([GPagStat] = "
                           "0) AND (([DocuNro] <> 0 AND ? = 'F') OR ([DocuNro] = 0 AND ? "
                           "= 'P')) ORDER BY [CarpTipo], [CarpNro], [GPagLin] "),
        {Param::field("Tip"), Param::field("Nro"), Param::field("Kind"), Param::field("Kind")});
    paymentColumns(d);
    d.choosing({"CarpTipo", "CarpNro", "GPagLin"});
    d.pattern(Pattern::None);
    registerList(d);
}

// wgescanr (type, number, user).
void cancelProgram(Args& a) {
    if (a.size() < 3 || !Context::instance().hasDb()) return;
    Value t = a[0], n = a[1], line(0);
    call(QStringLiteral("wselgpag"), {t, n, line, "P"});
    if (line.toInt() == 0) return;
    if (services().messageBox(u("¿Anula el pago %1?").arg(line.toInt()), u("Anular Pago"),
                              kMsgYesNoDefNo) != kAnswerYes)
        return;
    QString error;
    if (!cancelPayment(db(), a[0].text().padded(), int(a[1].toInt()), int(line.toInt()),
                       int(a[2].toInt()), &error))
        services().error(error);
}

}  // namespace

void registerPayments() {
    registerPaymentRecord();
    registerPaymentList();
    registerPaymentPicker();
    Registry::instance().add(QStringLiteral("wgescanr"), cancelProgram, QStringLiteral("WGesCanR"));
}

}  // namespace vuk::agency

// The folder's other screens: its account wctagest, its history thisfol,
// its observations tgesobs, its authorisation tgesaut, the type's settings
// wmantges, the search wgbuscar, the amount prompt of a credit note, and the
// lists that confirm or cancel the folders marked in them.

#include <algorithm>

#include "agency/parts.h"
#include "data/database.h"
#include "data/keyread.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"

namespace vuk::agency {

using namespace ui;
using data::Statement;

namespace {

// ---- wctagest (customer, type, number)

struct Movement {
    Date day;
    QString kind, tip;
    int nro = 0;
    Num debit, credit, pend;
    bool document = false;
};

// The folder's valid payments and its documents, by date. A payment is what
// the agency laid out for the folder; an invoice bills it to the customer
// and a credit note takes a billing back, so the balance is what remains
// to invoice.
std::vector<Movement> movements(data::Database& db, const QString& tipo, int nro) {
    std::vector<Movement> out;
    Statement& pays = db.prepare(
        QStringLiteral("wctagest_payments"),
        QStringLiteral("SELECT [GPagFch], [GPagLin], [GPagImpo] FROM [GESPAG] WITH (NOLOCK) "
                       "WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) AND ([GPagStat] = 0) ORDER BY "
                       "[CarpTipo], [CarpNro], [GPagLin] "));
    pays.bindAll({type4(tipo), Value(nro)});
    for (int r = pays.fetchFirst(); r == data::kRow; r = pays.fetchNext())
        out.push_back({pays.date(0), u("Pago"), QString(), int(pays.integer(1)), pays.num(2, 2),
                       Num::fromRaw(0, 2), Num::fromRaw(0, 2), false});
    pays.close();
    Statement& docs = db.prepare(
        QStringLiteral("wctagest_documents"),
        QStringLiteral("SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], T1.[DocuTotal], "
                       "T1.[DocuPend], T1.[DocuAfcNro] FROM [DOCUME] T1 WITH (NOLOCK) JOIN "
                       "[DOCCAR] T2 WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND "
                       "T2.[DocuNro] = T1.[DocuNro] WHERE (T2.[CarpTipo] = ?) AND (T2.[CarpNro] "
                       "= ?) ORDER BY T1.[DocuTip], T1.[DocuNro] "));
    docs.bindAll({type4(tipo), Value(nro)});
    for (int r = docs.fetchFirst(); r == data::kRow; r = docs.fetchNext()) {
        const bool credit = docs.integer(5) != 0;
        Movement m{docs.date(2),       credit ? u("Nota de Crédito") : u("Factura"),
                   docs.str(0),        int(docs.integer(1)),
                   Num::fromRaw(0, 2), Num::fromRaw(0, 2),
                   docs.num(4, 2),     true};
        (credit ? m.debit : m.credit) = docs.num(3, 2);
        out.push_back(m);
    }
    docs.close();
    std::stable_sort(out.begin(), out.end(),
                     [](const Movement& a, const Movement& b) { return a.day < b.day; });
    return out;
}

void registerAccount() {
    ListDef d("wctagest", "WCtaGest", "Cuenta de la Carpeta", 263760);
    d.filter("Cli", num(), Mask("999999"), "Cliente").readOnly();
    d.filter("Tip", txt(4), caps(4), "Carpeta").readOnly();
    d.filter("Nro", num(), Mask("999999999"), u("Número")).readOnly();
    d.argumentsInto({"Cli", "Tip", "Nro"});
    d.fillFromList();
    d.column(" Fecha ", "MovFch", date(), Mask("99/99/9999"));
    d.column(" Concepto ", "MovCon", txt(16), chars(16));
    d.column(" Tipo ", "MovTip", txt(7), chars(7));
    d.column(u(" Número "), "MovNro", num(), Mask("999999999"));
    d.column(" Debe ", "MovDebe", num(2), Mask("-999,999,999.99"));
    d.column(" Haber ", "MovHaber", num(2), Mask("-999,999,999.99"));
    d.column(" Saldo ", "MovSaldo", num(2), Mask("-999,999,999.99"));
    d.column(" Pendiente ", "MovPend", num(2), Mask("-999,999,999.99"));
    d.displayOnly();
    d.onLoad([](ListScreen& s) {
        if (!Context::instance().hasDb()) return 1;
        Num balance = Num::fromRaw(0, 2);
        for (const Movement& m : movements(db(), s["Tip"].text().padded(), int(s["Nro"].toInt()))) {
            balance += m.debit - m.credit;
            s["MovFch"] = Value(m.day);
            s["MovCon"] = Value(Text(16, m.kind));
            s["MovTip"] = Value(Text(7, m.tip));
            s["MovNro"] = Value(m.nro);
            s["MovDebe"] = Value(m.debit);
            s["MovHaber"] = Value(m.credit);
            s["MovSaldo"] = Value(balance.rounded(2));
            s["MovPend"] = Value(m.document ? m.pend : Num::fromRaw(0, 2));
            if (s.append() != 1) break;
        }
        return 1;
    });
    registerList(d);
}

// ---- thisfol (type, number)

void registerHistory() {
    ListDef d("thisfol", "THisFol", "Historia de la Carpeta", 263761);
    d.filter("Tip", txt(4), caps(4), "Carpeta").readOnly();
    d.filter("Nro", num(), Mask("999999999"), u("Número")).readOnly();
    d.argumentsInto({"Tip", "Nro"});
    d.statement(
        "SELECT [GHisLin], [GHisFch], [GHisHora], [GHisUsua], [GHisTxt] FROM [GESHIS] WITH "
        "(NOLOCK) WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ORDER BY [CarpTipo], [CarpNro], "
        "[GHisLin] ",
        {Param::field("Tip"), Param::field("Nro")});
    d.column(" Fecha ", "GHisFch", date(), Mask("99/99/9999"));
    d.column(" Hora ", "GHisHora", txt(8), chars(8));
    d.column(" Usuario ", "GHisUsua", num(), Mask("999"));
    d.column(" Detalle ", "GHisTxt", txt(80), chars(80));
    d.keep("GHisLin", num());
    d.displayOnly();
    registerList(d);
}

// ---- tgesobs, tgesaut, wmantges

bool folderExists(RecordScreen& s) {
    Folder f;
    if (readFolder(vuk::db(), s["CarpTipo"].text().padded(), int(s["CarpNro"].toInt()), false,
                   &f) == data::kRow)
        return true;
    s.error(u(kFolderGone));
    return false;
}

void registerObservations() {
    RecordDef d("tgesobs", "TGesObs", "Observaciones de la Carpeta", 263762);
    d.args({"CarpTipo", "CarpNro"}).openOnKey();
    d.section(1, "GESOBS").notNavigable().title(" Observaciones ").keyRule(folderExists);
    d.key("CarpTipo", txt(4), caps(4), "Carpeta").readOnly();
    d.beside("CarpNro", num(), Mask("999999999"), u("Número")).readOnly();
    d.header();
    d.field("GObsTxt", txt(4000), {}, "Observaciones").field().kind = FieldKind::Memo;
    d.confirmField();
    registerRecord(d);
}

void registerAuthorisation() {
    RecordDef d("tgesaut", "TGesAut", u("Autorización de la Carpeta"), 263763);
    d.args({"CarpTipo", "CarpNro", "RefDada"}).openOnKey().var("RefDada", txt(10));
    d.section(1, "GESAUT")
        .notNavigable()
        .title(u(" Autorización "))
        .keyRule([](RecordScreen& s) {
            if (!folderExists(s)) return false;
            // A new authorisation starts from the reference it was handed.
            if (s.sectionMode(s.currentSection()) == QLatin1String("INS")) {
                s["GAutRef"] = Value(Text(10, s["RefDada"].str()));
                s["GAutFch"] = Value(Date(services().today()));
                s["GAutUsua"] = Value(session().user);
            }
            return true;
        })
        .writesAlso([](RecordScreen& s) {
            s["GAutUsua"] = Value(session().user);
            return writeHistory(vuk::db(), s["CarpTipo"].text().padded(), int(s["CarpNro"].toInt()),
                                u("Autorización %1").arg(s["GAutRef"].str().trimmed()));
        });
    d.key("CarpTipo", txt(4), caps(4), "Carpeta").readOnly();
    d.beside("CarpNro", num(), Mask("999999999"), u("Número")).readOnly();
    d.header();
    d.field("GAutRef", txt(10), caps(10), "Referencia").upper();
    d.field("GAutFch", date(), Mask("99/99/9999"), "Fecha");
    d.field("GAutImpo", num(2), Mask("999,999,999,999.99"), "Importe");
    d.field("GAutCom", txt(40), chars(40), "Comentario");
    d.field("GAutUsua", num(), Mask("999"), "Usuario").readOnly();
    d.confirmField();
    registerRecord(d);
}

void registerSettings() {
    RecordDef d("wmantges", "WManTGes", u("Facturación del Tipo de Gestoría"), 263764);
    d.args({"CarpTipo"}).openOnKey();
    d.section(1, "GESTIP")
        .notNavigable()
        .title(u(" Tipos de Gestoría "))
        .keyRule([](RecordScreen& s) {
            // Opened without one of the 27 types (the console hands only
            // those), it offers the first.
            if (!isGestoriaType(s["CarpTipo"].text().padded()))
                s["CarpTipo"] = Value(Text(4, gestoriaTypes().front().first));
            return true;
        })
        .lookup("PRODUC", "Cod_prod", "Cod_prod", "Des_prod", "Des_prod");
    d.key("CarpTipo", txt(4), Mask(), "Tipo").choices(gestoriaTypes());
    d.header();
    d.field("GTipFact", txt(7), caps(7), "Tipo de Factura").upper();
    d.field("GTipNC", txt(7), caps(7), u("Tipo de Nota de Crédito")).upper();
    d.field("Cod_prod", num(), Mask("999999999999999"), "Producto")
        .picker("wselprod", {PickArg::self(), PickArg::lit(Value(Text(3, u"VEN")))});
    d.readout("Des_prod", txt(30), chars(30));
    d.confirmField();
    registerRecord(d);
}

// ---- wgbuscar (type, number)

void registerSearch() {
    ListDef d("wgbuscar", "WGBuscar", u("Buscar Carpeta de Gestoría"), 263765);
    d.filter("Gest", txt(15), caps(15), u("Nro.Gestión :")).upper();
    d.filter("Cli", num(), Mask("999999"), "Cliente =").picker("wseldeud").handing(Value(0));
    d.statement(
        "SELECT [CarpTipo], [CarpNro], [CarpCli], [CarpNro1], [CarpDes1] FROM [FOLDER] WITH "
        "(NOLOCK) WHERE ([CarpTipo] >= 'GE  ') AND ([CarpTipo] <= 'GEZZ') AND ([CarpNro1] like ?) "
        "AND ([CarpCli] = ? OR ? = 0) ORDER BY [CarpNro1], [CarpTipo], [CarpNro] ",
        {Param::prefix("Gest", 15), Param::field("Cli"), Param::field("Cli")});
    d.column(" Tipo ", "CarpTipo", txt(4), chars(4));
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(u(" Nro.Gestión "), "CarpNro1", txt(15), chars(15));
    d.column(" Cliente ", "CarpCli", num(), Mask("999999"));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30));
    // Only the 27 types come back to the console's type box.
    d.filterRows([](ListScreen& s) { return isGestoriaType(s["CarpTipo"].text().padded()); });
    d.choosing({"CarpTipo", "CarpNro"});
    d.pattern(Pattern::None);
    registerList(d);
}

// ---- wgesimpo (amount): the amount a credit note credits, 0 when left.

void registerAmountPrompt() {
    DialogDef d("wgesimpo", "WGesImpo", u("Importe de la Nota de Crédito"), 263766);
    d.arguments({"Monto"});
    d.declareVar("Monto", num(2));
    d.field("Importe", num(2), Mask("999,999,999,999.99"), "Importe");
    d.on("START", [](DialogScreen& s) { s["Monto"] = Value(Num::fromRaw(0, 2)); });
    d.on("ENTER", [](DialogScreen& s) {
        if (s["Importe"].num() <= Num(0)) {
            s.error(u("El importe debe ser mayor que cero"));
            return;
        }
        s["Monto"] = Value(s["Importe"].num().rounded(2));
        s.close();
    });
    registerDialog(d);
}

// ---- the lists that act on the folders marked "X" in them

using FolderAction = bool (*)(data::Database&, const QString&, int, QString*);

struct MarkList {
    const char* program;
    const char* display;
    const char* caption;
    int help;
    int status;       // the folders' status
    bool bySupplier;  // asks a supplier at START
    bool settled;     // only folders whose payments are invoiced and invoices paid
    FolderAction action;
    const char* tooltip;
};

// Every valid payment invoiced and no invoice of the folder left to pay.
// Asked for every folder the list loads: a page of folders is read at once.
bool settled(data::Database& db, const QString& tipo, int nro) {
    static data::KeyRead openPayment(QStringLiteral("agency_folder_settled"),
                                     {QStringLiteral("[GESPAG] WITH (NOLOCK)"),
                                      {QStringLiteral("[CarpTipo]"), QStringLiteral("[CarpNro]")},
                                      {QStringLiteral("[GPagLin]")},
                                      QStringLiteral("([GPagStat] = 0) AND ([DocuNro] = 0)"),
                                      {}});
    if (openPayment.find(db, {type4(tipo), Value(nro)})) return false;
    TypeSettings t;
    if (!readSettings(db, tipo, &t)) return true;
    static data::KeyRead unpaid(
        QStringLiteral("agency_folder_unpaid"),
        {QStringLiteral("[DOCUME] T1 WITH (NOLOCK) JOIN [DOCCAR] T2 WITH (NOLOCK) ON "
                        "T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = T1.[DocuNro]"),
         {QStringLiteral("T2.[CarpTipo]"), QStringLiteral("T2.[CarpNro]"),
          QStringLiteral("T1.[DocuTip]")},
         {QStringLiteral("T1.[DocuNro]")},
         QStringLiteral("T1.[DocuStatus] < 0 OR T1.[DocuPend] <> 0"),
         {}});
    return !unpaid.find(db, {type4(tipo), Value(nro), Value(Text(7, t.invoice))});
}

void registerMarkList(const MarkList& m) {
    ListDef d(QString::fromLatin1(m.program), QString::fromLatin1(m.display), u(m.caption), m.help);
    d.filter("Tip", txt(4), caps(4), "Tipo =").readOnly();
    auto supplier = d.filter("Acr", num(), Mask("999999"), "Proveedor =").readOnly();
    if (!m.bySupplier) supplier.hidden();
    d.argumentsInto({"Tip"});
    const QString bySupplier =
        m.bySupplier ? QStringLiteral("AND ([CarpAcr] = ?) ") : QStringLiteral("AND (0 = ?) ");
    d.statement(QStringLiteral("SELECT [CarpTipo], [CarpNro], [CarpCli], [CarpAcr], [CarpNro1], "
                               "[CarpDes1] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpTipo] = ?) "
                               "AND ([CarpStat] = %1) %2ORDER BY [CarpTipo], [CarpNro] ")
                    .arg(m.status)
                    .arg(bySupplier),
                {Param::field("Tip"), m.bySupplier ? Param::field("Acr") : Param::fixed(Value(0))});
    d.optionColumn(" X ");
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(" Cliente ", "CarpCli", num(), Mask("999999"));
    d.column(" Nombre ", "Nom", txt(30), chars(30)).upper();
    d.column(" Proveedor ", "CarpAcr", num(), Mask("999999"));
    d.column(u(" Nro.Gestión "), "CarpNro1", txt(15), chars(15));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30));
    d.keep("CarpTipo", txt(4));
    if (m.settled)
        d.filterRows([](ListScreen& s) {
            return settled(db(), s["CarpTipo"].text().padded(), int(s["CarpNro"].toInt()));
        });
    d.onLoad([](ListScreen& s) {
        s.call(QStringLiteral("pgetclin"), {s["CarpCli"], s["Nom"]});
        return s.append();
    });
    const FolderAction action = m.action;
    d.walkWith({kUnknownOption, true, WalkReload::OnceKeep});
    d.option('X', u(m.tooltip), [action](ListScreen& s) {
        QString error;
        if (!action(db(), s["CarpTipo"].text().padded(), int(s["CarpNro"].toInt()), &error))
            s.error(error);
    });
    if (m.bySupplier)
        d.on("START", [](ListScreen& s) {
            Value acr(0);
            s.call(QStringLiteral("wselacre"), {acr});
            s["Acr"] = Value(Num(acr.toInt()));
            if (Field* f = s.field(QStringLiteral("Acr"))) f->old = s["Acr"];
        });
    d.pattern(Pattern::None);
    registerList(d);
}

const MarkList kMarkLists[] = {
    {"wgescnf", "WGesCnf", "Confirmar Carpetas", 263767, 0, false, false, confirmFolder,
     "Confirma la carpeta"},
    {"wgescafp", "WGesCaFP", "Bajas de Carpetas Facturadas y Pagas", 263768, 1, false, true,
     cancelFolder, "Da de baja la carpeta"},
    {"wgescapr", "WGesCaPr", "Bajas de Carpetas por Proveedor", 263769, 1, true, false,
     cancelFolder, "Da de baja la carpeta"},
};

}  // namespace

void registerViews() {
    registerAccount();
    registerHistory();
    registerObservations();
    registerAuthorisation();
    registerSettings();
    registerSearch();
    registerAmountPrompt();
    for (const MarkList& m : kMarkLists) registerMarkList(m);
}

}  // namespace vuk::agency

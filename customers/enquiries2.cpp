// The customer's credit change and the sub-client enquiries the sub-client
// list calls: sales by sub-client, one sub-client's sales by product, its
// account statement, and the printed list of an account's sub-clients.
//
// The sales header carries no sub-client of its own, so the sub-client a
// document was made for is kept beside it in DOCSCL, one row per document;
// a document without one belongs to no sub-client and is left out here.

#include <map>

#include "customers/parts.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"

namespace vuk::customers {

using namespace vuk::ui;

namespace {

constexpr const char* kCreditByGrade = "El Crédito de este Cliente depende del Grado";
constexpr const char* kNegativeCredit = "El Crédito no puede ser negativo";

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

Num zero2() {
    return Num::fromRaw(0, 2);
}

// Invoices and debit notes are sales; credit notes take them back. Orders,
// quotes, payments and the rest are not sales.
enum class Kind { Other, Sale, Credit };
Kind kindOf(const QString& tip) {
    if (tip.startsWith(QLatin1String("FC")) || tip.startsWith(QLatin1String("DC")))
        return Kind::Sale;
    if (tip.startsWith(QLatin1String("NC"))) return Kind::Credit;
    return Kind::Other;
}

// The launcher's arguments, read while the screen starts.
Value launcherArg(Screen& s, size_t i) {
    const Args* a = s.launcherArguments();
    return a && i < a->size() ? (*a)[i] : Value();
}

void setKept(Screen& s, const QString& name, const Value& v) {
    s[name].receive(v);
    if (Field* f = s.field(name)) f->old = s[name];
}

// The period fields start at the first of the month up to today.
void periodFilters(ListDef& d) {
    d.filter("Desde", date(), Mask("99/99/9999"), QStringLiteral("Desde"));
    d.filter("Hasta", date(), Mask("99/99/9999"), QStringLiteral("Hasta"));
}
void startPeriod(ListScreen& s) {
    const QDate today = services().today();
    setKept(s, "Desde", Value(Date(today.year(), today.month(), 1)));
    setKept(s, "Hasta", Value(Date(today)));
}

void customerLine(ListDef& d) {
    d.field("Nro_deudor", num(), Mask("999,999"), QStringLiteral("Cliente =")).readOnly();
    d.field("Nom_deudor", txt(30), chars(30)).readOnly().upper();
}

QString customerName(int64_t customer) {
    QString name;
    if (!Context::instance().hasDb()) return name;
    auto& st = db().prepare("wvsubcli_deudor",
                            "SELECT [Nom_deudor] FROM [DEUDOR] WITH (NOLOCK) WHERE "
                            "([Nro_deudor] = ?) ");
    st.bind(0, Value(Num(customer)));
    if (st.fetchFirst() == data::kRow) name = st.str(0);
    st.close();
    return name;
}

// ---------------------------------------------------------------- wcredcl

// The transaction a lock read opened, when it was not already open: rolled
// back unless committed.
struct Opened {
    Opened(data::Database& d, bool m) : db(d), mine(m) {}
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened() {
        if (mine && !done && db.inTransaction()) db.rollback();
    }
    bool commit() {
        done = true;
        return !mine || db.commit();
    }
    data::Database& db;
    bool mine;
    bool done = false;
};

// wcredcl: customer. The credit granted (DeudWindow, what pgetdisp counts
// from) and what is available of it; the new credit is written under lock
// with a note of who changed it, and only while the customer's credit does
// not depend on his grade.
void registerCreditChange() {
    DialogDef d("wcredcl", "WCredCl", u8("Cambio de Crédito"), 262480);
    d.arguments({"Nro_deudor"});
    d.field("Nro_deudor", num(), Mask("999,999"), QStringLiteral("Cliente")).readOnly();
    d.field("Nom_deudor", txt(30), chars(30)).readOnly().upper();
    d.field("Credito", num(2), Mask("999999999.99"), u8("Crédito Actual")).readOnly();
    d.field("Disponible", num(2), Mask("-999999999.99"), QStringLiteral("Disponible")).readOnly();
    // A sign may be typed: Confirmar says why a negative credit is refused.
    d.field("Nuevo", num(2), Mask("999999999.99"), u8("Nuevo Crédito"))
        .negative()
        .tooltip(u8("Crédito que se concede al cliente"));
    d.on("START", [](DialogScreen& s) {
        if (!Context::instance().hasDb()) {
            s.close();
            return;
        }
        const Value customer(Num(s["Nro_deudor"].toInt()));
        auto& st = db().prepare("wcredcl_read",
                                "SELECT [Nom_deudor], [DeudWindow], [DeudCredxG] FROM [DEUDOR] "
                                "WITH (NOLOCK) WHERE ([Nro_deudor] = ?) ");
        st.bind(0, customer);
        if (st.fetchFirst() != data::kRow) {
            st.close();
            s.error(QStringLiteral("No existe el cliente %1").arg(customer.toInt()));
            s.close();
            return;
        }
        s["Nom_deudor"] = Value(st.text(0, 30));
        const Num credit = st.num(1, 2);
        const QString byGrade = st.str(2);
        st.close();
        // The callers refuse it already; a customer changed since is refused here.
        if (byGrade != QLatin1String("N")) {
            s.error(u8(kCreditByGrade));
            s.close();
            return;
        }
        s["Credito"] = Value(credit);
        s["Nuevo"] = Value(credit);
        Value& available = s["Disponible"];
        available = Value(zero2());
        s.call("pgetdisp", {1, s["Nro_deudor"], available});
        s.focusOn("Nuevo");
    });
    d.on("ENTER", [](DialogScreen& s) {
        const Num wanted = s["Nuevo"].num().rounded(2);
        if (wanted.sign() < 0) {
            s.error(u8(kNegativeCredit));
            return;
        }
        data::Database& d = db();
        const Value customer(Num(s["Nro_deudor"].toInt()));
        // The lock read opens the transaction without waiting for another
        // workstation; an early end undoes it. Inside a caller's transaction
        // the change stands or falls with that.
        Opened tx(d, !d.inTransaction());
        auto& read = d.prepare("wcredcl_lock",
                               "SELECT [DeudWindow], [DeudCredxG] FROM [DEUDOR] WITH (UPDLOCK) "
                               "WHERE ([Nro_deudor] = ?) ");
        read.bind(0, customer);
        const int status = read.fetchFirst();
        if (status == data::kHeld) {
            s.error(u8(data::kHeldMessage));  // the dialog stays for another try
            return;
        }
        if (status != data::kRow) {
            read.close();
            s.error(status == data::kNoMoreRows
                        ? QStringLiteral("No existe el cliente %1").arg(customer.toInt())
                        : read.lastError());
            s.close();
            return;
        }
        const Num old = read.num(0, 2);
        const QString byGrade = read.str(1);
        read.close();
        if (byGrade != QLatin1String("N")) {
            s.error(u8(kCreditByGrade));
            s.close();
            return;
        }
        if (wanted != old) {
            auto& upd = d.prepare("wcredcl_write",
                                  "UPDATE [DEUDOR] SET [DeudWindow] = ? WHERE ([Nro_deudor] = ?) ");
            upd.bind(0, Value(wanted)).bind(1, customer);
            if (upd.execute() != data::kRow || upd.rowsAffected() != 1) {
                s.error(u8("No se pudo cambiar el crédito: %1").arg(upd.lastError()));
                return;
            }
            call("paudit",
                 {Value(Num(session().user)), Value(u8("Crédito cliente %1: %2 -> %3")
                                                        .arg(customer.toInt())
                                                        .arg(old.toString(), wanted.toString()))});
        }
        if (!tx.commit()) {
            s.error(u8("No se pudo cambiar el crédito: %1").arg(d.lastError()));
            return;
        }
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- wvsubcli

struct SubTotals {
    QString name;
    int documents = 0;
    Num sales = zero2();
    Num credits = zero2();
};

// wvsubcli: customer. Each sub-client of the account with the count and the
// totals of its invoices and debit notes, its credit notes and the net, in
// the period.
void registerSalesBySubclient() {
    ListDef d("wvsubcli", "WVSubCli", "Ventas por SubClientes", 262481);
    d.argument();
    customerLine(d);
    periodFilters(d);
    d.fillFromList();
    d.optionColumn(" Op. ");
    d.column(u8(" Código "), "SCliNro", num(), Mask("9999"));
    d.column(" Nombre SubCliente ", "SCliNom", txt(30), chars(30)).upper();
    d.column(" Comprob. ", "Comprob", num(), Mask("99999"));
    d.column(" Ventas ", "Ventas", num(2), Mask("999999999.99"));
    d.column(u8(" Créditos "), "Creditos", num(2), Mask("999999999.99"));
    d.column(" Neto ", "Neto", num(2), Mask("-999999999.99"));
    d.pattern(Pattern::None);
    d.hide({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.walkWith({QString(), true, WalkReload::None});
    d.option('P', u8("Ventas por productos del subcliente"), [](ListScreen& s) {
        s.call("wvxpxsui", {s["Nro_deudor"], s["Nom_deudor"], s["SCliNro"], s["SCliNom"]});
    });
    d.option('3', u8("Cuenta del subcliente"), [](ListScreen& s) {
        s.call("wctascli", {s["Nro_deudor"], s["Nom_deudor"], s["SCliNro"], s["SCliNro"]});
    });
    d.on("START", [](ListScreen& s) {
        setKept(s, "Nro_deudor", Value(Num(s.argument().toInt())));
        s["Nom_deudor"] = Value(Text(30, customerName(s["Nro_deudor"].toInt())));
        startPeriod(s);
    });
    d.onLoad([](ListScreen& s) {
        if (!Context::instance().hasDb()) return 1;
        data::Database& d = db();
        const Value customer(Num(s["Nro_deudor"].toInt()));
        std::map<int64_t, SubTotals> subs;
        auto& list = d.prepare("wvsubcli_subs",
                               "SELECT [SCliNro], [SCliNom] FROM [SUBCLI] WITH (NOLOCK) WHERE "
                               "([Nro_deudor] = ?) ORDER BY [Nro_deudor], [SCliNro] ");
        list.bind(0, customer);
        for (int r = list.fetchFirst(); r == data::kRow; r = list.fetchNext())
            subs[list.integer(0)].name = list.str(1);
        list.close();
        // Summed here rather than by the engine, so the totals stay exact.
        auto& docs = d.prepare(
            "wvsubcli_docs",
            "SELECT T0.[SCliNro], T1.[DocuTip], T1.[DocuTotal] FROM [DOCSCL] T0 WITH (NOLOCK) "
            "INNER JOIN [DOCUME] T1 WITH (NOLOCK) ON T1.[DocuTip] = T0.[DocuTip] AND "
            "T1.[DocuNro] = T0.[DocuNro] WHERE (T0.[Nro_deudor] = ?) AND (T1.[Nro_deudor] = ?) "
            "AND (T1.[DocuFchEmi] >= ?) AND (T1.[DocuFchEmi] <= ?) AND (T1.[DocuStatus] >= 0) "
            "ORDER BY T0.[SCliNro] ");
        docs.bind(0, customer).bind(1, customer).bind(2, s["Desde"]).bind(3, s["Hasta"]);
        for (int r = docs.fetchFirst(); r == data::kRow; r = docs.fetchNext()) {
            const Kind k = kindOf(docs.str(1));
            if (k == Kind::Other) continue;
            SubTotals& t = subs[docs.integer(0)];
            ++t.documents;
            (k == Kind::Sale ? t.sales : t.credits) += docs.num(2, 2);
        }
        docs.close();
        for (const auto& [number, t] : subs) {
            s["SCliNro"] = Value(Num(number));
            s["SCliNom"] = Value(Text(30, t.name));
            s["Comprob"] = Value(Num(t.documents));
            s["Ventas"] = Value(t.sales.rounded(2));
            s["Creditos"] = Value(t.credits.rounded(2));
            s["Neto"] = Value((t.sales - t.credits).rounded(2));
            if (s.append() == 2) return 2;
        }
        return 1;
    });
    registerList(d);
}

// ---------------------------------------------------------------- wvxpxsui

struct ProductTotals {
    QString name;
    Num quantity = Num::fromRaw(0, 4);
    Num amount = zero2();
};

// wvxpxsui: customer, customer name, sub-client, sub-client name, all handed
// back as they came. The sub-client's invoiced products in the period, each
// with its quantity and its amount before VAT (the line's quantity by price
// less its discount, then the document's two discounts); credit notes take
// theirs back.
void registerSalesByProduct() {
    ListDef d("wvxpxsui", "WVxPxSui", "Ventas por Productos del SubCliente", 262482);
    d.argument();
    customerLine(d);
    d.field("SCliNro", num(), Mask("9999"), QStringLiteral("SubCliente =")).readOnly();
    d.field("SCliNom", txt(30), chars(30)).readOnly().upper();
    periodFilters(d);
    d.fillFromList();
    d.column(u8(" Producto "), "Cod_prod", num(), Mask("999999999999999"));
    d.column(u8(" Descripción "), "Des_prod", txt(40), chars(40));
    d.column(" Cantidad ", "Cantidad", num(4), Mask("-99999999.9999"));
    d.column(" Importe ", "Importe", num(2), Mask("-999999999.99"));
    d.pattern(Pattern::None);
    d.hide({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir", "Confirmar"});
    d.on("START", [](ListScreen& s) {
        setKept(s, "Nro_deudor", Value(Num(s.argument().toInt())));
        s["Nom_deudor"].receive(launcherArg(s, 1));
        setKept(s, "SCliNro", Value(Num(launcherArg(s, 2).toInt())));
        s["SCliNom"].receive(launcherArg(s, 3));
        startPeriod(s);
    });
    d.onLoad([](ListScreen& s) {
        if (!Context::instance().hasDb()) return 1;
        const Value customer(Num(s["Nro_deudor"].toInt()));
        auto& st = db().prepare(
            "wvxpxsui_lines",
            "SELECT T2.[Cod_prod], T3.[Des_prod], T2.[DocuCantid], T2.[Precio], T2.[DocuBoniLi], "
            "T1.[DocuTip], T1.[DocuDto1], T1.[DocuDto2] FROM [DOCSCL] T0 WITH (NOLOCK) "
            "INNER JOIN [DOCUME] T1 WITH (NOLOCK) ON T1.[DocuTip] = T0.[DocuTip] AND "
            "T1.[DocuNro] = T0.[DocuNro] "
            "INNER JOIN [DOCULI] T2 WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND "
            "T2.[DocuNro] = T1.[DocuNro] "
            "LEFT OUTER JOIN [PRODUC] T3 WITH (NOLOCK) ON T3.[Cod_prod] = T2.[Cod_prod] "
            "WHERE (T0.[Nro_deudor] = ?) AND (T0.[SCliNro] = ?) AND (T1.[Nro_deudor] = ?) AND "
            "(T1.[DocuFchEmi] >= ?) AND (T1.[DocuFchEmi] <= ?) AND (T1.[DocuStatus] >= 0) "
            "ORDER BY T2.[Cod_prod] ");
        st.bind(0, customer)
            .bind(1, Value(Num(s["SCliNro"].toInt())))
            .bind(2, customer)
            .bind(3, s["Desde"])
            .bind(4, s["Hasta"]);
        std::map<Num, ProductTotals> products;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            const Kind k = kindOf(st.str(5));
            if (k == Kind::Other) continue;
            ProductTotals& t = products[st.num(0, 0)];
            t.name = st.str(1);
            const Num qty = st.num(2, 4);
            const Num line = Num::multiply(qty, st.num(3, 5), 2) - st.num(4, 2);
            const Num kept = (Num(100) - st.num(6, 2)) * (Num(100) - st.num(7, 2));
            const Num amount = Num::divide(line * kept, Num(10000), 2);
            t.quantity += k == Kind::Sale ? qty : -qty;
            t.amount += k == Kind::Sale ? amount : -amount;
        }
        st.close();
        for (const auto& [code, t] : products) {
            s["Cod_prod"] = Value(code);
            s["Des_prod"] = Value(Text(40, t.name));
            s["Cantidad"] = Value(t.quantity.rounded(4));
            s["Importe"] = Value(t.amount.rounded(2));
            if (s.append() == 2) return 2;
        }
        return 1;
    });
    registerList(d);
}

// ---------------------------------------------------------------- wctascli

// The statement hands the sub-client it shows back in the launcher's fourth
// argument, where the caller keeps it.
class SubclientAccount : public ListScreen {
  public:
    using ListScreen::ListScreen;

  protected:
    void unload() override {
        if (launcherArgs_ && launcherArgs_->size() > 3)
            (*launcherArgs_)[3] = Value(Num(var(QStringLiteral("SCliNro")).toInt()));
        ListScreen::unload();
    }
};

void readSubclientName(ListScreen& s) {
    s["SCliNom"] = Value(Text(30));
    if (!Context::instance().hasDb()) return;
    auto& st = db().prepare("wctascli_subcli",
                            "SELECT [SCliNom] FROM [SUBCLI] WITH (NOLOCK) WHERE "
                            "([Nro_deudor] = ?) AND ([SCliNro] = ?) ");
    st.bind(0, Value(Num(s["Nro_deudor"].toInt()))).bind(1, Value(Num(s["SCliNro"].toInt())));
    if (st.fetchFirst() == data::kRow) s["SCliNom"] = Value(st.text(0, 30));
    st.close();
}

// wctascli: customer, customer name, sub-client, the sub-client again. The
// sub-client's confirmed documents from a date on, each as a debit or a
// credit, with the balance after it; another sub-client of the account can
// be typed in.
void registerSubclientStatement() {
    ListDef d("wctascli", "WCtaSCli", "Cuenta del SubCliente", 262483);
    d.argument();
    customerLine(d);
    d.filter("SCliNro", num(), Mask("9999"), QStringLiteral("SubCliente ="));
    d.field("SCliNom", txt(30), chars(30)).readOnly().upper();
    d.filter("Desde", date(), Mask("99/99/9999"), QStringLiteral("Desde >="));
    d.statement(
        QStringLiteral(
            "SELECT T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro], T1.[DocuTotal], T1.[DocuPend], "
            "T1.[DocuMoneda] FROM [DOCSCL] T0 WITH (NOLOCK) INNER JOIN [DOCUME] T1 WITH "
            "(NOLOCK) ON T1.[DocuTip] = T0.[DocuTip] AND T1.[DocuNro] = T0.[DocuNro] WHERE "
            "(T0.[Nro_deudor] = ?) AND (T0.[SCliNro] = ?) AND (T1.[Nro_deudor] = ?) AND "
            "(T1.[DocuFchEmi] >= ?) AND (T1.[DocuStatus] >= 0) ORDER BY T1.[DocuFchEmi], "
            "T1.[DocuTip], T1.[DocuNro] "),
        {Param::field("Nro_deudor"), Param::field("SCliNro"), Param::field("Nro_deudor"),
         Param::field("Desde")});
    d.optionColumn(" Op. ");
    balanceColumns(d);
    d.pattern(Pattern::None);
    d.option('2', u8("Cabezal del comprobante"), [](ListScreen& s) {
        s.call("wvvercab", {s["DocuTip"], s["DocuNro"]});
    });
    d.on("START", [](ListScreen& s) {
        setKept(s, "Nro_deudor", Value(Num(s.argument().toInt())));
        s["Nom_deudor"].receive(launcherArg(s, 1));
        setKept(s, "SCliNro", Value(Num(launcherArg(s, 2).toInt())));
        resetBalance(s);
    });
    d.on("REFRESH", [](ListScreen& s) {
        resetBalance(s);
        readSubclientName(s);
    });
    d.onLoad(balanceRow);
    auto def = std::make_shared<const ListDef>(d);
    Registry::instance().add(
        def->program,
        [def](Args& args) {
            Screen::launch(def->program, args,
                           [def] { return std::make_shared<SubclientAccount>(def); });
        },
        def->display);
}

// ---------------------------------------------------------------- wrsubcli

Report subclientList(int64_t customer) {
    Report r("Listado de SubClientes");
    r.param("Cliente", QStringLiteral("%1 %2").arg(customer).arg(customerName(customer)))
        .query("wrsubcli.rows",
               "SELECT [SCliNro], [SCliNom], [SCliCed], [SCliChDNro], [SCliStatus], "
               "[SCliSConta] FROM [SUBCLI] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) ORDER BY "
               "[Nro_deudor], [SCliNro] ",
               {Value(Num(customer))})
        .column(u8("Código"), 6, "9999", "SCliNro")
        .column("Nombre SubCliente", 30, "", "SCliNom")
        .column(u8("Cédula"), 8, "9999999", "SCliCed")
        .column("CD", 2, "9", "SCliChDNro")
        .column(u8("Situación de la Cuenta"), 28, "",
                [](const report::Row& row) {
                    for (const auto& [v, text] : subclientStatuses())
                        if (v == row[4].str()) return Value(text);
                    return row[4];
                })
        .column("Modo", 4, "", "SCliSConta")
        .count();
    r.grandTotal("Total SubClientes");
    return r;
}

// wrsubcli: customer, handed back as it came. The destination, then the
// account's sub-clients to it.
void printSubclients(Args& a) {
    if (a.empty()) return;
    static OutputChoice kept;
    const int64_t customer = a[0].toInt();
    issueReport(QStringLiteral("Listado de SubClientes"), true, kept,
                [customer] { return subclientList(customer); });
}

}  // namespace

void registerSubclientEnquiries() {
    // The sub-client each sales document was made for.
    data::Catalogue::instance().add(data::table(
        "DOCSCL",
        {data::text("DocuTip", 7), data::integer("DocuNro", 7), data::integer("Nro_deudor", 6),
         data::smallint("SCliNro", 4)},
        {"DocuTip", "DocuNro"}, {data::Index{"DOCSCL_SCLI", {"Nro_deudor", "SCliNro"}}}));
    registerCreditChange();
    registerSalesBySubclient();
    registerSalesByProduct();
    registerSubclientStatement();
    Registry::instance().add("wrsubcli", printSubclients, "WRSubCli");
}

}  // namespace vuk::customers

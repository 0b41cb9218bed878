// The day summary: wvresdia lists, for one date, the sales and returns of
// each means of payment in pesos and dollars, as pvresdia gathers them;
// pvresdix exports that list. A customer's means of payment is the one of
// his due-date profile (DEUDOR.PlazCod -> PERFIL.MPagCod -> KMPAG).

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/output/report.h"
#include "reports/sales/parts.h"
#include "sales/figures.h"

namespace vuk::reports::sales {

using namespace ui;
namespace fig = vuk::sales::figures;

namespace {

constexpr int kEntries = 200;
const char* const kNoMeans = "SIN MEDIO DE PAGO";
const char* const kAmount = "999999999.99";

// The heading bases of the amount columns, per currency: its sales,
// returns and total columns.
struct Headings {
    const char* var;
    const char* base;
    bool second;
};
const Headings kHeadings[] = {{"Vmn", "Ventas ", false},  {"Dmn", "Dev. ", false},
                              {"Totmn", "Total ", false}, {"Vus", "Ventas ", true},
                              {"Dus", "Dev. ", true},     {"Totus", "Total ", true}};

// The symbols of currencies 1 and 2 as stored, trailing blanks kept; a
// currency MONEDA lacks is left out. The statement is prepared once per run.
std::map<int, QString> symbols(bool withCancelCheck) {
    std::map<int, QString> out;
    if (!Context::instance().hasDb()) return out;
    auto& st =
        db().prepare(QStringLiteral("wvresdia_moneda"),
                     u("SELECT [Cod_moneda], [Simbolo_mo] FROM [MONEDA] WITH (NOLOCK) WHERE "
                       "([Cod_moneda] >= 1) AND ([Cod_moneda] <= 2) ORDER BY [Cod_moneda] "));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        out[int(st.integer(0))] = st.text(1, 5).padded();
        if (withCancelCheck && services().interruptRequested() && services().cancelCheck()) break;
    }
    st.close();
    return out;
}

QString headingOf(const Headings& h, const std::map<int, QString>& sym) {
    const auto it = sym.find(h.second ? 2 : 1);
    if (it == sym.end()) return QStringLiteral(" %1").arg(u(h.base));
    return u(h.base) + it->second;
}

Array table() {
    return Array(kEntries, 5, Value(Num::fromRaw(0, 2)));
}
Array descriptions() {
    return Array(kEntries, 1, Value(Text(30)));
}

// pvresdia: date, Tabla (200 x 5), Desc (200), Tope. One entry per means
// of payment, by code: sales and returns (with VAT) in pesos, then in
// dollars; other currencies are left out.
void pvresdia(Args& a) {
    if (a.size() < 4 || !Context::instance().hasDb()) return;
    struct Entry {
        QString name;
        Num v[4] = {Num::fromRaw(0, 2), Num::fromRaw(0, 2), Num::fromRaw(0, 2), Num::fromRaw(0, 2)};
    };
    auto& st = db().prepare(
        QStringLiteral("pvresdia"),
        u("SELECT ISNULL(K.[MPagCod], 0), ISNULL(K.[MPagDesc], ''), D.[DocuMoneda], ") +
            fig::signOf(u("D")) +
            u(", D.[DocuTotal] FROM [DOCUME] D WITH (NOLOCK) LEFT JOIN [DEUDOR] C WITH (NOLOCK) "
              "ON C.[Nro_deudor] = D.[Nro_deudor] LEFT JOIN [PERFIL] P WITH (NOLOCK) ON "
              "P.[PlazCod] = C.[PlazCod] LEFT JOIN [KMPAG] K WITH (NOLOCK) ON K.[MPagCod] = "
              "P.[MPagCod] WHERE (D.[DocuFchEmi] = ?) AND (D.[DocuMoneda] >= 1) AND "
              "(D.[DocuMoneda] <= 2) AND ") +
            fig::counted(u("D")) + u(" ORDER BY D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]"));
    st.bind(0, Value(a[0].date()));
    std::map<int, Entry> entries;
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        const int code = int(st.integer(0));
        Entry& e = entries[code];
        e.name = code == 0 ? u(kNoMeans) : st.str(1).trimmed();
        const int k = (st.integer(2) == 2 ? 2 : 0) + (st.integer(3) < 0 ? 1 : 0);
        e.v[k] += st.num(4, 2);
    }
    st.close();
    if (r == data::kFailed) return services().error(st.lastError());
    Array t = table(), d = descriptions();
    int n = 0;
    for (const auto& [code, e] : entries) {
        if (n == kEntries) break;
        ++n;
        t.set(n, 1, Value(Num(code)));
        for (int i = 0; i < 4; ++i) t.set(n, i + 2, Value(e.v[i]));
        d.set(n, 1, Value(Text(30, e.name)));
    }
    a[1] = Value(std::move(t));
    a[2] = Value(std::move(d));
    a[3] = Value(n);
}

// pvresdix: Tabla, Desc, Tope. The eight columns of the grid to the file
// the export file dialog names; a blank name exports nothing.
void pvresdix(Args& a) {
    if (a.size() < 3) return;
    static Value arc(Text(40)), fmt(Text(3));
    call(QStringLiteral("wexpxls"), {arc, fmt});
    if (arc.str().trimmed().isEmpty()) return;
    const auto format = formatFromCode(fmt.str().trimmed());
    const int tope = std::min(int(a[2].toInt()), kEntries);
    const Array& t = a[0].array();
    const Array& d = a[1].array();
    std::vector<report::Row> rows;
    const auto at = [&t](int i, int c) {
        return i <= t.rows() && c <= t.columns() ? t.at(i, c).num() : Num::fromRaw(0, 2);
    };
    for (int i = 1; i <= tope; ++i) {
        rows.push_back(
            {Value(at(i, 1).rounded(0)), Value(i <= d.rows() ? d.at(i, 1).str() : QString()),
             Value(at(i, 2)), Value(at(i, 4)), Value(at(i, 3)), Value(at(i, 5)),
             Value((at(i, 2) - at(i, 3)).rounded(2)), Value((at(i, 4) - at(i, 5)).rounded(2))});
    }
    const auto sym = symbols(false);
    Report rep(u("Resumen del día"));
    rep.rows(std::move(rows));
    rep.column(u("#"), 4, u("999"), 0);
    rep.column(u("Medio de pago"), 30, QString(), 1);
    const int order[] = {0, 3, 1, 4, 2, 5};  // sales 1, sales 2, returns 1, returns 2, totals
    for (int k = 0; k < 6; ++k)
        rep.column(headingOf(kHeadings[order[k]], sym).trimmed(), 13, u(kAmount), k + 2);
    rep.run(Output::toFile(arc.str().trimmed(), format.value_or(OutputFormat::Xlsx)));
}

void wvresdia() {
    ListDef d("wvresdia", "WvResDia", u("Resumen del día"), 263270);
    d.header = Header::None;
    // Left open beside the other screens: its reads never wait for, nor see,
    // another screen's transaction.
    d.modeless = true;
    d.ownConnection = true;
    d.fillFromList();
    d.displayOnly();
    d.field("Fecha", date(), Mask("99/99/99"), "Resumen de la fecha").help("Fecha");
    d.column(" # ", "Tipo", num(), Mask("999"));
    d.column(" Medio de pago ", "Des", txt(30), chars(30)).upper();
    d.column(" Ventas ", "Vmn", num(2), Mask(kAmount));
    d.column(" Ventas ", "Vus", num(2), Mask(kAmount));
    d.column(" Dev. ", "Dmn", num(2), Mask(kAmount));
    d.column(" Dev. ", "Dus", num(2), Mask(kAmount));
    d.column(" Total ", "Totmn", num(2), Mask(kAmount));
    d.column(" Total ", "Totus", num(2), Mask(kAmount));
    d.addButton("Exportar", "drive", "Exportar a una planilla", "EXPORTAR");
    if (Button* b = d.button(QStringLiteral("Exportar"))) {
        b->beside = QStringLiteral("Fecha");
        b->eventButton = false;
    }
    d.key(Key::F8, "EXPORTAR");
    d.key(Key::F10, "SALIR");
    d.on("START", [](ListScreen& s) {
        s.button(QStringLiteral("Salir"))->tooltip = u("Vuelve al Dialogo Anterior");
        if (Button* b = s.button(QStringLiteral("Renovar"))) b->tooltip = u("Refrescar Pantalla");
        if (Button* b = s.button(QStringLiteral("Ayuda")))
            b->tooltip = u("Ayuda sobre este Dialogo");
        s.declare(QStringLiteral("Tabla"), Value(table()));
        s.declare(QStringLiteral("Desc"), Value(descriptions()));
        s.declare(QStringLiteral("Tope"), num());
        const auto sym = symbols(true);
        for (const Headings& h : kHeadings)
            if (sym.count(h.second ? 2 : 1)) s.setColumnTitle(u(h.var), headingOf(h, sym));
        s["Fecha"] = Value(Date(services().today()));
    });
    d.on("REFRESH", [](ListScreen& s) {
        s.call(QStringLiteral("pvresdia"), {s["Fecha"], s["Tabla"], s["Desc"], s["Tope"]});
    });
    d.onLoad([](ListScreen& s) {
        const int tope = std::min(int(s["Tope"].toInt()), kEntries);
        const Array& t = s["Tabla"].array();
        const Array& desc = s["Desc"].array();
        const auto at = [&t](int i, int c) {
            return i <= t.rows() && c <= t.columns() ? t.at(i, c).num() : Num::fromRaw(0, 2);
        };
        for (int i = 1; i <= tope; ++i) {
            s["Tipo"] = Value(at(i, 1).rounded(0));
            s["Vmn"] = Value(at(i, 2).rounded(2));
            s["Dmn"] = Value(at(i, 3).rounded(2));
            s["Vus"] = Value(at(i, 4).rounded(2));
            s["Dus"] = Value(at(i, 5).rounded(2));
            s["Totmn"] = Value((at(i, 2) - at(i, 3)).rounded(2));
            s["Totus"] = Value((at(i, 4) - at(i, 5)).rounded(2));
            s["Des"] = Value(Text(30, i <= desc.rows() ? desc.at(i, 1).str() : QString()));
            s.append();
        }
        s.sortRows(QStringLiteral("Tipo"));
        return 1;
    });
    d.on("EXPORTAR", [](ListScreen& s) {
        if (s["Tope"].toInt() <= 0) return;
        s.call(QStringLiteral("pvresdix"), {s["Tabla"], s["Desc"], s["Tope"]});
    });
    d.on("SALIR", [](ListScreen& s) { s.release(); });
    registerList(d);
}

}  // namespace

void registerDaySummary() {
    auto& reg = Registry::instance();
    reg.add("pvresdia", pvresdia);
    reg.add("pvresdix", pvresdix);
    wvresdia();
}

}  // namespace vuk::reports::sales

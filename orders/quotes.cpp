// The quotes list wpresup: the folders of type "PRES" by number and
// description, each with its status and the customer of its "PRESUP"
// document, and every action on a quote: its record screen, the views of
// its document, printing, affecting, exploring, deleting and its status.
// It writes nothing itself.

#include "orders/quotes.h"

#include <algorithm>

#include "data/database.h"
#include "data/keyread.h"
#include "framework/core/context.h"
#include "framework/frames/list.h"
#include "orders/parts.h"
#include "values/utf8.h"

namespace vuk::orders {

using namespace ui;

namespace {

// The quote's document type, for every program that works on the document.
Value presup() {
    return Value(Text(7, u"PRESUP"));
}

void callDocument(ListScreen& s, const char* program) {
    s.call(QString::fromLatin1(program), {presup(), s["CarpNro"]});
}

void edit(ListScreen& s) {
    s.call(QStringLiteral("tcarpre"), {Value(Text(4, u"PRES")), s["CarpNro"]});
}

void deliveries(ListScreen& s) {
    s.call(QStringLiteral("wpdentr"), {presup(), s["CarpNro"], 1});
}

void remove(ListScreen& s) {
    s.call(QStringLiteral("wdelpres"), {s["CarpNro"], s["Ucod"], s["Usuanom"]});
}

void print(ListScreen& s) {
    s.call(QStringLiteral("pvprint"), {presup(), s["CarpNro"], 5, s["CarpStat"], ""});
}

void affect(ListScreen& s) {
    s.call(QStringLiteral("pafectar"), {presup(), s["CarpNro"], s["Op"], s["Ucod"], s["Usuanom"]});
}

void explore(ListScreen& s) {
    s.call(QStringLiteral("pexpcarp"), {s["CarpTipo"], s["CarpNro"]});
}

void changeStatus(ListScreen& s) {
    s.call(QStringLiteral("pchgstat"), {s["CarpNro"]});
}

// The statuses the " Stat " column shows: the Estado list, and the words of
// the quotes for one not yet confirmed.
std::vector<std::pair<QString, QString>> statusTexts() {
    auto list = estadoChoices();
    list.emplace_back(QStringLiteral("-1"), QStringLiteral("Sin Confirmar"));
    return list;
}

// LOAD: the customer of the quote's document, the cancel check after a
// document found, and the row appended.
int load(ListScreen& s) {
    Text name(30);
    if (Context::instance().hasDb()) {
        // A page of quotes reads its documents at once.
        static data::KeyRead read(
            QStringLiteral("W26302"),
            {QStringLiteral("[DOCUME] T1 WITH (NOLOCK) LEFT JOIN [DEUDOR] T2 WITH (NOLOCK) ON "
                            "T2.[Nro_deudor] = T1.[Nro_deudor]"),
             {QStringLiteral("T1.[DocuNro]"), QStringLiteral("T1.[CarpTipo]")},
             {QStringLiteral("T2.[Nom_deudor]")},
             QStringLiteral("T1.[DocuTip] = 'PRESUP'"),
             {}});
        const data::Row* row = read.find(db(), {s["CarpNro"], s["CarpTipo"]});
        if (row) {
            name = Text(30, row->front().str());
            offerCancel();
        }
    }
    s["Nom_deudor"] = Value(name);
    return s.append();
}

void declareGrid(ListDef& d) {
    d.filter("HCod", num(), Mask("999999"), u("Número >="));
    // Three fields that select nothing: no query reads them and leaving
    // them sets no reload.
    d.field("Cli", num(), Mask("999,999"), "Cliente >=");
    d.field("Fecha", date(), Mask("99/99/9999"), "Fecha >=");
    d.field("Stat", num(), Mask("99"), "Status =");
    d.filter("Desc", txt(40), chars(40), u("Descripción ::")).line(1);
    d.statement("W26301",
                "SELECT [CarpTipo], [CarpNro], [CarpStat], [CarpDes1] FROM [FOLDER] WITH "
                "(NOLOCK) WHERE ([CarpTipo] = 'PRES') AND ([CarpNro] >= ?) AND ([CarpDes1] LIKE "
                "?) ORDER BY [CarpTipo], [CarpNro] ",
                {Param::field("HCod"), Param::prefix("Desc", 40)});
    d.loadOnDemand();
    d.optionColumn(" Op. ");
    d.column(" Nro. ", "CarpNro", num(), Mask("999999999"));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30)).upper();
    d.column(" Stat ", "CarpStat", num(), Mask("99")).choices(statusTexts()).width(18);
    d.column(" Cliente ", "Nom_deudor", txt(30), chars(30)).upper();
    d.keep("CarpTipo", txt(4));
    // The workstation tests the description again, in any case.
    d.filterRows([](ListScreen& s) {
        const QString typed = s.str(QStringLiteral("Desc"));
        return s["CarpDes1"].text().padded().startsWith(typed, Qt::CaseInsensitive);
    });
    d.onLoad(load);
}

// A code whose guard is the quote's status: otherwise `refusal`.
ListFn atStatus(int status, const char* refusal, void (*act)(ListScreen&)) {
    return [=](ListScreen& s) {
        if (s["CarpStat"].toInt() == status)
            act(s);
        else
            s.error(u(refusal));
    };
}

void declareOptions(ListDef& d) {
    d.walkWith({u(kUnknownOption), /*clear*/ false, WalkReload::OnceTop});
    d.option('1', u("Edita el presupuesto"), edit);
    d.option('2', u("Cabezal del comprobante"), [](ListScreen& s) { callDocument(s, "wvvercab"); });
    d.option('3', u("Entregas del comprobante"), deliveries);
    d.option('4', u("Vencimientos del comprobante"),
             [](ListScreen& s) { callDocument(s, "wvervenc"); });
    d.option('5', u("Historia del comprobante"), [](ListScreen& s) { callDocument(s, "ppdhist"); });
    d.option('6', u("Elimina el presupuesto sin confirmar"), atStatus(-1, kConfirmedQuote, remove));
    d.option('7', u("Imprime el comprobante"), print);
    d.option('8', u("Nada"), [](ListScreen&) {});
    d.option('9', u("Nada"), [](ListScreen&) {});
    d.option('E', u("Explora la carpeta"), explore);
    d.option('R', u("Remito en tiempo real"), affect);
    d.option('D', u("Remito en diferido"), affect);
    d.option('V', u("Remitos del comprobante"), [](ListScreen& s) { callDocument(s, "wverremi"); });
    d.option('S', u("Cambia el status del presupuesto confirmado"),
             atStatus(0, kUnconfirmedQuote, changeStatus));
}

// A row event that leaves a reload code (0: none).
ListFn then(void (*act)(ListScreen&), int reload) {
    return [=](ListScreen& s) {
        act(s);
        if (reload) s.setReload(reload);
    };
}

void declareEvents(ListDef& d) {
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("tcarpre"), {Value(Text(4, u"PRES")), 0});
        s.setReload(1);
    });
    d.on("EDITAR", then(edit, 2));
    d.on("VISUALIZAR", [](ListScreen& s) { callDocument(s, "wvvercab"); });
    d.on("ENTREGAS", then(deliveries, 2));
    d.on("VENCIMIENTOS", then([](ListScreen& s) { callDocument(s, "wvervenc"); }, 2));
    d.on("HISTORIA", then([](ListScreen& s) { callDocument(s, "ppdhist"); }, 2));
    // Whatever the status: wdelpres and pchgstat judge the stored quote.
    d.on("ELIMINAR", then(remove, 1));
    d.on("IMPRIMIR", then(print, 2));
    d.on("REP. ENTREGAS", [](ListScreen&) {});
    d.on("REP.COMPARATIVO", [](ListScreen&) {});
    d.on("AFECTAR", [](ListScreen& s) {
        const QString mode = s["Op"].str();
        if (mode == QLatin1String("R") || mode == QLatin1String("D"))
            affect(s);
        else
            s.error(u("Debe indicarse Real o Diferido"));
        s.setReload(2);
    });
    d.on("VER REMITOS", [](ListScreen& s) { callDocument(s, "wverremi"); });
    d.on("CAMBIAR STATUS", then(changeStatus, 2));
    d.on("EXPLORAR", [](ListScreen& s) {
        if (s["CarpNro"].toInt() == 0)
            s.error(u("Debe seleccionar un presupuesto"));
        else
            explore(s);
    });
    d.on("ELEGIR", [](ListScreen&) {});
}

void declareButtons(ListDef& d) {
    d.pattern(Pattern::Classic);
    d.tooltip("Agregar", "Ingresar Datos");
    d.tooltip("Eliminar", u("Elimina Información"));
    d.tooltip("Editar", "Editar");
    d.tooltip("Visualizar", "2=Ver Cabezal");
    d.tooltip("Elegir", "Seleccionar ->F4");
    d.tooltip("Confirmar", "Modifica el Item Seleccionado");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Imprimir", "Emite Reportes");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.hide({"Elegir"});
    d.addButton("Explorar", "explorar", "Explorar (E)", "EXPLORAR");
    d.addButton("Entregas", "Entregas", "3=Entregas", "ENTREGAS");
    d.addButton("Vencimientos", "Venci", "4=Vencimientos", "VENCIMIENTOS");
    d.addButton("Historia", "Historia", "5=Historia", "HISTORIA");
    d.addButton("Cambiar Stat.", "Cambiar", "S=Cambiar Stat.", "CAMBIAR STATUS");
    // Explorar stands above Ayuda at the right; four buttons under the grid.
    auto named = [&](const char* name) {
        return std::find_if(d.buttons.begin(), d.buttons.end(),
                            [&](const Button& b) { return b.name == QLatin1String(name); });
    };
    const auto explorar = named("Explorar");
    std::rotate(named("Ayuda"), explorar, explorar + 1);
    d.row({"Entregas", "Vencimientos", "Historia", "Cambiar Stat."});
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",        "EDITAR",          "VISUALIZAR",
                   "ENTREGAS",        "VENCIMIENTOS",   "HISTORIA",        "ELIMINAR",
                   "IMPRIMIR",        "REP. ENTREGAS",  "REP.COMPARATIVO", "AFECTAR",
                   "VER REMITOS",     "CAMBIAR STATUS", "EXPLORAR",        "ELEGIR"};
}

}  // namespace

void registerQuotes() {
    ListDef d("wpresup", "WPresup", "Trabajar con Presupuestos", 262403);
    d.argument();
    declareGrid(d);
    declareOptions(d);
    declareEvents(d);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::orders

// The needs manager: its sessions (records "ADMI" of TRASIE) listed by
// wtrbadmi, a new session (wnewadmi), a session's work screen that
// replenishes a depot whose products fall below their critical stock
// (wadmi), the transfers a session created (wadmidoc) and its report
// (radmirep).

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/output/report.h"
#include "stock/parts.h"
#include "stock/transfer.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace vuk::ui;

namespace {

const char* kCaption = "Sesiones del Administrador de Necesidades";
const char* kSessionType = "ADMI";

// ---------------------------------------------------------------- wtrbadmi

void sessionList() {
    ListDef d("wtrbadmi", "WTrbAdmi", u(kCaption), 263079);
    d.filter("Fecha", date(), Mask("99/99/99"), "Fecha >=");
    d.filter("Nro", num(), Mask("9999999"), u("Sesión >="));
    d.statement(u("SELECT [RasiTip], [RasiComent], [RasiFch], [RasiNro] FROM [TRASIE] WITH "
                  "(NOLOCK) WHERE ([RasiTip] = 'ADMI') AND ([RasiNro] >= ?) AND ([RasiFch] >= ?) "
                  "ORDER BY [RasiTip], [RasiNro] "),
                {Param::field("Nro"), Param::field("Fecha")});
    d.column(u(" Sesión "), "RasiNro", num(), Mask("9999999"));
    d.column(" Fecha ", "RasiFch", date(), Mask("99/99/9999"));
    d.column(" Observaciones ", "RasiComent", txt(60), chars(60));
    d.keep("RasiTip", txt(7));
    d.noEnter();
    d.pattern(Pattern::Newer).hide({"Eliminar", "Elegir"});
    d.tooltip("Agregar", u("Crear nueva sesión"));
    d.tooltip("Eliminar", u("Eliminar Información (6)"));
    d.tooltip("Editar", u("Abrir sesión"));
    d.tooltip("Visualizar", u("Ver documentos de la sesión"));
    d.picture("Visualizar", "docume");
    d.tooltip("Elegir", u("Seleccionar ->F4"));
    d.tooltip("Confirmar", u("Confirmar"));
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Imprimir", u("Emite Reportes"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.arrange({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Salir",
               "Renovar", "Imprimir", "Ayuda"});
    for (Key k : {Key::F3, Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k, KeyAction::none());
    d.key(Key::F4, "ELEGIR").key(Key::F6, "AGREGAR");
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",  "IMPRIMIR", "EDITAR",
                   "VISUALIZAR",      "ELIMINAR", "ELEGIR"};
    d.on("START", [](ListScreen& s) {
        s.declare("Resp", num());
        s.declare("Opcion", txt(1));
        s["Fecha"] = Value(Date(services().today()));
    });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("wnewadmi"), {0});
        s.setReload(2);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (s["RasiNro"].toInt() != 0) s.call(QStringLiteral("wadmi"), {s["RasiNro"]});
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (s["RasiNro"].toInt() != 0) s.call(QStringLiteral("wadmidoc"), {s["RasiNro"], " "});
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        const int resp = services().messageBox(
            u("Listar documentos creados en la sesión seleccionada."), s.def().caption, 36);
        s["Resp"] = Value(resp);
        s["Opcion"] = Value(Text(1, resp == kAnswerYes ? u"S" : u"N"));
        s.call(QStringLiteral("radmirep"),
               {s["RasiNro"], s["RasiFch"], s["RasiComent"], s["Opcion"]});
    });
    // Deletes nothing: the list is only read again.
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    registerList(d);
}

// ---------------------------------------------------------------- wnewadmi

// A new session dated today with its remarks, numbered in the "ADMI"
// series in the same transaction.
void newSession() {
    DialogDef d("wnewadmi", "WNewAdmi", u("Nueva Sesión del Administrador de Necesidades"), 0);
    d.arguments({"Nro"});
    d.declareVar("Nro", num());
    d.field("Coment", txt(60), chars(60), "Observaciones");
    d.on("ENTER", [](DialogScreen& s) {
        if (!Context::instance().hasDb()) return;
        data::Database& base = db();
        data::Transaction tx(base);
        QString error;
        const int nro = drawNumber(base, u(kSessionType), &error);
        if (nro == 0) {
            s.error(error);
            return;
        }
        auto& add = base.prepare(
            QStringLiteral("wnewadmi_add"),
            QStringLiteral("INSERT INTO [TRASIE] ([RasiTip], [RasiNro], [RasiFch], [RasiHora], "
                           "[RasiMoneda], [RasiDepoOr], [RasiDepoDe], [RasiStatus], [RasiAfcTip], "
                           "[RasiAfcNro], [RasiNAsie], [CarpTipo], [CarpNro], [RasiComent]) "
                           "VALUES (?, ?, ?, ?, 0, 0, 0, 0, '', 0, 0, '', 0, ?)"));
        add.bindAll({Value(Text(7, u(kSessionType))), Value(nro), Value(Date(services().today())),
                     Value(Text(5, services().now().toString(QStringLiteral("HH:mm")))),
                     s["Coment"]});
        if (add.execute() != data::kRow || !tx.commit()) {
            s.error(QStringLiteral("No se pudo crear la sesión: %1").arg(base.lastError()));
            return;
        }
        s["Nro"] = Value(nro);
        s.status(QStringLiteral("Sesión %1 creada").arg(nro));
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- wadmi

// The products of the depot to supply below their critical stock, with
// the quantity lacking and the stock of the depot that supplies them.
const char* kNeedsSql =
    "SELECT T1.[Cod_prod], T1.[Des_prod], T1.[ProdStkMed], isnull(T2.[ExisCant], 0) AS [Stock], "
    "isnull(T3.[ExisCant], 0) AS [StockOr] FROM [PRODUC] T1 WITH (NOLOCK) "
    "LEFT JOIN [EXISTE] T2 WITH (NOLOCK) ON T2.[ExisTipo] = 'D' AND T2.[ExisNro] = ? AND "
    "T2.[Cod_prod] = T1.[Cod_prod] "
    "LEFT JOIN [EXISTE] T3 WITH (NOLOCK) ON T3.[ExisTipo] = 'D' AND T3.[ExisNro] = ? AND "
    "T3.[Cod_prod] = T1.[Cod_prod] "
    "WHERE (T1.[ProdStkMed] > isnull(T2.[ExisCant], 0)) ORDER BY T1.[Cod_prod] ";

void generate(ListScreen& s) {
    const int depot = int(s["Depo"].toInt()), source = int(s["DepoOr"].toInt());
    if (depot <= 0 || source <= 0) {
        s.error(u("Debe indicar el depósito a abastecer y el depósito origen"));
        return;
    }
    if (depot == source) {
        s.error(u("El depósito origen debe ser otro que el depósito a abastecer"));
        return;
    }
    std::vector<Line> lines;
    s.walkRows([&lines](ListScreen& r) {
        if (r["Op"].str().trimmed().isEmpty()) return;
        lines.push_back({r["Cod_prod"].num(), r["Falta"].num().rounded(4), Num::fromRaw(0, 5)});
        r["Op"] = Value(Text(1));
    });
    if (lines.empty()) {
        s.error(u("Debe marcar los productos a trasladar"));
        return;
    }
    Transfer t;
    t.tip = QStringLiteral("TMOV");
    t.fch = Date(services().today());
    t.hora = services().now().toString(QStringLiteral("HH:mm"));
    t.depoOr = source;
    t.depoDe = depot;
    t.afcTip = u(kSessionType);
    t.afcNro = int(s["Sesion"].toInt());
    QString error;
    if (!saveNew(db(), t, lines, false, &error)) {
        s.error(error);
        return;
    }
    s.status(QStringLiteral("Trasiego TMOV %1 creado").arg(t.nro));
    s.setReload(1);
}

void sessionScreen() {
    ListDef d("wadmi", "WAdmi", u("Administrador de Necesidades"), 263079);
    d.argumentsInto({"Sesion"});
    d.field("Sesion", num(), Mask("9999999"), u("Sesión")).readOnly();
    d.filter("Depo", num(), Mask("999"), u("Depósito a abastecer")).picker("wseldepo");
    d.filter("DepoOr", num(), Mask("999"), u("Abastecer desde")).picker("wseldepo");
    d.statement(u(kNeedsSql), {Param::field("Depo"), Param::field("DepoOr")});
    d.loadOnDemand();
    d.optionColumn(" Op. ");
    d.column(" Producto ", "Cod_prod", num(), Mask("999999999999999"));
    d.column(u(" Descripción "), "Des_prod", txt(40), chars(40));
    d.column(u(" Crítico "), "ProdStkMed", num(2), Mask("999999.99"));
    d.column(" Stock ", "Stock", num(4), Mask("9999999.9999"));
    d.column(" Falta ", "Falta", num(4), Mask("9999999.9999"));
    d.column(" Stock Origen ", "StockOr", num(4), Mask("9999999.9999"));
    d.onLoad([](ListScreen& s) {
        s["Falta"] = Value((s["ProdStkMed"].num() - s["Stock"].num()).rounded(4));
        return s.append();
    });
    d.pattern(Pattern::Newer).hide({"Agregar", "Eliminar", "Editar", "Visualizar", "Imprimir"});
    d.addButton("Generar", "Confirma", u("Generar el trasiego de los productos marcados"),
                "GENERAR");
    d.noteBesideButtons(u("X=Marcar"));
    d.on("ENTER", generate);
    d.on("GENERAR", generate);
    registerList(d);
}

// ---------------------------------------------------------------- wadmidoc

void sessionDocuments() {
    ListDef d("wadmidoc", "WAdmiDoc", u("Documentos de la Sesión"), 263079);
    d.argumentsInto({"Sesion"});
    d.field("Sesion", num(), Mask("9999999"), u("Sesión")).readOnly();
    d.statement(u("SELECT [RasiTip], [RasiNro], [RasiFch], [RasiDepoOr], [RasiDepoDe], "
                  "[RasiStatus] FROM [TRASIE] WITH (NOLOCK) WHERE ([RasiAfcTip] = 'ADMI') AND "
                  "([RasiAfcNro] = ?) ORDER BY [RasiAfcTip], [RasiAfcNro], [RasiTip], [RasiNro] "),
                {Param::field("Sesion")});
    d.column(" Tipo ", "RasiTip", txt(7), chars(7));
    d.column(" Nro. ", "RasiNro", num(), Mask("9999999"));
    d.column(" Fecha ", "RasiFch", date(), Mask("99/99/9999"));
    d.column(" Orig. ", "RasiDepoOr", num(), Mask("999"));
    d.column(" Dest. ", "RasiDepoDe", num(), Mask("999"));
    d.column(" Stat. ", "RasiStatus", num(), Mask("-9"));
    d.displayOnly();
    registerList(d);
}

// ---------------------------------------------------------------- radmirep

// radmirep: number, date, remarks, "S" or "N". The session, and after "S"
// each transfer it created with its lines, on the screen preview.
void sessionReport(Args& a) {
    const int nro = int(arg(a, 0).toInt());
    const bool documents = arg(a, 3).str().trimmed() == QLatin1String("S");
    std::vector<report::Row> rows;
    if (documents && nro != 0 && Context::instance().hasDb()) {
        auto& st = db().prepare(
            QStringLiteral("radmirep_docs"),
            QStringLiteral("SELECT T1.[RasiTip], T1.[RasiNro], T1.[RasiFch], T1.[RasiDepoOr], "
                           "T1.[RasiDepoDe], T2.[Cod_prod], T3.[Des_prod], T2.[TraCantid] FROM "
                           "[TRASIE] T1 WITH (NOLOCK) LEFT JOIN [TRALIN] T2 WITH (NOLOCK) ON "
                           "T2.[RasiTip] = T1.[RasiTip] AND T2.[RasiNro] = T1.[RasiNro] LEFT JOIN "
                           "[PRODUC] T3 WITH (NOLOCK) ON T3.[Cod_prod] = T2.[Cod_prod] WHERE "
                           "(T1.[RasiAfcTip] = 'ADMI') AND (T1.[RasiAfcNro] = ?) ORDER BY "
                           "T1.[RasiTip], T1.[RasiNro], T2.[TraLin] "));
        st.bind(0, Value(nro));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            rows.push_back({Value(Text(30, QStringLiteral("%1 %2 del %3, %4 a %5")
                                               .arg(st.str(0).trimmed())
                                               .arg(st.integer(1))
                                               .arg(formatDate(st.date(2)))
                                               .arg(st.integer(3))
                                               .arg(st.integer(4)))),
                            Value(st.num(5, 0)), Value(Text(40, st.str(6))), Value(st.num(7, 4))});
        st.close();
    }
    Report r(QStringLiteral("Sesión %1 del Administrador de Necesidades").arg(nro));
    r.param(u("Sesión"), QString::number(nro))
        .param("Fecha", formatDate(arg(a, 1).date()))
        .param("Observaciones", arg(a, 2).str().trimmed());
    if (documents) {
        r.rows(std::move(rows))
            .column("Trasiego", 30, QString(), 0)
            .column("Producto", 15, QStringLiteral("999999999999999"), 1)
            .column(u("Descripción"), 40, QString(), 2)
            .column("Cantidad", 14, QStringLiteral("999999999.9999"), 3)
            .noGrandTotal();
    } else {
        // The session alone: one line of its own.
        std::vector<report::Row> session;
        if (nro != 0)
            session.push_back(
                {Value(nro), Value(arg(a, 1).date()), Value(Text(60, arg(a, 2).str()))});
        r.rows(std::move(session))
            .column(u("Sesión"), 7, QStringLiteral("9999999"), 0)
            .column("Fecha", 10, QStringLiteral("99/99/9999"), 1)
            .column("Observaciones", 60, QString(), 2)
            .noGrandTotal();
    }
    r.run(Output::fromCode(QStringLiteral("SCR")));
}

}  // namespace

void registerNeedsManager() {
    sessionList();
    newSession();
    sessionScreen();
    sessionDocuments();
    Registry::instance().add(QStringLiteral("radmirep"), sessionReport, QStringLiteral("RAdmiRep"));
}

}  // namespace vuk::stock

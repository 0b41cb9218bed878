// The works: the list wtraobr, the work's record screen tobras, the hours
// worked whotrxdi, and the two works reports wcohoob and wrobras.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "payroll/parts.h"

namespace vuk::payroll {

using namespace ui;

namespace {

void editWork(ListScreen& s) {
    s.call(QStringLiteral("tobras"), {s["ObrCod"]});
}

void registerWorkList() {
    ListDef d("wtraobr", "WTraObr", "Trabajar con Obras", 262938);
    d.companyCaps = true;
    d.userCaps = true;
    d.filter("ObrCodF", num(), Mask("999999999"), u("Código >="));
    d.filter("ObrNomF", txt(40), caps(40), "Nombre : :").upper();
    d.statement("W14107",
                "SELECT [ObrEstado], [ObrNomIn], [ObrCod] FROM [OBRAS] WITH (NOLOCK) WHERE "
                "([ObrCod] >= ?) AND ([ObrNomIn] like ?) ORDER BY [ObrCod] ",
                {Param::field("ObrCodF"), Param::prefix("ObrNomF", 40)});
    d.optionColumn(" Op. ");
    d.column(" Obra ", "ObrCod", num(), Mask("999999999")).helpContext(328810);
    d.column(" Nombre Interno de la Obra ", "ObrNomIn", txt(40), chars(40))
        .upper()
        .helpContext(328811);
    d.column(" Estado ", "ObrEstado", txt(1), Mask("X")).upper().helpContext(328909);
    d.systemColours = true;
    // Every visited row asks for the reload from the first row.
    d.walkWith({u(kCheckOption), false, WalkReload::EveryTop});
    d.option('1', editWork);
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("tobras"), {0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        editWork(s);
        s.setReload(1);
    });
    d.on("VISUALIZAR", [](ListScreen& s) { s.call(QStringLiteral("whotrxdi"), {0}); });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call(QStringLiteral("wcohoob"), {0}); });
    d.on(u("EMISIóN ALFABéTICA"), [](ListScreen& s) { s.call(QStringLiteral("wrobras"), {0}); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    d.pattern(Pattern::Classic);
    d.tooltip("Agregar", "Ingresar de Obras");
    d.tooltip("Editar", "1=Editar Obras");
    d.tooltip("Visualizar", "Ingreso de Horas Trabajadas de una Obra");
    d.picture("Visualizar", "horas1");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Imprimir", "Emite Reportes");
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.addButton(u("Emisión Alfabética"), "Alfabet", u("Reporte Alfabético de Obras"),
                u("EMISIóN ALFABéTICA"));
    d.hide({"Eliminar", "Elegir"});
    d.key(Key::F3, "IMPRIMIR")
        .key(Key::F4, KeyAction::run({"VISUALIZAR", "ELEGIR"}))
        .key(Key::F6, "AGREGAR");
    d.menuOrder = {"PANEL ID ON/OFF", u("EMISIóN ALFABéTICA"),
                   "IMPRIMIR",        "VISUALIZAR",
                   "AGREGAR",         "EDITAR",
                   "ELIMINAR",        "ELEGIR"};
    registerList(d);
}

// A new work takes the code after the highest.
bool nextWorkCode(RecordScreen& s) {
    auto& st =
        db().prepare(u("tobras_next"), u("SELECT MAX([ObrCod]) FROM [OBRAS] WITH (NOLOCK) "));
    // A code another workstation takes meanwhile is drawn again by the frame.
    const int64_t top = st.fetchFirst() == data::kRow ? st.integer(0) : 0;
    st.close();
    s[u("ObrCod")] = Value(Num(top + 1));
    return true;
}

void registerWorkRecord() {
    RecordDef d("tobras", "TObras", "Obras", 262938);
    d.number = 14107;
    d.args({"ObrCod"}).openOnKey().newWhenBlank();
    d.section(141071, "OBRAS")
        .title(" Obras ")
        .check("OBRHOR", "ObrCod", {"ObrCod"}, " Horas Trabajadas ")
        .newKey(nextWorkCode);
    d.key("ObrCod", num(), Mask("999999999"), "Obra");
    d.header();
    d.field("ObrNomIn", txt(40), caps(40), "Nombre Interno").upper();
    d.field("ObrEstado", txt(1), caps(1), "Estado").upper();
    d.confirmField();
    registerRecord(d);
}

// ---------------------------------------------------------------- whotrxdi

bool known(const char* name, const char* sql, const Value& key, QString* shown) {
    auto& st = db().prepare(u(name), u(sql));
    st.bind(0, key);
    const bool found = st.fetchFirst() == data::kRow;
    if (found && shown) *shown = st.str(0);
    st.close();
    return found;
}

// whotrxdi: a dummy argument. A work, a day, an employee and his hours: the
// hours are written, 0 deletes them.
void registerHoursEntry() {
    DialogDef d("whotrxdi", "WHoTrXDi", "Horas Trabajadas por Obra", 262938);
    d.arguments({"Dummy"});
    d.declareVar("Dummy", num());
    d.field("ObrCod", num(), Mask("999999999"), "Obra");
    d.field("ObrNomIn", txt(40), chars(40), "").readOnly();
    d.field("ObrHorFch", date(), Mask("99/99/9999"), u("Día"));
    d.field("Cod_per", num(), Mask("999999"), "Funcionario");
    d.field("NomPer", txt(40), chars(40), "").readOnly();
    d.field("ObrHoras", num(2), Mask("99.99"), "Horas");
    d.on("START", [](DialogScreen& s) { s["ObrHorFch"] = Value(Date(services().today())); });
    d.on("ENTER", [](DialogScreen& s) {
        QString name;
        if (!known("whotrxdi_work",
                   "SELECT [ObrNomIn] FROM [OBRAS] WITH (NOLOCK) WHERE ([ObrCod] = ?) ",
                   s["ObrCod"], &name)) {
            s.error(u("No existe \"Obra\"."));
            return;
        }
        s["ObrNomIn"] = Value(Text(40, name));
        if (!known("whotrxdi_person",
                   "SELECT [Priape_per], [Prinom_per] FROM [PERSON] WITH (NOLOCK) WHERE "
                   "([Cod_per] = ?) ",
                   s["Cod_per"], &name)) {
            s.error(u("No existe \"Funcionario\"."));
            return;
        }
        s["NomPer"] = Value(Text(40, name));
        if (s["ObrHorFch"].date().isEmpty()) {
            s.error(u("Debe ingresar el Día"));
            return;
        }
        const Num hours = s["ObrHoras"].num();
        const std::vector<Value> key{s["ObrCod"], s["ObrHorFch"], s["Cod_per"]};
        data::Transaction tx(db());
        auto& del = db().prepare(u("whotrxdi_delete"),
                                 u("DELETE FROM [OBRHOR] WHERE ([ObrCod] = ?) AND ([ObrHorFch] "
                                   "= ?) AND ([Cod_per] = ?)"));
        del.bindAll(key);
        bool ok = del.execute() == data::kRow;
        if (ok && hours.sign() > 0) {
            auto& add = db().prepare(u("whotrxdi_insert"),
                                     u("INSERT INTO [OBRHOR] ([ObrCod], [ObrHorFch], [Cod_per], "
                                       "[ObrHoras]) VALUES (?, ?, ?, ?)"));
            add.bindAll({key[0], key[1], key[2], Value(hours)});
            ok = add.execute() == data::kRow;
        }
        if (!ok || !tx.commit()) {
            s.error(u("No se pudieron grabar las horas: %1").arg(db().lastError()));
            return;
        }
        // The next employee of the same work and day.
        s["Cod_per"] = Value(0);
        s["NomPer"] = Value(Text(40));
        s["ObrHoras"] = Value(Num::fromRaw(0, 2));
        s.focusOn("Cod_per");
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- reports

// rcohoob: works from, to, days from, to, then file, format, destination.
void hoursReport(Args& a) {
    Report r(u("Horas por Obra y Funcionario"));
    r.param("Obras", QStringLiteral("%1 a %2").arg(a[0].toInt()).arg(a[1].toInt()))
        .param(u("Período"), dayText(a[2].date()) + u(" a ") + dayText(a[3].date()))
        .query("rcohoob.rows",
               "SELECT H.ObrCod, O.ObrNomIn, H.Cod_per, P.Priape_per, P.Prinom_per, "
               "SUM(H.ObrHoras) AS ObrHoras FROM OBRHOR H WITH (NOLOCK) JOIN OBRAS O WITH (NOLOCK) "
               "ON O.ObrCod = H.ObrCod LEFT JOIN PERSON P WITH (NOLOCK) ON P.Cod_per = H.Cod_per "
               "WHERE H.ObrCod BETWEEN ? AND ? AND H.ObrHorFch BETWEEN ? AND ? GROUP BY "
               "H.ObrCod, O.ObrNomIn, H.Cod_per, P.Priape_per, P.Prinom_per ORDER BY H.ObrCod, "
               "H.Cod_per",
               {a[0], a[1], a[2], a[3]})
        .column("Obra", 9, "999999999", "ObrCod")
        .hidden()
        .column("Nombre", 40, "", "ObrNomIn")
        .hidden()
        .column("Funcionario", 6, "999999", "Cod_per")
        .column("Apellido", 16, "", "Priape_per")
        .column("Nombre", 15, "", "Prinom_per")
        .column("Horas", 10, "99,999.99", "ObrHoras")
        .sum()
        .group({0, 1});
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rrobras: file, format, destination.
void worksReport(Args& a) {
    Report r(u("Obras por Nombre Interno"));
    r.query("rrobras.rows",
            "SELECT ObrNomIn, ObrCod, ObrEstado FROM OBRAS WITH (NOLOCK) ORDER BY ObrNomIn, "
            "ObrCod")
        .column("Nombre Interno", 40, "", "ObrNomIn")
        .column("Obra", 9, "999999999", "ObrCod")
        .column("Estado", 6, "", "ObrEstado");
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void registerWorkReports() {
    ParamDef h("wcohoob", "WCoHoOb", "Horas por Obra", 262938);
    h.field("DObra", num(), Mask("999999999"), "Obras");
    h.field("HObra", num(), Mask("999999999"), "-");
    h.period("DFec", "HFec");
    h.checkRange("DObra", "HObra", "Verificar Rango de Obras");
    h.checkPeriod("DFec", "HFec", u("Verificar Período"));
    h.report("rcohoob", {"DObra", "HObra", "DFec", "HFec"});
    h.onStart([](DialogScreen& s) { s["HObra"] = Value(Num(999999999)); });
    registerParamDialog(h);
    ParamDef w("wrobras", "WRObras", "Obras", 262938);
    w.report("rrobras", {});
    registerParamDialog(w);
    Registry& r = Registry::instance();
    r.add("rcohoob", hoursReport, "RCoHoOb");
    r.add("rrobras", worksReport, "RRObras");
}

}  // namespace

void registerWorks() {
    registerWorkList();
    registerWorkRecord();
    registerHoursEntry();
    registerWorkReports();
}

}  // namespace vuk::payroll

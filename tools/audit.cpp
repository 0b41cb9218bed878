// The audit log: waudgral, "Auditoría General", over AUDITO from a day and
// an hour on, by the beginning of the workstation and of the text; wdelaudi,
// the supervisor's purge of the lines before a date; wrepaudi and its report
// rrepaudi.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "tools/parts.h"
#include "values/utf8.h"

namespace vuk::tools {

using namespace ui;

namespace {

const char* kOnlySupervisor = "Sólo el Supervisor Puede Borrar la Auditoría";

QString shownDate(const Date& d) {
    return d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A filter's beginning as a row's second test: its pattern read again only
// when the typed value changes, its field found once per screen definition.
class Beginning {
  public:
    Beginning(const char* field, int width) : field_(QString::fromLatin1(field)), width_(width) {}

    bool admits(ListScreen& s, const Value& cell) {
        if (def_ != &s.def()) {
            at_ = s.fieldIndex(field_);
            def_ = &s.def();
        }
        if (at_ < 0) return false;
        const Text typed = s.fields()[size_t(at_)].value.text();
        if (!read_ || typed.padded() != typed_) {
            typed_ = typed.padded();
            pattern_ = LikePattern(prefixPattern(typed_, width_));
            read_ = true;
        }
        const Text text = cell.text();
        QStringView shown = text.padded();
        while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
        return pattern_.matches(shown);
    }

  private:
    QString field_;
    int width_;
    const ListDef* def_ = nullptr;
    int at_ = -1;
    bool read_ = false;
    QString typed_;
    LikePattern pattern_;
};

void declareAudit() {
    ListDef d("waudgral", "WAudGral", u("Auditoría General"), 262542);
    d.filter("Fecha", date(), Mask("99/99/9999"), "Fecha >=");
    d.filter("Hora", txt(12), chars(12), "Hora >=");
    d.filter("Wkst", txt(10), chars(10), "Puesto ::");
    d.filter("Texto", txt(80), chars(80), "Texto  ::");
    d.statement(
        // At most a row past the limit: the read is planned as a whole of
        // those rows, so a workstation of few lines is read through its
        // index, not found by walking the whole log in order.
        QStringLiteral("SELECT TOP 10001 a.AudiFecha, a.AudiHora, a.LogiWkSt, u.UsuaNom, "
                       "a.AudiTexto, "
                       "a.UsuaCod FROM AUDITO a WITH (NOLOCK) LEFT OUTER JOIN USUARI u WITH "
                       "(NOLOCK) ON u.UsuaCod = a.UsuaCod WHERE (a.AudiFecha >= ?) AND "
                       "(a.AudiHora >= ?) AND (a.AudiTexto like ?) AND (a.LogiWkSt like ?) "
                       "ORDER BY a.AudiFecha, a.AudiHora"),
        {Param::field("Fecha"), Param::field("Hora"), Param::prefix("Texto", 80),
         Param::prefix("Wkst", 10)});
    d.loadOnDemand();
    d.column(" Fecha ", "AudiFecha", date(), Mask("99/99/9999"));
    d.column(" Hora ", "AudiHora", txt(12), chars(12));
    d.column(" Puesto ", "LogiWkSt", txt(10), chars(10));
    d.column(" Usuario ", "UsuaNom", txt(10), chars(10)).upper();
    d.column(" Evento ", "AudiTexto", txt(80), chars(80));
    d.keep("UsuaCod", num());
    // The screen's own test of both beginnings, as the data layer's LIKE
    // compares, so it never drops a row the statement kept.
    d.filterRows(
        [texto = Beginning("Texto", 80), wkst = Beginning("Wkst", 10)](ListScreen& s) mutable {
            static RowVars<2> row({"AudiTexto", "LogiWkSt"});
            return row.bind(s) && texto.admits(s, row[0]) && wkst.admits(s, row[1]);
        });
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Imprimir", u("Reporte ->F3"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.tooltip("Agregar", u("Ingresar Datos ->F6"));
    d.tooltip("Editar", u("Modifica el Item Seleccionado (1)"));
    d.tooltip("Visualizar", u("Ver Información (2)"));
    d.tooltip("Elegir", u("Seleccionar ->F4"));
    d.disable({"Agregar", "Editar", "Visualizar", "Elegir"});
    d.key(Key::F9, QStringLiteral("ELIMINAR"));
    d.noEnter();
    d.on("START", [](ListScreen& s) {
        if (s["Ucod"].toInt() > 1) {
            if (Button* b = s.button(QStringLiteral("Eliminar"))) b->shown = false;
        }
        s.field(QStringLiteral("Wkst"))->value.receive(s["Puesto"]);
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (s["Ucod"].toInt() != 1) {
            s.error(u(kOnlySupervisor));
            return;
        }
        s.call(QStringLiteral("wdelaudi"), {Value(0)});
        s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call(QStringLiteral("wrepaudi")); });
    d.on("AGREGAR", [](ListScreen& s) { s.setReload(2); });
    d.on("EDITAR", [](ListScreen& s) { s.setReload(2); });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELEGIR", [](ListScreen&) {});
    registerList(d);
}

// The lines before a date go, in one transaction with the line that says so.
void purge(DialogScreen& s) {
    const Date before = s["FecHas"].date();
    const QString shown = shownDate(before);
    if (services().messageBox(u("¿Elimina la auditoría anterior al %1? (S/N)").arg(shown),
                              s.caption(), kMsgYesNoDefNo) != kAnswerYes)
        return;
    data::Database& d = db();
    data::Transaction tx(d);
    auto& del = d.prepare(QStringLiteral("wdelaudi_del"),
                          QStringLiteral("DELETE FROM AUDITO WHERE AudiFecha < ?"));
    del.bind(0, Value(before));
    bool ok = del.execute() == data::kRow;
    const int lines = del.rowsAffected();
    if (ok) {
        Value user(session().user);
        s.call(QStringLiteral("paudit"),
               {user,
                Value(u("Auditoría eliminada anterior al %1: %2 líneas").arg(shown).arg(lines))});
        ok = tx.commit();
    }
    if (!ok) {
        s.error(u("No se pudo eliminar la auditoría: %1").arg(d.lastError()));
        return;
    }
    s.close();
}

void declarePurge() {
    ParamDef d("wdelaudi", "WDelAudi", u("Eliminación de Auditoría"), 262542, ParamKind::Tool);
    d.field("FecHas", date(), Mask("99/99/9999"), u("Eliminar anterior al"));
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.onStart([](DialogScreen& s) {
        if (session().user != 1) {
            s.error(u(kOnlySupervisor));
            s.release();
            return;
        }
        const QDate today = services().today();
        s["FecHas"] = Value(Date(today.year(), 1, 1));
    });
    d.on("ENTER", [](DialogScreen& s) {
        if (session().user != 1) {
            s.error(u(kOnlySupervisor));
            return;
        }
        if (s["FecHas"].date().isEmpty()) {
            s.error(u("Debe indicarse la fecha"));
            return;
        }
        purge(s);
    });
    registerParamDialog(d);
}

// rrepaudi: from, to, workstation, user (0: all), then file, format, destination.
void auditReport(Args& a) {
    if (a.size() < 4) return;
    const QString wkst = a[2].str().trimmed();
    const int user = int(a[3].toInt());
    Report r(u("Reporte de Auditoría"));
    r.param(u("Período"), shownDate(a[0].date()) + u(" a ") + shownDate(a[1].date()));
    if (!wkst.isEmpty()) r.param(u("Puesto"), wkst);
    if (user != 0) r.param(u("Usuario"), QString::number(user));
    r.query(QStringLiteral("rrepaudi"),
            QStringLiteral("SELECT a.AudiFecha, a.AudiHora, a.LogiWkSt, u.UsuaNom, a.AudiTexto "
                           "FROM AUDITO a WITH (NOLOCK) LEFT OUTER JOIN USUARI u WITH (NOLOCK) "
                           "ON u.UsuaCod = a.UsuaCod WHERE (a.AudiFecha >= ?) AND (a.AudiFecha "
                           "<= ?) AND (a.LogiWkSt like ?) AND (? = 0 OR a.UsuaCod = ?) ORDER BY "
                           "a.AudiFecha, a.AudiHora"),
            {a[0], a[1], Value(Text::of(prefixPattern(wkst, 10))), Value(user), Value(user)})
        .column("Fecha", 10, "99/99/9999", 0)
        .column("Hora", 12, "", 1)
        .column("Puesto", 10, "", 2)
        .column("Usuario", 10, "",
                [](const report::Row& row) { return Value(Text::of(row[3].str().toUpper())); })
        .column("Evento", 80, "", 4);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void declareReport() {
    ParamDef d("wrepaudi", "WRepAudi", u("Reporte de Auditoría"), 262542);
    d.period("DFec", "HFec", u("Período"), [](const QDate& today) {
        return std::pair<Date, Date>{Date(today.year(), today.month(), 1), Date(today)};
    });
    d.field("Wkst", txt(10), chars(10), "Puesto ::");
    d.field("Usua", num(), Mask("999"), "Usuario").picker("wselusua");
    d.checkPeriod("DFec", "HFec", u("Verificar Período"));
    d.report("rrepaudi", {"DFec", "HFec", "Wkst", "Usua"});
    registerParamDialog(d);
    Registry::instance().add(QStringLiteral("rrepaudi"), auditReport);
}

}  // namespace

void registerAudit() {
    declareAudit();
    declarePurge();
    declareReport();
}

}  // namespace vuk::tools

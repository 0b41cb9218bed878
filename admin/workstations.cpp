// The workstations list and the audit lines of one workstation.

#include "admin/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/output/destination.h"

namespace vuk::admin {

using namespace ui;

namespace {

// Lists the LOGIN rows by workstation, filtered by the start of the description. The user's name
// is not part of the query: onLoad looks it up for each row from the WkstUsua code.
void declareWpuestos() {
    ListDef d(QStringLiteral("wpuestos"), QStringLiteral("WPuestos"),
              QStringLiteral("Trabajar con Puestos"), 262569);
    d.argument();
    d.companyCaps = true;
    d.filter(QStringLiteral("NomPue"), txt(30), chars(30), QStringLiteral("Nombre ::"))
        .help(QStringLiteral("Nompuesto"));
    // The filter works on the description while the order follows LogiWkSt. Typing CAJA keeps the
    // descriptions that begin with CAJA; a row with a NULL description is never listed, since LIKE
    // does not hold for NULL.
    d.statement(QStringLiteral("SELECT [WkstUsua], [WkStDesc], [LogiWkSt] FROM [LOGIN] WITH "
                               "(NOLOCK) WHERE [WkStDesc] like ? ORDER BY [LogiWkSt]"),
                {Param::prefix(QStringLiteral("NomPue"), 30)});
    d.optionColumn(QStringLiteral(" Op. "));
    d.column(QStringLiteral(" Puesto "), QStringLiteral("LogiWkSt"), txt(10), chars(10));
    d.column(QStringLiteral(" Descripción "), QStringLiteral("WkStDesc"), txt(30), chars(30));
    // NomUsu does not come from the SELECT above; onLoad fills it.
    d.column(QStringLiteral(" Usuario "), QStringLiteral("NomUsu"), txt(10), chars(10)).upper();
    // Kept with the row without being shown, because onLoad needs the code to find the name.
    d.keep(QStringLiteral("WkstUsua"), num());

    d.pattern(Pattern::Classic);
    d.tooltip(QStringLiteral("Agregar"), QStringLiteral("Ingresar Puesto - F6"));
    d.tooltip(QStringLiteral("Editar"), QStringLiteral("1 = Modifica el Puesto Seleccionado"));
    d.tooltip(QStringLiteral("Visualizar"), QStringLiteral("2 = Ver Auditoria"));
    d.tooltip(QStringLiteral("Confirmar"), QStringLiteral("Confirmar"));
    d.tooltip(QStringLiteral("Imprimir"), QStringLiteral("Emite Reporte"));
    d.hide({QStringLiteral("Eliminar"), QStringLiteral("Elegir")});
    d.key(Key::F2, KeyAction::run({QStringLiteral("PANEL ID ON/OFF"), QStringLiteral("IMPRIMIR")}));
    d.key(Key::F3, KeyAction::none());

    // The user's name, row by row.
    d.onLoad([](ListScreen& s) {
        // Blanked first, so that a workstation whose user is not found shows an empty name and not
        // whatever the field held before.
        s[QStringLiteral("NomUsu")] = Value(Text(10));
        auto& st = db().prepare(QStringLiteral("wpuestos_usuari"),
                                QStringLiteral("SELECT [UsuaCod], [UsuaNoLogi], [UsuaNom] FROM "
                                               "[USUARI] WITH (NOLOCK) WHERE [UsuaCod] = ? ORDER "
                                               "BY [UsuaCod]"));
        st.bind(0, Value(s[QStringLiteral("WkstUsua")].toInt()));
        if (st.fetchFirst() == data::kRow) {
            // Columns count from 0, so 2 is UsuaNom; the 10 matches the width NomUsu is declared
            // with.
            s[QStringLiteral("NomUsu")] = Value(st.text(2, 10));
            offerCancel();
        }
        st.markClosable();
        // The row is added last, when NomUsu already has its value.
        return s.append();
    });

    // waudpue is the audit list registered at the end of this file; its name must stay the same in
    // both places.
    declareMasterEvents(d, {"LogiWkSt", "tpuesto", "waudpue", "tlogin", "Puestos", "rpuestos"});
    registerList(d);
}

// The audit lines of one workstation, or of one user, newest first.
void declareAuditView(const QString& program, const QString& display, const QString& caption,
                      bool byWorkstation) {
    ListDef d(program, display, caption, 0);
    d.argument();
    // The field that shows whose audit this is. It is read-only, and START fills it from the
    // argument.
    const QString who = byWorkstation ? QStringLiteral("AudPue") : QStringLiteral("AudUsu");
    if (byWorkstation)
        d.field(who, txt(10), chars(10), QStringLiteral("Puesto")).readOnly();
    else
        d.field(who, num(), Mask(QStringLiteral("999")), QStringLiteral("Usuario")).readOnly();
    d.filter(QStringLiteral("FecDes"), date(), Mask(QStringLiteral("99/99/9999")),
             QStringLiteral("Desde"));
    // The %1 takes one of two fixed column names, while the argument itself travels as a bound
    // parameter. The LEFT JOIN keeps audit lines whose user is no longer in USUARI, and the time
    // orders the lines within one day.
    const QString sql =
        QStringLiteral(
            "SELECT a.AudiFecha, a.AudiHora, a.UsuaCod, u.UsuaNom, a.LogiWkSt, a.AudiTexto "
            "FROM AUDITO a WITH (NOLOCK) LEFT JOIN USUARI u WITH (NOLOCK) ON u.UsuaCod = "
            "a.UsuaCod WHERE (a.%1 = ?) AND (a.AudiFecha >= ?) ORDER BY a.AudiFecha DESC, "
            "a.AudiHora DESC")
            .arg(byWorkstation ? QStringLiteral("LogiWkSt") : QStringLiteral("UsuaCod"));
    // The parameters follow the order of the question marks: the key, then the starting date. The
    // key is read from the argument when the query runs, as text of 10 for a workstation or as a
    // number for a user, to suit the column chosen above.
    d.statement(sql, {Param::of([byWorkstation](ListScreen& s) {
                          return byWorkstation ? Value(Text(10, s.argument().str()))
                                               : Value(s.argument().toInt());
                      }),
                      Param::field(QStringLiteral("FecDes"))});
    d.column(QStringLiteral(" Fecha "), QStringLiteral("AudiFecha"), date(),
             Mask(QStringLiteral("99/99/9999")));
    d.column(QStringLiteral(" Hora "), QStringLiteral("AudiHora"), txt(12), chars(8));
    // Shows the side that varies: the user in a workstation's audit, the workstation in a user's.
    // The other would repeat the heading field on each line.
    if (byWorkstation)
        d.column(QStringLiteral(" Usuario "), QStringLiteral("UsuaNom"), txt(10), chars(10))
            .upper();
    else
        d.column(QStringLiteral(" Puesto "), QStringLiteral("LogiWkSt"), txt(10), chars(10));
    d.column(QStringLiteral(" Texto "), QStringLiteral("AudiTexto"), txt(80), chars(60));
    d.keep(QStringLiteral("UsuaCod"), num());
    d.pattern(Pattern::Classic);
    // The list is for reading only, so the action buttons go, and with them F3, F6 and Enter.
    d.without({QStringLiteral("Agregar"), QStringLiteral("Eliminar"), QStringLiteral("Editar"),
               QStringLiteral("Visualizar"), QStringLiteral("Elegir"), QStringLiteral("Confirmar"),
               QStringLiteral("Imprimir")});
    d.key(Key::F3, KeyAction::none());
    d.key(Key::F6, KeyAction::none());
    d.noEnter();
    // Captured by value, because the handler runs long after this function has returned and a
    // reference to who would dangle.
    d.on(QStringLiteral("START"), [who, byWorkstation](ListScreen& s) {
        if (!byWorkstation) {
            const int user = int(s.argument().toInt());
            // User 5 may open his own audit with argument 5, but argument 7 only if he is a
            // supervisor. A refusal releases the screen and returns before the heading field is
            // filled.
            if (user != currentUser() && !isSupervisor()) {
                s.error(QStringLiteral("No está Autorizado a ver la Auditoría de Otros Usuarios"));
                s.release();
                return;
            }
        }
        s.field(who)->value.receive(s.argument());
    });
    registerList(d);
}

}  // namespace

// Both audit lists come from the same builder: true selects by workstation, false by user. A
// change in declareAuditView therefore affects the two of them.
void registerWorkstations() {
    declareWpuestos();
    declareAuditView(QStringLiteral("waudpue"), QStringLiteral("WAudPue"),
                     QStringLiteral("Auditoría del Puesto"), true);
    declareAuditView(QStringLiteral("waudito"), QStringLiteral("WAudito"),
                     QStringLiteral("Auditoría del Usuario"), false);
}

}  // namespace vuk::admin

#include "appointments/desk.h"

#include <vector>

#include "appointments/parts.h"
#include "framework/core/services.h"

namespace vuk::appointments {

using namespace ui;

DayField deskDay(bool reloadsOnLeave) {
    DayField day;
    day.label = QString();
    day.previousTip = u("Ir al día Anterior");
    day.nextTip = u("Pasar al Día Siguiente");
    day.reloadsOnLeave = reloadsOnLeave;
    return day;
}

void deskButtons(ConsoleDef& d) {
    d.buttons = standardButtons();
    d.keys = usualKeys();
    d.systemColours = true;
    d.pattern(Pattern::Newer);
    d.tooltip("Agregar", "Ingresar Datos ->F6");
    d.tooltip("Eliminar", u("Eliminar Información o Cambiar Cédula o Médico(6)"));
    d.tooltip("Editar", "Modifica el Item Seleccionado (1)");
    d.tooltip("Visualizar", u("Ver Información (2)"));
    d.tooltip("Confirmar", "Procesar columna de acceso rapido (OP)");
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
}

void declareDeskValues(ListScreen& s) {
    s.declare(QStringLiteral("ResList"), Value(Array()));
    s.declare(QStringLiteral("ResCount"), num());
    s.declare(QStringLiteral("Status"), num());
    s.declare(QStringLiteral("LastDoctor"), num());
    s.declare(QStringLiteral("EspCod"), txt(1));
    s.declare(QStringLiteral("ConsValor"), Value(Num::fromRaw(0, 2)));
    s.declare(QStringLiteral("Numeros"), num());
    s.declare(QStringLiteral("CheckResult"), num());
    s.declare(QStringLiteral("Answer"), num());
}

int loadReservations(ListScreen& s, const QStringList& vars) {
    const Array& list = s["ResList"].array();
    const int n = int(s["ResCount"].toInt());
    // Each row variable found once a load, not by its name once a cell.
    std::vector<int> at(size_t(vars.size()), -1);
    for (qsizetype c = 0; c < vars.size(); ++c)
        if (!vars[c].isEmpty()) at[size_t(c)] = s.rowVarIndex(vars[c]);
    for (int i = 1; i <= n; ++i) {
        for (qsizetype c = 0; c < vars.size(); ++c) {
            if (vars[c].isEmpty()) continue;
            const Value& cell = list.at(i, int(c) + 1);
            if (at[size_t(c)] >= 0)
                s.rowVarAt(at[size_t(c)]).receive(cell);
            else
                s[vars[c]].receive(cell);
        }
        if (s.append() == 2) return 2;
    }
    return 1;
}

bool doctorCheck(ListScreen& s, const QString& doctorVar, const QString& dayVar,
                 const QString& nameVar, const QString& specialityVar) {
    s.call(QStringLiteral("pvalmedico"),
           {s[doctorVar], s[nameVar], s[specialityVar], s["EspCod"], s[dayVar], s["ConsValor"],
            s["Numeros"], s["CheckResult"]});
    const QString refusal = checkRefusal(int(s["CheckResult"].toInt()), s["ConsValor"].num(),
                                         int(s["Numeros"].toInt()));
    if (refusal.isEmpty()) return true;
    s.error(refusal);
    return false;
}

bool quotaAccepted(ListScreen& s) {
    const int answer = services().messageBox(u(kQuota), s.caption(), kMsgYesNoDefNo);
    s["Answer"] = Value(answer);
    return answer == kAnswerYes;
}

bool pastDay(ListScreen& s, const QString& dayVar) {
    // Today is the computer's date now; the header shows it again.
    const QDate today = services().today();
    if (Field* f = s.field(QStringLiteral("Today"))) f->value = Value(Date(today));
    if (!(s[dayVar].date().qdate() < today)) return false;
    s.error(u(kPastDay));
    return true;
}

}  // namespace vuk::appointments

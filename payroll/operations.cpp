// The payroll-run console's menus: 'OPERACIONES' over menu 1500 and
// 'REPORTES LIQUIDACIóN' over menu 1510, each shown until it is left. The
// guards judge the run the grid loaded; the programs judge the stored run
// again under their own locks.

#include "framework/frames/list.h"
#include "payroll/console.h"
#include "payroll/parts.h"
#include "payroll/store.h"

namespace vuk::payroll {

using ui::ListScreen;
using ui::num;
using ui::txt;

namespace {

bool noRun(ListScreen& s) {
    return runType(s["Liq_tipo"]).trimmed().isEmpty();
}

bool oneOf(const QString& type, std::initializer_list<const char*> types) {
    for (const char* t : types)
        if (type == QString::fromLatin1(t)) return true;
    return false;
}

void audit(ListScreen& s, const QString& text) {
    s.call(QStringLiteral("paudit"), {s["Ucod"], Value(text.left(40))});
}

QString key(ListScreen& s) {
    return auditKey(s["Liq_tipo"], s["Fech_liq"]);
}

// The run's type and date first, by reference, then `more`.
void callRun(ListScreen& s, const char* program, std::vector<Arg> more = {}) {
    std::vector<Arg> args{s["Liq_tipo"], s["Fech_liq"]};
    for (auto& a : more) args.push_back(std::move(a));
    s.call(QString::fromLatin1(program), std::move(args));
}

void advances(ListScreen& s) {
    const QString type = runType(s["Liq_tipo"]);
    if (oneOf(type, {"EG ", "REG"})) {
        audit(s, u("Int.Ade. ") + key(s));
        callRun(s, "pintapeg");
        return;
    }
    Value& rounding = s["Redondeo"];
    rounding = Value(0);
    s.call(QStringLiteral("pgethodd"), {14, rounding});
    if (oneOf(type, {"LI ", "RLI"})) {
        if (rounding.toInt() > 0) {
            audit(s, u("Int.Ade.Redondeo ") + key(s));
            callRun(s, "pinaplir", {rounding});
        }
        audit(s, u("Int.Ade. ") + key(s));
        callRun(s, "pintapli", {rounding});
    } else {
        callRun(s, "wintremu", {s["Ucod"], rounding});
    }
}

// One option of menu 1500 past the run and lock guards; the reload it asks
// for when the menu is left, 0 for none.
int operation(ListScreen& s, int option) {
    const QString type = runType(s["Liq_tipo"]);
    Value& user = s["Ucod"];
    switch (option) {
        case 1:
            if (!oneOf(type, {"LI ", "EG "})) {
                s.error(u("Ingreso Días solo Licencias o Egresos"));
                return 0;
            }
            callRun(s, "tlicenc");
            return 0;
        case 2:
            callRun(s, "wgemofi", {type == QLatin1String("EG ") ? 1 : 0, user});
            return 0;
        case 3:
            advances(s);
            return 0;
        case 4:
            callRun(s, "wmovxfu", {user});
            return 0;
        case 5:
            callRun(s, "wmovxhd", {user});
            return 0;
        case 6:
            callRun(s, "wliqui", {user});
            return 0;
        case 7:
            callRun(s, "wrascon", {user});
            return 0;
        case 8:
            callRun(s, "welimliq", {user});
            return 1;
        case 9:
            callRun(s, "wexpliq");
            audit(s, u("Exportar Liq. ") + key(s));
            return 0;
        case 10:
            callRun(s, "wbcomat", {user});
            return 0;
        case 11:
            if (!oneOf(type, {"ME ", "MQ ", "QU "})) {
                s.error(u("Esta Liquidación no Requiere Horas"));
                return 0;
            }
            callRun(s, "winthrl");
            audit(s, u("Integra H.R.  ") + key(s));
            return 0;
        case 12:
            callRun(s, "winomret");
            return 0;
        case 13:
            callRun(s, "wgnomret");
            return 0;
        case 14:
            callRun(s, "wpedtickets");
            return 0;
        case 15:
            s.call(QStringLiteral("wcsbrou"));
            return 0;
        case 16:
            if (type != QLatin1String("LI ")) {
                s.error(u("Solo se aceptan liquidaciones de licencias"));
                return 0;
            }
            callRun(s, "wlbcomat", {user});
            return 0;
        case 30:
            callRun(s, "tlitifebloqueo", {s["LockSlot"], user});
            return 2;
        default:
            return 0;
    }
}

bool lockGuarded(int option) {
    return (option >= 1 && option <= 8) || option == 12;
}

// Report 17: the destination, then the net amounts to it.
void netAmounts(ListScreen& s) {
    Value& out = s["Medio"];
    out = Value(Text(3));
    s.call(QStringLiteral("wmedio"), {u("Importes Líquidos a Cobrar"), "S", out});
    const QString dest = out.str().trimmed();
    if (dest.isEmpty()) {
        s.error(u(kNoMedium));
        return;
    }
    if (dest == QLatin1String("PRN") || dest == QLatin1String("SCR")) {
        callRun(s, "pemiliqc", {"", "", out});
    } else if (dest == QLatin1String("MSE")) {
        callRun(s, "pemiliqc", {"", "MSE", "FIL"});
    } else {
        s.call(QStringLiteral("wexpxls"), {s["ArcXls"], s["FmtXls"]});
        if (s["ArcXls"].str().trimmed().isEmpty()) return;
        callRun(s, "pemiliqc", {s["ArcXls"], s["FmtXls"], "FIL"});
    }
}

void report(ListScreen& s, int option) {
    static const char* const kOfRun[] = {nullptr,    "wlmovxfu", "wlmovxhd", nullptr,
                                         "wpplaliq", "wcambio",  "wprhyd",   "wrdenoap",
                                         "wprelss",  "wpplamoi", "wlxcodhd"};
    static const std::pair<int, const char*> kOfAll[] = {
        {11, "wplaliq"},  {12, "wrhyd"},   {13, "wrelss"},  {14, "whistfun"},
        {15, "wacumagu"}, {16, "wacumhe"}, {18, "wcrdirpf"}};
    if (option == 3) {
        callRun(s, "wrecibos", {s["FechaPago"]});
    } else if (option >= 1 && option <= 10) {
        callRun(s, kOfRun[option]);
    } else if (option == 17) {
        netAmounts(s);
    } else {
        for (const auto& [n, program] : kOfAll)
            if (n == option) s.call(QString::fromLatin1(program));
    }
}

Value& optionVar(ListScreen& s) {
    Value& option = s.declare(QStringLiteral("Opcion"), num());
    s.declare(QStringLiteral("Redondeo"), num());
    s.declare(QStringLiteral("Medio"), txt(3));
    return option;
}

}  // namespace

void runOperations(ListScreen& s) {
    Value& option = optionVar(s);
    option = Value(99);
    int reload = 0;
    while (option.toInt() > 0) {
        s.call(QStringLiteral("wolimenu"), {1500, option, s["Ucod"], s["Usuanom"]});
        const int chosen = int(option.toInt());
        if (noRun(s) && chosen != 9 && chosen != 15) {
            s.error(u(kNoRun));
            continue;
        }
        if (chosen <= 0) break;
        if (lockGuarded(chosen) && lockedOn(s["LiTiFeBloq"].date(), s["Today"].date())) {
            s.error(u(kLocked));
            continue;
        }
        if (const int r = operation(s, chosen)) reload = r;
    }
    if (reload) s.setReload(reload);
}

void runReports(ListScreen& s) {
    Value& option = optionVar(s);
    option = Value(99);
    while (option.toInt() > 0) {
        s.call(QStringLiteral("wrlimenu"), {1510, option, s["Ucod"], s["Usuanom"]});
        const int chosen = int(option.toInt());
        if ((chosen <= 10 || chosen == 17) && noRun(s)) {
            s.error(u(kNoRun));
            continue;
        }
        audit(s, u("Reporte Liqu. ") + key(s) + u(" Op. ") + QString::number(chosen));
        if (chosen > 0) report(s, chosen);
    }
}

}  // namespace vuk::payroll

// The programs that keep a payroll run: its record screen tlitife, its lock
// tlitifebloqueo, its deletion welimliq, the settings' reader pgethodd, and
// the pickers of run types and of earnings and deductions.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/picker.h"
#include "framework/frames/record.h"
#include "payroll/parts.h"
#include "payroll/store.h"

namespace vuk::payroll {

using namespace ui;

namespace {

const char* kDeleteQuestion = "¿Realmente desea eliminar la liquidación y sus movimientos?";

// The run types: the seven that carry rules and those in use, each once.
QString runTypesStatement() {
    static const std::pair<const char*, const char*> named[] = {
        {"LI ", "Licencias"},
        {"EG ", "Egresos"},
        {"RLI", "Reliquidación de Licencias"},
        {"REG", "Reliquidación de Egresos"},
        {"ME ", "Mensual"},
        {"MQ ", "Mensual Quincenal"},
        {"QU ", "Quincenal"},
    };
    QString fixed, cases;
    for (const auto& [code, name] : named) {
        fixed += QStringLiteral("SELECT '%1' AS [Liq_tipo] UNION ").arg(u(code));
        cases +=
            QStringLiteral("WHEN U.[Liq_tipo] = '%1' THEN '%2' ").arg(u(code).trimmed(), u(name));
    }
    return QStringLiteral(
               "SELECT T.[TLiqDes], T.[Liq_tipo] FROM (SELECT U.[Liq_tipo], CASE %1ELSE '' END "
               "AS [TLiqDes] FROM (%2SELECT [Liq_tipo] FROM [LITIFE] WITH (NOLOCK) UNION SELECT "
               "[Tli_hade] AS [Liq_tipo] FROM [HABYDE] WITH (NOLOCK)) U WHERE U.[Liq_tipo] <> '') "
               "T WHERE (T.[Liq_tipo] >= ?) AND (T.[TLiqDes] like ?) ORDER BY T.[Liq_tipo] ")
        .arg(cases, fixed);
}

void registerRunTypePicker() {
    PickerDef pick(QStringLiteral("wtiliq"), QStringLiteral("WTiLiq"),
                   u("Seleccionar Tipo de Liquidación"));
    pick.code(QStringLiteral("Liq_tipo"), txt(3), caps(3), QStringLiteral(" Tipo "))
        .name(QStringLiteral("TLiqDes"), 30);
    registerPicker(pick, runTypesStatement());
}

// ---------------------------------------------------------------- tlitife

// The run as stored; false when there is none.
bool readRun(DialogScreen& s, const char* name) {
    auto& st = db().prepare(
        u(name), u("SELECT [FechaPago], [LiqDetalle], [LiTiFeBloq] FROM [LITIFE] WITH (NOLOCK) "
                   "WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?) "));
    st.bind(0, Value(Text(3, runType(s[u("Liq_tipo")])))).bind(1, s[u("Fech_liq")]);
    const bool found = st.fetchFirst() == data::kRow;
    if (found) {
        s[u("FechaPago")] = Value(st.date(0));
        s[u("LiqDetalle")] = Value(Text(50, st.str(1)));
        s[u("LiTiFeBloq")] = Value(st.date(2));
    }
    st.close();
    return found;
}

// tlitife: type, date, user code. A new run for a blank type and the empty
// date; the key of the run written goes back, the one handed when nothing was.
void registerRunRecord() {
    DialogDef d(u("tlitife"), u("TLiTiFe"), u("Liquidación"), 262935);
    d.arguments({u("Liq_tipo"), u("Fech_liq"), u("LiqUsu")});
    d.declareVar(u("LiqUsu"), num());
    d.declareVar(u("OldTipo"), txt(3));
    d.declareVar(u("OldFecha"), date());
    d.declareVar(u("Saved"), num());
    d.field(u("Liq_tipo"), txt(3), caps(3), u("Tipo")).upper().picker(u("wtiliq"));
    d.field(u("Fech_liq"), date(), Mask(u("99/99/9999")), u("Fecha"));
    d.field(u("FechaPago"), date(), Mask(u("99/99/9999")), u("Fecha de Pago"));
    d.field(u("LiqDetalle"), txt(50), chars(50), u("Detalle"));
    d.field(u("LiTiFeBloq"), date(), Mask(u("99/99/9999")), u("Bloqueo")).readOnly();
    d.on(u("START"), [](DialogScreen& s) {
        s[u("OldTipo")] = s[u("Liq_tipo")];
        s[u("OldFecha")] = s[u("Fech_liq")];
        if (!Context::instance().hasDb()) return;
        if (!runType(s[u("Liq_tipo")]).trimmed().isEmpty() && readRun(s, "tlitife_read")) {
            // A stored run keeps its key: only its other values change here.
            s.field(u("Liq_tipo"))->readOnly = true;
            s.field(u("Fech_liq"))->readOnly = true;
            s.focusOn(u("FechaPago"));
        }
    });
    d.leaveCheck = [](DialogScreen& s) {
        if (s[u("Saved")].toInt() == 0) {
            s[u("Liq_tipo")] = s[u("OldTipo")];
            s[u("Fech_liq")] = s[u("OldFecha")];
        }
        return true;
    };
    d.on(u("ENTER"), [](DialogScreen& s) {
        const QString tipo = runType(s[u("Liq_tipo")]);
        const Date fecha = s[u("Fech_liq")].date();
        if (tipo.trimmed().isEmpty()) {
            s.error(u("Debe ingresar el Tipo de Liquidación"));
            return;
        }
        if (fecha.isEmpty()) {
            s.error(u("Debe ingresar la Fecha de Liquidación"));
            return;
        }
        const bool stored = s.field(u("Liq_tipo"))->readOnly;
        const std::vector<Value> values{s[u("FechaPago")], s[u("LiqDetalle")], Value(Text(3, tipo)),
                                        Value(fecha)};
        auto& st = stored ? db().prepare(u("tlitife_update"),
                                         u("UPDATE [LITIFE] SET [FechaPago] = ?, [LiqDetalle] = ? "
                                           "WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?) "))
                          : db().prepare(u("tlitife_insert"),
                                         u("INSERT INTO [LITIFE] ([FechaPago], [LiqDetalle], "
                                           "[Liq_tipo], [Fech_liq], [LiTiFeBloq]) VALUES (?, ?, ?, "
                                           "?, ?)"));
        st.bindAll(values);
        if (!stored) st.bind(4, Value(Date()));
        const int r = st.execute();
        if (r == data::kDuplicate) {
            s.error(u(kExists));
            return;
        }
        if (r != data::kRow) {
            s.error(u("No se pudo grabar la liquidación: %1").arg(st.lastError()));
            return;
        }
        s[u("Liq_tipo")] = Value(Text(3, tipo));
        s[u("Saved")] = Value(1);
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- tlitifebloqueo

// tlitifebloqueo: type, date, the lock-date slot, user code. Shows the run's
// lock date, or the slot's when it has none; stores what is typed (blank
// clears it) and hands it back in the slot.
void registerRunLock() {
    DialogDef d(u("tlitifebloqueo"), u("TLiTiFeBloqueo"), u("Bloqueo de Liquidación"), 262935);
    d.arguments({u("Liq_tipo"), u("Fech_liq"), u("Slot"), u("LiqUsu")});
    d.declareVar(u("Slot"), date());
    d.declareVar(u("LiqUsu"), num());
    d.declareVar(u("FechaPago"), date());
    d.declareVar(u("LiqDetalle"), txt(50));
    d.field(u("Liq_tipo"), txt(3), caps(3), u("Tipo")).readOnly();
    d.field(u("Fech_liq"), date(), Mask(u("99/99/9999")), u("Fecha")).readOnly();
    d.field(u("LiTiFeBloq"), date(), Mask(u("99/99/9999")), u("Bloqueo"));
    d.on(u("START"), [](DialogScreen& s) {
        if (runType(s[u("Liq_tipo")]).trimmed().isEmpty() || !Context::instance().hasDb() ||
            !readRun(s, "tlitifebloqueo_read")) {
            s.error(u(kNoRunStored));
            s.close();
            return;
        }
        if (s[u("LiTiFeBloq")].date().isEmpty()) s[u("LiTiFeBloq")] = s[u("Slot")];
        s.focusOn(u("LiTiFeBloq"));
    });
    d.on(u("ENTER"), [](DialogScreen& s) {
        const Date lock = s[u("LiTiFeBloq")].date();
        QString error;
        if (!setRunLock(db(), runType(s[u("Liq_tipo")]), s[u("Fech_liq")].date(), lock, &error)) {
            s.error(error);
            return;
        }
        s[u("Slot")] = Value(lock);
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- procedures

// welimliq: type, date, user code. After the question the run goes with its
// movements, judged again under lock.
void deleteRunProgram(Args& a) {
    const QString tipo = runType(arg(a, 0));
    const Date fecha = arg(a, 1).date();
    if (tipo.trimmed().isEmpty()) {
        services().error(u(kNoRun));
        return;
    }
    if (!Context::instance().hasDb()) return;
    const QString title = u("Eliminar Liquidación ") + auditKey(arg(a, 0), arg(a, 1));
    if (services().messageBox(u(kDeleteQuestion), title, kMsgYesNoDefNo) != kAnswerYes) return;
    QString error;
    if (!deleteRun(db(), tipo, fecha, today(), &error)) services().error(error);
}

// pgethodd: number, value. The setting under the number, 0 when none.
void settingProgram(Args& a) {
    if (a.size() < 2) return;
    a[1] = Value(Num(Context::instance().hasDb() ? setting(db(), int(a[0].toInt())) : 0));
}

}  // namespace

void registerPickers() {
    registerRunTypePicker();
    registerPicker("wselhade", "WSelHaDe", "Seleccionar Haber o Descuento", "HABYDE", "Cod_hade",
                   "999", "Des_hade", 25);
}

void registerRunPrograms() {
    registerRunRecord();
    registerRunLock();
    Registry& r = Registry::instance();
    r.add(QStringLiteral("welimliq"), deleteRunProgram, QStringLiteral("WElimLiq"));
    r.add(QStringLiteral("pgethodd"), settingProgram, QStringLiteral("PGetHoDd"));
}

}  // namespace vuk::payroll

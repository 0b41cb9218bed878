// What a run is handed before it is computed: the days of a leave or
// leavers' run (tlicenc), the hours worked at the works and the piece-work
// of its period (winthrl), the advances paid and the roundings to give back
// (pintapeg, pinaplir, pintapli, wintremu), and the employees' standing
// withholdings (winomret, wgnomret). Each writer replaces only the lines it
// brought in before, in one transaction under the run's lock.

#include <QDate>
#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "payroll/leave.h"
#include "payroll/parts.h"
#include "payroll/rules.h"
#include "payroll/store.h"

namespace vuk::payroll {

using namespace ui;
using data::Database;
using data::kRow;

namespace {

Date firstOfMonth(const Date& d) {
    return Date(d.year(), d.month(), 1);
}

// ---------------------------------------------------------------- tlicenc

// The leave an employee is owed when the days are first typed: in a leave
// run what last year generated less what this year's leave runs took; in a
// leavers' run that and this year's part until he left.
Num proposedDays(RecordScreen& s) {
    auto& st = db().prepare(u("tlicenc_person"),
                            u("SELECT [PerFchIng], [PerFchEgr], [PerSueldo] FROM [PERSON] WITH "
                              "(NOLOCK) WHERE ([Cod_per] = ?) "));
    st.bind(0, s[u("Cod_per")]);
    if (st.fetchFirst() != kRow) {
        st.close();
        return Num::fromRaw(0, 2);
    }
    const Date in = st.date(0), out = st.date(1);
    const Num wage = st.num(2, 2);
    st.close();
    const Date run = s[u("Fech_liq")].date();
    Num days = leaveFor(run.year() - 1, in, out, wage).days;
    if (runType(s[u("Liq_tipo")]) == QLatin1String("EG "))
        days = days + leaveFor(run.year(), in, out.isEmpty() ? run : out, wage).days;
    auto& taken = db().prepare(u("tlicenc_taken"),
                               u("SELECT SUM([DiaCan]) FROM [LIQDIA] WITH (NOLOCK) WHERE "
                                 "([Liq_tipo] = 'LI') AND ([Cod_per] = ?) AND ([Fech_liq] BETWEEN "
                                 "? AND ?) AND ([Fech_liq] <> ?) "));
    taken.bindAll({s[u("Cod_per")], Value(Date(run.year(), 1, 1)), Value(Date(run.year(), 12, 31)),
                   Value(run)});
    if (taken.fetchFirst() == kRow && !taken.isNull(0)) days = days - taken.num(0, 2);
    taken.close();
    return days.sign() > 0 ? days : Num::fromRaw(0, 2);
}

void registerDays() {
    RecordDef d(u("tlicenc"), u("TLicenc"), u("Ingreso de Días"), 262935);
    d.number = 14125;
    d.args({u("Liq_tipo"), u("Fech_liq")}).openOnKey();
    d.section(141251, u("LITIFE")).notNavigable().title(u(" Liquidación "));
    d.key(u("Fech_liq"), date(), Mask(u("99/99/9999")), u("Liquidación")).readOnly();
    d.beside(u("Liq_tipo"), txt(3), caps(3)).readOnly();
    d.beside(u("LiqDetalle"), txt(50), chars(40)).readOnly();
    d.confirmField();
    d.section(141252, u("LIQDIA"))
        .title(u(" Días de la Liquidación "))
        .heading(u("Días por funcionario"))
        .lookup(u("PERSON"), u("Cod_per"), u("Cod_per"), u("Priape_per"), u("NomPer"))
        .keyRule([](RecordScreen& s) {
            if (!s.lookup(u("NomPer"))) return s.missing(u("Funcionario"));
            if (s.sectionMode(141252) == QLatin1String("INS"))
                s[u("DiaCan")] = Value(proposedDays(s));
            return true;
        })
        .confirmRule([](RecordScreen& s) {
            if (s.sectionMode(141252) == QLatin1String("DLT")) return true;
            if (s[u("DiaCan")].num().sign() <= 0) {
                s.error(u("Los días deben ser más que 0"));
                return false;
            }
            const Date from = s[u("DiaDesde")].date(), to = s[u("DiaHasta")].date();
            if (!from.isEmpty() && !to.isEmpty() && to < from) {
                s.error(u("Verificar Período"));
                return false;
            }
            return true;
        });
    d.key(u("Cod_per"), num(), Mask(u("999999")), u("Funcionario"));
    d.readout(u("NomPer"), txt(16), chars(16));
    d.field(u("DiaCan"), num(2), Mask(u("999.99")), u("Días"));
    d.field(u("DiaDesde"), date(), Mask(u("99/99/9999")), u("Desde"));
    d.field(u("DiaHasta"), date(), Mask(u("99/99/9999")), u("Hasta"));
    registerRecord(d);
}

// ---------------------------------------------------------------- integrations

// The lowest-coded item of a formula, with the hours' plain factor when
// asked; 0 when there is none.
int itemOf(Database& db, int formula, bool plainFactor = false) {
    auto& st = db.prepare(u("payroll_item_of"),
                          u("SELECT [Cod_hade], [Pcal_hade] FROM [HABYDE] WITH (NOLOCK) WHERE "
                            "([Form_hade] = ?) ORDER BY [Cod_hade] "));
    st.bind(0, Value(formula));
    int found = 0;
    for (int r = st.fetchFirst(); r == kRow && !found; r = st.fetchNext())
        if (!plainFactor || st.integer(1) == 0 || st.integer(1) == 100) found = int(st.integer(0));
    st.close();
    return found;
}

struct Brought {
    int hade = 0;
    Num qty, amt;
};

// Replaces the lines marked `mark` of the run with `lines`, per employee, in
// the open transaction; a line the clerk typed for the same item stands.
bool replaceMarked(Database& db, const QString& tipo, const Date& fecha, const char* mark,
                   const std::map<int, std::vector<Brought>>& lines, int* written, QString* error) {
    const Value type(Text(3, tipo)), day(fecha), m(Text(1, u(mark)));
    if (!writeStep(db, "payroll_marked_clear",
                   "DELETE FROM [LIQMOV] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?) AND "
                   "([LiqMovCal] = ?)",
                   {type, day, m}, error))
        return false;
    auto& taken = db.prepare(u("payroll_marked_taken"),
                             u("SELECT COUNT(*) FROM [LIQMOV] WHERE ([Liq_tipo] = ?) AND "
                               "([Fech_liq] = ?) AND ([Cod_per] = ?) AND ([Cod_hade] = ?) "));
    *written = 0;
    for (const auto& [per, ls] : lines)
        for (const Brought& b : ls) {
            if (b.amt.isZero() && b.qty.isZero()) continue;
            taken.bindAll({type, day, Value(per), Value(b.hade)});
            const bool stands = taken.fetchFirst() == kRow && taken.integer(0) > 0;
            taken.close();
            if (stands) continue;
            if (!writeStep(db, "payroll_marked_line",
                           "INSERT INTO [LIQMOV] ([Liq_tipo], [Fech_liq], [Cod_per], [Cod_hade], "
                           "[LiqMovCan], [LiqMovImp], [LiqMovCal]) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {type, day, Value(per), Value(b.hade), Value(b.qty.rounded(2)),
                            Value(b.amt.rounded(2)), m},
                           error))
                return false;
            ++*written;
        }
    return true;
}

// The run's period: a fortnight for "QU ", its month otherwise.
std::pair<Date, Date> periodOf(const QString& tipo, const Date& d) {
    const Date last(QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1));
    if (tipo == QLatin1String("QU "))
        return d.day() <= 15 ? std::pair{firstOfMonth(d), Date(d.year(), d.month(), 15)}
                             : std::pair{Date(d.year(), d.month(), 16), last};
    return {firstOfMonth(d), last};
}

// winthrl: the hours of the works and the piece-work of the period.
bool integrateHours(Database& db, const QString& tipo, const Date& fecha, int* written,
                    QString* error) {
    if (!holdRun(db, tipo, fecha, today(), true, error)) return false;
    const int hoursItem = itemOf(db, kHours, true), pieceItem = itemOf(db, kPieceWork);
    const auto [from, to] = periodOf(tipo, fecha);
    std::map<int, std::vector<Brought>> lines;
    if (hoursItem > 0) {
        auto& st = db.prepare(u("winthrl_hours"),
                              u("SELECT [Cod_per], SUM([ObrHoras]) FROM [OBRHOR] WITH (NOLOCK) "
                                "WHERE ([ObrHorFch] BETWEEN ? AND ?) GROUP BY [Cod_per] ORDER BY "
                                "[Cod_per] "));
        st.bindAll({Value(from), Value(to)});
        for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
            lines[int(st.integer(0))].push_back({hoursItem, st.num(1, 2), Num::fromRaw(0, 2)});
        st.close();
    }
    if (pieceItem > 0) {
        auto& st = db.prepare(u("winthrl_piecework"),
                              u("SELECT [Cod_per], SUM([FasonImp]) FROM [FASON] WITH (NOLOCK) "
                                "WHERE ([FasonFch] BETWEEN ? AND ?) GROUP BY [Cod_per] ORDER BY "
                                "[Cod_per] "));
        st.bindAll({Value(from), Value(to)});
        for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
            lines[int(st.integer(0))].push_back({pieceItem, Num::fromRaw(0, 2), st.num(1, 2)});
        st.close();
    }
    return replaceMarked(db, tipo, fecha, "H", lines, written, error) && finishWrite(db, error);
}

// The advances paid in the run's period ("A") and what earlier runs
// rounded up ("D"), each taken back as the flags ask.
bool integrateAdvances(Database& db, const QString& tipo, const Date& fecha, bool advances,
                       bool rounding, int* written, QString* error) {
    if (!holdRun(db, tipo, fecha, today(), true, error)) return false;
    std::map<int, std::vector<Brought>> paid, rounded;
    if (const int item = itemOf(db, kAdvance); advances && item > 0) {
        auto& st = db.prepare(u("payroll_advances"),
                              u("SELECT [Cod_per], SUM([AdeImp]) FROM [LIQADE] WITH (NOLOCK) WHERE "
                                "([AdeFch] BETWEEN ? AND ?) GROUP BY [Cod_per] ORDER BY "
                                "[Cod_per] "));
        st.bindAll({Value(firstOfMonth(fecha)), Value(fecha)});
        for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
            paid[int(st.integer(0))].push_back({item, Num::fromRaw(0, 2), st.num(1, 2)});
        st.close();
    }
    if (const int back = itemOf(db, kRoundingBack); rounding && back > 0) {
        auto& st = db.prepare(
            u("payroll_roundings"),
            u("SELECT M.[Cod_per], SUM(CASE WHEN H.[Form_hade] = 930 THEN M.[LiqMovImp] ELSE "
              "-M.[LiqMovImp] END) FROM [LIQMOV] M WITH (NOLOCK) JOIN [HABYDE] H WITH (NOLOCK) ON "
              "H.[Cod_hade] = M.[Cod_hade] WHERE (H.[Form_hade] IN (930, 931)) AND "
              "(M.[Fech_liq] < ?) GROUP BY M.[Cod_per] ORDER BY M.[Cod_per] "));
        st.bind(0, Value(fecha));
        for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
            if (st.num(1, 2).sign() > 0)
                rounded[int(st.integer(0))].push_back({back, Num::fromRaw(0, 2), st.num(1, 2)});
        st.close();
    }
    int a = 0, d = 0;
    if ((advances && !replaceMarked(db, tipo, fecha, "A", paid, &a, error)) ||
        (rounding && !replaceMarked(db, tipo, fecha, "D", rounded, &d, error)))
        return false;
    *written = a + d;
    return finishWrite(db, error);
}

void integrationProgram(Args& a, bool advances, bool rounding, const char* done) {
    const QString tipo = runType(arg(a, 0));
    if (tipo.trimmed().isEmpty()) {
        services().error(u(kNoRun));
        return;
    }
    if (!Context::instance().hasDb()) return;
    int written = 0;
    QString error;
    if (!integrateAdvances(db(), tipo, arg(a, 1).date(), advances, rounding, &written, &error))
        services().error(error);
    else
        services().status(u(done).arg(written));
}

// A dialog over the run, whose Confirmar runs `work` and says what it did.
void registerRunTool(const char* program, const char* display, const char* caption,
                     QStringList more, std::function<bool(DialogScreen&, int*, QString*)> work,
                     const char* done) {
    DialogDef d(u(program), u(display), u(caption), 262935);
    d.arguments(QStringList{u("Liq_tipo"), u("Fech_liq")} + more);
    for (const QString& v : more) d.declareVar(v, num());
    d.field(u("Liq_tipo"), txt(3), caps(3), u("Tipo")).readOnly();
    d.field(u("Fech_liq"), date(), Mask(u("99/99/9999")), u("Fecha")).readOnly();
    d.field(u("Lineas"), num(), Mask(u("99,999")), u("Movimientos integrados")).readOnly();
    d.on(u("START"), [](DialogScreen& s) {
        if (runType(s[u("Liq_tipo")]).trimmed().isEmpty()) {
            s.error(u(kNoRun));
            s.close();
            return;
        }
        s.focusOn(u("Confirmar"));
    });
    d.on(u("ENTER"), [work, done](DialogScreen& s) {
        if (!Context::instance().hasDb()) return;
        int written = 0;
        QString error;
        if (!work(s, &written, &error)) {
            s.error(error);
            return;
        }
        s[u("Lineas")] = Value(written);
        services().status(u(done).arg(written));
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- withholdings

// winomret: type, date. The standing withholdings of the run's employees,
// each kept through its dialog.
void registerStandingWithholdings() {
    ListDef d(u("winomret"), u("WINomRet"), u("Ingreso de Retenciones"), 262935);
    d.header = Header::None;
    d.pattern(Pattern::Classic);
    d.filter(u("RTipo"), txt(3), caps(3), u("Tipo")).readOnly();
    d.filter(u("RFecha"), date(), Mask(u("99/99/9999")), u("Fecha")).readOnly();
    d.statement(u("W14131"),
                u("SELECT R.[Cod_per], P.[Priape_per], P.[Prinom_per], R.[Cod_hade], "
                  "H.[Des_hade], R.[RetPor], R.[RetImp] FROM [LIQRET] R WITH (NOLOCK) LEFT JOIN "
                  "[PERSON] P WITH (NOLOCK) ON P.[Cod_per] = R.[Cod_per] LEFT JOIN [HABYDE] H "
                  "WITH (NOLOCK) ON H.[Cod_hade] = R.[Cod_hade] ORDER BY R.[Cod_per], "
                  "R.[Cod_hade] "),
                {});
    d.optionColumn(u(" Op. "));
    d.column(u(" Func. "), u("Cod_per"), num(), Mask(u("999999")));
    d.column(u(" Apellido "), u("Priape_per"), txt(16), chars(16));
    d.column(u(" Nombre "), u("Prinom_per"), txt(15), chars(15));
    d.column(u(" Cod. "), u("Cod_hade"), num(), Mask(u("999")));
    d.column(u(" Retención "), u("Des_hade"), txt(25), chars(25));
    d.column(u(" Tasa % "), u("RetPor"), num(4), Mask(u("999.9999")));
    d.column(u(" Importe "), u("RetImp"), num(2), Mask(u("99,999,999.99")));
    d.walkWith({u(kCheckOption), true, WalkReload::OnceKeep});
    d.option('1', [](ListScreen& s) {
        s.call(u("tliqret"), {Arg::byValue(s[u("Cod_per")]), Arg::byValue(s[u("Cod_hade")])});
    });
    d.on(u("START"), [](ListScreen& s) {
        if (Field* f = s.field(u("Pgmname"))) f->visible = false;
        const Args* a = s.launcherArguments();
        if (!a) return;
        s[u("RTipo")] = Value(Text(3, a->empty() ? QString() : runType((*a)[0])));
        s[u("RFecha")] = Value(a->size() > 1 ? (*a)[1].date() : Date());
    });
    d.on(u("AGREGAR"), [](ListScreen& s) {
        s.call(u("tliqret"), {0, 0});
        s.setReload(2);
    });
    d.on(u("EDITAR"), [](ListScreen& s) {
        if (s.rowCount() == 0) return;
        s.call(u("tliqret"), {Arg::byValue(s[u("Cod_per")]), Arg::byValue(s[u("Cod_hade")])});
        s.setReload(2);
    });
    d.tooltip(u("Agregar"), u("Ingresar Retención"));
    d.tooltip(u("Editar"), u("1=Editar Retención"));
    d.hide({u("Eliminar"), u("Visualizar"), u("Elegir"), u("Imprimir")});
    d.key(Key::F6, u("AGREGAR"));
    registerList(d);

    RecordDef r(u("tliqret"), u("TLiqRet"), u("Retenciones del Funcionario"), 262935);
    r.number = 14132;
    r.args({u("Cod_per"), u("Cod_hade")}).openOnKey();
    r.section(141321, u("PERSON"))
        .notNavigable()
        .title(u(" Funcionarios "))
        .keyRule([](RecordScreen& s) {
            // Only a stored employee: this screen adds none.
            if (s.sectionMode(141321) != QLatin1String("INS")) return true;
            return s.missing(u("Funcionario"));
        });
    r.key(u("Cod_per"), num(), Mask(u("999999")), u("Funcionario"));
    r.beside(u("Priape_per"), txt(16), chars(16)).readOnly();
    r.confirmField();
    r.section(141322, u("LIQRET"))
        .title(u(" Retenciones "))
        .heading(u("Retenciones"))
        .lookup(u("HABYDE"), u("Cod_hade"), u("Cod_hade"), u("Des_hade"), u("DesRet"))
        .keyRule([](RecordScreen& s) {
            auto& st = db().prepare(u("tliqret_item"),
                                    u("SELECT [Form_hade] FROM [HABYDE] WITH (NOLOCK) WHERE "
                                      "([Cod_hade] = ?) "));
            st.bind(0, s[u("Cod_hade")]);
            const bool ok = st.fetchFirst() == kRow && st.integer(0) == kWithholding;
            st.close();
            if (!ok) {
                s.error(u("Debe ser una retención (fórmula 910)"));
                return false;
            }
            return s.lookup(u("DesRet"));
        })
        .confirmRule([](RecordScreen& s) {
            if (s[u("RetPor")].num().sign() < 0 || s[u("RetPor")].num() > Num(100)) {
                s.error(u("La tasa debe estar entre 0 y 100"));
                return false;
            }
            return true;
        });
    r.key(u("Cod_hade"), num(), Mask(u("999")), u("Retención")).picker(u("wselhade"));
    r.readout(u("DesRet"), txt(25), chars(25));
    r.field(u("RetPor"), num(4), Mask(u("999.9999")), u("Tasa % del líquido"));
    r.field(u("RetImp"), num(2), Mask(u("99,999,999.99")), u("o Importe"));
    registerRecord(r);
}

// tadelant: the advances paid to an employee, each by its date.
void registerAdvances() {
    RecordDef r(u("tadelant"), u("TAdelant"), u("Adelantos"), 262935);
    r.number = 14133;
    r.args({u("Cod_per")});
    r.section(141331, u("PERSON")).title(u(" Funcionarios ")).keyRule([](RecordScreen& s) {
        if (s.sectionMode(141331) != QLatin1String("INS")) return true;
        return s.missing(u("Funcionario"));
    });
    r.key(u("Cod_per"), num(), Mask(u("999999")), u("Funcionario"));
    r.beside(u("Priape_per"), txt(16), chars(16)).readOnly();
    r.beside(u("Prinom_per"), txt(15), chars(15)).readOnly();
    r.confirmField();
    r.section(141332, u("LIQADE"))
        .title(u(" Adelantos "))
        .heading(u("Adelantos"))
        .confirmRule([](RecordScreen& s) {
            if (s.sectionMode(141332) == QLatin1String("DLT") || s[u("AdeImp")].num().sign() > 0)
                return true;
            s.error(u("El importe debe ser mayor que 0"));
            return false;
        });
    r.key(u("AdeFch"), date(), Mask(u("99/99/9999")), u("Fecha"));
    r.field(u("AdeImp"), num(2), Mask(u("99,999,999.99")), u("Importe"));
    r.field(u("AdeObs"), txt(30), chars(30), u("Observación"));
    registerRecord(r);
}

// wgnomret: the run's withholding lines from the standing ones: a rate goes
// in as the line's quantity, the computation applies it to the net.
bool generateWithholdings(Database& db, const QString& tipo, const Date& fecha, int* written,
                          QString* error) {
    if (!holdRun(db, tipo, fecha, today(), true, error)) return false;
    std::map<int, std::vector<Brought>> lines;
    auto& st = db.prepare(
        u("wgnomret_rows"),
        u("SELECT R.[Cod_per], R.[Cod_hade], R.[RetPor], R.[RetImp] FROM [LIQRET] R WITH "
          "(NOLOCK) WHERE EXISTS (SELECT 1 FROM [LIQMOV] M WITH (NOLOCK) WHERE (M.[Liq_tipo] = ?) "
          "AND (M.[Fech_liq] = ?) AND (M.[Cod_per] = R.[Cod_per])) ORDER BY R.[Cod_per] "));
    st.bindAll({Value(Text(3, tipo)), Value(fecha)});
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        lines[int(st.integer(0))].push_back({int(st.integer(1)), st.num(2, 2), st.num(3, 2)});
    st.close();
    return replaceMarked(db, tipo, fecha, "R", lines, written, error) && finishWrite(db, error);
}

}  // namespace

void registerRunInputs() {
    registerDays();
    registerStandingWithholdings();
    registerAdvances();
    Registry& r = Registry::instance();
    r.add(
        u("pintapeg"),
        [](Args& a) { integrationProgram(a, true, true, "Adelantos integrados: %1"); },
        u("PIntApEg"));
    r.add(
        u("pintapli"),
        [](Args& a) { integrationProgram(a, true, false, "Adelantos integrados: %1"); },
        u("PIntApLi"));
    r.add(
        u("pinaplir"),
        [](Args& a) { integrationProgram(a, false, true, "Redondeos integrados: %1"); },
        u("PInApLiR"));
    registerRunTool(
        "wintremu", "WIntReMu", "Integrar Adelantos", {u("LiqUsu"), u("Redondeo")},
        [](DialogScreen& s, int* n, QString* e) {
            return integrateAdvances(db(), runType(s[u("Liq_tipo")]), s[u("Fech_liq")].date(), true,
                                     s[u("Redondeo")].toInt() > 0, n, e);
        },
        "Adelantos integrados: %1");
    registerRunTool(
        "winthrl", "WIntHrL", "Integrar Horas", {},
        [](DialogScreen& s, int* n, QString* e) {
            return integrateHours(db(), runType(s[u("Liq_tipo")]), s[u("Fech_liq")].date(), n, e);
        },
        "Horas integradas: %1");
    registerRunTool(
        "wgnomret", "WGNomRet", "Generar Retenciones", {},
        [](DialogScreen& s, int* n, QString* e) {
            return generateWithholdings(db(), runType(s[u("Liq_tipo")]), s[u("Fech_liq")].date(), n,
                                        e);
        },
        "Retenciones generadas: %1");
}

}  // namespace vuk::payroll

// The customer directory: the dialog winfagde and its programs ragclinu (by
// number), ragcli (by name) and pexagcl (the export). One declaration: the
// customers of four ranges and an account status.

#include "customers/customers.h"
#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "sales/figures.h"
#include "salesref/parts.h"
#include "values/utf8.h"

namespace vuk::salesref {

using namespace ui;
namespace fig = vuk::sales::figures;

namespace {

QString statusText(const QString& code) {
    for (const auto& [v, text] : customers::accountStatuses())
        if (v.trimmed() == code.trimmed()) return text;
    return code;
}

// The broker's name from the agency's program, when it is there.
QString brokerName(int code) {
    if (code == 0 || !Registry::instance().has(QStringLiteral("pgetcorn"))) return QString();
    Value name(Text(30));
    call(QStringLiteral("pgetcorn"), {Arg::byValue(Value(code)), name});
    return name.str().trimmed();
}

// The nine values: customers, branches of activity, departments, brokers
// (first and last each), the account status ("0" every one, blank
// "Activa"); then the tail in `form`.
void runDirectory(Args& a, bool byName, TailForm form) {
    if (!Context::instance().hasDb()) return;
    const int dCli = int(arg(a, 0).toInt()), hCli = int(arg(a, 1).toInt());
    const int dRamo = int(arg(a, 2).toInt()), hRamo = int(arg(a, 3).toInt());
    const int dDep = int(arg(a, 4).toInt()), hDep = int(arg(a, 5).toInt());
    const int dCor = int(arg(a, 6).toInt()), hCor = int(arg(a, 7).toInt());
    const QString status = arg(a, 8).str().trimmed();
    const bool every = status == QLatin1String("0");
    const QString ramo = u("ISNULL(C.[Cod_ramo], 0)"), dep = u("ISNULL(C.[Cod_dep], 0)"),
                  cor = u("ISNULL(C.[DeudCorr], 0)");
    QString sql = u("SELECT C.[Nro_deudor], C.[Nom_deudor], C.[Dir_deudor], C.[Tel_fax_de], ") +
                  ramo + u(", ISNULL(R.[Des_ramo], ''), ") + dep +
                  u(", ISNULL(P.[Des_dep], ''), ") + cor +
                  u(", ISNULL(C.[DeudSusp], '') FROM [DEUDOR] C WITH (NOLOCK) LEFT JOIN [RAMOS] R "
                    "WITH (NOLOCK) ON R.[Cod_ramo] = C.[Cod_ramo] LEFT JOIN [DEPART] P WITH "
                    "(NOLOCK) ON P.[Cod_dep] = C.[Cod_dep] WHERE (C.[Nro_deudor] >= ?) AND "
                    "(C.[Nro_deudor] <= ?) AND ") +
                  fig::rangeCondition(ramo) + u(" AND ") + fig::rangeCondition(dep) + u(" AND ") +
                  fig::rangeCondition(cor);
    std::vector<Value> ps{Value(dCli),  Value(hCli), Value(dRamo), Value(hRamo),
                          Value(dRamo), Value(dDep), Value(hDep),  Value(dDep),
                          Value(dCor),  Value(hCor), Value(dCor)};
    if (!every) {
        sql += u(" AND (RTRIM(ISNULL(C.[DeudSusp], '')) = ?)");
        ps.push_back(Value(status));
    }
    sql += byName ? u(" ORDER BY C.[Nom_deudor], C.[Nro_deudor]") : u(" ORDER BY C.[Nro_deudor]");
    auto& st = db().prepare(QStringLiteral("winfagde.%1%2").arg(byName).arg(every), sql);
    st.bindAll(ps);
    std::vector<report::Row> rows;
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        const int broker = int(st.integer(8));
        const auto coded = [](int code, const QString& name) {
            return code == 0 ? QString() : QStringLiteral("%1 %2").arg(code).arg(name.trimmed());
        };
        rows.push_back({Value(int(st.integer(0))), Value(st.str(1)), Value(st.str(2)),
                        Value(st.str(3)), Value(coded(int(st.integer(4)), st.str(5))),
                        Value(coded(int(st.integer(6)), st.str(7))),
                        Value(coded(broker, brokerName(broker))), Value(statusText(st.str(9)))});
    }
    st.close();
    if (r == data::kFailed) return services().error(st.lastError());
    Report rep(u("Agenda de Clientes"));
    const auto range = [](int a, int b) { return QStringLiteral("%1 a %2").arg(a).arg(b); };
    rep.param(u("Clientes"), range(dCli, hCli));
    rep.param(u("Ramos"), range(dRamo, hRamo));
    rep.param(u("Departamentos"), range(dDep, hDep));
    rep.param(u("Corredores"), range(dCor, hCor));
    rep.param(u("Estado"), every ? u("Todos los Estatus") : statusText(status));
    rep.rows(std::move(rows));
    rep.column(u("Número"), 7, u("999,999"), 0).count();
    rep.column(u("Nombre"), 30, QString(), 1);
    rep.column(u("Dirección"), 30, QString(), 2);
    rep.column(u("Teléfono"), 15, QString(), 3);
    rep.column(u("Ramo"), 20, QString(), 4);
    rep.column(u("Departamento"), 20, QString(), 5);
    rep.column(u("Corredor"), 20, QString(), 6);
    rep.column(u("Estado"), 15, QString(), 7);
    rep.grandTotal(u("Total Clientes"));
    rep.run(outputFromArgs(a, form));
}

void ragclinu(Args& a) {
    runDirectory(a, false, TailForm::Dest);
}
void ragcli(Args& a) {
    runDirectory(a, true, TailForm::Dest);
}
void pexagcl(Args& a) {
    runDirectory(a, false, TailForm::FileFormatDest);
}

void winfagde() {
    ParamDef d("winfagde", "WInfagde", "Agenda de Clientes", 262351);
    d.rangeColumns();
    d.field("Desdec", num(), Mask("999,999"), "Clientes").help("Desdecli").picker("wseldeud");
    d.field("Hastac", num(), Mask("999,999"), "-").help("Hastacli").picker("wseldeud");
    d.field("DRamo", num(), Mask("999"), "Ramos").help("Dramo").picker("wselramo");
    d.field("HRamo", num(), Mask("999"), "-").help("Hramo").picker("wselramo");
    d.field("DDepto", num(), Mask("999"), "Departamentos").help("Ddepto").picker("wseldpto");
    d.field("HDepto", num(), Mask("999"), "-").help("Hdepto").picker("wseldpto");
    d.field("DCor", num(), Mask("999"), "Corredores").help("Dcor").picker("wselcorr");
    d.field("HCor", num(), Mask("999"), "-").help("Hcor").picker("wselcorr");
    d.field("Op", txt(1), Mask(), u("Opción"))
        .help("Op")
        .choices({{"N", u("Numérica")}, {"A", u("Alfabética")}})
        .start(Value(Text(1, u"N")));
    std::vector<std::pair<QString, QString>> statuses{{"0", "Todos los Estatus"}};
    for (const auto& [v, text] : customers::accountStatuses())
        statuses.emplace_back(v.trimmed(), text);
    d.field("deudsu", txt(1), Mask(), u("Reportar Sólo Cuentas en Status"))
        .help("Deudsusp")
        .choices(statuses);
    d.showConfirm();
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", "Elegir Cliente, Departamento, Ramo o Corredor");
    d.checkRange("Desdec", "Hastac", "Verificar Rango de Clientes");
    d.checkRange("DDepto", "HDepto", "Verificar Rango de Departamentos");
    d.checkRange("DRamo", "HRamo", "Verificar Rango de Ramos");
    d.checkRange("DCor", "HCor", "Verificar Rango de Corredores");
    const QStringList values{"Desdec", "Hastac", "DRamo", "HRamo", "DDepto",
                             "HDepto", "DCor",   "HCor",  "deudsu"};
    d.reportBy([values](DialogScreen& s, const QString& out) {
        if (out == QLatin1String("SCR") || out == QLatin1String("PRN"))
            return ParamRun{
                s.str(QStringLiteral("Op")) == QLatin1String("A") ? u("ragcli") : u("ragclinu"),
                values, TailForm::Dest};
        return ParamRun{u("pexagcl"), values, TailForm::FileFormatDest};
    });
    d.onStart([](DialogScreen& s) {
        s["Desdec"] = 1;
        s["Hastac"] = 999000;
        for (const char* v : {"DRamo", "DDepto", "DCor"}) s[u(v)] = 1;
        for (const char* v : {"HRamo", "HDepto", "HCor"}) s[u(v)] = 999;
        s["deudsu"] = Value(Text(1, u"0"));
    });
    registerParamDialog(d);
}

}  // namespace

void registerDirectory() {
    auto& reg = Registry::instance();
    reg.add("ragclinu", ragclinu);
    reg.add("ragcli", ragcli);
    reg.add("pexagcl", pexagcl);
    winfagde();
}

}  // namespace vuk::salesref

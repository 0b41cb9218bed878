// A patient's annotations: the list wtrbhclin, the record thclinica
// (wverhclin in "DSP"), the report dialog wemihclin and its report pemihclin.

#include <QDate>

#include "clinic/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"

namespace vuk::clinic {

using namespace ui;

namespace {

constexpr const char* kNoAnnotation = "Debe seleccionar una anotación";

bool current(ListScreen& s) {
    if (s["HCliPaci"].toInt() != 0) return true;
    s.error(u(kNoAnnotation));
    return false;
}

void annotation(ListScreen& s, const char* mode) {
    s.call(QStringLiteral("thclinica"),
           {s["HCliPaci"], s["HCliFech"], s["MediCod"], QString::fromLatin1(mode)});
}

void view(ListScreen& s) {
    s.call(QStringLiteral("wverhclin"), {s["HCliPaci"], s["HCliFech"], s["MediCod"]});
}

void registerList() {
    ListDef d("wtrbhclin", "WTrbHClin", u("Anotaciones Técnico Admintrati"), 264214);
    d.filter("Paciente", num(), Mask("99999999"), "Paciente =").help("Hclipaci");
    d.field("NomPaci", txt(30), caps(30)).upper().readOnly().helpContext(330290);
    d.filter("Fecha", date(), Mask("99/99/9999"), "Fecha >=").help("Hclifech");
    d.statement("W15101",
                "SELECT T1.[HCliPaci], T1.[HCliAutori], T2.[MediNom], T1.[MediCod], "
                "T1.[HCliFech] FROM [HCLINI] T1 WITH (NOLOCK) INNER JOIN [MEDICO] T2 WITH "
                "(NOLOCK) ON T2.[MediCod] = T1.[MediCod] WHERE (T1.[HCliPaci] = ?) AND "
                "(T1.[HCliFech] >= ?) ORDER BY T1.[HCliPaci], T1.[HCliFech] ",
                {Param::of([](ListScreen& s) {
                     // A load that finds nobody leaves no other patient's name.
                     s["NomPaci"] = Value(Text(30));
                     return Value(Num(s["Paciente"].toInt()));
                 }),
                 Param::field("Fecha")});
    d.optionColumn(" Op ").helpContext(264214);
    d.column(" Fecha ", "HCliFech", date(), Mask("99/99/9999")).helpContext(330289);
    d.column(" Medico ", "MediCod", num(), Mask("999999")).helpContext(330157);
    d.column(" Nombre ", "MediNom", txt(50), chars(50)).upper().helpContext(330158);
    d.column(" Usuario ", "HCliAutori", num(), Mask("999999")).helpContext(330529);
    d.keep("HCliPaci", num());
    d.systemColours = true;
    d.onLoad([](ListScreen& s) {
        Value name(Text(30));
        s.call(QStringLiteral("pgetnopa"), {s["HCliPaci"], name});
        s["NomPaci"] = Value(Text(30, name.str()));
        return s.append();
    });
    d.walkWith({QString(), true, WalkReload::None});
    d.option(
        '1', [](ListScreen& s) { annotation(s, "UPD"); }, 2);
    d.option('2', view);
    d.option(
        '6', [](ListScreen& s) { annotation(s, "DLT"); }, 2);
    d.on("START", [](ListScreen& s) { s.declare(QStringLiteral("FInsert"), date()) = date(); });
    d.on("AGREGAR", [](ListScreen& s) {
        s["Paciente"] = Value(0);
        s.call(QStringLiteral("thclinica"),
               {s["Paciente"], s.declare(QStringLiteral("FInsert"), date()), 0, "INS"});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (!current(s)) return;
        annotation(s, "UPD");
        s.setReload(2);
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (!current(s)) return;
        annotation(s, "DLT");
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (current(s)) view(s);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (current(s)) s.call(QStringLiteral("wemihclin"), {s["HCliPaci"], s["NomPaci"]});
    });
    d.on("ELEGIR", [](ListScreen&) {});
    d.pattern(Pattern::Newer);
    d.tooltip("Confirmar", "Procesar columna de acceso rapido (OP)");
    d.disable({"Elegir"});
    registerList(d);
}

bool patientNamed(RecordScreen& s) {
    s["NomPaci"] = Value(Text(30));
    Value name(Text(30));
    s.call(QStringLiteral("pgetnopa"), {s["HCliPaci"], name});
    s["NomPaci"] = Value(Text(30, name.str()));
    return true;
}

// The doctor must exist: the list joins MEDICO and would hide the annotation.
bool knownDoctor(RecordScreen& s) {
    // Opened to add with no doctor yet: the clerk picks him.
    if (s.focus().kind == Focus::None && s["MediCod"].toInt() == 0) return true;
    patientNamed(s);
    return s.lookup(QStringLiteral("MediNom")) || s.missing(u("Médico"));
}

RecordDef annotationRecord(const char* program, const char* display) {
    RecordDef d(QString::fromLatin1(program), QString::fromLatin1(display),
                u("Anotación Técnico Administrativa"), 264214);
    d.number = 15101;
    d.section(151011, "HCLINI")
        .title(" Anotaciones ")
        .lookup("MEDICO", "MediCod", "MediCod", "MediNom", "MediNom")
        .keyRule(knownDoctor)
        .loaded([](RecordScreen& s) { patientNamed(s); })
        .confirmRule([](RecordScreen& s) {
            // The user of every save is the one recorded.
            s["HCliAutori"] = Value(Num(Context::instance().session().user));
            return true;
        });
    d.field("HCliPaci", num(), Mask("99999999"), "Paciente").check([](Screen& s) {
        return patientNamed(static_cast<RecordScreen&>(s));
    });
    d.readout("NomPaci", txt(30), caps(30)).upper();
    d.field("HCliFech", date(), Mask("99/99/9999"), "Fecha");
    d.key("MediCod", num(), Mask("999999"), u("Médico")).picker("wselmedco").handCurrent();
    d.prompt("MediCod");
    d.readout("MediNom", txt(50), caps(50)).upper();
    d.header();
    d.field("HCliAutori", num(), Mask("999999"), "Usuario").readOnly();
    d.field("HCliTexto", txt(2000), {}, u("Anotación")).field().kind = FieldKind::Memo;
    d.confirmField();
    d.on("START", [](RecordScreen& s) {
        if (s["HCliFech"].date().isEmpty()) s["HCliFech"] = Value(Date(services().today()));
        if (Context::instance().hasDb()) patientNamed(s);
    });
    return d;
}

void registerRecords() {
    RecordDef edit = annotationRecord("thclinica", "THClinica");
    edit.args({"HCliPaci", "HCliFech", "MediCod", "Modo"}, 3).openOnKey().newWhenBlank();
    edit.var("Modo", txt(3));
    registerRecord(edit);
    RecordDef shown = annotationRecord("wverhclin", "WVerHClin");
    shown.number = 15104;
    shown.args({"HCliPaci", "HCliFech", "MediCod"}).openOnKey().fixedMode("DSP");
    registerRecord(shown);
}

// pemihclin: patient, name, from, to, doctor from, to, file, format, destination.
void annotationsReport(Args& a) {
    Report r(u("Anotaciones Técnico Administrativas"));
    r.param("Paciente", QStringLiteral("%1 %2").arg(a[0].toInt()).arg(a[1].str().trimmed()))
        .param(u("Período"), dayText(a[2].date()) + u(" a ") + dayText(a[3].date()))
        .param(u("Médicos"), QStringLiteral("%1 a %2").arg(a[4].toInt()).arg(a[5].toInt()))
        .query("pemihclin.rows",
               "SELECT T1.HCliFech, T1.MediCod, T2.MediNom, T1.HCliAutori, T1.HCliTexto FROM "
               "HCLINI T1 WITH (NOLOCK) LEFT JOIN MEDICO T2 WITH (NOLOCK) ON T2.MediCod = "
               "T1.MediCod WHERE T1.HCliPaci = ? AND T1.HCliFech BETWEEN ? AND ? AND T1.MediCod "
               "BETWEEN ? AND ? ORDER BY T1.HCliFech, T1.MediCod",
               {Value(Num(a[0].toInt())), Value(a[2].date()), Value(a[3].date()),
                Value(Num(a[4].toInt())), Value(Num(a[5].toInt()))})
        .column("Fecha", 10, "99/99/9999", "HCliFech")
        .column(u("Médico"), 6, "999999", "MediCod")
        .column("Nombre", 30, "", "MediNom")
        .column("Usuario", 6, "999999", "HCliAutori")
        .column(u("Anotación"), 60, "", "HCliTexto");
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void registerReport() {
    ParamDef h("wemihclin", "WEmiHClin", u("Reporte de Anotaciones"), 264214);
    h.arguments({"Paciente", "NomPaci"});
    h.field("Paciente", num(), Mask("99999999"), "Paciente").readOnly();
    h.field("NomPaci", txt(30), caps(30)).readOnly();
    h.period("DFch", "HFch", u("Período"), [](const QDate& today) {
        return std::pair{Date(2000, 1, 1), Date(today)};
    });
    h.field("DMed", num(), Mask("999999"), u("Médicos"));
    h.field("HMed", num(), Mask("999999"), "-");
    h.checkPeriod("DFch", "HFch", u("Verificar Período"));
    h.checkRange("DMed", "HMed", u("Verificar Rango de Médicos"));
    h.report("pemihclin", {"Paciente", "NomPaci", "DFch", "HFch", "DMed", "HMed"});
    h.onStart([](DialogScreen& s) {
        s["DMed"] = Value(1);
        s["HMed"] = Value(999999);
    });
    registerParamDialog(h);
    Registry::instance().add("pemihclin", annotationsReport, "PEmiHClin");
}

}  // namespace

void registerAnnotations() {
    registerList();
    registerRecords();
    registerReport();
}

}  // namespace vuk::clinic

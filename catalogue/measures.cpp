// The units of measure, elaborations and packagings: one list screen of
// the newer pattern declared from its member's particulars and registered
// three times, with each member's record screen and report.

#include "catalogue/lists.h"
#include "catalogue/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/codelist.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "values/utf8.h"

namespace vuk::catalogue {

using namespace ui;

namespace {

// A member's list, and the title of its report.
struct Member : CodeList {
    const char* reportTitle;
};

Member member(CodeList list, const char* reportTitle) {
    list.menuOrder = {"AGREGAR",  "EDITAR", "VISUALIZAR",     "ELIMINAR",
                      "IMPRIMIR", "ELEGIR", "PANEL ID ON/OFF"};
    return {list, reportTitle};
}

const Member kMembers[] = {
    member({.program = "wtramedi",
            .display = "WTraMedi",
            .caption = "Trabajar con Medidas",
            .help = 263857,
            .sql = u("SELECT [Des_medida], [Cod_medida] FROM [MEDIDA] WITH (NOLOCK) WHERE "
                     "([Cod_medida] >= ?) AND ([Des_medida] LIKE ?) ORDER BY [Cod_medida] "),
            .codeVar = "Cod_medida",
            .descriptionVar = "Des_medida",
            .width = 10,
            .record = "tmedida",
            .printTitle = "Medidas",
            .report = "rmedidas",
            .codeHelp = 327763,
            .descriptionHelp = 327764},
           "Listado de Medidas"),
    // An elaboration is listed only with the section that describes it.
    member({.program = "wtraelab",
            .display = "WTraElab",
            .caption = "Trabajar con Elaboraciones",
            .help = 263855,
            .sql = u("SELECT T2.[Des_seccio] AS ElabDes, T1.[ElabCod] FROM [ELABOR] T1 WITH "
                     "(NOLOCK) INNER JOIN [SECCIO] T2 WITH (NOLOCK) ON T2.[Cod_seccio] = "
                     "T1.[ElabCod] WHERE (T1.[ElabCod] >= ?) AND (T2.[Des_seccio] LIKE ?) ORDER "
                     "BY T1.[ElabCod] "),
            .codeVar = "ElabCod",
            .descriptionVar = "ElabDes",
            .width = 20,
            .record = "telabor",
            .printTitle = "Elaboraciones",
            .report = "relaboracion",
            .codeHelp = 327757},
           "Listado de Elaboraciones"),
    member({.program = "wtraempa",
            .display = "WTraEmpa",
            .caption = "Trabajar con Empaques",
            .help = 263856,
            .sql = u("SELECT [EmpaDes], [EmpaCod] FROM [EMPAQU] WITH (NOLOCK) WHERE ([EmpaCod] "
                     ">= ?) AND ([EmpaDes] LIKE ?) ORDER BY [EmpaCod] "),
            .codeVar = "EmpaCod",
            .descriptionVar = "EmpaDes",
            .width = 30,
            .record = "tempaqu",
            .printTitle = "Empaques",
            .report = "rempaque",
            .codeHelp = 327759},
           "Listado de Empaques"),
};

// ---------------------------------------------------------------- record screens

RecordCheck codeRequired() {
    return [](RecordScreen& s) {
        if (s[s.def().sections.front().keyField].toInt() > 0) return true;
        s.error(QString::fromUtf8("El Código no Puede ser Nulo"));
        return false;
    };
}

// A code and a description; opened without arguments, it shows the first
// row in code order.
RecordDef codeAndDescription(const char* program, const char* display, const char* caption,
                             int number, const char* table, const char* code,
                             const char* description, int width) {
    RecordDef d(program, display, caption, number);
    d.section(1, table)
        .title(QStringLiteral(" %1 ").arg(QString::fromUtf8(caption)))
        .keyRule(codeRequired());
    d.key(code, num(), Mask("999"), QString::fromUtf8("Código"));
    d.header();
    const QString var = QString::fromUtf8(description);
    d.field(var, txt(width), caps(width), QString::fromUtf8("Descripción"))
        .upper()
        .check([var](Screen& s) { return described(s, var); });
    d.confirmField();
    return d;
}

// The elaboration's description is its section's: saved with it, the
// section of the same code is written too (created when missing).
bool writeSection(RecordScreen& s) {
    const Value code(Num(s["ElabCod"].toInt()));
    const Value text(Text(20, s.str("Des_seccio")));
    auto& upd = db().prepare("telabor_seccio_upd",
                             "UPDATE [SECCIO] SET [Des_seccio] = ? WHERE ([Cod_seccio] = ?) ");
    upd.bindAll({text, code});
    if (upd.execute() != data::kRow) {
        s.error(upd.lastError());
        return false;
    }
    if (upd.rowsAffected() > 0) return true;
    return write("telabor_seccio_ins",
                 "INSERT INTO [SECCIO] ([Cod_seccio], [Des_seccio]) VALUES (?, ?)", {code, text});
}

RecordDef elaboration() {
    RecordDef d("telabor", "TElabor", "Elaboraciones", 9107);
    d.section(1, "ELABOR")
        .title(" Elaboraciones ")
        .lookup("SECCIO", "Cod_seccio", "ElabCod", "Des_seccio", "Des_seccio")
        .keyRule([](RecordScreen& s) {
            if (!codeRequired()(s)) return false;
            // A new elaboration of a section that exists starts with its name.
            if (s.sectionMode(1) == QLatin1String("INS")) s.lookup("Des_seccio");
            return true;
        })
        .writesAlso(writeSection);
    d.key("ElabCod", num(), Mask("999"), QString::fromUtf8("Código"));
    d.header();
    d.field("Des_seccio", txt(20), caps(20), QString::fromUtf8("Descripción"))
        .upper()
        .check([](Screen& s) { return described(s, "Des_seccio"); });
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- reports

// The member's report to the destination it is given (form 2).
void memberReport(const Member& m, Args& a) {
    Report r(QString::fromUtf8(m.reportTitle));
    r.footer(issuedBy())
        .query(QString::fromUtf8(m.report) + QStringLiteral(".rows"), m.wholeTable())
        .column(QString::fromUtf8("Código"), 6, QStringLiteral("999"), 1)
        .column(QString::fromUtf8("Descripción"), m.width, QString(), 0)
        .count()
        .align(report::Align::Left)
        .grandTotal(QStringLiteral("Total"))
        .carry(false);
    r.run(outputFromArgs(a, TailForm::Dest));
}

}  // namespace

void registerMeasures() {
    for (const Member& m : kMembers) {
        registerList(codeList(m));
        const QString report = QString::fromUtf8(m.report);
        // rmedidas shows as RMedidas.
        const QString display = report.left(2).toUpper() + report.mid(2);
        Registry::instance().add(
            report, [&m](Args& a) { memberReport(m, a); }, display);
    }
    registerRecord(codeAndDescription("tmedida", "TMedida", "Medidas", 9106, "MEDIDA", "Cod_medida",
                                      "Des_medida", 10));
    registerRecord(elaboration());
    registerRecord(codeAndDescription("tempaqu", "TEmpaqu", "Empaques", 9108, "EMPAQU", "EmpaCod",
                                      "EmpaDes", 30));
}

}  // namespace vuk::catalogue

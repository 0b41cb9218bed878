// The units of measure, elaborations and packagings: one list screen of
// the newer pattern declared from its member's particulars and registered
// three times, with each member's record screen and report.

#include "catalogue/lists.h"
#include "catalogue/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"

namespace vuk::catalogue {

using namespace ui;

namespace {

struct Member {
    const char* program;
    const char* display;
    const char* caption;
    int help;
    int codeHelp;
    int descriptionHelp;  // 0: the screen's
    const char* codeVar;
    const char* descriptionVar;
    int width;
    const char* sql;  // description, code; the code filter, the name pattern
    const char* record;
    const char* title;
    const char* report;
    const char* reportTitle;
};

const Member kMembers[] = {
    {"wtramedi", "WTraMedi", "Trabajar con Medidas", 263857, 327763, 327764, "Cod_medida",
     "Des_medida", 10,
     "SELECT [Des_medida], [Cod_medida] FROM [MEDIDA] WITH (NOLOCK) WHERE ([Cod_medida] >= ?) "
     "AND ([Des_medida] LIKE ?) ORDER BY [Cod_medida] ",
     "tmedida", "Medidas", "rmedidas", "Listado de Medidas"},
    // An elaboration is listed only with the section that describes it.
    {"wtraelab", "WTraElab", "Trabajar con Elaboraciones", 263855, 327757, 0, "ElabCod", "ElabDes",
     20,
     "SELECT T2.[Des_seccio] AS ElabDes, T1.[ElabCod] FROM [ELABOR] T1 WITH (NOLOCK) INNER JOIN "
     "[SECCIO] T2 WITH (NOLOCK) ON T2.[Cod_seccio] = T1.[ElabCod] WHERE (T1.[ElabCod] >= ?) AND "
     "(T2.[Des_seccio] LIKE ?) ORDER BY T1.[ElabCod] ",
     "telabor", "Elaboraciones", "relaboracion", "Listado de Elaboraciones"},
    {"wtraempa", "WTraEmpa", "Trabajar con Empaques", 263856, 327759, 0, "EmpaCod", "EmpaDes", 30,
     "SELECT [EmpaDes], [EmpaCod] FROM [EMPAQU] WITH (NOLOCK) WHERE ([EmpaCod] >= ?) AND "
     "([EmpaDes] LIKE ?) ORDER BY [EmpaCod] ",
     "tempaqu", "Empaques", "rempaque", "Listado de Empaques"},
};

void nothing(ListScreen&) {}

ListDef memberList(const Member& m) {
    ListDef d(m.program, m.display, m.caption, m.help);
    d.filter("Codigo", num(), Mask("999"), QString::fromUtf8("Código>="));
    d.filter("Nombre", txt(m.width), caps(m.width), "Nombre::").upper();
    d.statement(m.sql, {Param::field("Codigo"), Param::prefix("Nombre", m.width)});
    d.optionColumn(" Op ");
    d.column(QString::fromUtf8(" Código "), m.codeVar, num(), Mask("999")).helpContext(m.codeHelp);
    d.column(QString::fromUtf8(kDescription), m.descriptionVar, txt(m.width), chars(m.width))
        .upper()
        .helpContext(m.descriptionHelp);
    d.pattern(Pattern::Newer).disable({"Editar", "Visualizar", "Eliminar", "Elegir"});
    d.menuOrder = {"AGREGAR",  "EDITAR", "VISUALIZAR",     "ELIMINAR",
                   "IMPRIMIR", "ELEGIR", "PANEL ID ON/OFF"};
    // Only "1" acts, opening the record screen without the row's code;
    // every code is cleared, the others in silence.
    d.walkWith({QString(), true, WalkReload::ActedKeep});
    const QString record = QString::fromUtf8(m.record);
    d.option('1', [record](ListScreen& s) { s.call(record); });
    d.on("AGREGAR", [record](ListScreen& s) {
        s.call(record);
        s.setReload(2);
    });
    const QString title = QString::fromUtf8(m.title);
    const QString report = QString::fromUtf8(m.report);
    d.on("IMPRIMIR", [title, report](ListScreen&) {
        OutputChoice c;
        if (askDestination(title, false, c)) runReport(report, {}, c, TailForm::Dest);
    });
    for (const char* inert : {"EDITAR", "VISUALIZAR", "ELIMINAR", "ELEGIR"})
        d.on(QString::fromUtf8(inert), nothing);
    return d;
}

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
    QString sql = QString::fromUtf8(m.sql);
    // The whole table: no filter narrows the report.
    sql.replace(QStringLiteral(">= ?"), QStringLiteral(">= 0"));
    sql.replace(QStringLiteral("LIKE ?"), QStringLiteral("LIKE '%'"));
    Report r(QString::fromUtf8(m.reportTitle));
    r.footer(issuedBy())
        .query(QString::fromUtf8(m.report) + QStringLiteral(".rows"), sql)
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
        registerList(memberList(m));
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

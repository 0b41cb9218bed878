// The excise-tax (IMESI) and professionals'-fund codes: each code tied to a
// postable account. One list screen of the newer pattern declared from its
// member's particulars and registered twice, with each member's record
// screen and report.

#include "accounts/parts.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "values/utf8.h"

namespace vuk::accounts {

using namespace ui;

namespace {

struct Member {
    const char* program;
    const char* display;
    const char* caption;
    int help;
    const char* table;
    const char* codeVar;
    const char* descriptionVar;
    int width;
    bool unit;  // the IMESI codes' unit column
    int fetch;
    const char* sql;  // group, group name, account, [unit,] description, code
    const char* record;
    const char* recordDisplay;
    const char* recordCaption;
    int recordNumber;
    const char* printTitle;  // handed to wmedio
    const char* report;
    const char* reportDisplay;
    const char* reportTitle;
};

const Member kMembers[] = {
    {"wtraimes", "WTraImes", "Trabajar con IMESI", 263858, "IMESI", "Cod_imesi", "Des_imesi", 30,
     true, 12,
     "SELECT T2.[Cod_rubro], T3.[Nom_rubro], T1.[Cod_imputa], T1.[Uni_imesi], T1.[Des_imesi], "
     "T1.[Cod_imesi] FROM [IMESI] T1 WITH (NOLOCK) "
     "LEFT JOIN [IMPUTA] T2 WITH (NOLOCK) ON T2.[Cod_imputa] = T1.[Cod_imputa] "
     "LEFT JOIN [RUBROS] T3 WITH (NOLOCK) ON T3.[Cod_rubro] = T2.[Cod_rubro] "
     "WHERE (T1.[Cod_imesi] >= ?) AND (T1.[Des_imesi] LIKE ?) ORDER BY T1.[Cod_imesi] ",
     "timesi", "TImesi", "Códigos de IMESI", 12201, "IMESI", "rimesi", "RImesi",
     "Listado de Códigos de IMESI"},
    {"wtracajp", "WTraCajP", "Trabajar Caja Profesionales", 263859, "CAPROF", "CodCaPro",
     "DesCaPro", 10, false, 13,
     "SELECT T2.[Cod_rubro], T3.[Nom_rubro], T1.[Cod_imputa], T1.[DesCaPro], T1.[CodCaPro] "
     "FROM [CAPROF] T1 WITH (NOLOCK) "
     "LEFT JOIN [IMPUTA] T2 WITH (NOLOCK) ON T2.[Cod_imputa] = T1.[Cod_imputa] "
     "LEFT JOIN [RUBROS] T3 WITH (NOLOCK) ON T3.[Cod_rubro] = T2.[Cod_rubro] "
     "WHERE (T1.[CodCaPro] >= ?) AND (T1.[DesCaPro] LIKE ?) ORDER BY T1.[CodCaPro] ",
     "tcajpro", "TCajPro", "Caja de Profesionales", 12202, "Caja de Profecionales", "rcajprof",
     "RCajProf", "Listado de Caja de Profesionales"},
};

void nothing(ListScreen&) {}

ListDef memberList(const Member& m) {
    ListDef d(m.program, m.display, u(m.caption), m.help);
    d.filter("Codigo", num(), Mask("999"), u("Código>="));
    d.filter("Nombre", txt(m.width), caps(m.width), "Nombre::").upper();
    d.statement(u(m.sql), {Param::field("Codigo"), Param::prefix("Nombre", m.width)});
    d.optionColumn(" Op ");
    d.column(u(" Código "), m.codeVar, num(), Mask("999"));
    d.column(u(" Descripción "), m.descriptionVar, txt(m.width), chars(m.width)).upper();
    // The mask "999.99" cannot hold a unit past 999: the whole number shows
    // with its two zero decimals instead of being cut.
    if (m.unit) d.column(" Unidad ", "Uni_imesi", num(2), Mask("9999999.99"));
    d.column(u(" Imputación "), "Cod_imputa", num(2), Mask("9999.99")).helpContext(327701);
    d.column(" Nombre ", "Nom_rubro", txt(30), chars(30)).upper().helpContext(327700);
    d.pattern(Pattern::Newer).disable({"Editar", "Visualizar", "Eliminar", "Elegir"});
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "VISUALIZAR", "ELIMINAR",
                   "IMPRIMIR",        "ELEGIR",  "EDITAR"};
    // Only "1" acts, opening the record screen with nothing of the row;
    // every code is cleared, the others in silence.
    d.walkWith({QString(), true, WalkReload::OnceKeep});
    const QString record = u(m.record);
    d.option('1', [record](ListScreen& s) { s.call(record); });
    d.on("AGREGAR", [record](ListScreen& s) {
        s.call(record);
        s.setReload(2);
    });
    const QString title = u(m.printTitle);
    const QString report = u(m.report);
    d.on("IMPRIMIR", [title, report](ListScreen&) {
        OutputChoice c;
        if (askDestination(title, false, c)) runReport(report, {}, c, TailForm::Dest);
    });
    for (const char* inert : {"EDITAR", "VISUALIZAR", "ELIMINAR", "ELEGIR"})
        d.on(u(inert), nothing);
    return d;
}

// ---------------------------------------------------------------- record screens

// The account must be a postable account; its group's name shows beside it.
bool accountExists(Screen& s) {
    if (!Context::instance().hasDb()) return true;
    auto& st = db().prepare(QStringLiteral("taxcodes_account"),
                            QStringLiteral("SELECT T2.[Nom_rubro] FROM [IMPUTA] T1 WITH (NOLOCK) "
                                           "LEFT JOIN [RUBROS] T2 WITH (NOLOCK) ON T2.[Cod_rubro] "
                                           "= T1.[Cod_rubro] WHERE (T1.[Cod_imputa] = ?) "));
    st.bind(0, Value(s[QStringLiteral("Cod_imputa")].num().rounded(2)));
    const bool found = st.fetchFirst() == data::kRow;
    s[QStringLiteral("Nom_rubro")] = Value(Text(30, found ? st.str(0) : QString()));
    st.close();
    if (found) return true;
    return static_cast<RecordScreen&>(s).missing(u("Imputación"));
}

RecordDef memberRecord(const Member& m) {
    RecordDef d(u(m.record), u(m.recordDisplay), u(m.recordCaption), m.recordNumber);
    d.section(1, u(m.table))
        .title(QStringLiteral(" %1 ").arg(u(m.recordCaption)))
        .loaded([](RecordScreen& s) { accountExists(s); })
        .confirmRule([](RecordScreen& s) { return accountExists(s); });
    d.key(u(m.codeVar), num(), Mask("999"), u("Código"));
    d.header();
    d.field(u(m.descriptionVar), txt(m.width), caps(m.width), u("Descripción")).upper();
    if (m.unit) d.field("Uni_imesi", num(), Mask("9999999"), "Unidad");
    d.field("Cod_imputa", num(2), Mask("9999.99"), u("Imputación")).check(accountExists);
    d.readout("Nom_rubro", txt(30), chars(30));
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- reports

void memberReport(const Member& m, Args& a) {
    QString sql = u(m.sql);
    // The whole table: no filter narrows the report.
    sql.replace(QStringLiteral(">= ?"), QStringLiteral(">= 0"));
    sql.replace(QStringLiteral("LIKE ?"), QStringLiteral("LIKE '%'"));
    Report r(u(m.reportTitle));
    r.query(u(m.report) + QStringLiteral(".rows"), sql);
    const int code = m.unit ? 5 : 4;
    r.column(u("Código"), 6, QStringLiteral("999"), code)
        .column(u("Descripción"), m.width, QString(), code - 1);
    if (m.unit) r.column("Unidad", 10, QStringLiteral("9999999.99"), 3);
    r.column(u("Imputación"), 9, QStringLiteral("9999.99"), 2)
        .column("Grupo", 30, QString(), 1)
        .grandTotal(QStringLiteral("Total"))
        .carry(false);
    r.run(outputFromArgs(a, TailForm::Dest));
}

}  // namespace

void registerExciseCodes() {
    using namespace data;
    Catalogue& cat = Catalogue::instance();
    cat.add(table("IMESI",
                  {smallint("Cod_imesi", 3), text("Des_imesi", 30, true), integer("Uni_imesi", 7),
                   numeric("Cod_imputa", 7, 2)},
                  {"Cod_imesi"}, {Index{"IMESI_IMPUTA", {"Cod_imputa"}}}));
    cat.add(
        table("CAPROF",
              {smallint("CodCaPro", 3), text("DesCaPro", 10, true), numeric("Cod_imputa", 7, 2)},
              {"CodCaPro"}, {Index{"CAPROF_IMPUTA", {"Cod_imputa"}}}));
    for (const Member& m : kMembers) {
        registerList(memberList(m));
        registerRecord(memberRecord(m));
        Registry::instance().add(
            u(m.report), [&m](Args& a) { memberReport(m, a); }, u(m.reportDisplay));
    }
}

}  // namespace vuk::accounts

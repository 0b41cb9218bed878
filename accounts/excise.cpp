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
#include "framework/frames/codelist.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "values/utf8.h"

namespace vuk::accounts {

using namespace ui;

namespace {

// A member's list (its statement gives group, group name, account, [unit,]
// description, code), its record screen and its report.
struct Member : CodeList {
    const char* table;
    bool unit;  // the IMESI codes' unit column
    const char* recordDisplay;
    const char* recordCaption;
    int recordNumber;
    const char* reportDisplay;
    const char* reportTitle;
};

QString accountsOf(const char* table, const char* code, const char* description, bool unit) {
    return QStringLiteral(
               "SELECT T2.[Cod_rubro], T3.[Nom_rubro], T1.[Cod_imputa], %4T1.[%3], T1.[%2] FROM "
               "[%1] T1 WITH (NOLOCK) LEFT JOIN [IMPUTA] T2 WITH (NOLOCK) ON T2.[Cod_imputa] = "
               "T1.[Cod_imputa] LEFT JOIN [RUBROS] T3 WITH (NOLOCK) ON T3.[Cod_rubro] = "
               "T2.[Cod_rubro] WHERE (T1.[%2] >= ?) AND (T1.[%3] LIKE ?) ORDER BY T1.[%2] ")
        .arg(u(table), u(code), u(description), unit ? u("T1.[Uni_imesi], ") : QString());
}

const Member kMembers[] = {
    {{.program = "wtraimes",
      .display = "WTraImes",
      .caption = "Trabajar con IMESI",
      .help = 263858,
      .sql = accountsOf("IMESI", "Cod_imesi", "Des_imesi", true),
      .codeVar = "Cod_imesi",
      .descriptionVar = "Des_imesi",
      .width = 30,
      .record = "timesi",
      .printTitle = "IMESI",
      .report = "rimesi",
      .reload = WalkReload::OnceKeep},
     "IMESI",
     true,
     "TImesi",
     "Códigos de IMESI",
     12201,
     "RImesi",
     "Listado de Códigos de IMESI"},
    {{.program = "wtracajp",
      .display = "WTraCajP",
      .caption = "Trabajar Caja Profesionales",
      .help = 263859,
      .sql = accountsOf("CAPROF", "CodCaPro", "DesCaPro", false),
      .codeVar = "CodCaPro",
      .descriptionVar = "DesCaPro",
      .width = 10,
      .record = "tcajpro",
      .printTitle = "Caja de Profecionales",
      .report = "rcajprof",
      .reload = WalkReload::OnceKeep},
     "CAPROF",
     false,
     "TCajPro",
     "Caja de Profesionales",
     12202,
     "RCajProf",
     "Listado de Caja de Profesionales"},
};

ListDef memberList(const Member& m) {
    ListDef d = codeList(m);
    // The mask "999.99" cannot hold a unit past 999: the whole number shows
    // with its two zero decimals instead of being cut.
    if (m.unit) d.column(" Unidad ", "Uni_imesi", num(2), Mask("9999999.99"));
    d.column(u(" Imputación "), "Cod_imputa", num(2), Mask("9999.99")).helpContext(327701);
    d.column(" Nombre ", "Nom_rubro", txt(30), chars(30)).upper().helpContext(327700);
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
    Report r(u(m.reportTitle));
    r.query(u(m.report) + QStringLiteral(".rows"), m.wholeTable());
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

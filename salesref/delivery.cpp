// The trucks and the delivery time slots: two list screens of the newer
// pattern, each with its record screen and its report.

#include <QDate>

#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/codelist.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "salesref/parts.h"
#include "values/utf8.h"

namespace vuk::salesref {

using namespace ui;

namespace {

// The shared codeList builds the whole screen from these values. The record and report names must
// match those registered at the end, and the width of 15 is that of CamiDesc on the record screen.
// Designated initialisers have to keep the order in which the members are declared.
ListDef trucks() {
    return codeList({.program = "wtracami",
                     .display = "WTraCami",
                     .caption = "Trabajar con Camiones",
                     .help = 263860,
                     .sql = u("SELECT [CamiDesc], [CamiCod] FROM [CAMION] WITH (NOLOCK) WHERE "
                              "([CamiCod] >= ?) AND ([CamiDesc] LIKE ?) ORDER BY [CamiCod] "),
                     .codeVar = "CamiCod",
                     .descriptionVar = "CamiDesc",
                     .width = 15,
                     .record = "tcamion",
                     .printTitle = "Camiones",
                     .report = "pcamidat",
                     .files = true,
                     .codeHelp = 327961,
                     .codeTopic = u("Camicod"),
                     .descriptionTopic = u("Camidesc")});
}

// Takes the common code and description list and adds the two hours to it. The SELECT therefore
// has to bring HoraDesde and HoraHasta as well, under the names the added columns use.
ListDef timeSlots() {
    ListDef d =
        codeList({.program = "wtrarhor",
                  .display = "WTraRHor",
                  .caption = "Trabajar con Horarios Reparto",
                  .help = 263861,
                  .sql = u("SELECT [HoraHasta], [HoraDesde], [HoraDesc], [HoraCod] FROM [HORE] "
                           "WITH (NOLOCK) WHERE ([HoraCod] >= ?) AND ([HoraDesc] LIKE ?) ORDER "
                           "BY [HoraCod] "),
                  .codeVar = "HoraCod",
                  .descriptionVar = "HoraDesc",
                  .width = 20,
                  .record = "trhorar",
                  .printTitle = "Horarios de Reparto",
                  .report = "phorarep",
                  .files = true,
                  .codeHelp = 328093,
                  .codeTopic = u("Horacod"),
                  .descriptionTopic = u("Horadesc")});
    // Hours are numbers with the minutes as decimals: half past eight is 8.30, and with leading
    // zeros it reads 08.30.
    d.column(" Desde ", "HoraDesde", num(2), Mask("99.99")).leadingZeros().helpContext(328095);
    d.column(" Hasta ", "HoraHasta", num(2), Mask("99.99")).helpContext(328096);
    return d;
}

// ---------------------------------------------------------------- record screens

RecordDef truck() {
    RecordDef d("tcamion", "TCamion", "Camiones", 9201);
    // Deliveries in SPED refer to a truck by CamiCod; the three columns listed with the check are
    // those of the delivery's own row.
    d.section(1, "CAMION")
        .title(" Camiones ")
        .keyRule(codeRequired())
        .check("SPED", "CamiCod", {"SucuCod", "PediFch", "PediNro"}, " Datos de Entrega ");
    d.key("CamiCod", num(), Mask("999"), QString::fromUtf8("Código"));
    d.header();
    d.field("CamiDesc", txt(15), caps(15), QString::fromUtf8("Descripción"))
        .upper()
        .check([](Screen& s) { return described(s, "CamiDesc"); });
    d.confirmField();
    return d;
}

}  // namespace

// Outside the unnamed namespace because the branch record uses it too. The variable goes by name,
// so one function serves the description of branches, trucks and slots; blanks alone count as
// empty.
bool described(Screen& s, const QString& var) {
    if (!s[var].str().trimmed().isEmpty()) return true;
    s.error(QString::fromUtf8("Debe Indicarse la Descripción"));
    return false;
}

// Returns a rule that names no field: when it runs, it takes the key of the screen's first
// section. That lets several records share it, but on a screen with more sections it would still
// test the first one's key. Codes of 0 or less are refused.
RecordCheck codeRequired() {
    return [](RecordScreen& s) {
        if (s[s.def().sections.front().keyField].toInt() > 0) return true;
        s.error(QString::fromUtf8("El Código no Puede ser Nulo"));
        return false;
    };
}

// The footer shared by the reports. With no user name in the session it is an empty text, not
// "Emitido por" with nothing after it.
QString issuedBy() {
    const Session& s = session();
    if (s.userName.trimmed().isEmpty()) return {};
    return QStringLiteral("Emitido por %1").arg(s.userName.trimmed());
}

// Hours.minutes: hours 0-23, minutes .00-.59.
bool validHour(const Num& n) {
    // Negatives must go first. C++ keeps the sign in a remainder, so -0.30 would give 0 hours and
    // -30 minutes and pass both upper limits below.
    if (n.sign() < 0) return false;
    // Rounding to two decimals makes the raw value a count of hundredths. 8.30 gives 830, so 8
    // hours and 30 minutes; 12.75 is refused for its 75 minutes and 24.00 for its hours. The last
    // hour accepted is 23.59.
    const int64_t hundredths = n.rounded(2).raw();
    const int64_t hours = hundredths / 100;
    const int64_t minutes = hundredths % 100;
    return hours <= 23 && minutes <= 59;
}

namespace {

inline constexpr const char* kBadHour = "Hora inválida";
inline constexpr const char* kEndBeforeStart = "La hora final debe ser posterior a la inicial";

bool hourField(Screen& s, const QString& var) {
    if (validHour(s[var].num())) return true;
    s.error(QString::fromUtf8(kBadHour));
    return false;
}

// Defines the slot's record. The hours are tested field by field as they are entered, and their
// order once more on confirming.
RecordDef slot() {
    RecordDef d("trhorar", "TRHorar", "Horarios de Reparto", 9202);
    d.section(1, "HORE")
        .title(" Horarios de Reparto ")
        .keyRule(codeRequired())
        .check("SPED", "HoraCod", {"SucuCod", "PediFch", "PediNro"}, " Datos de Entrega ")
        .confirmRule([](RecordScreen& s) {
            // Repeats the test of the end field, because the start can be changed after the end
            // was accepted. Comparing the plain numbers is enough while minutes stay below 60:
            // 8.45 is less than 9.00. Equal hours are refused, and so is a slot across midnight
            // such as 22.00 to 2.00.
            if (s["HoraHasta"].num() > s["HoraDesde"].num()) return true;
            s.error(QString::fromUtf8(kEndBeforeStart));
            return false;
        });
    d.key("HoraCod", num(), Mask("999"), QString::fromUtf8("Código"));
    d.header();
    d.field("HoraDesc", txt(20), caps(20), QString::fromUtf8("Descripción"))
        .upper()
        .check([](Screen& s) { return described(s, "HoraDesc"); });
    // Tests the start by itself; the comparison with the end is left to the end field and the
    // confirm rule.
    d.field("HoraDesde", num(2), Mask("99.99"), "Desde").check([](Screen& s) {
        return hourField(s, "HoraDesde");
    });
    d.field("HoraHasta", num(2), Mask("99.99"), "Hasta").check([](Screen& s) {
        // The hour itself is tested first and ends the check if it is bad, so that the user gets
        // one message and not two.
        if (!hourField(s, "HoraHasta")) return false;
        if (s["HoraHasta"].num() > s["HoraDesde"].num()) return true;
        s.error(QString::fromUtf8(kEndBeforeStart));
        return false;
    });
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- reports

// Every truck in code order (form 1).
void trucksReport(Args& a) {
    // Goes straight to the destination given in the arguments, without the kept output choice that
    // the branch and collector reports pass to issueReport.
    Report r(QStringLiteral("Camiones"));
    r.footer(issuedBy())
        .query(QStringLiteral("pcamidat.rows"),
               "SELECT [CamiCod], [CamiDesc] FROM [CAMION] WITH (NOLOCK) ORDER BY [CamiCod] ")
        .column(QString::fromUtf8("Código"), 6, QStringLiteral("999"), 0)
        .column(QString::fromUtf8("Descripción"), 15, QString(), 1)
        .count()
        .grandTotal(QStringLiteral("Total"));
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// Every slot in code order, the hours as the list shows them (form 1).
void slotsReport(Args& a) {
    // Both hours come from the same query, yet they are printed differently: the start goes
    // through a function that fills in zeros, the end through a plain picture.
    Report r(QStringLiteral("Horarios de Reparto"));
    r.footer(issuedBy())
        .query(QStringLiteral("phorarep.rows"),
               "SELECT [HoraCod], [HoraDesc], [HoraDesde], [HoraHasta] FROM [HORE] WITH "
               "(NOLOCK) ORDER BY [HoraCod] ")
        .column(QString::fromUtf8("Código"), 6, QStringLiteral("999"), 0)
        .column(QString::fromUtf8("Descripción"), 20, QString(), 1)
        .column(QStringLiteral("Desde"), 6, QString(),
                [](const report::Row& row) {
                    // row[2] is HoraDesde, third in the SELECT. The mask pads with blanks, which
                    // are turned into zeros: 8.30 becomes " 8.30" and then "08.30", as in the
                    // list.
                    QString t = Mask(QStringLiteral("99.99")).format(row[2]);
                    t.replace(QLatin1Char(' '), QLatin1Char('0'));
                    return Value(Text(5, t));
                })
        .column(QStringLiteral("Hasta"), 6, QStringLiteral("99.99"), 3)
        .count()
        .grandTotal(QStringLiteral("Total"));
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

// The lists find their record screens and reports by these names: "tcamion" and "pcamidat" for the
// trucks, "trhorar" and "phorarep" for the slots.
void registerDelivery() {
    registerList(trucks());
    registerList(timeSlots());
    registerRecord(truck());
    registerRecord(slot());
    auto& reg = Registry::instance();
    reg.add("pcamidat", trucksReport, "PCamiDat");
    reg.add("phorarep", slotsReport, "PHoraRep");
}

}  // namespace vuk::salesref

// The dated parameters the payroll is computed by, their screens and the
// starter catalogue: the values no item owns (tparliq), a contribution's
// rate and ceiling (taporte), the health fund's rates (tfonasaep), the
// income tax's brackets and deduction rates (tirpfep), and a seniority
// item's scale (tantig). A row holds from its date until the next one.

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/frames/record.h"
#include "payroll/parts.h"
#include "payroll/rules.h"

namespace vuk::payroll {

using namespace ui;
using data::Database;
using data::Statement;

namespace {

void declareTables() {
    using namespace data;
    Catalogue& cat = Catalogue::instance();
    // The values no item owns: the BPC, the month's hours and days that
    // value an hour and a day, the account of the net pay.
    cat.add(table("LIQPARF",
                  {date("ParFch"), numeric("ParBPC", 11, 2), numeric("ParHoras", 7, 2),
                   numeric("ParDias", 5, 2), numeric("ParCtaLiq", 7, 2)},
                  {"ParFch"}));
    cat.add(table("LIQAPO",
                  {smallint("Cod_hade", 3), date("LApoFch"), numeric("LApoPor", 7, 4),
                   numeric("LApoTope", 13, 2)},
                  {"Cod_hade", "LApoFch"}));
    cat.add(table("LIQFON",
                  {smallint("Cod_hade", 3), date("FonFch"), numeric("FonTope", 5, 2),
                   numeric("FonB0", 7, 4), numeric("FonBH", 7, 4), numeric("FonBC", 7, 4),
                   numeric("FonBA", 7, 4), numeric("FonA0", 7, 4), numeric("FonAH", 7, 4),
                   numeric("FonAC", 7, 4), numeric("FonAA", 7, 4)},
                  {"Cod_hade", "FonFch"}));
    cat.add(
        table("LIQIRF",
              {smallint("Cod_hade", 3), date("IrfFch"), numeric("IrfTope", 5, 2),
               numeric("IrfDedBaj", 7, 4), numeric("IrfDedAlt", 7, 4), numeric("IrfHijo", 5, 2)},
              {"Cod_hade", "IrfFch"}));
    cat.add(table("LIQIRT",
                  {smallint("Cod_hade", 3), date("IrfFch"), numeric("IrtDesde", 7, 2),
                   numeric("IrtHasta", 7, 2), numeric("IrtTasa", 7, 4)},
                  {"Cod_hade", "IrfFch", "IrtDesde"}));
    cat.add(table("LIQANT",
                  {smallint("Cod_hade", 3), smallint("AntAnos", 2), numeric("AntPor", 7, 4)},
                  {"Cod_hade", "AntAnos"}));
    // A run's days per employee: leave taken in a leave run, leave owed in a
    // leavers' run, with the leave's first and last day.
    cat.add(table("LIQDIA",
                  {text("Liq_tipo", 3), date("Fech_liq"), integer("Cod_per", 6),
                   numeric("DiaCan", 5, 2), date("DiaDesde"), date("DiaHasta")},
                  {"Liq_tipo", "Fech_liq", "Cod_per"}));
    // The income tax of each employee in a run: its base, the tax by the
    // brackets, the deductions and their credit.
    cat.add(table(
        "LIQIRD",
        {text("Liq_tipo", 3), date("Fech_liq"), integer("Cod_per", 6), numeric("IrdBase", 13, 2),
         numeric("IrdImp", 13, 2), numeric("IrdDed", 13, 2), numeric("IrdCre", 13, 2)},
        {"Liq_tipo", "Fech_liq", "Cod_per"}, {Index{"LIQIRD_PER", {"Cod_per"}}}));
    // An employee's standing withholdings: a rate of his net or an amount.
    cat.add(table("LIQRET",
                  {integer("Cod_per", 6), smallint("Cod_hade", 3), numeric("RetPor", 7, 4),
                   numeric("RetImp", 13, 2)},
                  {"Cod_per", "Cod_hade"}));
    // The advances paid to an employee, integrated into his next run.
    cat.add(
        table("LIQADE",
              {integer("Cod_per", 6), date("AdeFch"), numeric("AdeImp", 13, 2), text("AdeObs", 30)},
              {"Cod_per", "AdeFch"}, {Index{"LIQADE_FCH", {"AdeFch", "Cod_per"}}}));
}

Statement& seedStatement(Database& d, const char* name, const char* sql) {
    return d.prepare(u(name), u(sql));
}

Num n(const char* text) {
    return *Num::parse(QString::fromLatin1(text));
}

// The values in force from 1 January 2026, each as published:
// - BPC $ 6,864: "Aumentó la base de prestaciones y contribuciones (BPC)"
//   and "El gobierno informó un aumento de 4,38% en la Base de Prestaciones
//   y Contribuciones para 2026", which also give the income-tax brackets in
//   BPC (0 % to 7, 10 % to 10, 15 % to 15, 24 % to 30, 25 % to 50, 27 % to
//   75, 31 % to 115, 36 % above).
// - The deduction credit, 14 % up to 15 BPC of monthly income and 8 %
//   above, and 20 BPC a year for each child in charge: "Senado aprobó por
//   unanimidad la rebaja impositiva anunciada por el gobierno".
// - The health fund: 3 % up to 2.5 BPC, above 4.5 %, 6 % with children;
//   the spouse's 2 % on the whole wage, below the threshold too: "Decreto
//   Nº 318/010 - Sistema Nacional Integrado de Salud. Seguro Nacional de
//   Salud. Trabajadores públicos y privados que tengan cónyuge o concubina
//   a cargo. Aporte Reglamentación".
// - Retirement 15 % and the labour-reconversion fund 0.1 % of the taxable
//   earnings. The retirement ceiling of $ 284,000 is this project's
//   estimate from the 2018 ceiling adjusted by the wage index: it was not
//   found published and must be checked before the first run.
void seedParameters(Database& d) {
    const Value from(Date(2026, 1, 1));
    auto& g = seedStatement(d, "payroll_seed_general",
                            "INSERT INTO [LIQPARF] ([ParFch], [ParBPC], [ParHoras], [ParDias], "
                            "[ParCtaLiq]) VALUES (?, ?, ?, ?, 0)");
    g.bindAll({from, Value(n("6864.00")), Value(n("200")), Value(n("30"))});
    g.execute();

    struct ItemSeed {
        int code;
        const char* desc;
        const char* tmo;
        const char* kind;
        int formula, pcal;
        const char* tli;
        std::vector<int> bears;
    };
    const std::vector<int> all{151, 152, 153, 160};
    const ItemSeed items[] = {
        {101, "SUELDO", "HAB", "F", kWage, 0, "", all},
        {102, "HORAS EXTRA", "HAB", "V", kHours, 200, "", all},
        {103, "HORAS COMUNES", "HAB", "V", kHours, 100, "", all},
        {104, "FALTAS", "DES", "V", kDays, 100, "", all},
        {105, "PRIMA POR ANTIGUEDAD", "HAB", "F", kSeniority, 0, "", all},
        {106, "FACON", "HAB", "V", kPieceWork, 0, "", all},
        {110, "LICENCIA", "HAB", "V", kLeavePay, 0, "", all},
        {111, "SALARIO VACACIONAL", "HAB", "V", kHolidayBonus, 0, "", {160}},
        {112, "AGUINALDO", "HAB", "V", kThirteenth, 151, "EG", all},
        {120, "TICKETS ALIMENTACION", "HAB", "V", kTickets, 0, "", {}},
        {130, "ADELANTOS", "DES", "V", kAdvance, 0, "", {}},
        {140, "REDONDEO", "HAB", "V", kRounding, 0, "", {}},
        {141, "REDONDEO ANTERIOR", "DES", "V", kRoundingBack, 0, "", {}},
        {151, "APORTE JUBILATORIO", "DES", "A", kContribution, 0, "", {}},
        {152, "FONASA", "DES", "A", kHealthFund, 0, "", {}},
        {153, "FONDO RECONVERSION LAB.", "DES", "A", kContribution, 0, "", {}},
        {160, "IRPF", "DES", "R", kIncomeTax, 0, "", {}},
        {170, "RETENCION JUDICIAL", "DES", "R", kWithholding, 0, "", {}},
    };
    auto& item = seedStatement(d, "payroll_seed_item",
                               "INSERT INTO [HABYDE] ([Cod_hade], [Des_hade], [Tmo_hade], "
                               "[Tli_hade], [FioVar_had], [Form_hade], [Pcal_hade], [Cod_imputa]) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, 0)");
    auto& bears = seedStatement(d, "payroll_seed_bears",
                                "INSERT INTO [HYDAPO] ([Cod_hade], [Cod_hadeA]) VALUES (?, ?)");
    for (const ItemSeed& s : items) {
        item.bindAll({Value(s.code), Value(Text(25, u(s.desc))), Value(Text(3, u(s.tmo))),
                      Value(Text(3, u(s.tli))), Value(Text(1, u(s.kind))), Value(s.formula),
                      Value(s.pcal)});
        item.execute();
        for (int b : s.bears) {
            bears.bindAll({Value(s.code), Value(b)});
            bears.execute();
        }
    }
    auto& apo = seedStatement(d, "payroll_seed_contribution",
                              "INSERT INTO [LIQAPO] ([Cod_hade], [LApoFch], [LApoPor], [LApoTope]) "
                              "VALUES (?, ?, ?, ?)");
    for (const auto& [code, rate, ceiling] :
         {std::tuple{151, "15", "284000"}, std::tuple{153, "0.1", "0"}}) {
        apo.bindAll({Value(code), from, Value(n(rate)), Value(n(ceiling))});
        apo.execute();
    }
    auto& fon = seedStatement(d, "payroll_seed_health",
                              "INSERT INTO [LIQFON] ([Cod_hade], [FonFch], [FonTope], [FonB0], "
                              "[FonBH], [FonBC], [FonBA], [FonA0], [FonAH], [FonAC], [FonAA]) "
                              "VALUES (152, ?, 2.5, 3, 3, 5, 5, 4.5, 6, 6.5, 8)");
    fon.bindAll({from});
    fon.execute();
    auto& irf = seedStatement(d, "payroll_seed_income_tax",
                              "INSERT INTO [LIQIRF] ([Cod_hade], [IrfFch], [IrfTope], [IrfDedBaj], "
                              "[IrfDedAlt], [IrfHijo]) VALUES (160, ?, 15, 14, 8, 20)");
    irf.bindAll({from});
    irf.execute();
    auto& irt = seedStatement(d, "payroll_seed_bracket",
                              "INSERT INTO [LIQIRT] ([Cod_hade], [IrfFch], [IrtDesde], [IrtHasta], "
                              "[IrtTasa]) VALUES (160, ?, ?, ?, ?)");
    for (const auto& [lo, hi, rate] :
         {std::tuple{0, 7, 0}, std::tuple{7, 10, 10}, std::tuple{10, 15, 15},
          std::tuple{15, 30, 24}, std::tuple{30, 50, 25}, std::tuple{50, 75, 27},
          std::tuple{75, 115, 31}, std::tuple{115, 0, 36}}) {
        irt.bindAll({from, Value(Num(lo)), Value(Num(hi)), Value(Num(rate))});
        irt.execute();
    }
}

// A journal of its own for the payroll's entries.
void seedJournal(Database& d) {
    auto& st =
        seedStatement(d, "payroll_seed_journal",
                      "INSERT INTO [TDIARI] ([Tipo_diari], [DiarNom]) VALUES (6, 'Sueldos')");
    st.execute();
}

// ---------------------------------------------------------------- checks

bool percentage(RecordScreen& s, const char* field) {
    const Num v = s[u(field)].num();
    if (v.sign() < 0) {
        s.error(u("La tasa no puede ser negativa"));
        return false;
    }
    if (v > Num(100)) {
        s.error(u("La tasa no puede pasar de 100"));
        return false;
    }
    return true;
}

bool notNegative(RecordScreen& s, const char* field, const char* refusal) {
    if (s[u(field)].num().sign() >= 0) return true;
    s.error(u(refusal));
    return false;
}

FieldDef rate(RecordDef& d, const char* name, const char* label) {
    FieldDef f = d.field(u(name), num(4), Mask(u("999.9999")), u(label)).negative();
    f.check([name](Screen& s) { return percentage(static_cast<RecordScreen&>(s), name); });
    return f;
}

FieldDef amount(RecordDef& d, const char* name, const Mask& mask, const char* label,
                const char* what) {
    FieldDef f = d.field(u(name), num(2), mask, u(label)).negative();
    f.check(
        [name, what](Screen& s) { return notNegative(static_cast<RecordScreen&>(s), name, what); });
    return f;
}

// The item's section on top: its code and description, handed in.
void itemOnTop(RecordDef& d, int number) {
    d.args({u("Cod_hade"), u("ArgDes")}).openOnKey();
    d.var(u("ArgDes"), Value(Text(25)));
    d.section(number * 10 + 1, u("HABYDE")).notNavigable().title(u(" Haberes y Descuentos "));
    d.key(u("Cod_hade"), num(), Mask(u("999")), u("Código")).readOnly();
    d.beside(u("Des_hade"), txt(25), chars(25)).readOnly();
    d.confirmField();
}

void registerGeneral() {
    RecordDef d(u("tparliq"), u("TParLiq"), u("Parámetros de Liquidación"), 262934);
    d.number = 14120;
    d.args({u("ParFch")});
    d.section(141201, u("LIQPARF")).title(u(" Parámetros de Liquidación "));
    d.key(u("ParFch"), date(), Mask(u("99/99/9999")), u("Vigente desde"));
    d.header();
    amount(d, "ParBPC", Mask(u("99,999,999.99")), "BPC", "La BPC no puede ser negativa");
    amount(d, "ParHoras", Mask(u("9,999.99")), "Horas del mes",
           "Las horas no pueden ser negativas");
    amount(d, "ParDias", Mask(u("999.99")), "Días del mes", "Los días no pueden ser negativos");
    d.field(u("ParCtaLiq"), num(2), Mask(u("9999.99")), u("Cuenta de líquidos a pagar"))
        .check([](Screen& s) {
            const Num account = s[u("ParCtaLiq")].num();
            if (account.isZero()) return true;
            auto& st = db().prepare(u("tparliq_account"),
                                    u("SELECT [Cod_imputa] FROM [IMPUTA] WITH (NOLOCK) WHERE "
                                      "([Cod_imputa] = ?) "));
            st.bind(0, Value(account));
            const bool found = st.fetchFirst() == data::kRow;
            st.close();
            if (!found) s.error(u("No existe \"Cuenta\"."));
            return found;
        });
    d.confirmField();
    registerRecord(d);
}

void registerContribution() {
    RecordDef d(u("taporte"), u("TAporte"), u("Parámetros de Aporte"), 262934);
    d.number = 14121;
    itemOnTop(d, 14121);
    d.section(141212, u("LIQAPO")).title(u(" Parámetros de Aporte ")).heading(u("Vigencias"));
    d.key(u("LApoFch"), date(), Mask(u("99/99/9999")), u("Vigente desde"));
    rate(d, "LApoPor", "Tasa %");
    amount(d, "LApoTope", Mask(u("99,999,999.99")), "Tope (0 sin tope)",
           "El tope no puede ser negativo");
    registerRecord(d);
}

void registerHealthFund() {
    RecordDef d(u("tfonasaep"), u("TFonasaEP"), u("Parámetros de FONASA"), 262934);
    d.number = 14122;
    itemOnTop(d, 14122);
    d.section(141222, u("LIQFON")).title(u(" Parámetros de FONASA ")).heading(u("Vigencias"));
    d.key(u("FonFch"), date(), Mask(u("99/99/9999")), u("Vigente desde"));
    amount(d, "FonTope", Mask(u("999.99")), "Tope en BPC", "El tope no puede ser negativo");
    rate(d, "FonB0", "Hasta el tope: sin cargas %");
    rate(d, "FonBH", "con hijos %");
    rate(d, "FonBC", "con cónyuge %");
    rate(d, "FonBA", "con hijos y cónyuge %");
    rate(d, "FonA0", "Sobre el tope: sin cargas %");
    rate(d, "FonAH", "con hijos %");
    rate(d, "FonAC", "con cónyuge %");
    rate(d, "FonAA", "con hijos y cónyuge %");
    registerRecord(d);
}

struct Span {
    Num from, to;
};

// The other brackets of the same item and date, by their start.
std::vector<Span> otherBrackets(RecordScreen& s) {
    std::vector<Span> out;
    auto& st = db().prepare(u("tirpfep_others"),
                            u("SELECT [IrtDesde], [IrtHasta] FROM [LIQIRT] WITH (NOLOCK) WHERE "
                              "([Cod_hade] = ?) AND ([IrfFch] = ?) AND ([IrtDesde] <> ?) ORDER BY "
                              "[IrtDesde] "));
    st.bindAll({s[u("Cod_hade")], s[u("IrfFch")], s[u("IrtDesde")]});
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        out.push_back({st.num(0, 2), st.num(1, 2)});
    st.close();
    return out;
}

QString bpc(const Num& v) {
    return v.rounded(2).toString();
}

// The scale stays whole: the brackets of a date run from 0, each from where
// the one before ends, and only the last is open (Hasta 0).
bool bracketFits(RecordScreen& s) {
    const Num from = s[u("IrtDesde")].num().rounded(2), to = s[u("IrtHasta")].num().rounded(2);
    const std::vector<Span> others = otherBrackets(s);
    const Span* prev = nullptr;
    const Span* next = nullptr;
    for (const Span& o : others) {
        if (o.from < from) prev = &o;
        if (o.from > from && !next) next = &o;
    }
    QString why;
    if (s.sectionMode(141233) == QLatin1String("DLT")) {
        if (next) why = u("Solo se puede eliminar el último tramo: quedaría un hueco en la escala");
    } else if (!to.isZero() && !(to > from)) {
        why = u("El tramo debe terminar después de empezar");
    } else if (!prev && !from.isZero()) {
        why = u("Queda un hueco entre 0 y %1 BPC").arg(bpc(from));
    } else if (prev && (prev->to.isZero() || prev->to > from)) {
        why = u("El tramo se superpone con el de %1 a %2 BPC")
                  .arg(bpc(prev->from), prev->to.isZero() ? u("más") : bpc(prev->to));
    } else if (prev && prev->to < from) {
        why = u("Queda un hueco entre %1 y %2 BPC").arg(bpc(prev->to), bpc(from));
    } else if (next && (to.isZero() || to > next->from)) {
        why = u("El tramo se superpone con el que empieza en %1 BPC").arg(bpc(next->from));
    } else if (next && to < next->from) {
        why = u("Queda un hueco entre %1 y %2 BPC").arg(bpc(to), bpc(next->from));
    }
    if (why.isEmpty()) return true;
    s.error(why);
    return false;
}

void registerIncomeTax() {
    RecordDef d(u("tirpfep"), u("TIrpfEP"), u("Parámetros de IRPF"), 262934);
    d.number = 14123;
    itemOnTop(d, 14123);
    d.section(141232, u("LIQIRF")).title(u(" Parámetros de IRPF ")).heading(u("Vigencias"));
    d.key(u("IrfFch"), date(), Mask(u("99/99/9999")), u("Vigente desde"));
    amount(d, "IrfTope", Mask(u("999.99")), "Tope de deducción en BPC",
           "El tope no puede ser negativo");
    rate(d, "IrfDedBaj", "Tasa de deducción hasta el tope %");
    rate(d, "IrfDedAlt", "Tasa de deducción sobre el tope %");
    amount(d, "IrfHijo", Mask(u("999.99")), "Deducción por hijo (BPC al año)",
           "La deducción no puede ser negativa");
    d.section(141233, u("LIQIRT"))
        .title(u(" Tramos de IRPF "))
        .heading(u("Tramos"))
        .confirmRule(bracketFits);
    d.key(u("IrtDesde"), num(2), Mask(u("9,999.99")), u("Desde (BPC)"));
    amount(d, "IrtHasta", Mask(u("9,999.99")), "Hasta (BPC, 0 sin límite)",
           "El límite no puede ser negativo");
    rate(d, "IrtTasa", "Tasa %");
    registerRecord(d);
}

void registerSeniority() {
    RecordDef d(u("tantig"), u("TAntig"), u("Antigüedad"), 262934);
    d.number = 14124;
    d.args({u("Cod_hade")}).openOnKey();
    d.section(141241, u("HABYDE")).notNavigable().title(u(" Haberes y Descuentos "));
    d.key(u("Cod_hade"), num(), Mask(u("999")), u("Código")).readOnly();
    d.beside(u("Des_hade"), txt(25), chars(25)).readOnly();
    d.confirmField();
    d.section(141242, u("LIQANT")).title(u(" Escala de Antigüedad ")).heading(u("Escala"));
    d.key(u("AntAnos"), num(), Mask(u("99")), u("Desde años completos"));
    rate(d, "AntPor", "Tasa % del sueldo");
    registerRecord(d);
}

}  // namespace

void registerSettings() {
    declareTables();
    data::Catalogue& cat = data::Catalogue::instance();
    cat.addSeed(u("payroll_parameters_2026"), seedParameters);
    cat.addSeed(u("payroll_journal"), seedJournal);
    registerGeneral();
    registerContribution();
    registerHealthFund();
    registerIncomeTax();
    registerSeniority();
}

}  // namespace vuk::payroll

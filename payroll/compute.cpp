// The computation of a run. Each employee's lines are computed in a fixed
// order, each step reading only what the steps before wrote: the quantities
// typed or brought in are valued; then leave pay, seniority and the
// thirteenth salary; then the contributions (a contribution's base is the
// sum of the lines whose items bear it, earnings adding and deductions
// taking away); then the holiday bonus, which needs the contributions'
// rates; then the income tax, which deducts the contributions; last the
// withholdings on the net. Every line is rounded to cents once.

#include "payroll/compute.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/session.h"
#include "payroll/parts.h"
#include "payroll/rules.h"
#include "payroll/store.h"

namespace vuk::payroll {

using namespace data;

namespace {

const Num kZero = Num::fromRaw(0, 2);

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

struct Item {
    int code = 0;
    QString desc, tmo, tli, kind;
    int formula = 0, pcal = 0;
    Num account;
    std::set<int> bears;  // the contributions and taxes whose base it is part of
};

struct Person {
    QString name;
    Date in;
    Num wage = kZero;
    int children = 0;
    bool spouse = false, noCeiling = false;
};

struct Line {
    int hade = 0;
    Num qty = kZero, amt = kZero;
    bool input = true;     // read from the run: kept, only valued again
    bool changed = false;  // an input whose amount the valuation changed
};

struct TaxDetail {
    int per = 0;
    Num base, tax, deductions, credit;
};

class Computation {
  public:
    Computation(Database& db, const QString& tipo, const Date& fecha)
        : db_(db), tipo_(tipo), fecha_(fecha) {}

    bool run(RunTotals* totals, QString* error);

  private:
    bool readItems(QString* error);
    bool readLines(QString* error);
    bool readPeople(QString* error);
    Num seniorityRate(int item, int years) const;
    void readSemester();
    bool checkFormulas(QString* error);
    bool employee(int per, QString* error);
    bool write(RunTotals* totals, QString* error);
    bool writeEntry(RunTotals* totals, QString* error);

    bool applies(const Item& it) const { return it.tli.isEmpty() || it.tli == tipo_.trimmed(); }
    Num sign(const Line& l) const {
        const Item& it = items_.at(l.hade);
        return it.tmo == QLatin1String("DES") ? kZero - l.amt : l.amt;
    }
    // The base of a contribution or tax: the signed lines whose items bear it.
    Num baseOf(const std::vector<Line>& ls, int item) const {
        Num b = kZero;
        for (const Line& l : ls)
            if (items_.at(l.hade).bears.count(item)) b = b + sign(l);
        return b;
    }
    static bool has(const std::vector<Line>& ls, int hade) {
        return std::any_of(ls.begin(), ls.end(), [hade](const Line& l) { return l.hade == hade; });
    }
    QString itemName(int code) const {
        auto it = items_.find(code);
        return QStringLiteral("%1 %2").arg(code).arg(it == items_.end() ? QString()
                                                                        : it->second.desc);
    }
    QString missing(int code) const {
        return u(kNoParameters).arg(dayText(fecha_)) + u(" para el concepto ") + itemName(code);
    }
    Num factor(const Item& it) const { return it.pcal > 0 ? Num(it.pcal) : Num(100); }

    Database& db_;
    QString tipo_;
    Date fecha_;
    General g_;
    std::map<int, Item> items_;
    std::map<int, Person> people_;
    std::map<int, std::vector<Line>> lines_;
    std::map<int, Num> days_;
    // The other runs of the semester: per employee and item, their amounts.
    std::map<std::pair<int, int>, Num> semester_;
    std::vector<TaxDetail> taxes_;
    std::map<int, std::vector<std::pair<int, Num>>> seniority_;
    int64_t rounding_ = 0;
};

bool Computation::readItems(QString* error) {
    Statement& st = db_.prepare(
        u("wliqui_items"),
        u("SELECT [Cod_hade], [Des_hade], [Tmo_hade], [Tli_hade], [FioVar_had], [Form_hade], "
          "[Pcal_hade], [Cod_imputa] FROM [HABYDE] WITH (NOLOCK) ORDER BY [Cod_hade] "));
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        Item it;
        it.code = int(st.integer(0));
        it.desc = st.str(1);
        it.tmo = st.str(2).toUpper();
        it.tli = st.str(3).toUpper();
        it.kind = st.str(4).toUpper();
        it.formula = int(st.integer(5));
        it.pcal = int(st.integer(6));
        it.account = st.num(7, 2);
        items_[it.code] = it;
    }
    const QString why = st.lastError();
    st.close();
    if (!why.isEmpty()) return fail(error, why);
    Statement& as = db_.prepare(
        u("wliqui_bears"),
        u("SELECT [Cod_hade], [Cod_hadeA] FROM [HYDAPO] WITH (NOLOCK) ORDER BY [Cod_hade] "));
    for (int r = as.fetchFirst(); r == kRow; r = as.fetchNext()) {
        auto it = items_.find(int(as.integer(0)));
        if (it != items_.end()) it->second.bears.insert(int(as.integer(1)));
    }
    as.close();
    return true;
}

bool Computation::readLines(QString* error) {
    const std::vector<Value> key{Value(Text(3, tipo_)), Value(fecha_)};
    Statement& st = db_.prepare(
        u("wliqui_lines"),
        u("SELECT [Cod_per], [Cod_hade], [LiqMovCan], [LiqMovImp], [LiqMovCal] FROM [LIQMOV] "
          "WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?) ORDER BY [Cod_per], [Cod_hade] "));
    st.bindAll(key);
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        if (st.str(4) == QLatin1String("S")) continue;
        const int hade = int(st.integer(1));
        if (!items_.count(hade))
            return fail(error, u("No existe el concepto %1 de la liquidación").arg(hade));
        lines_[int(st.integer(0))].push_back({hade, st.num(2, 2), st.num(3, 2), true, false});
    }
    st.close();
    Statement& d = db_.prepare(u("wliqui_days"),
                               u("SELECT [Cod_per], [DiaCan] FROM [LIQDIA] WHERE ([Liq_tipo] = ?) "
                                 "AND ([Fech_liq] = ?) ORDER BY [Cod_per] "));
    d.bindAll(key);
    for (int r = d.fetchFirst(); r == kRow; r = d.fetchNext()) {
        days_[int(d.integer(0))] = d.num(1, 2);
        lines_[int(d.integer(0))];
    }
    d.close();
    return true;
}

// The run's employees in one read, and every seniority scale.
bool Computation::readPeople(QString* error) {
    const Value type(Text(3, tipo_)), day(fecha_);
    Statement& st = db_.prepare(
        u("wliqui_people"),
        u("SELECT [Cod_per], [Priape_per], [Prinom_per], [PerFchIng], [PerSueldo], [PerHijos], "
          "[PerConyu], [PerSinTope] FROM [PERSON] WITH (NOLOCK) WHERE ([Cod_per] IN (SELECT "
          "M.[Cod_per] FROM [LIQMOV] M WHERE (M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?))) OR "
          "([Cod_per] IN (SELECT D.[Cod_per] FROM [LIQDIA] D WHERE (D.[Liq_tipo] = ?) AND "
          "(D.[Fech_liq] = ?))) ORDER BY [Cod_per] "));
    st.setFetchSize(2000).setReadsToEnd();
    st.bindAll({type, day, type, day});
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        Person& p = people_[int(st.integer(0))];
        p.name = fullName(st.str(1), QString(), st.str(2), QString());
        p.in = st.date(3);
        p.wage = st.num(4, 2);
        p.children = int(st.integer(5));
        p.spouse = st.str(6).toUpper() == QLatin1String("S");
        p.noCeiling = st.str(7).toUpper() == QLatin1String("S");
    }
    st.close();
    for (const auto& [per, ls] : lines_)
        if (!people_.count(per))
            return fail(error, u("No existe el funcionario %1 de la liquidación").arg(per));
    Statement& sen = db_.prepare(u("wliqui_seniority"),
                                 u("SELECT [Cod_hade], [AntAnos], [AntPor] FROM [LIQANT] WITH "
                                   "(NOLOCK) ORDER BY [Cod_hade], [AntAnos] "));
    for (int r = sen.fetchFirst(); r == kRow; r = sen.fetchNext())
        seniority_[int(sen.integer(0))].push_back({int(sen.integer(1)), sen.num(2, 4)});
    sen.close();
    return true;
}

// The rate of the most years not above `years`; 0 when none.
Num Computation::seniorityRate(int item, int years) const {
    Num rate = Num::fromRaw(0, 4);
    if (auto it = seniority_.find(item); it != seniority_.end())
        for (const auto& [from, r] : it->second)
            if (from <= years) rate = r;
    return rate;
}

// The semester a run falls in: December to May, June to November.
Date semesterStart(const Date& d) {
    if (d.month() >= 6 && d.month() <= 11) return Date(d.year(), 6, 1);
    return Date(d.month() == 12 ? d.year() : d.year() - 1, 12, 1);
}

void Computation::readSemester() {
    Statement& st = db_.prepare(
        u("wliqui_semester"),
        u("SELECT [Liq_tipo], [Fech_liq], [Cod_per], [Cod_hade], [LiqMovImp] FROM [LIQMOV] WITH "
          "(NOLOCK) WHERE ([Fech_liq] BETWEEN ? AND ?) ORDER BY [Fech_liq] "));
    st.setFetchSize(2000).setReadsToEnd();
    st.bind(0, Value(semesterStart(fecha_))).bind(1, Value(fecha_));
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        if (st.str(0) == tipo_.trimmed() && st.date(1) == fecha_) continue;
        const int per = int(st.integer(2));
        if (!lines_.count(per)) continue;
        Num& n = semester_[{per, int(st.integer(3))}];
        n = n + st.num(4, 2);
    }
    st.close();
}

bool Computation::checkFormulas(QString* error) {
    std::set<int> used;
    for (const auto& [per, ls] : lines_)
        for (const Line& l : ls) used.insert(l.hade);
    for (const auto& [code, it] : items_) {
        if (!used.count(code) && !applies(it)) continue;
        if (!knownFormula(it.formula))
            return fail(error, u("El concepto %1 tiene la fórmula %2, que no tiene significado")
                                   .arg(itemName(code))
                                   .arg(it.formula));
    }
    return true;
}

bool Computation::employee(int per, QString* error) {
    const Person& p = people_.at(per);
    std::vector<Line>& ls = lines_[per];
    auto add = [&ls](int hade, const Num& qty, const Num& amt) {
        ls.push_back({hade, qty.rounded(2), amt.rounded(2), false, false});
    };
    auto value = [](Line& l, const Num& amt) {
        if (l.amt != amt) l.changed = true;
        l.amt = amt;
    };
    // Quantities typed or brought in, valued by the wage.
    for (Line& l : ls) {
        const Item& it = items_.at(l.hade);
        if (it.formula == kHours)
            value(l, Num::divide(p.wage * l.qty * factor(it), g_.hours * Num(100), 2));
        else if (it.formula == kDays)
            value(l, Num::divide(p.wage * l.qty * factor(it), g_.days * Num(100), 2));
    }
    // Earnings the rules make.
    for (const auto& [code, it] : items_) {
        if (!applies(it) || has(ls, code)) continue;
        if (it.formula == kLeavePay) {
            const Num d = days_.count(per) ? days_.at(per) : kZero;
            if (d.sign() > 0)
                add(code, d, Num::divide(p.wage * d * factor(it), g_.days * Num(100), 2));
        } else if (it.formula == kSeniority) {
            const int years = completeYears(p.in, fecha_);
            const Num rate = seniorityRate(code, years);
            if (rate.sign() > 0 && p.wage.sign() > 0)
                add(code, Num(years), Num::divide(p.wage * rate, Num(100), 2));
        }
    }
    for (const auto& [code, it] : items_) {
        if (it.formula != kThirteenth || !applies(it) || has(ls, code)) continue;
        Num base = kZero, paid = kZero;
        for (const Line& l : ls)
            if (items_.at(l.hade).formula != kThirteenth && items_.at(l.hade).bears.count(it.pcal))
                base = base + sign(l);
        for (const auto& [k, amt] : semester_) {
            if (k.first != per) continue;
            const Item& other = items_.at(k.second);
            if (k.second == code)
                paid = paid + amt;
            else if (other.formula != kThirteenth && other.bears.count(it.pcal))
                base = base + (other.tmo == QLatin1String("DES") ? kZero - amt : amt);
        }
        const Num owed = Num::divide(base, Num(12), 2) - paid;
        if (owed.sign() > 0) add(code, base, owed);
    }
    // Contributions, each on its base.
    std::map<int, Num> applied;  // contribution -> the rate applied to him
    for (const auto& [code, it] : items_) {
        if ((it.formula != kContribution && it.formula != kHealthFund) || !applies(it) ||
            has(ls, code))
            continue;
        const Num base = baseOf(ls, code);
        if (base.sign() <= 0) continue;
        Num rate, onBase = base;
        if (it.formula == kContribution) {
            Contribution c;
            if (!contributionAt(db_, code, fecha_, &c)) return fail(error, missing(code));
            if (c.ceiling.sign() > 0 && !p.noCeiling) onBase = std::min(base, c.ceiling);
            rate = c.rate;
        } else {
            Health h;
            if (!healthAt(db_, code, fecha_, &h)) return fail(error, missing(code));
            const int situation = (p.children > 0 ? 1 : 0) + (p.spouse ? 2 : 0);
            rate = base > h.threshold * g_.bpc ? h.above[situation] : h.below[situation];
        }
        applied[code] = rate;
        add(code, onBase, Num::divide(onBase * rate, Num(100), 2));
    }
    // The holiday bonus: the leave pay less the contributions it bears.
    for (const auto& [code, it] : items_) {
        if (it.formula != kHolidayBonus || !applies(it) || has(ls, code)) continue;
        Num leave = kZero, days = kZero, less = kZero;
        std::map<int, Num> leaveBase;
        for (const Line& l : ls) {
            const Item& li = items_.at(l.hade);
            if (li.formula != kLeavePay) continue;
            leave = leave + l.amt;
            days = days + l.qty;
            for (int c : li.bears) leaveBase[c] = leaveBase[c] + l.amt;
        }
        if (leave.sign() <= 0) continue;
        for (const auto& [c, rate] : applied)
            if (leaveBase.count(c)) less = less + Num::divide(leaveBase[c] * rate, Num(100), 2);
        add(code, days, leave - less);
    }
    // The income tax, after the contributions it deducts.
    for (const auto& [code, it] : items_) {
        if (it.formula != kIncomeTax || !applies(it) || has(ls, code)) continue;
        const Num base = baseOf(ls, code);
        if (base.sign() <= 0) continue;
        IncomeTax t;
        if (!incomeTaxAt(db_, code, fecha_, &t)) return fail(error, missing(code));
        const QString problem = bracketsProblem(t.brackets);
        if (!problem.isEmpty())
            return fail(error, u("La escala del concepto %1 vigente al %2 no sirve: %3")
                                   .arg(itemName(code), dayText(t.from), problem));
        const Num tax = bracketTax(t.brackets, g_.bpc, base);
        Num deductions = Num::divide(t.perChild * g_.bpc * Num(p.children), Num(12), 4);
        for (const Line& l : ls) {
            const Item& li = items_.at(l.hade);
            if (li.kind == QLatin1String("A") && li.tmo == QLatin1String("DES") &&
                (li.formula == kContribution || li.formula == kHealthFund))
                deductions = deductions + l.amt;
        }
        const Num rate = base > t.threshold * g_.bpc ? t.highRate : t.lowRate;
        const Num credit = Num::divide(deductions * rate, Num(100), 6);
        taxes_.push_back({per, base, tax.rounded(2), deductions.rounded(2), credit.rounded(2)});
        const Num owed = (tax - credit).rounded(2);
        if (owed.sign() > 0) add(code, base, owed);
    }
    // Withholdings by a rate, on the net before them.
    Num net = kZero;
    for (const Line& l : ls)
        if (items_.at(l.hade).formula != kWithholding) net = net + sign(l);
    for (Line& l : ls)
        if (l.input && items_.at(l.hade).formula == kWithholding && !l.qty.isZero())
            value(l, Num::divide(net * l.qty, Num(100), 2));
    // Last, what rounds the net up to a multiple of the rounding code.
    if (rounding_ > 0)
        for (const auto& [code, it] : items_) {
            if (it.formula != kRounding || !applies(it) || has(ls, code)) continue;
            Num paid = kZero;
            for (const Line& l : ls) paid = paid + sign(l);
            const Num unit(rounding_);
            if (paid.sign() <= 0) break;
            Num whole = Num::divide(paid, unit, 0);
            if (whole * unit < paid) whole = whole + Num(1);
            if (whole * unit > paid + unit) whole = whole - Num(1);
            const Num up = whole * unit - paid;
            if (up.sign() > 0) add(code, Num(rounding_), up);
            break;
        }
    return true;
}

bool Computation::run(RunTotals* totals, QString* error) {
    if (!generalAt(db_, fecha_, &g_)) return fail(error, u(kNoParameters).arg(dayText(fecha_)));
    if (g_.bpc.sign() <= 0 || g_.hours.sign() <= 0 || g_.days.sign() <= 0)
        return fail(error, u("Los parámetros vigentes al %1 no tienen BPC, horas o días del mes")
                               .arg(dayText(fecha_)));
    if (!readItems(error) || !readLines(error) || !readPeople(error) || !checkFormulas(error))
        return false;
    readSemester();
    rounding_ = setting(db_, 14);
    for (const auto& [per, ls] : lines_)
        if (!employee(per, error)) return false;
    return write(totals, error);
}

bool Computation::write(RunTotals* totals, QString* error) {
    const Value type(Text(3, tipo_)), day(fecha_);
    if (!writeStep(db_, "wliqui_clear",
                   "DELETE FROM [LIQMOV] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?) AND "
                   "([LiqMovCal] = 'S')",
                   {type, day}, error) ||
        !writeStep(db_, "wliqui_clear_tax",
                   "DELETE FROM [LIQIRD] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?)", {type, day},
                   error))
        return false;
    for (const auto& [per, ls] : lines_) {
        bool any = false;
        for (const Line& l : ls) {
            const Item& it = items_.at(l.hade);
            if (it.tmo == QLatin1String("HAB")) totals->earnings = totals->earnings + l.amt;
            if (it.tmo == QLatin1String("DES")) totals->deductions = totals->deductions + l.amt;
            any = true;
            if (l.input && !l.changed) continue;
            const bool ok =
                l.input
                    ? writeStep(db_, "wliqui_value",
                                "UPDATE [LIQMOV] SET [LiqMovImp] = ? WHERE ([Liq_tipo] = ?) AND "
                                "([Fech_liq] = ?) AND ([Cod_per] = ?) AND ([Cod_hade] = ?)",
                                {Value(l.amt), type, day, Value(per), Value(l.hade)}, error)
                    : writeStep(db_, "wliqui_line",
                                "INSERT INTO [LIQMOV] ([Liq_tipo], [Fech_liq], [Cod_per], "
                                "[Cod_hade], [LiqMovCan], [LiqMovImp], [LiqMovCal]) VALUES (?, "
                                "?, ?, ?, ?, ?, 'S')",
                                {type, day, Value(per), Value(l.hade), Value(l.qty), Value(l.amt)},
                                error);
            if (!ok) return false;
        }
        if (any) ++totals->employees;
    }
    for (const TaxDetail& t : taxes_)
        if (!writeStep(db_, "wliqui_tax",
                       "INSERT INTO [LIQIRD] ([Liq_tipo], [Fech_liq], [Cod_per], [IrdBase], "
                       "[IrdImp], [IrdDed], [IrdCre]) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {type, day, Value(t.per), Value(t.base), Value(t.tax), Value(t.deductions),
                        Value(t.credit)},
                       error))
            return false;
    if (!writeEntry(totals, error)) return false;
    return finishWrite(db_, error);
}

// The run's entry, in place of the one before: each item's total to its
// account (earnings on the debit, deductions on the credit) and the net on
// the credit of the parameters' account for net pay.
bool Computation::writeEntry(RunTotals* totals, QString* error) {
    const Value type(Text(3, tipo_)), day(fecha_);
    Statement& st = db_.prepare(u("wliqui_entry_of"),
                                u("SELECT [LiqNAsie] FROM [LITIFE] WHERE ([Liq_tipo] = ?) AND "
                                  "([Fech_liq] = ?) "));
    st.bindAll({type, day});
    const int old = st.fetchFirst() == kRow ? int(st.integer(0)) : 0;
    st.close();
    if (old > 0 &&
        (!writeStep(db_, "wliqui_entry_lines_drop", "DELETE FROM [LINAST] WHERE ([Nro_asient] = ?)",
                    {Value(old)}, error) ||
         !writeStep(db_, "wliqui_entry_drop", "DELETE FROM [CABAST] WHERE ([Nro_asient] = ?)",
                    {Value(old)}, error)))
        return false;
    int entry = 0;
    const Num net = totals->earnings - totals->deductions;
    if (g_.netAccount.sign() != 0 && !(totals->earnings.isZero() && totals->deductions.isZero())) {
        if (fecha_ < lockDate()) {
            db_.rollback();
            return fail(error, u("Feha de emisión menor que fecha de bloqueo de datos"));
        }
        // Per account, its debit and its credit.
        std::map<Num, std::pair<Num, Num>> accounts;
        for (const auto& [per, ls] : lines_)
            for (const Line& l : ls) {
                const Item& it = items_.at(l.hade);
                if (l.amt.isZero() ||
                    (it.tmo != QLatin1String("HAB") && it.tmo != QLatin1String("DES")))
                    continue;
                if (it.account.isZero()) {
                    db_.rollback();
                    return fail(error, u("El concepto %1 no tiene cuenta contable (Imputación)")
                                           .arg(itemName(it.code)));
                }
                auto& a = accounts[it.account];
                if (it.tmo == QLatin1String("HAB"))
                    a.first = a.first + l.amt;
                else
                    a.second = a.second + l.amt;
            }
        auto& n = accounts[g_.netAccount];
        if (net.sign() >= 0)
            n.second = n.second + net;
        else
            n.first = n.first - net;
        const QString memo =
            u("Liquidación ") + tipo_.trimmed() + QLatin1Char(' ') + dayText(fecha_);
        std::vector<Value> used;
        for (const auto& [account, dc] : accounts) used.push_back(Value(account));
        Value refused(Text(200));
        call(QStringLiteral("pchkcta"), {Value(Array(1, std::move(used))), memo, refused});
        if (!refused.str().isEmpty()) {
            db_.rollback();
            return fail(error, refused.str());
        }
        Value number(0);
        call(QStringLiteral("pgenras"), {number});
        if (number.toInt() <= 0) {
            db_.rollback();
            return fail(error, u("No se pudo obtener el número de asiento"));
        }
        entry = int(number.toInt());
        const Num total = std::max(totals->earnings, totals->deductions);
        if (!writeStep(
                db_, "wliqui_entry_head",
                "INSERT INTO [CABAST] ([Nro_asient], [Tipo_diari], [Fecha_asie], "
                "[CSucuCod], [Tmn_debe], [Tmn_haber], [UsuaCod], [AsieConcep]) VALUES (?, ?, "
                "?, ?, ?, ?, ?, ?)",
                {Value(entry), Value(kPayrollJournal), day, Value(session().branch), Value(total),
                 Value(total), Value(session().user), Value(Text(40, memo))},
                error))
            return false;
        int line = 0;
        for (const auto& [account, dc] : accounts)
            for (const auto& [debit, credit] :
                 {std::pair{dc.first, kZero}, std::pair{kZero, dc.second}}) {
                if (debit.isZero() && credit.isZero()) continue;
                if (!writeStep(db_, "wliqui_entry_line",
                               "INSERT INTO [LINAST] ([Nro_asient], [LAsiLin], [Cod_imputa], "
                               "[LAsiDebe], [LAsiHaber], [LAsiConcep], [CarpTipo], [CarpNro]) "
                               "VALUES (?, ?, ?, ?, ?, ?, '', 0)",
                               {Value(entry), Value(++line), Value(account), Value(debit + kZero),
                                Value(credit + kZero), Value(Text(40, memo))},
                               error))
                    return false;
            }
    }
    totals->entry = entry;
    return writeStep(
        db_, "wliqui_entry_set",
        "UPDATE [LITIFE] SET [LiqNAsie] = ? WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?)",
        {Value(entry), type, day}, error);
}

}  // namespace

bool computeRun(Database& db, const QString& tipo, const Date& fecha, const Date& today,
                RunTotals* totals, QString* error) {
    if (!holdRun(db, tipo, fecha, today, true, error)) return false;
    RunTotals t;
    Computation c(db, tipo, fecha);
    if (!c.run(&t, error)) {
        if (db.inTransaction()) db.rollback();
        return false;
    }
    if (totals) *totals = t;
    return true;
}

bool removeRunEntry(Database& db, const QString& tipo, const Date& fecha, const Date& today,
                    QString* error) {
    if (!holdRun(db, tipo, fecha, today, true, error)) return false;
    const Value type(Text(3, tipo)), day(fecha);
    Statement& st = db.prepare(u("pdesastliq_entry"),
                               u("SELECT [LiqNAsie] FROM [LITIFE] WHERE ([Liq_tipo] = ?) AND "
                                 "([Fech_liq] = ?) "));
    st.bindAll({type, day});
    const int entry = st.fetchFirst() == kRow ? int(st.integer(0)) : 0;
    st.close();
    if (entry <= 0) {
        db.rollback();
        return fail(error, u("La liquidación no tiene asiento"));
    }
    if (!writeStep(db, "pdesastliq_lines", "DELETE FROM [LINAST] WHERE ([Nro_asient] = ?)",
                   {Value(entry)}, error) ||
        !writeStep(db, "pdesastliq_head", "DELETE FROM [CABAST] WHERE ([Nro_asient] = ?)",
                   {Value(entry)}, error) ||
        !writeStep(db, "pdesastliq_unset",
                   "UPDATE [LITIFE] SET [LiqNAsie] = 0 WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?)",
                   {type, day}, error))
        return false;
    return finishWrite(db, error);
}

}  // namespace vuk::payroll

// Paying a run: the bank file wcsbrou, the payslips wbcomat and the leave
// slips wlbcomat, and the order of food tickets wpedtickets.
//
// The bank file has one fixed layout of its own, in ISO-8859-1 with CR LF
// after each record, every field of fixed width:
//   H  company (40) payment date (8, YYYYMMDD) run type (3) run date (8)
//   D  cédula (8, zeros on the left) bank (3) account (20, blanks on the
//      right) name (40) amount in cents (15, zeros on the left)
//   T  records D (6) total in cents (15)
// Every employee whose net is above 0 goes once, his net less what he is
// paid in food tickets; the file is written only when every one of them has
// an account.

#include "payroll/payment.h"

#include <QFile>
#include <QSaveFile>
#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/param.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "payroll/parts.h"
#include "payroll/reportdialogs.h"
#include "payroll/rules.h"

namespace vuk::payroll {

using namespace ui;
using data::Database;
using data::kRow;

namespace {

const char* kMoney = "99,999,999.99";

QString fixed(const QString& s, int width) {
    return s.left(width).leftJustified(width, QLatin1Char(' '));
}

QString digits(int64_t n, int width) {
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

QString ymd(const Date& d) {
    return d.isEmpty() ? QString(8, QLatin1Char('0')) : d.qdate().toString(u("yyyyMMdd"));
}

}  // namespace

std::vector<Payee> payeesOf(Database& db, const QString& tipo, const Date& fecha) {
    std::vector<Payee> out;
    auto& st = db.prepare(
        u("payroll_payees"),
        u("SELECT M.[Cod_per], P.[Cedula_per], P.[Priape_per], P.[Segape_per], P.[Prinom_per], "
          "P.[Segnom_per], P.[PerBanco], P.[PerCuenta], SUM(CASE WHEN H.[Tmo_hade] = 'HAB' AND "
          "H.[Form_hade] <> 9 THEN M.[LiqMovImp] WHEN H.[Tmo_hade] = 'DES' THEN -M.[LiqMovImp] "
          "ELSE 0 END) FROM [LIQMOV] M WITH (NOLOCK) JOIN [HABYDE] H WITH (NOLOCK) ON "
          "H.[Cod_hade] = M.[Cod_hade] LEFT JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = "
          "M.[Cod_per] WHERE (M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?) GROUP BY M.[Cod_per], "
          "P.[Cedula_per], P.[Priape_per], P.[Segape_per], P.[Prinom_per], P.[Segnom_per], "
          "P.[PerBanco], P.[PerCuenta] ORDER BY M.[Cod_per] "));
    st.bindAll({Value(Text(3, tipo)), Value(fecha)});
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        const Num amount = st.num(8, 2);
        if (amount.sign() <= 0) continue;
        out.push_back({int(st.integer(0)), st.integer(1),
                       fullName(st.str(2), st.str(3), st.str(4), st.str(5)).toUpper(),
                       int(st.integer(6)), st.str(7), amount});
    }
    st.close();
    return out;
}

bool writeBankFile(Database& db, const QString& tipo, const Date& fecha, const Date& payment,
                   const QString& name, QString* path, QString* error) {
    const std::vector<Payee> payees = payeesOf(db, tipo, fecha);
    if (payees.empty()) {
        *error = u("La liquidación no tiene importes a pagar");
        return false;
    }
    for (const Payee& p : payees)
        if (p.bank <= 0 || p.account.trimmed().isEmpty()) {
            *error = u("El funcionario %1 %2 no tiene cuenta bancaria").arg(p.per).arg(p.name);
            return false;
        }
    const QString file = resolveExportPath(name, OutputFormat::Txt, error);
    if (file.isEmpty()) return false;
    QStringList records;
    records << u("H") + fixed(session().company, 40) + ymd(payment) + fixed(tipo, 3) + ymd(fecha);
    Num total = Num::fromRaw(0, 2);
    for (const Payee& p : payees) {
        records << u("D") + digits(p.cedula, 8) + digits(p.bank, 3) + fixed(p.account, 20) +
                       fixed(p.name, 40) + digits(p.amount.rounded(2).raw(), 15);
        total = total + p.amount;
    }
    records << u("T") + digits(int64_t(payees.size()), 6) + digits(total.rounded(2).raw(), 15);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = u("No se pudo escribir %1: %2").arg(file, out.errorString());
        return false;
    }
    for (const QString& r : records) out.write(r.toLatin1() + "\r\n");
    if (!out.commit()) {
        *error = u("No se pudo escribir %1: %2").arg(file, out.errorString());
        return false;
    }
    *path = file;
    return true;
}

namespace {

// wcsbrou, with no argument: the run is chosen here.
void registerBankFile() {
    DialogDef d(u("wcsbrou"), u("WCsBrou"), u("Archivo Bancario"), 262935);
    d.field(u("Liq_tipo"), txt(3), caps(3), u("Tipo")).upper().picker(u("wtiliq"));
    d.field(u("Fech_liq"), date(), Mask(u("99/99/9999")), u("Fecha"));
    d.field(u("FechaPago"), date(), Mask(u("99/99/9999")), u("Fecha de Pago"));
    d.field(u("Archivo"), txt(40), chars(40), u("Archivo"));
    d.on(u("START"), [](DialogScreen& s) {
        s[u("Archivo")] = Value(Text(40, u("banco.txt")));
        s[u("FechaPago")] = Value(Date(services().today()));
    });
    d.on(u("ENTER"), [](DialogScreen& s) {
        if (!Context::instance().hasDb()) return;
        const QString tipo = runType(s[u("Liq_tipo")]);
        if (tipo.trimmed().isEmpty()) {
            s.error(u(kNoRun));
            return;
        }
        auto& st =
            db().prepare(u("wcsbrou_run"), u("SELECT [FechaPago] FROM [LITIFE] WITH (NOLOCK) WHERE "
                                             "([Liq_tipo] = ?) AND ([Fech_liq] = ?) "));
        st.bindAll({Value(Text(3, tipo)), s[u("Fech_liq")]});
        const bool found = st.fetchFirst() == kRow;
        st.close();
        if (!found) {
            s.error(u(kNoRunStored));
            return;
        }
        if (s[u("Archivo")].str().isEmpty()) {
            s.error(u("Debe ingresar el nombre del archivo"));
            return;
        }
        QString path, error;
        if (!writeBankFile(db(), tipo, s[u("Fech_liq")].date(), s[u("FechaPago")].date(),
                           s[u("Archivo")].str(), &path, &error)) {
            s.error(error);
            return;
        }
        services().status(exportedLine(path));
        s.close();
    });
    registerDialog(d);
}

// The run's lines per employee, one slip a page: the employee's cédula,
// entry date, wage and account over his lines, each earning and deduction
// in its column, the net at the foot.
void slips(Args& a, bool leave) {
    std::vector<report::Row> rows;
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(
            u("payroll_slip_lines"),
            u("SELECT M.[Cod_per], P.[Priape_per], P.[Segape_per], P.[Prinom_per], "
              "P.[Segnom_per], P.[Cedula_per], P.[PerFchIng], P.[PerSueldo], P.[PerCuenta], "
              "M.[Cod_hade], H.[Des_hade], H.[Tmo_hade], M.[LiqMovCan], M.[LiqMovImp], "
              "D.[DiaCan], D.[DiaDesde], D.[DiaHasta] FROM [LIQMOV] M WITH (NOLOCK) JOIN [HABYDE] "
              "H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] LEFT JOIN [PERSON] P WITH (NOLOCK) "
              "ON P.[Cod_per] = M.[Cod_per] LEFT JOIN [LIQDIA] D WITH (NOLOCK) ON D.[Liq_tipo] = "
              "M.[Liq_tipo] AND D.[Fech_liq] = M.[Fech_liq] AND D.[Cod_per] = M.[Cod_per] WHERE "
              "(M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?) ORDER BY M.[Cod_per], M.[Cod_hade] "));
        st.setFetchSize(2000).setReadsToEnd();
        st.bindAll({typeOf(arg(a, 0)), arg(a, 1)});
        for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
            // The leave slip names the leave; the payslip the wage and account.
            QString head = u("%1 %2  C.I. %3  ")
                               .arg(st.integer(0))
                               .arg(fullName(st.str(1), st.str(2), st.str(3), st.str(4)))
                               .arg(st.integer(5));
            if (!leave)
                head += u("Ingreso %1  Sueldo %2  Cuenta %3")
                            .arg(dayText(st.date(6)), st.num(7, 2).toString(), st.str(8));
            else if (!st.isNull(14))
                head +=
                    u("Licencia %1 días del %2 al %3")
                        .arg(st.num(14, 2).toString(), dayText(st.date(15)), dayText(st.date(16)));
            const bool earning = st.str(11) == QLatin1String("HAB");
            const Num amt = st.num(13, 2), none = Num::fromRaw(0, 2);
            rows.push_back({Value(head), Value(st.integer(9)), Value(st.str(10)),
                            Value(st.num(12, 2)), Value(earning ? amt : none),
                            Value(earning ? none : amt), Value(earning ? amt : none - amt)});
        }
        st.close();
    }
    Report r(leave ? u("Boletas de Licencias") : u("Boletas"));
    r.param(u("Liquidación"), auditKey(arg(a, 0), arg(a, 1)))
        .rows(std::move(rows))
        .column(u("Funcionario"), 90, u(""), 0)
        .hidden()
        .column(u("Código"), 3, u("999"), 1)
        .column(u("Concepto"), 25, u(""), 2)
        .column(u("Cantidad"), 13, u("9,999,999.99"), 3)
        .column(u("Haberes"), 14, u(kMoney), 4)
        .sum()
        .column(u("Descuentos"), 14, u(kMoney), 5)
        .sum()
        .column(u("Líquido"), 14, u(kMoney), 6)
        .sum()
        .group(
            {0}, [](const report::Row& v) { return v[0].str(); },
            [](const report::Row&) { return u("Líquido a cobrar"); })
        .newPage()
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rpedtickets: the food tickets each employee is paid, and their total.
void ticketsOrder(Args& a) {
    Report r(u("Pedido de Tickets de Alimentación"));
    r.param(u("Liquidación"), auditKey(arg(a, 0), arg(a, 1)))
        .query(u("rpedtickets.rows"),
               u("SELECT M.[Cod_per], P.[Priape_per], P.[Prinom_per], P.[Cedula_per], "
                 "SUM(M.[LiqMovImp]) AS [Importe] FROM [LIQMOV] M WITH (NOLOCK) JOIN [HABYDE] H "
                 "WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] LEFT JOIN [PERSON] P WITH (NOLOCK) "
                 "ON P.[Cod_per] = M.[Cod_per] WHERE (M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?) AND "
                 "(H.[Form_hade] = 9) GROUP BY M.[Cod_per], P.[Priape_per], P.[Prinom_per], "
                 "P.[Cedula_per] ORDER BY M.[Cod_per] "),
               {typeOf(arg(a, 0)), arg(a, 1)})
        .column(u("Funcionario"), 6, u("999999"), u("Cod_per"))
        .column(u("Apellido"), 16, u(""), u("Priape_per"))
        .column(u("Nombre"), 15, u(""), u("Prinom_per"))
        .column(u("Cédula"), 9, u("9,999,999"), u("Cedula_per"))
        .column(u("Importe"), 14, u(kMoney), u("Importe"))
        .sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

void registerPayment() {
    registerBankFile();
    for (const auto& [program, display, caption, report] :
         {std::tuple{"wbcomat", "WBComat", "Boletas", "rbcomat"},
          std::tuple{"wlbcomat", "WLBComat", "Boletas de Licencias", "rlbcomat"}}) {
        ParamDef d = runDialog(program, display, caption, report, {u("LiqUsu")});
        d.declareVar(u("LiqUsu"), num());
        registerParamDialog(d);
    }
    registerParamDialog(
        runDialog("wpedtickets", "WPedTickets", "Pedido de Tickets", "rpedtickets"));
    Registry& r = Registry::instance();
    r.add(
        u("rbcomat"), [](Args& a) { slips(a, false); }, u("RBComat"));
    r.add(
        u("rlbcomat"), [](Args& a) { slips(a, true); }, u("RLBComat"));
    r.add(u("rpedtickets"), ticketsOrder, u("RPedTickets"));
}

}  // namespace vuk::payroll

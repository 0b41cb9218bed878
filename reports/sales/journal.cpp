// The sales journal: the dialog wdiavent and its programs rdiavent (the
// global journal to screen or printer), pdiavecl (a customer range, any
// destination) and pexpdve (every branch and currency, to Excel or a file).
// One declaration renders all three.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/output/report.h"
#include "reports/sales/parts.h"
#include "sales/figures.h"

namespace vuk::reports::sales {

using namespace ui;
namespace fig = vuk::sales::figures;

namespace {

struct Journal {
    Date from, to;
    int sucFrom = 0, sucTo = 999;
    int moneda = 0;  // 0: every currency, each in a group of its own
    bool detail = false;
    bool customers = false;
    int cliFrom = 0, cliTo = 0;
};

// The statement of a journal: a row per document, or per line under detail,
// in currency, date, type and number order through DOCUME_DIA.
QString journalSql(const Journal& j) {
    QString sql =
        u("SELECT D.[DocuMoneda], D.[DocuFchEmi], D.[DocuTip], D.[DocuNro], D.[Nro_deudor], "
          "ISNULL(C.[Nom_deudor], ''), D.[DocuNeto], D.[DocuTotal], ");
    sql += fig::signOf(u("D"));
    if (j.detail)
        sql +=
            u(", L.[DocuNroLin], L.[Cod_prod], ISNULL(P.[Des_prod], ''), L.[DocuCantid], "
              "L.[Precio], L.[DocuNetLi]");
    sql +=
        u(" FROM [DOCUME] D WITH (NOLOCK) LEFT JOIN [DEUDOR] C WITH (NOLOCK) ON "
          "C.[Nro_deudor] = D.[Nro_deudor]");
    if (j.detail)
        sql +=
            u(" LEFT JOIN [DOCULI] L WITH (NOLOCK) ON L.[DocuTip] = D.[DocuTip] AND "
              "L.[DocuNro] = D.[DocuNro] LEFT JOIN [PRODUC] P WITH (NOLOCK) ON P.[Cod_prod] = "
              "L.[Cod_prod]");
    sql +=
        u(" WHERE (D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) AND (D.[SucuCod] >= ?) AND "
          "(D.[SucuCod] <= ?)");
    if (j.moneda) sql += u(" AND (D.[DocuMoneda] = ?)");
    if (j.customers) sql += u(" AND (D.[Nro_deudor] >= ?) AND (D.[Nro_deudor] <= ?)");
    sql += u(" AND ") + fig::counted(u("D"), fig::Financial::With);
    sql += j.moneda ? u(" ORDER BY D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]")
                    : u(" ORDER BY D.[DocuMoneda], D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]");
    if (j.detail) sql += u(", L.[DocuNroLin]");
    return sql;
}

QString journalName(const Journal& j) {
    return QStringLiteral("journal.%1%2%3").arg(j.detail).arg(j.moneda != 0).arg(j.customers);
}

// The rows the report shows, streamed from the statement: a document's row,
// then under detail each of its lines. Report columns: 0 currency (hidden),
// 1 date, 2 type, 3 number, 4 customer or product, 5 name or description,
// [6 quantity, 7 price, 8 line net,] then net, VAT and total.
class JournalRows {
  public:
    JournalRows(const Journal& j) : j_(j), sql_(journalSql(j)), name_(journalName(j)) {}

    void rewind() {
        if (st_) st_->close();
        // Read in blocks: on PostgreSQL an unbounded read brings the whole
        // period over at once, and a journal with detail runs to millions.
        st_ = &db().prepare(name_, sql_);
        st_->setFetchSize(1000).setReadsToEnd();
        const auto [from, to] = fig::bounds(j_.from, j_.to);
        std::vector<Value> ps{Value(from), Value(to), Value(j_.sucFrom), Value(j_.sucTo)};
        if (j_.moneda) ps.push_back(Value(j_.moneda));
        if (j_.customers) {
            ps.push_back(Value(j_.cliFrom));
            ps.push_back(Value(j_.cliTo));
        }
        st_->bindAll(ps);
        state_ = st_->fetchFirst();
        pendingLine_ = false;
        lastTip_.clear();
        lastNro_ = -1;
    }

    bool next(report::Row& row) {
        if (!st_) rewind();
        if (pendingLine_) {
            pendingLine_ = false;
            lineRow(row);
            state_ = st_->fetchNext();
            return true;
        }
        if (state_ != data::kRow) {
            st_->close();
            return false;
        }
        const QString tip = st_->str(2);
        const int nro = int(st_->integer(3));
        if (j_.detail && tip == lastTip_ && nro == lastNro_) {
            lineRow(row);
            state_ = st_->fetchNext();
            return true;
        }
        lastTip_ = tip;
        lastNro_ = nro;
        const int sign = int(st_->integer(8));
        const Num net = st_->num(6, 2) * Num(sign);
        const Num total = st_->num(7, 2) * Num(sign);
        row.assign(width(), Value(QString()));
        row[0] = Value(int(st_->integer(0)));
        row[1] = Value(st_->date(1));
        row[2] = Value(tip);
        row[3] = Value(nro);
        row[4] = Value(int(st_->integer(4)));
        row[5] = Value(st_->str(5));
        const size_t k = j_.detail ? 9 : 6;
        row[k] = Value(net);
        row[k + 1] = Value((total - net).rounded(2));
        row[k + 2] = Value(total);
        if (j_.detail && !st_->isNull(9))
            pendingLine_ = true;
        else
            state_ = st_->fetchNext();
        return true;
    }

  private:
    size_t width() const { return j_.detail ? 12 : 9; }
    void lineRow(report::Row& row) {
        const Num sign(int(st_->integer(8)));
        row.assign(width(), Value(QString()));
        row[0] = Value(int(st_->integer(0)));
        row[4] = Value(st_->num(10, 0).toString());
        row[5] = Value(QStringLiteral("  ") + st_->str(11));
        row[6] = Value(st_->num(12, 4) * sign);
        row[7] = Value(st_->num(13, 5).rounded(2));
        row[8] = Value(st_->num(14, 2) * sign);
    }

    Journal j_;
    QString sql_, name_;
    data::Statement* st_ = nullptr;
    int state_ = data::kNoMoreRows;
    bool pendingLine_ = false;
    QString lastTip_;
    int lastNro_ = -1;
};

void runJournal(const Journal& j, const Output& out) {
    Report r(u("Diario de Ventas"));
    r.param(u("Período"), periodText(j.from, j.to));
    if (j.sucFrom != 0 || j.sucTo < 999)
        r.param(u("Sucursales"), QStringLiteral("%1 a %2").arg(j.sucFrom).arg(j.sucTo));
    if (j.customers) r.param(u("Clientes"), QStringLiteral("%1 a %2").arg(j.cliFrom).arg(j.cliTo));
    if (j.moneda) r.param(u("Moneda"), currencyName(j.moneda));
    auto rows = std::make_shared<JournalRows>(j);
    r.rows([rows](report::Row& row) { return rows->next(row); }, [rows] { rows->rewind(); });
    r.column(u("Moneda"), 20, QString(), 0).hidden();
    r.column(u("Fecha"), 10, u("99/99/9999"), 1);
    r.column(u("Tipo"), 7, QString(), 2);
    r.column(u("Número"), 7, u("9999999"), 3);
    r.column(j.detail ? u("Cliente/Prod.") : u("Cliente"), 15, QString(), 4);
    r.column(j.detail ? u("Nombre/Descripción") : u("Nombre"), 30, QString(), 5);
    int k = 6;
    if (j.detail) {
        r.column(u("Cantidad"), 12, u("9,999,999.99"), 6);
        r.column(u("Precio"), 14, u("99,999,999.99"), 7);
        r.column(u("Neto Línea"), 14, u("-99,999,999.99"), 8);
        k = 9;
    }
    r.column(u("Neto"), 15, u("-999,999,999.99"), k).sum();
    r.column(u("IVA"), 15, u("-999,999,999.99"), k + 1).sum();
    r.column(u("Total"), 15, u("-999,999,999.99"), k + 2).sum();
    if (!j.moneda) {
        groupByCurrency(r);
    }
    r.run(out);
}

// From, to, first and last branch, currency, detail: what the journal's
// programs take first.
Journal journalOf(const Args& a) {
    Journal j;
    j.from = arg(a, 0).date();
    j.to = arg(a, 1).date();
    j.sucFrom = int(arg(a, 2).toInt());
    j.sucTo = int(arg(a, 3).toInt());
    j.moneda = int(arg(a, 4).toInt());
    j.detail = arg(a, 5).str() == QLatin1String("S");
    return j;
}

// rdiavent: the journal's six values, destination.
void rdiavent(Args& a) {
    runJournal(journalOf(a), outputFromArgs(a, TailForm::Dest));
}

// pdiavecl: the same, then first and last customer, file, format, destination.
void pdiavecl(Args& a) {
    Journal j = journalOf(a);
    j.customers = true;
    j.cliFrom = int(arg(a, 6).toInt());
    j.cliTo = int(arg(a, 7).toInt());
    runJournal(j, outputFromArgs(a, TailForm::FileFormatDest));
}

// pexpdve: from, to, file, format, destination. Every branch and currency,
// with detail.
void pexpdve(Args& a) {
    Journal j;
    j.from = arg(a, 0).date();
    j.to = arg(a, 1).date();
    j.detail = true;
    runJournal(j, outputFromArgs(a, TailForm::FileFormatDest));
}

bool outIs(DialogScreen& s, const char* code) {
    return s.code(QStringLiteral("out")) == QLatin1String(code);
}

void wdiavent() {
    ParamDef d("wdiavent", "WDiaVent", "Diario de Ventas", 262328);
    d.period("DesdeF", "HastaF");
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    d.field("DSuc", num(), Mask("999"), "Sucursales").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").picker("wselsucu");
    d.field("DeCli", num(), Mask("999999"), "Clientes").help("Decli").picker("wseldeud");
    d.field("HaCli", num(), Mask("999999"), "-").help("Hacli").picker("wseldeud");
    d.field("Hint", txt(45), Mask(), "Dejar en Cero Para Diario de Ventas Global").labelOnly();
    d.field("Mon", num(), Mask(), "Moneda")
        .help("Mon")
        .choices({{"1", "Pesos"}, {"2", u("Dólares")}});
    d.field("Detail", txt(1), Mask(), " Incluye Detalle  ").help("Detail").checkBox();
    d.showConfirm();
    d.tooltip("Confirmar", "\\<Confirmar");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", "Seleccionar Sucursal y Cliente");
    checkCurrency(d, "Debe Especificarse la Moneda");
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    const QStringList range{"DesdeF", "HastaF", "DSuc", "HSuc", "Mon", "Detail"};
    d.reportBy([range](DialogScreen& s, const QString& out) {
        if (s["HaCli"].toInt() == 0) {
            if (out == QLatin1String("SCR") || out == QLatin1String("PRN"))
                return ParamRun{u("rdiavent"), range, TailForm::Dest};
            return ParamRun{u("pexpdve"), {"DesdeF", "HastaF"}, TailForm::FileFormatDest};
        }
        return ParamRun{u("pdiavecl"), range + QStringList{"DeCli", "HaCli"},
                        TailForm::FileFormatDest};
    });
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 0;
        s["HSuc"] = 99;
        s["DeCli"] = 0;
        s["HaCli"] = 0;
        s["Mon"] = 1;
        s["Detail"] = Value(Text(1, u"S"));
    });
    // The global journal goes to Excel or a file before the branch check.
    auto def = std::make_shared<ParamDef>(d);
    d.onQuiet("POSTENTER", [def](DialogScreen& s) {
        if (!paramChecksPass(s, *def)) return;
        const bool global = s["HaCli"].toInt() == 0;
        const auto refuse = [&s](const char* message) {
            s.notify(Repaint);
            s.error(u(message));
        };
        if (global && (outIs(s, "MSE") || outIs(s, "XLS"))) return paramDispatch(s, *def);
        if (s["DSuc"].toInt() > s["HSuc"].toInt()) return refuse("Verificar Sucursales");
        if (global) return paramDispatch(s, *def);
        if (s["DeCli"].toInt() > s["HaCli"].toInt()) return refuse("Verificar Rango de Clientes");
        paramDispatch(s, *def);
    });
    registerParamDialog(d);
}

}  // namespace

void registerJournal() {
    auto& reg = Registry::instance();
    reg.add("rdiavent", rdiavent);
    reg.add("pdiavecl", pdiavecl);
    reg.add("pexpdve", pexpdve);
    wdiavent();
}

}  // namespace vuk::reports::sales

// The customer report programs: each reads what its dialog asks for and
// renders one report declaration to the destination its tail carries.

#include <QDate>
#include <algorithm>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "reports/customers/parts.h"
#include "reports/customers/reports_customers.h"
#include "sales/figures.h"

namespace vuk::reports::customers {

namespace fig = vuk::sales::figures;

namespace {

QString range(int64_t a, int64_t b) {
    return QStringLiteral("%1 a %2").arg(a).arg(b);
}

QString periodText(const Date& from, const Date& to) {
    return formatDate(from) + u(" a ") + formatDate(to);
}

// A date column's cell: blank for the empty date (none).
Value shownDate(const Value& v) {
    if (!v.isDate() || v.date().isEmpty() || !v.date().isValid()) return Value(QString());
    return v;
}

// ---------------------------------------------------------------- rclienv

// The counts stand under the names, which stay left as texts do.

// rclienv: first customer, last customer, destination. One label per
// customer, in number order: the name, the address, and the names of the
// locality and the department where the customer has them.
void labelsReport(Args& a) {
    if (a.size() < 3 || !Context::instance().hasDb()) return;
    const int64_t from = a[0].toInt(), to = a[1].toInt();
    Report r(u("Etiquetas de Clientes"));
    r.param(u("Clientes"), range(from, to))
        .query(u("rclienv.rows"),
               u("SELECT C.[Nro_deudor], C.[Nom_deudor], C.[Dir_deudor], "
                 "coalesce(L.[Des_loc], '') AS [Des_loc], coalesce(P.[Des_dep], '') AS [Des_dep] "
                 "FROM [DEUDOR] C WITH (NOLOCK) "
                 "LEFT JOIN [LOCALI] L WITH (NOLOCK) ON L.[Cod_loc] = C.[Cod_loc] "
                 "LEFT JOIN [DEPART] P WITH (NOLOCK) ON P.[Cod_dep] = C.[Cod_dep] "
                 "WHERE (C.[Nro_deudor] BETWEEN ? AND ?) ORDER BY C.[Nro_deudor] "),
               {Value(Num(from)), Value(Num(to))})
        .column(u("Cliente"), 7, u("999,999"), "Nro_deudor")
        .column(u("Destinatario"), 30, QString(), "Nom_deudor")
        .count()
        .align(report::Align::Left)
        .column(u("Dirección"), 40, QString(), "Dir_deudor")
        .column(u("Localidad"), 30, QString(), "Des_loc")
        .column(u("Departamento"), 30, QString(), "Des_dep");
    r.grandTotal(u("Total de Etiquetas"));
    r.run(outputFromArgs(a, TailForm::Dest));
}

// ---------------------------------------------------------------- rcorcli

// rcorcli: broker, first and last customer, department, locality, zone
// (0 or blank: all), "S" for the last purchase, destination; then, for a
// file, its name and format. The broker's customers in name order.
void brokerReport(Args& a) {
    if (a.size() < 8 || !Context::instance().hasDb()) return;
    const int broker = int(a[0].toInt());
    const int64_t from = a[1].toInt(), to = a[2].toInt();
    const int dep = int(a[3].toInt()), loc = int(a[4].toInt());
    const QString zone = a[5].str().trimmed().toUpper();
    const bool last = a[6].str().trimmed().toUpper() == QLatin1String("S");
    std::vector<Value> ps{Value(broker), Value(Num(from)), Value(Num(to))};
    QString where = u("WHERE (C.[DeudCorr] = ?) AND (C.[Nro_deudor] BETWEEN ? AND ?)");
    if (dep != 0) {
        where += u(" AND (C.[Cod_dep] = ?)");
        ps.push_back(Value(dep));
    }
    if (loc != 0) {
        where += u(" AND (C.[Cod_loc] = ?)");
        ps.push_back(Value(loc));
    }
    if (!zone.isEmpty()) {
        where += u(" AND (C.[ZonaCod] = ?)");
        ps.push_back(Value(Text(4, zone)));
    }
    // The latest counted sale of the customer, read backwards on its
    // documents by date.
    const QString lastSale =
        last ? u(", (SELECT TOP 1 D.[DocuFchEmi] FROM [DOCUME] D WITH (NOLOCK) "
                 "WHERE (D.[Nro_deudor] = C.[Nro_deudor]) AND ") +
                   fig::counted(u("D")) + u(" AND NOT (") + fig::isReturn(u("D")) +
                   u(") ORDER BY D.[DocuFchEmi] DESC) AS [DocuFchEmi]")
             : QString();
    const QString sql =
        u("SELECT C.[Nro_deudor], C.[Nom_deudor], C.[Dir_deudor], C.[Tel_fax_de], "
          "coalesce(L.[Des_loc], '') AS [Des_loc], coalesce(P.[Des_dep], '') AS [Des_dep], "
          "C.[ZonaCod]") +
        lastSale +
        u(" FROM [DEUDOR] C WITH (NOLOCK) "
          "LEFT JOIN [LOCALI] L WITH (NOLOCK) ON L.[Cod_loc] = C.[Cod_loc] "
          "LEFT JOIN [DEPART] P WITH (NOLOCK) ON P.[Cod_dep] = C.[Cod_dep] ") +
        where + u(" ORDER BY C.[Nom_deudor] ");
    const QString name = QStringLiteral("rcorcli.%1%2%3%4")
                             .arg(int(dep != 0))
                             .arg(int(loc != 0))
                             .arg(int(!zone.isEmpty()))
                             .arg(int(last));
    Report r(u("Agenda Alfabética de Clientes del Corredor"));
    r.param(u("Corredor"), QString::number(broker))
        .param(u("Clientes"), range(from, to))
        .param(u("Departamento"), dep == 0 ? u("Todos") : QString::number(dep))
        .param(u("Localidad"), loc == 0 ? u("Todas") : QString::number(loc))
        .param(u("Zona"), zone.isEmpty() ? u("Todas") : zone)
        .query(name, sql, ps)
        .column(u("Número"), 7, u("999,999"), "Nro_deudor")
        .column(u("Nombre"), 30, QString(), "Nom_deudor")
        .count()
        .align(report::Align::Left)
        .column(u("Dirección"), 30, QString(), "Dir_deudor")
        .column(u("Teléfono"), 15, QString(), "Tel_fax_de")
        .column(u("Localidad"), 20, QString(), "Des_loc")
        .column(u("Departamento"), 20, QString(), "Des_dep")
        .column(u("Zona"), 4, QString(), "ZonaCod");
    if (last)
        r.column(u("Ultima Compra"), 13, QString(),
                 [](const report::Row& row) { return shownDate(row[7]); });
    r.grandTotal(u("Total Clientes"));
    const bool named = a.size() >= 10 && a[7].str().trimmed().toUpper() == QLatin1String("XLS") &&
                       !a[8].str().trimmed().isEmpty();
    r.run(named ? Output::fromTail(a[8].str(), a[9].str(), u("FIL"))
                : Output::fromCode(a[7].str()));
}

// ---------------------------------------------------------------- precocli

// precocli: first and last day, first and last customer, then file,
// format and destination. The comments dated in the period, by customer.
// The period is read through its index (the customer range, most often
// every customer, is kept off the key, which SQLite would prefer for its
// order).
void commentsReport(Args& a) {
    if (a.size() < 7 || !Context::instance().hasDb()) return;
    const auto [from, to] = fig::bounds(a[0].date(), a[1].date());
    const int64_t dCli = a[2].toInt(), hCli = a[3].toInt();
    Report r(u("Comentarios de Clientes"));
    r.param(u("Período"), periodText(a[0].date(), a[1].date()))
        .param(u("Clientes"), range(dCli, hCli))
        .query(u("precocli.rows"),
               u("SELECT M.[Nro_deudor], coalesce(C.[Nom_deudor], '') AS [Nom_deudor], "
                 "M.[DComFch], M.[UsuaNom], M.[DComTxt] FROM [DEUCOM] M WITH (NOLOCK) "
                 "LEFT JOIN [DEUDOR] C WITH (NOLOCK) ON C.[Nro_deudor] = M.[Nro_deudor] "
                 "WHERE (M.[DComFch] >= ?) AND (M.[DComFch] <= ?) AND (+M.[Nro_deudor] >= ?) "
                 "AND (+M.[Nro_deudor] <= ?) ORDER BY M.[Nro_deudor], M.[DComFch], M.[DComNro] "),
               {Value(from), Value(to), Value(Num(dCli)), Value(Num(hCli))})
        .column(u("Cliente"), 7, u("999,999"), "Nro_deudor")
        .hidden()
        .column(u("Nombre"), 30, QString(), "Nom_deudor")
        .hidden()
        .column(u("Fecha"), 10, QString(), "DComFch")
        .column(u("Usuario"), 10, QString(), "UsuaNom")
        .column(u("Comentario"), 60, QString(), "DComTxt")
        .wrap()
        .count()
        .align(report::Align::Left)
        .group(
            {0, 1},
            [](const report::Row& v) {
                return QStringLiteral("Cliente: %1 %2").arg(v[0].toInt()).arg(v[1].str());
            },
            [](const report::Row& v) {
                return QStringLiteral("Comentarios del Cliente %1").arg(v[0].toInt());
            });
    r.grandTotal(u("Total Comentarios"));
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ---------------------------------------------------------------- prcltcua

struct Member {
    int64_t number;
    QString name;
    Date born;
    QString phone;
};

// prcltcua: first and last customer, from day and month, to day and
// month, then file, format and destination. The members whose birthday
// falls in the span, by month, day and name.
void birthdaysReport(Args& a) {
    if (a.size() < 9 || !Context::instance().hasDb()) return;
    const int64_t dCli = a[0].toInt(), hCli = a[1].toInt();
    const int fd = int(a[2].toInt()), fm = int(a[3].toInt());
    const int td = int(a[4].toInt()), tm = int(a[5].toInt());
    const auto badDay = [](int d) { return d < 1 || d > 31; };
    const auto badMonth = [](int m) { return m < 1 || m > 12; };
    if (badDay(fd) || badDay(td) || badMonth(fm) || badMonth(tm)) {
        services().error(u("Verificar Día y Mes"));
        return;
    }
    auto& st = db().prepare(
        u("prcltcua.rows"),
        u("SELECT S.[Nro_deudor], C.[Nom_deudor], S.[SFicNac], C.[Tel_fax_de] "
          "FROM [SOCFIC] S WITH (NOLOCK) INNER JOIN [DEUDOR] C WITH (NOLOCK) "
          "ON C.[Nro_deudor] = S.[Nro_deudor] "
          "WHERE (S.[Nro_deudor] >= ?) AND (S.[Nro_deudor] <= ?) ORDER BY S.[Nro_deudor] "));
    st.bindAll({Value(Num(dCli)), Value(Num(hCli))}).setFetchSize(500).setReadsToEnd();
    std::vector<Member> found;
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        const Date born = st.date(2);
        if (born.isEmpty() || !born.isValid()) continue;
        if (!inSpan(born.month(), born.day(), fm, fd, tm, td)) continue;
        found.push_back({st.integer(0), st.str(1), born, st.str(3)});
    }
    st.close();
    if (r == data::kFailed) return services().error(st.lastError());
    std::stable_sort(found.begin(), found.end(), [](const Member& x, const Member& y) {
        const int kx = x.born.month() * 100 + x.born.day(),
                  ky = y.born.month() * 100 + y.born.day();
        if (kx != ky) return kx < ky;
        return x.name < y.name;
    });
    std::vector<report::Row> rows;
    rows.reserve(found.size());
    for (const Member& m : found)
        rows.push_back({Value(Num(m.number)), Value(m.name), Value(m.born), Value(m.phone)});
    Report rep(u("Clientes Nacidos en"));
    rep.param(u("Clientes"), range(dCli, hCli))
        .param(u("Período"), QStringLiteral("%1/%2 a %3/%4").arg(fd).arg(fm).arg(td).arg(tm))
        .rows(std::move(rows))
        .column(u("Número"), 7, u("999,999"), 0)
        .column(u("Nombre"), 30, QString(), 1)
        .count()
        .align(report::Align::Left)
        .column(u("Nacimiento"), 10, QString(), 2)
        .column(u("Teléfono"), 30, QString(), 3);
    rep.grandTotal(u("Total Clientes"));
    rep.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ---------------------------------------------------------------- prepaltas

struct Kind {
    const char* title;
    const char* statement;
    const char* sql;
};

// Each kind's rows created in the period, through the index on its
// creation date.
const Kind kKinds[] = {
    {"Clientes", "prepaltas.clientes",
     "SELECT [Nro_deudor], [Nom_deudor], [DeudFchAlt] FROM [DEUDOR] WITH (NOLOCK) "
     "WHERE ([DeudFchAlt] >= ?) AND ([DeudFchAlt] <= ?) ORDER BY [DeudFchAlt], [Nro_deudor] "},
    {"Productos", "prepaltas.productos",
     "SELECT [Cod_prod], [Des_prod], [ProdFchAlt] FROM [PRODUC] WITH (NOLOCK) "
     "WHERE ([ProdFchAlt] >= ?) AND ([ProdFchAlt] <= ?) ORDER BY [ProdFchAlt], [Cod_prod] "},
    {"Proveedores", "prepaltas.proveedores",
     "SELECT [Nro_acreed], [Nom_acreed], [AcreFchAlt] FROM [ACREED] WITH (NOLOCK) "
     "WHERE ([AcreFchAlt] >= ?) AND ([AcreFchAlt] <= ?) ORDER BY [AcreFchAlt], [Nro_acreed] "},
};

// The kinds' statements one after the other, as one stream of rows
// (kind, code, name, date), started again for each pass.
class CreatedRows {
  public:
    CreatedRows(std::vector<int> kinds, Date from, Date to)
        : kinds_(std::move(kinds)), from_(from), to_(to) {}
    void rewind() {
        close();
        at_ = -1;
    }
    bool next(report::Row& row) {
        for (;;) {
            if (!st_) {
                if (++at_ >= int(kinds_.size())) return false;
                const Kind& k = kKinds[kinds_[size_t(at_)]];
                st_ = &db().prepare(u(k.statement), u(k.sql));
                st_->bindAll({Value(from_), Value(to_)}).setFetchSize(500).setReadsToEnd();
                status_ = st_->fetchFirst();
            } else {
                status_ = st_->fetchNext();
            }
            if (status_ == data::kRow) {
                row = {Value(u(kKinds[kinds_[size_t(at_)]].title)), Value(st_->num(0, 0)),
                       Value(st_->str(1)), Value(st_->date(2))};
                return true;
            }
            if (status_ == data::kFailed) services().error(st_->lastError());
            close();
            if (status_ == data::kFailed) return false;
        }
    }
    ~CreatedRows() { close(); }

  private:
    void close() {
        if (st_) st_->close();
        st_ = nullptr;
    }
    std::vector<int> kinds_;
    Date from_, to_;
    int at_ = -1;
    data::Statement* st_ = nullptr;
    int status_ = data::kNoMoreRows;
};

// prepaltas: first and last day, "S" for customers, products and
// suppliers, then file, format and destination. A row created before the
// creation date was kept holds the empty date and is never listed.
void createdReport(Args& a) {
    if (a.size() < 8 || !Context::instance().hasDb()) return;
    auto [from, to] = fig::bounds(a[0].date(), a[1].date());
    if (from <= Date::empty()) from = Date::empty().addDays(1);
    std::vector<int> kinds;
    for (int k = 0; k < 3; ++k)
        if (a[size_t(k) + 2].str().trimmed().toUpper() == QLatin1String("S")) kinds.push_back(k);
    auto rows = std::make_shared<CreatedRows>(kinds, from, to);
    Report r(u("Altas por Período"));
    r.param(u("Período"), periodText(a[0].date(), a[1].date()))
        .rows([rows](report::Row& row) { return rows->next(row); }, [rows] { rows->rewind(); })
        .column(u("Tipo"), 12, QString(), 0)
        .hidden()
        .column(u("Código"), 15, QString(), 1)
        .column(u("Nombre"), 40, QString(), 2)
        .count()
        .align(report::Align::Left)
        .column(u("Fecha de Alta"), 13, QString(), 3)
        .group(
            {0}, [](const report::Row& v) { return v[0].str(); },
            [](const report::Row& v) { return u("Total ") + v[0].str(); });
    r.grandTotal(u("Total de Altas"));
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

bool inSpan(int month, int day, int fromMonth, int fromDay, int toMonth, int toDay) {
    const int from = fromMonth * 100 + fromDay, to = toMonth * 100 + toDay;
    const auto within = [&](int k) {
        return from <= to ? k >= from && k <= to : k >= from || k <= to;
    };
    const int k = month * 100 + day;
    return within(k) || (k == 229 && within(228));
}

void registerPrograms() {
    Registry& r = Registry::instance();
    r.add("rclienv", labelsReport, "RCliEnv");
    r.add("rcorcli", brokerReport, "RCorCli");
    r.add("precocli", commentsReport, "PReCoCli");
    r.add("prcltcua", birthdaysReport, "PRCltCua");
    r.add("prepaltas", createdReport, "PRepAltas");
}

}  // namespace vuk::reports::customers

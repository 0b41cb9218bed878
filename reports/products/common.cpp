#include "framework/core/context.h"
#include "framework/core/services.h"
#include "reports/products/parts.h"
#include "sales/figures.h"

namespace vuk::reports::products {

namespace fig = vuk::sales::figures;

namespace {

constexpr int kBlock = 500;

class Streamer {
  public:
    explicit Streamer(Stream s) : s_(std::move(s)) {}

    void rewind() {
        if (st_) st_->close();
        st_ = &db().prepare(s_.name, s_.sql);
        st_->bindAll(s_.params).setFetchSize(kBlock).setReadsToEnd();
        state_ = st_->fetchFirst();
        have_ = false;
    }

    bool next(report::Row& row) {
        if (!st_) rewind();
        if (!have_ && !fetch(ahead_)) return false;
        row.swap(ahead_);
        have_ = false;
        if (s_.key.empty()) return true;
        while (fetch(ahead_)) {
            if (!sameKey(row, ahead_)) {
                have_ = true;
                break;
            }
            for (size_t i : s_.summed) row[i] = Value(row[i].num() + ahead_[i].num());
        }
        return true;
    }

  private:
    bool fetch(report::Row& row) {
        if (state_ != data::kRow) {
            if (state_ == data::kFailed && !reported_) {
                reported_ = true;
                services().error(st_->lastError());
            }
            st_->close();
            return false;
        }
        s_.make(*st_, row);
        state_ = st_->fetchNext();
        return true;
    }
    bool sameKey(const report::Row& a, const report::Row& b) const {
        for (size_t i : s_.key)
            if (a[i].str() != b[i].str()) return false;
        return true;
    }

    Stream s_;
    data::Statement* st_ = nullptr;
    int state_ = data::kNoMoreRows;
    report::Row ahead_;
    bool have_ = false;
    bool reported_ = false;
};

}  // namespace

void streamInto(Report& r, Stream s) {
    if (!Context::instance().hasDb()) return;
    auto rows = std::make_shared<Streamer>(std::move(s));
    r.rows([rows](report::Row& row) { return rows->next(row); }, [rows] { rows->rewind(); });
}

Stream lineStream(const QString& name, const LineQuery& q) {
    QString sql =
        u("SELECT D.[DocuMoneda], D.[DocuFchEmi], D.[DocuTip], D.[DocuNro], D.[Nro_deudor], "
          "ISNULL(C.[Nom_deudor], '') AS Nom_deudor, L.[Cod_prod], ISNULL(P.[Des_prod], '') AS "
          "Des_prod, ISNULL(P.[Cod_famili], 0) AS Cod_famili, ISNULL(P.[SFamCod], 0) AS SFamCod, "
          "L.[DocuCantid], L.[Precio], L.[DocuNetLi], ");
    sql += fig::signOf(u("D"));
    sql += u(" AS Signo, ISNULL(C.[HabiCod], 0) AS HabiCod, D.[SucuCod]");
    if (q.names)
        sql +=
            u(", ISNULL(F.[Des_famili], '') AS Des_famili, ISNULL(S.[SFamDes], '') AS SFamDes, "
              "ISNULL(H.[HabiDes], '') AS HabiDes");
    sql +=
        u(" FROM [DOCUME] D WITH (NOLOCK) JOIN [DOCULI] L WITH (NOLOCK) ON L.[DocuTip] = "
          "D.[DocuTip] AND L.[DocuNro] = D.[DocuNro] LEFT JOIN [PRODUC] P WITH (NOLOCK) ON "
          "P.[Cod_prod] = L.[Cod_prod] LEFT JOIN [DEUDOR] C WITH (NOLOCK) ON C.[Nro_deudor] = "
          "D.[Nro_deudor]");
    if (q.names)
        sql +=
            u(" LEFT JOIN [FAMILI] F WITH (NOLOCK) ON F.[Cod_famili] = P.[Cod_famili] LEFT JOIN "
              "[SUBFAM] S WITH (NOLOCK) ON S.[Cod_famili] = P.[Cod_famili] AND S.[SFamCod] = "
              "P.[SFamCod] LEFT JOIN [HABILI] H WITH (NOLOCK) ON H.[HabiCod] = C.[HabiCod]");
    const auto [from, to] = fig::bounds(q.from, q.to);
    std::vector<Value> ps{Value(from),      Value(to),      Value(q.cliFrom),  Value(q.cliTo),
                          Value(q.famFrom), Value(q.famTo), Value(q.sfamFrom), Value(q.sfamTo)};
    sql +=
        u(" WHERE (D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) AND (D.[Nro_deudor] >= ?) AND "
          "(D.[Nro_deudor] <= ?) AND (ISNULL(P.[Cod_famili], 0) BETWEEN ? AND ?) AND "
          "(ISNULL(P.[SFamCod], 0) BETWEEN ? AND ?) AND ");
    sql += fig::counted(u("D"));
    QString variant;
    if (q.moneda) {
        sql += u(" AND (D.[DocuMoneda] = ?)");
        ps.push_back(Value(q.moneda));
        variant += u("m");
    }
    const auto classified = [&](const char* column, const std::pair<int, int>& r, const char* v) {
        sql += u(" AND ") + fig::rangeCondition(u(column));
        ps.insert(ps.end(), {Value(r.first), Value(r.second), Value(r.first)});
        variant += u(v);
    };
    if (q.departments) classified("ISNULL(C.[Cod_dep], 0)", *q.departments, "d");
    if (q.qualifications) classified("ISNULL(C.[HabiCod], 0)", *q.qualifications, "h");
    if (q.branches) {
        sql += u(" AND (D.[SucuCod] BETWEEN ? AND ?)");
        ps.insert(ps.end(), {Value(q.branches->first), Value(q.branches->second)});
        variant += u("s");
    }
    if (q.products) {
        sql += u(" AND (L.[Cod_prod] BETWEEN ? AND ?)");
        ps.insert(ps.end(), {Value(q.products->first), Value(q.products->second)});
        variant += u("p");
    }
    sql += u(" ORDER BY ") + (q.moneda ? QString() : u("D.[DocuMoneda], ")) + q.order;
    Stream s;
    s.name = name + u(".") + variant;
    s.sql = sql;
    s.params = std::move(ps);
    return s;
}

Num signedQuantity(data::Statement& st) {
    return st.num(kCantid, 4) * Num(int(st.integer(kSigno)));
}

Num signedNet(data::Statement& st) {
    return st.num(kNeto, 2) * Num(int(st.integer(kSigno)));
}

void currencyParam(Report& r, int moneda, int column) {
    if (moneda)
        r.param(u("Moneda"), sales::currencyName(moneda));
    else
        sales::groupByCurrency(r, column);
}

QString customerLabel(const report::Row& v, int code, int name) {
    return QStringLiteral("Cliente %1 %2").arg(v[size_t(code)].toInt()).arg(v[size_t(name)].str());
}

}  // namespace vuk::reports::products

#include "reports/folders/common.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <tuple>

#include "data/database.h"
#include "documents/lookups.h"
#include "documents/totals.h"
#include "folders/families.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/report_layout.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::folderreports {

Runs typeRuns(const QString& type, Blank blank, std::vector<Value> rest) {
    const auto run = [&rest](const QString& t) {
        std::vector<Value> r{Value(Text(4, t))};
        r.insert(r.end(), rest.begin(), rest.end());
        return r;
    };
    if (!type.trimmed().isEmpty()) return {run(type.left(4))};
    std::vector<std::pair<QString, QString>> ranges;
    if (blank != Blank::Import) ranges.push_back(folders::familyRange(u(folders::kExport)));
    if (blank != Blank::Export) ranges.push_back(folders::familyRange(u(folders::kImport)));
    auto& next = db().prepare(QStringLiteral("folderreports_next_type"),
                              QStringLiteral("SELECT [CarpTipo] FROM [FOLDER] WITH (NOLOCK) WHERE "
                                             "([CarpTipo] > ?) AND ([CarpTipo] <= ?) ORDER BY "
                                             "[CarpTipo]"));
    next.setRowLimit(1);
    Runs out;
    for (const auto& [low, high] : ranges) {
        // The first type at or after the range's start, then each after the last.
        QString after = low.left(3) + QChar(low.at(3).unicode() - 1);
        for (;;) {
            next.bindAll({Value(Text(4, after)), Value(Text(4, high))});
            const bool found = next.fetchFirst() == data::kRow;
            const QString t = found ? next.text(0, 4).padded() : QString();
            next.close();
            if (!found) break;
            out.push_back(run(t));
            after = t;
        }
    }
    return out;
}

QString typeCondition(const QString& a) {
    return QStringLiteral("(%1.[CarpTipo] = ?)").arg(a);
}

QString typeLine(const QString& type, Blank blank) {
    if (!type.trimmed().isEmpty()) return QStringLiteral("Tipo: %1").arg(type.trimmed());
    switch (blank) {
        case Blank::Import:
            return u("Tipo: todas las carpetas de importación");
        case Blank::Export:
            return u("Tipo: todas las carpetas de exportación");
        default:
            return u("Tipo: todas las carpetas de importación y de exportación");
    }
}

Date upperBound(const Date& d) {
    return d.isEmpty() ? Date(9999, 12, 31) : d;
}

QString periodText(const Date& from, const Date& to) {
    const auto shown = [](const Date& d) {
        return d.isEmpty() ? QStringLiteral("(sin fecha)") : formatDate(d);
    };
    return QStringLiteral("%1 - %2").arg(shown(from), shown(to));
}

QString folderColumns(const QString& a) {
    return QStringLiteral(
               "%1.[CarpTipo], %1.[CarpNro], %1.[CarpDes1], %1.[CarpStat], %1.[CarpFch1], "
               "%1.[CarpFch2], %1.[CarpFchCie], %1.[CarpDTipo], %1.[CarpDNro], %1.[CarpDCuent], "
               "%1.[CarpDepo], coalesce(FA.[Nom_acreed], '') AS [Nom_acreed], "
               "coalesce(FD.[Nom_deudor], '') AS [Nom_deudor]")
        .arg(a);
}

QString folderJoins(const QString& a) {
    return QStringLiteral(
               " LEFT JOIN [ACREED] FA WITH (NOLOCK) ON FA.[Nro_acreed] = %1.[CarpDCuent] "
               "LEFT JOIN [DEUDOR] FD WITH (NOLOCK) ON FD.[Nro_deudor] = %1.[CarpDCuent]")
        .arg(a);
}

bool isImport(const QString& type) {
    return folders::kindOf(type) == folders::FolderKind::Import;
}

bool isExport(const QString& type) {
    return folders::kindOf(type) == folders::FolderKind::Export;
}

QString statusOf(const report::Row& r) {
    const int stat = int(r[FStat].toInt());
    const QString text = folders::statusTextOf(r[FTipo].str(), stat);
    return text.isEmpty() ? QString::number(stat) : text;
}

QString linkedOf(const report::Row& r) {
    if (r[FDNro].toInt() == 0) return {};
    return r[FDTipo].str().trimmed() + QLatin1Char(' ') + QString::number(r[FDNro].toInt());
}

QString linkedNameOf(const report::Row& r) {
    if (r[FDNro].toInt() == 0) return {};
    return (isImport(r[FTipo].str()) ? r[FAcreed] : r[FDeudor]).str().trimmed();
}

namespace {

// linkedOf() and linkedNameOf() as a column's value, made with one string
// at most: a listing asks them of every folder.
Value linkedValue(const report::Row& r) {
    const int64_t nro = r[FDNro].toInt();
    if (nro == 0) return Value(QString());
    const Text type = r[FDTipo].text();
    const QStringView t = QStringView(type.padded()).trimmed();
    char digits[24];
    const auto made = std::to_chars(digits, digits + sizeof digits, nro);
    const qsizetype count = made.ptr - digits;
    QString out(t.size() + 1 + count, Qt::Uninitialized);
    QChar* d = std::copy(t.begin(), t.end(), out.data());
    *d++ = QLatin1Char(' ');
    for (qsizetype k = 0; k < count; ++k) *d++ = QLatin1Char(digits[k]);
    const int width = int(out.size());
    return Value(Text::adopt(width, std::move(out)));
}

// Whether a folder type is an import one, asked once for each run of
// rows of one type.
bool importType(const QString& type) {
    thread_local QString last;
    thread_local bool import = false;
    if (last.isNull() || type != last) {
        last = type;
        import = isImport(type);
    }
    return import;
}

Value linkedNameValue(const report::Row& r) {
    if (r[FDNro].toInt() == 0) return Value(QString());
    const Value& name = importType(r[FTipo].text().padded()) ? r[FAcreed] : r[FDeudor];
    if (name.isText()) {
        // A name as stored, with nothing to trim but the blanks that pad
        // it, is shown as it is: every output drops those blanks.
        const Text t = name.text();
        const QStringView kept = vuk::chopBlanks(t.padded());
        if (kept.trimmed().size() == kept.size()) return name;
    }
    return Value(name.str().trimmed());
}

}  // namespace

void folderReportColumns(Report& r, const QStringList& which, bool hidden) {
    const QString date = QStringLiteral("99/99/9999");
    const auto hide = [&r, hidden] {
        if (hidden) r.hidden();
    };
    r.column(QStringLiteral("Tipo"), 4, QString(), int(FTipo));
    hide();
    r.column(u("Número"), 9, QStringLiteral("999999999"), int(FNro));
    hide();
    r.column(u("Descripción"), 30, QString(), int(FDes));
    hide();
    for (const QString& w : which) {
        if (w == QLatin1String("estado")) {
            r.column(QStringLiteral("Estado"), 10, QString(),
                     [](const report::Row& x) { return Value(statusOf(x)); });
        } else if (w == QLatin1String("inicio")) {
            r.column(QStringLiteral("Inicio"), 10, date, int(FFch1));
        } else if (w == QLatin1String("embarque")) {
            r.column(QStringLiteral("Embarque"), 10, date, int(FFch2));
        } else if (w == QLatin1String("embarque-exp")) {
            // Shown for an export folder only.
            r.column(QStringLiteral("Embarque"), 10, date, [](const report::Row& x) {
                return isExport(x[FTipo].str()) ? x[FFch2] : Value(Date());
            });
        } else if (w == QLatin1String("cierre")) {
            r.column(QStringLiteral("Cierre"), 10, date, int(FFchCie));
        } else if (w == QLatin1String("documento")) {
            r.column(QStringLiteral("Documento"), 15, QString(), linkedValue);
            hide();
            r.column(QStringLiteral("Proveedor / Cliente"), 30, QString(), linkedNameValue);
        } else if (w == QLatin1String("deposito")) {
            r.column(u("Depósito"), 4, QString(), [](const report::Row& x) {
                return Value(isImport(x[FTipo].str()) ? QString::number(x[FDepo].toInt())
                                                      : QString());
            });
        }
        hide();
    }
    // The count stands under the last column, where its label has room.
    if (which.contains(QStringLiteral("contar"))) r.count();
}

std::optional<Num> pesosRate(data::Database& db, int currency, const Date& day) {
    if (currency <= 1) return Num(1);
    const Num rate = documents::rateOn(db, currency, day);
    if (rate.sign() <= 0) return std::nullopt;
    return rate;
}

namespace {

// Product, description, quantity, price and discount, in that order.
std::vector<DocLine> readLines(data::Statement& st) {
    std::vector<DocLine> out;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        documents::Line l{st.num(0, 0),       st.num(2, 4), st.num(3, 5),
                          Num::fromRaw(0, 2), st.num(4, 2), 0};
        out.push_back({l.prod, st.str(1), l.qty, l.price, documents::lineAmount(l)});
    }
    st.close();
    return out;
}

}  // namespace

std::vector<DocLine> salesLines(data::Database& db, const QString& tip, int nro) {
    auto& st = db.prepare(
        QStringLiteral("folderreports_sales_lines"),
        QStringLiteral("SELECT T1.[Cod_prod], coalesce(T2.[Des_prod], '') AS [Des_prod], "
                       "T1.[DocuCantid], T1.[Precio], T1.[DocuBoniLi] FROM [DOCULI] T1 WITH "
                       "(NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
                       "T1.[Cod_prod] WHERE (T1.[DocuTip] = ?) AND (T1.[DocuNro] = ?) ORDER BY "
                       "T1.[DocuTip], T1.[DocuNro], T1.[DocuNroLin] "));
    st.bind(0, Value(Text(7, tip))).bind(1, Value(nro));
    return readLines(st);
}

std::vector<DocLine> purchaseLines(data::Database& db, const QString& tip, int nro, int supplier) {
    auto& st = db.prepare(
        QStringLiteral("folderreports_purchase_lines"),
        QStringLiteral("SELECT T1.[Cod_prod], coalesce(T2.[Des_prod], '') AS [Des_prod], "
                       "T1.[CLinCant], T1.[CLinPrec], T1.[CLinBoni] FROM [CDOCLI] T1 WITH "
                       "(NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
                       "T1.[Cod_prod] WHERE (T1.[CDocuTip] = ?) AND (T1.[CDocuNro] = ?) AND "
                       "(T1.[Nro_acreed] = ?) ORDER BY T1.[CDocuTip], T1.[CDocuNro], "
                       "T1.[Nro_acreed], T1.[CLinNro] "));
    st.bind(0, Value(Text(7, tip))).bind(1, Value(nro)).bind(2, Value(supplier));
    return readLines(st);
}

namespace {

void byDay(std::vector<FolderDoc>& docs) {
    std::sort(docs.begin(), docs.end(), [](const FolderDoc& x, const FolderDoc& y) {
        return std::tie(x.day, x.tip, x.nro) < std::tie(y.day, y.tip, y.nro);
    });
}

FolderDoc salesDoc(data::Statement& st) {
    return {st.str(0),          st.integer(1), st.date(2),   st.str(3),
            int(st.integer(4)), st.num(5, 2),  st.num(6, 2), 0};
}

}  // namespace

std::vector<FolderDoc> folderSales(data::Database& d, const report::Row& f, const Date& upTo,
                                   bool affecting) {
    std::map<std::pair<QString, int64_t>, FolderDoc> docs;
    auto& st = d.prepare(
        QStringLiteral("folderreports_sales"),
        QStringLiteral("SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], "
                       "coalesce(T3.[Nom_deudor], '') AS [Nom_deudor], T1.[DocuMoneda], "
                       "T1.[DocuTotal], T1.[DocuPend] FROM [DOCCAR] T2 WITH (NOLOCK) JOIN [DOCUME] "
                       "T1 WITH (NOLOCK) ON T1.[DocuTip] = T2.[DocuTip] AND T1.[DocuNro] = "
                       "T2.[DocuNro] LEFT JOIN [DEUDOR] T3 WITH (NOLOCK) ON T3.[Nro_deudor] = "
                       "T1.[Nro_deudor] WHERE (T2.[CarpTipo] = ?) AND (T2.[CarpNro] = ?) AND "
                       "(T1.[DocuFchEmi] <= ?) "));
    st.bind(0, Value(Text(4, f[FTipo].str()))).bind(1, f[FNro]).bind(2, Value(upTo));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        docs[{st.str(0), st.integer(1)}] = salesDoc(st);
    st.close();
    if (affecting && f[FDNro].toInt() != 0 && isExport(f[FTipo].str())) {
        auto& af = d.prepare(
            QStringLiteral("folderreports_affecting"),
            QStringLiteral("SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], "
                           "coalesce(T3.[Nom_deudor], '') AS [Nom_deudor], T1.[DocuMoneda], "
                           "T1.[DocuTotal], T1.[DocuPend] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN "
                           "[DEUDOR] T3 WITH (NOLOCK) ON T3.[Nro_deudor] = T1.[Nro_deudor] WHERE "
                           "(T1.[DocuAfcTip] = ?) AND (T1.[DocuAfcNro] = ?) AND (T1.[DocuFchEmi] "
                           "<= ?) "));
        af.bind(0, Value(Text(7, f[FDTipo].str()))).bind(1, f[FDNro]).bind(2, Value(upTo));
        for (int r = af.fetchFirst(); r == data::kRow; r = af.fetchNext())
            docs[{af.str(0), af.integer(1)}] = salesDoc(af);
        af.close();
    }
    std::vector<FolderDoc> out;
    for (auto& [k, doc] : docs) out.push_back(doc);
    byDay(out);
    return out;
}

std::vector<FolderDoc> folderPurchases(data::Database& d, const report::Row& f) {
    auto& st = d.prepare(
        QStringLiteral("folderreports_purchases"),
        QStringLiteral("SELECT T1.[CDocuTip], T1.[CDocuNro], T1.[CDocuFchEm], "
                       "coalesce(T2.[Nom_acreed], '') AS [Nom_acreed], T1.[CDocuMoned], "
                       "T1.[CDocuTotal], T1.[Nro_acreed] FROM [CDOCUM] T1 WITH (NOLOCK) LEFT JOIN "
                       "[ACREED] T2 WITH (NOLOCK) ON T2.[Nro_acreed] = T1.[Nro_acreed] WHERE "
                       "(T1.[CarpTipo] = ?) AND (T1.[CarpNro] = ?) ORDER BY T1.[CarpTipo], "
                       "T1.[CarpNro] "));
    st.bind(0, Value(Text(4, f[FTipo].str()))).bind(1, f[FNro]);
    std::vector<FolderDoc> out;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        out.push_back({st.str(0), st.integer(1), st.date(2), st.str(3), int(st.integer(4)),
                       st.num(5, 2), Num::fromRaw(0, 2), int(st.integer(6))});
    st.close();
    byDay(out);
    return out;
}

void streamRows(Report& r, const QString& name, const QString& sql, Runs runs, Expand expand,
                QStringList names) {
    struct State {
        QString name, sql;
        Runs runs;
        size_t run = 0;
        Expand expand;
        data::Statement* st = nullptr;
        bool started = false, done = false;
        std::deque<report::Row> pending;
        std::vector<report::Row> shown;
    };
    auto s = std::make_shared<State>();
    s->name = name;
    s->sql = sql;
    s->runs = std::move(runs);
    s->expand = std::move(expand);
    const auto next = [s](report::Row& row) {
        while (s->pending.empty()) {
            if (s->done) return false;
            if (!s->st) s->st = &db().prepare(s->name, s->sql);
            int status;
            if (!s->started) {
                if (s->run >= s->runs.size()) {
                    s->done = true;
                    return false;
                }
                s->st->bindAll(s->runs[s->run]).setFetchSize(100).setReadsToEnd();
                status = s->st->fetchFirst();
                s->started = true;
            } else {
                status = s->st->fetchNext();
            }
            if (status == data::kNoMoreRows) {
                // On to the next type.
                s->st->close();
                s->started = false;
                ++s->run;
                continue;
            }
            if (status != data::kRow) {
                services().error(s->st->lastError());
                s->st->close();
                s->done = true;
                return false;
            }
            const int columns = s->st->columnCount();
            if (!s->expand) {
                // Shown as read: straight into the report's row.
                row.resize(size_t(columns));
                for (int c = 0; c < columns; ++c) row[size_t(c)] = s->st->value(c);
                return true;
            }
            report::Row read;
            read.resize(size_t(columns));
            for (int c = 0; c < columns; ++c) read[size_t(c)] = s->st->value(c);
            s->shown.clear();
            s->expand(read, s->shown);
            for (report::Row& x : s->shown) s->pending.push_back(std::move(x));
        }
        row = std::move(s->pending.front());
        s->pending.pop_front();
        return true;
    };
    const auto rewind = [s] {
        if (s->st) s->st->close();
        s->started = s->done = false;
        s->run = 0;
        s->pending.clear();
    };
    r.rows(next, rewind, std::move(names));
}

void eachRow(const QString& name, const QString& sql, const Runs& runs,
             const std::function<void(const report::Row&)>& fn) {
    auto& st = db().prepare(name, sql);
    report::Row read;
    for (const std::vector<Value>& params : runs) {
        st.bindAll(params).setFetchSize(100).setReadsToEnd();
        int r = st.fetchFirst();
        for (; r == data::kRow; r = st.fetchNext()) {
            read.resize(size_t(st.columnCount()));
            for (int c = 0; c < st.columnCount(); ++c) read[size_t(c)] = st.value(c);
            fn(read);
        }
        if (r != data::kNoMoreRows) services().error(st.lastError());
        st.close();
    }
}

bool outputOf(const Args& a, TailForm form, Output* out) {
    *out = outputFromArgs(a, form);
    if (out->isNone()) {
        if (!out->message.isEmpty()) services().error(out->message);
        return false;
    }
    return true;
}

}  // namespace vuk::folderreports

// The agency's reports, each to the destination wmedio gives: a type's
// folders by status (pgvifurc "VOL"), one folder (wcgesreport), a type's
// suppliers with their active folders (wgeslstprv) and a type's payments
// still to invoice by currency (wgesahpre).

#include <map>

#include "agency/parts.h"
#include "data/database.h"
#include "folders/families.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "values/mask.h"

namespace vuk::agency {

using data::Statement;

namespace {

QString typeTitle(const QString& tipo) {
    for (const auto& [code, text] : gestoriaTypes())
        if (code == tipo.trimmed()) return code + QLatin1Char(' ') + text;
    return tipo.trimmed();
}

bool typeGiven(const QString& tipo) {
    if (isGestoriaType(tipo)) return true;
    services().error(u(kNoType));
    return false;
}

QString nameOf(const char* program, int code) {
    Value c(code), name(Text(30));
    call(QString::fromLatin1(program), {c, name});
    return name.str().trimmed();
}

const QString kMoney = QStringLiteral("-999,999,999,999.99");

// ---- "VOL": the type's folders by status

Report volumeReport(const QString& tipo) {
    Report r(u("Carpetas por Estado"));
    r.param(QStringLiteral("Tipo"), typeTitle(tipo));
    std::map<int, int> counts;
    Statement& st = db().prepare(QStringLiteral("agency_volume"),
                                 QStringLiteral("SELECT [CarpStat], count(*) FROM [FOLDER] WITH "
                                                "(NOLOCK) WHERE ([CarpTipo] = ?) GROUP BY "
                                                "[CarpStat] "));
    st.bindAll({type4(tipo)});
    for (int res = st.fetchFirst(); res == data::kRow; res = st.fetchNext())
        counts[int(st.integer(0))] = int(st.integer(1));
    st.close();
    std::vector<report::Row> rows;
    // In the order of the Estado list, then any status it lacks.
    for (const auto& [code, text] : folders::estadoList()) {
        const auto it = counts.find(code.toInt());
        if (it == counts.end()) continue;
        rows.push_back({Value(it->first), Value(Text(20, text)), Value(it->second)});
        counts.erase(it);
    }
    for (const auto& [stat, n] : counts) rows.push_back({Value(stat), Value(Text(20)), Value(n)});
    r.rows(std::move(rows), {"Estado", "Texto", "Cantidad"})
        .column(QStringLiteral("Estado"), 6, QStringLiteral("-9"), 0)
        .column(u("Descripción"), 20, QString(), 1)
        .column(QStringLiteral("Cantidad"), 10, QStringLiteral("999999999"), 2)
        .sum();
    return r;
}

// ---- wcgesreport (type, number)

report::Row line(const char* section, const Date& day, const QString& tip, int nro,
                 const QString& detail, const Num& amount) {
    return {Value(u(section)),       Value(day),   Value(Text(7, tip)), Value(nro),
            Value(Text(40, detail)), Value(amount)};
}

Report folderReport(const Folder& f) {
    Report r(u("Carpeta de Gestoría ") + f.tipo.trimmed() + QLatin1Char(' ') +
             QString::number(f.nro));
    r.param(QStringLiteral("Tipo"), typeTitle(f.tipo))
        .param(u("Descripción"), f.des)
        .param(QStringLiteral("Cliente"),
               QStringLiteral("%1 %2").arg(f.cli).arg(nameOf("pgetclin", f.cli)))
        .param(QStringLiteral("Proveedor"),
               QStringLiteral("%1 %2").arg(f.acr).arg(nameOf("pgetacrnom", f.acr)))
        .param(QStringLiteral("Corredor"),
               QStringLiteral("%1 %2").arg(f.cor).arg(nameOf("pgetcorn", f.cor)))
        .param(u("Nro.Gestión"), f.nro1)
        .param(QStringLiteral("Referencia"), f.nro4)
        .param(QStringLiteral("Apertura"), formatDate(f.ini))
        .param(QStringLiteral("Estado"),
               QStringLiteral("%1 %2").arg(f.stat).arg(folders::estadoText(f.stat)));
    if (!f.fch1.isEmpty()) r.param(QStringLiteral("Cancelada"), formatDate(f.fch1));
    std::vector<report::Row> rows;
    Statement& pays = db().prepare(
        QStringLiteral("wcgesreport_payments"),
        QStringLiteral("SELECT [GPagFch], [GPagLin], [GPagMone], [GPagImpo], [GPagRecNro], "
                       "[GPagStat], [DocuTip], [DocuNro], [GPagCom] FROM [GESPAG] WITH (NOLOCK) "
                       "WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ORDER BY [CarpTipo], "
                       "[CarpNro], [GPagLin] "));
    pays.bindAll({type4(f.tipo), Value(f.nro)});
    for (int res = pays.fetchFirst(); res == data::kRow; res = pays.fetchNext()) {
        QString detail = u("Moneda %1 Recibo %2").arg(pays.integer(2)).arg(pays.integer(4));
        if (pays.integer(5) != 0)
            detail += u(" Anulado");
        else if (pays.integer(7) != 0)
            detail += u(" Fact. %1 %2").arg(pays.str(6)).arg(pays.integer(7));
        rows.push_back(
            line("Pagos", pays.date(0), QString(), int(pays.integer(1)), detail, pays.num(3, 2)));
    }
    pays.close();
    Statement& docs = db().prepare(
        QStringLiteral("wcgesreport_documents"),
        QStringLiteral("SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], T1.[DocuTotal], "
                       "T1.[DocuPend] FROM [DOCUME] T1 WITH (NOLOCK) JOIN [DOCCAR] T2 WITH "
                       "(NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = T1.[DocuNro] "
                       "WHERE (T2.[CarpTipo] = ?) AND (T2.[CarpNro] = ?) ORDER BY T1.[DocuTip], "
                       "T1.[DocuNro] "));
    docs.bindAll({type4(f.tipo), Value(f.nro)});
    for (int res = docs.fetchFirst(); res == data::kRow; res = docs.fetchNext())
        rows.push_back(line("Documentos", docs.date(2), docs.str(0), int(docs.integer(1)),
                            u("Pendiente %1").arg(docs.num(4, 2).toString()), docs.num(3, 2)));
    docs.close();
    Statement& obs = db().prepare(
        QStringLiteral("wcgesreport_observations"),
        QStringLiteral("SELECT [GObsTxt] FROM [GESOBS] WITH (NOLOCK) WHERE ([CarpTipo] = ?) AND "
                       "([CarpNro] = ?) "));
    obs.bindAll({type4(f.tipo), Value(f.nro)});
    if (obs.fetchFirst() == data::kRow)
        for (const QString& text : obs.str(0).split(QLatin1Char('\n')))
            if (!text.trimmed().isEmpty())
                rows.push_back(
                    line("Observaciones", Date(), QString(), 0, text, Num::fromRaw(0, 2)));
    obs.close();
    r.rows(std::move(rows), {"Seccion", "Fecha", "Tipo", "Numero", "Detalle", "Importe"})
        .column(u("Sección"), 14, QString(), 0)
        .hidden()
        .column(QStringLiteral("Fecha"), 10, QStringLiteral("99/99/9999"), 1)
        .column(QStringLiteral("Tipo"), 7, QString(), 2)
        .column(u("Número"), 9, QStringLiteral("999999999"), 3)
        .column(QStringLiteral("Detalle"), 40, QString(), 4)
        .column(QStringLiteral("Importe"), 16, kMoney, 5)
        .group({0}, [](const report::Row& v) { return v[0].str(); }, {})
        .noGrandTotal();
    return r;
}

// ---- wgeslstprv (type)

Report suppliersReport(const QString& tipo) {
    Report r(u("Proveedores de Gestoría"));
    r.param(QStringLiteral("Tipo"), typeTitle(tipo));
    std::map<int, int> counts;
    Statement& st = db().prepare(QStringLiteral("wgeslstprv_read"),
                                 QStringLiteral("SELECT [CarpAcr], count(*) FROM [FOLDER] WITH "
                                                "(NOLOCK) WHERE ([CarpTipo] = ?) AND ([CarpStat] "
                                                "= 1) GROUP BY [CarpAcr] "));
    st.bindAll({type4(tipo)});
    for (int res = st.fetchFirst(); res == data::kRow; res = st.fetchNext())
        counts[int(st.integer(0))] = int(st.integer(1));
    st.close();
    std::vector<report::Row> rows;
    for (const auto& [acr, n] : counts)
        rows.push_back({Value(acr), Value(Text(30, nameOf("pgetacrnom", acr))), Value(n)});
    r.rows(std::move(rows), {"Proveedor", "Nombre", "Carpetas"})
        .column(QStringLiteral("Proveedor"), 9, QStringLiteral("999999"), 0)
        .column(QStringLiteral("Nombre"), 30, QString(), 1)
        .column(QStringLiteral("Carpetas Activas"), 16, QStringLiteral("999999999"), 2)
        .sum();
    return r;
}

// ---- wgesahpre (type): sums made here, exactly, not by the engine.

Report pendingReport(const QString& tipo) {
    Report r(u("Pagos Pendientes de Facturar"));
    r.param(QStringLiteral("Tipo"), typeTitle(tipo));
    struct Key {
        int nro, mone;
        auto operator<=>(const Key&) const = default;
    };
    std::map<Key, std::pair<int, Num>> sums;
    Statement& st = db().prepare(
        QStringLiteral("wgesahpre_read"),
        QStringLiteral("SELECT T1.[CarpNro], T1.[CarpCli], T2.[GPagMone], T2.[GPagImpo] FROM "
                       "[FOLDER] T1 WITH (NOLOCK) JOIN [GESPAG] T2 WITH (NOLOCK) ON T2.[CarpTipo] "
                       "= T1.[CarpTipo] AND T2.[CarpNro] = T1.[CarpNro] WHERE (T1.[CarpTipo] = ?) "
                       "AND (T1.[CarpStat] = 1) AND (T2.[GPagStat] = 0) AND (T2.[DocuNro] = 0) "
                       "ORDER BY T1.[CarpTipo], T1.[CarpNro] "));
    st.bindAll({type4(tipo)});
    for (int res = st.fetchFirst(); res == data::kRow; res = st.fetchNext()) {
        auto& [cli, amount] = sums[Key{int(st.integer(0)), int(st.integer(2))}];
        cli = int(st.integer(1));
        amount += st.num(3, 2);
    }
    st.close();
    std::vector<report::Row> rows;
    for (const auto& [key, value] : sums)
        rows.push_back({Value(key.mone), Value(key.nro), Value(value.first),
                        Value(Text(30, nameOf("pgetclin", value.first))),
                        Value(value.second.rounded(2))});
    r.rows(std::move(rows), {"Moneda", "Carpeta", "Cliente", "Nombre", "Importe"})
        .column(QStringLiteral("Moneda"), 6, QStringLiteral("99"), 0)
        .hidden()
        .column(QStringLiteral("Carpeta"), 9, QStringLiteral("999999999"), 1)
        .column(QStringLiteral("Cliente"), 7, QStringLiteral("999999"), 2)
        .column(QStringLiteral("Nombre"), 30, QString(), 3)
        .column(QStringLiteral("Importe"), 16, kMoney, 4)
        .sum()
        .group(
            {0}, [](const report::Row& v) { return QStringLiteral("Moneda %1").arg(v[0].str()); },
            [](const report::Row& v) { return QStringLiteral("Total Moneda %1").arg(v[0].str()); })
        .noGrandTotal();
    return r;
}

void typeReport(Args& a, const char* title, Report (*make)(const QString&)) {
    if (!Context::instance().hasDb() || a.empty()) return;
    const QString tipo = a[0].text().padded();
    if (!typeGiven(tipo)) return;
    static std::map<QString, OutputChoice> kept;
    issueReport(u(title), true, kept[QString::fromLatin1(title)], [&] { return make(tipo); });
}

}  // namespace

void volumeProgram(const QString& tipo) {
    if (!Context::instance().hasDb() || !typeGiven(tipo)) return;
    static OutputChoice kept;
    issueReport(u("Carpetas por Estado"), true, kept, [&] { return volumeReport(tipo); });
}

void registerReports() {
    Registry& r = Registry::instance();
    r.add(
        QStringLiteral("wcgesreport"),
        [](Args& a) {
            if (!Context::instance().hasDb() || a.size() < 2) return;
            Folder f;
            const int res = readFolder(db(), a[0].text().padded(), int(a[1].toInt()), false, &f);
            if (res != data::kRow) {
                services().error(res == data::kNoMoreRows ? u(kFolderGone) : db().lastError());
                return;
            }
            static OutputChoice kept;
            issueReport(u("Carpeta de Gestoría"), true, kept, [&] { return folderReport(f); });
        },
        QStringLiteral("WCGesReport"));
    r.add(
        QStringLiteral("wgeslstprv"),
        [](Args& a) { typeReport(a, "Proveedores de Gestoría", suppliersReport); },
        QStringLiteral("WGesLstPrv"));
    r.add(
        QStringLiteral("wgesahpre"),
        [](Args& a) { typeReport(a, "Pagos Pendientes de Facturar", pendingReport); },
        QStringLiteral("WGesAhPre"));
}

}  // namespace vuk::agency

// The countries, departments and localities reports. Each list's Imprimir
// starts its report program, which asks where it goes (screen, printer, a
// file or Excel) and keeps the export file's name and format for the next
// export of the same report.

#include <map>

#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "reference/parts.h"

namespace vuk::reference {

namespace {

QString issuedBy() {
    const Session& s = session();
    if (s.userName.trimmed().isEmpty()) return {};
    return QStringLiteral("Emitido por %1 en %2")
        .arg(s.userName.trimmed(), s.workstation.trimmed());
}

// A code, a name and an MTSS number: what the three tables share.
Report codeList(const QString& title, const QString& name, const QString& sql,
                const QString& codeCol, const QString& nameCol, const QString& mtssCol,
                const QString& mtssMask, const QString& total) {
    Report r(title);
    r.footer(issuedBy())
        .query(name, sql)
        .column(QString::fromUtf8("Código"), 6, QStringLiteral("999"), codeCol)
        .column(QStringLiteral("Nombre"), 30, QString(), nameCol)
        .count()
        .align(report::Align::Left)
        .column(QStringLiteral("MTSS"), 6, mtssMask, mtssCol)
        .grandTotal(total)
        .carry(false);
    return r;
}

Report countries() {
    Report r = codeList(
        QString::fromUtf8("Listado de Países"), QStringLiteral("wrpaises.rows"),
        QStringLiteral("SELECT Cod_pais, Des_pais, PaiMTSS, PaisSufijo FROM PAISES WITH (NOLOCK)"
                       " ORDER BY Cod_pais"),
        QStringLiteral("Cod_pais"), QStringLiteral("Des_pais"), QStringLiteral("PaiMTSS"),
        QStringLiteral("99999"), QString::fromUtf8("Total de países"));
    r.column(QStringLiteral("Sufijo"), 6, QString(), "PaisSufijo").align(report::Align::Center);
    return r;
}

// The departments of the list: codes up to 30, as the departments screen
// lists them.
Report departments() {
    return codeList(QStringLiteral("Listado de Departamentos"), QStringLiteral("wrdepart.rows"),
                    QStringLiteral("SELECT Cod_dep, Des_dep, DepMTSS FROM DEPART WITH (NOLOCK)"
                                   " WHERE Cod_dep <= 30 ORDER BY Cod_dep"),
                    QStringLiteral("Cod_dep"), QStringLiteral("Des_dep"), QStringLiteral("DepMTSS"),
                    QStringLiteral("9999"), QStringLiteral("Total de departamentos"));
}

Report localities() {
    return codeList(QStringLiteral("Listado de Localidades"), QStringLiteral("wrlocali.rows"),
                    QStringLiteral("SELECT Cod_loc, Des_loc, LocMTSS FROM LOCALI WITH (NOLOCK)"
                                   " ORDER BY Cod_loc"),
                    QStringLiteral("Cod_loc"), QStringLiteral("Des_loc"), QStringLiteral("LocMTSS"),
                    QStringLiteral("9999"), QStringLiteral("Total de localidades"));
}

// wrpaises and wrlocali take a dummy number, wrdepart the text "D": none of
// them narrows what is listed.
void wrpaises(Args&) {
    issueReport(QStringLiteral("Paises"), true, keptChoice("wrpaises"), &countries);
}

void wrdepart(Args&) {
    issueReport(QStringLiteral("Departamentos"), true, keptChoice("wrdepart"), &departments);
}

void wrlocali(Args&) {
    issueReport(QStringLiteral("Localidades"), true, keptChoice("wrlocali"), &localities);
}

}  // namespace

void registerGeographyReports() {
    auto& reg = Registry::instance();
    reg.add(QStringLiteral("wrpaises"), &wrpaises, QStringLiteral("WRPaises"));
    reg.add(QStringLiteral("wrdepart"), &wrdepart, QStringLiteral("WRDepart"));
    reg.add(QStringLiteral("wrlocali"), &wrlocali, QStringLiteral("WRLocali"));
}

}  // namespace vuk::reference

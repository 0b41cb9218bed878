// The customer file and the member reports, on the report engine.

#include "customers/parts.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/output.h"
#include "framework/output/report.h"

namespace vuk::customers {

namespace {

const char* kFileSql =
    "SELECT [DEUDOR].[Nro_deudor], [DEUDOR].[Nom_deudor], [DEUDOR].[Ruc_deudor], "
    "[DEUDOR].[Dir_deudor], [DEUDOR].[Tel_fax_de], [DEUDOR].[DeudMail], [DEUDOR].[CateTip], "
    "[POLITI].[PoliDes], [PERFIL].[PlazDesc], [KMPAG].[MPagClase], [DEUDOR].[DeudWindow], "
    "[HABILI].[HabiDes] "
    "FROM [DEUDOR] WITH (NOLOCK) "
    "LEFT OUTER JOIN [POLITI] WITH (NOLOCK) ON [POLITI].[PoliCod] = [DEUDOR].[PoliCod] "
    "LEFT OUTER JOIN [PERFIL] WITH (NOLOCK) ON [PERFIL].[PlazCod] = [DEUDOR].[PlazCod] "
    "LEFT OUTER JOIN [KMPAG] WITH (NOLOCK) ON [KMPAG].[MPagCod] = [PERFIL].[MPagCod] "
    "LEFT OUTER JOIN [HABILI] WITH (NOLOCK) ON [HABILI].[HabiCod] = [DEUDOR].[HabiCod] "
    "WHERE ([DEUDOR].[Nro_deudor] BETWEEN ? AND ?) ORDER BY [DEUDOR].[Nro_deudor] ";

QString className(const Value& code) {
    for (const auto& [c, text] : paymentClasses())
        if (c.trimmed() == code.str()) return text;
    return code.str();
}

void fileColumns(Report& r) {
    r.column("Código", 7, "999,999", "Nro_deudor")
        .column("Nombre", 30, "", "Nom_deudor")
        .column("C.I. / R.U.T.", 20, "", "Ruc_deudor")
        .column("Dirección", 40, "", "Dir_deudor")
        .column("Teléfono", 30, "", "Tel_fax_de")
        .column("Correo", 30, "", "DeudMail")
        .column("Política", 25, "", "PoliDes")
        .column("Perfil", 20, "", "PlazDesc")
        .column("Clase", 11, "", [](const report::Row& row) { return Value(className(row[9])); })
        .column("Disponible", 13, "999999999.99", "DeudWindow")
        .column("Calificación", 20, "", "HabiDes");
}

// rficli: first customer, last customer, destination.
void customerFileReport(Args& a) {
    if (a.size() < 3) return;
    Report r("Ficha de Cliente");
    r.param("Clientes", QStringLiteral("%1 a %2").arg(a[0].toInt()).arg(a[1].toInt()))
        .query("rficli.rows", QString::fromUtf8(kFileSql),
               {Value(Num(a[0].toInt())), Value(Num(a[1].toInt()))});
    fileColumns(r);
    r.noGrandTotal();
    r.run(outputFromArgs(a, TailForm::Dest));
}

// rficsoc: member, six section flags and a seventh, destination. The flags
// choose the sections: data, address, payment terms, balance, qualification,
// e-mail; the seventh ("N") leaves out the sub-clients.
void memberFileReport(Args& a) {
    if (a.size() < 9) return;
    const int64_t member = a[0].toInt();
    Report r("Ficha de Socio");
    r.param("Socio", QString::number(member))
        .query("rficsoc.rows", QString::fromUtf8(kFileSql),
               {Value(Num(member)), Value(Num(member))});
    const char* names[] = {"Dir_deudor", "PlazDesc", "DeudWindow", "HabiDes", "DeudMail"};
    r.column("Código", 7, "999,999", "Nro_deudor")
        .column("Nombre", 30, "", "Nom_deudor")
        .column("C.I.", 20, "", "Ruc_deudor");
    const char* headings[] = {"Dirección", "Perfil", "Disponible", "Calificación", "Correo"};
    const int widths[] = {40, 20, 13, 20, 30};
    for (int i = 0; i < 5; ++i)
        if (a[size_t(i) + 2].str() == QLatin1String("S"))
            r.column(headings[i], widths[i], i == 2 ? "999999999.99" : "", names[i]);
    r.noGrandTotal();
    r.run(outputFromArgs(a, TailForm::Dest));
}

// rsocauto: customer, option code, destination: the sub-clients of the
// account with their status.
void subclientReport(Args& a) {
    if (a.size() < 3) return;
    const int64_t customer = a[0].toInt();
    Report r("SubClientes del Socio");
    r.param("Cliente", QString::number(customer))
        .query("rsocauto.rows",
               "SELECT [SCliNro], [SCliNom], [SCliCed], [SCliChDNro], [SCliStatus] "
               "FROM [SUBCLI] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) ORDER BY [SCliNro] ",
               {Value(Num(customer))})
        .column("Nro.", 5, "9999", "SCliNro")
        .column("Nombre", 30, "", "SCliNom")
        .column("Cédula", 8, "9999999", "SCliCed")
        .column("CD", 2, "9", "SCliChDNro")
        .column("Situación", 28, "",
                [](const report::Row& row) {
                    for (const auto& [v, text] : subclientStatuses())
                        if (v == row[4].str()) return Value(text);
                    return row[4];
                })
        .count();
    r.grandTotal("Total SubClientes");
    r.run(outputFromArgs(a, TailForm::Dest));
}

// wrepsoc: member. The member reports: the destination, then the member's
// file with every section.
void memberReports(Args& a) {
    if (a.empty()) return;
    Value dest(Text(3));
    call("wmedio", {"Reportes de Socios", "N", dest});
    if (dest.str().isEmpty()) {
        services().error(QString::fromUtf8(kChooseOutput));
        return;
    }
    call("rficsoc", {a[0], "S", "S", "S", "S", "S", "S", "N", dest});
}

}  // namespace

void registerReports() {
    Registry& r = Registry::instance();
    r.add("rficli", customerFileReport, "RFiCli");
    r.add("rficsoc", memberFileReport, "RFicSoc");
    r.add("rsocauto", subclientReport, "RSocAuto");
    r.add("wrepsoc", memberReports, "WRepSoc");
}

}  // namespace vuk::customers

// The agency's registration and its fixed list of gestoria types.

#include "agency/agency.h"

#include "agency/parts.h"

namespace vuk {

namespace agency {

const std::vector<std::pair<QString, QString>>& gestoriaTypes() {
    static const std::vector<std::pair<QString, QString>> types = [] {
        const char* const pairs[][2] = {
            {"GESA", "Seguro de Automotores"},
            {"GESD", "Deducibles"},
            {"GESB", "Seguros de Vida BSE"},
            {"GESV", "Seguros de Vida"},
            {"GESC", "Seguro Cauciones"},
            {"GESS", "Seguros Vivienda SURCO"},
            {"GEST", "Seguro Accidentes de Trabajo"},
            {"GESR", "Seguro Riesgos Diversos"},
            {"GEPR", "Patente Rodados"},
            {"GECI", "Contribución Inmobiliaria"},
            {"GEIP", "Impuesto Primaria"},
            {"GETD", "Tributos Domiciliarios"},
            {"GEIC", "Intendencias Convenios"},
            {"GEPS", "Previsión Social"},
            {"GEBH", "Banco Hipotecario"},
            {"GENE", "Necrópolis"},
            {"GEEM", "Emergencia UCM"},
            {"GEET", "Emergencia SUAT"},
            {"GEEE", "Emergencia SEMM"},
            {"GEER", "Emergencia UCAR"},
            {"GEEU", "Emergencia UNO"},
            {"GEEA", "Emergencia AMEC"},
            {"GEVI", "Servicio de Compañia Vigilia"},
            {"GEVA", "Alcance Servicio de Compañia"},
            {"GEVS", "Servicio de Compañia SECOM"},
            {"GEVV", "Vida Servicio de Acompañante"},
            {"GEMA", "Auxilio Mécanico AuxiCar"},
        };
        std::vector<std::pair<QString, QString>> out;
        for (const auto& p : pairs)
            out.emplace_back(QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
        return out;
    }();
    return types;
}

bool isGestoriaType(const QString& code) {
    const QString c = code.trimmed();
    for (const auto& t : gestoriaTypes())
        if (t.first == c) return true;
    return false;
}

}  // namespace agency

void register_agency() {
    agency::registerTables();
    agency::registerNames();
    agency::registerConsole();
    agency::registerLists();
    agency::registerFolder();
    agency::registerWriters();
    agency::registerPayments();
    agency::registerViews();
    agency::registerReports();
    agency::registerBrokerFolders();
}

}  // namespace vuk

// The customer master and the tables the customer screens read and write.

#include "customers/parts.h"
#include "data/database.h"
#include "data/schema.h"

namespace vuk::customers {

using namespace data;

const std::vector<std::pair<QString, QString>>& paymentClasses() {
    static const std::vector<std::pair<QString, QString>> list{
        {"P", "Pautado"}, {"N", "Negociable"}, {"R", "A Retención"}, {"X", "Prepago"},
        {"A", "Abierto"}, {"C", "Contado"},    {" ", "No Aplica"},
    };
    return list;
}

const std::vector<std::pair<QString, QString>>& subclientStatuses() {
    static const std::vector<std::pair<QString, QString>> list{
        {"-1", "Inactiva"}, {"-2", "Inactiva con Servico Médico"},
        {"1", "Activa"},    {"2", "Activa con Servicio Médico"},
        {"-3", "Pagante"},
    };
    return list;
}

const std::vector<std::pair<QString, QString>>& accountStatuses() {
    static const std::vector<std::pair<QString, QString>> list{
        {" ", "Activa"},
        {"B", "Baja"},
        {"S", "Crédito suspendido"},
        {"E", "Eliminado"},
        {"X", "Extravío de carné"},
        {"F", "Fallecido"},
        {"L", "Licencia"},
        {"D", "Separado"},
        {"U", "Supendido por la unidad"},
        {"R", "Autorizado por la unidad"},
        {"T", "Saldo Excedido"},
        {"I", "Cuota Impaga"},
    };
    return list;
}

void registerTables() {
    Catalogue& cat = Catalogue::instance();

    // One row per customer account, members included. DeudMail is the
    // address the mailing of documents uses. The broker, collector,
    // department, locality, zone, branch of activity and area (0 or blank:
    // none) and the account status (blank: active) are what the credit,
    // collection and customer reports select by. DeudFchAlt is the day the
    // record screen created the row (the empty date for older rows).
    cat.add(table(
        "DEUDOR",
        {integer("Nro_deudor", 6),
         text("Nom_deudor", 30, true),
         text("Ruc_deudor", 20),
         text("Dir_deudor", 40),
         text("Tel_fax_de", 30),
         smallint("CateTip", 1),
         smallint("PoliCod", 3),
         smallint("PlazCod", 3),
         text("DeudAbre", 1),
         text("DeudCredxG", 1),
         numeric("DeudWindow", 11, 2),
         smallint("DeudKey", 4),
         smallint("HabiCod", 3),
         text("DeudMail", 60),
         smallint("DeudCorr", 3),
         smallint("DeudCobr", 3),
         smallint("Cod_dep", 3),
         smallint("Cod_loc", 3),
         text("ZonaCod", 4),
         smallint("Cod_ramo", 3),
         smallint("DeudArea", 4),
         text("DeudSusp", 1),
         date("DeudFchAlt")},
        {"Nro_deudor"},
        // The customer search orders by name; the clinical records
        // look a person up by cédula; a collector's and a branch of
        // activity's customers are read, and their deletes checked, by code; the collection
        // sheet goes collector by collector.
        {Index{"DEUDOR_NOM", {"Nom_deudor", "Nro_deudor"}}, Index{"DEUDOR_RUC", {"Ruc_deudor"}},
         Index{"DEUDOR_COBR", {"DeudCobr", "Nro_deudor"}},
         Index{"DEUDOR_RAMO", {"Cod_ramo", "Nro_deudor"}},
         // A broker's customers in name order; the customers created in a period.
         Index{"DEUDOR_CORR", {"DeudCorr", "Nom_deudor"}},
         Index{"DEUDOR_ALT", {"DeudFchAlt", "Nro_deudor"}}}));
    cat.add(table("POLITI", {smallint("PoliCod", 3), text("PoliDes", 40)}, {"PoliCod"}));
    cat.add(table(
        "PERFIL",
        {smallint("PlazCod", 3), text("PlazDesc", 30), smallint("MPagCod", 4), text("PlazTip", 1)},
        {"PlazCod"}));
    cat.add(table("KMPAG", {smallint("MPagCod", 4), text("MPagClase", 1), text("MPagDesc", 30)},
                  {"MPagCod"}));
    cat.add(table("SUBCLI",
                  {integer("Nro_deudor", 6), smallint("SCliNro", 4), text("SCliNom", 30),
                   integer("SCliCed", 7), smallint("SCliChDNro", 1), smallint("SCliStatus", 2),
                   text("SCliSConta", 1)},
                  {"Nro_deudor", "SCliNro"}, {Index{"SUBCLI_CED", {"SCliCed"}}}));
    // Customer qualifications, read by the collections console.
    cat.add(table("HABILI", {smallint("HabiCod", 3), text("HabiDes", 40)}, {"HabiCod"}));

    // The account key of each user, kept with the user administration:
    // pallow lets a user change an account whose DeudKey is at most his key.
    cat.add(table("USUKEY", {smallint("UsuaCod", 3), smallint("UsuaKey", 4)}, {"UsuaCod"}));
    // Comments on a customer, numbered within the customer; the comments
    // report reads a period's.
    cat.add(table("DEUCOM",
                  {integer("Nro_deudor", 6), integer("DComNro", 6), date("DComFch"),
                   text("DComTxt", 200), text("UsuaNom", 10)},
                  {"Nro_deudor", "DComNro"}, {Index{"DEUCOM_FCH", {"DComFch", "Nro_deudor"}}}));
    // The collection contact of a customer, by contact kind (1 collection).
    cat.add(table(
        "DEUCOB",
        {integer("Nro_deudor", 6), smallint("DCobTip", 2), text("DCobNom", 40), text("DCobTel", 30),
         text("DCobMail", 60), text("DCobHor", 30), text("DCobObs", 100)},
        {"Nro_deudor", "DCobTip"}));
    // Visits made to a customer; the visits report reads those of a period.
    cat.add(table("DEUVIS",
                  {integer("Nro_deudor", 6), integer("DVisNro", 6), date("DVisFch"),
                   text("DVisVend", 30), text("DVisObs", 100)},
                  {"Nro_deudor", "DVisNro"}, {Index{"DEUVIS_FCH", {"DVisFch", "Nro_deudor"}}}));
    // Withholdings applied to a customer's collections, by tax.
    cat.add(table("DEURET",
                  {integer("Nro_deudor", 6), smallint("DRetCod", 3), text("DRetDes", 30),
                   numeric("DRetPor", 5, 2)},
                  {"Nro_deudor", "DRetCod"}));
    // The member's file card, keyed by the first 14 characters of the cédula.
    cat.add(table("SOCFIC",
                  {text("SFicCod", 14), integer("Nro_deudor", 6), date("SFicNac"), date("SFicIng"),
                   text("SFicPro", 30), text("SFicEst", 15), text("SFicObs", 100)},
                  {"SFicCod"}, {Index{"SOCFIC_DEU", {"Nro_deudor"}}}));
}

}  // namespace vuk::customers

// The record screens over the customer tables: the customer and its
// sub-clients, comments, collection contact, visits, withholdings and the
// member's file card, and the display-only viewers.

#include "customers/parts.h"
#include "framework/frames/record.h"

namespace vuk::customers {

using namespace ui;

namespace {

bool codeOrMissing(RecordScreen& s, const char* code, const char* display, const char* entity) {
    if (s[QString::fromLatin1(code)].toInt() == 0) {
        s[QString::fromLatin1(display)] = Value(Text(40));
        return true;
    }
    return s.lookup(QString::fromLatin1(display)) || s.missing(QString::fromUtf8(entity));
}

const std::vector<std::pair<QString, QString>> kYesNo{{"S", "Si"}, {"N", "No"}};

// The customer master's fields; DeudWindow is shown only: it changes
// through pupdwind alone.
void customerFields(RecordDef& d, const QString& caption) {
    d.section(d.number * 10 + 1, "DEUDOR")
        .title(" Clientes ")
        .heading(caption)
        .stampsCreation("DeudFchAlt")
        .lookup("POLITI", "PoliCod", "PoliCod", "PoliDes", "PoliDes")
        .lookup("PERFIL", "PlazCod", "PlazCod", "PlazDesc", "PlazDesc")
        .lookup("HABILI", "HabiCod", "HabiCod", "HabiDes", "HabiDes")
        .lookup("COBRAD", "CodCobrad", "DeudCobr", "NomCobrad", "NomCobrad")
        .lookup("DEPART", "Cod_dep", "Cod_dep", "Des_dep", "Des_dep")
        .lookup("LOCALI", "Cod_loc", "Cod_loc", "Des_loc", "Des_loc")
        .lookup("ZONAS", "ZonaCod", "ZonaCod", "ZonaDesc", "ZonaDesc")
        .lookup("RAMOS", "Cod_ramo", "Cod_ramo", "Des_ramo", "Des_ramo")
        .keyRule([](RecordScreen& s) {
            if (s["Nro_deudor"].toInt() > 0) return true;
            s.error(QStringLiteral("El Número de Cliente no puede ser Nulo"));
            return false;
        });
    d.key("Nro_deudor", num(), Mask("999,999"), QStringLiteral("Número de Cliente"))
        .picker("wseldeud")
        .handCurrent();
    d.header();
    d.field("Nom_deudor", txt(30), chars(30), QStringLiteral("Nombre")).upper();
    d.field("Ruc_deudor", txt(20), chars(20), QStringLiteral("C.I. / R.U.T."));
    d.field("Dir_deudor", txt(40), chars(40), QStringLiteral("Dirección"));
    d.field("Tel_fax_de", txt(30), chars(30), QStringLiteral("Teléfono / Fax"));
    d.field("DeudMail", txt(60), chars(60), QStringLiteral("Correo electrónico"));
    d.field("CateTip", num(), Mask("9"), QStringLiteral("Categoría"))
        .choices({{"1", "Empresa"}, {"2", "Persona con Cédula"}, {"0", "Sin Categoría"}});
    // A code looked up in its table, its description read out beside it.
    const auto coded = [&d](const char* var, const char* picker, const char* label,
                            const char* display, int width, const char* entity) {
        d.field(QString::fromLatin1(var), num(), Mask("999"), QString::fromUtf8(label))
            .picker(QString::fromLatin1(picker))
            .handCurrent()
            .check([var, display, entity](Screen& s) {
                return codeOrMissing(static_cast<RecordScreen&>(s), var, display, entity);
            });
        d.prompt(QString::fromLatin1(var));
        d.readout(QString::fromLatin1(display), txt(width), chars(width));
    };
    coded("PoliCod", "wselpoli", "Política de Crédito", "PoliDes", 40, "Política");
    coded("PlazCod", "wselplaz", "Perfil de Vencimientos", "PlazDesc", 30, "Perfil");
    coded("HabiCod", "wselhabi", "Calificación", "HabiDes", 40, "Calificación");
    // Where the customer is kept for collection and the reports. The broker
    // has no table here yet, so any code passes; the area has none at all.
    d.field("DeudCorr", num(), Mask("999"), QStringLiteral("Corredor"))
        .picker("wselcorr")
        .handCurrent();
    coded("DeudCobr", "wselcobr", "Cobrador", "NomCobrad", 30, "Cobrador");
    coded("Cod_dep", "wseldpto", "Departamento", "Des_dep", 30, "Departamento");
    coded("Cod_loc", "wselloc", "Localidad", "Des_loc", 30, "Localidad");
    d.field("ZonaCod", txt(4), caps(4), QStringLiteral("Zona"))
        .upper()
        .picker("wselzona")
        .handCurrent()
        .check([](Screen& sc) {
            auto& s = static_cast<RecordScreen&>(sc);
            if (s.str("ZonaCod").trimmed().isEmpty()) {
                s["ZonaDesc"] = Value(Text(20));
                return true;
            }
            return s.lookup(QStringLiteral("ZonaDesc")) || s.missing(QStringLiteral("Zona"));
        });
    d.prompt("ZonaCod");
    d.readout("ZonaDesc", txt(20), chars(20));
    coded("Cod_ramo", "wselramo", "Ramo de Actividad", "Des_ramo", 30, "Ramo");
    d.field("DeudArea", num(), Mask("9999"), QString::fromUtf8("Área"))
        .picker("wselarea")
        .handCurrent();
    d.field("DeudSusp", txt(1), caps(1), QStringLiteral("Estado de la Cuenta"))
        .choices(accountStatuses());
    d.field("DeudAbre", txt(1), caps(1), QStringLiteral("Admite SubClientes")).choices(kYesNo);
    d.field("DeudCredxG", txt(1), caps(1), QStringLiteral("Crédito por Grado"))
        .choices({{"S", "Si"}, {"N", "No"}, {" ", "No Indicado"}});
    d.field("DeudKey", num(), Mask("9999"), QStringLiteral("Clave de la Cuenta"));
    d.field("DeudWindow", num(2), Mask("999999999.99"), QStringLiteral("Disponible")).readOnly();
    d.confirmField();
}

// A record screen of one customer's rows: the customer on top, shown only,
// and the rows of `table` under it.
RecordDef childOfCustomer(const char* program, const char* display, const char* caption,
                          int number) {
    RecordDef d(program, display, caption, number);
    d.args({"Nro_deudor"});
    d.openOnKey();
    d.section(number * 10 + 1, "DEUDOR").notNavigable().keyRule([](RecordScreen& s) {
        if (s.sectionMode(s.currentSection()) != QLatin1String("INS")) return true;
        return s.missing(QStringLiteral("Cliente"));
    });
    d.key("Nro_deudor", num(), Mask("999,999"), QStringLiteral("Cliente"))
        .picker("wseldeud")
        .handCurrent();
    d.header();
    d.readout("Nom_deudor", txt(30), chars(30)).upper();
    d.confirmField();
    return d;
}

void registerCustomerRecords() {
    {
        RecordDef d("tdeudor", "TDeudor", "Clientes", 262324);
        d.number = 4102;
        d.args({"Nro_deudor"});
        d.newWhenBlank();
        customerFields(d, QStringLiteral("Datos del Cliente"));
        registerRecord(d);
    }
    {
        RecordDef d("tclient", "TClient", "Clientes y Socios", 263546);
        d.number = 4103;
        d.args({"Nro_deudor"});
        d.newWhenBlank();
        customerFields(d, QStringLiteral("Datos del Cliente o Socio"));
        registerRecord(d);
    }
    {
        RecordDef d("wverdeud", "WVerDeud", "Información del Cliente", 262324);
        d.number = 4104;
        d.args({"Nro_deudor"});
        d.fixedMode("DSP");
        customerFields(d, QStringLiteral("Información del Cliente"));
        registerRecord(d);
    }
}

void registerSubclientRecords() {
    const std::vector<std::pair<QString, QString>> statuses = subclientStatuses();
    auto subFields = [&](RecordDef& d) {
        d.field("SCliNom", txt(30), chars(30), QStringLiteral("Nombre")).upper();
        d.field("SCliCed", num(), Mask("9999999"), QStringLiteral("Cédula"));
        d.beside("SCliChDNro", num(), Mask("9"));
        d.field("SCliStatus", num(), Mask("99"), QStringLiteral("Situación de la Cuenta"))
            .choices(statuses);
        d.field("SCliSConta", txt(1), caps(1), QStringLiteral("Modo")).upper();
    };
    {
        RecordDef d = childOfCustomer("tsubcli", "TSubCli", "SubClientes", 4106);
        d.section(41062, "SUBCLI").title(" SubClientes ").heading(QStringLiteral("SubClientes"));
        d.key("SCliNro", num(), Mask("9999"), QStringLiteral("SubCliente"));
        subFields(d);
        registerRecord(d);
    }
    {
        // One sub-client: customer, sub-client number and cédula, by reference.
        RecordDef d("tpsubcli", "TPSubCli", "SubCliente", 4107);
        d.args({"Nro_deudor", "SCliNro", "SCliCed"});
        d.openOnKey();
        d.section(41071, "SUBCLI").title(" SubClientes ").keyRule([](RecordScreen& s) {
            if (s["SCliNro"].toInt() > 0) return true;
            s.error(QStringLiteral("El Número de SubCliente no puede ser Nulo"));
            return false;
        });
        d.key("SCliNro", num(), Mask("9999"), QStringLiteral("SubCliente"));
        d.header();
        subFields(d);
        d.confirmField();
        d.var("Nro_deudor", Value(Num(0)));
        registerRecord(d);
    }
    {
        RecordDef d("wverscli", "WVerSCli", "Información del SubCliente", 4108);
        d.args({"Nro_deudor", "SCliNro"});
        d.fixedMode("DSP");
        d.section(41081, "SUBCLI").title(" SubClientes ");
        d.key("SCliNro", num(), Mask("9999"), QStringLiteral("SubCliente"));
        d.header();
        subFields(d);
        d.confirmField();
        d.var("Nro_deudor", Value(Num(0)));
        registerRecord(d);
    }
}

void registerCustomerRows() {
    {
        RecordDef d = childOfCustomer("tdeucom", "TDeuCom", "Comentarios del Cliente", 4110);
        d.section(41102, "DEUCOM").title(" Comentarios ").heading(QStringLiteral("Comentarios"));
        d.key("DComNro", num(), Mask("999999"), QStringLiteral("Número"));
        d.field("DComFch", date(), Mask("99/99/9999"), QStringLiteral("Fecha"));
        d.field("DComTxt", txt(200), chars(200), QStringLiteral("Comentario"));
        d.field("UsuaNom", txt(10), chars(10), QStringLiteral("Usuario")).readOnly();
        registerRecord(d);
    }
    {
        // The contact kind comes as the second argument (1: collection).
        RecordDef d = childOfCustomer("tcontcob", "TContCob", "Contacto para Cobranza", 4111);
        d.args({"Nro_deudor", "DCobTip"});
        d.section(41112, "DEUCOB").title(" Contactos ").heading(QStringLiteral("Contacto"));
        d.key("DCobTip", num(), Mask("99"), QStringLiteral("Tipo de Contacto"));
        d.field("DCobNom", txt(40), chars(40), QStringLiteral("Nombre"));
        d.field("DCobTel", txt(30), chars(30), QStringLiteral("Teléfono"));
        d.field("DCobMail", txt(60), chars(60), QStringLiteral("Correo electrónico"));
        d.field("DCobHor", txt(30), chars(30), QStringLiteral("Horario"));
        d.field("DCobObs", txt(100), chars(100), QStringLiteral("Observaciones"));
        registerRecord(d);
    }
    {
        RecordDef d = childOfCustomer("wvisitas", "WVisitas", "Visitas de Clientes", 4113);
        d.section(41132, "DEUVIS").title(" Visitas ").heading(QStringLiteral("Visitas"));
        d.key("DVisNro", num(), Mask("999999"), QStringLiteral("Visita"));
        d.field("DVisFch", date(), Mask("99/99/9999"), QStringLiteral("Fecha"));
        d.field("DVisVend", txt(30), chars(30), QStringLiteral("Visitado por"));
        d.field("DVisObs", txt(100), chars(100), QStringLiteral("Observaciones"));
        registerRecord(d);
    }
    {
        RecordDef d = childOfCustomer("wretdeud", "WRetDeud", "Retenciones del Cliente", 4114);
        d.section(41142, "DEURET").title(" Retenciones ").heading(QStringLiteral("Retenciones"));
        d.key("DRetCod", num(), Mask("999"), QStringLiteral("Retención"));
        d.field("DRetDes", txt(30), chars(30), QStringLiteral("Descripción"));
        d.field("DRetPor", num(2), Mask("99.99"), QStringLiteral("Porcentaje"));
        registerRecord(d);
    }
    {
        // The member's file card: ficha code (the first 14 characters of the
        // C.I.) and member number, both by reference.
        RecordDef d("tficha", "TFicha", "Ficha del Socio", 4112);
        d.args({"SFicCod", "Nro_deudor"});
        d.openOnKey();
        // A new card belongs to the member it was opened for.
        d.var("SocioArg", Value(Num(0)));
        d.on("START", [](RecordScreen& s) { s["SocioArg"] = s["Nro_deudor"]; });
        d.section(41121, "SOCFIC").title(" Fichas ").keyRule([](RecordScreen& s) {
            if (s["SFicCod"].text().isBlank()) {
                s.error(QStringLiteral("Debe indicarse la Cédula del Socio"));
                return false;
            }
            if (s.sectionMode(s.currentSection()) == QLatin1String("INS"))
                s["Nro_deudor"] = s["SocioArg"];
            return true;
        });
        d.key("SFicCod", txt(14), chars(14), QStringLiteral("Cédula"));
        d.header();
        d.field("Nro_deudor", num(), Mask("999,999"), QStringLiteral("Socio")).readOnly();
        d.field("SFicNac", date(), Mask("99/99/9999"), QStringLiteral("Fecha de Nacimiento"));
        d.field("SFicIng", date(), Mask("99/99/9999"), QStringLiteral("Fecha de Ingreso"));
        d.field("SFicPro", txt(30), chars(30), QStringLiteral("Profesión"));
        d.field("SFicEst", txt(15), chars(15), QStringLiteral("Estado Civil"));
        d.field("SFicObs", txt(100), chars(100), QStringLiteral("Observaciones"));
        d.confirmField();
        registerRecord(d);
    }
}

}  // namespace

void registerRecords() {
    registerCustomerRecords();
    registerSubclientRecords();
    registerCustomerRows();
}

}  // namespace vuk::customers
